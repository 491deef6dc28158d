// The edit field on a tool bar under the operator's real pointer and keys,
// and the focus moves that need the program in front: clicking the hint
// away, typing, Escape giving back the text from focus time and the focus
// to the window that had it, an empty field getting its hint back, spin
// clicks and a held spin button, the buddy button (and its press cancelled
// when another window takes the mouse; a bar destroyed while either is
// held ends the press untouched), the access key (which
// also ends keyboard tips), the right button's cut/copy/paste menu (and its
// bar destroyed while it shows), and the
// field's window offering its messages to its tracking bar (a key through
// the keyboard hook, or sent straight to the window, handled once).
// They drive the real pointer (placed by each test): they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/clipboard_text.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/edit_fixture.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/controls/KitToolTipContext.h"

using namespace edittest;
using namespace testsupport;

namespace {

// The darkest pixel's brightness (0 black to 765 white) in a window, as
// drawn on the screen.
int DarkestPixel(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessages();
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC hdc = ::GetDC(hWnd);
    int darkest = 765;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = ::GetPixel(hdc, x, y);
            if (c != CLR_INVALID)
                darkest = std::min(darkest, GetRValue(c) + GetGValue(c) + GetBValue(c));
        }
    ::ReleaseDC(hWnd, hdc);
    return darkest;
}

POINT CentreOf(HWND hWnd)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// What the field's menu showed: its entries' ids and whether each was enabled.
struct MenuSeen {
    std::vector<int> ids;
    std::vector<int> enabled;
};

} // namespace

TEST_F(EditFixture, ClickEmptiesTheHintAndEscapeRestoresTextAndFocus)
{
    edit->SetEditHint(L"Search");
    Layout();
    ASSERT_EQ(other.m_hWnd, ::GetFocus());
    EXPECT_EQ(ToolkitColor(COLOR_GRAYTEXT), TextColor());
    // On the screen too: the hint is drawn no darker than the grey text colour.
    const COLORREF grey = ToolkitColor(COLOR_GRAYTEXT);
    const int hintDarkest = DarkestPixel(EditWindow());
    EXPECT_GE(hintDarkest, GetRValue(grey) + GetGValue(grey) + GetBValue(grey) - 30);

    MouseClick(EditWindow(), CentreOf(EditWindow()));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWindow(); }));
    PumpMessages();
    EXPECT_EQ(CString(), WindowText());
    EXPECT_EQ(ToolkitColor(COLOR_WINDOWTEXT), TextColor());
    PressKey('W');
    ASSERT_TRUE(PumpUntil([&] { return WindowText() == L"w"; }));
    EXPECT_LT(DarkestPixel(EditWindow()), hintDarkest - 100) << "typed text is drawn in the text colour";
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return WindowText().IsEmpty(); }));
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_TRUE(frame->Saw(KIT_EDIT_SETFOCUS));

    // Leaving an empty field brings the hint back.
    MouseClick(other.m_hWnd, CentreOf(other.m_hWnd));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == other.m_hWnd; }));
    EXPECT_EQ(CString(L"Search"), WindowText());
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(ToolkitColor(COLOR_GRAYTEXT), TextColor());

    // Text at focus time comes back with Escape, and so does the focus.
    edit->SetEditText(L"7");
    MouseClick(EditWindow(), CentreOf(EditWindow()));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWindow(); }));
    PumpMessages();  // the posted select-all: typing replaces the text
    frame->codes.clear();
    PressKey('4');
    PressKey('5');
    ASSERT_TRUE(PumpUntil([&] { return WindowText() == L"45"; })) << WindowText().GetString();
    EXPECT_TRUE(frame->Saw(KIT_EDIT_CHANGED));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == other.m_hWnd; }));
    EXPECT_EQ(CString(L"7"), WindowText());
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_TRUE(frame->Saw(KIT_EDIT_KILLFOCUS));
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
}

// While the operator types in a field its bar shows no tips for its other
// controls: the focused field holds the mouse manager locked.
TEST_F(EditFixture, AFocusedFieldHoldsBackItsBarsTips)
{
    Layout();
    CKitControl* go = bar->GetControl(0);
    go->SetTooltip(L"Go now");
    const CPoint onGo = go->GetRect().CenterPoint();
    auto tipAt = [&] {
        TOOLINFO info = {};
        info.cbSize = KIT_TOOLINFO_SIZE;
        const INT_PTR hit = bar->OnToolHitTest(onGo, &info);
        if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW)
            ::free(info.lpszText);
        return hit;
    };
    EXPECT_EQ(101, tipAt());

    MouseClick(EditWindow(), CentreOf(EditWindow()));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWindow(); }));
    PumpMessages();
    ASSERT_GT(CKitMouseManager::GetInstance()->GetLockCount(), 0);
    EXPECT_EQ(-1, tipAt());

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == other.m_hWnd; }));
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    EXPECT_EQ(101, tipAt());
}

TEST_F(EditFixture, ClickOnTheSpinButtonsStepsOnceAndLeavesTheFocus)
{
    edit->ShowSpinButtons(TRUE);
    Layout();
    edit->SetEditText(L"12");
    const CRect spin = edit->GetSpinButtonRect();
    MouseClickInOneGo(bar->m_hWnd, POINT{spin.CenterPoint().x, spin.top + 2});
    ASSERT_TRUE(PumpUntil([&] { return WindowText() == L"13"; })) << WindowText().GetString();
    MouseClickInOneGo(bar->m_hWnd, POINT{spin.CenterPoint().x, spin.bottom - 2});
    ASSERT_TRUE(PumpUntil([&] { return WindowText() == L"12"; })) << WindowText().GetString();
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
    EXPECT_EQ(0, edit->GetPressed());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(EditFixture, HeldSpinButtonStepsAtOnceThenAfterTheDelayThenRepeats)
{
    edit->ShowSpinButtons(TRUE);
    Layout();
    edit->SetEditText(L"0");
    SaveScreenshot(frame->m_hWnd, "edit_field_on_bar");
    const CRect spin = edit->GetSpinButtonRect();
    const POINT upper{spin.CenterPoint().x, spin.top + 2};
    PlacePointer(bar->m_hWnd, upper);
    // The press runs the button's loop on this thread; the release comes
    // from a helper thread once the step at once, the one after the delay
    // and two repeats came (a loaded machine may take longer than their
    // schedule; a loop that never repeats is released after ten seconds).
    std::thread release([&] {
        const DWORD start = ::GetTickCount();
        while (frame->spinCount.load() < 4 && ::GetTickCount() - start < 10000)
            ::Sleep(10);
        MouseButton(bar->m_hWnd, upper, false);
    });
    MouseButton(bar->m_hWnd, upper, true);
    ASSERT_TRUE(PumpUntil([&] { return edit->GetPressed() == 0 && ::GetCapture() == nullptr; }, 15000));
    release.join();
    const std::vector<DWORD>& at = frame->spinTimes;
    ASSERT_GE(at.size(), 4u) << "one step at once, one after the delay, then repeats";
    EXPECT_GE(at[1] - at[0], 500u) << "the first repeat waits for the delay";
    // The repeats keep a schedule of 100 ms from the step after the delay: a
    // repeat handled late makes the gap to the next one short, never the
    // schedule, so each is measured against it (less 20 ms for the timer's
    // grain).
    for (size_t i = 2; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[1], (i - 1) * 100 - 20) << "repeat " << i;
    // Held less than 2 s: single steps (a loaded machine may hold longer;
    // those later steps may be larger).
    for (size_t i = 0; i < at.size(); ++i) {
        if (at[i] - at[0] < 2000) {
            EXPECT_EQ(1, frame->deltas[i]) << "step " << i;
        }
    }
    int sum = 0;
    for (int delta : frame->deltas)
        sum += delta;
    CString expected;
    expected.Format(L"%d", sum);
    EXPECT_EQ(expected, WindowText());
    EXPECT_FALSE(bar->IsTrackingMode());
}

TEST_F(EditFixture, BuddyButtonReportsAClickReleasedOverIt)
{
    edit->ShowSpinButtons(TRUE);
    edit->SetBuddyButtonId(77);
    Layout();
    const CRect buddy = edit->GetBuddyButtonRect();
    MouseClickInOneGo(bar->m_hWnd, buddy.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return frame->Saw(KIT_EDIT_BUDDYBUTTON); }));
    EXPECT_FALSE(frame->Saw(KIT_EDIT_SPINUP));  // the buddy sits left of the spin buttons
    EXPECT_EQ(0, edit->GetPressed());
    EXPECT_EQ(nullptr, ::GetCapture());

    frame->codes.clear();
    edit->SetEnabled(FALSE);  // a disabled field has no buddy press
    MouseClickInOneGo(bar->m_hWnd, buddy.CenterPoint());
    PumpFor(100);
    EXPECT_FALSE(frame->Saw(KIT_EDIT_BUDDYBUTTON));
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_FALSE(bar->IsTrackingMode());
}

namespace {
// Once the buddy button is held, another window takes the mouse.
HWND g_captureThief = nullptr;
CKitControlEdit* g_heldEdit = nullptr;
void CALLBACK TakeCaptureOnceHeld(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (g_heldEdit->GetPressed() != 6)
        return;
    ::KillTimer(nullptr, nId);
    ::SetCapture(g_captureThief);
}
} // namespace

TEST_F(EditFixture, BuddyButtonWhoseCaptureIsTakenAwayReportsNoPress)
{
    edit->SetBuddyButtonId(77);
    Layout();
    const CRect buddy = edit->GetBuddyButtonRect();
    // While the button is held another window takes the mouse; the pointer
    // never left the button, yet nothing was released over it.
    g_captureThief = other.m_hWnd;
    g_heldEdit = edit;
    ::SetTimer(nullptr, 0, 20, TakeCaptureOnceHeld);
    PlacePointer(bar->m_hWnd, buddy.CenterPoint());
    MouseButton(bar->m_hWnd, buddy.CenterPoint(), true);
    ASSERT_TRUE(PumpUntil([&] { return edit->GetPressed() == 0; }));
    MouseButton(bar->m_hWnd, buddy.CenterPoint(), false);
    PumpFor(100);
    ::ReleaseCapture();
    EXPECT_FALSE(frame->Saw(KIT_EDIT_BUDDYBUTTON));
    EXPECT_EQ(1, edit->GetSelected());
}

namespace {
// Once a button of the field is held, its bar is destroyed (its last
// reference released) by what the press's loop dispatches.
CKitCommandBar* g_doomedBar = nullptr;
bool g_barDestroyed = false;
void CALLBACK DestroyTheBarOnceHeld(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (g_heldEdit->GetPressed() == 0)
        return;
    ::KillTimer(nullptr, nId);
    g_doomedBar->DestroyWindow();
    g_doomedBar->InternalRelease();
    g_barDestroyed = true;
}

// The bar and its field are made in the trap: a read of them once they are
// gone ends the program.
class EditOnADestroyedBar : public EditFixture {
protected:
    void SetUp() override
    {
        trap.emplace();
        EditFixture::SetUp();
    }
    void TearDown() override
    {
        EditFixture::TearDown();
        trap.reset();
    }
    // Holds the left button at a point of the field until the bar is gone,
    // then releases it.
    void HoldUntilTheBarGoes(POINT client)
    {
        POINT screen = client;
        ::ClientToScreen(bar->m_hWnd, &screen);
        g_doomedBar = bar;
        g_heldEdit = edit;
        g_barDestroyed = false;
        bar = nullptr;
        edit = nullptr;
        ::SetTimer(nullptr, 0, 20, DestroyTheBarOnceHeld);
        PlacePointer(screen);
        MouseButton(::GetDesktopWindow(), screen, true);
        EXPECT_TRUE(PumpUntil([] { return g_barDestroyed; }));
        MouseButton(::GetDesktopWindow(), screen, false);
        PumpFor(100);
        EXPECT_EQ(nullptr, ::GetCapture());
    }

    std::optional<FreedMemoryTrap> trap;
};
} // namespace

TEST_F(EditOnADestroyedBar, ASpinButtonHeldAsItsBarGoes)
{
    edit->ShowSpinButtons(TRUE);
    Layout();
    const CRect spin = edit->GetSpinButtonRect();
    HoldUntilTheBarGoes(POINT{spin.CenterPoint().x, spin.top + 2});
}

TEST_F(EditOnADestroyedBar, ABuddyButtonHeldAsItsBarGoesReportsNoPress)
{
    edit->SetBuddyButtonId(77);
    Layout();
    HoldUntilTheBarGoes(edit->GetBuddyButtonRect().CenterPoint());
    EXPECT_FALSE(frame->Saw(KIT_EDIT_BUDDYBUTTON));
}

// The field's right-button menu runs its own loop; what that loop dispatches
// may destroy the bar and with it the field and its window object. The menu
// then closes, and nothing of them is read afterwards.
TEST_F(EditOnADestroyedBar, ItsBarGoingWhileTheRightButtonMenuShows)
{
    InstallPopupBarFactory();
    Layout();
    const HWND hField = EditWindow();
    ASSERT_NE(nullptr, hField);
    CKitCommandBar* doomed = bar;
    bar = nullptr;
    edit = nullptr;
    bool destroyed = false;
    toolkittest::PopupScript script;
    script.Add([&] {
        if (toolkittest::VisiblePopups().size() != 1)
            return false;
        doomed->DestroyWindow();
        doomed->InternalRelease();
        destroyed = true;
        return true;
    });
    script.Add([] {
        CKitMouseManager::GetInstance()->CloseAllTracked();
        return true;
    });
    script.Start();
    MouseRightClick(hField, CentreOf(hField));
    ASSERT_TRUE(PumpUntil([&] { return script.Finished() && toolkittest::VisiblePopups().empty(); }));
    script.Stop();
    ASSERT_FALSE(script.TimedOut());
    PumpFor(100);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(::IsWindow(hField));
    // The lock the focused field held went with it.
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
}

TEST_F(EditFixture, AccessKeyFocusesTheFieldAndLeavingGivesTheFocusBack)
{
    // Focus moves between windows of this program only while it is in
    // front, which the tests that run alone can count on.
    edit->SetCaption(L"&Find");
    Layout();
    ASSERT_EQ(other.m_hWnd, ::GetFocus());
    edit->OnMnemonicKey();
    EXPECT_EQ(EditWindow(), ::GetFocus());
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_EQ(edit->GetIndex(), bar->GetHotIndex());
    EXPECT_EQ(1, CKitMouseManager::GetInstance()->GetLockCount());

    bar->SetHotIndex(0, 0);  // another control becomes hot: the field lets go
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
    EXPECT_EQ((std::vector<int>{KIT_EDIT_SETFOCUS, KIT_EDIT_KILLFOCUS}), frame->codes);
}

TEST_F(EditFixture, TheFieldsAccessKeyEndsTheKeyboardTips)
{
    site->GetOptions()->bShowKeyboardTips = TRUE;
    edit->SetCaption(L"&Find");
    Layout();
    site->ShowKeyboardTips(bar, 1);
    ASSERT_EQ(2u, site->GetKeyboardTips().size());
    edit->OnMnemonicKey();  // the field takes the keys: the tips go
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    EXPECT_EQ(0, site->GetKeyboardTipLevel(bar));
}

TEST_F(EditFixture, RightButtonMenuCutsAndPastesWithEntriesEnabledByTheSelection)
{
    InstallPopupBarFactory();
    Layout();
    edit->SetEditText(L"hello");
    ASSERT_TRUE(PutClipboardText(L"pasted"));
    struct Case {
        const wchar_t* before;  // the field's text (all of it selected by the click)
        int choose;             // the entry clicked
        std::vector<int> enabled;  // cut, copy, paste
        const wchar_t* after;
        const wchar_t* clipboard;
    } cases[] = {
        {L"hello", 0xE123, {1, 1, 1}, L"", L"hello"},
        {L"", 0xE125, {0, 0, 1}, L"hello", L"hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        ASSERT_EQ(CString(c.before), WindowText());
        MenuSeen seen;
        toolkittest::PopupScript script;
        script.Add([&] {
            const std::vector<HWND> popups = toolkittest::VisiblePopups();
            if (popups.size() != 1)
                return false;
            auto* menu = static_cast<CKitCommandBar*>(CWnd::FromHandlePermanent(popups.front()));
            for (int i = 0; i < menu->GetControlCount(); ++i) {
                seen.ids.push_back(menu->GetControl(i)->GetId());
                seen.enabled.push_back(menu->GetControl(i)->GetEnabled() != 0 ? 1 : 0);
            }
            CKitControl* item = menu->GetControls()->FindById(c.choose);
            if (item != nullptr)
                QueueMouseClick(popups.front(), item->GetRect().CenterPoint());
            return true;
        });
        script.Start();
        MouseRightClick(EditWindow(), CentreOf(EditWindow()));
        ASSERT_TRUE(PumpUntil([&] { return script.Finished() && toolkittest::VisiblePopups().empty(); }));
        script.Stop();
        ASSERT_FALSE(script.TimedOut());
        PumpMessages();
        EXPECT_EQ((std::vector<int>{0xE123, 0xE122, 0xE125}), seen.ids);
        EXPECT_EQ(c.enabled, seen.enabled);
        EXPECT_TRUE(PumpUntil([&] { return WindowText() == c.after; })) << WindowText().GetString();
        EXPECT_EQ(std::wstring(c.clipboard), ClipboardText());
        // The field keeps the focus, and its bar keeps the one lock it holds.
        EXPECT_EQ(EditWindow(), ::GetFocus());
        EXPECT_TRUE(edit->IsFocused());
        EXPECT_EQ(1, CKitMouseManager::GetInstance()->GetLockCount());
    }
}

// The field's window hands every message to its bar first: while the bar
// tracks, the wheel reaches the hot field's wheel handling and a key sent to
// the window reaches the bar; otherwise neither does.
class WheelEdit : public CKitControlEdit {
public:
    BOOL HandleMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) override
    {
        deltas.push_back(zDelta);
        return TRUE;
    }
    std::vector<int> deltas;
};

class WheelEditFixture : public EditFixture {
protected:
    CKitControl* MakeField() override { return edit = wheelEdit = new WheelEdit(); }
    WheelEdit* wheelEdit = nullptr;
};

TEST_F(WheelEditFixture, FieldWindowOffersItsMessagesToTheBarOnlyWhileItTracks)
{
    Layout();
    const struct {
        bool tracking;
        std::vector<int> deltas;
        std::vector<UINT> keys;
    } cases[] = {
        {false, {}, {}},
        {true, {-120, 240, -120}, {'A'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tracking ? "tracking" : "not tracking");
        if (c.tracking) {
            edit->SetFocused(TRUE);
            ASSERT_TRUE(bar->IsTrackingMode());
            ASSERT_EQ(EditWindow(), ::GetFocus());
        }
        ASSERT_EQ(c.tracking, bar->IsTrackingMode() != FALSE);
        wheelEdit->deltas.clear();
        frame->barKeys.clear();
        POINT screen = CentreOf(EditWindow());
        ::ClientToScreen(EditWindow(), &screen);
        const LPARAM at = MAKELPARAM(screen.x, screen.y);
        ::SendMessageW(EditWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), at);
        ::PostMessageW(EditWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), at);
        PumpMessages();
        if (c.tracking) {
            // The operator's wheel goes to the focused field's window.
            MouseWheel(EditWindow(), CentreOf(EditWindow()), -120);
            ASSERT_TRUE(PumpUntil([&] { return wheelEdit->deltas.size() == 3; }));
        }
        ::SendMessageW(EditWindow(), WM_KEYDOWN, 'A', 1);
        PumpMessages();
        EXPECT_EQ(c.deltas, wheelEdit->deltas);
        EXPECT_EQ(c.keys, frame->barKeys);
    }
}

// A key pressed in the field while its bar tracks comes through the keyboard
// hook to the bar and then to the window: the bar sees it once, and an
// editing key (which the bar hands to the window itself) edits once.
TEST_F(EditFixture, KeyPressedInTheTrackingFieldIsHandledOnce)
{
    edit->SetEditText(L"abc");
    Layout();
    edit->SetFocused(TRUE);
    ASSERT_TRUE(bar->IsTrackingMode());
    ASSERT_EQ(EditWindow(), ::GetFocus());
    PumpMessages();  // the posted select-all
    PressKey(VK_END);
    PumpMessages();
    frame->barKeys.clear();
    const struct {
        WORD key;
        const wchar_t* text;
    } steps[] = {{VK_BACK, L"ab"}, {'Q', L"abq"}, {VK_LEFT, L"abq"}, {VK_BACK, L"aq"}};
    std::vector<UINT> keys;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        PressKey(step.key);
        keys.push_back(step.key);
        ASSERT_TRUE(PumpUntil([&] { return frame->barKeys.size() >= keys.size(); }));
        PumpMessages();
        EXPECT_EQ(CString(step.text), WindowText());
        EXPECT_EQ(keys, frame->barKeys);
    }
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_EQ(EditWindow(), ::GetFocus());
}

// An editing key sent straight to the tracking field's window (not through
// the keyboard hook) goes to the bar, which hands it back to the window: it
// edits once and the bar sees it once, instead of going round between them.
TEST_F(EditFixture, EditingKeySentToTheTrackingFieldsWindowEditsOnce)
{
    edit->SetEditText(L"abc");
    Layout();
    edit->SetFocused(TRUE);
    ASSERT_TRUE(bar->IsTrackingMode());
    PumpMessages();  // the posted select-all
    ::SendMessageW(EditWindow(), EM_SETSEL, 3, 3);
    frame->barKeys.clear();
    ::SendMessageW(EditWindow(), WM_KEYDOWN, VK_BACK, 1);
    PumpMessages();
    EXPECT_EQ(CString(L"ab"), WindowText());
    EXPECT_EQ(std::vector<UINT>{VK_BACK}, frame->barKeys);
    EXPECT_TRUE(bar->IsTrackingMode());
}
