// The backstage view in a real frame: opening it from the system button
// hides the frame's other visible children (the top dock bar stays), Escape
// (a key, IDCANCEL, or inside a page's multi-line edit) closes it and shows
// them again, the default item's page is placed right of the menu column
// and grows with the frame above its minimum, commands run from Enter or a
// click only when enabled, and the look comes from the resource theme
// (pixel probes, screenshot). The system button sits at index 0 of the
// ribbon's controls in the place its style gives, and while the view is open
// the ribbon answers that it is, with its controls disabled; a press on the
// ribbon's tab row or the ribbon leaving tracking closes it. Property pages
// learn when they stop and start being the shown page; in context-help mode
// the view leaves keys alone; the menu column follows its captions both
// ways, a command's custom icon widens it, and a disabled command's icon
// is drawn disabled. The view holds its owner and focused control: the
// system button replaced and the focused command removed while it is open
// live until the view no longer needs them.
#include "tests/toolkit/ribbon/backstage_fixture.h"

#include <string>

#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertyPage.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using namespace backstagetest;

namespace {

// A page that notes when it is made the shown page, when it stops being it,
// and when its controls are saved into its members.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(std::vector<std::string>& events, const char* name) : m_events(events), m_name(name) {}
    BOOL OnSetActive() override
    {
        m_events.push_back(m_name + " active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_events.push_back(m_name + " inactive");
        return CPropertyPage::OnKillActive();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (pDX->m_bSaveAndValidate)
            m_events.push_back(m_name + " saved");
    }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

// A system button and a command that note when they are deleted.
class WatchedButton : public CKitRibbonControlSystemButton {
public:
    explicit WatchedButton(bool& gone) : m_gone(gone) {}
    ~WatchedButton() override { m_gone = true; }

private:
    bool& m_gone;
};

class WatchedCommand : public CKitRibbonBackstageCommand {
public:
    explicit WatchedCommand(bool& gone) : m_gone(gone) {}
    ~WatchedCommand() override { m_gone = true; }

private:
    bool& m_gone;
};

TEST_F(BackstageTest, OpeningHidesTheOtherChildrenAndEscapeShowsThemAgain)
{
    info->SetDefaultItem(TRUE);
    CKitRibbonBackstageView other;
    EXPECT_FALSE(other.Popup(save));  // only a system button opens a view

    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    ASSERT_NE(view->GetSafeHwnd(), nullptr);
    EXPECT_EQ(view->GetParent()->GetSafeHwnd(), frame->GetSafeHwnd());
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(view->IsTrackingMode());
    EXPECT_TRUE(button->IsPopupOpen());
    // The ribbon bar and the status child go; the top dock bar, the
    // disabled child and the hidden one are left alone.
    EXPECT_FALSE(Visible(bar->GetSafeHwnd()));
    EXPECT_FALSE(Visible(status));
    EXPECT_TRUE(Visible(dockTop));
    EXPECT_TRUE(Visible(disabled));
    EXPECT_FALSE(Visible(hidden));
    EXPECT_EQ(view->GetHiddenWindows().size(), 2u);

    // The default item is focused and its page shown right of the menu.
    EXPECT_EQ(view->GetFocusedControl(), info);
    EXPECT_EQ(view->GetActiveTab(), info);
    EXPECT_EQ(view->GetActiveTabWindow(), page->GetSafeHwnd());
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), view->GetSafeHwnd());
    EXPECT_EQ(page->GetStyle() & (WS_POPUP | WS_CHILD), DWORD(WS_CHILD));
    EXPECT_TRUE(page->IsWindowVisible());
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(PageRectInView().TopLeft(), CPoint(view->GetMenuWidth(), 2));
    EXPECT_GE(view->GetMenuWidth(), 132);

    // Items: commands inset by 6, tabs across the column, from y = 7 down.
    EXPECT_EQ(save->GetRect().left, 6);
    EXPECT_EQ(save->GetRect().top, 7);
    EXPECT_EQ(info->GetRect().left, 0);
    EXPECT_EQ(info->GetRect().top, save->GetRect().bottom + 2);
    EXPECT_EQ(locked->GetRect().top, info->GetRect().bottom + 1);

    // Opening it again while open keeps what it hid.
    EXPECT_TRUE(view->Popup(button));
    EXPECT_EQ(view->GetHiddenWindows().size(), 2u);

    Key(VK_ESCAPE);
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(view->IsTrackingMode());
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_EQ(frame->closedMessages, 1);
    EXPECT_TRUE(Visible(bar->GetSafeHwnd()));
    EXPECT_TRUE(Visible(status));
    EXPECT_TRUE(Visible(dockTop));
    EXPECT_FALSE(Visible(hidden));
    // The page goes back to the frame, hidden.
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), frame->GetSafeHwnd());
    EXPECT_FALSE(page->IsWindowVisible());
}

TEST_F(BackstageTest, WithoutADefaultItemNothingIsFocusedAndNoPageShows)
{
    ASSERT_TRUE(view->Popup(button));
    EXPECT_EQ(view->GetFocusedControl(), nullptr);
    EXPECT_EQ(view->GetActiveTab(), nullptr);
    EXPECT_FALSE(page->IsWindowVisible());
    // Down from nothing focuses the first control, a command: no page.
    Key(VK_DOWN);
    EXPECT_EQ(view->GetFocusedControl(), save);
    EXPECT_EQ(view->GetActiveTab(), nullptr);
    Key(VK_DOWN);
    EXPECT_EQ(view->GetFocusedControl(), info);
    EXPECT_EQ(view->GetActiveTab(), info);
}

TEST_F(BackstageTest, OnlyEnabledCommandsRunAndRunningClosesTheView)
{
    ASSERT_TRUE(view->Popup(button));
    // The disabled command: neither a click nor Enter runs it.
    const CPoint lockedAt = locked->GetRect().CenterPoint();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lockedAt.x, lockedAt.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lockedAt.x, lockedAt.y));
    EXPECT_EQ(view->GetFocusedControl(), nullptr);
    view->SetFocusedControl(locked);
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_NE(view->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(frame->commands.empty());

    // A click on an enabled command closes the view and runs it.
    const CPoint saveAt = save->GetRect().CenterPoint();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(saveAt.x, saveAt.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(saveAt.x, saveAt.y));
    testsupport::PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->commands, std::vector<UINT>{8001});
    EXPECT_TRUE(Visible(status));
}

TEST_F(BackstageTest, EscapeInAMultiLineEditOfThePageClosesUnlessCancelIsDisabled)
{
    info->SetDefaultItem(TRUE);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 80,
        page->GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    MSG msg = {edit, WM_KEYDOWN, VK_ESCAPE, 1};

    ASSERT_TRUE(view->Popup(button));
    HWND cancel = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_DISABLED, 0, 0, 1, 1, view->GetSafeHwnd(),
        reinterpret_cast<HMENU>(INT_PTR(IDCANCEL)), nullptr, nullptr);
    view->PreTranslateMessage(&msg);
    EXPECT_NE(view->GetSafeHwnd(), nullptr);  // a disabled cancel child keeps it open

    ::EnableWindow(cancel, TRUE);
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    testsupport::PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(Visible(status));
}

TEST_F(BackstageTest, ThePageFollowsTheFrameButNeverBelowItsMinimum)
{
    info->SetDefaultItem(TRUE);
    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    struct Case {
        int cx, cy;
    } cases[] = {{900, 650}, {400, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        frame->SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        testsupport::PumpMessages();
        CRect client;
        view->GetClientRect(&client);
        CRect frameClient;
        frame->GetClientRect(&frameClient);
        EXPECT_EQ(client.Width(), frameClient.Width());
        const CRect pageRect = PageRectInView();
        EXPECT_EQ(pageRect.Width(), std::max<int>(client.right, view->GetMenuWidth() + 500) - view->GetMenuWidth());
        EXPECT_EQ(pageRect.Height(), std::max<int>(client.Height(), 302) - 2);
    }
}

TEST_F(BackstageTest, TheMenuColumnAndTopBorderComeFromTheTheme)
{
    ASSERT_TRUE(view->Popup(button));
    view->SetFocusedControl(save);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "ribbon_backstage");
    const testsupport::WindowPixels px = testsupport::CaptureClient(view->GetSafeHwnd());
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, 0), kTopBorder);
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, 1), kTopBorder);
    EXPECT_EQ(px.ColorAt(2, px.height - 3), kMenuBackground);
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, px.height - 3), RGB(255, 255, 255));
    // The captions are drawn in the theme's menu text colour.
    EXPECT_GT(px.CountColor(save->GetRect(), RGB(255, 255, 255)), 5);
}

// A command's icon is drawn in its disabled look while the command is
// disabled, as its caption is.
TEST_F(BackstageTest, ADisabledCommandsIconIsDrawnDisabled)
{
    const COLORREF kIcon = RGB(40, 120, 40);
    CKitImageManager* images = new CKitImageManager();
    for (UINT id : {8001u, 8003u}) {
        CKitImageManagerImage image(toolkittest::SolidIcon(16, kIcon), FALSE);
        images->SetIcon(image, id, CSize(16, 16));
    }
    site.SetImageManager(images);
    ASSERT_TRUE(view->Popup(button));
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpMessages();
    const testsupport::WindowPixels px = testsupport::CaptureClient(view->GetSafeHwnd());
    // The icon's place: 15 in from the item's left, centred in its height.
    auto iconRect = [](CKitControl* control) {
        const CRect rc = control->GetRect();
        const int top = (rc.top + 2 + rc.bottom - 2 - 16) / 2;
        return CRect(rc.left + 15, top, rc.left + 15 + 16, top + 16);
    };
    EXPECT_EQ(16 * 16, px.CountColor(iconRect(save), kIcon)) << "enabled";
    const CRect disabled = iconRect(locked);
    EXPECT_EQ(0, px.CountColor(disabled, kIcon)) << "disabled";
    EXPECT_GT(16 * 16 - px.CountColor(disabled, kMenuBackground), 16 * 16 / 2) << "drawn, in its disabled look";
}

// The menu shows icons 16 pixels wide only: a command or tab whose only
// picture is 32 pixels wide shows none.
TEST_F(BackstageTest, APictureWiderThanSixteenPixelsIsNotShownInTheMenu)
{
    const COLORREF kIcon = RGB(40, 120, 40);
    CKitImageManager* images = new CKitImageManager();
    for (UINT id : {8001u, 8002u}) {
        CKitImageManagerImage image(toolkittest::SolidIcon(32, kIcon), FALSE);
        images->SetIcon(image, id, CSize(32, 32));
    }
    site.SetImageManager(images);
    ASSERT_TRUE(view->Popup(button));
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpMessages();
    const testsupport::WindowPixels px = testsupport::CaptureClient(view->GetSafeHwnd());
    EXPECT_EQ(0, px.CountColor(save->GetRect(), kIcon)) << "command";
    EXPECT_EQ(0, px.CountColor(info->GetRect(), kIcon)) << "tab";
}

TEST_F(BackstageTest, TheSystemButtonLeadsTheControlsInThePlaceOfItsStyle)
{
    // Added at the end of the controls, it is moved to the front.
    ASSERT_EQ(bar->GetControl(0), button);
    EXPECT_EQ(bar->GetSystemButton(), button);
    CKitRibbonPaintManager* ribbon = site.GetPaintManager()->GetRibbonPaintManager();
    ASSERT_NE(ribbon, nullptr);
    const CRect margin = ribbon->GetFileButtonMargin();
    struct Case {
        const char* name;
        int style;
    } cases[] = {{"round button", ButtonStyleAutomatic}, {"tab-like button", ButtonStyleCaption}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetStyle(c.style);
        frame->RecalcLayout();
        bar->LayoutRibbon(700, 0);
        const CRect rc = button->GetRect();
        const CRect tabs = bar->GetTabRowRect();
        const CRect tabControl = bar->GetControlTab()->GetRect();
        if (c.style == ButtonStyleAutomatic) {
            // Straddling the caption band and the tab row, as wide as the
            // quick access row leaves it.
            const int x0 = bar->GetTabRowHeight() + bar->GetQuickAccessHeight() - 3;
            EXPECT_EQ(rc, CRect(0, bar->GetCaptionRect().top - 1, x0, bar->GetCaptionRect().top + x0 - 2));
            EXPECT_EQ(tabControl.left, rc.right);
        } else {
            EXPECT_EQ(rc.left, margin.left);
            EXPECT_EQ(rc.top, tabs.top + margin.top);
            EXPECT_EQ(rc.bottom, tabs.bottom);
            EXPECT_GE(rc.Width(), 56);
            EXPECT_EQ(tabControl.left, rc.right + margin.right + 3);
        }
        EXPECT_TRUE(button->IsVisible());
    }
}

TEST_F(BackstageTest, WhileTheViewIsOpenTheRibbonAnswersSoAndItsControlsAreDisabled)
{
    CKitControl* caption = bar->GetControls()->Add(ControlTypeButton, 0xF020);
    CKitControl* tabs = bar->GetControlTab();
    EXPECT_FALSE(bar->IsBackstageOpen());
    EXPECT_NE(tabs->GetEnabled(), 0);

    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    EXPECT_TRUE(bar->IsBackstageOpen());
    EXPECT_EQ(tabs->GetEnabled(), 0);
    EXPECT_NE(button->GetEnabled(), 0);   // the way back
    EXPECT_NE(caption->GetEnabled(), 0);  // the frame's caption buttons

    view->Close();
    testsupport::PumpMessages();
    EXPECT_FALSE(bar->IsBackstageOpen());
    EXPECT_NE(tabs->GetEnabled(), 0);
}

// The ribbon's tab row takes a press while the view is open: the ribbon
// leaves tracking, which closes the view; a minimized ribbon then opens no
// tab popup. Leaving tracking alone closes it too.
TEST_F(BackstageTest, APressOnTheTabRowOrTheRibbonLeavingTrackingClosesTheView)
{
    const CPoint home = bar->GetTab(0)->GetRect().CenterPoint();
    const struct Case {
        const char* name;
        bool minimized;
        bool press;
    } cases[] = {
        {"press on the tab row", false, true},
        {"press on a minimized ribbon's tab row", true, true},
        {"the ribbon leaves tracking", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetRibbonMinimized(c.minimized);
        ASSERT_TRUE(view->Popup(button));
        testsupport::PumpMessages();
        ASSERT_TRUE(bar->IsBackstageOpen());
        if (c.press) {
            bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(home.x, home.y));
            bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(home.x, home.y));
        } else {
            bar->SetTrackingMode(trackingOff, TRUE, FALSE);
        }
        testsupport::PumpMessages();
        EXPECT_FALSE(bar->IsBackstageOpen());
        EXPECT_EQ(view->GetSafeHwnd(), nullptr);
        EXPECT_FALSE(button->IsPopupOpen());
        EXPECT_TRUE(Visible(status));
        EXPECT_FALSE(bar->GetControlTab()->IsPopupOpen());
        bar->SetTrackingMode(trackingOff, TRUE, FALSE);
        testsupport::PumpMessages();
    }
    bar->SetRibbonMinimized(FALSE);
}

// Switching between two tabs whose pages are property pages: the old page
// is told first (and saves its controls), then the new one.
TEST_F(BackstageTest, PropertyPagesLearnWhenTheyStopAndStartBeingShown)
{
    std::vector<std::string> events;
    RecordingPage first(events, "first"), second(events, "second");
    ASSERT_TRUE(first.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
    ASSERT_TRUE(second.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
    auto* firstTab = static_cast<CKitRibbonBackstageTab*>(
        view->GetControls()->Add(new CKitRibbonBackstageTab(first.GetSafeHwnd()), 8010));
    auto* secondTab = static_cast<CKitRibbonBackstageTab*>(
        view->GetControls()->Add(new CKitRibbonBackstageTab(second.GetSafeHwnd()), 8011));
    firstTab->SetCaption(L"First");
    secondTab->SetCaption(L"Second");
    firstTab->SetDefaultItem(TRUE);
    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    EXPECT_EQ(events, (std::vector<std::string>{"first active"}));
    events.clear();
    view->SetFocusedControl(secondTab);
    EXPECT_EQ(events, (std::vector<std::string>{"first inactive", "first saved", "second active"}));
    EXPECT_FALSE(first.IsWindowVisible());
    view->Close();
    testsupport::PumpMessages();
    first.DestroyWindow();
    second.DestroyWindow();
}

// While the frame is in context-help mode the view leaves an Escape in a
// page's multi-line edit to the help.
TEST_F(BackstageTest, InContextHelpModeEscapeInAPageEditLeavesTheViewOpen)
{
    info->SetDefaultItem(TRUE);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 80,
        page->GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    MSG msg = {edit, WM_KEYDOWN, VK_ESCAPE, 1};
    ASSERT_TRUE(view->Popup(button));
    frame->m_bHelpMode = TRUE;
    EXPECT_FALSE(view->PreTranslateMessage(&msg));
    testsupport::PumpMessages();
    EXPECT_NE(view->GetSafeHwnd(), nullptr);
    frame->m_bHelpMode = FALSE;
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    testsupport::PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
}

// The menu column is measured afresh at every layout: a caption that grew
// widens it (the page moves along), and once the caption is short again the
// column is back to its width of 132 pixels at 96 dpi.
TEST_F(BackstageTest, TheMenuColumnFollowsItsCaptionsBothWays)
{
    info->SetDefaultItem(TRUE);
    ASSERT_TRUE(view->Popup(button));
    const int base = view->GetMenuWidth();
    ASSERT_GE(base, 132);
    save->SetCaption(L"Save the wall layout of every screen under a new name");
    view->RecalcLayout();
    const int wide = view->GetMenuWidth();
    EXPECT_GT(wide, base);
    EXPECT_EQ(PageRectInView().left, wide);
    save->SetCaption(L"&Save");
    view->RecalcLayout();
    EXPECT_EQ(view->GetMenuWidth(), base);
    EXPECT_EQ(PageRectInView().left, base);
    EXPECT_EQ(save->GetRect().right, base - 6);
    EXPECT_EQ(info->GetRect().right, base);
}

// A command's icon widens the menu column by the icon and its gap, whichever
// id names it: its custom icon id comes first, also when it is negative.
TEST_F(BackstageTest, ACommandsCustomIconWidensTheMenuColumn)
{
    CKitImageManager* images = new CKitImageManager();
    for (int id : {-7, 8200}) {
        CKitImageManagerImage image(toolkittest::SolidIcon(16, RGB(40, 120, 40)), FALSE);
        images->SetIcon(image, UINT(id), CSize(16, 16));
    }
    CKitImageManagerImage large(toolkittest::SolidIcon(32, RGB(40, 120, 40)), FALSE);
    images->SetIcon(large, 8300, CSize(32, 32));
    site.SetImageManager(images);
    save->SetCaption(L"Save the wall layout of every screen under a new name");
    const struct Case {
        const char* name;
        int customIconId;
        int iconId;
        bool icon;
    } cases[] = {
        {"its icon id", 0, 8200, true},
        {"an icon id without an icon", 0, 8100, false},
        {"a negative custom icon id", -7, 8100, true},
        {"an icon 32 pixels wide only", 0, 8300, false},
    };
    int plain = 0;
    std::vector<int> widths;
    // Each case opens a view of its own (the column never narrows); the
    // fixture's view comes back afterwards.
    view->InternalAddRef();
    for (const Case& c : cases) {
        save->SetCustomIconId(c.customIconId);
        save->SetIconId(c.iconId);
        CKitRibbonBackstageView* fresh = new CKitRibbonBackstageView();
        fresh->SetSite(&site);
        fresh->GetControls()->AddClone(save, -1, TRUE);
        button->SetCommandBar(fresh);
        ASSERT_TRUE(fresh->Popup(button));
        testsupport::PumpMessages();
        widths.push_back(fresh->GetMenuWidth());
        if (!c.icon)
            plain = fresh->GetMenuWidth();
        fresh->Close();
        testsupport::PumpMessages();
    }
    button->SetCommandBar(view);
    ASSERT_GT(plain, 132);
    for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(widths[i], cases[i].icon ? plain + 16 + 7 : plain) << cases[i].name;
}

} // namespace

TEST_F(BackstageTest, TheOwnerAndFocusedControlLiveWhileTheViewNeedsThem)
{
    bool buttonGone = false, commandGone = false;
    auto* watched = new WatchedButton(buttonGone);
    view->InternalAddRef();  // the new button takes this one; the old lets its own go
    watched->SetCommandBar(view);
    bar->SetSystemButton(watched);
    button = nullptr;
    auto* command = static_cast<CKitControl*>(new WatchedCommand(commandGone));
    view->GetControls()->InsertAt(command, 0);
    command->SetCaption(L"&Print");

    view->InternalAddRef();  // the test's own, so the view outlives its owner here
    ASSERT_TRUE(view->Popup(watched));
    Key(VK_DOWN);
    ASSERT_EQ(view->GetFocusedControl(), command);
    view->GetControls()->Remove(command);
    bar->SetSystemButton(bar->GetControls()->Add(new CKitRibbonControlSystemButton(), 7001, nullptr, 0, FALSE));
    EXPECT_FALSE(buttonGone);
    EXPECT_FALSE(commandGone);
    EXPECT_EQ(view->GetOwnerControl(), watched);

    view->Close();  // the teardown closes the old button's popup state
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(buttonGone);
    EXPECT_FALSE(commandGone);
    EXPECT_EQ(view->GetOwnerControl(), nullptr);

    CKitRibbonBackstageView* held = view;
    view = nullptr;
    held->InternalRelease();
    EXPECT_TRUE(commandGone);
}
