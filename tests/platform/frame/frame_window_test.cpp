// Window tests of the extended frame: a frame with a ribbon of four
// categories, a status bar with a zoom slider, a left outlook pane holding a
// tree, a bottom pane holding a list and a tool bar with text labels, driven
// with synthetic input under the display; plus the context-menu manager,
// the colour button, OLE drag and drop and the area tips' tools.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame_test_resource.h"
#include "platform/app/WinApp.h"
#include "platform/core/TextContrast.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/frame/FrameTips.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/OleDragDrop.h"
#include "platform/frame/OutlookBar.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/RibbonStatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_counter.h"
#include "tests/support/ribbon_click.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"

using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// The frame's ON_COMMAND_RANGE records 21000 to 21199, so an id for a new test element has to lie
// in that range to reach g_seen. ID_WIDE_FIRST stands for a run: 21100 to 21108 are the small
// buttons, 21109 to 21111 the large ones, and nothing else may use those numbers.
enum : UINT {
    ID_BIG = 21001,
    ID_DROP = 21002,
    ID_SUB1 = 21003,
    ID_SUB2 = 21004,
    ID_SUB3 = 21005,
    ID_CHECK = 21006,
    ID_DISABLED = 21007,
    ID_WIDE_FIRST = 21100,  // nine small buttons of a wide panel, then three large
    ID_HIDDEN = 21020,
    ID_STATUS_CHECK = 21030,
    ID_ZOOM_LABEL = 21031,
    ID_ZOOM = 21032,
    ID_OUTLOOK = 21040,
    ID_BOTTOM = 21041,
};

// What the frame's handlers saw. They run while a test pumps messages, so a test pumps first and
// reads afterwards. Clear assigns a fresh Seen, which also resets a field added later to its
// default.
struct Seen {
    std::vector<UINT> commands;
    int categoryChanges = 0;
    bool checkOn = false;
    void Clear() { *this = Seen{}; }
} g_seen;

// A docking pane whose one child fills it.
class CListPane : public CDockablePane {
public:
    CListCtrl m_list;

protected:
    // The base class has to succeed before the list is made as its child; a -1 from here makes the
    // pane's creation fail. The list starts at 10 by 10 and gets its real size from OnSize. Its
    // two rows are filled in on every creation, which the test that destroys and remakes the pane
    // counts.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CDockablePane::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 10, 10), this, 1))
            return -1;
        m_list.InsertColumn(0, L"Port", LVCFMT_LEFT, 120);
        m_list.InsertItem(0, L"Input 1");
        m_list.InsertItem(1, L"Input 2");
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CDockablePane::OnSize(nType, cx, cy);
        // A WM_SIZE can arrive before OnCreate has made the list, and then there is no window to
        // move yet.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.MoveWindow(0, 0, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CTestFrame : public CFrameWndEx {
public:
    CMFCRibbonBar m_ribbon;
    CMFCRibbonApplicationButton m_appButton;
    CMFCRibbonStatusBar m_status;
    CMFCOutlookBar m_outlook;
    CTreeCtrl m_tree;
    CListPane m_bottom;
    CMFCToolBar m_toolBar;
    CWnd m_view;
    // Both are set in BuildRibbon and null before it: the "Setup" category, which several tests
    // activate, and the panel of nine small buttons, whose collapse the narrow-frame test watches.
    CMFCRibbonCategory* m_pSecond = nullptr;
    CMFCRibbonPanel* m_pWide = nullptr;

    // Works from the outside in: the outlook pane, the tree as its child, the page pictures, then
    // the page that shows the tree, and docking last. The width of 240 given here is the docked
    // width the layout test expects. The bottom pane is docked after it, so it lies beside the
    // outlook pane and not below it.
    BOOL CreatePanes()
    {
        if (!m_outlook.Create(L"Sources", this, CRect(0, 0, 240, 32000), ID_OUTLOOK,
                WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_CBRS_RESIZE))
            return FALSE;
        m_outlook.SetMode2003();
        if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                CRect(0, 0, 10, 10), &m_outlook, 1000))
            return FALSE;
        HTREEITEM root = m_tree.InsertItem(L"Inputs");
        m_tree.InsertItem(L"DVI 1", root);
        m_tree.InsertItem(L"HDMI 2", root);
        m_tree.Expand(root, TVE_EXPAND);
        auto* pTabs = static_cast<CMFCOutlookBarTabCtrl*>(m_outlook.GetUnderlyingWindow());
        pTabs->SetImageList(IDB_FRAME_TEST_PAGES, 24, RGB(255, 0, 255));
        pTabs->SetToolbarImageList(IDB_FRAME_TEST_SMALL, 16, RGB(255, 0, 255));
        pTabs->AddTab(&m_tree, L"Source List", 1, TRUE);
        m_outlook.EnableDocking(CBRS_ALIGN_LEFT);
        DockPane(&m_outlook);
        return CreateBottomPane();
    }

    // Kept apart from CreatePanes so that a test can destroy the bottom pane and make it again
    // with the same object. The height of 150 is the docked height; together with the 4-pixel
    // splitter it gives the 154 the tests add to the view.
    BOOL CreateBottomPane()
    {
        if (!m_bottom.Create(L"Ports", this, CRect(0, 0, 200, 150), TRUE, ID_BOTTOM,
                WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_CBRS_REGULAR_TABS, AFX_CBRS_RESIZE))
            return FALSE;
        m_bottom.EnableDocking(CBRS_ALIGN_BOTTOM);
        DockPane(&m_bottom);
        return TRUE;
    }

protected:
    // Builds the frame's contents in layout order: the view, the ribbon, the status bar, the panes
    // and then the tool bar. Docking is enabled before the first DockPane call. Any failure
    // answers -1, so the frame's Create fails and the assertion in SetUp stops the test. The
    // closing RecalcLayout places everything at once.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_view.Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"",
                WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), this,
                AFX_IDW_PANE_FIRST))
            return -1;
        if (!m_ribbon.Create(this))
            return -1;
        BuildRibbon();
        if (!m_status.Create(this))
            return -1;
        // The slider test finds these by position: element 0 is "Ready", 1 the separator and 2 the
        // check box, while among the extended elements 0 is the "100%" button and 1 the slider. An
        // element put in between shifts those numbers.
        m_status.AddElement(new CMFCRibbonStatusBarPane(0, L"Ready", TRUE), L"State");
        m_status.AddSeparator();
        m_status.AddElement(new CMFCRibbonCheckBox(ID_STATUS_CHECK, L"Grid Line"), L"Grid");
        m_status.AddExtendedElement(new CMFCRibbonButton(ID_ZOOM_LABEL, L"100%"), L"Zoom");
        auto* pSlider = new CMFCRibbonSlider(ID_ZOOM, 150);
        pSlider->SetZoomButtons();
        // With a range of 0 to 100 a position is also a percentage of the track, which the drag
        // test uses to aim: position 10 lies a tenth of the way along.
        pSlider->SetRange(0, 100);
        pSlider->SetZoomIncrement(1);
        pSlider->SetPos(10);
        m_status.AddExtendedElement(pSlider, L"Slider");
        EnableDocking(CBRS_ALIGN_ANY);
        CDockingManager::SetDockingMode(DT_SMART);
        if (!CreatePanes())
            return -1;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS)
            || !m_toolBar.LoadToolBar(IDR_FRAME_TEST_TOOLS, 0, 0, TRUE, 0, 0, IDB_FRAME_TEST_TOOLS_HOT))
            return -1;
        m_toolBar.EnableTextLabels(TRUE);
        // Texts go by button index, and the separator takes index 2, so the third button is number
        // 3.
        m_toolBar.SetButtonText(0, L"Wall 1");
        m_toolBar.SetButtonText(1, L"Wall 2");
        m_toolBar.SetButtonText(3, L"Wall 3");
        m_toolBar.EnableDocking(CBRS_ALIGN_TOP);
        DockPane(&m_toolBar);
        RecalcLayout();
        return 0;
    }

    // Tests address categories by the order of the AddCategory calls: 0 "Main Function", 1
    // "Setup", 2 "Management Tool", 3 "Help". The main category behind the application button is
    // not counted. Panels are numbered the same way inside their category, so in category 0 the
    // wide panel is 1 and "Window Operation" is 2.
    void BuildRibbon()
    {
        m_appButton.SetText(L"File");
        m_ribbon.SetApplicationButton(&m_appButton, CSize(45, 45));
        CMFCRibbonMainPanel* pMain = m_ribbon.AddMainCategory(L"System", 0, 0);
        pMain->Add(new CMFCRibbonButton(ID_BIG, L"Open", ::LoadIconW(nullptr, IDI_APPLICATION)));
        pMain->AddRecentFilesList(L"Recent", 300);
        pMain->AddToBottom(new CMFCRibbonMainPanelButton(ID_DISABLED, L"Exit", -1));

        CMFCRibbonCategory* pFirst = m_ribbon.AddCategory(L"Main Function", IDB_FRAME_TEST_SMALL, 0);
        CMFCRibbonPanel* pPanel = pFirst->AddPanel(L"Communication");
        pPanel->Add(new CMFCRibbonButton(ID_DISABLED, L"Connect", ::LoadIconW(nullptr, IDI_INFORMATION)));
        m_pWide = pFirst->AddPanel(L"Window Management");
        // Button i gets the id 21100 + i, the text numbered from 1 and picture i % 3, so the fifth
        // one is 21104, "Window command 5", with picture 1.
        for (UINT i = 0; i < 9; ++i) {
            CString text;
            text.Format(L"Window command %u", i + 1);
            m_pWide->Add(new CMFCRibbonButton(ID_WIDE_FIRST + i, text, int(i % 3)));
        }
        CMFCRibbonPanel* pOther = pFirst->AddPanel(L"Window Operation");
        pOther->Add(new CMFCRibbonButton(ID_WIDE_FIRST + 9, L"Bring top", ::LoadIconW(nullptr, IDI_WARNING)));
        pOther->Add(new CMFCRibbonButton(ID_WIDE_FIRST + 10, L"Bring bottom", ::LoadIconW(nullptr, IDI_QUESTION)));
        pOther->Add(new CMFCRibbonButton(ID_WIDE_FIRST + 11, L"Property sheet", ::LoadIconW(nullptr, IDI_ERROR)));

        m_pSecond = m_ribbon.AddCategory(L"Setup", IDB_FRAME_TEST_SMALL, 0);
        CMFCRibbonPanel* pSetup = m_pSecond->AddPanel(L"Signal Set");
        pSetup->Add(new CMFCRibbonButton(ID_BIG, L"Input Resolution", ::LoadIconW(nullptr, IDI_APPLICATION)));
        auto* pDrop = new CMFCRibbonButton(ID_DROP, L"Layouts", ::LoadIconW(nullptr, IDI_INFORMATION));
        // Without a default command a click opens the list of sub-items instead of sending
        // ID_DROP. The drop-down test relies on this when it expects the chosen sub-item's id
        // alone.
        pDrop->SetDefaultCommand(FALSE);
        pDrop->AddSubItem(new CMFCRibbonButton(ID_SUB1, L"Layout one"));
        pDrop->AddSubItem(new CMFCRibbonButton(ID_SUB2, L"Layout two"));
        pDrop->AddSubItem(new CMFCRibbonButton(ID_SUB3, L"Layout three"));
        pSetup->Add(pDrop);
        pSetup->Add(new CMFCRibbonCheckBox(ID_CHECK, L"Auto Fitting"));
        CMFCRibbonPanel* pDisabled = m_pSecond->AddPanel(L"Reset");
        // Shares ID_DISABLED with "Connect" and "Exit", so the one update handler greys all three.
        pDisabled->Add(new CMFCRibbonButton(ID_DISABLED, L"Factory reset", 0));

        CMFCRibbonCategory* pThird = m_ribbon.AddCategory(L"Management Tool", IDB_FRAME_TEST_SMALL, 0);
        pThird->AddPanel(L"Backup")->Add(new CMFCRibbonButton(ID_HIDDEN, L"System Backup", 1));
        m_ribbon.AddCategory(L"Help", IDB_FRAME_TEST_SMALL, 0)
            ->AddPanel(L"About")
            ->Add(new CMFCRibbonLabel(L"Version 1.0"));
    }

    afx_msg void OnCommandRange(UINT nID) { g_seen.commands.push_back(nID); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Copies the flag a test sets into the check box. The element follows at the next command
    // update, not when the flag changes.
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(g_seen.checkOn ? 1 : 0); }
    afx_msg LRESULT OnCategoryChanged(WPARAM, LPARAM)
    {
        ++g_seen.categoryChanges;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// One handler records both ranges, the ribbon and status-bar ids and the tool-bar ids 20110 to
// 20112. ID_DISABLED lies in the first range too, so a command it wrongly sent would show up in
// g_seen.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(21000, 21199, OnCommandRange)
    ON_COMMAND_RANGE(ID_TEST_TOOL_A, ID_TEST_TOOL_C, OnCommandRange)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_CHECK, OnUpdateCheck)
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, OnCategoryChanged)
END_MESSAGE_MAP()

// Chooses a menu entry by position (ignoring separators) instead of
// showing the menu; -1 chooses nothing.
int g_choice = -1;
std::vector<std::vector<UINT>> g_menus;  // the ids of every menu offered
UINT ScriptedTracker(HMENU hMenu, UINT, int, int, HWND)
{
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (!(::GetMenuState(hMenu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR))
            ids.push_back(::GetMenuItemID(hMenu, i));
    }
    g_menus.push_back(ids);
    // With a menu of ID_SUB1, a separator and ID_SUB2, ids holds two entries, and a choice of 1
    // answers ID_SUB2 although that stands at menu position 2. A choice past the end answers 0,
    // the same as a menu closed without choosing.
    return g_choice >= 0 && g_choice < int(ids.size()) ? ids[size_t(g_choice)] : 0;
}

class FrameWindowTest : public ::testing::Test {
protected:
    // The style and the default manager belong to the whole program, not to the frame, and some
    // tests leave another look behind. Each test therefore sets Luna Blue again before its frame
    // is made. The tracker is in place before the first click, so that menus shown through it
    // cannot hold up the test in a real menu loop.
    void SetUp() override
    {
        g_seen.Clear();
        g_menus.clear();
        g_choice = -1;
        AfxSetPopupTracker(&ScriptedTracker);
        CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        // The ribbon shows through the toolkit ribbon, as in the program.
        KitInstallRibbonFacadeBackEnd();
        frame = new CTestFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"Frame test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        ::SetForegroundWindow(frame->m_hWnd);
        Idle();
    }
    void TearDown() override
    {
        AfxSetPopupTracker(nullptr);
        // A test may have lost its frame already, and then there is nothing left to destroy.
        if (::IsWindow(hFrame()))
            frame->DestroyWindow();
        PumpFor(20);
    }
    HWND hFrame() const { return frame->GetSafeHwnd(); }
    // What the idle loop does for the main window: command updates of every bar.
    void Idle()
    {
        // No idle loop runs here, so a test has to call this itself after it activates a category
        // or changes checkOn; until then the elements keep their old enabled and checked state.
        // The message is sent, not posted, so the handlers have run when the call returns.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        PumpFor(30);
    }
    // Brings a child's outer rectangle, borders included, from the screen into the frame's client
    // coordinates, so that bars and panes can be compared with one another.
    CRect RectIn(CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(&rect);
        frame->ScreenToClient(&rect);
        return rect;
    }
    CRect ViewRect() const { return RectIn(frame->m_view); }
    // Takes a rectangle in the ribbon's own coordinates, as its elements, tabs and panels report
    // it, and clicks its centre.
    void ClickRibbon(const CRect& rect)
    {
        testsupport::ClickRibbonAt(frame->m_ribbon, rect.CenterPoint());
        PumpFor(30);
    }
    CTestFrame* frame = nullptr;
};

// ---- Look and layout ------------------------------------------------------------------

TEST_F(FrameWindowTest, ShowsEveryBarAndPaneInTheOffice2007AndDefaultLooks)
{
    frame->m_ribbon.SetActiveCategory(frame->m_pSecond);
    PumpFor(50);
    // Bars on top, the status bar at the bottom, panes around the view.
    CRect ribbon = RectIn(frame->m_ribbon), tools = RectIn(frame->m_toolBar), status = RectIn(frame->m_status);
    CRect outlook = RectIn(frame->m_outlook), bottom = RectIn(frame->m_bottom), view = ViewRect();
    EXPECT_EQ(ribbon.top, 0);
    EXPECT_EQ(tools.top, ribbon.bottom);
    EXPECT_GT(tools.Height(), 50);  // 32-pixel pictures with text under them
    EXPECT_EQ(outlook.top, tools.bottom);
    EXPECT_EQ(outlook.Width(), 240);
    EXPECT_EQ(bottom.Height(), 150);
    EXPECT_GT(view.left, outlook.right);
    // From the view's bottom down come the splitter of 4, the bottom pane of 150 and the status
    // bar. Their sum has to reach the bottom of the status bar, give or take one pixel for the
    // border.
    EXPECT_LT(view.bottom, bottom.top);
    // The view's border lies over the splitter's edge.
    EXPECT_NEAR(status.bottom, view.bottom + 4 + 150 + status.Height(), 1);
    EXPECT_EQ(frame->m_toolBar.GetButtonText(3), CString(L"Wall 3"));
    testsupport::SaveScreenshot(hFrame(), "frame_office2007");
    CPoint probe(status.left + 2, status.bottom - 3);  // the status bar's face
    // Captures the window again on every call, so the same point can be compared before and after
    // a change of look.
    auto pixel = [&] { return testsupport::CaptureClient(hFrame()).At(probe.x, probe.y); };
    uint32_t blue = pixel();

    // A colour style and a look change repaint without being asked.
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
    PumpFor(50);
    uint32_t black = pixel();
    EXPECT_NE(black, blue);
    testsupport::SaveScreenshot(hFrame(), "frame_office2007_black");
    {
        // A checked button is drawn on a light face even on the dark bar:
        // its caption must read there (it was white on white).
        HWND bar = frame->m_toolBar.GetToolBarCtrl();
        ::SendMessageW(bar, TB_CHECKBUTTON, frame->m_toolBar.GetItemID(0), TRUE);
        ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT button{};
        ::SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
        testsupport::WindowPixels shot = testsupport::CaptureClient(bar);
        // The caption lies under the 32-pixel picture.
        CRect caption(button.left + 3, button.top + 38, button.right - 3, button.bottom - 2);
        EXPECT_GE(testsupport::TextContrastIn(shot, caption), textcontrast::kReadableRatio);
        ::SendMessageW(bar, TB_CHECKBUTTON, frame->m_toolBar.GetItemID(0), FALSE);
    }
    // With no class given, the default look returns: the probe's colour changes, and the manager
    // in use is no longer the Office 2007 one.
    CMFCVisualManager::SetDefaultManager(nullptr);
    PumpFor(50);
    EXPECT_NE(pixel(), black);
    EXPECT_FALSE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
    testsupport::SaveScreenshot(hFrame(), "frame_default");
}

// A window's area tips follow its areas: given again unchanged they keep
// their tools (each layout gives them again), a changed place or text
// replaces them, and an area with no text or no room has no tool.
TEST_F(FrameWindowTest, AreaTipsFollowTheirAreas)
{
    HWND owner = hFrame();
    HWND tip = nullptr;
    // Lists the tools the tip window holds now, asking for index 0, 1, 2 and so on until the
    // message answers zero. It captures tip by reference because the handle is still null here;
    // the first AfxSetAreaTips call fills it in. The buffer and the structure are made anew for
    // each index, so nothing is carried over from the tool before.
    auto tools = [&tip] {
        std::vector<std::pair<CRect, std::wstring>> found;
        for (UINT i = 0;; ++i) {
            wchar_t text[256] = L"";
            TTTOOLINFOW info = {};
            info.cbSize = sizeof(info);
            info.lpszText = text;
            if (!::SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)))
                break;
            found.emplace_back(CRect(info.rect), text);
        }
        return found;
    };
    // Of these four areas two become tools. The third has no text, and the last runs from 90 to 90
    // and so has no width.
    const std::vector<CFrameAreaTip> first = {{{0, 0, 20, 10}, L"Zoom out"}, {{30, 0, 50, 10}, L"Zoom in"},
                                              {{60, 0, 80, 10}, L""}, {{90, 0, 90, 10}, L"No room"}};
    AfxSetAreaTips(owner, tip, first);
    ASSERT_NE(tip, nullptr);
    const auto made = tools();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].second, L"Zoom in");
    AfxSetAreaTips(owner, tip, first);
    EXPECT_EQ(tools(), made);
    // Each row starts from the state the row before left behind, so that one thing changes at a
    // time: first the second area moves from 30 to 35, then its text changes in the same place,
    // then it goes.
    const struct {
        const char* name;
        std::vector<CFrameAreaTip> areas;
    } changes[] = {
        {"moved", {{{0, 0, 20, 10}, L"Zoom out"}, {{35, 0, 55, 10}, L"Zoom in"}}},
        {"renamed", {{{0, 0, 20, 10}, L"Zoom out"}, {{35, 0, 55, 10}, L"Enlarge"}}},
        {"fewer", {{{0, 0, 20, 10}, L"Zoom out"}}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        AfxSetAreaTips(owner, tip, change.areas);
        const auto now = tools();
        // Has to be an assertion that stops the test, because the loop below uses the same index
        // for both lists.
        ASSERT_EQ(now.size(), change.areas.size());
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].first, CRect(change.areas[i].rect));
            EXPECT_EQ(now[i].second, std::wstring(change.areas[i].text.GetString()));
        }
    }
    ::DestroyWindow(tip);
}

// A tip shown when a menu opens goes: it stayed over the menu's first
// items (the menu holds the mouse, so the tip never hears it leave).
TEST_F(FrameWindowTest, AMenuOpeningTakesAwayTheTipShown)
{
    HWND tip = nullptr;
    AfxSetAreaTips(hFrame(), tip, {{{100, 100, 300, 200}, L"Zoom in"}});
    ASSERT_NE(tip, nullptr);
    ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(10, 0));
    ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));
    // The tip is set to appear after 10 ms and to stay for 30 seconds, longer than the wait of 5
    // seconds below, so it cannot time out by itself before the menu opens. The second move gives
    // the tip window motion inside the area.
    testsupport::MouseMove(hFrame(), CPoint(150, 150));
    testsupport::MouseMove(hFrame(), CPoint(152, 151));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 5000));
    // The tracker is a plain function pointer, so the lambda given for it cannot capture; statics
    // carry the handle in and the answer out.
    static HWND s_tip;
    static bool s_shownWhileTracking;
    s_tip = tip;
    // Starts as true, so the test also fails if the tracker is never called.
    s_shownWhileTracking = true;
    // Takes the place of ScriptedTracker for the rest of this test and looks at the tip at the
    // moment a real menu would be open. TearDown removes it, and SetUp installs the usual one
    // again.
    AfxSetPopupTracker([](HMENU, UINT, int, int, HWND) -> UINT {
        s_shownWhileTracking = ::IsWindowVisible(s_tip) != FALSE;
        return 0;
    });
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, ID_TEST_TOOL_A, L"First");
    AfxTrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, hFrame());
    ::DestroyMenu(menu);
    EXPECT_FALSE(s_shownWhileTracking);
    ::DestroyWindow(tip);
}

TEST_F(FrameWindowTest, AToolButtonsTipIsItsCommandsTipElseItsCaption)
{
    CMFCToolBar& bar = frame->m_toolBar;
    HWND tip = reinterpret_cast<HWND>(::SendMessageW(bar.GetToolBarCtrl(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(nullptr, tip);
    UINT hover = 0;
    ::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    // The tool bar's tips wait as long as the system's hover time, whatever the user has set, so
    // the value is read and not written here as a number.
    EXPECT_EQ(LRESULT(hover), ::SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    bar.SetButtonInfo(1, ID_TEST_COMMAND_WITH_TIP, TBBS_BUTTON, 1);
    bar.SetButtonInfo(3, ID_TEST_COMMAND_PROMPT_ONLY, TBBS_BUTTON, 2);
    // Both buttons keep a caption beside their command's string. That way the cases below show
    // that the string wins over the caption, not just that it fills an empty place.
    bar.SetButtonText(1, L"Wall 2");
    bar.SetButtonText(3, L"Wall 3");
    const struct {
        int index;
        const wchar_t* tip;
    } cases[] = {
        {0, L"Wall 1"},                // no string of its command: the caption
        {1, L"Second wall"},           // the text after the prompt
        {3, L"Shows the third wall"},  // a prompt alone is the tip
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.tip, bar.GetButtonTip(c.index)) << c.index;
}

TEST_F(FrameWindowTest, ANarrowFrameCollapsesTheWidePanels)
{
    CMFCRibbonCategory* pFirst = frame->m_ribbon.GetCategory(0);
    // At the width of 1000 from SetUp every panel fits. This is the starting point the narrowing
    // below is measured against.
    for (int p = 0; p < pFirst->GetPanelCount(); ++p)
        EXPECT_FALSE(pFirst->GetPanel(p)->IsCollapsed());
    // Narrowed until the wide panel collapses: the panels right of it went first.
    for (int width = 500; width >= 150 && !frame->m_pWide->IsCollapsed(); width -= 10) {
        // Goes from 500 down to 150 in steps of 10, at most 36 widths, and stops at the first one
        // where the wide panel has collapsed. Searching for the width keeps the test independent
        // of the font's exact text widths.
        frame->MoveWindow(0, 0, width, 600);
        PumpFor(20);
    }
    EXPECT_FALSE(pFirst->GetPanel(0)->IsCollapsed());  // one button: narrower than its collapsed form
    EXPECT_TRUE(frame->m_pWide->IsCollapsed());
    EXPECT_TRUE(pFirst->GetPanel(2)->IsCollapsed());
    testsupport::SaveScreenshot(hFrame(), "frame_narrow");

    // A collapsed panel opens its elements in a popup; choosing runs the
    // command. The popup stays open only in the active window (the test runs
    // alone: another test's window would take the activation).
    ::SetForegroundWindow(hFrame());
    ClickRibbon(frame->m_pWide->GetRect());
    // Tab 0 and group 1 of the toolkit ribbon stand for category 0 and its panel 1, the wide one.
    // The popup belongs to the toolkit, so g_choice has no part in it.
    CKitRibbonGroup* pWide = KitGetFacadeRibbon(frame->m_ribbon)->GetTab(0)->GetGroups()->GetAt(1);
    CKitCommandBar* pPopup = pWide->GetControlGroupPopup()->GetCommandBar();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return pPopup->IsWindowVisible() != FALSE; }));
    std::vector<CKitControl*> wide;
    for (int i = 0; i < pPopup->GetControlCount(); ++i) {
        const int id = pPopup->GetControl(i)->GetId();
        // The popup may hold other controls, so those of the panel are picked by id, 21100 to
        // 21108. Entry 1 of the result is then the second button, 21101.
        if (id >= int(ID_WIDE_FIRST) && id < int(ID_WIDE_FIRST) + 9)
            wide.push_back(pPopup->GetControl(i));
    }
    ASSERT_EQ(wide.size(), 9u);
    wide[1]->OnExecute();
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_WIDE_FIRST + 1});
}

// ---- Ribbon input ------------------------------------------------------------------------

TEST_F(FrameWindowTest, ClickingATabActivatesItAndTellsTheFrame)
{
    ClickRibbon(frame->m_pSecond->GetTabRect());
    EXPECT_EQ(frame->m_ribbon.GetActiveCategory(), frame->m_pSecond);
    // The notification comes through the message queue, so the count is pumped for and not read
    // straight after the click.
    EXPECT_TRUE(PumpUntil([] { return g_seen.categoryChanges == 1; }));
    // The active tab again changes nothing.
    ClickRibbon(frame->m_pSecond->GetTabRect());
    // Nothing can be waited for when nothing should happen; the pause gives a second notification
    // time to arrive before the count is read.
    PumpFor(50);
    EXPECT_EQ(g_seen.categoryChanges, 1);
}

TEST_F(FrameWindowTest, ButtonsSendTheirCommandsUnlessTheirHandlerDisablesThem)
{
    frame->m_ribbon.SetActiveCategory(frame->m_pSecond);
    // Runs the update handlers for the category now showing. Before this the disabled button would
    // still have its initial state.
    Idle();
    CMFCRibbonBaseElement* pBig = frame->m_pSecond->FindByID(ID_BIG);
    CMFCRibbonBaseElement* pDisabled = frame->m_pSecond->FindByID(ID_DISABLED);
    ASSERT_TRUE(pBig && pDisabled);
    EXPECT_FALSE(pDisabled->IsEnabled());
    // The disabled button is clicked first. Had it sent its command, that id would stand before
    // ID_BIG in the list, and the comparison with exactly one command would fail.
    ClickRibbon(pDisabled->GetRect());
    ClickRibbon(pBig->GetRect());
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    PumpFor(50);
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_BIG});
}

TEST_F(FrameWindowTest, ADropDownSendsTheChosenSubItemAndTheCheckBoxFollowsItsHandler)
{
    frame->m_ribbon.SetActiveCategory(frame->m_pSecond);
    Idle();
    CMFCRibbonBaseElement* pDrop = frame->m_pSecond->FindByID(ID_DROP);
    // Has to be set before the click, because the menu is offered and answered while the click is
    // handled. Position 1 among the three sub-items is ID_SUB2.
    g_choice = 1;
    ClickRibbon(pDrop->GetRect());
    ASSERT_EQ(g_menus.size(), 1u);
    EXPECT_EQ(g_menus[0], (std::vector<UINT>{ID_SUB1, ID_SUB2, ID_SUB3}));
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_SUB2});

    CMFCRibbonBaseElement* pCheck = frame->m_pSecond->FindByID(ID_CHECK);
    EXPECT_FALSE(pCheck->IsChecked());
    // The flag alone changes nothing on screen; the Idle call after it asks the handler, which
    // sets the check.
    g_seen.checkOn = true;
    Idle();
    EXPECT_TRUE(pCheck->IsChecked());
    testsupport::SaveScreenshot(frame->m_ribbon.m_hWnd, "ribbon_checked");
}

TEST_F(FrameWindowTest, FindByIdSearchesHiddenCategoriesOnlyWhenAskedForAll)
{
    // Category 2 is "Management Tool", whose one button carries ID_HIDDEN. The search skips hidden
    // categories by default, and FALSE as the second argument includes them.
    frame->m_ribbon.ShowCategory(2, FALSE);
    EXPECT_EQ(frame->m_ribbon.FindByID(ID_HIDDEN), nullptr);
    ASSERT_NE(frame->m_ribbon.FindByID(ID_HIDDEN, FALSE), nullptr);
    EXPECT_EQ(frame->m_ribbon.FindByID(ID_HIDDEN, FALSE)->GetParentCategory(), frame->m_ribbon.GetCategory(2));
    // An element hidden on its own is skipped as well.
    frame->m_ribbon.FindByID(ID_CHECK)->SetVisible(FALSE);
    EXPECT_EQ(frame->m_ribbon.FindByID(ID_CHECK), nullptr);
    EXPECT_NE(frame->m_ribbon.FindByID(ID_CHECK, FALSE), nullptr);
}

TEST_F(FrameWindowTest, InsertingAPanelAndRemovingItRestoresTheLayout)
{
    CMFCRibbonCategory* pFirst = frame->m_ribbon.GetCategory(0);
    std::vector<CRect> before;
    for (int p = 0; p < pFirst->GetPanelCount(); ++p)
        before.push_back(pFirst->GetPanel(p)->GetRect());
    // The panel goes in before the old panel 1, which becomes number 2. That is why the rectangle
    // of panel 2 is compared with before[1]: the same panel has to stand further right than it
    // did.
    CMFCRibbonPanel* pInserted = pFirst->InsertPanel(L"Active area", 1);
    ASSERT_NE(pInserted, nullptr);
    pInserted->Add(new CMFCRibbonButton(21050, L"Set active area", ::LoadIconW(nullptr, IDI_APPLICATION)));
    frame->m_ribbon.RecalcLayout();
    EXPECT_EQ(pFirst->GetPanelIndex(pInserted), 1);
    EXPECT_GT(pFirst->GetPanel(2)->GetRect().left, before[1].left);
    // Position 9 is past the end: the call answers null and adds nothing, as the panel count at
    // the end confirms.
    EXPECT_EQ(pFirst->InsertPanel(L"Out of range", 9), nullptr);
    ASSERT_TRUE(pFirst->RemovePanel(1));
    // The rectangles come from the last layout, so they are compared after the bar has been laid
    // out without the panel.
    frame->m_ribbon.RecalcLayout();
    ASSERT_EQ(pFirst->GetPanelCount(), int(before.size()));
    for (int p = 0; p < pFirst->GetPanelCount(); ++p)
        EXPECT_EQ(pFirst->GetPanel(p)->GetRect(), before[size_t(p)]);
}

TEST_F(FrameWindowTest, TheApplicationMenuOffersItsEntriesAndRunsTheChosenOne)
{
    // This menu is the toolkit's own popup, not one offered through the scripted tracker, so the
    // test waits for its window and runs an entry directly. The first and the last control are
    // checked by position; the number of entries between them is left open, with at least three in
    // all.
    ClickRibbon(frame->m_appButton.GetRect());
    CKitControl* pSystem = KitGetFacadeRibbon(frame->m_ribbon)->GetSystemButton();
    ASSERT_NE(pSystem, nullptr);
    CKitCommandBar* pMenu = pSystem->GetCommandBar();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return pMenu->IsWindowVisible() != FALSE; }));
    // "Open", the recent-file list's title and the bottom "Exit" (disabled).
    ASSERT_GE(pMenu->GetControlCount(), 3);
    EXPECT_EQ(pMenu->GetControl(0)->GetId(), int(ID_BIG));
    EXPECT_EQ(pMenu->GetControl(pMenu->GetControlCount() - 1)->GetId(), int(ID_DISABLED));
    pMenu->GetControl(0)->OnExecute();
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_BIG});
}

// ---- Status bar ----------------------------------------------------------------------------

TEST_F(FrameWindowTest, DraggingTheSliderSendsItsCommandAndMovesIt)
{
    auto* pSlider = static_cast<CMFCRibbonSlider*>(frame->m_status.GetExElement(1));
    ASSERT_EQ(pSlider->GetPos(), 10);
    CRect track = pSlider->GetTrackRect();
    // The drag starts at a tenth of the track, where position 10 puts the thumb, and ends at three
    // quarters, which is position 75. On a track of 200 pixels that is from 20 to 150. A
    // difference of 2 is allowed for rounding to whole pixels.
    CPoint from(track.left + track.Width() / 10, track.CenterPoint().y);
    CPoint to(track.left + track.Width() * 3 / 4, track.CenterPoint().y);
    testsupport::PostDrag(frame->m_status.m_hWnd, from, to);
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_NEAR(pSlider->GetPos(), 75, 2);
    // A drag may send its command several times on the way, so the ids are checked and not their
    // number.
    for (UINT id : g_seen.commands)
        EXPECT_EQ(id, UINT(ID_ZOOM));
    // The zoom-in button steps by the increment.
    int pos = pSlider->GetPos();
    // SetZoomIncrement(1) makes one click worth one position. The starting value is read from the
    // slider because the drag may have ended a little off 75.
    testsupport::PostClick(frame->m_status.m_hWnd, pSlider->GetZoomInRect().CenterPoint());
    EXPECT_EQ(pSlider->GetPos(), pos + 1);

    // The check box sends its command; a label (the "Ready" pane) nothing.
    g_seen.Clear();
    // The label is clicked before the check box, so a command it sent would come first in the list
    // and break the comparison below.
    testsupport::PostClick(frame->m_status.m_hWnd, frame->m_status.GetElement(0)->GetRect().CenterPoint());
    testsupport::PostClick(frame->m_status.m_hWnd, frame->m_status.GetElement(2)->GetRect().CenterPoint());
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_STATUS_CHECK});
}

// ---- Panes ----------------------------------------------------------------------------------

TEST_F(FrameWindowTest, DraggingTheSplitterResizesThePane)
{
    CRect outlook = RectIn(frame->m_outlook);
    // Two pixels right of the pane is the middle of the 4-pixel splitter. Dragging it 60 to the
    // right makes the pane 240 + 60 = 300 wide.
    CPoint splitter(outlook.right + 2, outlook.CenterPoint().y);
    // The held splitter takes the capture, and with it any move of the real
    // pointer (this test runs alone): the pointer waits where the drag ends
    // (and is parked again when the program ends).
    testsupport::PlacePointer(hFrame(), CPoint(splitter.x + 60, splitter.y));
    testsupport::PostDrag(hFrame(), splitter, CPoint(splitter.x + 60, splitter.y));
    PumpFor(50);
    EXPECT_EQ(RectIn(frame->m_outlook).Width(), 300);
    EXPECT_NEAR(ViewRect().left, RectIn(frame->m_outlook).right + 4, 1);  // the view's border
}

TEST_F(FrameWindowTest, HidingTheBottomPaneGivesItsRoomToTheView)
{
    CRect view = ViewRect();
    frame->ShowPane(&frame->m_bottom, FALSE, FALSE, FALSE);
    EXPECT_FALSE(frame->m_bottom.IsVisible());
    // The view gains the pane's 150 and the 4 of its splitter, which goes with it. Showing the
    // pane again has to give back exactly the old rectangle.
    EXPECT_EQ(ViewRect().Height(), view.Height() + 150 + 4);
    frame->ShowPane(&frame->m_bottom, TRUE, FALSE, TRUE);
    EXPECT_EQ(ViewRect(), view);
}

TEST_F(FrameWindowTest, ALayoutLeavesAPaneAlreadyInPlaceAloneAndMovesTheOnesItMoves)
{
    const CRect outlook = RectIn(frame->m_outlook), bottom = RectIn(frame->m_bottom);
    {
        // Windows sends WM_WINDOWPOSCHANGING for a SetWindowPos call even when the position stays
        // the same, so a count of zero shows that the layout did not ask, and not merely that
        // nothing moved. The inner block ends the counting before the frame is resized.
        testsupport::MessageCounter moves(frame->m_outlook.m_hWnd, WM_WINDOWPOSCHANGING);
        frame->RecalcLayout();
        EXPECT_EQ(moves.Count(), 0) << "nothing moved, nothing asked to move";
    }
    EXPECT_EQ(RectIn(frame->m_outlook), outlook);
    EXPECT_EQ(RectIn(frame->m_bottom), bottom);
    // A narrower frame moves the bottom pane's right edge in.
    CRect window;
    frame->GetWindowRect(&window);
    frame->SetWindowPos(nullptr, 0, 0, window.Width() - 40, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The left edge is held by the outlook pane, so the whole 40 pixels come off the bottom pane's
    // right side. The messages of a resize are sent and not posted, so the new layout is in place
    // without pumping.
    EXPECT_EQ(RectIn(frame->m_bottom).Width(), bottom.Width() - 40);
    frame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RectIn(frame->m_bottom), bottom);
}

// A category chosen lays the bar out again: the toolkit ribbon, which covers
// the bar, repaints where it stands (it is not moved there again); the bar
// itself has nothing to repaint (nothing it draws would show).
TEST_F(FrameWindowTest, ACategoryChosenRepaintsTheRibbonCoveringTheBarNotTheBar)
{
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->m_ribbon);
    ASSERT_NE(nullptr, ribbon);
    // Lets painting left over from SetUp finish. Otherwise an old update region could answer for
    // the one the category change has to cause.
    PumpFor(30);
    CRect bar, covering;
    frame->m_ribbon.GetWindowRect(&bar);
    ribbon->GetWindowRect(&covering);
    ASSERT_EQ(bar, covering);
    {
        testsupport::MessageCounter moves(ribbon->GetSafeHwnd(), WM_WINDOWPOSCHANGING);
        frame->m_ribbon.SetActiveCategory(frame->m_pSecond);
        EXPECT_EQ(0, moves.Count()) << "the ribbon was moved to where it stands";
    }
    // Has to be asked before messages are pumped again: painting clears the update region, and
    // then both windows would look as if they had nothing to repaint.
    EXPECT_TRUE(::GetUpdateRect(ribbon->GetSafeHwnd(), nullptr, FALSE)) << "the ribbon shows the new tab";
    EXPECT_FALSE(::GetUpdateRect(frame->m_ribbon.GetSafeHwnd(), nullptr, FALSE));
    PumpFor(30);
    EXPECT_EQ(frame->m_ribbon.GetActiveCategory(), frame->m_pSecond);
}

// The outlook pane's page control shows the picture it kept of its last
// drawing while nothing it shows changed (a pane shown again by a ribbon tab
// blits it); each change of what it shows makes it drawn fresh, so the
// screen shows what a fresh drawing shows after every one.
TEST_F(FrameWindowTest, TheOutlookPagesKeptPictureIsWhatAFreshDrawingShowsAfterEachChange)
{
    auto* pTabs = static_cast<CMFCOutlookBarTabCtrl*>(frame->m_outlook.GetUnderlyingWindow());
    const HWND hTabs = pTabs->GetSafeHwnd();
    // Invalidates the control with its children, has them painted before the call returns, and
    // captures the result. Whether the kept picture or a fresh drawing is used depends on the
    // EnableKeptPicture switch at that moment.
    auto repaint = [&] {
        ::RedrawWindow(hTabs, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(30);
        return testsupport::CaptureClient(hTabs);
    };
    // Counts the pixels that differ, or answers -1 for captures of different size, where the loop
    // is skipped. Both results fit the checks below: -1 is not 0, so the "height" row counts as a
    // visible change, while a size mismatch between the shown and the fresh picture counts as an
    // error.
    auto differing = [](const testsupport::WindowPixels& a, const testsupport::WindowPixels& b) {
        int n = a.rgb.size() == b.rgb.size() ? 0 : -1;
        for (size_t i = 0; n >= 0 && i < a.rgb.size(); ++i)
            n += a.rgb[i] != b.rgb[i];
        return n;
    };
    CTreeCtrl second;
    // Made without WS_VISIBLE: the tree belongs to a page that is not chosen yet, and showing it
    // is the page control's work.
    ASSERT_TRUE(second.Create(WS_CHILD | TVS_HASLINES, CRect(0, 0, 10, 10), &frame->m_outlook, 1001));
    second.InsertItem(L"Output 1");
    CFont wide;
    wide.CreateFontW(-15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    CRect window;
    frame->GetWindowRect(&window);
    // One row of the list below: a name for the messages and the change itself. The rows run in
    // order on the same frame and build on one another; the second page, for example, has to be
    // added before it can be chosen, and the font is set under the look the row before it
    // selected.
    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    // Each as its caller makes it, whether or not it repaints by itself.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a second page", [&] { pTabs->AddTab(&second, L"Output Port List", 0, FALSE); }},
        {"the second page chosen", [&] { pTabs->SetActiveTab(1); }},
        {"the first page chosen again", [&] { pTabs->SetActiveTab(0); }},
        {"colour style", [] { CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack); }},
        {"look", [] { CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2003)); }},
        {"buttons font", [&] { frame->m_outlook.SetButtonsFont(&wide, FALSE); }},
        {"page pictures", [&] { pTabs->SetImageList(IDB_FRAME_TEST_SMALL, 16, RGB(255, 0, 255)); }},
        {"height", [&] { frame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"hidden and shown", [&] {
             frame->ShowPane(&frame->m_outlook, FALSE, FALSE, FALSE);
             PumpFor(20);
             frame->ShowPane(&frame->m_outlook, TRUE, FALSE, FALSE);
         }},
    };
    repaint();  // the picture is kept from here on
    testsupport::WindowPixels before = repaint();
    for (const Change& change : changes) {
        change.apply();
        PumpFor(20);
        // The same state is drawn twice, first with the kept picture allowed and then with it
        // switched off. If a change fails to discard the picture, the first capture still shows
        // the old state and differs from the second.
        const testsupport::WindowPixels shown = repaint();
        CMFCOutlookBarTabCtrl::EnableKeptPicture(FALSE);
        const testsupport::WindowPixels fresh = repaint();
        CMFCOutlookBarTabCtrl::EnableKeptPicture(TRUE);
        // These two rows end with the same contents they began with, so no visible difference can
        // be asked of them. The comparison of shown and fresh applies to them as well.
        if (change.what != "nothing" && change.what != "hidden and shown")
            EXPECT_NE(0, differing(before, fresh)) << change.what << ": the change shows";
        EXPECT_EQ(0, differing(shown, fresh)) << change.what << ": pixels that differ from a fresh drawing";
        // Drawn with keeping switched on again, so the next change meets a picture of the present
        // state and has something out of date to discard.
        before = repaint();
    }
    // The second tree and the font are locals of this test, while the pane lives until TearDown.
    // The page and the font are therefore taken out before those objects go.
    pTabs->RemoveTab(1);
    frame->m_outlook.SetButtonsFont(nullptr, FALSE);
}

TEST_F(FrameWindowTest, APaneDestroyedAndMadeAgainTwiceDocksAsBefore)
{
    CRect view = ViewRect();
    for (int round = 0; round < 2; ++round) {
        // The window goes but the C++ object stays, and CreateBottomPane uses it again. The second
        // round shows that the first left nothing behind, such as a second entry for the pane that
        // would take room from the view.
        frame->m_bottom.DestroyWindow();
        frame->RecalcLayout();
        EXPECT_EQ(ViewRect().Height(), view.Height() + 154) << round;
        ASSERT_TRUE(frame->CreateBottomPane()) << round;
        EXPECT_EQ(ViewRect(), view) << round;
        // Two and not four: the list window is new as well, and OnCreate fills it afresh.
        EXPECT_EQ(frame->m_bottom.m_list.GetItemCount(), 2);
    }
}

// ---- Tool bar -------------------------------------------------------------------------------

TEST_F(FrameWindowTest, ToolBarButtonsSendCommandsAndFollowTheirInfo)
{
    CRect button;
    HWND hControl = frame->m_toolBar.GetToolBarCtrl();
    ::SendMessageW(hControl, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button));
    // Index 1 is the second button, whose command is ID_TEST_TOOL_B. The rectangle is in the
    // control's client coordinates, so the click goes to the control and not to the bar around it.
    testsupport::PostClick(hControl, button.CenterPoint());
    EXPECT_TRUE(PumpUntil([] { return !g_seen.commands.empty(); }));
    EXPECT_EQ(g_seen.commands, std::vector<UINT>{ID_TEST_TOOL_B});
    // A button given another command and the disabled style.
    frame->m_toolBar.SetButtonInfo(3, 1000, TBBS_DISABLED, 2);
    UINT nID, nStyle;
    int iImage;
    frame->m_toolBar.GetButtonInfo(3, nID, nStyle, iImage);
    EXPECT_EQ(nID, 1000u);
    EXPECT_TRUE(nStyle & TBBS_DISABLED);
    EXPECT_EQ(iImage, 2);
    // Button 3 was the one with this command until SetButtonInfo gave it 1000, so the search finds
    // no button and answers -1.
    EXPECT_EQ(frame->m_toolBar.CommandToIndex(ID_TEST_TOOL_C), -1);
    EXPECT_EQ(frame->m_toolBar.GetItemID(2), 0u);  // the separator
}

// ---- Context menus, colour button ------------------------------------------------------------

TEST_F(FrameWindowTest, TheContextMenuManagerReturnsTheChoiceWithoutSendingIt)
{
    CContextMenuManager manager;
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, ID_SUB1, L"One");
    ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hMenu, MF_STRING, ID_SUB2, L"Two");
    // The separator is not counted, so choice 1 is "Two" with ID_SUB2, the third line of the menu.
    g_choice = 1;
    EXPECT_EQ(manager.TrackPopupMenu(hMenu, 10, 10, frame, TRUE), UINT(ID_SUB2));
    // A command that was posted by mistake needs time to reach the frame before the empty list
    // means anything.
    PumpFor(50);
    EXPECT_TRUE(g_seen.commands.empty());

    ::DestroyMenu(hMenu);
}

// A window that counts the colour button's notifications.
class CColourParent : public CWnd {
public:
    // Rises by one for each BN_CLICKED from the control with id 1038, the id the test gives the
    // colour button.
    int clicks = 0;

protected:
    afx_msg void OnColour() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourParent, CWnd)
    ON_BN_CLICKED(1038, OnColour)
END_MESSAGE_MAP()

TEST_F(FrameWindowTest, TheColourButtonTakesTheChosenPaletteColour)
{
    CColourParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Colours", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80),
        nullptr, 0));
    CMFCColorButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &parent, 1038));
    button.EnableOtherButton(L"Other...");
    button.SetColor(RGB(0, 0, 0));
    g_choice = 2;  // red
    testsupport::PostClick(button.m_hWnd, CPoint(50, 15));
    // The wait ends at the first notification or after 5 seconds. The exact count is checked
    // afterwards, so a second notification already handled by then is noticed.
    testsupport::PumpUntil([&] { return parent.clicks > 0; }, 5000);
    ASSERT_EQ(g_menus.size(), 1u);
    // The extra entry switched on by EnableOtherButton stands last in the menu, after the palette
    // colours, so the colours keep their positions and choice 2 stays red.
    EXPECT_EQ(g_menus[0].back(), UINT(CMFCColorButton::idOther));
    EXPECT_EQ(button.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(parent.clicks, 1);
    testsupport::SaveScreenshot(parent.m_hWnd, "colour_button");
    // Nothing chosen: the colour stays and the parent hears nothing.
    g_choice = -1;
    // Called directly this time: with g_choice at -1 the tracker answers 0, and ShowPalette
    // reports that nothing was chosen. Both the colour and the count of clicks have to stay as
    // they were.
    EXPECT_FALSE(button.ShowPalette());
    EXPECT_EQ(button.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(parent.clicks, 1);
    parent.DestroyWindow();
}

// ---- OLE drag and drop -------------------------------------------------------------------------

class CTextDropTarget : public COleDropTarget {
public:
    CString text;
    // Where the drop landed, in client coordinates of the registered window. The test passes a
    // screen point and expects the client point back.
    CPoint dropPoint;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        return OnDragOver(pWnd, pData, dwKeyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD, CPoint) override
    {
        // Looks at the format alone and ignores keys and position. OnDragEnter passes its call
        // here, so entering and moving give the same answer.
        return pData->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint point) override
    {
        HGLOBAL hText = pData->GetGlobalData(CF_UNICODETEXT);
        if (hText == nullptr)
            return FALSE;
        // Copies the characters into the CString while the memory is locked; after the free below,
        // the pointer may not be used any more.
        text = static_cast<const wchar_t*>(::GlobalLock(hText));
        ::GlobalUnlock(hText);
        ::GlobalFree(hText);
        dropPoint = point;
        return TRUE;
    }
};

// Copies a string with its terminator into movable global memory, the form the data source takes:
// L"Input 2" needs (7 + 1) * 2 = 16 bytes. The text must not be null, since its length is measured
// first. The test hands the handle to CacheGlobalData and does not free it itself.
HGLOBAL GlobalText(const wchar_t* text)
{
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(hGlobal), text, bytes);
    ::GlobalUnlock(hGlobal);
    return hGlobal;
}

TEST_F(FrameWindowTest, ADataSourceHandsItsTextToARegisteredDropTarget)
{
    ASSERT_TRUE(AfxOleInit());
    CTextDropTarget target;
    ASSERT_TRUE(target.Register(&frame->m_view));
    COleDataSource source;
    source.CacheGlobalData(CF_UNICODETEXT, GlobalText(L"Input 2"));
    // The target's interface, as the drag loop calls it.
    IDropTarget* pTarget = target.GetInterface();
    CPoint screen(20, 30);
    frame->m_view.ClientToScreen(&screen);
    // OLE passes screen coordinates to a drop target, so the client point (20, 30) is converted
    // first. The check of dropPoint then shows that it was converted back.
    POINTL pt = {screen.x, screen.y};
    // The effect goes both ways: in with what the source allows, out with what the target chose.
    // Copy and move go in here, and copy alone comes back.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(pTarget->DragEnter(source.GetDataObject(), MK_LBUTTON, pt, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    // Set again before each call, because the call before has written its answer into the same
    // variable.
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(pTarget->Drop(source.GetDataObject(), 0, pt, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(target.text, CString(L"Input 2"));
    EXPECT_EQ(target.dropPoint, CPoint(20, 30));

    // Data the target does not take is refused.
    COleDataSource other;
    // CF_TEXT is a different format from the one OnDragOver asks for, so the answer is none even
    // though the source allowed a copy. The contents are not read.
    other.CacheGlobalData(CF_TEXT, GlobalText(L"x"));
    effect = DROPEFFECT_COPY;
    pTarget->DragEnter(other.GetDataObject(), MK_LBUTTON, pt, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    // This drag ends without a drop, so the target is told that it left.
    pTarget->DragLeave();

    // Undoes Register while the view still exists and before the local target object is destroyed.
    target.Revoke();
}

}  // namespace
