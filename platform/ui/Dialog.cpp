// Dialog.cpp: CDialog's creation from templates, the modal run, the dialog
// procedure and the default buttons; CDialogEx's background.
#include "platform/ui/Dialog.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_MESSAGE(WM_ENDDIALOG_POSTED, HandleEndDialogPosted)
END_MESSAGE_MAP()

namespace {

bool IsOwnThreadWindow(HWND hWnd)
{
    return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

} // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return static_cast<CDialog*>(pWnd)->OnInitDialog();
    return TRUE;
}

// ---- construction ---------------------------------------------------------

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_lpDialogTemplate(nullptr),
      m_hDialogTemplate(nullptr), m_lpDialogInit(nullptr), m_pParentWnd(nullptr),
      m_hWndTop(nullptr)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(MAKEINTRESOURCEW(nIDTemplate), pParentWnd)
{
}

CDialog::~CDialog()
{
    // A modeless dialog still showing is destroyed by ~CWnd; a dialog must
    // not outlive its object in a modal loop.
    ASSERT(!(m_nFlags & WF_MODALLOOP));
}

LPCDLGTEMPLATE CDialog::LoadTemplate() const
{
    if (m_lpszTemplateName != nullptr)
        return AfxLoadDialogTemplate(m_lpszTemplateName);
    if (m_hDialogTemplate != nullptr)
        return static_cast<LPCDLGTEMPLATE>(::LockResource(m_hDialogTemplate));
    return m_lpDialogTemplate;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
    HINSTANCE hInst)
{
    ASSERT(lpDialogTemplate != nullptr);
    ASSERT(m_hWnd == nullptr);
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd),
        &AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();  // the dialog never came: no WM_NCDESTROY either
    if (hWnd == nullptr)
        return FALSE;
    ASSERT(hWnd == m_hWnd);
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    LPCDLGTEMPLATE lpTemplate = AfxLoadDialogTemplate(lpszTemplateName);
    if (lpTemplate == nullptr) {
        TRACE(L"CDialog::Create: dialog template not found\n");
        return FALSE;
    }
    return CreateIndirect(lpTemplate, pParentWnd, nullptr);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
    void* lpDialogInit)
{
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
    return lpTemplate != nullptr && CreateIndirect(lpTemplate, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
    void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_hDialogTemplate = hDialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

// ---- modal --------------------------------------------------------------------

HWND CDialog::PreModal()
{
    ASSERT(m_hWnd == nullptr);
    return AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop));
}

void CDialog::PostModal()
{
    m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = LoadTemplate();
    if (lpTemplate == nullptr) {
        TRACE(L"CDialog::DoModal: dialog template not found\n");
        return -1;
    }
    HWND hWndParent = PreModal();
    // Only an owner of this thread is disabled: one on another thread may be
    // waiting for this one and would never answer its WM_ENABLE.
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow()
        && IsOwnThreadWindow(hWndParent) && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), AfxGetResourceHandle())) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        if (m_hWnd != nullptr)
            SetWindowPos(nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner comes back before the dialog goes, so activation returns to it.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    PostModal();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    ASSERT(::IsWindow(m_hWnd));
    // A worker thread may end the dialog (a wait box closed when the work is
    // done): the modal state is the dialog thread's, so the call goes there.
    if (::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId()) {
        PostMessage(WM_ENDDIALOG_POSTED, static_cast<WPARAM>(nResult));
        return;
    }
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        // DoModal hides, re-enables and destroys; the loop only has to end.
        EndModalLoop(nResult);
        return;
    }
    ::EndDialog(m_hWnd, nResult);
}

// ---- operations ------------------------------------------------------------------

void CDialog::NextDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndCtrl)), 1);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

// ---- overridables ----------------------------------------------------------------

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) {
        TRACE(L"CDialog::OnInitDialog: UpdateData failed\n");
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;  // the field in error has the focus; the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::CheckAutoCenter()
{
    DWORD style = GetStyle();
    if (style & WS_CHILD)
        return FALSE;
    return !(style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN));
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    if (CheckAutoCenter())
        CenterWindow();
    // The dialog manager calls AfxDlgProc, which calls OnInitDialog.
    return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

LRESULT CDialog::HandleEndDialogPosted(WPARAM wParam, LPARAM)
{
    EndDialog(static_cast<int>(wParam));
    return 0;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    ASSERT(m_hWnd != nullptr);
    // A dialog living as a page inside another window leaves the keys that
    // move among the windows' regions and pages (F6, Ctrl+Tab, Ctrl+PageUp,
    // Ctrl+PageDown) to the windows around it.
    if (pMsg->message == WM_KEYDOWN && (GetStyle() & WS_CHILD) != 0
        && (pMsg->wParam == VK_F6
            || (::GetKeyState(VK_CONTROL) < 0
                && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT))))
        return FALSE;
    // Alt+F4 closes the dialog wherever the focus is. A control may eat the
    // key instead of leaving it to the system (a drop-down list does under
    // Wine), so the dialog sends itself the close that the system would.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F4 && (pMsg->lParam & (1 << 29)) != 0
        && (GetStyle() & WS_CHILD) == 0 && pMsg->hwnd != m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
        SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    // A multi-line edit keeps Escape to itself; the dialog would not close.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL)
        && (::GetWindowLongPtrW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
        wchar_t className[16] = {};
        ::GetClassNameW(pMsg->hwnd, className, 16);
        if (::lstrcmpiW(className, L"Edit") == 0) {
            HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
            if (hItem == nullptr || ::IsWindowEnabled(hItem)) {
                SendMessage(WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the dialog does not handle go to its thread's object (the
    // application on the main thread).
    if (nCode != CN_COMMAND && static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI)
        return FALSE;
    if (nID == 0 || nID >= 0xF000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CDialogEx ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogEx::CDialogEx()
    : m_brBackground(nullptr)
{
}

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_brBackground(nullptr)
{
}

CDialogEx::CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParent)
    : CDialog(lpszTemplateName, pParent), m_brBackground(nullptr)
{
}

CDialogEx::~CDialogEx()
{
    if (m_brBackground != nullptr)
        ::DeleteObject(m_brBackground);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    if (m_brBackground != nullptr) {
        ::DeleteObject(m_brBackground);
        m_brBackground = nullptr;
    }
    if (color != CLR_NONE)
        m_brBackground = ::CreateSolidBrush(color);
    if (bRepaint && m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC)
{
    if (m_brBackground == nullptr)
        return CDialog::OnEraseBkgnd(pDC);
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    ::FillRect(pDC->m_hDC, &rect, m_brBackground);
    return TRUE;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_brBackground != nullptr) {
        // A control that answers for itself keeps its colours.
        LRESULT lResult = 0;
        if (pWnd != nullptr && pWnd->m_hWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult))
            return reinterpret_cast<HBRUSH>(lResult);
        if (nCtlColor == CTLCOLOR_DLG)
            return m_brBackground;
        if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
            ::SetBkMode(pDC->m_hDC, TRANSPARENT);
            return m_brBackground;
        }
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
