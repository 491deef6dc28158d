// Popup bars shown by the toolkit's popup-menu routine and driven with real
// keys and clicks (the keyboard manager's hook sees only those): choosing
// with the keyboard answers the id instead of sending the command, Escape
// answers 0 and leaves no popup, a click sends the command to the owner,
// the controls' menu routine takes the same road;
// where popups appear in a 1024 x 768 work area, at a point and beside their
// owner items (never above the screen, however tall), and sub-menus near
// the right edge opening to the left. The
// tests place the pointer themselves: they run alone. Popups do not animate
// here (no site, so no animation is asked for). Popups taller than a
// 600-pixel work area scroll by keys and by hovering their arrow areas;
// rarely used items hide behind the expand button until it runs; expanding
// plays the menu sound and unfolds the new items when the site animates; a
// double-click on an open sub-menu's entry runs its default item or shows
// its rarely used items. A split item in a menu runs on the release of its
// face, and a click anywhere on its drawn arrow only opens its popup.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/SystemServices.h"

using namespace testsupport;

namespace {

const CRect kWorkArea(0, 0, 1024, 768);
// Where the pointer rests: on the screen, outside the work area and every
// popup of these tests.
const POINT kRestingPointer = {1500, 900};

// The window the menus are for: it counts the commands it receives.
class OwnerFrame : public CFrameWnd {
public:
    std::vector<int> commands;

protected:
    void OnCommandAny(UINT nID) { commands.push_back(static_cast<int>(nID)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerFrame, CFrameWnd)
    ON_COMMAND_RANGE(100, 299, OnCommandAny)
END_MESSAGE_MAP()

using toolkittest::VisiblePopups;

CRect WindowRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

using Script = toolkittest::PopupScript;

class PopupBarInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The work area comes from the system setting once the monitor
        // functions are gone (this process only).
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_rcOldWorkArea, 0);
        CRect work = kWorkArea;
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0));
        CMultiMonitorSupport::Instance().ClearMonitorFunctions();
        InstallPopupBarFactory();
        ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(20, 20, 420, 320)));
        ::SetForegroundWindow(frame->GetSafeHwnd());
        frame->SetFocus();
        PlacePointer(kRestingPointer);
        PumpMessages();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        SetPopupBarFactory(nullptr);
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &m_rcOldWorkArea, 0);
        ParkPointer();
    }

    // Shows the menu with the toolkit's routine while the script runs.
    int Track(CMenu& menu, UINT flags, POINT at, Script& script)
    {
        script.Start();
        const int result = TrackToolkitPopupMenu(&menu, flags, at.x, at.y, frame);
        script.Stop();
        EXPECT_FALSE(script.TimedOut()) << "waiting in step " << script.Next();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(VisiblePopups().empty());
        return result;
    }

    // Tracks a popup bar made by the test, answering the chosen id, while
    // the script runs.
    int TrackBar(CKitPopupBar* popup, Script& script)
    {
        script.Start();
        const int result = TrackPopupBar(popup, TPM_RETURNCMD, 200, 150, frame);
        script.Stop();
        EXPECT_FALSE(script.TimedOut()) << "waiting in step " << script.Next();
        EXPECT_TRUE(script.Finished());
        return result;
    }

    static void ThreeItems(CMenu& menu)
    {
        menu.CreatePopupMenu();
        menu.AppendMenuW(MF_STRING, 101, L"&First");
        menu.AppendMenuW(MF_STRING, 102, L"&Second");
        menu.AppendMenuW(MF_STRING, 103, L"&Third");
    }

    OwnerFrame* frame = new OwnerFrame();
    CRect m_rcOldWorkArea;
};

bool OnePopupShown()
{
    return VisiblePopups().size() == 1;
}

TEST_F(PopupBarInputTest, KeysChooseTheSecondItemAndItsIdIsAnsweredNotSent)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 102);
    PumpMessages();
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
}

TEST_F(PopupBarInputTest, TheControlsMenuRoutineShowsAPopupBarToo)
{
    // The controls (edit, header) show their menus through the routine the
    // command bars install in every program: a popup bar, not the platform menu.
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        return true;
    });
    script.Start();
    const UINT result = KitTrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD, 200, 150, frame, 0, FALSE);
    script.Stop();
    EXPECT_FALSE(script.TimedOut()) << "waiting in step " << script.Next();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, 101u);
    EXPECT_TRUE(VisiblePopups().empty());
}

TEST_F(PopupBarInputTest, EscapeAnswersNothingAndLeavesNoPopup)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_DOWN);
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 0);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(PopupBarInputTest, WithoutReturnCommandTheChosenCommandGoesToTheOwner)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_END);
        PressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(Track(menu, 0, CPoint(200, 150), script), 1);
    PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<int>{103});
}

TEST_F(PopupBarInputTest, AClickOnAnItemSendsItsCommand)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        HWND hPopup = VisiblePopups().front();
        CRect rc;
        ::GetClientRect(hPopup, &rc);
        // The middle of the popup is the second of three items.
        QueueMouseClick(hPopup, CPoint(rc.Width() / 2, rc.Height() / 2));
        return true;
    });
    EXPECT_EQ(Track(menu, 0, CPoint(200, 150), script), 1);
    PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<int>{102});
}

TEST_F(PopupBarInputTest, ARightClickChoosesOnlyInAMenuOpenedWithTheRightButton)
{
    for (const UINT flags : {UINT(TPM_RIGHTBUTTON), UINT(0)}) {
        SCOPED_TRACE(flags);
        CMenu menu;
        ThreeItems(menu);
        Script script;
        script.Add(OnePopupShown);
        script.Add([] {
            HWND hPopup = VisiblePopups().front();
            CRect rc;
            ::GetClientRect(hPopup, &rc);
            QueueMouseClick(hPopup, CPoint(rc.Width() / 2, rc.Height() / 2), true);
            return true;
        });
        if (flags == 0) {
            // Without the flag the release chooses nothing: Escape ends it.
            script.Add([] {
                PumpFor(100);
                if (!OnePopupShown())
                    return false;
                PressKey(VK_ESCAPE);
                return true;
            });
        }
        EXPECT_EQ(Track(menu, flags | TPM_RETURNCMD, CPoint(200, 150), script), flags != 0 ? 102 : 0);
    }
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(PopupBarInputTest, AClickOutsideClosesTheMenuWithoutChoosing)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add(OnePopupShown);
    script.Add([this] {
        QueueMouseClick(frame->GetSafeHwnd(), CPoint(5, 5));
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 0);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(PopupBarInputTest, AQuitEndsTheMenuAndStaysForTheApplicationsLoop)
{
    CMenu menu;
    ThreeItems(menu);
    Script script;
    script.Add([] {
        if (!OnePopupShown())
            return false;
        ::PostQuitMessage(7);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 0);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
}

TEST_F(PopupBarInputTest, AContextMenuNearTheBottomRightCornerOpensUpAndLeft)
{
    CMenu menu;
    ThreeItems(menu);
    CRect rcPopup;
    Script script;
    script.Add([&] {
        if (!OnePopupShown())
            return false;
        rcPopup = WindowRect(VisiblePopups().front());
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(1000, 750), script), 0);
    ASSERT_GT(rcPopup.Width(), 0);
    ASSERT_GT(rcPopup.Height(), 0);
    EXPECT_EQ(rcPopup, CRect(1024 - rcPopup.Width(), 750 - rcPopup.Height(), 1024, 750));
}

// Where a popup of a given size lands, for points and flags of the table.
TEST_F(PopupBarInputTest, PointPopupsStayInTheWorkArea)
{
    struct Row {
        POINT at;
        DWORD direction;
        CRect work;
        CRect expected;
    };
    const CSize size(200, 100);
    const Row rows[] = {
        {{100, 100}, KIT_POPUPDIR_BELOW, kWorkArea, CRect(100, 100, 300, 200)},
        // Past the usable bottom (5 above the work area's): above the point.
        {{100, 700}, KIT_POPUPDIR_BELOW, kWorkArea, CRect(100, 600, 300, 700)},
        // Aligned at its bottom, or at its right edge.
        {{100, 500}, KIT_POPUPDIR_BOTTOM, kWorkArea, CRect(100, 400, 300, 500)},
        {{500, 100}, KIT_POPUPDIR_LEFT | KIT_POPUPDIR_BELOW, kWorkArea, CRect(300, 100, 500, 200)},
        // Right-aligned at the left edge: back inside, opening right.
        {{50, 100}, KIT_POPUPDIR_LEFT | KIT_POPUPDIR_BELOW, kWorkArea, CRect(0, 100, 200, 200)},
        // A point beyond the screen's right edge: the popup ends at it.
        {{2000, 100}, KIT_POPUPDIR_BELOW, kWorkArea, CRect(1800, 100, 2000, 200)},
        // A point on the task bar (outside the work area but on the
        // screen) may use the whole screen.
        {{500, 750}, KIT_POPUPDIR_BELOW, CRect(0, 0, 1024, 740), CRect(500, 750, 700, 850)},
    };
    CKitPopupBar* popup = static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y);
        CRect work = row.work;
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
        popup->SetPopupFlags(row.direction);
        EXPECT_EQ(popup->CalcPopupRect(row.at, size), row.expected);
    }
    // Taller than the work area, with no room below: from the top.
    CRect work = kWorkArea;
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
    popup->SetPopupFlags(KIT_POPUPDIR_BELOW);
    EXPECT_EQ(popup->CalcPopupRect(CPoint(100, 300), CSize(200, 600)), CRect(100, 163, 300, 763));
    // Taller than the room above a point past the usable bottom, or above a
    // point it is aligned at by its bottom: from the top, scrolling, never
    // above the screen.
    EXPECT_EQ(popup->CalcPopupRect(CPoint(100, 766), CSize(200, 1000)), CRect(100, 0, 300, 763));
    EXPECT_TRUE(popup->IsScrolling());
    popup->SetPopupFlags(KIT_POPUPDIR_BOTTOM);
    EXPECT_EQ(popup->CalcPopupRect(CPoint(100, 500), CSize(200, 1000)), CRect(100, 0, 300, 763));
    EXPECT_TRUE(popup->IsScrolling());
    // A maximum height makes it scroll.
    popup->SetPopupFlags(KIT_POPUPDIR_BELOW);
    popup->SetMaxHeight(50);
    EXPECT_EQ(popup->CalcPopupRect(CPoint(100, 100), size), CRect(100, 100, 300, 150));
    EXPECT_TRUE(popup->IsScrolling());
    popup->InternalRelease();
}

// A context menu taller than the screen opened near its bottom: shown from
// the work area's top, its first items in view, scrolling down to the rest.
TEST_F(PopupBarInputTest, AContextMenuTallerThanTheScreenOpensInsideIt)
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < 60; ++i)
        menu.AppendMenuW(MF_STRING, 100 + i, (L"Item " + std::to_wstring(i)).c_str());
    CRect rcPopup;
    Script script;
    script.Add([&] {
        if (!OnePopupShown())
            return false;
        rcPopup = WindowRect(VisiblePopups().front());
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(100, 766), script), 0);
    EXPECT_EQ(rcPopup.top, kWorkArea.top);
    EXPECT_EQ(rcPopup.bottom, kWorkArea.bottom - 5);
    EXPECT_EQ(rcPopup.left, 100);
}

// A drop-down of an item near the bottom of a horizontal bar: above the item
// when it fits there; else beside it when the site allows repositioning,
// scrolling when not.
TEST_F(PopupBarInputTest, DropDownsThatDoNotFitBelowOpenAboveBesideOrScroll)
{
    CKitCommandBarSite site;
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetSite(&site);
    bar->SetType(barTypeNormal);
    bar->SetPositionValue(barTop);
    CKitControl* item = bar->GetControls()->Add(ControlTypePopup, 170);
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP, CRect(100, 700, 400, 730), nullptr, 0));
    item->SetRect(CRect(10, 2, 60, 28));  // on screen (110, 702, 160, 728)
    CKitCommandBar* owned = item->GetCommandBar();
    ASSERT_TRUE(owned != nullptr && owned->IsPopupBar());
    auto* popup = static_cast<CKitPopupBar*>(owned);
    popup->m_pControlPopup = item;

    struct Row {
        CSize size;
        BOOL reposition;
        CRect expected;
        BOOL scrolls;
    };
    const Row rows[] = {
        // Above the item (the exclusion is the item widened by one pixel).
        {CSize(200, 100), TRUE, CRect(109, 602, 309, 702), FALSE},
        // Fits neither below nor above: beside the item, up to the usable
        // bottom; or, without repositioning, scrolling above it.
        {CSize(200, 750), TRUE, CRect(160, 13, 360, 763), FALSE},
        {CSize(200, 750), FALSE, CRect(109, 0, 309, 702), TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size.cy << " " << row.reposition);
        site.GetOptions()->bRepositionPopups = row.reposition;
        popup->UpdatePopupDirection();
        EXPECT_EQ(popup->GetPopupPoint(), CPoint(109, 728));
        EXPECT_EQ(popup->CalcPopupRect(popup->GetPopupPoint(), row.size), row.expected);
        EXPECT_EQ(popup->IsScrolling(), row.scrolls);
    }
    // An exclusion without an owner control (a caller's rectangle): beside
    // it when repositioning is allowed.
    popup->m_pControlPopup = nullptr;
    popup->m_rcExclude = CRect(110, 702, 160, 728);
    popup->SetPopupFlags(KIT_POPUPDIR_BELOW);
    site.GetOptions()->bRepositionPopups = TRUE;
    EXPECT_EQ(popup->CalcPopupRect(CPoint(110, 728), CSize(200, 750)), CRect(160, 13, 360, 763));
    EXPECT_FALSE(popup->IsScrolling());
    bar->DestroyWindow();
    bar->InternalRelease();
}

// A split button on a tool bar: a click on its face runs the command, a
// click on its arrow opens its popup.
TEST_F(PopupBarInputTest, ASplitButtonsFaceExecutesAndItsArrowOpensThePopup)
{
    CKitCommandBarSite site(frame);
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetSite(&site);
    bar->SetType(barTypeNormal);
    bar->SetPositionValue(barTop);
    CKitControl* split = bar->GetControls()->Add(ControlTypeSplitButtonPopup, 180);
    split->SetCaption(L"&Split");
    split->GetCommandBar()->GetControls()->Add(ControlTypeButton, 181)->SetCaption(L"&Inner");
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30),
        frame, 1));
    split->SetRect(CRect(2, 2, 80, 26));
    const CRect face = bar->GetPaintManager()->GetSplitButtonCommandRect(split);
    ASSERT_LT(face.right, 80);

    // Queued at once: the press starts the button's own loop, which takes
    // the release.
    QueueMouseClick(bar->GetSafeHwnd(), CPoint(10, 14));
    PumpFor(200);
    EXPECT_EQ(frame->commands, std::vector<int>{180});
    EXPECT_TRUE(VisiblePopups().empty());

    QueueMouseClick(bar->GetSafeHwnd(), CPoint((face.right + 80) / 2, 14));
    PumpFor(200);
    EXPECT_EQ(VisiblePopups().size(), 1u);
    EXPECT_TRUE(split->IsPopupOpen());
    EXPECT_EQ(frame->commands, std::vector<int>{180});
    site.CloseAllTracking();
    EXPECT_TRUE(VisiblePopups().empty());
    bar->DestroyWindow();
    bar->InternalRelease();
    PlacePointer(kRestingPointer);
}

// A split button in a menu: a press on its face runs nothing until the
// release; a press anywhere on the part drawn as its arrow (the last 20
// pixels of the row, wider than a tool bar's 11) opens its popup, and the
// release there must not run the command as well.
TEST_F(PopupBarInputTest, ASplitItemsFaceRunsOnReleaseAndItsWholeArrowOnlyOpens)
{
    CKitCommandBarSite site(frame);
    struct Row {
        const char* name;
        int fromRight;  // 0: on the face
        bool opens;
        int result;
    };
    const Row rows[] = {
        {"face", 0, false, 180},
        {"arrow, its left part", 15, true, 0},
        {"arrow, its right part", 5, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKitPopupBar* popup = CreatePopupBarObject(&site);
        popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"A longer first command");
        CKitControl* split = popup->GetControls()->Add(ControlTypeSplitButtonPopup, 180);
        split->SetCaption(L"&Split");
        split->GetCommandBar()->GetControls()->Add(ControlTypeButton, 181)->SetCaption(L"&Inner");
        CPoint at;
        bool pressedOpen = false, stayedOpen = false;
        Script script;
        script.Add([&] {
            if (!OnePopupShown())
                return false;
            const CRect rc = split->GetRect();
            at = CPoint(row.fromRight == 0 ? rc.left + 10 : rc.right - row.fromRight, rc.CenterPoint().y);
            MouseButton(popup->GetSafeHwnd(), at, true);
            return true;
        });
        script.Add([&] {
            if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0)
                return false;
            pressedOpen = split->IsPopupOpen() && VisiblePopups().size() == 2;
            MouseButton(popup->GetSafeHwnd(), at, false);
            return true;
        });
        if (row.opens) {
            script.Add([&] {
                if ((::GetKeyState(VK_LBUTTON) & 0x8000) != 0)
                    return false;
                stayedOpen = split->IsPopupOpen() && VisiblePopups().size() == 2;
                PlacePointer(kRestingPointer);
                CKitMouseManager::GetInstance()->CloseAllTracked();
                return true;
            });
        }
        const int result = TrackBar(popup, script);
        EXPECT_EQ(pressedOpen, row.opens);
        EXPECT_EQ(stayedOpen, row.opens);
        EXPECT_EQ(result, row.result);
        EXPECT_TRUE(frame->commands.empty());
        popup->InternalRelease();
        PlacePointer(kRestingPointer);
    }
}

TEST_F(PopupBarInputTest, SubMenusNearTheRightEdgeOpenToTheLeftAndKeepGoingLeft)
{
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenuW(MF_STRING, 201, L"&Deepest");
    CMenu middle;
    middle.CreatePopupMenu();
    middle.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.Detach()), L"&More");
    middle.AppendMenuW(MF_STRING, 202, L"&Plain");
    CMenu menu;
    menu.CreatePopupMenu();
    // Wide enough that the innermost menu would fit right of the middle one:
    // it goes left because its parent went left.
    menu.AppendMenuW(MF_STRING, 101, L"&First entry, with a caption long enough to make the menu wide");
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(middle.Detach()), L"&Sub");

    std::vector<CRect> rects;
    std::vector<bool> drawn;
    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);  // opens "Sub" with its first item hot
        return true;
    });
    script.Add([&] {
        if (VisiblePopups().size() != 2)
            return false;
        PressKey(VK_RIGHT);  // opens "More"
        return true;
    });
    script.Add([&] {
        std::vector<HWND> popups = VisiblePopups();
        if (popups.size() != 3)
            return false;
        for (size_t i = 0; i < popups.size(); ++i) {
            rects.push_back(WindowRect(popups[i]));
            SaveScreenshot(popups[i], "popup_cascade_" + std::to_string(i));
            // Drawn: face, text and the hot item's highlight.
            WindowPixels pixels = CaptureClient(popups[i]);
            std::set<uint32_t> colours(pixels.rgb.begin(), pixels.rgb.end());
            drawn.push_back(colours.size() >= 3);
        }
        PressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(1020, 100), script), 201);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(drawn, std::vector<bool>(3, true));
    // Sorted from the outermost: each opens left of the one before it,
    // which it overlaps by at most the owner item's inset.
    std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) { return a.left > b.left; });
    EXPECT_EQ(rects[0].right, 1024);
    ASSERT_LE(rects[1].right + rects[2].Width(), 1024);  // room on the right
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(rects[i].right, rects[i - 1].left + 4);
        EXPECT_GE(rects[i].left, 0);
        // Beside the owner item, level with it.
        EXPECT_GT(rects[i].top, rects[i - 1].top);
    }
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(PopupBarInputTest, LeftAndEscapeCloseOnlyTheSubMenu)
{
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenuW(MF_STRING, 201, L"&Inner");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"&Sub");
    menu.AppendMenuW(MF_STRING, 102, L"&Plain");

    Script script;
    script.Add(OnePopupShown);
    script.Add([] {
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);
        return true;
    });
    script.Add([] {
        if (VisiblePopups().size() != 2)
            return false;
        PressKey(VK_LEFT);
        return true;
    });
    script.Add([] {
        if (!OnePopupShown())
            return false;
        PressKey(VK_RIGHT);  // the outer menu has the keys again
        return true;
    });
    script.Add([] {
        if (VisiblePopups().size() != 2)
            return false;
        PressKey(VK_ESCAPE);  // closes the sub-menu only
        return true;
    });
    script.Add([] {
        if (!OnePopupShown())
            return false;
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 102);
}

} // namespace

// Popups taller than a 600-pixel work area scroll: keys bring hidden items
// into view, hovering an arrow area scrolls on its timer until the end.
class ScrollingPopupInputTest : public PopupBarInputTest {
protected:
    void SetUp() override
    {
        PopupBarInputTest::SetUp();
        CRect work(0, 0, 1024, 600);
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0));
    }

    static void ManyItems(CMenu& menu, int nCount)
    {
        menu.CreatePopupMenu();
        for (int i = 0; i < nCount; ++i)
            menu.AppendMenuW(MF_STRING, 100 + i, (L"Item " + std::to_wstring(i)).c_str());
    }

    static CKitPopupBar* ShownPopup()
    {
        const std::vector<HWND> popups = VisiblePopups();
        if (popups.size() != 1)
            return nullptr;
        return dynamic_cast<CKitPopupBar*>(CWnd::FromHandlePermanent(popups.front()));
    }

    // The item's rectangle lies within the client area, clear of both arrow areas.
    static bool ShownWhole(CKitPopupBar* pPopup, int nIndex)
    {
        CKitControl* pControl = pPopup->GetControl(nIndex);
        CRect rcClient, rcCut;
        pPopup->GetClientRect(&rcClient);
        const CRect rc = pControl->GetRect();
        return pControl->IsVisible(0) && rcClient.PtInRect(rc.TopLeft()) && rc.bottom <= rcClient.bottom &&
            !rcCut.IntersectRect(rc, pPopup->GetScrollDownRect()) && !rcCut.IntersectRect(rc, pPopup->GetScrollUpRect());
    }
};

TEST_F(ScrollingPopupInputTest, KeysScrollAnEightyItemPopupToItsEndAndBack)
{
    CMenu menu;
    ManyItems(menu, 80);
    Script script;
    script.Add([] { return ShownPopup() != nullptr; });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        EXPECT_TRUE(pPopup->IsScrolling());
        CRect rc;
        pPopup->GetWindowRect(&rc);
        EXPECT_LE(rc.bottom, 600);
        EXPECT_GE(rc.top, 0);
        EXPECT_EQ(pPopup->GetFirstVisibleIndex(), 0);
        EXPECT_LT(pPopup->GetLastVisibleIndex(), 80);
        EXPECT_TRUE(pPopup->GetScrollUpRect().IsRectEmpty());
        EXPECT_EQ(pPopup->GetScrollDownRect().Height(), 16);
        EXPECT_TRUE(ShownWhole(pPopup, 0));
        EXPECT_FALSE(pPopup->GetControl(79)->IsVisible(0));
        PressKey(VK_END);
        return true;
    });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        if (pPopup->GetHotIndex() != 79)
            return false;
        EXPECT_EQ(pPopup->GetLastVisibleIndex(), 80);
        EXPECT_GT(pPopup->GetFirstVisibleIndex(), 0);
        EXPECT_TRUE(ShownWhole(pPopup, 79));
        EXPECT_FALSE(pPopup->GetControl(0)->IsVisible(0));
        EXPECT_TRUE(pPopup->GetScrollDownRect().IsRectEmpty());
        EXPECT_EQ(pPopup->GetScrollUpRect().Height(), 16);
        PressKey(VK_HOME);
        return true;
    });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        if (pPopup->GetHotIndex() != 0)
            return false;
        EXPECT_EQ(pPopup->GetFirstVisibleIndex(), 0);
        EXPECT_TRUE(ShownWhole(pPopup, 0));
        EXPECT_TRUE(pPopup->GetScrollUpRect().IsRectEmpty());
        // Up from the first item wraps to the last, which scrolls into view.
        PressKey(VK_UP);
        return true;
    });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        if (pPopup->GetHotIndex() != 79)
            return false;
        EXPECT_TRUE(ShownWhole(pPopup, 79));
        PressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 179);
}

TEST_F(ScrollingPopupInputTest, HoveringTheArrowAreasScrollsToEachEndAndStops)
{
    CMenu menu;
    ManyItems(menu, 40);
    Script script;
    script.Add([] { return ShownPopup() != nullptr; });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        EXPECT_TRUE(pPopup->IsScrolling());
        PlacePointer(pPopup->GetSafeHwnd(), pPopup->GetScrollDownRect().CenterPoint());
        return true;
    });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        if (pPopup->GetLastVisibleIndex() != 40)
            return false;
        EXPECT_TRUE(ShownWhole(pPopup, 39));
        EXPECT_GT(pPopup->GetFirstVisibleIndex(), 0);
        PlacePointer(pPopup->GetSafeHwnd(), pPopup->GetScrollUpRect().CenterPoint());
        return true;
    });
    script.Add([] {
        CKitPopupBar* pPopup = ShownPopup();
        if (pPopup->GetFirstVisibleIndex() != 0)
            return false;
        EXPECT_TRUE(ShownWhole(pPopup, 0));
        EXPECT_TRUE(pPopup->GetScrollUpRect().IsRectEmpty());
        SaveScreenshot(pPopup->GetSafeHwnd(), "scrolling_popup_top");
        PlacePointer(kRestingPointer);
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, CPoint(200, 150), script), 0);
}

// Rarely used items (commands the site has not seen used) hide behind the
// expand button at the popup's bottom; running it from the keyboard shows
// them and they can be chosen. A popup of rarely used items only shows them all.
TEST_F(PopupBarInputTest, RarelyUsedItemsHideBehindTheExpandButtonUntilItRuns)
{
    CKitCommandBarSite site(frame);
    site.GetOptions()->bAlwaysShowFullMenus = FALSE;
    // No expanding on hover until that is what is tested.
    site.GetOptions()->bShowFullAfterDelay = FALSE;
    auto makePopup = [&](std::initializer_list<int> ids) {
        CMenu menu;
        menu.CreatePopupMenu();
        for (int id : ids)
            menu.AppendMenuW(MF_STRING, id, (L"Command " + std::to_wstring(id)).c_str());
        CKitPopupBar* popup = CreatePopupBarObject(&site);
        popup->FillFromMenu(&menu);
        return popup;
    };

    // The expand button runs from a click on it or from Down past the last item.
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "keys");
        // Choosing marks a command used: each round starts from the same set.
        site.GetOptions()->mapUsedCommands = {{101, TRUE}, {103, TRUE}};
        CKitPopupBar* popup = makePopup({101, 102, 103, 104});
        CRect rcCollapsed;
        Script script;
        script.Add(OnePopupShown);
        script.Add([&] {
            EXPECT_TRUE(popup->HasHiddenControls());
            EXPECT_FALSE(popup->IsExpanded());
            for (int id : {102, 104}) {
                CKitControl* pControl = popup->GetControls()->FindById(id);
                EXPECT_FALSE(pControl->IsVisible(0)) << id;
                EXPECT_NE(pControl->GetHideFlags() & HideFlagRarelyUsed, 0u) << id;
            }
            CKitControl* expand = popup->GetControls()->FindById(KIT_ID_POPUP_EXPAND);
            EXPECT_TRUE(expand != nullptr && expand->IsVisible(0) && expand->IsTemporary());
            CRect rcClient;
            popup->GetClientRect(&rcClient);
            if (expand != nullptr) {
                EXPECT_GT(expand->GetRect().top, popup->GetControls()->FindById(103)->GetRect().bottom - 1);
                EXPECT_LE(expand->GetRect().bottom, rcClient.bottom);
            }
            popup->GetWindowRect(&rcCollapsed);
            SaveScreenshot(popup->GetSafeHwnd(), "popup_collapsed");
            if (byClick) {
                QueueMouseClick(popup->GetSafeHwnd(), expand->GetRect().CenterPoint());
            } else {
                // 101, 103, then Down past the last item.
                PressKey(VK_DOWN);
                PressKey(VK_DOWN);
                PressKey(VK_DOWN);
            }
            return true;
        });
        script.Add([&] {
            if (!popup->IsExpanded())
                return false;
            EXPECT_FALSE(popup->HasHiddenControls());
            EXPECT_TRUE(popup->GetControls()->FindById(102)->IsVisible(0));
            EXPECT_TRUE(popup->GetControls()->FindById(104)->IsVisible(0));
            CKitControl* expand = popup->GetControls()->FindById(KIT_ID_POPUP_EXPAND);
            EXPECT_TRUE(expand == nullptr || !expand->IsVisible(0));
            CRect rcExpanded;
            popup->GetWindowRect(&rcExpanded);
            EXPECT_GT(rcExpanded.Height(), rcCollapsed.Height());
            SaveScreenshot(popup->GetSafeHwnd(), "popup_expanded");
            if (byClick)
                PlacePointer(kRestingPointer);
            PressKey(VK_DOWN);
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            return true;
        });
        EXPECT_EQ(TrackBar(popup, script), 102);
        popup->InternalRelease();
    }

    // With the option on, resting the pointer on the expand button expands.
    site.GetOptions()->bShowFullAfterDelay = TRUE;
    site.GetOptions()->mapUsedCommands = {{101, TRUE}, {103, TRUE}};
    CKitPopupBar* hovered = makePopup({101, 102, 103, 104});
    DWORD nHoverStart = 0;
    Script hover;
    hover.Add(OnePopupShown);
    hover.Add([&] {
        CKitControl* expand = hovered->GetControls()->FindById(KIT_ID_POPUP_EXPAND);
        EXPECT_TRUE(expand != nullptr && !hovered->IsExpanded());
        if (expand == nullptr)
            return true;
        PlacePointer(hovered->GetSafeHwnd(), expand->GetRect().CenterPoint());
        nHoverStart = ::GetTickCount();
        return true;
    });
    hover.Add([&] {
        if (!hovered->IsExpanded())
            return false;
        // Not before the delay (less the timer's granularity).
        EXPECT_GE(::GetTickCount() - nHoverStart, 850u);
        EXPECT_TRUE(hovered->GetControls()->FindById(102)->IsVisible(0));
        PlacePointer(kRestingPointer);
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(TrackBar(hovered, hover), 0);
    hovered->InternalRelease();

    // Only rarely used items: all shown, no expand button.
    site.GetOptions()->mapUsedCommands.clear();
    CKitPopupBar* rare = makePopup({104, 105});
    Script onlyRare;
    onlyRare.Add(OnePopupShown);
    onlyRare.Add([&] {
        EXPECT_FALSE(rare->HasHiddenControls());
        EXPECT_TRUE(rare->GetControls()->FindById(104)->IsVisible(0));
        EXPECT_TRUE(rare->GetControls()->FindById(105)->IsVisible(0));
        CKitControl* expand = rare->GetControls()->FindById(KIT_ID_POPUP_EXPAND);
        EXPECT_TRUE(expand == nullptr || !expand->IsVisible(0));
        PressKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(TrackBar(rare, onlyRare), 0);
    rare->InternalRelease();
}

namespace {

// What an expansion's animation was handed: the window's picture as it
// began, the picture it unfolds to and the direction it grows in.
class ExpandRecordingTheme : public CKitDefaultTheme {
public:
    void AnimateExpand(CKitCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bExpandDown) override
    {
        CRect rc;
        pBar->GetClientRect(&rc);
        begun = Copy(pDestDC, rc.Size());
        unfolded = Copy(pSrcDC, rc.Size());
        downward.push_back(bExpandDown);
        CKitDefaultTheme::AnimateExpand(pBar, pDestDC, pSrcDC, bExpandDown);
    }
    WindowPixels begun, unfolded;
    std::vector<BOOL> downward;

private:
    static WindowPixels Copy(CDC* pDC, CSize size)
    {
        toolkittest::PixelCanvas canvas(size.cx, size.cy);
        ::BitBlt(canvas.Handle(), 0, 0, size.cx, size.cy, pDC->GetSafeHdc(), 0, 0, SRCCOPY);
        return canvas.Pixels();
    }
};

// How many pixels of b's area differ in a; all of them when a is smaller.
int Mismatches(const WindowPixels& a, const WindowPixels& b)
{
    if (a.width < b.width || a.height < b.height)
        return b.width * b.height;
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

std::atomic<int> g_menuPopupSounds{0};
void CountMenuPopupSound(int sound)
{
    if (sound == 2)
        ++g_menuPopupSounds;
}

// Ctrl+Down: a popup with hidden items expands at once, its hot item unchanged.
void PressControlDown()
{
    INPUT inputs[4] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[3].ki.wVk = VK_CONTROL;
    inputs[1].ki.wVk = inputs[2].ki.wVk = VK_DOWN;
    inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, inputs, sizeof(INPUT));
}

} // namespace

// Expanding plays the menu sound; with an animation set for the site, the
// newly shown items unfold from the popup's old picture (the screen as it
// was where the popup now stands) into its new one.
TEST_F(PopupBarInputTest, ExpandingPlaysTheMenuSoundAndUnfoldsTheOldPictureIntoTheNew)
{
    CKitCommandBarSite site(frame);
    site.GetOptions()->bAlwaysShowFullMenus = FALSE;
    site.GetOptions()->bShowFullAfterDelay = FALSE;
    CMenuSoundPlayer::Instance().SetPlayHook(&CountMenuPopupSound);
    struct Row {
        int animation;
        size_t animations;
    };
    const Row rows[] = {{animateScroll, 1}, {animateNone, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.animation);
        site.GetOptions()->animationType = row.animation;
        site.GetOptions()->mapUsedCommands = {{101, TRUE}, {103, TRUE}};
        CMenu menu;
        menu.CreatePopupMenu();
        for (int id : {101, 102, 103, 104})
            menu.AppendMenuW(MF_STRING, id, (L"Command " + std::to_wstring(id)).c_str());
        CKitPopupBar* popup = CreatePopupBarObject(&site);
        auto* theme = new ExpandRecordingTheme();
        popup->SetPaintManager(theme);
        popup->FillFromMenu(&menu);
        g_menuPopupSounds = 0;
        WindowPixels collapsed;
        Script script;
        script.Add([&] {
            // Shown, drawn, and the sound of its showing played.
            if (!OnePopupShown() || g_menuPopupSounds != 1 || ::GetUpdateRect(popup->GetSafeHwnd(), nullptr, FALSE))
                return false;
            EXPECT_TRUE(popup->HasHiddenControls());
            collapsed = CaptureClient(popup->GetSafeHwnd());
            PressControlDown();
            return true;
        });
        script.Add([&] {
            // The sound is played by the player's own thread: wait for it,
            // as for the repaint, rather than race it.
            if (!popup->IsExpanded() || ::GetUpdateRect(popup->GetSafeHwnd(), nullptr, FALSE) ||
                g_menuPopupSounds < 2)
                return false;
            EXPECT_EQ(g_menuPopupSounds, 2);
            EXPECT_EQ(theme->downward.size(), row.animations);
            if (!theme->downward.empty()) {
                EXPECT_TRUE(theme->downward.front());  // opened below the point, it grows down
                const WindowPixels expanded = CaptureClient(popup->GetSafeHwnd());
                EXPECT_GT(expanded.height, collapsed.height);
                EXPECT_EQ(theme->unfolded.height, expanded.height);
                // Where the popup stood, it began as it was; it unfolds to
                // what it shows once expanded.
                EXPECT_EQ(Mismatches(theme->begun, collapsed), 0);
                EXPECT_EQ(Mismatches(theme->unfolded, expanded), 0);
                SavePixels(theme->begun, "popup_expand_begun");
                SavePixels(theme->unfolded, "popup_expand_unfolded");
            }
            PressKey(VK_ESCAPE);
            return true;
        });
        EXPECT_EQ(TrackBar(popup, script), 0);
        popup->InternalRelease();
    }
    CMenuSoundPlayer::Instance().SetPlayHook(nullptr);
}

// A double-click on the entry of an open sub-menu runs the sub-menu's
// default item; without one it shows the sub-menu's rarely used items.
TEST_F(PopupBarInputTest, DoubleClickingAnOpenSubMenuEntryRunsItsDefaultItemOrExpandsIt)
{
    CKitCommandBarSite site(frame);
    site.GetOptions()->bAlwaysShowFullMenus = FALSE;
    site.GetOptions()->bShowFullAfterDelay = FALSE;
    struct Case {
        const char* name;
        int defaultId;  // 0: none
        int result;
    };
    const Case cases[] = {{"default item", 201, 201}, {"no default item", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.GetOptions()->mapUsedCommands = {{101, TRUE}, {150, TRUE}, {201, TRUE}};
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenuW(MF_STRING, 201, L"Command 201");
        menu.AppendMenuW(MF_STRING, 202, L"Command 202");
        CKitPopupBar* sub = CreatePopupBarObject(&site);
        sub->FillFromMenu(&menu);
        if (c.defaultId != 0)
            sub->GetControls()->FindById(c.defaultId)->SetDefaultItem(TRUE);
        CKitPopupBar* popup = CreatePopupBarObject(&site);
        popup->GetControls()->Add(ControlTypeButton, 101)->SetCaption(L"Command 101");
        auto* more = dynamic_cast<CKitControlPopup*>(popup->GetControls()->Add(ControlTypePopup, 150));
        ASSERT_NE(more, nullptr);
        more->SetCaption(L"&More");
        more->SetCommandBar(sub);  // takes our reference

        bool expandedFromCollapsed = false;
        Script script;
        script.Add(OnePopupShown);
        script.Add([&] {
            QueueMouseClick(popup->GetSafeHwnd(), more->GetRect().CenterPoint());
            return true;
        });
        script.Add([&] {
            if (VisiblePopups().size() != 2)
                return false;
            EXPECT_TRUE(sub->HasHiddenControls());
            QueueMouseDoubleClick(popup->GetSafeHwnd(), more->GetRect().CenterPoint());
            return true;
        });
        if (c.defaultId == 0) {
            script.Add([&] {
                if (!sub->IsExpanded())
                    return false;
                expandedFromCollapsed = sub->GetControls()->FindById(202)->IsVisible(0);
                PlacePointer(kRestingPointer);
                PressKey(VK_ESCAPE);
                PressKey(VK_ESCAPE);
                return true;
            });
        }
        const int result = TrackBar(popup, script);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.defaultId == 0, expandedFromCollapsed);
        popup->InternalRelease();
        PlacePointer(kRestingPointer);
    }
}

// A control that grows while its popup is open: the popup takes the new
// size and keeps its top-left corner.
TEST_F(PopupBarInputTest, AnOpenPopupResizedKeepsItsTopLeftCorner)
{
    CKitCommandBarSite site(frame);
    CMenu menu;
    ThreeItems(menu);
    CKitPopupBar* popup = CreatePopupBarObject(&site);
    popup->FillFromMenu(&menu);
    CRect rcBefore;
    Script script;
    script.Add(OnePopupShown);
    script.Add([&] {
        popup->GetWindowRect(&rcBefore);
        popup->GetControl(1)->SetCaption(L"A much longer caption than before");
        popup->ResizePopupWindow();
        CRect rcAfter;
        popup->GetWindowRect(&rcAfter);
        EXPECT_EQ(rcAfter.TopLeft(), rcBefore.TopLeft());
        EXPECT_GT(rcAfter.Width(), rcBefore.Width());
        EXPECT_EQ(rcAfter.Height(), rcBefore.Height());
        PressKey(VK_ESCAPE);
        return true;
    });
    script.Start();
    EXPECT_EQ(TrackPopupBar(popup, TPM_RETURNCMD, 200, 150, frame), 0);
    script.Stop();
    EXPECT_TRUE(script.Finished());
    popup->InternalRelease();
}
