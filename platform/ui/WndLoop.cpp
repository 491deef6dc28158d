// WndLoop.cpp: what the windows add to a thread's message loops — the
// pre-translate walk, idle updates (sent to the window objects that answer
// them), one pumped message — CWnd's modal loop,
// dialog-control updates, and window-class registration.
#include "platform/ui/Wnd.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/ui/HandleMap.h"
#include "platform/ui/WndState.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool IsOwnThreadWindow(HWND hWnd)
{
    return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

// Registered with the thread object when this layer is linked in.
struct RegisterLoopHooks {
    RegisterLoopHooks()
    {
        AFX_THREAD_LOOP_HOOKS hooks = {&AfxInternalPreTranslateMessage, &AfxInternalOnIdle};
        AfxSetThreadLoopHooks(hooks);
    }
} g_registerLoopHooks;

} // namespace

namespace {

std::atomic<CWinThread*> g_pAppThread{nullptr};

} // namespace

void AFXAPI AfxSetAppThreadObject(CWinThread* pAppThread)
{
    g_pAppThread = pAppThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr) {
        if (CWnd* pMainWnd = pThread->GetMainWnd())
            return pMainWnd;
    }
    // A worker thread reports to the application's main window.
    CWinThread* pAppThread = g_pAppThread.load();
    if (pAppThread != nullptr && pAppThread != pThread) {
        CWnd* pMainWnd = pAppThread->m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr)
            return pMainWnd;
    }
    return nullptr;
}

// ---- pre-translation ----------------------------------------------------------

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        // A popup's owner on another thread (a wait box over the main
        // window) is that thread's business.
        if (!IsOwnThreadWindow(hWnd))
            break;
        if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    bool keyboard = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
    bool mouse = lpMsg->message >= WM_MOUSEFIRST && lpMsg->message <= WM_MOUSELAST;
    if (!keyboard && !mouse)
        return FALSE;
    return IsDialogMessage(lpMsg);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::IsDialogMessageW(m_hWnd, lpMsg);
}

namespace {

// The pointer's messages of a window with tips enabled (or of its
// children) go by the thread's tip window first.
void FilterToolTips(MSG* pMsg)
{
    if (!(pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) &&
        !(pMsg->message >= WM_NCMOUSEMOVE && pMsg->message <= WM_NCMBUTTONDBLCLK))
        return;
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr && IsOwnThreadWindow(hWnd); hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && (pWnd->m_nFlags & WF_TOOLTIPS) != 0) {
            pWnd->FilterToolTipMessage(pMsg);
            return;
        }
    }
}

} // namespace

BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg)
{
    FilterToolTips(pMsg);
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg))
        return TRUE;
    // A message of another top-level window (a modeless box) still gets the
    // main window's accelerators.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr
        && IsOwnThreadWindow(pMainWnd->m_hWnd)) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// ---- idle, pump ---------------------------------------------------------------

BOOL AFXAPI AfxInternalOnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWinThread* pThread = AfxGetThread();
        CWnd* pMainWnd = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr
            && IsOwnThreadWindow(pMainWnd->m_hWnd) && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendIdleUpdateToDescendants(TRUE);
        }
        return TRUE;
    }
    if (lCount == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

namespace {

// Whether objects with this message map answer the idle update: an entry
// for it along the map's chain. A class's map never changes, so the answer
// is kept per map.
bool MapAnswersIdleUpdate(const AFX_MSGMAP* pMap)
{
    static std::mutex lock;
    static std::unordered_map<const AFX_MSGMAP*, bool> known;
    std::lock_guard<std::mutex> guard(lock);
    auto found = known.find(pMap);
    if (found != known.end())
        return found->second;
    bool answers = false;
    for (const AFX_MSGMAP* p = pMap; p != nullptr && !answers; p = p->pfnGetBaseMap ? p->pfnGetBaseMap() : nullptr)
        answers = AfxFindMessageEntry(p->lpEntries, WM_IDLEUPDATECMDUI, 0, 0) != nullptr;
    known.emplace(pMap, answers);
    return answers;
}

} // namespace

void CWnd::SendIdleUpdateToDescendants(WPARAM wParam)
{
    ASSERT(::IsWindow(m_hWnd));
    // A window made since the last pass answers from this one on; the walk
    // up from each answering object asks the process's own window data
    // (no round trip to the window server, as a walk down the tree makes
    // for every window).
    struct Target {
        int depth;
        HWND hWnd;
        CWnd* pWnd;
    };
    std::vector<Target> targets;
    const DWORD thread = ::GetCurrentThreadId();
    for (const auto& [hWnd, pWnd] : AfxPermanentWindows()) {
        if (hWnd == m_hWnd || ::GetWindowThreadProcessId(hWnd, nullptr) != thread
            || !MapAnswersIdleUpdate(pWnd->GetMessageMap()))
            continue;
        int depth = 0;
        HWND hWndUp = hWnd;
        while (hWndUp != nullptr && hWndUp != m_hWnd) {
            hWndUp = ::GetAncestor(hWndUp, GA_PARENT);
            ++depth;
        }
        if (hWndUp == m_hWnd)
            targets.push_back({depth, hWnd, pWnd});
    }
    std::stable_sort(targets.begin(), targets.end(),
        [](const Target& a, const Target& b) { return a.depth < b.depth; });
    for (const Target& target : targets) {
        // An earlier update may have destroyed it.
        if (FromHandlePermanent(target.hWnd) == target.pWnd)
            AfxCallWndProc(target.pWnd, target.hWnd, WM_IDLEUPDATECMDUI, wParam, 0);
    }
}

BOOL AFXAPI AfxPumpMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread()) {
        BOOL result = pThread->PumpMessage();
        if (pMsg != nullptr)
            *pMsg = pThread->m_msgCur;
        return result;
    }
    // A thread without a thread object (one the program did not start).
    MSG msg = {};
    BOOL result = ::GetMessageW(&msg, nullptr, 0, 0) > 0;
    if (result && msg.message != WM_KICKIDLE && !AfxInternalPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (pMsg != nullptr)
        *pMsg = msg;
    return result;
}

BOOL AFXAPI AfxIsIdleMessage(const MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->IsIdleMessage(const_cast<MSG*>(pMsg));
    return AfxInternalIsIdleMessage(pMsg);
}

// ---- modal loop -----------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags)
{
    ASSERT(::IsWindow(m_hWnd));
    ASSERT(!(m_nFlags & WF_MODALLOOP));
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // WM_ENTERIDLE goes to a parent of this thread only: a parent on a
    // thread that waits for this one would never answer.
    if (hWndParent != nullptr && !IsOwnThreadWindow(hWndParent))
        hWndParent = nullptr;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg = {};
    for (;;) {
        // Idle while the queue is empty.
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX,
                    reinterpret_cast<LPARAM>(m_hWnd));
            if ((dwFlags & MLF_NOKICKIDLE)
                || !::SendMessageW(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        // Pump while there are messages.
        do {
            if (!AfxPumpMessage(&msg)) {
                // WM_QUIT belongs to the loop outside: put it back.
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return -1;
            }
            if (bShowIdle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            if (AfxIsIdleMessage(&msg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWnd::ContinueModal()
{
    // A window destroyed under the loop ends it too.
    return (m_nFlags & WF_CONTINUEMODAL) && m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

void CWnd::EndModalLoop(int nResult)
{
    // The loop's flags and result belong to the window's thread: a call
    // from any other thread is posted there instead of racing the loop.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)
        && ::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId()) {
        PostMessage(WM_ENDMODALLOOP_POSTED, static_cast<WPARAM>(nResult));
        return;
    }
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wake the loop, which may be waiting in GetMessage.
        PostMessage(WM_NULL);
    }
}

// ---- dialog-control updates ------------------------------------------------------

namespace {

// One child control asked for its state.
class CCmdUIForControl : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        auto* pWnd = static_cast<CWnd*>(m_pOther);
        // Focus must not stay on a control that gets disabled.
        if (!bOn && ::GetFocus() == pWnd->m_hWnd) {
            HWND hWndParent = ::GetParent(pWnd->m_hWnd);
            ::SendMessageW(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        pWnd->EnableWindow(bOn);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        auto* pWnd = static_cast<CWnd*>(m_pOther);
        if (pWnd->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            pWnd->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
    void SetText(LPCTSTR lpszText) override
    {
        static_cast<CWnd*>(m_pOther)->SetWindowText(lpszText);
    }
};

bool IsPushButton(HWND hWnd)
{
    if (!(::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    return true;
}

} // namespace

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUIForControl state;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        int nID = ::GetDlgCtrlID(hWndChild);
        if (nID == 0 || nID == 0xFFFF || nID == -1)
            continue;
        state.m_nID = static_cast<UINT>(nID);
        state.m_pOther = FromHandle(hWndChild);
        // Only push buttons stand for commands that may lack a handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && IsPushButton(hWndChild));
    }
}

// ---- window classes ------------------------------------------------------------

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS existing = {};
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    if (::RegisterClassW(lpWndClass) != 0)
        return TRUE;
    // Another thread may have registered it meanwhile.
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
    HICON hIcon)
{
    static std::mutex lock;
    static std::set<std::wstring> names;  // nodes never move: the texts stay valid
    HINSTANCE hInstance = AfxGetInstanceHandle();
    wchar_t buffer[128];
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        ::wsprintfW(buffer, L"Afx:%p:%x", hInstance, nClassStyle);
    else
        ::wsprintfW(buffer, L"Afx:%p:%x:%p:%p:%p", hInstance, nClassStyle, hCursor,
            hbrBackground, hIcon);
    std::lock_guard<std::mutex> guard(lock);
    LPCTSTR name = names.insert(buffer).first->c_str();
    WNDCLASS wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc))
        TRACE(L"AfxRegisterWndClass: RegisterClass(%s) failed, error %lu\n", name,
            ::GetLastError());
    return name;
}
