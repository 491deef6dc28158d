// Wnd.cpp: CWnd's handle maps, creation through the creation hook,
// subclassing, the window procedure, message-map dispatch, commands,
// notifications and their reflection to the control that sent them.
#include "platform/ui/Wnd.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/ui/WndState.h"

#include <mutex>
#include <unordered_map>

// Ties window handles to CWnd objects and carries messages from the system to their handlers. A
// creation hook or SubclassWindow attaches the object and installs AfxWndProc, which looks the
// object up and runs WindowProc, then OnWndMsg, then the message map; what stays unhandled goes to
// the earlier procedure. Commands and notifications are first offered to the sending control.
// Permanent objects share one locked map across threads, while temporary wrappers, the pending
// creation and the current message are kept per thread. WM_NCDESTROY ends the link, after which
// the object may delete itself.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// ---- thread state and handle maps ------------------------------------------

namespace {

// Sets the handle without Attach, so the wrapper is not in the permanent map and its destructor
// leaves the window alone.
CWnd* ConstructTempWnd(HWND hWnd)
{
    auto* pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    return pWnd;
}

// Lets go of the handle, so the wrapper no longer refers to a window.
void ReleaseTempWnd(CWnd* pWnd)
{
    pWnd->m_hWnd = nullptr;
}

// One state per thread: hook, pending object, current message and temporary wrappers need no lock.
CThreadLocal<AFX_WND_THREAD_STATE> t_wndState;

// The permanent objects of all threads' windows.
struct PermanentWindows {
    // Not recursive: FromHandlePermanent, Attach and Detach take it, so none of them may be called
    // while it is held.
    std::mutex lock;
    std::unordered_map<HWND, CWnd*> map;
};

// The local static is built on first use, so the map is ready even for code that runs during
// static initialization.
PermanentWindows& Permanent()
{
    static PermanentWindows windows;
    return windows;
}

} // namespace

AFX_WND_THREAD_STATE::AFX_WND_THREAD_STATE()
    : m_map(&ConstructTempWnd, &ReleaseTempWnd)
{
}

AFX_WND_THREAD_STATE* AfxGetWndThreadState()
{
    return t_wndState.GetData();
}

// Returns a copy, so the caller can loop over it and create or destroy windows without holding the
// lock. An entry may be out of date by the time it is used.
std::vector<std::pair<HWND, CWnd*>> AfxPermanentWindows()
{
    PermanentWindows& windows = Permanent();
    std::lock_guard<std::mutex> guard(windows.lock);
    return {windows.map.begin(), windows.map.end()};
}

// Finds attached objects from any thread and makes no wrapper. The lock covers the lookup only,
// not the life of the returned object.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    PermanentWindows& windows = Permanent();
    std::lock_guard<std::mutex> guard(windows.lock);
    auto it = windows.map.find(hWnd);
    return it == windows.map.end() ? nullptr : it->second;
}

// Prefers the permanent object and otherwise takes a wrapper from this thread's temporary map.
// Such a wrapper lasts until DeleteTempMap at most, so code should not store the pointer.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    return AfxGetWndThreadState()->m_map.FromHandle(hWnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    // Affects the calling thread's wrappers only.
    AfxGetWndThreadState()->m_map.DeleteTemp();
}

// Enters the object in the permanent map. It installs no window procedure; the creation hook and
// SubclassWindow do that afterwards.
BOOL CWnd::Attach(HWND hWndNew)
{
    ASSERT(m_hWnd == nullptr);
    if (hWndNew == nullptr)
        return FALSE;
    PermanentWindows& windows = Permanent();
    std::lock_guard<std::mutex> guard(windows.lock);
    // emplace leaves an existing entry in place, so a second object cannot push out the first, and
    // m_hWnd stays null when this fails.
    auto [it, inserted] = windows.map.emplace(hWndNew, this);
    // A window has one permanent object.
    if (!inserted && it->second != this) {
        TRACE(L"Attach: window %p already has a permanent object\n", hWndNew);
        return FALSE;
    }
    m_hWnd = hWndNew;
    return TRUE;
}

// Cuts the link and returns the old handle; the window itself lives on.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        PermanentWindows& windows = Permanent();
        std::lock_guard<std::mutex> guard(windows.lock);
        auto it = windows.map.find(hWnd);
        // A temporary wrapper can hold the same handle as a permanent object. Without this test,
        // detaching the wrapper would drop the other object's entry.
        if (it != windows.map.end() && it->second == this)
            windows.map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

// ---- construction ---------------------------------------------------------

const CWnd CWnd::wndTop(HWND_TOP);
// These constants hold special z-order values, not real windows. They are not in the permanent
// map, so their destructors destroy nothing.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd()
    : CWnd(static_cast<HWND>(nullptr))
{
}

// Stores the handle without entering it in the map; such an object does not own the window.
CWnd::CWnd(HWND hWnd)
    : m_hWnd(hWnd), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr),
      m_nModalResult(0)
{
}

// Only an object that is still the permanent one for its window has work to do here. DestroyWindow
// normally leads to WM_NCDESTROY, which detaches the object and clears m_hWnd, so the second test
// then finds nothing left.
CWnd::~CWnd()
{
    if (m_hWnd == nullptr || FromHandlePermanent(m_hWnd) != this)
        return;
    // The object goes while its window lives: take the window down with it
    // (its last messages reach this object's CWnd part only).
    TRACE(L"CWnd destroyed with its window still alive; destroying the window\n");
    ::DestroyWindow(m_hWnd);
    // A window of another thread cannot be destroyed from here; at least
    // stop it from reaching this object.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // The old procedure goes back only if AfxWndProc is still the current one; otherwise code
        // that subclassed the window later would be cut out.
        if (m_pfnSuper != nullptr
            && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        Detach();
    }
}

// ---- creation hook --------------------------------------------------------

namespace {

// The input method windows Wine and Windows create with a thread's first
// window must not be taken for the window being created.
bool IsImeWindow(HWND hWnd)
{
    // A class name longer than 31 characters is cut, which cannot make it equal to either of the
    // two short names.
    wchar_t name[32] = {};
    ::GetClassNameW(hWnd, name, 32);
    return ::lstrcmpiW(name, L"IME") == 0 || ::lstrcmpiW(name, L"MSCTFIME UI") == 0;
}

// Runs inside CreateWindowExW, before the new window gets its first message. Attaching here is
// what lets the object handle WM_NCCREATE and WM_CREATE.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    if (code == HCBT_CREATEWND && state->m_pWndInit != nullptr) {
        auto hWnd = reinterpret_cast<HWND>(wParam);
        if (!IsImeWindow(hWnd)) {
            CWnd* pWndInit = state->m_pWndInit;
            // Cleared before anything else, so windows created from within this step are not taken
            // for the same object. The empty slot also tells AfxUnhookWindowCreate that the window
            // came.
            state->m_pWndInit = nullptr;
            if (pWndInit->Attach(hWnd)) {
                // Runs with the handle attached but the old procedure still in place.
                pWndInit->PreSubclassWindow();
                auto oldProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                    hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
                // Storing AfxWndProc as its own predecessor would make DefWindowProc call back
                // into it without end.
                if (oldProc != &AfxWndProc)
                    pWndInit->m_pfnSuper = oldProc;
            }
        }
    }
    return ::CallNextHookEx(state->m_hHookCbt, code, wParam, lParam);
}

} // namespace

// Names the object that the next window created on this thread belongs to. Call it right before
// the creation and AfxUnhookWindowCreate right after.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    if (state->m_pWndInit == pWnd)
        return;
    // The hook may still be there from an outer creation. If a window creates a child in
    // WM_CREATE, the child's call reuses the hook and its unhook removes it; the outer unhook then
    // finds null and skips that step.
    if (state->m_hHookCbt == nullptr) {
        state->m_hHookCbt = ::SetWindowsHookExW(WH_CBT, &CbtFilterHook, nullptr,
            ::GetCurrentThreadId());
        ASSERT(state->m_hHookCbt != nullptr);
    }
    // One thread can have a single object waiting for its window.
    ASSERT(state->m_pWndInit == nullptr);
    state->m_pWndInit = pWnd;
}

// Returns TRUE when the slot was emptied by the hook, so a window did arrive, and FALSE when the
// object is still waiting. FALSE makes CreateEx call PostNcDestroy itself.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    if (state->m_hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state->m_hHookCbt);
        state->m_hHookCbt = nullptr;
    }
    if (state->m_pWndInit != nullptr) {
        // Otherwise the next unrelated window of this thread would be attached to this object once
        // a hook is set again.
        state->m_pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

// ---- create, destroy, subclass -------------------------------------------

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
    LPVOID lpParam)
{
    // An object stands for one window at a time; it must be detached or destroyed before being
    // created again.
    ASSERT(m_hWnd == nullptr);
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // An override may change any field of cs, so the creation below reads cs and not the
    // parameters.
    if (!PreCreateWindow(cs)) {
        // No window means no WM_NCDESTROY, yet an object that deletes itself in PostNcDestroy must
        // still get its chance. After FALSE the caller must not assume that such an object exists.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x,
        cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // When the window never came, the object got no WM_NCDESTROY either;
    // when it came and failed, PostNcDestroy already ran (and a self-deleting
    // object is gone), so nothing of "this" is touched then.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // Tests the local handle, as this object may already be deleted.
    if (hWnd == nullptr)
        return FALSE;
    ASSERT(hWnd == m_hWnd);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
    DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns edges into a size: left 10, top 20, right 110, bottom 60 becomes position 10, 20 and
    // size 100 by 40. For a child window the menu argument carries its id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// pContext reaches the window as lpCreateParams of its CREATESTRUCT.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
    const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Create makes child windows.
    ASSERT(pParentWnd != nullptr && !(dwStyle & WS_POPUP));
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd,
        nID, pContext);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without a class name the window gets one that reports double clicks and shows the arrow
    // cursor. Overrides that call this base should set their own class first or replace it after.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

// Called once the object is attached and before AfxWndProc is installed, both on creation and on
// subclassing.
void CWnd::PreSubclassWindow() {}

// The last call an object gets for its window, with m_hWnd already null, or when creation failed
// without a window. An override may delete the object, so callers touch no members afterwards.
void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return FALSE;
    // Worked out beforehand and kept in a local, since destroying the window may delete this
    // object.
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL result = ::DestroyWindow(hWnd);
    // A permanent object left the window in OnNcDestroy (and may be gone);
    // a temporary one simply lets go of the handle.
    if (!permanent)
        m_hWnd = nullptr;
    return result;
}

// Takes over an existing window. It fails, changing nothing, when the handle is null or already
// has another permanent object.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    ASSERT(oldProc != nullptr);
    // m_pfnSuper stays null if AfxWndProc was already installed; DefWindowProc then uses the
    // system default and does not loop back here.
    if (oldProc != &AfxWndProc)
        m_pfnSuper = oldProc;
    return TRUE;
}

// Fails when the parent has no control with this id, so a wrong id shows up as FALSE.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    ASSERT(pParent != nullptr && ::IsWindow(pParent->m_hWnd));
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    if (hWndControl == nullptr)
        return FALSE;
    return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    ASSERT(::IsWindow(m_hWnd));
    // A null m_pfnSuper means no earlier procedure was recorded, and the window still needs one.
    WNDPROC original = m_pfnSuper != nullptr ? m_pfnSuper : &::DefWindowProcW;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    m_pfnSuper = nullptr;
    // The window goes on without the object, and the caller gets its handle.
    return Detach();
}

// The final step for a window in WM_NCDESTROY. The order matters: thread pointers and the window
// procedure are put right while m_hWnd is still valid, then Detach clears it, and PostNcDestroy
// comes last because it may delete the object.
void CWnd::LeaveDestroyedWindow()
{
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            // The thread's main window is gone: its loop ends, with the
            // code of a WM_QUIT the program already posted if there is one.
            pThread->m_pMainWnd = nullptr;
            MSG quit;
            // PM_NOREMOVE leaves a waiting WM_QUIT in the queue, so its exit code survives and a
            // second one is not posted.
            if (!::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
                ::PostQuitMessage(0);
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    // Puts the old procedure back unless later code has installed its own on top.
    if (m_pfnSuper != nullptr
        && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

// ---- window procedure -------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the lookup, so the reply is 1 even when the window has no object at the
    // moment.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Messages that arrive after the object has detached still need an answer, so they go to the
    // system default.
    if (pWnd == nullptr || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Records the message for Default, GetCurrentMessage and SendChildNotifyLastMsg while its handler
// runs.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    // Handlers nest: one for WM_SIZE may move a child and so cause further messages on this
    // thread. Saving and restoring the record means that Default, called after that, still sees
    // WM_SIZE.
    MSG previous = state->m_lastSentMsg;
    state->m_lastSentMsg.hwnd = hWnd;
    state->m_lastSentMsg.message = nMsg;
    state->m_lastSentMsg.wParam = wParam;
    state->m_lastSentMsg.lParam = lParam;
    LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    // A WM_NCDESTROY handler that did not call the base left the object
    // attached: leave the window now (the object is alive, it is still mapped).
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->LeaveDestroyedWindow();
    // Goes through the thread state and not pWnd, which may have been deleted during WM_NCDESTROY.
    state->m_lastSentMsg = previous;
    return lResult;
}

// Time and position are filled in only on request. The pointer leads into the thread's own record,
// which the next message overwrites, so copy what has to last.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    state->m_lastSentMsg.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    state->m_lastSentMsg.pt = CPoint(static_cast<LPARAM>(pos));
    return &state->m_lastSentMsg;
}

LRESULT CWnd::Default()
{
    // Uses the parameters as they arrived, so changes a handler made to its own arguments do not
    // reach the default handling.
    const MSG& msg = AfxGetWndThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control keeps its built-in behaviour through its earlier procedure.
    // CallWindowProcW is required, since the stored value may be a handle and not a plain function
    // address.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the message map, so the loop ends on the window's own thread whatever the
    // derived class maps.
    if (message == WM_ENDMODALLOOP_POSTED) {
        EndModalLoop(static_cast<int>(wParam));
        return 0;
    }
    LRESULT lResult = 0;
    // FALSE means that nobody handled the message, and the default result is used in its place.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// ---- message-map lookup -----------------------------------------------------

namespace {

// The first entry along the map chain for a plain window message.
const AFX_MSGMAP_ENTRY* FindWindowEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    // Goes from the most derived map to its bases and stops at the first match, so a derived entry
    // hides the one in the base class.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(pMap->lpEntries, nMessage, 0, 0))
            return entry;
    }
    return nullptr;
}

// ON_REGISTERED_MESSAGE entries keep the address of the message number.
const AFX_MSGMAP_ENTRY* FindRegisteredEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = pMap->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            // 0xC000 marks such an entry. The real number is known only at run time, so nSig holds
            // the address of the variable and is read through it.
            if (entry->nMessage == 0xC000
                && *reinterpret_cast<const UINT*>(entry->nSig) == nMessage)
                return entry;
        }
    }
    return nullptr;
}

bool IsCtlColorMessage(UINT message)
{
    // The seven colour messages are numbered without gaps from 0x0132 to 0x0138, so a range test
    // covers them.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

} // namespace

// Splits messages into commands, notifications, registered messages and plain ones. It returns
// FALSE if nothing handled the message, and in that case *pResult is left untouched.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled WM_COMMAND is answered with 1, as command handlers supply no result of their
        // own.
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // The sender is needed for both the id and the reflection, so a notification without one
        // counts as unhandled.
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr
            || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry;
        // RegisterWindowMessage gives out numbers in this range, which need the lookup by address.
        if (message >= 0xC000 && message <= 0xFFFF) {
            entry = FindRegisteredEntry(GetMessageMap(), message);
            if (entry == nullptr)
                return FALSE;
            lResult = (this->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry->pfn))(
                wParam, lParam);
        } else {
            // The colour messages share one table key; the original message still goes to the
            // dispatch, so the handler can tell the kinds apart.
            entry = FindWindowEntry(GetMessageMap(),
                IsCtlColorMessage(message) ? WM_CTLCOLOR : message);
            if (entry == nullptr)
                return FALSE;
            lResult = DispatchWindowEntry(entry, message, wParam, lParam);
        }
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// nSig says how to unpack wParam and lParam and which type to cast the handler back to. The
// signature in the map entry must match the handler's real parameters, because the casts switch
// off the compiler's check.
LRESULT CWnd::DispatchWindowEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam,
    LPARAM lParam)
{
    AFX_PMSG pfn = entry->pfn;
    auto hwndW = reinterpret_cast<HWND>(wParam);
    auto hwndL = reinterpret_cast<HWND>(lParam);
    switch (entry->nSig) {
    case AfxSigWm_v_v:
        (this->*reinterpret_cast<void (CWnd::*)()>(pfn))();
        return 0;
    case AfxSigWm_b_v:
        return (this->*reinterpret_cast<BOOL (CWnd::*)()>(pfn))();
    case AfxSigWm_u_v:
        return (this->*reinterpret_cast<UINT (CWnd::*)()>(pfn))();
    case AfxSigWm_l_v:
        return (this->*reinterpret_cast<LRESULT (CWnd::*)()>(pfn))();
    case AfxSigWm_h_v:
        return reinterpret_cast<LRESULT>(
            (this->*reinterpret_cast<HCURSOR (CWnd::*)()>(pfn))());
    case AfxSigWm_l_w_l:
        return (this->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    case AfxSigWm_i_CREATE:
        return (this->*reinterpret_cast<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(
            reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSigWm_b_CREATE:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(
            reinterpret_cast<LPCREATESTRUCT>(lParam));
    // The halves stay unsigned here, which suits sizes such as those of WM_SIZE.
    case AfxSigWm_v_u_i_i:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, int, int)>(pfn))(
            static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    // Coordinates may be negative on a screen left of or above the main one. The cast to short
    // restores the sign: 0xFFF6 becomes -10 and not 65526.
    case AfxSigWm_v_i_i:
        (this->*reinterpret_cast<void (CWnd::*)(int, int)>(pfn))(
            static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case AfxSigWm_v_up:
        (this->*reinterpret_cast<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
        return 0;
    case AfxSigWm_v_u_p:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, CPoint)>(pfn))(
            static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    // The signed high word carries a wheel turn: 0xFF88 is -120, one notch towards the user.
    case AfxSigWm_b_u_s_p:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(lParam));
    case AfxSigWm_v_u_s_p:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(lParam));
        return 0;
    // Window arguments are resolved by FromHandle, so a handler may get a temporary wrapper that
    // must not be kept.
    case AfxSigWm_b_W_u_u:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(hwndW), LOWORD(lParam), HIWORD(lParam));
    case AfxSigWm_i_W_u_u:
        return (this->*reinterpret_cast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(hwndW), LOWORD(lParam), HIWORD(lParam));
    case AfxSigWm_v_u_u_u:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(
            static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case AfxSigWm_v_W:
        (this->*reinterpret_cast<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(hwndW));
        return 0;
    // The same handler type as the case above, but the window comes from lParam.
    case AfxSigWm_v_lW:
        (this->*reinterpret_cast<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(hwndL));
        return 0;
    case AfxSigWm_v_u_u:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
        return 0;
    // The handler returns nothing, so TRUE is supplied to report an owner-draw message as
    // processed.
    case AfxSigWm_v_i_DIS:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_v_i_MIS:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_i_i_CIS:
        return (this->*reinterpret_cast<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    case AfxSigWm_v_i_DELIS:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_v_DIS:
        (this->*reinterpret_cast<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(
            reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_v_MIS:
        (this->*reinterpret_cast<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(
            reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_i_CIS:
        return (this->*reinterpret_cast<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(pfn))(
            reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    case AfxSigWm_v_DELIS:
        (this->*reinterpret_cast<void (CWnd::*)(LPDELETEITEMSTRUCT)>(pfn))(
            reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSigWm_v_W_p:
        (this->*reinterpret_cast<void (CWnd::*)(CWnd*, CPoint)>(pfn))(
            FromHandle(hwndW), CPoint(lParam));
        return 0;
    case AfxSigWm_v_b_u:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL, UINT)>(pfn))(
            static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case AfxSigWm_v_b_dw:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL, DWORD)>(pfn))(
            static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
        return 0;
    case AfxSigWm_v_MMI:
        (this->*reinterpret_cast<void (CWnd::*)(MINMAXINFO*)>(pfn))(
            reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case AfxSigWm_l_p:
        return (this->*reinterpret_cast<LRESULT (CWnd::*)(CPoint)>(pfn))(CPoint(lParam));
    case AfxSigWm_v_b_NCCS:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
            static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        return 0;
    case AfxSigWm_v_WP:
        (this->*reinterpret_cast<void (CWnd::*)(WINDOWPOS*)>(pfn))(
            reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    // The layout of WM_ACTIVATE: state in the low word, minimized flag in the high word, the other
    // window in lParam.
    case AfxSigWm_v_u_W_b:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
            LOWORD(wParam), FromHandle(hwndL), HIWORD(wParam));
        return 0;
    case AfxSigWm_v_b:
        (this->*reinterpret_cast<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        return 0;
    case AfxSigWm_b_b:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
    case AfxSigWm_v_u_sz:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, LPCTSTR)>(pfn))(
            static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case AfxSigWm_v_HDROP:
        (this->*reinterpret_cast<void (CWnd::*)(HDROP)>(pfn))(reinterpret_cast<HDROP>(wParam));
        return 0;
    case AfxSigWm_v_u_u_hM:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case AfxSigWm_b_W_COPY:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(pfn))(
            FromHandle(hwndW), reinterpret_cast<COPYDATASTRUCT*>(lParam));
    case AfxSigWm_b_u_dwp:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(UINT, DWORD_PTR)>(pfn))(
            static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));
    case AfxSigWm_v_u_l:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, LPARAM)>(pfn))(
            static_cast<UINT>(wParam), lParam);
        return 0;
    case AfxSigWm_v_i_STYLE:
        (this->*reinterpret_cast<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
        return 0;
    case AfxSigWm_v_u_lW:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, CWnd*)>(pfn))(
            static_cast<UINT>(wParam), FromHandle(hwndL));
        return 0;
    case AfxSigWm_b_HELP:
        return (this->*reinterpret_cast<BOOL (CWnd::*)(HELPINFO*)>(pfn))(
            reinterpret_cast<HELPINFO*>(lParam));
    // TRUE tells the system that the rectangle was processed, as WM_SIZING expects after a handler
    // may have changed it.
    case AfxSigWm_v_u_RECT:
        (this->*reinterpret_cast<void (CWnd::*)(UINT, LPRECT)>(pfn))(
            static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
        return TRUE;
    default: {
        LRESULT lResult = 0;
        // Signatures not listed above are tried here before being reported as unknown.
        if (DispatchGdiEntry(entry, message, wParam, lParam, &lResult))
            return lResult;
        AfxAssertFailedLine(__FILE__, __LINE__, "unknown window-message signature");
        return 0;
    }
    }
}

// ---- commands and notifications ---------------------------------------------

namespace {

// Asks a command's update handler whether the command is enabled.
class CTestCmdUI : public CCmdUI {
public:
    // Records the answer only; no menu item or button is changed.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

} // namespace

// Routes a command or a control's message by id. TRUE also covers cases where it is deliberately
// dropped, so that the default handling does not run.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // A menu item or accelerator: a command its update handler has
        // disabled since the menu was shown must not run.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // Sends the update request along the same route as the command itself, so the objects that
        // could handle it decide whether it is enabled.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) {
            TRACE(L"not running disabled command %u\n", nID);
            return TRUE;
        }
        // The high word is 0 for a menu and 1 for an accelerator; both become the same code, so
        // one map entry serves them.
        nCode = CN_COMMAND;
    } else {
        // UpdateData is setting the controls: their notifications are not
        // the user's doing.
        if (AfxGetWndThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // The control sees its own notification first.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        // Only permanent objects are asked, as a temporary wrapper has no message map of a derived
        // class. If the control handles the message, the parent's handlers do not see it.
        if (pChild != nullptr && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Works like OnCommand for WM_NOTIFY: lockout first, then the sending control, then the command
// route. pResult must be valid, because handlers write their answer through it.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    ASSERT(pResult != nullptr);
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // Ids are those of the sending window, as GetDlgCtrlID gives them (a tool
    // tip's popup window has 0).
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    int nCode = static_cast<int>(pNMHDR->code);
    if (AfxGetWndThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != nullptr && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The upper half keeps notification codes apart from command codes: NM_CLICK, -2, becomes
    // 0x004EFFFE, with WM_NOTIFY on top and the low 16 bits of the code below.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(nCode, WM_NOTIFY)), &notify, nullptr);
}

// ---- reflection ---------------------------------------------------------------

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks in the control's own maps for a reflected entry. FALSE lets the parent go on with its own
// handling.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // WM_DRAWITEM, 0x002B, turns into 0xBC2B. The shifted numbers stay below 0xC000, so
        // OnWndMsg looks them up as plain messages and not as registered ones.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        // Not routed on: only this control's own map answers.
        int nCode = HIWORD(wParam);
        // The id is 0 because the control is the only sender its own map has to deal with; the
        // code alone picks the entry.
        if (CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND)),
                nullptr, nullptr)) {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // Takes the handler's answer when the caller wants none, so the pointer in AFX_NOTIFY is
        // valid either way.
        LRESULT unused = 0;
        AFX_NOTIFY notify = {pResult != nullptr ? pResult : &unused, pNMHDR};
        int nCode = static_cast<int>(pNMHDR->code);
        return CCmdTarget::OnCmdMsg(0,
            static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    default:
        if (IsCtlColorMessage(message)) {
            // The colour kinds share a single reflected entry; message still tells the dispatch
            // which kind it is.
            const AFX_MSGMAP_ENTRY* entry =
                FindWindowEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR);
            if (entry == nullptr)
                return FALSE;
            LRESULT lResult = 0;
            DispatchGdiEntry(entry, message, wParam, lParam, &lResult);
            // A null brush leaves the colours to the parent.
            if (lResult == 0)
                return FALSE;
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
}

// Offers the message the parent is handling now to the child it came from. A child without a
// permanent object has no handlers to ask, so the answer is FALSE.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Reads the thread's record of the current message, so this is meaningful only while that
    // message is being handled.
    const MSG& msg = AfxGetWndThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// ---- the window map of CWnd itself -------------------------------------------

// Entries for the messages whose default handling offers them to the child
// control first, and for the end of a window.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()
