// Tracking (menu) mode of a command bar, driven by calls and messages:
// entering and leaving (the managers, the site, the first control), the
// navigation keys on horizontal, right-to-left, vertical and popup tool
// bars, popups opened and closed from the keyboard, a popup that refuses to
// open, Escape in a nested popup, the access-key search (also reached by
// keys that type no character) and a bar released
// while it handles a key. (What must stay tracking for a while is in
// tracking_input_test.cpp: a window of a test running beside takes the
// activation, which ends tracking.)
#include "tests/toolkit/commandbars/tracking_fixture.h"

#include <string>

#include "tests/support/message_pump.h"
#include "toolkit/controls/KitMaskEdit.h"


using namespace trackingtest;

namespace {

TEST_F(TrackingFixture, EnteringAndLeavingJoinsTheManagersAndTellsTheSite)
{
    MakeBar({L"&One", L"&Two"});
    bar->GetControls()->Add(ControlTypeLabel, 0, nullptr, 0);  // the keyboard skips labels
    CKitMouseManager* mouse = CKitMouseManager::GetInstance();
    CKitKeyboardManager* keyboard = CKitKeyboardManager::GetInstance();

    EXPECT_TRUE(bar->SetTrackingMode(trackingOn, TRUE, FALSE));
    EXPECT_EQ(trackingOn, bar->GetTrackingMode());
    EXPECT_TRUE(mouse->IsTrackedBar(bar));
    EXPECT_TRUE(keyboard->IsKeyboardHooked());
    EXPECT_EQ(std::vector<CKitCommandBar*>{bar}, frame->trackingStarted);
    EXPECT_EQ(1, bar->GetHotIndex());  // the first control the keyboard reaches
    EXPECT_EQ(2, bar->GetControl(1)->GetSelected());
    EXPECT_FALSE(bar->m_bTrackByMouse);

    // Already tracking: only the mode changes.
    EXPECT_FALSE(bar->SetTrackingMode(trackingPopupsDropped, FALSE, FALSE));
    EXPECT_EQ(trackingPopupsDropped, bar->GetTrackingMode());

    EXPECT_TRUE(bar->SetTrackingMode(trackingOff, TRUE, FALSE));
    EXPECT_FALSE(mouse->IsTrackedBar(bar));
    EXPECT_FALSE(keyboard->HasClients());
    EXPECT_FALSE(keyboard->IsKeyboardHooked());
    EXPECT_EQ(-1, bar->GetHotIndex());
    EXPECT_EQ(0, bar->GetControl(1)->GetSelected());
    EXPECT_FALSE(bar->SetTrackingMode(trackingOff, TRUE, FALSE));
    EXPECT_EQ((std::vector<int>{trackingOn, trackingOff}), site->modes);

    // From the mouse (neither the first control nor the keyboard); a menu
    // bar does not announce itself to the site window.
    bar->SetType(barTypeMenuBar);
    bar->SetTrackingMode(trackingOn, FALSE, FALSE);
    EXPECT_TRUE(bar->m_bTrackByMouse);
    EXPECT_EQ(-1, bar->GetHotIndex());
    EXPECT_EQ(1u, frame->trackingStarted.size());
}

TEST_F(TrackingFixture, NavigationKeysMoveTheHotControl)
{
    struct Row {
        const char* what;
        int position;
        BOOL rightToLeft;
        UINT key;
        int from, to, state;
        int answer = 1;  // 0: nothing changed, the key goes on to the next bar
    };
    const Row rows[] = {
        {"Right on a horizontal bar", barTop, FALSE, VK_RIGHT, 1, 2, 2},
        {"Left on a horizontal bar", barTop, FALSE, VK_LEFT, 1, 0, 3},
        {"Left right-to-left", barTop, TRUE, VK_LEFT, 1, 2, 2},
        {"Right right-to-left", barTop, TRUE, VK_RIGHT, 1, 0, 3},
        {"Right past the end wraps", barTop, FALSE, VK_RIGHT, 3, 0, 2},
        {"Home", barTop, FALSE, VK_HOME, 2, 0, 2},
        {"End", barTop, FALSE, VK_END, 0, 3, 3},
        {"Tab", barTop, FALSE, VK_TAB, 1, 2, 2},
        {"Down on a vertical bar", barLeft, FALSE, VK_DOWN, 1, 2, 2},
        {"Up on a vertical bar", barLeft, FALSE, VK_UP, 1, 0, 3},
        {"Up on a horizontal bar over a button", barTop, FALSE, VK_UP, 1, 1, 2, 0},
        {"Down on a horizontal bar over a button", barTop, FALSE, VK_DOWN, 1, 1, 2, 0},
        {"Right on a vertical bar over a button", barLeft, FALSE, VK_RIGHT, 1, 1, 2, 0},
        {"Left on a vertical bar with no popup open", barLeft, FALSE, VK_LEFT, 1, 1, 2, 0},
    };
    MakeBar({L"&A", L"&B", L"&C", L"&D"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bar->SetPositionValue(row.position);
        bar->ModifyStyleEx(row.rightToLeft ? 0 : WS_EX_LAYOUTRTL, row.rightToLeft ? WS_EX_LAYOUTRTL : 0);
        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        bar->SetHotIndex(row.from, TRUE);
        EXPECT_EQ(row.answer, bar->OnHookKeyDown(row.key, 0));
        EXPECT_EQ(row.to, bar->GetHotIndex());
        EXPECT_EQ(row.state, bar->GetControl(row.to)->GetSelected());
        EXPECT_EQ(trackingOn, bar->GetTrackingMode());
        bar->ExitTracking();
    }
}

TEST_F(TrackingFixture, UpOnATopLevelBarOpensTheHotPopupAndEscapeClosesIt)
{
    MakeBar({L">&File", L"&Save"});
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    bar->SetHotIndex(0, TRUE);
    EXPECT_EQ(1, bar->OnHookKeyDown(VK_UP, 0));
    EXPECT_EQ(0, bar->GetPopupedIndex());
    EXPECT_EQ(trackingPopupsDropped, bar->GetTrackingMode());
    EXPECT_EQ(std::vector<BOOL>{TRUE}, Popup(0)->requests);

    EXPECT_EQ(1, bar->OnHookKeyDown(VK_ESCAPE, 0));  // the outermost bar: tracking ends
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_EQ(-1, bar->GetPopupedIndex());
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), Popup(0)->requests);
}

TEST_F(TrackingFixture, SpaceOnAMenuBarEndsTrackingAndAsksForTheWindowMenu)
{
    MakeBar({L"&File", L"&Edit"}, barTypeMenuBar);
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    EXPECT_EQ(1, bar->OnHookKeyDown(VK_SPACE, 0));
    EXPECT_FALSE(bar->IsTrackingMode());
    testsupport::PumpMessages();
    EXPECT_EQ(std::vector<LPARAM>{L' '}, frame->keyMenus);

    // On a tool bar Space is a key like any other: tracking goes on.
    bar->SetType(barTypeNormal);
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    EXPECT_EQ(1, bar->OnHookKeyDown(VK_SPACE, 0));
    EXPECT_TRUE(bar->IsTrackingMode());
    testsupport::PumpMessages();
    EXPECT_EQ(1u, frame->keyMenus.size());
}

TEST_F(TrackingFixture, APopupThatRefusesOrIsDisabledLeavesNoPopupedControl)
{
    MakeBar({L">&File", L">&Edit", L">&View"});
    Popup(0)->allow = FALSE;
    EXPECT_FALSE(bar->SetPopupedIndex(0, TRUE));
    EXPECT_EQ(-1, bar->GetPopupedIndex());
    EXPECT_EQ(std::vector<BOOL>{TRUE}, Popup(0)->requests);

    bar->GetControl(1)->SetEnabled(FALSE);
    EXPECT_FALSE(bar->SetPopupedIndex(1, TRUE));
    EXPECT_TRUE(Popup(1)->requests.empty());

    EXPECT_TRUE(bar->SetPopupedIndex(2, TRUE));
    EXPECT_EQ(2, bar->GetPopupedIndex());
    EXPECT_EQ(2, bar->GetHotIndex());
    EXPECT_EQ(trackingPopupsDropped, bar->GetTrackingMode());
    EXPECT_TRUE(bar->SetPopupedIndex(-1));
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), Popup(2)->requests);
}

// A popup of another bar: leaving tracking closes the parent's popup, as a
// popup bar does.
class ChildBar : public CKitCommandBar {
public:
    CKitCommandBar* GetParentCommandBar() const override { return parent; }
    BOOL SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard) override
    {
        const BOOL changed = CKitCommandBar::SetTrackingMode(mode, selectFirst, keyboard);
        if (changed && mode == trackingOff && parent != nullptr)
            parent->SetPopupedIndex(-1);
        return changed;
    }
    CKitCommandBar* parent = nullptr;
};

TEST_F(TrackingFixture, EscapeInAPopupClosesOnlyThatPopup)
{
    MakeBar({L">&File", L"&Save"});
    ChildBar child;
    child.parent = bar;
    child.SetType(barTypePopup);
    child.SetPositionValue(barPopup);
    child.GetControls()->Add(ControlTypeButton, 201)->SetCaption(L"&New");
    ASSERT_TRUE(child.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"popup", WS_POPUP, CRect(40, 70, 140, 120),
        nullptr, 0));
    Popup(0)->onRequest = [&](BOOL open) {
        if (open)
            child.SetTrackingMode(trackingOn, TRUE, TRUE);
        else
            child.SetTrackingMode(trackingOff, TRUE, FALSE);
    };
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    bar->SetHotIndex(0, TRUE);
    bar->OnHookKeyDown(VK_DOWN, 0);
    ASSERT_TRUE(child.IsTrackingMode());
    EXPECT_EQ(0, child.GetHotIndex());

    // The newest keyboard client, the popup, gets Escape first.
    EXPECT_TRUE(CKitKeyboardManager::GetInstance()->DispatchKey(WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_FALSE(child.IsTrackingMode());
    EXPECT_EQ(trackingOn, bar->GetTrackingMode());
    EXPECT_EQ(-1, bar->GetPopupedIndex());
    EXPECT_EQ(0, bar->GetHotIndex());
    EXPECT_EQ(CKitMouseManager::CTrackArray{bar}, CKitMouseManager::GetInstance()->GetTrackedBars());
    Popup(0)->onRequest = nullptr;
    child.DestroyWindow();
}

TEST_F(TrackingFixture, AccessKeysMarkedFirstThenFirstLettersInTurnFromTheHotControl)
{
    MakeBar({L"&File", L"&Format", L"&Edit", L"Print", L"Preview", L"Fish && Chips", L"Trail&", L""}, barTypeNormal,
        FALSE);
    struct Row {
        int hot;
        UINT key;
        int found;
        BOOL duplicate;
    };
    const Row rows[] = {
        {-1, 'F', 0, TRUE},   // two marked: the first after the hot control
        {0, 'F', 1, TRUE},
        {1, 'F', 0, TRUE},
        {-1, 'E', 2, FALSE},
        {-1, 'P', 3, TRUE},   // first letters, two of them
        {3, 'P', 4, TRUE},
        {-1, 'C', -1, FALSE}, // "&&" is a plain ampersand
        {-1, 'T', 6, FALSE},  // a trailing "&" marks nothing
        {-1, 'Z', -1, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, static_cast<char>(row.key)) + " from " + std::to_string(row.hot));
        bar->SetHotIndex(row.hot, TRUE);
        BOOL duplicate = !row.duplicate;
        EXPECT_EQ(row.found, bar->FindAccelerator(row.key, &duplicate));
        EXPECT_EQ(row.duplicate, duplicate);
    }
    bar->SetHotIndex(-1, 0);
    bar->GetControl(2)->SetEnabled(FALSE);
    EXPECT_EQ(-1, bar->FindAccelerator('E'));
}

namespace {
int g_beeps = 0;
}

// Keys that type no character are not dropped before the access-key
// search: they find nothing and beep (Shift and Ctrl themselves do not), and
// the bar keeps the key (answer 1); a marked letter still moves the hot
// control.
TEST_F(TrackingFixture, KeysThatTypeNoCharacterReachTheAccessKeySearch)
{
    MakeBar({L"&One", L"&Two", L"&Edit", L"&Eject"});  // "E" names two: it runs neither
    g_beeps = 0;
    const KitMessageBeepProc previous = KitSetMessageBeepProc([](UINT) -> BOOL {
        ++g_beeps;
        return TRUE;
    });
    struct Row {
        const char* what;
        UINT key;
        int hot, beeps;
    };
    const Row rows[] = {
        {"F5", VK_F5, 0, 1},
        {"Insert", VK_INSERT, 0, 1},
        {"Shift", VK_SHIFT, 0, 0},
        {"Ctrl", VK_CONTROL, 0, 0},
        {"a marked letter", 'E', 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_beeps = 0;
        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        bar->SetHotIndex(0, TRUE);
        EXPECT_EQ(1, bar->OnHookKeyDown(row.key, 0));
        EXPECT_EQ(row.hot, bar->GetHotIndex());
        EXPECT_EQ(row.beeps, g_beeps);
        EXPECT_TRUE(bar->IsTrackingMode());
        bar->ExitTracking();
    }
    KitSetMessageBeepProc(previous);
}

TEST_F(TrackingFixture, RowsOfAPopupToolBar)
{
    MakeBar({L"A", L"B", L"C", L"D", L"E"});
    bar->SetPositionValue(barPopup);  // a popup tool bar: type 1 at the popup position
    const CRect rects[] = {{0, 0, 30, 20}, {30, 0, 60, 20}, {60, 0, 90, 20}, {0, 20, 40, 40}, {40, 20, 80, 40}};
    for (int i = 0; i < 5; ++i) {
        bar->GetControl(i)->SetRect(rects[i]);
        bar->GetControl(i)->SetRowRect(i < 3 ? CRect(0, 0, 90, 20) : CRect(0, 20, 90, 40));
    }
    struct Row {
        const char* what;
        int from;
        UINT key;
        int to, state;
    };
    const Row rows[] = {
        {"down from B: D starts left of it", 1, VK_DOWN, 3, 3},
        {"down from C: E is the rightmost not right of it", 2, VK_DOWN, 4, 3},
        {"down from the last row wraps to the first", 4, VK_DOWN, 1, 3},
        {"up from the second of two rows", 4, VK_UP, 2, 2},
        {"down with no hot control: the first", -1, VK_DOWN, 0, 3},
        {"up with no hot control: the last", -1, VK_UP, 4, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        bar->SetHotIndex(row.from, TRUE);
        EXPECT_EQ(1, bar->OnHookKeyDown(row.key, 0));
        EXPECT_EQ(row.to, bar->GetHotIndex());
        EXPECT_EQ(row.state, bar->GetControl(row.to)->GetSelected());
        bar->ExitTracking();
    }

    // One row: Up and Down change nothing and the key goes on (answer 0).
    for (int i = 0; i < 5; ++i)
        bar->GetControl(i)->SetRowRect(CRect(0, 0, 90, 40));
    for (const UINT key : {VK_DOWN, VK_UP}) {
        SCOPED_TRACE(key);
        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        bar->SetHotIndex(1, TRUE);
        EXPECT_EQ(0, bar->OnHookKeyDown(key, 0));
        EXPECT_EQ(1, bar->GetHotIndex());
        bar->ExitTracking();
    }
}

TEST_F(TrackingFixture, ABarReleasedWhileTheSiteHearsOfItsKeyStopsWithKeyHandled)
{
    MakeBar({L"&A", L"&B"});
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    CKitCommandBar* released = bar;
    frame->onBarKeyDown = [&] {
        released->InternalRelease();  // the last outside reference
        bar = nullptr;
    };
    EXPECT_EQ(1, released->OnHookKeyDown(VK_RIGHT, 0));
    EXPECT_EQ(nullptr, bar);
    EXPECT_EQ(1, frame->barKeyDowns);
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
    EXPECT_FALSE(CKitKeyboardManager::GetInstance()->HasClients());
}

} // namespace
