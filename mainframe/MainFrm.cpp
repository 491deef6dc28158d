// MainFrm.cpp: CMainFrame's structure — construction, the creation steps
// with their failure texts, its layouts (held while it is made, put off
// while a ribbon tab changes), the status bar, the outlook panes with the
// trees, the two tool bars, the scene call and the looks; and the small bar
// classes COutlookBar and CMYToolBar.
#include "mainframe/MainFrm.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/UpperWindows.h"
#include "app/UserManager.h"
#include "controls/RenameDlg.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/OutputManager.h"
#include "external/ShellBatchJob.h"
#include "link/CommunicateManagerCore.h"
#include "mainframe/LookApply.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "media/StreamAddressHost.h"
#include "platform/frame/WinAppEx.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/frame/VisualManager.h"
#include "ports/ScreenPowerSender.h"
#include "res/mainframe_ids.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneLoopCtrl.h"
#include "startup/InitialManager.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "wall/GridView.h"
#include "wall/WallFlagTable.h"

#include "preview/DlgEchoMainWnd.h"
#include "preview/PreviewDlg.h"
#include "preview/PreviewFrameServices.h"

#include <atomic>
#include <cwchar>

namespace {

CString FrameText(const char* key) { return GetLanguageText("MainFrm", key); }

CString StringResource(UINT id)
{
    wchar_t buffer[256] = L"";
    AfxLoadString(id, buffer, 256);
    return buffer;
}

CWinAppEx* AppEx() { return dynamic_cast<CWinAppEx*>(AfxGetApp()); }

// The device model's calls into the main window: its two trees, the
// record-card count, the rename dialog and (from the stream-address host)
// the stream dialogs. The probes are the base class's.
class CMainFrameModelHost : public CStreamAddressHost {
public:
    int GetRecordCardCount() override { return GetRecordCardCtrl()->cardCount; }
    bool RunRenameDialog(const CString& name, int x, int y, CString& entered) override
    {
        CRenameDlg dialog(name, nullptr);
        dialog.m_ptPosition = {x, y};
        if (dialog.DoModal() != IDOK)
            return false;
        entered = dialog.m_strName;
        return true;
    }
    // The port read-out asks from the stage thread: the trees are rebuilt
    // on their own thread.
    void FillSourceTree() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RunOnWindowThread([frame] { frame->FillSourceTree(); });
    }
    void RefreshOutputTree() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RunOnWindowThread([frame] { frame->RefreshOutputTree(); });
    }
};

CMainFrameModelHost g_modelHost;

}  // namespace

namespace {

// The output's port type is the card type kept with the port, as the
// output tree names it; its output type is the rotation capability.
CString WithOutputCaption(COutputManager* outputs, const CString& text, int i)
{
    CString suffix;
    suffix.Format(L"(%s%d)", PortTypeDisplayName(outputs->GetCardType(i)).GetString(), outputs->GetPortNumber(i));
    return text + suffix;
}

}  // namespace

int GetLoggedInUserLevel()
{
    tagUserData user = GetCurrentUser();
    return user.id >= 0 ? user.level : kLevelAdministrator;
}

void SetLoggedInUserLevel(int level)
{
    tagUserData user = GetCurrentUser();
    if (user.id < 0)
        user.id = 0;
    user.level = level;
    SetCurrentUser(user);
}

// ---- COutlookBar -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COutlookBar, CMFCOutlookBar)

void COutlookBar::GetPaneName(CString& strName) const { strName = StringResource(IDS_OUTLOOK_BAR_NAME); }

// Answers success without reading anything: the panes always start as
// created (their state is still saved by the frame on closing).
BOOL COutlookBar::LoadState(LPCTSTR, int, UINT) { return TRUE; }

// ---- CMYToolBar ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMYToolBar, CMFCToolBar)

BEGIN_MESSAGE_MAP(CMYToolBar, CMFCToolBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CMYToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL bLocked, UINT uiDisabledResID,
                             UINT uiMenuDisabledResID, UINT uiHotResID)
{
    return CMFCToolBar::LoadToolBar(uiResID, uiColdResID, uiMenuResID, bLocked, uiDisabledResID,
                                    uiMenuDisabledResID, uiHotResID);
}

int CMYToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMFCToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The style is replaced, not added to: a gripper, borders on every side,
    // a fixed size (0x400F02). The tips were asked for at creation and stay.
    SetPaneStyle(CBRS_GRIPPER | CBRS_BORDER_ANY | CBRS_SIZE_FIXED);
    SetBorders(0, 0, 0, 0);
    return 0;
}

// ---- CMainFrame: construction ------------------------------------------------------

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

std::function<int()> CMainFrame::linkProbe;
UINT CMainFrame::creationLook = ID_VIEW_APPLOOK_OFF_2007_BLACK;
UINT CMainFrame::linkCheckPeriod = kLinkCheckPeriodMs;

CMainFrame::CMainFrame()
    : m_nAutoRefreshOn(0), m_nAutoRefreshInterval(0), snapToWindows(0), snapToGridLines(0),
      snapToWindowsAndGridLines(0), m_nSyncMode(0), m_treePanes(m_wndSourceTree, m_wndOutputTree, m_treeImages), m_pMainCategory(nullptr),
      m_nAppLook(ID_VIEW_APPLOOK_OFF_2007_BLACK), m_nLinkFailures(0), m_wallServices(*this)
{
    // The view is made inside this window's creation and asks these
    // services at once (a scene user's view is disabled).
    SetWallFrameServices(&m_wallServices);
    ReadWallSetState(m_nWallSetState);
    // No quick-scene button is checked in a new window.
    SetCurrentQuickScene(-1);
}

CMainFrame::~CMainFrame()
{
    SetRtspErrorNotifier(nullptr);
    m_workers.StopAll();
    // The screen-power port's writer closes the port and ends on its own.
    GetScreenPowerSender()->ShutdownPort();
    delete m_pPreviewDlg;
    if (CDlgEchoMainWnd* echo = GetEchoWindow()) {
        GetPreviewFrameServices().SetEchoWindow(nullptr);
        delete echo;
    }
    // The batch job goes with the window that held it; a worker still
    // running keeps its own hold until it ends.
    SetBatchJob(nullptr);
    if (GetWallFrameServices() == &m_wallServices)
        SetWallFrameServices(nullptr);
    if (GetDeviceModelHost() == &g_modelHost)
        SetDeviceModelHost(nullptr);
    UnregisterNeighbours();
    for (INT_PTR i = 0; i < m_icons.GetSize(); ++i)
        ::DestroyIcon(m_icons[i]);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWndEx::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    m_dwFrameStyle &= ~static_cast<DWORD>(FWS_ADDTOTITLE);
    return TRUE;
}

// ---- Creation ---------------------------------------------------------------------------

CMainFrame::LayoutHold::LayoutHold(CMainFrame& frame) : m_frame(frame)
{
    ++m_frame.m_layoutHolds;
}

CMainFrame::LayoutHold::~LayoutHold()
{
    if (--m_frame.m_layoutHolds == 0 && m_frame.m_layoutHeld) {
        m_frame.m_layoutHeld = FALSE;
        m_frame.RecalcLayout();
    }
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    if (m_layoutHolds > 0) {
        m_layoutHeld = TRUE;
        return;
    }
    // While a ribbon tab is chosen the ribbon asks for a layout (twice)
    // before the frame hears of the category change, whose answer shows and
    // hides the panes and lays the frame out anyway: each layout asked the
    // window server about every bar and repainted the frame. The ribbon's
    // height does not follow its tab; when it changes, the ribbon lays the
    // frame out itself after the change.
    if (m_tabChanging) {
        DelayRecalcLayout(bNotify);
        return;
    }
    CFrameWndEx::RecalcLayout(bNotify);
}

void CMainFrame::NoteRibbonTabNotice(int nCode, void* pExtra, BOOL bAnswered)
{
    if (HIWORD(nCode) != WM_NOTIFY || pExtra == nullptr)
        return;
    const int code = static_cast<short>(LOWORD(nCode));
    if (code != KIT_RIBBON_TCN_SELCHANGING && code != KIT_RIBBON_TCN_SELCHANGE)
        return;
    const auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
    const auto* pNM = reinterpret_cast<const NMKITCONTROL*>(pNotify->pNMHDR);
    CKitRibbonBar* pRibbon = KitGetFacadeRibbon(m_wndRibbonBar);
    if (pNM == nullptr || pNM->pControl == nullptr || pRibbon == nullptr || pNM->pControl->GetParent() != pRibbon)
        return;
    if (code == KIT_RIBBON_TCN_SELCHANGE) {
        m_tabChanging = FALSE;
        return;
    }
    // A change some handler vetoes does not happen: nothing is put off.
    const LRESULT lVeto = bAnswered && pNotify->pResult != nullptr ? *pNotify->pResult : 0;
    m_tabChanging = lVeto == 0;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The frame is laid out once, as the hold ends, with everything in it
    // made: each bar and pane docked, shown or hidden meanwhile would lay it
    // out again (and measure the ribbon), though nothing reads the places.
    LayoutHold hold(*this);
    if (CFrameWndEx::OnCreate(lpCreateStruct) == -1) {
        AfxMessageBox(L"CFrameWndEx::OnCreate!");
        return -1;
    }
    // Every window starts in the dark look (216).
    UINT look = creationLook;
    if (look < ID_VIEW_APPLOOK_FIRST || look > ID_VIEW_APPLOOK_OFF_2007_AQUA)
        look = ID_VIEW_APPLOOK_OFF_2007_BLACK;
    OnApplicationLook(look);

    // The toolkit ribbon shows the ribbon facade's content, in the look.
    if (m_wndRibbonBar.GetBackEnd() == nullptr)
        m_wndRibbonBar.SetBackEnd(KitCreateRibbonFacadeBackEnd());
    KitSetRibbonLookMapper(&ApplyLookToToolkitSite);
    if (!m_wndRibbonBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_RIBBON_BAR))
        return -1;
    CreateRibbon();
    RefreshScenePanel();
    // The channel threads' errors come to this window, a box for each.
    SetRtspErrorNotifier([] {
        if (HWND frame = GetMainWindowHandle())
            ::PostMessageW(frame, WM_RTSP_ERRORS, 0, 0);
    });

    CreateTreeImages();
    if (!CreateStatusBar())
        return -1;

    CDockingManager::SetDockingMode(DT_SMART);
    EnableDocking(CBRS_ALIGN_ANY);

    CPortTreePanes::Windows windows;
    windows.mainWindow = this;
    windows.sourcePane = &m_wndSourcePane;
    windows.outputPane = &m_wndOutputPane;
    windows.activeView = [this]() -> CWnd* { return GetActiveView(); };
    windows.wallView = [this] { return dynamic_cast<CGridView*>(GetActiveView()); };
    // No front-matrix labels: this program drives no front matrix switcher,
    // so nothing ever fills the table of outputs feeding the inputs and the
    // trees' captions carry no front-matrix suffix.
    // The source tree's refresh re-reads the sources: stage 2 of the read-out.
    windows.refreshSources = [] {
        CInitialManager* readout = GetInitialManager();
        readout->SetStage(2);
        readout->StartStage(TRUE);
    };
    m_treePanes.SetWindows(windows);

    if (!CreateSourcePane()) {
        AfxMessageBox(L"信号源创建失败!");
        return -1;
    }
    if (CreateOutputPane())
        m_wndOutputPane.ShowPane(FALSE, FALSE, FALSE);
    else
        AfxMessageBox(L"失败");

    if (!CreateWallScreenBar()) {
        AfxMessageBox(L"CreateWallScreenBar");
        return -1;
    }
    if (!CreateQuickSceneBar()) {
        AfxMessageBox(L"未能创建场景快速调用栏");
        return -1;
    }
    SetWindowText(StringResource(IDS_APP_TITLE));
    SetDeviceModelHost(&g_modelHost);
    RegisterNeighbours();
    m_wndRibbonBar.SetQuickAccessCommands(CList<UINT, UINT>());
    if (GetLoggedInUserLevel() == 5)
        m_wndSourceTree.EnableWindow(FALSE);
    return 0;
}

BOOL CMainFrame::CreateTreeImages()
{
    static const UINT kIcons[] = {369, 368, 371, 428, 429, 430, 431, 432, 433, 434};
    if (!m_treeImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 10, 0))
        return FALSE;
    for (UINT id : kIcons) {
        HICON icon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, LR_SHARED));
        m_treeImages.AddIconBitmaps(icon);
    }
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_STATUS_BAR))
        return FALSE;
    CString label1 = FrameText("strLabel1");
    m_wndStatusBar.AddElement(new CMFCRibbonStatusBarPane(0, label1, TRUE), label1);
    m_wndStatusBar.AddSeparator();
    CString grid = FrameText("strStateBarText");
    m_wndStatusBar.AddElement(new CMFCRibbonCheckBox(ID_GRID_LINES, grid), grid);
    m_wndStatusBar.AddExtendedElement(new CMFCRibbonButton(ID_ZOOM_LABEL, L"100%"), L"100%");
    auto* slider = new CMFCRibbonSlider(ID_ZOOM_SLIDER, 150);
    slider->SetZoomButtons();
    slider->SetRange(0, 100);
    slider->SetZoomIncrement(1);
    slider->SetPos(10, FALSE);
    slider->SetToolTipText(FrameText("strZoom"));
    m_wndStatusBar.SetZoomButtonTips(FrameText("strZoomOut"), FrameText("strZoomIn"));
    m_wndStatusBar.AddExtendedElement(slider, L"Slider");
    CString label2 = FrameText("strLabel2");
    m_wndStatusBar.AddExtendedElement(new CMFCRibbonStatusBarPane(0, label2, TRUE), label2);
    return TRUE;
}

BOOL CMainFrame::CreateOutlookPane(COutlookBar& pane, UINT id, int width, CZelTreeCtrl& tree, UINT treeId,
                                   const char* tabKey, BOOL detachable)
{
    CString section;
    section.Format(L"Workspace\\BasePane-%d", static_cast<int>(id));
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, L"IsVisible", 1);
    // Auto-hide and resize (and float when detachable); no close button.
    DWORD controlStyle = AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE | (detachable ? AFX_CBRS_FLOAT : 0);
    if (!pane.Create(StringResource(IDS_PANE_CAPTION), this, CRect(0, 0, width, 32000), id,
                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, controlStyle))
        return FALSE;
    pane.SetMode2003();
    if (!tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT
                         | TVS_SHOWSELALWAYS,
                     CRect(0, 0, 10, 10), &pane, treeId))
        return FALSE;
    tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    CMFCOutlookBarTabCtrl& tabs = pane.GetTabs();
    BOOL hiColor = afxGlobalData.IsHiColorIcons();
    tabs.SetImageList(hiColor ? IDB_PANE_PAGES_HC : IDB_PANE_PAGES, 24, RGB(255, 0, 255));
    tabs.SetToolbarImageList(hiColor ? IDB_PANE_TOOLS_HC : IDB_PANE_TOOLS, 16, RGB(255, 0, 255));
    tabs.AddTab(&tree, FrameText(tabKey), 1, detachable);
    afxGlobalData.Initialize();
    pane.SetButtonsFont(&afxGlobalData.fontBold);
    pane.SetPaneStyle(pane.GetPaneStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // A detachable pane docks on any side (or floats); the other stays left.
    pane.EnableDocking(detachable ? CBRS_ALIGN_ANY : CBRS_ALIGN_LEFT);
    DockPane(&pane);
    // The saved state is not read back: the panes start as created.
    pane.LoadState();
    return TRUE;
}

BOOL CMainFrame::CreateSourcePane()
{
    if (!CreateOutlookPane(m_wndSourcePane, ID_SOURCE_PANE, 280, m_wndSourceTree, ID_SOURCE_TREE,
                           "strSourceList", TRUE))
        return FALSE;
    CMFCBaseTabCtrl* tabs = m_wndSourcePane.GetUnderlyingWindow();
    if (CWnd* first = tabs->GetTabWnd(tabs->GetFirstVisibleTabNum()))
        first->SetWindowText(FrameText("strSourceList"));
    // The plan runner's page lives for the frame's whole life as the source
    // pane's second page: its hot keys and timers need a window of their own.
    if (m_wndSystemPlan.CreatePage(&m_wndSourcePane))
        m_wndSourcePane.GetTabs().AddTab(&m_wndSystemPlan, FrameText("strSystemPlan"), 1, FALSE);
    CWinAppEx* app = AppEx();
    CMFCOutlookBarTabCtrl::EnableAnimation(app ? app->GetInt(L"OutlookAnimation", 1) : 1);
    FillSourceTree();
    return TRUE;
}

BOOL CMainFrame::CreateOutputPane()
{
    if (!CreateOutlookPane(m_wndOutputPane, ID_OUTPUT_PANE, 250, m_wndOutputTree, ID_OUTPUT_TREE,
                           "strOutputList", FALSE))
        return FALSE;
    RefreshOutputTree();
    return TRUE;
}

BOOL CMainFrame::CreateWallScreenBar()
{
    {
        // Filled in with one layout of the frame; docked after it.
        LayoutHold hold(*this);
        if (!m_wndWallScreenBar.CreateEx(this, TBSTYLE_FLAT,
                                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                                         CRect(1, 1, 1, 1), ID_TOOL_BAR)
            || !m_wndWallScreenBar.LoadToolBar(IDR_WALL_SCREEN_BAR, 0, 0, TRUE, 0, 0, IDB_WALL_SCREEN_HOT)) {
            AfxMessageBox(L"Failed to create toolbar\n");
            return FALSE;
        }
        m_wndWallScreenBar.SetWindowText(FrameText("strScreenBarText"));
        m_wndWallScreenBar.EnableTextLabels(TRUE);
        // A button per wall (the bar shows walls 5 and 6 only while the
        // processor has them, ShowWallButtons), then the walls' on/off settings.
        bool renamed = GetLanguageText("WallNewName", "open") == L"1";
        for (int i = 0; i < kWallCount; ++i) {
            CString text;
            if (renamed) {
                char key[32];
                wsprintfA(key, "strScreenWall%d", i + 1);
                text = GetLanguageText("WallNewName", key);
            }
            if (text.IsEmpty())
                text.Format(L"%s%d", FrameText("strScreenWall").GetString(), i + 1);
            m_wndWallScreenBar.SetButtonText(i, text);
        }
        m_wndWallScreenBar.SetButtonText(kWallCount, FrameText("strWallOnOffSet"));
        ShowWallButtons();
    }
    m_wndWallScreenBar.EnableDocking(CBRS_ALIGN_TOP);
    DockPane(&m_wndWallScreenBar);
    return TRUE;
}

BOOL CMainFrame::CreateQuickSceneBar()
{
    {
        // Filled in with one layout of the frame; docked after it.
        LayoutHold hold(*this);
        if (!m_wndQuickSceneBar.CreateEx(this, TBSTYLE_FLAT,
                                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                                         CRect(1, 1, 1, 1), ID_TOOL_BAR)
            || !m_wndQuickSceneBar.LoadToolBar(IDR_QUICK_SCENE_BAR, 0, 0, TRUE, 0, 0, IDB_QUICK_SCENE_HOT))
            return FALSE;
        m_wndQuickSceneBar.SetWindowText(FrameText("strToolBarText"));
        m_wndQuickSceneBar.EnableTextLabels(TRUE);
        CBaseSceneManager* scenes = GetBaseSceneManager();
        for (int i = 0; i < 10; ++i) {
            CSceneHeadInfo* scene = scenes->GetCurWallSceneAt(i);
            CString text;
            if (scene != nullptr)
                text = scene->GetName();
            else
                text.Format(L"%s%d", FrameText("strScene").GetString(), i + 1);
            m_wndQuickSceneBar.SetButtonText(i, text);
        }
        m_wndQuickSceneBar.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadFrameIcon(IDI_QUICK_SCENE_BAR, 16)));
    }
    DockPaneLeftOf(&m_wndQuickSceneBar, &m_wndWallScreenBar);
    return TRUE;
}

CString CMainFrame::AppendOutputCaption(const CString& text, int i)
{
    return WithOutputCaption(GetOutputManager(), text, i);
}

CString CMainFrame::AppendMatrixOutputCaption(const CString& text, int i)
{
    return WithOutputCaption(GetMatrixOutputManager(), text, i);
}

// ---- Trees --------------------------------------------------------------------------------

void CMainFrame::FillSourceTree()
{
    if (m_wndSourceTree.m_hWnd != nullptr)
        m_treePanes.FillSourceTree();
}

void CMainFrame::UpdateSourceTreeTexts()
{
    if (m_wndSourceTree.m_hWnd != nullptr)
        m_treePanes.UpdateSourceTreeTexts();
}

void CMainFrame::RefreshOutputTree()
{
    if (m_wndOutputTree.m_hWnd != nullptr)
        m_treePanes.RefreshOutputTree();
}

void CMainFrame::UpdateOutputTreeTexts()
{
    if (m_wndOutputTree.m_hWnd != nullptr)
        m_treePanes.UpdateOutputTreeTexts();
}

// ---- Scenes -------------------------------------------------------------------------------

CBaseSceneManager* CMainFrame::CurrentSceneStore(int* group) const
{
    CGridView* view = GetGridView();
    if (view != nullptr && view->GetWorkMode() == 1) {
        *group = 0;
        return GetMartixSceneManager();
    }
    *group = view != nullptr ? view->GetCurWall() : 0;
    return GetBaseSceneManager();
}

BOOL CMainFrame::CallScene(int n)
{
    CGridView* view = GetGridView();
    int called = 0;
    if (view != nullptr && view->GetWorkMode() == 1)
        called = GetMartixSceneManager()->CallScene(n);
    else
        called = GetBaseSceneManager()->CallScene(n, view != nullptr ? view->GetCurWall() : 0);
    Invalidate();
    return called != 0;
}

void CMainFrame::UpdateQuickSceneCaptions()
{
    if (m_wndQuickSceneBar.m_hWnd == nullptr)
        return;
    int group = 0;
    CBaseSceneManager* store = CurrentSceneStore(&group);
    for (int n = 1; n <= 10; ++n) {
        CSceneHeadInfo* scene = store->FindScene(n, group);
        CString text;
        if (scene != nullptr)
            text = scene->GetName();
        else
            text.Format(L"%s%d", FrameText("strScene").GetString(), n);
        m_wndQuickSceneBar.SetButtonText(n - 1, text);
        m_wndQuickSceneBar.InvalidateButton(n - 1);
    }
}

// ---- Looks --------------------------------------------------------------------------------

void CMainFrame::OnApplicationLook(UINT id)
{
    CWaitCursor wait;
    m_nAppLook = id;
    // The frame's palette and the toolkit's theme, from the one table of looks.
    ApplyApplicationLook(id);
    if (id >= ID_VIEW_APPLOOK_OFF_2003)
        CDockingManager::SetDockingMode(DT_SMART);
    // The ribbon measures its tabs, groups and captions in the look's fonts
    // and metrics, and its height may change with them: laid out again, it
    // shows what a start in this look shows.
    if (m_wndRibbonBar.GetSafeHwnd() != nullptr) {
        m_wndRibbonBar.RecalcLayout();
        RecalcLayout();
    }
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    if (CWinAppEx* app = AppEx())
        app->WriteInt(L"ApplicationLook", static_cast<int>(id));
}

HICON CMainFrame::LoadFrameIcon(UINT id, int size)
{
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (icon != nullptr)
        m_icons.Add(icon);
    return icon;
}

HICON CMainFrame::PanelIcon(int index)
{
    auto found = m_panelIcons.find(index);
    if (found != m_panelIcons.end())
        return found->second;
    HICON icon = m_PanelImages.GetSafeHandle() != nullptr ? m_PanelImages.ExtractIcon(index) : nullptr;
    if (icon != nullptr) {
        m_icons.Add(icon);
        m_panelIcons.emplace(index, icon);
    }
    return icon;
}
