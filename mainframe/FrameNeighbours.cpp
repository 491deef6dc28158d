// FrameNeighbours.cpp: what the layers below ask of the main window, given to
// them while the window exists — the read-out's windows (wait box, trees,
// synchronisation mode, link-check timer, calls on the window's thread), the
// backup and restore dialogs' neighbours (wait box, wall layouts, switch
// page, port trees), the connection dialog's (which also stops the record
// cards' previews) and the scene dialogs' host.
#include "mainframe/MainFrm.h"

#include "admin/BackupRestoreDlg.h"
#include "connect/ConnectConfigDlg.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "ports/OnOffScreenSet.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneDialogHost.h"
#include "startup/InitialManager.h"
#include "wall/GridView.h"

namespace {

class CFrameReadoutWindows : public CReadoutWindows {
public:
    BOOL ShowWaitMessage(BOOL show, const CString& text) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->ShowWaitMessage(show, text) : TRUE;
    }
    void ShowWaitResult(const CString& text) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowWaitResult(text);
    }
    void RunOnWindowThread(const std::function<void()>& call) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RunOnWindowThread(call);
        else
            call();
    }
    void PostToWindowThread(std::function<void()> call) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->PostToWindowThread(std::move(call));
    }
    void FillSourceTree() override
    {
        RunOnWindowThread([] {
            if (CMainFrame* frame = GetMainFrame())
                frame->FillSourceTree();
        });
    }
    void RefreshOutputTree() override
    {
        RunOnWindowThread([] {
            if (CMainFrame* frame = GetMainFrame())
                frame->RefreshOutputTree();
        });
    }
    void SetSyncMode(int mode) override
    {
        RunOnWindowThread([mode] {
            if (CMainFrame* frame = GetMainFrame())
                frame->m_nSyncMode = mode;
        });
    }
    void ArmLinkCheck() override
    {
        RunOnWindowThread([] {
            if (CMainFrame* frame = GetMainFrame())
                frame->SetTimer(TIMER_LINK_CHECK, CMainFrame::linkCheckPeriod, nullptr);
        });
    }
    HWND GetSourceTreeHandle() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetSourceTree().m_hWnd : nullptr;
    }
};

CFrameReadoutWindows g_readoutWindows;

// The scene dialogs' host: the ribbon's scene lists, the quick-scene bar's
// captions and the frame's scene call. The wait box stays the built-in
// one, which also ends a box whose hide came before it opened.
class CFrameSceneDialogHost : public CSceneDialogHost {
public:
    void RefreshScenePanel() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RunOnWindowThread([frame] { frame->RefreshScenePanel(); });
    }
    void SetQuickSceneText(int index, const CString& text) override
    {
        CSceneDialogHost::SetQuickSceneText(index, text);
        CMainFrame* frame = GetMainFrame();
        if (frame == nullptr || index < 0 || index >= kQuickSceneButtons)
            return;
        frame->RunOnWindowThread([frame, index, text] {
            CMYToolBar& bar = frame->GetQuickSceneBar();
            if (bar.m_hWnd == nullptr || index >= bar.GetCount())
                return;
            bar.SetButtonText(index, text);
            bar.InvalidateButton(index);
        });
    }
    CString GetQuickSceneText(int index) override
    {
        CMainFrame* frame = GetMainFrame();
        if (frame == nullptr || frame->GetQuickSceneBar().m_hWnd == nullptr || index < 0
            || index >= frame->GetQuickSceneBar().GetCount())
            return CSceneDialogHost::GetQuickSceneText(index);
        return frame->GetQuickSceneBar().GetButtonText(index);
    }
    void CallScene(int number) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->CallScene(number);
        else
            CSceneDialogHost::CallScene(number);
    }
};

CFrameSceneDialogHost g_sceneDialogHost;

// ---- Backup and restore

void BackupShowWait(BOOL show, const CString& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowWaitMessage(show, text);
}

void BackupShowResult(const CString& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowWaitResult(text);
}

void BackupReadWallLayout() { GetInitialManager()->ReadWallLayout(); }

void BackupRedrawSwitchPage()
{
    if (CGridView* view = GetGridView())
        view->RedrawSwitchPage();
}

void BackupRefreshTrees()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->RefreshOutputTree();
        frame->FillSourceTree();
    }
}

// ---- Connection dialog

void PrepareForDeviceChange()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->SendMessage(WM_COMMAND, ID_WALL_SCREEN_FIRST, 0);
    if (CGridView* view = GetGridView())
        view->syncUpdateDone = 0;
    // The old processor's record cards stream no more once it is left.
    frame->StopRecordPreview();
}

bool SetStatusText(const CString& text)
{
    CMainFrame* frame = GetMainFrame();
    CMFCRibbonBaseElement* first = frame && frame->GetStatusBar().GetCount() > 0
                                       ? frame->GetStatusBar().GetElement(0)
                                       : nullptr;
    if (!first)
        return false;
    first->SetText(text);
    return true;
}

// After a connect or disconnect: the status bar laid out for its new text,
// then the switch page drawn for the processor now (or no longer) there.
void AfterStatusChange()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->GetStatusBar().RecalcLayout();
        frame->GetStatusBar().RedrawWindow();
    }
    if (CGridView* view = GetGridView())
        view->RedrawSwitchPage();
}

void ReloadForDevice()
{
    GetBaseSceneManager()->Reload();
    GetMartixSceneManager()->Reload();
    if (CMainFrame* frame = GetMainFrame())
        frame->GetRibbonBar().RecalcLayout();
}

// The connected device's type fixed the work mode: the view takes "mode",
// then the mode switch flips it and shows the bars and panes of the result.
void FixWorkMode(int mode)
{
    CMainFrame* frame = GetMainFrame();
    CGridView* view = GetGridView();
    if (!frame || !view)
        return;
    view->SetWorkMode(mode);
    frame->OnModeSwitch();
}

void RebuildRibbon()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->RebuildDeviceRibbon();
}

} // namespace

void CMainFrame::RegisterNeighbours()
{
    SetReadoutWindows(&g_readoutWindows);
    SetSceneDialogHost(&g_sceneDialogHost);

    BackupNeighbours backup;
    backup.showWaitMessage = BackupShowWait;
    backup.showWaitResult = BackupShowResult;
    backup.readWallLayout = BackupReadWallLayout;
    backup.redrawSwitchPage = BackupRedrawSwitchPage;
    backup.refreshPortTrees = BackupRefreshTrees;
    SetBackupNeighbours(backup);

    ConnectDialogNeighbours connect;
    connect.prepareForDeviceChange = PrepareForDeviceChange;
    connect.setStatusText = SetStatusText;
    connect.afterStatusChange = AfterStatusChange;
    connect.reloadForDevice = ReloadForDevice;
    connect.fixWorkMode = FixWorkMode;
    connect.rebuildDeviceRibbon = RebuildRibbon;
    connect.runLoopSerialDialog = RunLoopComDialog;
    connect.userLevel = GetLoggedInUserLevel;
    SetConnectDialogNeighbours(connect);
}

void CMainFrame::UnregisterNeighbours()
{
    if (GetReadoutWindows() == &g_readoutWindows)
        SetReadoutWindows(nullptr);
    if (GetSceneDialogHost() == &g_sceneDialogHost)
        SetSceneDialogHost(nullptr);
    SetBackupNeighbours(BackupNeighbours{});
    SetConnectDialogNeighbours(ConnectDialogNeighbours{});
}
