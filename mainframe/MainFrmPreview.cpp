// MainFrmPreview.cpp: the main window's record-card preview — the preview
// pane at the bottom, the echo window it keeps, the messages 0x414 to 0x418
// and 0x855, the preview stop, and the services the preview windows reach
// the frame through.
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "link/CommunicateManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "media/preview/DlgEchoMainWnd.h"
#include "media/preview/PreviewDlg.h"
#include "media/preview/PreviewFrameServices.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/mainframe_ids.h"
#include "res/preview_ids.h"
#include "wall/GridView.h"

namespace {

constexpr int kNoAddress = 1;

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
        pane.EnableDocking(CBRS_ALIGN_BOTTOM);
        DockPane(&pane);
    }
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

void CMainFrame::ShowOrHidePreviewPane()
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
    if (view != nullptr && view->GetWorkMode() != 1)
        view->page.ShowVideoWindows();
    m_bPreviewShown = 1;
    RelayoutView();
}

LRESULT CMainFrame::OnRecordCardsReady(WPARAM, LPARAM)
{
    if (m_pPreviewDlg != nullptr && m_wndPreviewPane.m_hWnd != nullptr) {
        ShowOrHidePreviewPane();
        return 0;
    }
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (GetCommunicateManager()->IsConnected())
        ctrl->LayoutRecordWindows(1);
    if (ctrl->cardCount < 1 || ctrl->cardCount > 4 || ctrl->cards.empty()) {
        AfxShowMessageBox(m_hWnd, GetLanguageText("MainFrm", "strMessBox11"),
                          GetLanguageText("MainFrm", "strRecordPanel"), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    CreateD2DFactory();
    if (!CreatePreviewPane(m_wndPreviewPane, ID_PREVIEW_PANE, m_pPreviewDlg, 250))
        return -1;
    RelayoutView();
    ctrl->previewMode = 1;
    m_bPreviewShown = 1;
    return 0;
}

LRESULT CMainFrame::OnStartEcho(WPARAM, LPARAM)
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (ctrl->previewMode == 2)
        return -1;
    CGridView* view = GetGridView();
    const int wall = view != nullptr ? view->GetCurWall() : 0;
    if (GetCommunicateManager()->IsConnected()) {
        if (!ctrl->LayoutRecordWindows(2))
            return -1;
        GetCommunicateManager()->GetMonitorRegion(0, kNoAddress, wall + 1, ctrl->echoLeft, ctrl->echoTop,
                                                  ctrl->echoRight, ctrl->echoBottom);
    }
    SetPreviewFrameServices(&g_previewServices);
    CreateD2DFactory();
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
    DestroyEchoWindow();
    GetRecordCardCtrl()->previewMode = 4;
    RelayoutView();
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
    SendMessage(WM_SHOW_PORT_HELP, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnPlacePreviewWindows(WPARAM, LPARAM)
{
    // The wall windows' pictures are bound by the wall view's record-card
    // services as their windows show live video; here the view repaints so
    // the windows of the running preview take their pictures.
    if (CGridView* view = GetGridView())
        view->RefreshWall();
    return 0;
}

void CMainFrame::ClearPreviewBindings()
{
    // The pop-ups bind again at their next hover; the wall windows' flags
    // belong to the wall view, which rebinds on its own.
    m_treePanes.OnShowPortHelp();
}

BOOL CMainFrame::StopRecordPreview()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    m_treePanes.OnShowPortHelp();
    ctrl->streamsStarted = 0;
    CGridView* view = GetGridView();
    if (view != nullptr)
        for (int wall = 0; wall < 6; ++wall)
            view->page.DeleteAllWindows(wall);
    if (GetEchoWindow() != nullptr) {
        DestroyEchoWindow();
        ctrl->previewMode = 4;
        ctrl->sendWindowCommands = 0;
        RecalcLayout();
    }
    if (m_pPreviewDlg != nullptr) {
        for (unsigned i = 0; i < ctrl->cards.size() && i < kRtspChannelCount; ++i)
            StopRtspChannel(i);
        m_pPreviewDlg->DestroyWindow();
        delete m_pPreviewDlg;
        m_pPreviewDlg = nullptr;
        if (m_wndPreviewPane.m_hWnd != nullptr)
            m_wndPreviewPane.ShowPane(FALSE, FALSE, FALSE);
        RelayoutView();
        ctrl->previewMode = 4;
        ctrl->sendWindowCommands = 0;
        RecalcLayout();
    }
    return TRUE;
}
