// KitHookManager.cpp: the subclass chain of watched windows (see the header).
#include "toolkit/commandbars/KitHookManager.h"

#include <vector>

#include "platform/ui/Wnd.h"
#include "toolkit/markup/ToolkitStartup.h"

CKitHookManager* CKitHookManager::s_pInstance = nullptr;

CKitHookManagerHookAble::~CKitHookManagerHookAble()
{
    // A client deleted while still listed would leave a dangling pointer in
    // the sinks; the manager may already be gone at process exit.
    if (CKitHookManager::s_pInstance != nullptr)
        CKitHookManager::s_pInstance->Detach(this);
}

// ---- the sink of one window ----

CKitHookManager::CHookSink::CHookSink(HWND hWnd) : m_hWnd(hWnd), m_bDestroyed(FALSE)
{
    m_bUnicode = ::IsWindowUnicode(hWnd);
    const LONG_PTR hookProc = reinterpret_cast<LONG_PTR>(&CKitHookManager::HookWndProc);
    m_pOldWndProc = reinterpret_cast<WNDPROC>(m_bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, hookProc)
                                                         : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, hookProc));
}

CKitHookManager::CHookSink::~CHookSink()
{
    // The manager takes the clients out before it deletes a sink; any left
    // here (none in practice) that asked for it go with the sink.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        CKitHookManagerHookAble* pClient = GetClient(i);
        RemoveAt(i);
        if (pClient->m_bAutoDestroy)
            delete pClient;
    }
}

int CKitHookManager::CHookSink::Find(CKitHookManagerHookAble* pClient) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetClient(i) == pClient)
            return static_cast<int>(i);
    }
    return -1;
}

int CKitHookManager::CHookSink::OnSinkMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
    LRESULT& lResult)
{
    if (nMessage == WM_HOOKMANAGER_SINKREMOVED &&
        wParam == reinterpret_cast<WPARAM>(m_pOldWndProc)) {
        // A subclasser between us and the window goes away: we call what it
        // would have restored from now on.
        m_pOldWndProc = reinterpret_cast<WNDPROC>(lParam);
        lResult = 1;
        return 1;
    }
    // Newest client first. A client may remove clients (itself too) or drop
    // the whole sink while it runs: the index is kept in range and a
    // detached sink asks nobody more.
    for (INT_PTR i = GetSize() - 1; i >= 0 && !m_bDetached; --i) {
        if (i >= GetSize())
            i = GetSize() - 1;
        if (i < 0)
            break;
        const int nAnswer = GetClient(i)->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
        if (nAnswer == 1)
            return 1;
        if (nAnswer == 2)
            break;
    }
    return 0;
}

void CKitHookManager::CHookSink::Unsubclass()
{
    const WNDPROC hookProc = &CKitHookManager::HookWndProc;
    if (!m_bDestroyed && ::IsWindow(m_hWnd)) {
        const WPARAM wParam = reinterpret_cast<WPARAM>(hookProc);
        const LPARAM lParam = reinterpret_cast<LPARAM>(m_pOldWndProc);
        const LRESULT lAnswer = m_bUnicode
            ? ::SendMessageW(m_hWnd, WM_HOOKMANAGER_SINKREMOVED, wParam, lParam)
            : ::SendMessageA(m_hWnd, WM_HOOKMANAGER_SINKREMOVED, wParam, lParam);
        if (lAnswer != 0)
            return;  // a later subclasser now calls our previous procedure itself
    }
    const LONG_PTR oldProc = reinterpret_cast<LONG_PTR>(m_pOldWndProc);
    if (m_bUnicode)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, oldProc);
    else
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, oldProc);
}

// ---- the manager ----

CKitHookManager::CKitHookManager() : m_mapSinks(10)
{
    s_pInstance = this;
}

CKitHookManager::~CKitHookManager()
{
    std::vector<HWND> windows;
    for (const CMapPtrToPtr::CPair* p = m_mapSinks.PGetFirstAssoc(); p != nullptr; p = m_mapSinks.PGetNextAssoc(p))
        windows.push_back(static_cast<HWND>(p->key));
    for (HWND hWnd : windows)
        RemoveAll(hWnd, !::IsWindow(hWnd));
    s_pInstance = nullptr;
}

CKitHookManager& AFXAPI CKitHookManager::Instance()
{
    static CKitHookManager manager;
    return manager;
}

CKitHookManager::CHookSink* CKitHookManager::Lookup(HWND hWnd) const
{
    void* pSink = nullptr;
    if (hWnd == nullptr || !m_mapSinks.Lookup(hWnd, pSink))
        return nullptr;
    return static_cast<CHookSink*>(pSink);
}

void CKitHookManager::SetHook(HWND hWnd, CKitHookManagerHookAble* pClient)
{
    if (hWnd == nullptr || pClient == nullptr || !::IsWindow(hWnd))
        return;
    CHookSink* pSink = Lookup(hWnd);
    if (pSink == nullptr) {
        pSink = new CHookSink(hWnd);
        m_mapSinks.SetAt(hWnd, pSink);
    }
    if (pSink->Find(pClient) < 0)
        pSink->Add(pClient);
}

void CKitHookManager::DropSink(CHookSink* pSink)
{
    if (pSink->m_bDetached)
        return;
    pSink->Unsubclass();
    pSink->m_bDetached = TRUE;
    m_mapSinks.RemoveKey(pSink->m_hWnd);
    if (pSink->m_nDispatching == 0)
        delete pSink;
}

void CKitHookManager::Detach(CKitHookManagerHookAble* pClient)
{
    std::vector<CHookSink*> emptied;
    for (CMapPtrToPtr::CPair* p = m_mapSinks.PGetFirstAssoc(); p != nullptr; p = m_mapSinks.PGetNextAssoc(p)) {
        CHookSink* pSink = static_cast<CHookSink*>(p->value);
        const int nIndex = pSink->Find(pClient);
        if (nIndex < 0)
            continue;
        pSink->RemoveAt(nIndex);
        if (pSink->GetSize() == 0)
            emptied.push_back(pSink);
    }
    for (CHookSink* pSink : emptied)
        DropSink(pSink);
}

void CKitHookManager::DestroyClient(CKitHookManagerHookAble* pClient)
{
    // Out of every other window first: deleting it while another sink still
    // lists it would let that sink call (and later delete) a freed client.
    Detach(pClient);
    delete pClient;
}

void CKitHookManager::RemoveHook(HWND hWnd, CKitHookManagerHookAble* pClient)
{
    CHookSink* pSink = Lookup(hWnd);
    if (pSink == nullptr)
        return;
    const int nIndex = pSink->Find(pClient);
    if (nIndex < 0)
        return;
    pSink->RemoveAt(nIndex);
    if (pClient->m_bAutoDestroy)
        DestroyClient(pClient);
    // The client's destructor may have changed the sinks: look again.
    pSink = Lookup(hWnd);
    if (pSink != nullptr && pSink->GetSize() == 0)
        DropSink(pSink);
}

void CKitHookManager::RemoveAll(CKitHookManagerHookAble* pClient)
{
    if (pClient == nullptr)
        return;
    BOOL bListed = FALSE;
    for (CMapPtrToPtr::CPair* p = m_mapSinks.PGetFirstAssoc(); p != nullptr && !bListed;
         p = m_mapSinks.PGetNextAssoc(p))
        bListed = static_cast<CHookSink*>(p->value)->Find(pClient) >= 0;
    if (!bListed)
        return;
    if (pClient->m_bAutoDestroy)
        DestroyClient(pClient);
    else
        Detach(pClient);
}

void CKitHookManager::RemoveAll(HWND hWnd, BOOL bDestroyed)
{
    CHookSink* pSink = Lookup(hWnd);
    if (pSink == nullptr)
        return;
    pSink->m_bDestroyed = bDestroyed;
    std::vector<CKitHookManagerHookAble*> clients;
    for (INT_PTR i = 0; i < pSink->GetSize(); ++i)
        clients.push_back(pSink->GetClient(i));
    pSink->RemoveAll();
    DropSink(pSink);
    // Last first; each leaves the other windows it watched before it goes.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        if ((*it)->m_bAutoDestroy)
            DestroyClient(*it);
    }
}

LRESULT CKitHookManager::Default()
{
    const MSG* pMsg = CWnd::GetCurrentMessage();
    return Default(pMsg->wParam, pMsg->lParam);
}

LRESULT CKitHookManager::Default(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = CWnd::GetCurrentMessage();
    CHookSink* pSink = Lookup(pMsg->hwnd);
    if (pSink == nullptr)
        return 0;
    return pSink->m_bUnicode ? ::CallWindowProcW(pSink->m_pOldWndProc, pMsg->hwnd, pMsg->message, wParam, lParam)
                             : ::CallWindowProcA(pSink->m_pOldWndProc, pMsg->hwnd, pMsg->message, wParam, lParam);
}

LRESULT CALLBACK CKitHookManager::HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The thread's record of the message being handled is the window
    // layer's; Default and platform code read it from there.
    MSG* pLast = const_cast<MSG*>(CWnd::GetCurrentMessage());
    const MSG saved = *pLast;
    pLast->hwnd = hWnd;
    pLast->message = nMessage;
    pLast->wParam = wParam;
    pLast->lParam = lParam;

    LRESULT lResult = 0;
    CKitHookManager& manager = Instance();
    CHookSink* pSink = manager.Lookup(hWnd);
    if (pSink != nullptr) {
        WNDPROC pOldWndProc = pSink->m_pOldWndProc;
        BOOL bUnicode = pSink->m_bUnicode;
        BOOL bHandled = FALSE;
        if (nMessage == WM_NCDESTROY) {
            manager.RemoveAll(hWnd, TRUE);
        } else {
            ++pSink->m_nDispatching;
            bHandled = pSink->OnSinkMessage(hWnd, nMessage, wParam, lParam, lResult) != 0;
            pOldWndProc = pSink->m_pOldWndProc;
            if (--pSink->m_nDispatching == 0 && pSink->m_bDetached)
                delete pSink;
        }
        if (!bHandled) {
            lResult = bUnicode ? ::CallWindowProcW(pOldWndProc, hWnd, nMessage, wParam, lParam)
                               : ::CallWindowProcA(pOldWndProc, hWnd, nMessage, wParam, lParam);
        }
    }
    *pLast = saved;
    return lResult;
}
