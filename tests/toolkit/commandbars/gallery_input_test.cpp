// The gallery and the popup's drags under real input (the tests place the
// pointer themselves: they run alone). A held scroll arrow of an in-bar
// gallery repeats at once, after four fifths of the double-click time and
// then every tenth of it, and the animated scroll reaches its target; a
// popup torn off by its gripper floats a tool bar of the site, gives it back
// when the pointer returns over the gripper and leaves it floating at the
// release, and lets go of one the site removed during the drag; a drag let
// go over an item leaves that item hot; a popup closed with its gripper hot
// opens with it plain; a popup's resize grip resizes its gallery, never
// below its minimum, and Escape restores the size the drag began with (a
// gallery taken off the popup during the drag is held until it ends); a
// scrolling popup keeps its grip at the bottom of what it shows. A second
// thread drives the pointer while this one runs the modal loops. A click
// on the popup button of the in-bar column opens the gallery's popup over
// the gallery; an entry clicked in a popup answers the gallery.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/gallery_fixture.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitToolBar.h"

using namespace testsupport;
using gallerytest::GalleryFixture;

namespace {

const UINT kTornOffId = 59649;

class GalleryInput : public GalleryFixture {
protected:
    void SetUp() override
    {
        InstallPopupBarFactory();
        GalleryFixture::SetUp();
    }
    void TearDown() override
    {
        if (CKitCommandBar* torn = site->FindBar(kTornOffId))
            torn->DestroyWindow();
        GalleryFixture::TearDown();
        ParkPointer();
    }
    // The popup's loop, beside the script; closes a popup a failed script left open.
    void TrackBeside(CKitPopupBar* popup, const std::function<void()>& script)
    {
        auto guarded = [&] {
            script();
            if (popup->GetSafeHwnd() != nullptr && ::IsWindowVisible(popup->GetSafeHwnd())) {
                PressKey(VK_ESCAPE);
                PressKey(VK_ESCAPE);
            }
        };
        EXPECT_TRUE(DriveBeside(guarded, [&] { TrackPopupBar(popup, TPM_RETURNCMD, 200, 150, frame); }));
    }
    // In a script: waits for the popup (step 0), hovers its tear-off gripper
    // until it is hot (step 1) and presses it until the drag runs (step 2).
    static bool PressGripper(CKitPopupBar* popup, bool* steps, HWND& h, CPoint& onGrip, CRect& client)
    {
        // Visible is not enough on a loaded machine: while the popup
        // unfolds, the gripper can still lie outside what of it shows, and a
        // move there reaches the window below instead.
        steps[0] = WaitFor([&] {
            if (!Visible(popup))
                return false;
            CPoint pt = popup->GetTearOffGripperRect().CenterPoint();
            ::ClientToScreen(popup->GetSafeHwnd(), &pt);
            return ::WindowFromPoint(pt) == popup->GetSafeHwnd();
        });
        if (!steps[0])
            return false;
        h = popup->GetSafeHwnd();
        onGrip = popup->GetTearOffGripperRect().CenterPoint();
        ::GetClientRect(h, &client);
        // Read by the popup's loop before the next step: on a loaded machine
        // X's report of an older pointer place could land after the move and
        // take the pointer off the gripper again. A move lost all the same
        // (the popup shown to Wine before X routes the pointer to it) is
        // made again one pixel aside, still on the gripper.
        for (int attempt = 0; attempt < 3 && !steps[1]; ++attempt) {
            MouseMoveReadBy(h, onGrip + CPoint(attempt % 2, 0), h);
            steps[1] = WaitFor([&] { return popup->IsGripperHot() != FALSE; }, 2000);
        }
        MouseButton(h, onGrip, true);
        steps[2] = WaitFor([&] { return popup->IsTearing() != FALSE; });
        return true;
    }
    // A gallery of 20 entries (170 x 100) at the top of the popup that can
    // be resized both ways.
    CKitControlGallery* AddResizableGallery(CKitPopupBar* popup)
    {
        site->EnableActions();
        CKitControlAction* entries = site->AddAction(200);
        entries->SetTarget(gallerytest::MakeItems("LIIIIIIIIILIIIIIIIII"));
        CKitControlGallery* g = new CKitControlGallery();
        popup->GetControls()->Add(g, 200);
        g->SetAction(entries);
        g->SetResizable(3);
        g->SetWidth(170);
        g->SetHeight(100);
        return g;
    }
    static bool Visible(CKitCommandBar* bar)
    {
        return bar != nullptr && bar->GetSafeHwnd() != nullptr && ::IsWindowVisible(bar->GetSafeHwnd());
    }
    static bool NoCapture()
    {
        GUITHREADINFO info = {sizeof(info)};
        return ::GetGUIThreadInfo(s_mainThread, &info) && info.hwndCapture == nullptr;
    }
    static inline DWORD s_mainThread = ::GetCurrentThreadId();
};

TEST_F(GalleryInput, HeldScrollArrowRepeatsAtOnceAfterFourFifthsThenEveryTenth)
{
    const std::string many(200, 'I');
    AddGallery(many.c_str(), 60, TRUE);
    const KIT_SCROLLBARGEOMETRY* g = gallery->GetScrollBarInfo();
    const CPoint down((g->rc.left + g->rc.right) / 2, g->pxUpArrow + 9);
    ASSERT_EQ(rangemath::kHitDownArrow, gallery->HitTest(down));
    const int D = static_cast<int>(::GetDoubleClickTime());
    PlacePointer(bar->m_hWnd, down);
    bool steps[2] = {};
    EXPECT_TRUE(DriveBeside(
        [&] {
            MouseButton(bar->m_hWnd, down, true);
            steps[0] = WaitFor([&] { return gallery->ScrollsOf(rangemath::kLineDown).size() >= 6; }, 10000);
            MouseButton(bar->m_hWnd, down, false);
            steps[1] = WaitFor([&] { return gallery->ScrollsOf(rangemath::kEndScroll).size() == 1; });
        },
        [] {}));
    for (bool step : steps)
        ASSERT_TRUE(step);

    const auto calls = gallery->ScrollsOf(rangemath::kLineDown);
    const double first = calls[1].ms - calls[0].ms;
    // Times are bounded from below only (a loaded machine runs timers
    // late); the repeat interval armed is what is exact.
    EXPECT_GE(first, D * 0.8 - 20);
    std::vector<DWORD> gaps;
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(D / 10, calls[i].interval) << i;
        if (i >= 2)
            gaps.push_back(calls[i].ms - calls[i - 1].ms);
    }
    std::sort(gaps.begin(), gaps.end());
    EXPECT_GE(gaps[gaps.size() / 2], static_cast<DWORD>(D / 10 - 20));
    // Each line was one entry; the animation reaches the last target.
    ASSERT_TRUE(PumpUntil([&] { return !gallery->IsAnimating(); }, 3000));
    EXPECT_EQ(static_cast<int>(calls.size()) * 20, gallery->GetScrollOffset());
    EXPECT_EQ(nullptr, gallery->GetTrackInfo());
    EXPECT_EQ(nullptr, ::GetCapture());
}

namespace {
// Once an arrow is held, the gallery is taken off its bar (and its last
// reference released) by what the scroll bar's loop dispatches.
CKitCommandBar* g_trackedBar = nullptr;
gallerytest::LoggingGallery* g_trackedGallery = nullptr;
std::atomic<bool> g_trackedRemoved{false};
void CALLBACK RemoveTheGalleryOnceTracking(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (g_trackedGallery->GetTrackInfo() == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    g_trackedBar->GetControls()->Remove(g_trackedGallery);
    g_trackedRemoved = true;
}
} // namespace

// The held arrow's loop goes on with the gallery it began with until the
// release, and nothing of it is read once it is gone (made in the trap,
// such a read ends the program).
TEST_F(GalleryInput, AGalleryTakenOffItsBarWhileAnArrowIsHeldLivesUntilTheRelease)
{
    FreedMemoryTrap trap;
    const std::string many(200, 'I');
    AddGallery(many.c_str(), 60, TRUE);
    const KIT_SCROLLBARGEOMETRY* g = gallery->GetScrollBarInfo();
    const CPoint down((g->rc.left + g->rc.right) / 2, g->pxUpArrow + 9);
    ASSERT_EQ(rangemath::kHitDownArrow, gallery->HitTest(down));
    g_trackedBar = bar;
    g_trackedGallery = gallery;
    g_trackedRemoved = false;
    gallery = nullptr;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, RemoveTheGalleryOnceTracking);
    PlacePointer(bar->m_hWnd, down);
    bool steps[2] = {};
    EXPECT_TRUE(DriveBeside(
        [&] {
            MouseButton(bar->m_hWnd, down, true);
            steps[0] = WaitFor([] { return g_trackedRemoved.load(); });
            MouseButton(bar->m_hWnd, down, false);
            steps[1] = WaitFor(NoCapture);
        },
        [] {}));
    ::KillTimer(nullptr, timer);
    for (bool step : steps)
        EXPECT_TRUE(step);
    EXPECT_EQ(bar->GetControls()->FindById(200), nullptr);
}

TEST_F(GalleryInput, PopupTornOffByItsGripperFloatsAToolBarThatGivesWayOverTheGripper)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    for (int id = 101; id <= 103; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption((L"Command " + std::to_wstring(id)).c_str());
    popup->SetTearOffPopup(L"Torn off", kTornOffId, 150);
    bool steps[7] = {};
    CPoint dropScreen;
    TrackBeside(popup, [&] {
        HWND h = nullptr;
        CPoint onGrip;
        CRect client;
        if (!PressGripper(popup, steps, h, onGrip, client))
            return;
        MouseMove(h, CPoint(onGrip.x, client.bottom + 80));
        steps[3] = WaitFor([&] { return Visible(site->FindBar(kTornOffId)) && !::IsWindowVisible(h); });
        MouseMove(h, onGrip);  // back over the gripper: the popup returns
        steps[4] = WaitFor([&] { return !Visible(site->FindBar(kTornOffId)) && ::IsWindowVisible(h); });
        const CPoint drop(onGrip.x + 60, client.bottom + 120);
        dropScreen = drop;
        ::ClientToScreen(h, &dropScreen);
        MouseMove(h, drop);
        steps[5] = WaitFor([&] { return Visible(site->FindBar(kTornOffId)) && !::IsWindowVisible(h); });
        MouseButton(h, drop, false);
        steps[6] = WaitFor([&] { return popup->IsTearing() == FALSE; });
    });
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;

    // The popup chain closed; the tool bar floats where the pointer let go.
    EXPECT_TRUE(popup->GetSafeHwnd() == nullptr || !::IsWindowVisible(popup->GetSafeHwnd()));
    CKitToolBar* torn = dynamic_cast<CKitToolBar*>(site->FindBar(kTornOffId));
    ASSERT_NE(nullptr, torn);
    EXPECT_TRUE(Visible(torn));
    EXPECT_TRUE(torn->IsFloating());
    EXPECT_EQ(CString(L"Torn off"), torn->GetTitle());
    EXPECT_EQ(150, torn->GetMRUWidth());
    std::vector<int> ids;  // besides the bar's own temporary buttons
    for (int i = 0; i < torn->GetControlCount(); ++i)
        if (!torn->GetControl(i)->IsTemporary())
            ids.push_back(torn->GetControl(i)->GetId());
    EXPECT_EQ((std::vector<int>{101, 102, 103}), ids);
    CRect rc;
    torn->GetWindowRect(&rc);
    EXPECT_EQ(dropScreen.x - rc.Width() / 2, rc.left);
    EXPECT_EQ(dropScreen.y - 10, rc.top);
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    popup->InternalRelease();
}

// The frame hides each torn-off bar as soon as it hears of it.
std::atomic<int> g_tornOffHidden{0};
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK HidingFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CMDBAR_TEAROFFCREATED) {
        reinterpret_cast<CKitToolBar*>(wParam)->SetVisible(FALSE);
        ++g_tornOffHidden;
    }
    return ::CallWindowProcW(g_frameProc, hWnd, message, wParam, lParam);
}

TEST_F(GalleryInput, ATornOffBarTheSiteRemovesDuringTheDragIsLetGoAndTheMenusEnd)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"Command");
    popup->SetTearOffPopup(L"Torn off", kTornOffId, 150);
    g_tornOffHidden = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HidingFrameProc)));
    bool steps[5] = {};
    TrackBeside(popup, [&] {
        HWND h = nullptr;
        CPoint onGrip;
        CRect client;
        if (!PressGripper(popup, steps, h, onGrip, client))
            return;
        MouseMove(h, CPoint(onGrip.x, client.bottom + 80));
        // Hidden at once, the bar leaves the site on its posted message,
        // which the drag loop dispatches.
        steps[3] = WaitFor([&] { return g_tornOffHidden == 1 && site->FindBar(kTornOffId) == nullptr; });
        // Further moves must not touch the bar the site released.
        for (int i = 1; i <= 3; ++i)
            MouseMove(h, CPoint(onGrip.x + 20 * i, client.bottom + 80 + 10 * i));
        MouseButton(h, CPoint(onGrip.x + 60, client.bottom + 110), false);
        steps[4] = WaitFor([&] { return popup->IsTearing() == FALSE; });
    });
    ::SetWindowLongPtrW(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(nullptr, popup->GetTearOffBar());
    EXPECT_EQ(nullptr, site->FindBar(kTornOffId));
    // Released away from the gripper with nothing to show: the menus ended.
    EXPECT_TRUE(popup->GetSafeHwnd() == nullptr || !::IsWindowVisible(popup->GetSafeHwnd()));
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    popup->InternalRelease();
}

TEST_F(GalleryInput, ResizeGripResizesTheGalleryAndEscapeRestoresTheSizeTheDragBeganWith)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    CKitControlGallery* g = AddResizableGallery(popup);
    popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"More colours...");
    bool steps[8] = {};
    int width0 = 0, height0 = 0;
    CRect window0, windowAfter;
    std::wstring shot;
    TrackBeside(popup, [&] {
        auto gripPoint = [&] {
            const CRect grip = popup->GetResizeGripRect();
            return CPoint(grip.right - 4, grip.top + 5);
        };
        // Until the unfolding popup shows its grip, a press there reaches the
        // window below.
        steps[0] = WaitFor([&] {
            if (!Visible(popup))
                return false;
            CPoint pt = gripPoint();
            ::ClientToScreen(popup->GetSafeHwnd(), &pt);
            return ::WindowFromPoint(pt) == popup->GetSafeHwnd();
        });
        if (!steps[0])
            return;
        const HWND h = popup->GetSafeHwnd();
        EXPECT_EQ(3, popup->GetResizeGripKind());
        width0 = g->GetWidth(), height0 = g->GetHeight();
        ::GetWindowRect(h, &window0);
        // A drag by (40, 30): the gallery and the popup grow by as much.
        CPoint at = gripPoint();
        MouseMoveReadBy(h, at, h);
        MouseButton(h, at, true);
        MouseMoveReadBy(h, at + CPoint(20, 15), h);
        MouseMoveReadBy(h, at + CPoint(40, 30), h);
        steps[1] = WaitFor([&] { return g->GetWidth() == width0 + 40 && g->GetHeight() == height0 + 30; });
        MouseButton(h, at + CPoint(40, 30), false);
        steps[2] = WaitFor(NoCapture);
        ::GetWindowRect(h, &windowAfter);
        shot = SaveScreenshot(h, "gallery_popup_resized");
        // Escape during a drag: back to the size this drag began with.
        at = gripPoint();
        MouseMoveReadBy(h, at, h);
        MouseButton(h, at, true);
        MouseMoveReadBy(h, at + CPoint(30, 20), h);
        steps[3] = WaitFor([&] { return g->GetWidth() == width0 + 70; });
        PressKey(VK_ESCAPE);
        steps[4] = WaitFor([&] { return g->GetWidth() == width0 + 40 && g->GetHeight() == height0 + 30; });
        steps[5] = WaitFor(NoCapture);
        // The release that follows belongs to the drag: the popup stays.
        MouseButton(h, at + CPoint(30, 20), false);
        PumpFor(100);
        steps[6] = Visible(popup);
        // Far up and left: never below the gallery's minimum (the press
        // comes within the double-click time of the last one).
        at = gripPoint();
        MouseMoveReadBy(h, at, h);
        MouseButton(h, at, true);
        MouseMoveReadBy(h, at + CPoint(-400, -400), h);
        steps[7] = WaitFor([&] {
            return g->GetWidth() == g->GetCustomizeMinWidth() && g->GetHeight() == g->GetCustomizeMinHeight();
        });
        if (!steps[7])
            ADD_FAILURE() << "at the far point: " << g->GetWidth() << " x " << g->GetHeight() << ", minimum "
                          << g->GetCustomizeMinWidth() << " x " << g->GetCustomizeMinHeight() << ", grip at "
                          << at.x << "," << at.y;
        MouseButton(h, at + CPoint(-400, -400), false);
        WaitFor(NoCapture);
        PressKey(VK_ESCAPE);
        WaitFor([&] { return !Visible(popup); });
    });
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(window0.TopLeft(), windowAfter.TopLeft());
    EXPECT_EQ(window0.Width() + 40, windowAfter.Width());
    EXPECT_EQ(window0.Height() + 30, windowAfter.Height());
    EXPECT_GE(g->GetCustomizeMinHeight(), 32);
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    popup->InternalRelease();
}

namespace {
// Once the resize loop runs, the gallery is taken off the popup (and its
// last reference released) by what the loop dispatches.
CKitPopupBar* g_resizedPopup = nullptr;
CKitControl* g_resizedGallery = nullptr;
std::atomic<bool> g_galleryRemoved{false};
void CALLBACK RemoveTheGalleryOnceResizing(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (!g_resizedPopup->m_bDragLoop)
        return;
    ::KillTimer(nullptr, nId);
    g_resizedPopup->GetControls()->Remove(g_resizedGallery);
    g_galleryRemoved = true;
}
} // namespace

// The moves that follow size the gallery the drag began with, which is
// not read once it is gone (made in the trap, such a read ends the program).
TEST_F(GalleryInput, AGalleryTakenOffThePopupDuringItsResizeLivesUntilTheDragEnds)
{
    FreedMemoryTrap trap;
    CKitPopupBar* popup = CreatePopupBarObject(site);
    g_resizedGallery = AddResizableGallery(popup);
    popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"More colours...");
    g_resizedPopup = popup;
    g_galleryRemoved = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, RemoveTheGalleryOnceResizing);
    bool steps[3] = {};
    TrackBeside(popup, [&] {
        steps[0] = WaitFor([&] { return Visible(popup); });
        if (!steps[0])
            return;
        const HWND h = popup->GetSafeHwnd();
        const CRect grip = popup->GetResizeGripRect();
        const CPoint at(grip.right - 4, grip.top + 5);
        MouseMove(h, at);
        MouseButton(h, at, true);
        steps[1] = WaitFor([] { return g_galleryRemoved.load(); });
        MouseMove(h, at + CPoint(20, 15));
        MouseMove(h, at + CPoint(40, 30));
        MouseButton(h, at + CPoint(40, 30), false);
        steps[2] = WaitFor(NoCapture);
        PressKey(VK_ESCAPE);
        WaitFor([&] { return !Visible(popup); });
    });
    ::KillTimer(nullptr, timer);
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(popup->GetControls()->FindById(200), nullptr);
    popup->InternalRelease();
}

// A popup scrolling in less height than its items need keeps its resize
// grip along the bottom of what it shows; dragging it resizes the gallery,
// the popup widens with it and keeps the height it scrolls in.
TEST_F(GalleryInput, AScrollingPopupsGripLiesAtItsBottomAndResizesTheGallery)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    CKitControlGallery* g = AddResizableGallery(popup);
    for (int id = 101; id <= 130; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption((L"Command " + std::to_wstring(id)).c_str());
    popup->SetMaxHeight(260);
    bool steps[4] = {};
    int width0 = 0, height0 = 0;
    CRect window0, windowAfter, clientAfter, gripAfter, scrollDownAfter;
    TrackBeside(popup, [&] {
        steps[0] = WaitFor([&] { return Visible(popup); });
        if (!steps[0])
            return;
        const HWND h = popup->GetSafeHwnd();
        // Answered once the popup's loop runs: the popup is laid out.
        ::SendMessageW(h, WM_NULL, 0, 0);
        EXPECT_TRUE(popup->IsScrolling());
        CRect client;
        ::GetClientRect(h, &client);
        EXPECT_EQ(260, client.Height());
        const CRect grip = popup->GetResizeGripRect();
        EXPECT_EQ(CRect(0, client.bottom - 11, client.right, client.bottom), grip);
        EXPECT_LE(popup->GetScrollDownRect().bottom, grip.top);
        width0 = g->GetWidth(), height0 = g->GetHeight();
        ::GetWindowRect(h, &window0);
        const CPoint at(grip.right - 4, grip.top + 5);
        // A press off the popup would land on another process's window,
        // where the menus neither see it nor get the keys any more.
        if (!client.PtInRect(at))
            return;
        MouseMove(h, at);
        MouseButton(h, at, true);
        MouseMove(h, at + CPoint(20, 15));
        MouseMove(h, at + CPoint(40, 30));
        steps[1] = WaitFor([&] { return g->GetWidth() == width0 + 40 && g->GetHeight() == height0 + 30; });
        MouseButton(h, at + CPoint(40, 30), false);
        steps[2] = WaitFor(NoCapture);
        ::GetWindowRect(h, &windowAfter);
        ::GetClientRect(h, &clientAfter);
        gripAfter = popup->GetResizeGripRect();
        scrollDownAfter = popup->GetScrollDownRect();
        if (Visible(popup))
            SaveScreenshot(h, "scrolling_popup_resized");
        PressKey(VK_ESCAPE);
        steps[3] = WaitFor([&] { return !Visible(popup); });
    });
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(window0.TopLeft(), windowAfter.TopLeft());
    EXPECT_EQ(window0.Width() + 40, windowAfter.Width());
    EXPECT_EQ(window0.Height(), windowAfter.Height());
    EXPECT_EQ(CRect(0, clientAfter.bottom - 11, clientAfter.right, clientAfter.bottom), gripAfter);
    EXPECT_FALSE(scrollDownAfter.IsRectEmpty());
    EXPECT_LE(scrollDownAfter.bottom, gripAfter.top);
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    popup->InternalRelease();
}

// A popup closed while its tear-off gripper was hot opens again with the
// gripper drawn plain: what made it hot went with the old window.
TEST_F(GalleryInput, APopupClosedWithItsGripperHotOpensAgainWithItPlain)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"Command");
    popup->SetTearOffPopup(L"Torn off", kTornOffId, 150);
    const COLORREF hot = popup->GetPaintManager()->GetColor(COLOR_ACTIVECAPTION);
    const COLORREF plain = popup->GetPaintManager()->GetColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(hot, plain);
    auto gripperShows = [&](COLORREF clr) {
        const CRect rc = popup->GetTearOffGripperRect();
        return Visible(popup) && CaptureClient(popup->GetSafeHwnd()).ColorAt(rc.CenterPoint().x, rc.top + 1) == clr;
    };
    bool steps[3] = {};
    TrackBeside(popup, [&] {
        // Until the unfolding popup shows its gripper, a move there reaches
        // the window below (as in PressGripper).
        if (!WaitFor([&] {
                if (!Visible(popup))
                    return false;
                CPoint pt = popup->GetTearOffGripperRect().CenterPoint();
                ::ClientToScreen(popup->GetSafeHwnd(), &pt);
                return ::WindowFromPoint(pt) == popup->GetSafeHwnd();
            }))
            return;
        // The popup takes pointer moves once its own loop runs, which on a
        // loaded machine can be after it shows: the pointer moves within the
        // gripper until it is hot, as an operator's hand would.
        int wiggle = 0;
        steps[0] = WaitFor([&] {
            if (popup->IsGripperHot() != FALSE && gripperShows(hot))
                return true;
            MouseMove(popup->GetSafeHwnd(), popup->GetTearOffGripperRect().CenterPoint() + CPoint(wiggle++ % 2, 0));
            testsupport::PumpFor(100);
            return false;
        });
        PressKey(VK_ESCAPE);
        steps[1] = WaitFor([&] { return !Visible(popup); });
        ParkPointer();  // nothing hovers the gripper of the next popup
    });
    BOOL hotWhenShown = TRUE;
    TrackBeside(popup, [&] {
        if (!WaitFor([&] { return Visible(popup); }))
            return;
        hotWhenShown = popup->IsGripperHot();
        steps[2] = WaitFor([&] { return gripperShows(plain); });
        PressKey(VK_ESCAPE);
        WaitFor([&] { return !Visible(popup); });
    });
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_FALSE(hotWhenShown);
    popup->InternalRelease();
}

// A tear-off drag let go back over the popup, on its first item: once the
// drag ends, the item under the pointer becomes hot without the pointer
// moving on.
TEST_F(GalleryInput, ATearOffDragLetGoOverAnItemMakesThatItemHot)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    for (int id = 101; id <= 103; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption((L"Command " + std::to_wstring(id)).c_str());
    popup->SetTearOffPopup(L"Torn off", kTornOffId, 150);
    bool steps[7] = {};
    TrackBeside(popup, [&] {
        HWND h = nullptr;
        CPoint onGrip;
        CRect client;
        if (!PressGripper(popup, steps, h, onGrip, client))
            return;
        MouseMove(h, CPoint(onGrip.x, client.bottom + 80));
        steps[3] = WaitFor([&] { return Visible(site->FindBar(kTornOffId)) && !::IsWindowVisible(h); });
        // Within the gripper's reach (10 pixels) yet on the first item.
        const CRect first = popup->GetControl(0)->GetRect();
        const CPoint onFirst(first.CenterPoint().x, popup->GetTearOffGripperRect().bottom + 5);
        EXPECT_TRUE(first.PtInRect(onFirst));
        MouseMove(h, onFirst);
        steps[4] = WaitFor([&] { return !Visible(site->FindBar(kTornOffId)) && ::IsWindowVisible(h); });
        MouseButton(h, onFirst, false);
        steps[5] = WaitFor([&] { return popup->IsTearing() == FALSE; });
        steps[6] = WaitFor([&] { return popup->GetHotIndex() == 0; });
        PressKey(VK_ESCAPE);
        WaitFor([&] { return !Visible(popup); });
    });
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    popup->InternalRelease();
}

// A gallery standing in a popup: the pointer makes an entry hot, the
// release over it executes the gallery, whose id the popup answers.
TEST_F(GalleryInput, AnEntryClickedInAPopupAnswersTheGalleryWithThatEntryHot)
{
    CKitPopupBar* popup = CreatePopupBarObject(site);
    site->EnableActions();
    CKitControlAction* entries = site->AddAction(200);
    entries->SetTarget(gallerytest::MakeItems("LIIIIII"));
    CKitControlGallery* g = new CKitControlGallery();
    popup->GetControls()->Add(g, 200);
    g->SetAction(entries);
    g->SetWidth(170);
    g->SetHeight(80);
    popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"More...");
    int result = -1;
    int hotBeforeClick = -1;
    bool steps[2] = {};
    auto script = [&] {
        steps[0] = WaitFor([&] { return Visible(popup); });
        if (!steps[0])
            return;
        const HWND h = popup->GetSafeHwnd();
        const CPoint entry = g->GetItemDrawRect(4).CenterPoint();
        MouseMove(h, entry);
        steps[1] = WaitFor([&] { return g->GetHotItem() == 4; });
        hotBeforeClick = g->GetHotItem();
        MouseClick(h, entry);
        WaitFor([&] { return !Visible(popup); });
        if (Visible(popup))
            PressKey(VK_ESCAPE);
    };
    EXPECT_TRUE(DriveBeside(script, [&] { result = TrackPopupBar(popup, TPM_RETURNCMD, 200, 150, frame); }));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_TRUE(steps[i]) << "step " << i;
    EXPECT_EQ(4, hotBeforeClick);
    EXPECT_EQ(200, result);
    EXPECT_EQ(4, g->GetHotItem());  // what the command handler reads
    popup->InternalRelease();
}

// The in-bar column's lowest button opens the gallery's own popup, over
// the gallery rather than below it.
TEST_F(GalleryInput, TheColumnsPopupButtonOpensThePopupOverTheGallery)
{
    AddGallery("IIIIIIIIIIII", 60, TRUE);
    CKitCommandBar* own = gallery->GetCommandBar();
    ASSERT_NE(nullptr, own);
    own->SetSite(site);
    for (int id = 101; id <= 103; ++id)
        own->GetControls()->Add(ControlTypeButton, id)->SetCaption((L"Style " + std::to_wstring(id)).c_str());
    const KIT_SCROLLBARGEOMETRY* g = gallery->GetScrollBarInfo();
    const CPoint popupButton((g->rc.left + g->rc.right) / 2, g->pxPopup + 8);
    ASSERT_EQ(rangemath::kHitPopup, gallery->HitTest(popupButton));
    bool opened = false;
    CRect rcPopup, rcGallery = gallery->GetRect();
    bar->ClientToScreen(&rcGallery);
    EXPECT_TRUE(DriveBeside(
        [&] {
            MouseClick(bar->m_hWnd, popupButton);
            opened = WaitFor([&] { return Visible(own); });
            if (opened)
                ::GetWindowRect(own->GetSafeHwnd(), &rcPopup);
            PressKey(VK_ESCAPE);
            WaitFor([&] { return !Visible(own); });
        },
        [] {}));
    ASSERT_TRUE(opened);
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(rcPopup, rcGallery)) << "the popup opened beside the gallery";
    EXPECT_LE(rcPopup.top, rcGallery.top);
    EXPECT_FALSE(Visible(own));
}

} // namespace
