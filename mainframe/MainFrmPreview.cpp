// MainFrmPreview.cpp: the main window's record-card preview — the preview
// pane at the bottom, the echo window it keeps, the commands 35161 to 35164
// (preview pane, live video in the wall windows, echo window, echo
// settings), the messages 0x414 to 0x418 (0x415 posted by the release
// completion once every card reported), the preview stop, and the services
// the preview windows reach the frame through.
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerOverlay.h"
#include "link/CommunicateManagerWall.h"
#include "mainframe/FrameWorkerRules.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "preview/DlgEchoMainWnd.h"
#include "preview/PreviewDlg.h"
#include "preview/PreviewFrameServices.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/frame/VisualManager.h"
#include "res/mainframe_ids.h"
#include "res/preview_ids.h"
#include "switchview/SwitchPage.h"
#include "switchview/SwitchSourceBar.h"
#include "wall/GridView.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kNoAddress = 1;
// The pause after each window command of the live-video start: the
// processor takes one window at a time.
constexpr DWORD kWindowCommandPauseMs = 500;

// What the preview windows ask of the frame, answered by the frame that exists.
class CFramePreviewServices : public CPreviewFrameServices {
public:
    void ClearPreviewBindings() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ClearPreviewBindings();
    }
    BOOL ShowWaitMessage(BOOL show, const CString& text) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame != nullptr ? frame->ShowWaitMessage(show, text) : TRUE;
    }
    void ShowWaitResult(const CString& text) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowWaitResult(text);
    }
    void StopRecordPreview() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->StopRecordPreview();
    }
    void FillSourceTree() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->FillSourceTree();
    }
};

CFramePreviewServices g_previewServices;

// The calls of the release completion since the last post: a release calls
// it once per card it took windows from.
int g_cardsReleased = 0;

// Given to the controller's release of every bound window: once every card
// counted for release has reported, the frame hears of it by 0x415 and both
// counts start again.
void CountCardReleased()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (++g_cardsReleased != ctrl->cardsToRelease)
        return;
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_RECORD_CARDS_READY, 0, 0);
    g_cardsReleased = 0;
    ctrl->cardsToRelease = 0;
}

void RelayoutView()
{
    if (CGridView* view = GetGridView()) {
        view->RecalcLayout();
        view->RefreshWall();
    }
}

} // namespace

CDlgEchoMainWnd* CMainFrame::GetEchoWindow() const { return GetPreviewFrameServices().GetEchoWindow(); }

int CMainFrame::CreatePreviewPane(COutlookBar& pane, UINT id, CPreviewDlg*& dialog, int width)
{
    SetPreviewFrameServices(&g_previewServices);
    CString section;
    section.Format(L"Workspace\\BasePane-%d", static_cast<int>(id));
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, L"IsVisible", 1);
    if (pane.m_hWnd == nullptr) {
        wchar_t caption[256] = L"";
        AfxLoadString(IDS_PANE_CAPTION, caption, 256);
        if (!pane.Create(caption, this, CRect(0, 0, width, 200), id, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                         AFX_CBRS_RESIZE))
            return 0;
        pane.SetMode2003();
        // The pictures and the bold buttons of every outlook pane.
        const BOOL hiColor = afxGlobalData.IsHiColorIcons();
        pane.GetTabs().SetImageList(hiColor ? IDB_PANE_PAGES_HC : IDB_PANE_PAGES, 24, RGB(255, 0, 255));
        pane.GetTabs().SetToolbarImageList(hiColor ? IDB_PANE_TOOLS_HC : IDB_PANE_TOOLS, 16, RGB(255, 0, 255));
        pane.SetButtonsFont(&afxGlobalData.fontBold);
        pane.EnableDocking(CBRS_ALIGN_BOTTOM);
        DockPane(&pane);
    }
    // The new dialog is the pane's only page: a page left from an earlier
    // dialog would be shown after that dialog is deleted.
    pane.GetTabs().RemoveAllTabs();
    delete dialog;
    dialog = new CPreviewDlg(&pane);
    if (!dialog->Create(IDD_PREVIEW_DLG, &pane))
        return 0;
    dialog->ShowWindow(SW_SHOW);
    pane.GetTabs().AddTab(dialog, L"", static_cast<UINT>(-1), FALSE);
    pane.ShowPane(TRUE, FALSE, FALSE);
    RecalcLayout();
    return 1;
}

void CMainFrame::ShowOrHidePreviewPane(bool placeInMatrixMode)
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    CGridView* view = GetGridView();
    if (m_wndPreviewPane.IsWindowVisible()) {
        m_wndPreviewPane.ShowPane(FALSE, FALSE, FALSE);
        ctrl->previewMode = 4;
        ctrl->sendWindowCommands = 0;
        if (view != nullptr)
            view->page.HideVideoWindows();
        RecalcLayout();
        m_bPreviewShown = 0;
        return;
    }
    ctrl->previewMode = 1;
    m_wndPreviewPane.ShowPane(TRUE, FALSE, FALSE);
    const bool wallMode = view != nullptr && view->GetWorkMode() != 1;
    if (wallMode)
        view->page.ShowVideoWindows();
    if (wallMode || placeInMatrixMode)
        StartPreviewPlacement();
    m_bPreviewShown = 1;
    RelayoutView();
}

LRESULT CMainFrame::OnRecordCardsReady(WPARAM, LPARAM)
{
    if (m_pPreviewDlg != nullptr && m_wndPreviewPane.m_hWnd != nullptr) {
        ShowOrHidePreviewPane(true);
        return 0;
    }
    return OpenNewPreviewPane();
}

LRESULT CMainFrame::OpenNewPreviewPane()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (GetCommunicateCore()->IsConnected())
        ctrl->LayoutRecordWindows(1);
    if (ctrl->cardCount < 1 || ctrl->cardCount > 4) {
        AfxShowMessageBox(m_hWnd, GetLanguageText("MainFrm", "strMessBox11"),
                          GetLanguageText("MainFrm", "strRecordPanel"), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    if (!StartPreviewDecoders())
        return -1;
    if (!CreatePreviewPane(m_wndPreviewPane, ID_PREVIEW_PANE, m_pPreviewDlg, 250))
        return -1;
    RelayoutView();
    ctrl->previewMode = 1;
    m_bPreviewShown = 1;
    return 0;
}

LRESULT CMainFrame::OnStartEcho(WPARAM, LPARAM)
{
    if (GetRecordCardCtrl()->previewMode == 2)
        return -1;
    return StartEcho();
}

LRESULT CMainFrame::StartEcho()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    CGridView* view = GetGridView();
    const int wall = view != nullptr ? view->GetCurWall() : 0;
    if (GetCommunicateCore()->IsConnected()) {
        if (!ctrl->LayoutRecordWindows(2))
            return -1;
        GetOverlayCommandSet()->GetMonitorRegion(0, kNoAddress, wall + 1, ctrl->echoLeft, ctrl->echoTop,
                                                  ctrl->echoRight, ctrl->echoBottom);
    }
    SetPreviewFrameServices(&g_previewServices);
    if (!StartPreviewDecoders())
        return -1;
    ctrl->previewMode = 2;
    if (view == nullptr)
        return 0;
    const CRect wallRect = view->GetWallDrawRect();
    if (wallRect.Width() <= 0)
        return 0;
    if (ctrl->echoRight - ctrl->echoLeft == 0 && ctrl->echoBottom - ctrl->echoTop == 0) {
        const tagSpliceModel layout = view->GetSpliceModel(wall);
        ctrl->echoRight = layout.wallWidth;
        ctrl->echoBottom = layout.wallHeight;
    }
    const double s = view->GetScale();
    const int left = static_cast<int>(wallRect.left + ctrl->echoLeft * s);
    const int top = static_cast<int>(wallRect.top + ctrl->echoTop * s);
    const int right = static_cast<int>(left + (ctrl->echoRight - ctrl->echoLeft) * s);
    const int bottom = static_cast<int>(top + (ctrl->echoBottom - ctrl->echoTop) * s);
    view->page.HideVideoWindows();
    if (GetEchoWindow() == nullptr) {
        auto* echo = new CDlgEchoMainWnd(left, top, right, bottom, view);
        GetPreviewFrameServices().SetEchoWindow(echo);
        echo->Create(IDD_ECHO_MAIN, view);
        echo->ShowWindow(SW_SHOW);
        // The echo window's binding thread ends the box.
        ShowWaitMessage(TRUE, GetLanguageText("MainFrm", "strProcessWaitData"));
    }
    RelayoutView();
    if (m_wndPreviewPane.m_hWnd != nullptr)
        m_wndPreviewPane.ShowPane(FALSE, FALSE, FALSE);
    return 0;
}

void CMainFrame::DestroyEchoWindow()
{
    if (CDlgEchoMainWnd* echo = GetEchoWindow()) {
        GetPreviewFrameServices().SetEchoWindow(nullptr);
        delete echo;
    }
}

LRESULT CMainFrame::OnCloseEcho(WPARAM, LPARAM)
{
    ClearPreviewBindings();
    EndEchoPreview();
    GetRecordCardCtrl()->previewMode = 4;
    RelayoutView();
    return 0;
}

void CMainFrame::EndEchoPreview()
{
    const bool hadEcho = GetEchoWindow() != nullptr;
    DestroyEchoWindow();
    // The channels fed the echo window (the pane and the wall windows' video
    // are hidden while it shows): they end with it; a later start begins
    // them again.
    if (hadEcho)
        StopPreviewChannels();
}

void CMainFrame::StopPreviewChannels()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    for (unsigned i = 0; i < ctrl->cards.size() && i < kRtspChannelCount; ++i)
        StopRtspChannel(i);
    ctrl->streamsStarted = 0;
}

LRESULT CMainFrame::OnRtspErrors(WPARAM, LPARAM)
{
    // Each failure has its own box, one after the other: a report that
    // arrives while a box is open is shown once that box is closed.
    if (m_rtspErrorsShowing)
        return 0;
    m_rtspErrorsShowing = true;
    for (std::vector<std::wstring> errors = TakeRtspErrors(); !errors.empty(); errors = TakeRtspErrors())
        for (const std::wstring& text : errors)
            AfxShowMessageBox(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    m_rtspErrorsShowing = false;
    return 0;
}

LRESULT CMainFrame::OnRebuildVideoWindows(WPARAM, LPARAM)
{
    if (m_wndPreviewPane.m_hWnd != nullptr)
        m_wndPreviewPane.DestroyWindow();
    delete m_pPreviewDlg;
    m_pPreviewDlg = nullptr;
    GetRecordCardCtrl()->previewMode = 4;
    if (CGridView* view = GetGridView())
        for (int wall = 0; wall < 6; ++wall)
            view->page.RecreateVideoWindows(wall);
    RelayoutView();
    RecreateSourceStripPopups();
    SendMessage(WM_SHOW_PORT_HELP, 0, 0);
    return 0;
}

void CMainFrame::RecreateSourceStripPopups()
{
    // New pop-ups bind their pictures afresh at their next hover; the old
    // ones kept their bindings to the streams that ended.
    CGridView* view = GetGridView();
    auto* page = view != nullptr ? dynamic_cast<CSwitchPage*>(view->GetSwitchPage()) : nullptr;
    CSwitchSourceBar* strip = page != nullptr && page->m_hWnd != nullptr ? page->GetSourceBar() : nullptr;
    if (strip != nullptr && strip->m_hWnd != nullptr)
        strip->CreatePortHelpWindows();
}

void CMainFrame::ClearPreviewBindings()
{
    // The pop-ups bind again at their next hover. The wall windows leave
    // their cards as their flags are cleared, so the next placement does not
    // register a window a second time.
    m_treePanes.OnShowPortHelp();
    if (CGridView* view = GetGridView())
        view->page.ReleaseAllVideo();
}

BOOL CMainFrame::StopRecordPreview()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    m_wndSourceTree.DeletePortPopups();
    RecreateSourceStripPopups();
    ctrl->streamsStarted = 0;
    CGridView* view = GetGridView();
    if (view != nullptr)
        for (int wall = 0; wall < 6; ++wall)
            view->page.DeleteAllWindows(wall);
    if (GetEchoWindow() != nullptr) {
        EndEchoPreview();
        ctrl->previewMode = 4;
        ctrl->sendWindowCommands = 0;
        RecalcLayout();
    }
    if (m_wndPreviewPane.m_hWnd != nullptr) {
        StopPreviewChannels();
        // The pane goes with its dialog, so its page list keeps no dialog
        // deleted below. The dialog binds its tiles again when it is hidden,
        // which would start the streams just stopped: they count as started
        // while it goes.
        ctrl->streamsStarted = 1;
        m_wndPreviewPane.DestroyWindow();
        ctrl->streamsStarted = 0;
        RelayoutView();
        ctrl->previewMode = 4;
        ctrl->sendWindowCommands = 0;
        RecalcLayout();
    }
    delete m_pPreviewDlg;
    m_pPreviewDlg = nullptr;
    return TRUE;
}

// ---- Commands 35161 to 35164 ---------------------------------------------------------------

void CMainFrame::OnPreviewWindow()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    std::vector<std::array<int, 6>> macs;
    for (const recordCard* card : ctrl->cards)
        macs.push_back({card->network[0], card->network[1], card->network[2], card->network[3], card->network[4],
                        card->network[5]});
    if (frameworkers::FirstDuplicateMac(macs) >= 0) {
        AfxMessageBox(L"Two preview cards have the same mac address!!", MB_OK);
        return;
    }
    if (GetEchoWindow() != nullptr) {
        ctrl->sendWindowCommands = 0;
        ctrl->ReleaseAllWindows(CountCardReleased);
        ClearPreviewBindings();
        EndEchoPreview();
        return;
    }
    OnSyncToScreen();
    if (m_pPreviewDlg != nullptr && m_wndPreviewPane.m_hWnd != nullptr)
        ShowOrHidePreviewPane(false);
    else
        OpenNewPreviewPane();
}

void CMainFrame::OnSyncToScreen()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ctrl->sendWindowCommands = ctrl->sendWindowCommands ? 0 : 1;
    CGridView* view = GetGridView();
    if (!ctrl->sendWindowCommands || view == nullptr)
        return;
    // The processor draws the windows again, one after the other, so that
    // every window's picture reaches the record cards.
    SendCloseWindow(0);
    ::Sleep(kWindowCommandPauseMs);
    CWallCommandSet* link = GetWallCommandSet();
    for (int wall = 0; wall < kWallCount; ++wall) {
        CWndArray* windows = view->page.GetWindowArray(wall);
        for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize(); ++i) {
            const CDrawWndObj* window = windows->GetAt(i);
            const CRect r = window->GetRect();
            link->OpenWindow(CCommunicateCore::kConnectAddress, 1, window->GetId(),
                             static_cast<UINT>(window->GetSource()), 0, r.left, r.top, r.right - 1, r.bottom - 1,
                             wall);
            ::Sleep(kWindowCommandPauseMs);
        }
    }
}

void CMainFrame::OnEchoWindow()
{
    if (GetRecordCardCtrl()->previewMode == 2) {
        if (CDlgEchoMainWnd* echo = GetEchoWindow()) {
            echo->OnClose();
            EndEchoPreview();
        }
        return;
    }
    CGridView* view = GetGridView();
    int shown = 0;
    if (view != nullptr) {
        CInputManager* inputs = GetInputManager();
        CWndArray* windows = view->page.GetWindowArray(view->GetCurWall());
        for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize(); ++i)
            shown += inputs->GetDisplayAreaCount(windows->GetAt(i)->GetSource()) > 0 ? 1 : 0;
    }
    if (shown == 0) {
        AfxShowMessageBox(m_hWnd, L"无回显窗口！", L"", MB_OK | MB_ICONINFORMATION);
        return;
    }
    StartEcho();
}

void CMainFrame::OnEchoSettings()
{
    CDlgEchoSet dialog(this);
    dialog.DoModal();
}
