// A command bar under the operator's pointer and keys, beyond tracking:
// while its frame is in context-help mode a tracking bar leaves the keys to
// the focused window and a click on a sub-menu entry comes as a non-client
// press that still presses the entry; a tool bar without a site shows its
// controls' tips through the platform's tip window. The tests drive the
// real pointer and keyboard: they run alone.
#include "tests/toolkit/commandbars/tracking_fixture.h"

#include <string>

#include "tests/support/input_driver.h"
#include "toolkit/commandbars/KitToolBar.h"

using namespace trackingtest;
using namespace testsupport;

namespace {

// A sub-menu entry (a popup control) that logs the presses it gets.
class PressedPopup : public PopupControl {
public:
    void OnLButtonDown(CPoint point) override { presses.push_back(point); }
    std::vector<CPoint> presses;
};

TEST_F(TrackingFixture, InContextHelpModeKeysGoToTheFocusAndASubMenuEntryIsAMenuHit)
{
    MakeBar({L"&File", L"&Format", L"&Edit"});
    auto* entry = new PressedPopup();
    bar->GetControls()->Add(entry, 0)->SetRect(CRect(300, 4, 340, 26));  // id 0: it opens a menu only
    // A border, so that the bar has a non-client part of its own.
    bar->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    CRect rcWindow;
    bar->GetWindowRect(&rcWindow);
    auto hitAt = [&](CPoint client) {
        CPoint screen = client;
        bar->ClientToScreen(&screen);
        return bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    };
    const CPoint onButton = bar->GetControl(1)->GetRect().CenterPoint();
    const CPoint onEntry = entry->GetRect().CenterPoint();
    const CPoint onBorder(-1, 15);

    struct Case {
        const char* what;
        BOOL helpMode;
        LRESULT entryHit, buttonHit, borderHit;
        int hotAfterRight;
        std::vector<UINT> keysAtFrame;
    };
    const Case cases[] = {
        {"help mode", TRUE, HTMENU, HTCLIENT, HTCLIENT, 0, {VK_RIGHT}},
        {"no help mode", FALSE, HTCLIENT, HTCLIENT, HTBORDER, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->m_bHelpMode = c.helpMode;
        EXPECT_EQ(c.entryHit, hitAt(onEntry));
        EXPECT_EQ(c.buttonHit, hitAt(onButton));
        EXPECT_EQ(c.borderHit, hitAt(onBorder));

        // The sub-menu entry is pressed once, through whichever road the
        // hit test gave the click.
        entry->presses.clear();
        MouseClick(bar->m_hWnd, onEntry);
        EXPECT_TRUE(PumpUntil([&] { return !entry->presses.empty(); }, 2000));
        PumpFor(50);
        EXPECT_EQ(std::vector<CPoint>{onEntry}, entry->presses);

        PlacePointer(frame->m_hWnd, {250, 150});  // off the bar
        bar->SetTrackingMode(trackingOn, TRUE, TRUE);
        ASSERT_EQ(0, bar->GetHotIndex());
        frame->keys.clear();
        PressKey(VK_RIGHT);
        PumpFor(200);
        EXPECT_EQ(c.hotAfterRight, bar->GetHotIndex());
        EXPECT_EQ(c.keysAtFrame, frame->keys);
        bar->SetTrackingMode(trackingOff, TRUE, FALSE);
    }
    frame->m_bHelpMode = FALSE;
}

// A tool bar of no site has no tooltip context of the site: the platform's
// tip window shows its controls' tips under the pointer.
TEST_F(TrackingFixture, AToolBarWithoutASiteShowsItsTipsThroughThePlatform)
{
    auto* toolBar = new CKitToolBar();
    toolBar->SetBarStyle(0);
    CKitControl* open = toolBar->GetControls()->Add(ControlTypeButton, 101);
    open->SetCaption(L"Open");
    open->SetTooltip(L"Open a wall plan");
    ASSERT_TRUE(toolBar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"tools",
        WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 59401));
    open->SetRect(CRect(10, 3, 60, 27));

    MouseMove(toolBar->m_hWnd, {30, 15});
    MouseMove(toolBar->m_hWnd, {32, 15});
    HWND tip = nullptr;
    EXPECT_TRUE(PumpUntil(
        [&] {
            tip = CWnd::GetThreadToolTip();
            return tip != nullptr && ::IsWindowVisible(tip);
        },
        3000));
    wchar_t text[80] = {};
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.lpszText = text;
    if (tip != nullptr)
        ::SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::wstring(L"Open a wall plan"), text);
    EXPECT_EQ(toolBar->m_hWnd, info.hwnd);

    // A press hides it (the button waits for the release in a loop of its own).
    MouseClickInOneGo(toolBar->m_hWnd, {32, 15});
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(tip); }, 2000));
    PlacePointer(frame->m_hWnd, {250, 150});
    toolBar->DestroyWindow();
    toolBar->InternalRelease();
}

} // namespace
