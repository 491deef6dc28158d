// MainFrmCommands.cpp: the main window's command table — one row per
// command id (or id range) with its handler — the handlers of the commands
// with logic of their own (refresh, zoom, quick scenes, panes, active area,
// output unmapping, mode switch, auto refresh, synchronisation), and the
// snapshot the command rules (CommandRules.h) read; the ribbon's tab
// notices are noted on their way through (MainFrm.cpp).
#include "mainframe/MainFrm.h"

#include "admin/BackupRestoreDlg.h"
#include "admin/LoginDlg.h"
#include "admin/UserDlg.h"
#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "external/DlgShellMode.h"
#include "link/CommunicateManagerScene.h"
#include "link/CommunicateManagerWall.h"
#include "connect/ConnectConfigDlg.h"
#include "mainframe/FrameDialogs.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/NetCameraDlg.h"
#include "media/RecordCardCtrl.h"
#include "preview/DlgRecordSet.h"
#include "overlays/DlgInputLogo.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "ports/Dlg3DSync.h"
#include "ports/DlgIpCardSet.h"
#include "ports/InCutDlg.h"
#include "ports/OnOffScreenSet.h"
#include "ports/PortResetDlg.h"
#include "ports/TestPatternDlg.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/DlgSceneLoopAll.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneLoopCtrl.h"
#include "scenes/SceneLoopDlg.h"
#include "scenes/SceneManagerDlg.h"
#include "startup/InitialManager.h"
#include "wall/DialogSynSet.h"
#include "wall/DlgActiveAreaSet.h"
#include "wall/DlgBlendSet.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndTracker.h"
#include "wall/GridView.h"

namespace {

CString FrameText(const char* key) { return GetLanguageText("MainFrm", key); }

// Passed as the device address by the refresh, by the closing of windows and by the output
// unmapping below.
constexpr UINT kDeviceAddress = CCommunicateCore::kConnectAddress;

// Runs a modal dialog built with the frame as its parent; its result is not used.
template <class Dialog>
void RunDialog(CWnd* parent)
{
    Dialog dialog(parent);
    dialog.DoModal();
}

} // namespace

// ---- The table ------------------------------------------------------------------------------

// One row: a command id or a range of them, and its handler. A range
// handler takes the id; a plain one takes nothing.
struct CMainFrame::CommandRow {
    // Both ends belong to the row. One of the two handler pointers must be set: OnCmdMsg tests the
    // ranged one and otherwise calls the plain one without a null check.
    UINT first;
    UINT last;
    void (CMainFrame::*plain)();
    void (CMainFrame::*ranged)(UINT id);
};

namespace {

using Row = CMainFrame::CommandRow;
// Plain and Range fill in a row so that exactly one handler pointer is set. A plain row has first
// equal to last, which lets FindCommand treat both kinds alike.
constexpr Row Plain(UINT id, void (CMainFrame::*handler)()) { return {id, id, handler, nullptr}; }
constexpr Row Range(UINT first, UINT last, void (CMainFrame::*handler)(UINT)) { return {first, last, nullptr, handler}; }

} // namespace

// Searches the rows in table order and returns the first that contains the id, so a new range that
// overlaps a later row would take over that row's command. The table is static, so the returned
// pointer stays valid and is not the caller's to free.
const CMainFrame::CommandRow* CMainFrame::FindCommand(UINT id)
{
    // The table sits inside a member function because the handlers it names are private members.
    static const CommandRow kCommands[] = {
        Plain(ID_CAPTION_BAR_OPTION, &CMainFrame::OnCaptionBarOption),
        Plain(ID_VIEW_CAPTION_BAR, &CMainFrame::OnViewCaptionBar),
        Plain(ID_VIEW_SOURCE_PANE, &CMainFrame::OnViewSourcePane),
        Plain(ID_SCENE_OPEN, &CMainFrame::OnSceneOpen),
        Plain(ID_SCENE_SAVE, &CMainFrame::OnSceneSave),
        Plain(ID_SCENE_REFRESH, &CMainFrame::OnRefresh),
        Plain(ID_SCENE_LOOP, &CMainFrame::OnSceneLoop),
        Plain(ID_SCENE_EDIT, &CMainFrame::OnSceneEdit),
        Plain(ID_TEST_PATTERN, &CMainFrame::OnTestPattern),
        Plain(ID_BACKUP, &CMainFrame::OnBackup),
        Plain(ID_RESTORE, &CMainFrame::OnRestore),
        Plain(ID_EMPTY_COMMAND_1, &CMainFrame::OnEmptyCommand),
        Plain(ID_USER, &CMainFrame::OnUser),
        Plain(ID_ZOOM_LABEL, &CMainFrame::OnZoomLabel),
        Plain(ID_ZOOM_SLIDER, &CMainFrame::OnZoomSlider),
        Plain(ID_USER_CHANGE, &CMainFrame::OnUserChange),
        Plain(ID_EMPTY_COMMAND_2, &CMainFrame::OnEmptyCommand),
        Range(ID_QUICK_SCENE_FIRST, ID_QUICK_SCENE_LAST, &CMainFrame::OnQuickScene),
        Range(ID_SCENE_CALL_FIRST, ID_SCENE_CALL_LAST, &CMainFrame::OnSceneButton),
        Plain(ID_OUTPUT_MAP, &CMainFrame::OnOutputPane),
        Plain(ID_AUTO_ALIGN, &CMainFrame::OnAutoAlign),
        Plain(ID_EMPTY_COMMAND_3, &CMainFrame::OnEmptyCommand),
        Plain(ID_EMPTY_COMMAND_4, &CMainFrame::OnEmptyCommand),
        Plain(ID_INPUT_CUT, &CMainFrame::OnInputCut),
        Plain(ID_PORT_RESET, &CMainFrame::OnPortReset),
        Plain(ID_POWER_SET, &CMainFrame::OnPowerSettings),
        Plain(ID_VIEW_QUICK_SCENE, &CMainFrame::OnViewQuickSceneBar),
        Plain(ID_SET_ACTIVE_AREA, &CMainFrame::OnSetActiveArea),
        Plain(ID_CANCEL_ACTIVE_AREA, &CMainFrame::OnResetActiveArea),
        Plain(ID_RECORD_SETTINGS, &CMainFrame::OnRecordSettings),
        Plain(ID_CANCEL_OUTPUT_MAP, &CMainFrame::OnUnmapOutputs),
        Plain(ID_IP_CARD_SET, &CMainFrame::OnIpCardSettings),
        Plain(ID_MODE_SWITCH, &CMainFrame::OnModeSwitch),
        Plain(ID_TIMER_REFRESH, &CMainFrame::OnAutoRefresh),
        Plain(ID_BATCH, &CMainFrame::OnBatch),
        Plain(ID_SYNC_TO_BOARD, &CMainFrame::OnSyncToBoard),
        Plain(ID_ASYNC, &CMainFrame::OnAsync),
        Plain(ID_BLEND_SET, &CMainFrame::OnBlendSettings),
        Plain(ID_3D_SYNC_CARD, &CMainFrame::On3DSyncCard),
        Plain(ID_LOGO_SET, &CMainFrame::OnLogo),
        Plain(ID_NETWORK_CAMERA, &CMainFrame::OnNetworkCamera),
        Plain(ID_SYNC_SETTINGS, &CMainFrame::OnSyncSettings),
        Plain(ID_CONNECT, &CMainFrame::OnConnect),
        Plain(ID_VIEW_STATUS_BAR_COMMAND, &CMainFrame::OnViewStatusBar),
    };
    for (const CommandRow& row : kCommands)
        if (id >= row.first && id <= row.last)
            return &row;
    return nullptr;
}

// Serves three kinds of request: running a command, updating a button's state, and asking whether
// a handler exists (pHandlerInfo not null). TRUE means answered and FALSE lets the routing go on,
// so an id unknown to both the table and the rules must come out as FALSE.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view, the frame's message map and the application answer first:
    // a specific entry anywhere wins over the table, and ids in neither
    // stay unhandled (so their buttons are disabled for want of a handler).
    const BOOL bHandled = CFrameWndEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // Questions about a handler are not real notices and are left out. The call stands before the
    // return below so that notices already handled are noted too, along with their answer.
    if (pHandlerInfo == nullptr)
        NoteRibbonTabNotice(nCode, pExtra, bHandled);
    if (bHandled)
        return TRUE;
    // CN_UPDATE_COMMAND_UI is an unsigned constant with the bits of -1, while nCode is a signed
    // int; the cast makes both sides the same type.
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // For an update request pExtra carries the CCmdUI to fill in; without it there is nothing
        // to set, and a mere question about a handler gets no update.
        if (pCmdUI == nullptr || pHandlerInfo != nullptr)
            return FALSE;
        // The snapshot is taken anew for each update request that reaches this line, so whatever
        // is added to CommandState runs once per such request and should stay cheap.
        const CommandUiState ui = FrameCommandUi(nID, CommandState());
        if (!ui.handled)
            return FALSE;
        // Enable and check have three states: a negative value leaves that property of the button
        // untouched, while 0 and above is passed on. A rule can thus set the check mark without
        // deciding whether the button is enabled.
        if (ui.enable >= 0)
            pCmdUI->Enable(ui.enable);
        if (ui.check >= 0)
            pCmdUI->SetCheck(ui.check);
        return TRUE;
    }
    if (static_cast<UINT>(nCode) != CN_COMMAND)
        return FALSE;
    // Running a command and asking for its handler share this lookup, so a button counts as having
    // a handler exactly when its click would find a row.
    const CommandRow* row = FindCommand(nID);
    if (row == nullptr)
        return FALSE;
    // The framework asks this way to decide whether a button without an explicit enabled state
    // should be enabled. The answer is TRUE without running the handler; pmf stays null because
    // the handler comes from the table and not from a message map.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = nullptr;
        return TRUE;
    }
    // The ranged handler is given the id itself, since one row stands for several buttons and the
    // handler works out which one was pressed.
    if (row->ranged != nullptr)
        (this->*row->ranged)(nID);
    else
        (this->*row->plain)();
    return TRUE;
}

// Collects what FrameCommandUi needs in one value, so the rules themselves touch no window.
// Without a view, s.view keeps the values it was constructed with.
FrameCommandState CMainFrame::CommandState() const
{
    FrameCommandState s;
    if (CGridView* view = GetGridView())
        s.view = view->CommandState();
    s.appLook = m_nAppLook;
    // The bars and panes are asked for their visibility only once their window exists; one that
    // has not been created counts as hidden.
    s.sourcePaneVisible = m_wndSourcePane.m_hWnd != nullptr && m_wndSourcePane.IsVisible();
    s.autoAlign = CDrawWndTracker::autoFitting ? 1 : 0;
    s.quickSceneBarVisible = m_wndQuickSceneBar.m_hWnd != nullptr && m_wndQuickSceneBar.IsVisible();
    s.statusBarVisible = m_wndStatusBar.m_hWnd != nullptr && m_wndStatusBar.IsVisible();
    // One number with the scene tours, which set it for the wall shown.
    s.curQuickScene = GetCurrentQuickScene();
    // Scene numbers start at 1 and the array at 0, so scene 1 goes to quickSceneStored[0]. A
    // negative index means that the store has no scene of that number. The group is filled in by
    // the call but not needed here, and the loop relies on getting a store back.
    int group = 0;
    CBaseSceneManager* store = CurrentSceneStore(&group);
    for (int n = 1; n <= kQuickSceneCount; ++n)
        s.quickSceneStored[n - 1] = store->FindCurWallSceneIndex(n) >= 0;
    return s;
}

// ---- Dialogs --------------------------------------------------------------------------------

void CMainFrame::OnSceneOpen()
{
    // Three commands share this dialog and differ only in its first argument: 1 for opening, 0 for
    // saving and 2 for editing.
    CSceneManagerDlg dialog(1, this);
    dialog.DoModal();
}

void CMainFrame::OnSceneSave()
{
    CSceneManagerDlg dialog(0, this);
    dialog.DoModal();
}

void CMainFrame::OnSceneEdit()
{
    CSceneManagerDlg dialog(2, this);
    dialog.DoModal();
}

void CMainFrame::OnSceneLoop()
{
    // Work mode 1, matrix switching, has its own loop dialog; other modes get the one for the
    // walls.
    if (ViewWorkMode() == 1)
        RunDialog<CSceneLoopDlg>(this);
    else
        RunDialog<CDlgSceneLoopAll>(this);
}

void CMainFrame::OnTestPattern() { RunDialog<CTestPatternDlg>(this); }
void CMainFrame::OnBackup() { RunDialog<CBackupAndRestoreDlg>(this); }
void CMainFrame::OnRestore() { RunDialog<CRestoreDlg>(this); }
void CMainFrame::OnUser() { RunDialog<CUserDlg>(this); }
void CMainFrame::OnUserChange() { RunDialog<CLoginDlg>(this); }
void CMainFrame::OnPortReset() { RunDialog<CPortReSetDlg>(this); }
void CMainFrame::OnPowerSettings() { RunDialog<COnOffScreenSet>(this); }
void CMainFrame::OnIpCardSettings() { RunDialog<CDlgIpCardSet>(this); }
// The batch dialog hands the frame a new batch job (GetBatchJob) as it is built.
void CMainFrame::OnBatch() { RunDialog<CDlgShellMode>(this); }
void CMainFrame::OnBlendSettings() { RunDialog<CDlgBlendSet>(this); }
void CMainFrame::On3DSyncCard() { RunDialog<CDlg3DSync>(this); }
void CMainFrame::OnNetworkCamera() { RunDialog<CNetCameraDlg>(this); }
void CMainFrame::OnSyncSettings() { RunDialog<CDialogSynSet>(this); }
// Does nothing on purpose of the table: a row with this handler makes OnCmdMsg answer TRUE, so the
// command counts as handled.
void CMainFrame::OnEmptyCommand() {}

void CMainFrame::OnSetActiveArea()
{
    CGridView* view = GetGridView();
    // The dialog is given a pointer to the view's own page, or null when there is no view.
    CDlgActiveAreaSet dialog(this, view != nullptr ? &view->page : nullptr);
    dialog.DoModal();
}

void CMainFrame::OnRecordSettings()
{
    CDlgRecordSet dialog(static_cast<int>(GetRecordCardCtrl()->cards.size()), this);
    dialog.DoModal();
}

void CMainFrame::OnInputCut() { CInCutDlg::Show(this, m_pInCutDlg); }

// The logo dialog runs only when some source can carry a logo; otherwise
// it says so (string 109).
void CMainFrame::OnLogo() { OpenInputLogoDialog(this); }

void CMainFrame::OnConnect()
{
    CConnectConfigDlg dialog(this);
    // Only OK starts the initial manager; leaving the dialog in another way starts nothing.
    if (dialog.DoModal() == IDOK)
        GetInitialManager()->Start();
}

// ---- Captions and panes -----------------------------------------------------------------------

void CMainFrame::OnCaptionBarOption() { AfxMessageBox(L"CaptionBar Option!", MB_OK); }

void CMainFrame::OnViewCaptionBar() { RecalcLayout(FALSE); }

// Shows a hidden pane or hides a shown one, then lays the frame out again.
void CMainFrame::TogglePane(CBasePane& pane)
{
    if (pane.m_hWnd == nullptr)
        return;
    // The two FALSE arguments mean at once rather than delayed, and without activating the pane.
    // Since the change is immediate, the frame can be laid out right after it.
    pane.ShowPane(!pane.IsVisible(), FALSE, FALSE);
    RecalcLayout();
}

void CMainFrame::OnViewSourcePane() { TogglePane(m_wndSourcePane); }
void CMainFrame::OnViewQuickSceneBar() { TogglePane(m_wndQuickSceneBar); }
// The status bar's check box in the ribbon's view panel.
void CMainFrame::OnViewStatusBar() { TogglePane(m_wndStatusBar); }

// The output pane is created on first use and only toggled afterwards. A new pane takes room from
// the view, so the view is laid out and its wall redrawn; if the creation fails nothing else
// happens.
void CMainFrame::OnOutputPane()
{
    if (m_wndOutputPane.m_hWnd != nullptr) {
        TogglePane(m_wndOutputPane);
        return;
    }
    if (CreateOutputPane()) {
        if (CGridView* view = GetGridView()) {
            view->RecalcLayout();
            view->RefreshWall();
        }
    }
}

// The flag is a static member shared by the trackers, and CommandState reads it back for the
// command rules. Flipping it moves no window by itself.
void CMainFrame::OnAutoAlign() { CDrawWndTracker::autoFitting = !CDrawWndTracker::autoFitting; }

// ---- Scenes ---------------------------------------------------------------------------------

void CMainFrame::OnSceneButton(UINT id) { CallScene(static_cast<int>(id) - (ID_SCENE_CALL_FIRST - 1)); }

void CMainFrame::OnQuickScene(UINT id)
{
    CWaitCursor wait;
    // The button's offset in the id range gives the scene: ID_QUICK_SCENE_FIRST is scene 1, and
    // ID_QUICK_SCENE_FIRST + 3 is scene 4.
    const int n = static_cast<int>(id - ID_QUICK_SCENE_FIRST) + 1;
    int group = 0;
    // An empty place is caught here with a message, because CallScene does not check that the
    // scene exists.
    if (CurrentSceneStore(&group)->FindCurWallSceneIndex(n) == -1) {
        MessageBox(FrameText("strMessBox7"), L"", MB_OK);
        return;
    }
    // A call the processor refused changes nothing shown, its button's
    // check included.
    if (!CallScene(n))
        return;
    // The number is stored before the redraw because CommandState passes it to the command rules
    // as the current quick scene.
    SetCurrentQuickScene(n);
    RedrawQuickSceneButtons();
}

void CMainFrame::RedrawQuickSceneButtons()
{
    if (m_wndQuickSceneBar.m_hWnd == nullptr)
        return;
    // The quick scenes are the bar's first buttons. The second limit keeps the index valid when
    // the bar holds fewer than kQuickSceneCount.
    for (int i = 0; i < kQuickSceneCount && i < m_wndQuickSceneBar.GetCount(); ++i)
        m_wndQuickSceneBar.InvalidateButton(i);
}

// Refreshes what is shown from the processor. Matrix mode leaves this to its scene manager by
// calling scene 0; wall mode reads the current wall's windows into a buffer and loads them into
// the page. Does nothing without a view.
void CMainFrame::OnRefresh()
{
    CGridView* view = GetGridView();
    if (view == nullptr)
        return;
    if (view->GetWorkMode() == 1) {
        GetMartixSceneManager()->CallScene(0);
        return;
    }
    const int wall = view->GetCurWall();
    // The command allocates the array and hands it over, so this method must release it. Starting
    // from null keeps the delete[] below valid when the command fails before allocating.
    int* values = nullptr;
    int count = 0;
    const int result =
        GetSceneCommandSet()->CallSceneReadNames(kDeviceAddress, 1, 0, values, count, 1, 1, wall, 0);
    // Result 0 is success. After a failed read the page keeps the windows it has, and the view is
    // not laid out again.
    if (result == 0)
        view->page.LoadWindowsFromBuffer(values, count, wall);
    // Runs after a failure too, and only once the page has read the values.
    delete[] values;
    if (result == 0)
        view->RecalcLayout();
}

// ---- Zoom -----------------------------------------------------------------------------------

CMFCRibbonSlider* CMainFrame::ZoomSlider()
{
    // The status bar's extended elements are the zoom label at 0 and the slider at 1, so at least
    // two must exist. The result is null when the slider is not there or the element is of another
    // type, and callers have to test it.
    return m_wndStatusBar.GetExCount() > 1 ? dynamic_cast<CMFCRibbonSlider*>(m_wndStatusBar.GetExElement(1))
                                           : nullptr;
}

void CMainFrame::OnZoomLabel()
{
    if (CGridView* view = GetGridView())
        view->RecalcLayout();
}

void CMainFrame::OnZoomSlider()
{
    CMFCRibbonSlider* slider = ZoomSlider();
    CGridView* view = GetGridView();
    if (slider == nullptr || view == nullptr)
        return;
    const int position = slider->GetPos();
    // In matrix mode the position is a zoom level, not a percentage, so it goes to the view
    // unchanged and the percent label, hidden in that mode, is left alone.
    if (view->GetWorkMode() == 1) {
        view->SetZoomLevel(position);
        return;
    }
    // In wall mode the position is a percentage: 45 gives the scale 0.45 and the label "45.0%".
    // The format pads to four characters, so 5 shows as " 5.0%" and the label keeps its width
    // below 100.
    view->SetScale(position / 100.0);
    if (CMFCRibbonBaseElement* label = m_wndStatusBar.GetExElement(0)) {
        CString text;
        text.Format(L"%4.1f%%", static_cast<double>(position));
        label->SetText(text);
    }
    m_wndStatusBar.RecalcLayout();
}

// ---- Active area and outputs ------------------------------------------------------------------

void CMainFrame::OnResetActiveArea()
{
    CGridView* view = GetGridView();
    if (view == nullptr)
        return;
    // Acts on the current wall only, and returns without a message when that wall has no active
    // area.
    const int wall = view->GetCurWall();
    if (!view->IsActiveAreaOn(wall))
        return;
    CWallCommandSet* link = GetWallCommandSet();
    const CString caption = FrameText("strMessBox9");
    // An area of four zeros is what takes the active area away. The processor is asked first, and
    // the windows, the flag and the origin are changed only when it answers 0, so a refusal leaves
    // the local state as it was.
    if (link->SetActiveArea(wall, 0, 0, 0, 0) != 0) {
        MessageBox(FrameText("strMessBox10"), caption, MB_OK | MB_ICONERROR);
    } else {
        link->CloseWindow(kDeviceAddress, 1, 0, wall);
        view->page.DeleteAllWindows(wall);
        SendCloseWindow(0);
        view->SetActiveAreaOn(wall, 0);
        view->ResetActiveAreaOrigin(wall);
        MessageBox(FrameText("strMessBox8"), caption, MB_OK | MB_ICONINFORMATION);
    }
    view->RefreshWall();
}

void CMainFrame::OnUnmapOutputs()
{
    CGridView* view = GetGridView();
    if (view == nullptr)
        return;
    const int wall = view->GetCurWall();
    // Outputs can be unmapped only from a wall without windows. The text belongs to the tree's
    // section of the language file, not to the frame's.
    if (view->page.GetWindowCount(wall) >= 1) {
        MessageBox(GetLanguageText("ZelTreeCtrl", "strMessBox10"), L"", MB_OK);
        return;
    }
    if (MessageBox(FrameText("strMessBox13"), nullptr, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CScreenArray* screens = view->page.GetScreenArray(wall);
    COutputManager* outputs = GetOutputManager();
    // A wall without a screen array skips the loop, but the wall and the tree are still refreshed
    // below.
    for (INT_PTR i = 0; screens != nullptr && i < screens->GetSize(); ++i) {
        CDrawScreenObj* screen = screens->GetAt(i);
        // The lookup needs the port the screen is still mapped to, so it must come before
        // SetOutPort(-1). A port the output manager does not know gives a negative index; the
        // screen is unmapped all the same.
        const int index = outputs->FindIndexByPortCode(static_cast<UINT>(screen->outputPort));
        if (index >= 0) {
            // The flag and the wall index are cleared together so that the output manager no
            // longer counts this output as belonging to a wall.
            outputs->SetAssignedFlag(index, 0);
            outputs->SetWallIndex(index, -1);
        }
        screen->SetOutPort(-1);
        // The record is filled after the port was cleared and so carries the screen's new port
        // value, with its number and place unchanged. Fields not set below stay zero.
        tagSpliceScreen record{};
        record.number = screen->number;
        record.outputPort = screen->outputPort;
        const ScreenRect rect = screen->GetRect();
        record.left = rect.X;
        record.top = rect.Y;
        // Right and bottom are the last pixels inside the screen, hence the -1: a screen at X 1920
        // with a width of 1920 runs from 1920 to 3839.
        record.right = rect.X + rect.Width - 1;
        record.bottom = rect.Y + rect.Height - 1;
        GetWallCommandSet()->SetOutputParams(kDeviceAddress, 1, wall, record);
    }
    // Both the wall and the output tree show which outputs are mapped, so both are brought up to
    // date.
    view->RefreshWall();
    RefreshOutputTree();
}

// ---- Work mode --------------------------------------------------------------------------------

void CMainFrame::OnModeSwitch()
{
    CGridView* view = GetGridView();
    if (view == nullptr)
        return;
    // Mode 1 becomes 2, and anything else becomes 1. The view gets the new mode before the rest,
    // because the scene panel, the captions and the scene store chosen below depend on it.
    const int mode = view->GetWorkMode() == 1 ? 2 : 1;
    view->SetWorkMode(mode);
    CRecordCardCtrl* cards = GetRecordCardCtrl();
    // An open preview pane is put away first, whichever mode comes next. The frame is laid out
    // before the view so that the view measures the room the pane has given back.
    if (cards->previewMode == 1 && m_wndPreviewPane.m_hWnd != nullptr && m_wndPreviewPane.IsVisible()) {
        m_wndPreviewPane.ShowPane(FALSE, FALSE, FALSE);
        cards->previewMode = 4;
        view->page.HideVideoWindows();
        RecalcLayout();
        m_bPreviewShown = 0;
        view->RecalcLayout();
        view->RefreshWall();
    }
    RefreshScenePanel();
    CMFCRibbonSlider* slider = ZoomSlider();
    CMFCRibbonBaseElement* label = m_wndStatusBar.GetExCount() > 0 ? m_wndStatusBar.GetExElement(0) : nullptr;
    // The matrix page zooms in levels 1 to 3, the wall in percent.
    auto SetSlider = [slider](int low, int high, int position) {
        if (slider == nullptr)
            return;
        slider->SetZoomButtons();
        // The range is set before the position because the slider keeps its position within the
        // range: 10 set while the range is still 1 to 3 would end up as 3.
        slider->SetRange(low, high);
        slider->SetZoomIncrement(1);
        slider->SetPos(position, TRUE);
    };
    if (mode == 1) {
        if (m_wndSourceTree.m_hWnd != nullptr)
            m_wndSourcePane.ShowPane(FALSE, FALSE, FALSE);
        view->ShowSwitchPage(true);
        m_wndQuickSceneBar.ShowPane(FALSE, FALSE, FALSE);
        m_wndWallScreenBar.ShowPane(FALSE, FALSE, FALSE);
        // The matrix level is a static member of the view, so a return to matrix mode shows the
        // level last used.
        SetSlider(1, 3, CGridView::zoomLevel);
        // The label shows a percentage, which has no meaning for the matrix levels, so it is
        // hidden here and shown again in wall mode.
        if (label != nullptr)
            label->SetVisible(FALSE);
        if (m_wndOutputPane.m_hWnd != nullptr)
            m_wndOutputPane.ShowPane(FALSE, FALSE, FALSE);
        if (m_wndPreviewPane.m_hWnd != nullptr)
            m_wndPreviewPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndStatusBar.Invalidate();
    } else {
        // The two tool bars and the source pane return even if the operator had hidden them before
        // the switch. The output and preview panes stay hidden until their own commands show them.
        m_wndQuickSceneBar.ShowPane(TRUE, FALSE, FALSE);
        m_wndWallScreenBar.ShowPane(TRUE, FALSE, FALSE);
        m_wndSourcePane.ShowPane(TRUE, FALSE, FALSE);
        view->ShowSwitchPage(false);
        // The wall slider starts at 10 on a scale of 0 to 100 after each switch, not at its
        // earlier position.
        SetSlider(0, 100, 10);
        if (label != nullptr)
            label->SetVisible(TRUE);
    }
    UpdateQuickSceneCaptions();
    RefreshScenePanel();
    ShowModeSwitchCaption();
    cards->previewMode = 4;
    view->page.HideVideoWindows();
    // The label's visibility and the slider's range have changed, so the status bar places its
    // elements anew before the frame is laid out with the new set of panes.
    m_wndStatusBar.RecalcLayout();
    RecalcLayout();
    view->Invalidate();
}

// ---- Auto refresh and synchronisation -----------------------------------------------------------

void CMainFrame::OnAutoRefresh()
{
    // The flag is flipped first and then decides the branch: 1 asks for the interval and may start
    // the timer, 0 stops it.
    m_nAutoRefreshOn = m_nAutoRefreshOn ? 0 : 1;
    CMFCRibbonBaseElement* button = m_wndRibbonBar.FindByID(ID_TIMER_REFRESH);
    if (m_nAutoRefreshOn) {
        CDlgTimerSet dialog(this);
        // Without a link there is nothing to refresh: no timer, and the
        // button keeps offering to start one.
        if (dialog.DoModal() == IDOK && LinkState != kLinkNone) {
            // The period is worked out after the dialog has closed, so it uses the interval as it
            // stands then. SetTimer takes milliseconds, hence the conversion.
            SetTimer(TIMER_AUTO_REFRESH, AutoRefreshPeriodMs(m_nAutoRefreshInterval), nullptr);
            // The ribbon may not hold this button, in which case FindByID gave null and only the
            // timer changes.
            if (button != nullptr)
                button->SetText(FrameText("strCancelTimerRefresh"));
        }
    } else {
        KillTimer(TIMER_AUTO_REFRESH);
        if (button != nullptr)
            button->SetText(FrameText("strTimerRefresh"));
    }
    m_wndRibbonBar.RedrawWindow();
}

void CMainFrame::SetSyncTarget(int target)
{
    if (m_nSyncMode == target)
        return;
    // Recording the mode only on result 0 matters for the test above: were a refused target
    // stored, choosing the same command again would return early and never reach the processor.
    if (GetWallCommandSet()->SetSync(1, target, -1, -1) == 0)
        m_nSyncMode = target;
}

void CMainFrame::OnSyncToBoard() { SetSyncTarget(2); }

void CMainFrame::OnAsync() { SetSyncTarget(0); }
