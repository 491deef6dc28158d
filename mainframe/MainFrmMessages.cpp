// MainFrmMessages.cpp: CMainFrame's message map — the read-out and scene
// messages, the ribbon's category change, the link-check and auto-refresh
// timers, close (which stops the preview channels) and minimum size — and
// the wait box and zoom indicator the other subsystems call.
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "link/CommunicateManagerCore.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/core/MessageBox.h"
#include "ports/InputConfigDlg.h"
#include "ports/OutputConfigDlg.h"
#include "startup/InitialManager.h"
#include "wall/GridView.h"

#include <memory>

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_INIT_STAGE_DONE, OnInitStageDone)
    ON_MESSAGE(WM_SCENES_LOADED, OnScenesLoaded)
    ON_MESSAGE(WM_SHOW_PORT_HELP, OnShowPortHelp)
    ON_MESSAGE(WM_START_ECHO, OnStartEcho)
    ON_MESSAGE(WM_RECORD_CARDS_READY, OnRecordCardsReady)
    ON_MESSAGE(WM_CLOSE_ECHO, OnCloseEcho)
    ON_MESSAGE(WM_RTSP_ERRORS, OnRtspErrors)
    ON_MESSAGE(WM_REBUILD_VIDEO_WINDOWS, OnRebuildVideoWindows)
    ON_MESSAGE(WM_PLACE_PREVIEW_WINDOWS, OnPlacePreviewWindows)
    ON_MESSAGE(WM_RUN_ON_WINDOW_THREAD, OnRunOnWindowThread)
    ON_MESSAGE(WM_POST_ON_WINDOW_THREAD, OnPostOnWindowThread)
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, OnRibbonCategoryChanged)
    ON_REGISTERED_MESSAGE(AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM, OnHighlightRibbonListItem)
    ON_COMMAND_RANGE(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_OFF_2007_AQUA, OnApplicationLook)
    ON_COMMAND_RANGE(ID_WALL_SCREEN_FIRST, ID_WALL_SIX, OnSelectWall)
    ON_COMMAND(ID_WALL_ON_OFF_SET, OnWallOnOffSettings)
    ON_COMMAND(ID_WALL_POWER, OnWallPower)
    ON_COMMAND(ID_SNAP_TO_WINDOW, OnSnapToWindows)
    ON_COMMAND(ID_SNAP_TO_GRID, OnSnapToGridLines)
    ON_COMMAND(ID_SNAP_TO_BOTH, OnSnapToWindowsAndGridLines)
    ON_COMMAND(ID_INPUT_SETUP, OnInputSetup)
    ON_COMMAND(ID_OUTPUT_SETUP, OnOutputSetup)
    ON_COMMAND(ID_SCENE_LOAD, OnLoadScenes)
    ON_COMMAND(ID_PREVIEW_WINDOW, OnPreviewWindow)
    ON_COMMAND(ID_SYNC_TO_SCREEN, OnSyncToScreen)
    ON_COMMAND(ID_ECHO_WINDOW, OnEchoWindow)
    ON_COMMAND(ID_ECHO_SETTINGS, OnEchoSettings)
    ON_COMMAND(ID_POWER_ON, OnScreensOn)
    ON_COMMAND(ID_POWER_OFF, OnScreensOff)
    ON_COMMAND(ID_ABOUT, OnAbout)
END_MESSAGE_MAP()

// ---- Messages from the read-out and the scene workers ----------------------------------

LRESULT CMainFrame::OnInitStageDone(WPARAM, LPARAM)
{
    CInitialManager* readout = GetInitialManager();
    readout->EndStage();
    if (m_closeAfterStage) {
        if (!readout->IsStageRunning())
            PostMessage(WM_CLOSE);
        return 0;
    }
    ShowWallButtons();
    UpdateQuickSceneCaptions();
    RefreshScenePanel();
    int level = GetLoggedInUserLevel();
    if (level != 3 && level != 5)
        RebuildDeviceRibbon();
    // The commands' states follow what the read-out found at once, as the
    // wait box goes: the idle pass that otherwise brings them up to date
    // waits for a quiet queue, which a large read-out's redraws hold off
    // for seconds.
    SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    SendIdleUpdateToDescendants(TRUE);
    return 0;
}

LRESULT CMainFrame::OnScenesLoaded(WPARAM, LPARAM)
{
    UpdateQuickSceneCaptions();
    RefreshScenePanel();
    return 0;
}

LRESULT CMainFrame::OnShowPortHelp(WPARAM, LPARAM)
{
    m_treePanes.OnShowPortHelp();
    return 0;
}

LRESULT CMainFrame::OnRibbonCategoryChanged(WPARAM, LPARAM)
{
    m_tabChanging = FALSE;  // the change is over, whoever made it
    int index = m_wndRibbonBar.GetCategoryIndex(m_wndRibbonBar.GetActiveCategory());
    // The panes are shown and hidden first and the frame laid out once
    // afterwards: laid out after each pane, the view was sized twice (wider
    // with neither pane, then narrower again), each time placing the wall
    // and showing and hiding its scroll bars.
    BOOL created = FALSE;
    {
        LayoutHold hold(*this);
        if (index == 1) {
            m_wndSourcePane.ShowPane(FALSE, FALSE, FALSE);
            if (m_wndOutputPane.m_hWnd == nullptr) {
                created = CreateOutputPane();
            } else {
                m_wndOutputPane.ShowPane(TRUE, FALSE, FALSE);
                RecalcLayout();
            }
        } else {
            m_wndSourcePane.ShowPane(TRUE, FALSE, FALSE);
            if (m_wndOutputPane.m_hWnd != nullptr)
                m_wndOutputPane.ShowPane(FALSE, FALSE, FALSE);
            RecalcLayout();
        }
    }
    // A new output pane: the wall is fitted to the view it leaves.
    if (created) {
        if (CGridView* view = GetGridView()) {
            view->RecalcLayout();
            view->RefreshWall();
        }
    }
    return 0;
}

LRESULT CMainFrame::OnHighlightRibbonListItem(WPARAM, LPARAM) { return 0; }

// ---- Timers, close, size ----------------------------------------------------------------

void CMainFrame::OnLinkCheckTimer()
{
    CCommunicateCore* link = GetCommunicateCore();
    if (!link->IsConnected()) {
        KillTimer(TIMER_LINK_CHECK);
        return;
    }
    // The check answers at once (it sends nothing): it runs here.
    OnLinkCheckResult(linkProbe ? linkProbe() : link->CheckLink());
}

void CMainFrame::OnLinkCheckResult(int good)
{
    CCommunicateCore* link = GetCommunicateCore();
    if (!link->IsConnected()) {
        KillTimer(TIMER_LINK_CHECK);
        return;
    }
    if (good) {
        m_nLinkFailures = 0;
        return;
    }
    if (++m_nLinkFailures >= kLinkFailuresBeforeDisconnect) {
        KillTimer(TIMER_LINK_CHECK);
        link->Disconnect();
        AfxMessageBox(GetLanguageText("MainFrm", "strMessBox3"), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnAutoRefreshTimer()
{
    // Runs when it fires, a stage or not: the link takes the exchanges one
    // after the other.
    SendMessage(WM_COMMAND, ID_SCENE_REFRESH, 0);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_LINK_CHECK)
        OnLinkCheckTimer();
    else if (nIDEvent == TIMER_AUTO_REFRESH)
        OnAutoRefreshTimer();
    Default();
}

void CMainFrame::OnClose()
{
    // Destroyed now, this window (and its wait box with it) would go from
    // under the box's modal loop further up this thread's stack, and from
    // under a stage's thread that still sends to it: the window leaves the
    // screen at once, the box ends, and the close comes again when the loop
    // has unwound and no stage runs (at the stage's end, WM_INIT_STAGE_DONE).
    const bool boxRunning = m_waitBox.m_hWnd != nullptr && ::IsWindow(m_waitBox.m_hWnd);
    const bool stageRunning = InitialManagerExists() && GetInitialManager()->IsStageRunning();
    if (boxRunning || stageRunning) {
        m_closeAfterStage = true;
        ShowWindow(SW_HIDE);
        if (boxRunning)
            CloseWaitBox();
        if (!stageRunning)
            PostMessage(WM_CLOSE);
        return;
    }
    // Every record card's RTSP channel ends, each waited for, before the
    // windows it draws into go away.
    if (GetPreviewDecoderReady()) {
        const int cards = GetRecordCardCtrl()->cardCount;
        for (int i = 0; i < cards && i < kRtspChannelCount; ++i)
            StopRtspChannel(static_cast<unsigned>(i));
    }
    CFrameWndEx::OnClose();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = 800;
    lpMMI->ptMinTrackSize.y = 600;
    Default();
}

// ---- Wait box ------------------------------------------------------------------------------

BOOL CMainFrame::ShowWaitMessage(BOOL show, const CString& text)
{
    m_waitBox.SetMessageText(text);
    HWND box = m_waitBox.m_hWnd;
    if (!show) {
        if (box != nullptr && ::IsWindow(box))
            ::SendMessageW(box, WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (box != nullptr && ::IsWindow(box)) {
        m_waitBox.SetMessageText(text);
        return TRUE;
    }
    // A closing window opens no box again (a transfer reopens it until done).
    if (m_closeAfterStage)
        return TRUE;
    // While a read-out stage or a transfer runs the box is the window
    // thread's: the stage's worker that comes before it opens (or after the
    // operator closed it) leaves only its text, never a box of its own that
    // nothing would close. Outside them a worker runs the box itself, until
    // the window's thread closes it (the backup and the restore keep it up so
    // while the window's thread does their work).
    if (m_hWnd != nullptr && ::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId()
        && InitialManagerExists() && GetInitialManager()->IsStageRunning())
        return TRUE;
    INT_PTR result = m_waitBox.DoModal();
    return result == IDOK || result == IDCANCEL ? FALSE : TRUE;
}

void CMainFrame::ShowWaitResult(const CString& text)
{
    m_waitBox.SetMessageText(text);
    HWND box = m_waitBox.m_hWnd;
    if (box == nullptr || !::IsWindow(box))
        return;
    // The box's timer belongs to the thread that runs the box (the window's,
    // or a worker's that holds it up): another thread asks that one.
    if (::GetWindowThreadProcessId(box, nullptr) != ::GetCurrentThreadId()) {
        ::SendMessageW(box, CWaittingMsg::kStopAnimationMessage, 0, 0);
        return;
    }
    m_waitBox.StopAnimation();
}

void CMainFrame::RunOnWindowThread(const std::function<void()>& call)
{
    if (m_hWnd == nullptr || ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId())
        call();
    else
        ::SendMessageW(m_hWnd, WM_RUN_ON_WINDOW_THREAD, 0, reinterpret_cast<LPARAM>(&call));
}

LRESULT CMainFrame::OnRunOnWindowThread(WPARAM, LPARAM lParam)
{
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
}

void CMainFrame::PostToWindowThread(std::function<void()> call)
{
    auto* queued = new std::function<void()>(std::move(call));
    if (m_hWnd == nullptr || !::PostMessageW(m_hWnd, WM_POST_ON_WINDOW_THREAD, 0, reinterpret_cast<LPARAM>(queued)))
        delete queued;
}

LRESULT CMainFrame::OnPostOnWindowThread(WPARAM, LPARAM lParam)
{
    std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
    (*call)();
    return 0;
}

bool CMainFrame::IsWaitMessageVisible()
{
    HWND box = m_waitBox.m_hWnd;
    return box != nullptr && ::IsWindow(box) && ::IsWindowVisible(box);
}

void CMainFrame::CloseWaitBox()
{
    if (m_waitBox.m_hWnd != nullptr && ::IsWindow(m_waitBox.m_hWnd))
        m_waitBox.EndDialog(0);
}

// ---- Zoom indicator --------------------------------------------------------------------

void CMainFrame::SetZoomIndicator(double zoom)
{
    auto* slider = m_wndStatusBar.GetExCount() > 1 ? dynamic_cast<CMFCRibbonSlider*>(m_wndStatusBar.GetExElement(1))
                                                   : nullptr;
    if (slider == nullptr)
        return;
    int position = static_cast<int>(zoom * 100);
    if (position < 10)
        position = 10;
    if (position > 100)
        position = 100;
    slider->SetPos(position, TRUE);
    CMFCRibbonBaseElement* label = m_wndStatusBar.GetExElement(0);
    if (label == nullptr)
        return;
    CString text;
    text.Format(L"%4.1f%%", zoom * 100);
    label->SetText(text);
    m_wndStatusBar.RecalcLayout();
    m_wndStatusBar.RedrawWindow();
}

// ---- Port configuration -----------------------------------------------------------------

void CMainFrame::OnInputSetup()
{
    CInputConfigDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnOutputSetup()
{
    COutputConfigDlg dialog(this, [this](const CString& text, int id, bool matrix) {
        return matrix ? AppendMatrixOutputCaption(text, id) : AppendOutputCaption(text, id);
    });
    dialog.DoModal();
}
