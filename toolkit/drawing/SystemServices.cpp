// SystemServices.cpp: accessibility entry points, monitors, menu sounds
// (see SystemServices.h).
#include "toolkit/drawing/SystemServices.h"

#include <mmsystem.h>

#include "platform/app/WinApp.h"
#include "platform/core/LateBoundEntry.h"
#include "platform/core/Thread.h"
#include "platform/ui/Wnd.h"

namespace {
// Reaches system services through entry points looked up at run time, with a fallback when one is
// missing. The accessibility class gives default answers, forwards reference counts to a target
// object and finds its functions on first use; this constant marks a library that has failed, so
// it is not tried again. The monitor class looks its functions up once and falls back to the
// primary screen. The sound player passes one pending sound at a time to a thread of its own,
// started by the first sound and ended by Stop.
const HMODULE kUnusable = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(-1));

// The sound library is loaded by the first menu sound, not at the
// program's start.
auto* PlaySoundEntry()
{
    // Looked up once; a null result is kept as well, so callers test for it and stay silent.
    static auto* const play = LateBoundEntry<decltype(::PlaySoundW)>(L"winmm.dll", "PlaySoundW");
    return play;
}
}

// ---------------------------------------------------------------------------
// CKitAccessible

CKitAccessible::CKitAccessible()
    : m_xAccessible(this), m_pNotifyWinEvent(nullptr), m_pLresultFromObject(nullptr),
      m_pAccessibleObjectFromWindow(nullptr), m_hUser32(nullptr), m_hOleAcc(nullptr)
{
}

CKitAccessible::~CKitAccessible()
{
    // The marker value is not a module and must not be freed. The user32 handle is left alone too,
    // because GetModuleHandleW adds no reference to it.
    if (m_hOleAcc != nullptr && m_hOleAcc != kUnusable)
        ::FreeLibrary(m_hOleAcc);
}

HRESULT CKitAccessible::GetAccessibleParent(IDispatch**) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleChildCount(long*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleChild(VARIANT, IDispatch**) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleDescription(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleRole(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleState(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleHelpTopic(BSTR*, VARIANT, long*) { return E_NOTIMPL; }
HRESULT CKitAccessible::GetAccessibleKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
// S_FALSE counts as success for SUCCEEDED, so here and for the selection a caller sees "nothing"
// and not an error. The VARIANT is left unwritten.
HRESULT CKitAccessible::GetAccessibleFocus(VARIANT*) { return S_FALSE; }
HRESULT CKitAccessible::GetAccessibleSelection(VARIANT*) { return S_FALSE; }
HRESULT CKitAccessible::GetAccessibleDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKitAccessible::AccessibleSelect(long, VARIANT) { return E_NOTIMPL; }
HRESULT CKitAccessible::AccessibleLocation(long*, long*, long*, long*, VARIANT) { return E_NOTIMPL; }
HRESULT CKitAccessible::AccessibleNavigate(long, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKitAccessible::AccessibleHitTest(long, long, VARIANT*) { return E_NOTIMPL; }
HRESULT CKitAccessible::AccessibleDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CKitAccessible::PutAccessibleName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CKitAccessible::PutAccessibleValue(VARIANT, BSTR) { return E_NOTIMPL; }
// With no target, XAccessible counts no references and its AddRef and Release just return 1.
CCmdTarget* CKitAccessible::GetAccessibleTarget() { return nullptr; }

// The three interfaces share one pointer, since IAccessible derives from IDispatch and that from
// IUnknown. Success adds a reference the caller must release; failure leaves the output null.
HRESULT CKitAccessible::XAccessible::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

// The count kept is the target's external one, so a client holding this interface holds a
// reference on the target.
ULONG CKitAccessible::XAccessible::AddRef()
{
    CCmdTarget* pTarget = m_pOwner->GetAccessibleTarget();
    return pTarget != nullptr ? pTarget->ExternalAddRef() : 1;
}

ULONG CKitAccessible::XAccessible::Release()
{
    CCmdTarget* pTarget = m_pOwner->GetAccessibleTarget();
    return pTarget != nullptr ? pTarget->ExternalRelease() : 1;
}

// The module handle doubles as the state: null before the first call, kUnusable once the look-up
// has failed, after which events are dropped without another search.
void CKitAccessible::NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild)
{
    if (m_hUser32 == kUnusable)
        return;
    if (m_hUser32 == nullptr)
        m_hUser32 = ::GetModuleHandleW(L"user32.dll");
    if (m_pNotifyWinEvent == nullptr && m_hUser32 != nullptr)
        m_pNotifyWinEvent = reinterpret_cast<PFNNOTIFYWINEVENT>(::GetProcAddress(m_hUser32, "NotifyWinEvent"));
    if (m_pNotifyWinEvent == nullptr) {
        m_hUser32 = kUnusable;
        return;
    }
    m_pNotifyWinEvent(event, hWnd, idObject, idChild);
}

// True means that m_hOleAcc is a real module ready for GetProcAddress. A failed load is
// remembered, so later calls return false at once.
bool CKitAccessible::LoadOleAcc()
{
    if (m_hOleAcc == kUnusable)
        return false;
    if (m_hOleAcc == nullptr) {
        m_hOleAcc = ::LoadLibraryW(L"oleacc.dll");
        if (m_hOleAcc == nullptr) {
            m_hOleAcc = kUnusable;
            return false;
        }
    }
    return true;
}

HRESULT CKitAccessible::AccessibleObjectFromWindow(HWND hWnd, DWORD dwId, REFIID riid, void** ppvObject)
{
    if (!LoadOleAcc())
        return E_FAIL;
    if (m_pAccessibleObjectFromWindow == nullptr) {
        m_pAccessibleObjectFromWindow = reinterpret_cast<PFNACCESSIBLEOBJECTFROMWINDOW>(
            ::GetProcAddress(m_hOleAcc, "AccessibleObjectFromWindow"));
        // A missing function gives up the whole library. The other cached pointer leads into the
        // module just freed, so it is cleared as well, and both calls return E_FAIL from then on.
        if (m_pAccessibleObjectFromWindow == nullptr) {
            ::FreeLibrary(m_hOleAcc);
            m_hOleAcc = kUnusable;
            m_pLresultFromObject = nullptr;
            return E_FAIL;
        }
    }
    return m_pAccessibleObjectFromWindow(hWnd, dwId, riid, ppvObject);
}

LRESULT CKitAccessible::LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk)
{
    // The failure travels as an LRESULT; E_FAIL is negative, which is how a caller tells an error
    // from a valid result.
    if (!LoadOleAcc())
        return E_FAIL;
    if (m_pLresultFromObject == nullptr) {
        m_pLresultFromObject = reinterpret_cast<PFNLRESULTFROMOBJECT>(::GetProcAddress(m_hOleAcc, "LresultFromObject"));
        if (m_pLresultFromObject == nullptr) {
            ::FreeLibrary(m_hOleAcc);
            m_hOleAcc = kUnusable;
            // The counterpart of the clean-up in AccessibleObjectFromWindow: this pointer would
            // otherwise outlive the freed library.
            m_pAccessibleObjectFromWindow = nullptr;
            return E_FAIL;
        }
    }
    return m_pLresultFromObject(riid, wParam, punk);
}

// Reads a child id from the integer forms a VARIANT may carry, directly or by reference. An empty
// one gives 0, the id of the object itself; null pointers and other types give -1.
long AFXAPI CKitAccessible::GetChildIndex(VARIANT* pVar)
{
    if (pVar == nullptr)
        return -1;
    switch (pVar->vt) {
    case VT_EMPTY:
        return 0;
    case VT_I2:
        return pVar->iVal;
    case VT_I4:
        return pVar->lVal;
    case VT_BYREF | VT_I2:
        return pVar->piVal != nullptr ? *pVar->piVal : -1;
    case VT_BYREF | VT_I4:
        return pVar->plVal != nullptr ? *pVar->plVal : -1;
    case VT_BYREF | VT_VARIANT:
        // Follows the reference by calling itself; a null inner pointer ends at the first check
        // with -1.
        return GetChildIndex(pVar->pvarVal);
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------
// CMultiMonitorSupport

CMultiMonitorSupport& AFXAPI CMultiMonitorSupport::Instance()
{
    static CMultiMonitorSupport s_instance;
    return s_instance;
}

CMultiMonitorSupport::CMultiMonitorSupport()
    : m_pfnGetSystemMetrics(nullptr), m_pfnMonitorFromWindow(nullptr), m_pfnMonitorFromRect(nullptr),
      m_pfnMonitorFromPoint(nullptr), m_pfnGetMonitorInfo(nullptr)
{
    m_user32.Init(L"User32.dll");
    m_user32.GetProcAddress(&m_pfnGetSystemMetrics, "GetSystemMetrics");
    m_user32.GetProcAddress(&m_pfnMonitorFromWindow, "MonitorFromWindow");
    m_user32.GetProcAddress(&m_pfnMonitorFromRect, "MonitorFromRect");
    m_user32.GetProcAddress(&m_pfnMonitorFromPoint, "MonitorFromPoint");
    m_user32.GetProcAddress(&m_pfnGetMonitorInfo, IsWindowsNT4OrLater() ? "GetMonitorInfoW" : "GetMonitorInfoA");
    // All or nothing: if one entry is missing, the rest are cleared too, so every query takes the
    // primary-screen fallback and none mixes the two ways.
    if (!m_pfnGetSystemMetrics || !m_pfnMonitorFromWindow || !m_pfnMonitorFromRect || !m_pfnMonitorFromPoint
        || !m_pfnGetMonitorInfo)
        ClearMonitorFunctions();
}

void CMultiMonitorSupport::ClearMonitorFunctions()
{
    m_pfnGetSystemMetrics = nullptr;
    m_pfnMonitorFromWindow = nullptr;
    m_pfnMonitorFromRect = nullptr;
    m_pfnMonitorFromPoint = nullptr;
    m_pfnGetMonitorInfo = nullptr;
}

BOOL CMultiMonitorSupport::GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo)
{
    if (hMonitor == nullptr || m_pfnGetMonitorInfo == nullptr)
        return FALSE;
    // The system rejects the record unless its size is filled in, so callers need not set it.
    pInfo->cbSize = sizeof(MONITORINFO);
    return m_pfnGetMonitorInfo(hMonitor, pInfo);
}

CRect CMultiMonitorSupport::GetScreenArea(HMONITOR hMonitor)
{
    MONITORINFO info = {};
    if (GetMonitorInfo(hMonitor, &info))
        return CRect(info.rcMonitor);
    // Reached for a null monitor or a failed query: the primary screen, whose top left corner is
    // the origin.
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

CRect CMultiMonitorSupport::GetScreenArea(POINT pt)
{
    // The flag 0 asks for null when the point lies on no monitor, and GetScreenArea then answers
    // with the primary screen. The rectangle and window forms below work the same way.
    return GetScreenArea(m_pfnMonitorFromPoint != nullptr ? m_pfnMonitorFromPoint(pt, 0) : nullptr);
}

CRect CMultiMonitorSupport::GetScreenArea(const RECT& rc)
{
    return GetScreenArea(m_pfnMonitorFromRect != nullptr ? m_pfnMonitorFromRect(&rc, 0) : nullptr);
}

CRect CMultiMonitorSupport::GetWorkArea(HMONITOR hMonitor)
{
    MONITORINFO info = {};
    if (GetMonitorInfo(hMonitor, &info))
        return CRect(info.rcWork);
    // The fallback is the primary monitor's work area, which is its screen without the task bar.
    CRect rc;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

CRect CMultiMonitorSupport::GetWorkArea(POINT pt)
{
    return GetWorkArea(m_pfnMonitorFromPoint != nullptr ? m_pfnMonitorFromPoint(pt, 0) : nullptr);
}

CRect CMultiMonitorSupport::GetWorkArea(HWND hWnd)
{
    return GetWorkArea(m_pfnMonitorFromWindow != nullptr ? m_pfnMonitorFromWindow(hWnd, 0) : nullptr);
}

CRect CMultiMonitorSupport::GetWorkArea(const RECT& rc)
{
    return GetWorkArea(m_pfnMonitorFromRect != nullptr ? m_pfnMonitorFromRect(&rc, 0) : nullptr);
}

CRect CMultiMonitorSupport::GetWorkArea(CWnd* pWnd)
{
    return GetWorkArea(pWnd->GetSafeHwnd());
}

CRect CMultiMonitorSupport::GetWorkArea()
{
    // Uses the monitor under the mouse pointer. If the position cannot be read, the zeroed point
    // stands.
    POINT pt = {};
    ::GetCursorPos(&pt);
    return GetWorkArea(pt);
}

// ---------------------------------------------------------------------------
// CMenuSoundPlayer

CMenuSoundPlayer& AFXAPI CMenuSoundPlayer::Instance()
{
    static CMenuSoundPlayer s_instance;
    return s_instance;
}

// The event is manual-reset and starts unsignalled, so ThreadProc has to reset it after each
// wake-up. The thread itself is not created until the first PlaySound.
CMenuSoundPlayer::CMenuSoundPlayer()
    : m_nPending(0), m_hThread(nullptr), m_bStop(0), m_hEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_pfnHook(nullptr)
{
}

CMenuSoundPlayer::~CMenuSoundPlayer()
{
    Stop();
    if (m_hEvent != nullptr)
        ::CloseHandle(m_hEvent);
}

void CMenuSoundPlayer::Start()
{
    // Clears what an earlier Stop left behind; with m_bStop still set a new thread would end at
    // once.
    m_nPending = 0;
    m_bStop = 0;
    ::ResetEvent(m_hEvent);
    // Created suspended so that the lower priority applies before it runs. If creation fails, the
    // handle stays null and the next PlaySound tries again.
    m_hThread = ::CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (m_hThread != nullptr) {
        ::SetThreadPriority(m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
        ::ResumeThread(m_hThread);
    }
}

void CMenuSoundPlayer::Stop()
{
    if (m_hThread == nullptr)
        return;
    // The flag is set before the event, so the thread finds it when it wakes.
    m_bStop = 1;
    ::SetEvent(m_hEvent);
    DWORD code = STILL_ACTIVE;
    // Waits in ten steps of 100 ms, about one second in all, and leaves early once the thread has
    // an exit code.
    for (int i = 0; i < 10 && ::GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE; ++i)
        ::WaitForSingleObject(m_hThread, 100);
    if (::GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE)
        ::TerminateThread(m_hThread, 0);
    ::CloseHandle(m_hThread);
    // A null handle lets PlaySound start a new thread later and makes a second Stop harmless.
    m_hThread = nullptr;
}

void CMenuSoundPlayer::PlaySound(int nSound)
{
    if (m_hThread == nullptr)
        Start();
    // There is a single slot, so a sound not yet taken is replaced by the newer one. It is stored
    // before the event is signalled so that the woken thread finds it; 0 means nothing to play.
    m_nPending = nSound;
    ::SetEvent(m_hEvent);
}

// Plays on this thread because the sound call is made without SND_ASYNC and returns only when the
// sound is over; the thread that asked does not wait.
DWORD WINAPI CMenuSoundPlayer::ThreadProc(LPVOID pParam)
{
    CMenuSoundPlayer* self = static_cast<CMenuSoundPlayer*>(pParam);
    while (!self->m_bStop) {
        // Takes the sound and empties the slot in one step, so none is played twice. The event is
        // reset at the end of the loop, before this exchange: a sound posted before the reset is
        // picked up here, and one posted after it signals the event again.
        LONG sound = ::InterlockedExchange(&self->m_nPending, 0);
        if (sound != 0) {
            // An installed hook replaces the system sound and runs on this thread. Otherwise 1
            // plays the menu command sound and any other nonzero value the popup sound.
            if (self->m_pfnHook != nullptr)
                self->m_pfnHook(sound);
            else if (auto* const play = PlaySoundEntry())
                play(sound == 1 ? L"MenuCommand" : L"MenuPopup", nullptr, SND_ALIAS | SND_NODEFAULT | SND_NOWAIT);
        }
        ::WaitForSingleObject(self->m_hEvent, INFINITE);
        if (self->m_bStop)
            break;
        ::ResetEvent(self->m_hEvent);
    }
    if (auto* const play = PlaySoundEntry())
        play(nullptr, nullptr, SND_PURGE);
    return 0;
}

CWinThread* AFXAPI GetCurrentWinThread()
{
    // Falls back to the application object when the calling thread has no thread object of its
    // own.
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread : AfxGetApp();
}
