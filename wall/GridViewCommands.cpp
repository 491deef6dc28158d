// GridViewCommands.cpp: the wall view's own commands (new, close, clear,
// layers, lock all, grid lines, language switch) and the enable/check rules
// of the ribbon buttons it answers, applied from one state snapshot.
//
// The layout plan (ID_SPLIT_SET), window properties (ID_WINDOW_PROPERTY) and
// screen wall settings (ID_SCREEN_WALL_SET) open the wall dialogs, which
// connect those commands.
#include "wall/GridView.h"

#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/MachinePanelTool.h"
#include "media/RecordCardCtrl.h"
#include "overlays/BgImageStore.h"
#include "overlays/SubtitleStore.h"
#include "platform/frame/WinAppEx.h"
#include "wall/WallFlagTable.h"
#include "wall/WallFrameServices.h"

namespace {

// The path goes in as the application name, so spaces in it need no quoting, and CreateProcessW
// uses the same string as the command line. Both returned handles are closed at once; the new
// process runs on without them. TRUE means only that the process was created, not that it has
// finished starting.
BOOL StartProgram(LPCWSTR exePath)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exePath, nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                          &startup, &process))
        return FALSE;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return TRUE;
}

} // namespace

// When set, OnSwitchLanguage calls this in place of StartProgram and treats a zero result as a
// failed start.
std::function<BOOL(LPCWSTR)> CGridView::processStarter;

void CGridView::OnNewWindow()
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // The middle of the visible client area plus the scroll offset: a client area of 800 x 600
    // scrolled by (100, 50) gives (500, 350).
    page.OpenWindowAt((client.left + client.right) / 2 + scrollPos.x, (client.top + client.bottom) / 2 + scrollPos.y);
}

void CGridView::OnCloseWindow()
{
    page.CloseSelectedWindow();
    InvalidateView();
}

void CGridView::OnClearWindows()
{
    page.CloseAllWindows();
    InvalidateView();
}

void CGridView::OnBringToTop() { page.BringToTop(page.GetSelectedWindow()); }

void CGridView::OnSendToBottom() { page.SendToBottom(page.GetSelectedWindow()); }

void CGridView::OnLayerUp() { page.LayerUp(page.GetSelectedWindow()); }

void CGridView::OnLayerDown() { page.LayerDown(page.GetSelectedWindow()); }

void CGridView::OnLockAll()
{
    page.ToggleLockAll();
    InvalidateView();
}

void CGridView::OnShowGridLines()
{
    showGridLines = !showGridLines;
    // With an application object of another class the choice still applies to this view but is not
    // stored.
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp()))
        app->WriteInt(L"ShowGridLines", showGridLines);
    InvalidateView();
}

// The language and the restart mark are stored first, the new process is started next, and this
// one closes only after that start succeeded.
void CGridView::OnSwitchLanguage()
{
    CWallFrameServices* frame = GetWallFrameServices();
    CSysConfManager settings;
    settings.SetInt(SysConfKeys::CurLang, frame->GetSelectedLanguageIndex());
    // The new process must find "RESTART" written before it starts, or it
    // would ask for the login again.
    frame->SetRestartFlag(1);
    settings.SetInt(SysConfKeys::Restart, 1);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const BOOL started = processStarter ? processStarter(path) : StartProgram(path);
    if (!started) {
        // Nothing replaces this process: it stays open, and its next start
        // asks for the login as usual.
        frame->SetRestartFlag(0);
        settings.SetInt(SysConfKeys::Restart, 0);
        return;
    }
    // Posted rather than sent, so this handler returns before the main window starts to close.
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Gathers the inputs of the button rules into one value that is handed to ViewCommandUi. The
// chassis kind is not set here; OnUpdateViewCommand adds it for the one command it reads the panel
// for.
ViewCommandState CGridView::CommandState() const
{
    ViewCommandState s;
    CGridView* self = const_cast<CGridView*>(this);
    s.workMode = workMode;
    s.curWall = curWall;
    s.windowCount = self->page.GetCurWindowCount();
    s.lockAll = CDrawWndPage::lockAll;
    s.wallSetDialogOpen = wallSetDialog != nullptr;
    s.showGridLines = showGridLines;
    CRecordCardCtrl* cards = GetRecordCardCtrl();
    s.recordCardCount = cards->cardCount;
    s.previewMode = cards->previewMode;
    s.syncToDevice = cards->sendWindowCommands;
    CWallFrameServices* frame = GetWallFrameServices();
    s.previewFlag = frame->GetPreviewFlag();
    s.modeLock = frame->GetModeLock();
    s.snap = frame->GetSnapOptions();
    s.syncMode = frame->GetSyncMode();
    CInputManager* inputs = GetInputManager();
    // Stops at the first input whose card type is 10.
    for (int i = 0, n = inputs->GetCount(); i < n && !s.hasIpCardInput; ++i)
        s.hasIpCardInput = inputs->GetCardType(i) == 10;
    SubtitleStore* subtitles = GetSubtitleStore();
    const auto& table = subtitles->GetTable();
    // The size test must come before the indexing: a wall without an entry then counts as having
    // no subtitles. A negative wall turns into a huge unsigned value and fails the same test.
    s.subtitlesOnWall = subtitles->GetValid() != 0 && static_cast<size_t>(curWall) < table.size() &&
                        !table[static_cast<size_t>(curWall)].empty();
    BgImageStore* images = GetBgImageStore();
    const auto& values = images->GetValues();
    // Same bounds rule as for the subtitles; an entry of 1 or more counts as a background.
    s.backgroundOnWall =
        images->IsValid() && static_cast<size_t>(curWall) < values.size() && values[static_cast<size_t>(curWall)] >= 1;
    CWallFlagTable* flags = GetWallFlagTable();
    s.wallFlagValid = flags->valid;
    s.wallFlagValue = flags->GetAt(curWall);
    return s;
}

void CGridView::OnUpdateViewCommand(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
    ViewCommandState state = CommandState();
    if (id == 35197 && curWall == 0) {
        // Update handlers run again and again, so the panel is read once and syncUpdateDone keeps
        // later updates from repeating it. They use the panel information already held.
        if (!syncUpdateDone) {
            ::OutputDebugStringW(L"OnUpdateUISyncSet");
            GetMachinePanelTool()->ReadPanel();
            syncUpdateDone = 1;
        }
        state.chassisKind = GetMachinePanelTool()->GetPanelInfo().chassisCode;
    }
    const CommandUiState ui = ViewCommandUi(id, state);
    // A negative enable value means the rules have no answer for this button, so the request goes
    // on to the next handler instead of being settled here.
    if (!ui.handled || ui.enable < 0) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->Enable(ui.enable);
    // A negative check value leaves the button's check mark as it is.
    if (ui.check >= 0)
        pCmdUI->SetCheck(ui.check);
}
