// FrameWnd.cpp: CFrameWnd — creation from one resource id, layout of bars and
// view, command routing, menu item updates, status-bar messages, caption and
// closing; the frame lookups of CWnd.
#include "platform/app/FrameWnd.h"

#include "platform/app/Document.h"
#include "platform/app/View.h"
#include "platform/app/WinApp.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"

#include <vector>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The accelerator table named "name" in the UI language (LoadAccelerators
// cannot choose the language), or null.
HACCEL LoadAcceleratorsInUILanguage(LPCWSTR name)
{
    // A stored entry: flags, key, command and padding, 16 bits each; the
    // last entry has 0x80 in its flags.
    struct StoredAccel {
        WORD fFlags;
        WORD wKey;
        WORD wCmd;
        WORD wPadding;
    };
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = AfxFindResource(name, RT_ACCELERATOR);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* stored = loaded ? static_cast<const StoredAccel*>(::LockResource(loaded)) : nullptr;
    if (stored == nullptr)
        return nullptr;
    size_t count = ::SizeofResource(module, found) / sizeof(StoredAccel);
    std::vector<ACCEL> table;
    for (size_t i = 0; i < count; ++i) {
        table.push_back(ACCEL{BYTE(stored[i].fFlags & 0x7F), stored[i].wKey, stored[i].wCmd});
        if (stored[i].fFlags & 0x80)
            break;
    }
    return table.empty() ? nullptr : ::CreateAcceleratorTableW(table.data(), int(table.size()));
}

// The part of a resource string before its first '\n'.
CString FirstPart(const CString& text)
{
    int newline = text.Find(L'\n');
    return newline >= 0 ? text.Left(newline) : text;
}

}  // namespace

// ---- CMenuCmdUI ------------------------------------------------------------------

// A submenu entry stands for its first item: its handler runs, but the
// popup entry itself is not changed through it.
void CMenuCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    auto* pMenu = static_cast<CMenu*>(m_pMenu);
    if (pMenu == nullptr || m_pSubMenu != nullptr)
        return;
    pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CMenuCmdUI::SetCheck(int nCheck)
{
    auto* pMenu = static_cast<CMenu*>(m_pMenu);
    if (pMenu == nullptr || m_pSubMenu != nullptr)
        return;
    pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(BOOL bOn)
{
    auto* pMenu = static_cast<CMenu*>(m_pMenu);
    if (pMenu == nullptr || m_pSubMenu != nullptr)
        return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE))
        return;
    info.fType |= MFT_RADIOCHECK;
    info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
}

void CMenuCmdUI::SetText(LPCTSTR lpszText)
{
    auto* pMenu = static_cast<CMenu*>(m_pMenu);
    if (pMenu == nullptr || m_pSubMenu != nullptr || lpszText == nullptr)
        return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPWSTR>(lpszText);
    pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
}

// ---- Construction ---------------------------------------------------------------

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_bHelpMode(FALSE), m_pViewActive(nullptr), m_nIDHelp(0), m_nIDTracking(0),
      m_nIDLastMessage(0), m_hAccelTable(nullptr), m_nIdleFlags(0), m_dwFrameStyle(0),
      m_bInRecalcLayout(FALSE)
{
}

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext)
{
    m_dwFrameStyle |= dwStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    dwStyle &= ~DWORD(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    m_strTitle = lpszWindowName;
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        hMenu = AfxLoadMenu(lpszMenuName);
        // A frame without its menu is still a frame (a ribbon frame has none).
        if (hMenu == nullptr)
            TRACE(L"CFrameWnd::Create: no menu resource, going on without one\n");
    }
    // rectDefault lets the system place and size the window.
    bool placed = rect.left != CW_USEDEFAULT;
    int x = placed ? rect.left : CW_USEDEFAULT;
    int y = placed ? rect.top : CW_USEDEFAULT;
    int cx = placed ? rect.right - rect.left : CW_USEDEFAULT;
    int cy = placed ? rect.bottom - rect.top : CW_USEDEFAULT;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
            pParentWnd->GetSafeHwnd(), hMenu, pContext)) {
        // The window took no menu; "this" may already be deleted.
        if (hMenu != nullptr && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    CString title = FirstPart(full);
    HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    if (m_hAccelTable == nullptr)
        m_hAccelTable = LoadAcceleratorsInUILanguage(MAKEINTRESOURCEW(nIDResource));
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd,
            MAKEINTRESOURCEW(nIDResource), 0, pContext))
        return FALSE;
    // Views made without a context get their initial update here.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return nullptr;
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        TRACE(L"CFrameWnd::CreateView: the view class cannot be created as a window\n");
        delete pObject;
        return nullptr;
    }
    auto* pView = static_cast<CWnd*>(pObject);
    // A failed creation deletes a self-deleting view (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (!OnCreateClient(lpCreateStruct, pContext)) {
        TRACE(L"CFrameWnd::OnCreate: the client (view) could not be created\n");
        return -1;
    }
    RecalcLayout();
    return 0;
}

// ---- Views and documents ---------------------------------------------------------

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // No routing through a view while the views are told.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld != nullptr)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr) {
        if (bNotify)
            pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
        else if (::GetFocus() != pViewNew->GetSafeHwnd() && ::GetActiveWindow() == m_hWnd)
            pViewNew->SetFocus();
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);
        // The main window opens as the program was asked to show.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

namespace {

bool IsOwnedBy(HWND hWnd, HWND hOwner)
{
    for (HWND owner = ::GetWindow(hWnd, GW_OWNER); owner != nullptr; owner = ::GetWindow(owner, GW_OWNER)) {
        if (owner == hOwner)
            return true;
    }
    return false;
}

// Whether raising the window would change nothing: it is active, and above
// it lie only always-on-top windows and its own (which stay above it). A
// show that activates leaves it so; under Wine raising it again still
// restacks it.
bool IsActiveAndFirst(HWND hWnd)
{
    if (::GetActiveWindow() != hWnd)
        return false;
    for (HWND above = ::GetWindow(hWnd, GW_HWNDPREV); above != nullptr; above = ::GetWindow(above, GW_HWNDPREV)) {
        if (!(::GetWindowLongPtrW(above, GWL_EXSTYLE) & WS_EX_TOPMOST) && !IsOwnedBy(above, hWnd))
            return false;
    }
    return true;
}

}  // namespace

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (GetParent() == nullptr && nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA
            && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE && !IsActiveAndFirst(m_hWnd))
            BringWindowToTop();
    }
}

// ---- Layout ----------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the bars resizes the frame's children, which may come back.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The active view covers the client area and paints itself.
    if (m_pViewActive != nullptr)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// ---- Commands ----------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first (and through it its document), then the frame,
    // then the application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
        return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    UpdateMenuItems(pPopupMenu, m_bAutoMenuEnable);
}

void CFrameWnd::UpdateMenuItems(CMenu* pMenu, BOOL bAutoMenuEnable)
{
    CMenuCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // a separator
        if (state.m_nID == UINT(-1)) {
            // A submenu stands for its first item; a popup without a handler
            // stays enabled.
            CMenu* pSubMenu = pMenu->GetSubMenu(int(state.m_nIndex));
            state.m_pSubMenu = pSubMenu;
            if (pSubMenu == nullptr)
                continue;
            state.m_nID = pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            // System commands (0xF000 and up) are never disabled for want
            // of a handler.
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler may have added or removed items: carry on after the item.
        UINT count = pMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count
                   && pMenu->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

// ---- Messages in the status bar ---------------------------------------------------

CWnd* CFrameWnd::GetMessageBar()
{
    // The bar found last serves while it is still this frame's descendant
    // with the status bar's id: each control the mouse crosses on a bar sets
    // a message twice, and a search among the frame's windows lists the
    // children of each (a window-server request apiece under Wine).
    if (m_hWndMessageBar != nullptr && ::IsWindow(m_hWndMessageBar)
        && ::GetDlgCtrlID(m_hWndMessageBar) == AFX_IDW_STATUS_BAR) {
        CWnd* pKept = FromHandlePermanent(m_hWndMessageBar);
        HWND hAncestor = ::GetAncestor(m_hWndMessageBar, GA_PARENT);
        while (hAncestor != nullptr && hAncestor != m_hWnd)
            hAncestor = ::GetAncestor(hAncestor, GA_PARENT);
        if (pKept != nullptr && hAncestor == m_hWnd)
            return pKept;
    }
    CWnd* pBar = GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    m_hWndMessageBar = pBar != nullptr ? pBar->m_hWnd : nullptr;
    return pBar;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString full;
    full.LoadString(nID);
    rMessage = FirstPart(full);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID, 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;
    if (CWnd* pMessageBar = GetMessageBar()) {
        CString message;
        LPCTSTR text = nullptr;
        if (lParam != 0) {
            text = reinterpret_cast<LPCTSTR>(lParam);
        } else if (wParam != 0) {
            GetMessageString(UINT(wParam), message);
            text = message;
        }
        // The text the bar shows already is not set again: each control
        // the mouse crosses on a bar asks for the idle text, and setting a
        // window's text asks the window server to store it.
        const LPCTSTR shown = text != nullptr ? text : L"";
        CString current;
        pMessageBar->GetWindowText(current);
        if (current != shown)
            pMessageBar->SetWindowText(shown);
    }
    m_nIDLastMessage = UINT(wParam);
    m_nIDTracking = UINT(wParam);
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // 0xFFFF with no menu: the menu closed, back to the idle text.
    if (nFlags == 0xFFFF && hSysMenu == nullptr)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else
        m_nIDTracking = nItemID;
    if (m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CWnd::OnEnterIdle(nWhy, pWho);
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & (idleLayout | idleNotify))
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    m_nIdleFlags = 0;
    return 0;
}

// ---- Caption -----------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((m_dwFrameStyle & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDocument = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDocument != nullptr ? pDocument->GetTitle().GetString()
                                                                   : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString text;
    if (lpszDocName == nullptr || *lpszDocName == 0)
        text = m_strTitle;
    else if (m_dwFrameStyle & FWS_PREFIXTITLE)
        text = CString(lpszDocName) + L" - " + m_strTitle;
    else
        text = m_strTitle + L" - " + lpszDocName;
    // Setting the same caption again would only make it flicker.
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

// ---- Closing -----------------------------------------------------------------------

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (pDocument == nullptr && !pApp->SaveAllModified())
            return;
        // Closing the documents destroys their frames, this one included.
        pApp->CloseAllDocuments(FALSE);
        if (pApp->m_pMainWnd == nullptr || !::IsWindow(m_hWnd))
            return;
    }
    if (pDocument != nullptr)
        pDocument->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The views go with the window; routing must not reach them any more.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// ---- Frame lookups of CWnd -------------------------------------------------------

CFrameWnd* CWnd::GetParentFrame() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd())
            return static_cast<CFrameWnd*>(pParent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                     : GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* pAbove = pFrame->GetParentFrame();
        if (pAbove == nullptr)
            break;
        pFrame = pAbove;
    }
    return pFrame;
}
