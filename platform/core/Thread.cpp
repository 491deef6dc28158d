// Thread.cpp: CWinThread over _beginthreadex, and the worker-thread starter.
#include "platform/core/Thread.h"

#include <process.h>

#include "platform/core/Debug.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_pCurrentThread = nullptr;

AFX_THREAD_LOOP_HOOKS g_loopHooks = {nullptr, nullptr};

// The last mouse move seen by AfxInternalIsIdleMessage on this thread.
thread_local POINT t_ptCursorLast = {-1, -1};
thread_local UINT t_nMsgLast = 0;

// Leaves the thread's bookkeeping; the object may be gone afterwards.
void LeaveThread(CWinThread* pThread, BOOL bDelete)
{
    t_pCurrentThread = nullptr;
    if (pThread != nullptr && bDelete)
        pThread->Delete();
}

unsigned __stdcall ThreadEntry(void* pParam)
{
    auto* pThread = static_cast<CWinThread*>(pParam);
    t_pCurrentThread = pThread;
    UINT nResult;
    if (pThread->m_pfnThreadProc != nullptr)
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    else if (!pThread->InitInstance())
        nResult = static_cast<UINT>(pThread->ExitInstance());
    else
        nResult = static_cast<UINT>(pThread->Run());
    LeaveThread(pThread, TRUE);
    return nResult;
}

} // namespace

CWinThread::CWinThread()
    : CWinThread(nullptr, nullptr)
{
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE),
      m_hThread(nullptr), m_nThreadID(0), m_msgCur{},
      m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    if (t_pCurrentThread == this)
        t_pCurrentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    ASSERT(m_hThread == nullptr);
    // Always start suspended so the handle and id are stored before the
    // thread can run (and perhaps delete this object).
    unsigned threadId = 0;
    uintptr_t handle = ::_beginthreadex(lpSecurityAttrs, nStackSize, &ThreadEntry, this,
                                        dwCreateFlags | CREATE_SUSPENDED, &threadId);
    if (handle == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadID = threadId;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        VERIFY(::ResumeThread(m_hThread) != static_cast<DWORD>(-1));
    return TRUE;
}

int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle while the queue is empty. A queue that holds timer messages
        // only (the lowest kind: nothing else waits when one is next) counts
        // for the first idle call: a timer whose work outlasts its period,
        // as the idle-time batches' does, keeps one due all the time and
        // would hold the idle update (the command states) back until it
        // stops.
        while (bIdle && (!::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)
                            || (lIdleCount == 0 && m_msgCur.message == WM_TIMER))) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)
                 && !(bIdle && lIdleCount == 0 && m_msgCur.message == WM_TIMER));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (::GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    // WM_KICKIDLE (0x036A) only wakes a loop; it is not pre-translated.
    if (m_msgCur.message != 0x036A && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    return g_loopHooks.pfnOnIdle != nullptr ? g_loopHooks.pfnOnIdle(lCount) : FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    return g_loopHooks.pfnPreTranslateMessage != nullptr
        ? g_loopHooks.pfnPreTranslateMessage(pMsg) : FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return AfxInternalIsIdleMessage(pMsg);
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd;
}

int CWinThread::ExitInstance()
{
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    ASSERT(pfnThreadProc != nullptr);
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    VERIFY(pThread->SetThreadPriority(nPriority));
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        VERIFY(pThread->ResumeThread() != static_cast<DWORD>(-1));
    return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    LeaveThread(t_pCurrentThread, bDelete);
    ::_endthreadex(nExitCode);
    // _endthreadex does not return.
    for (;;) {}
}

CWinThread* AfxGetThread()
{
    return t_pCurrentThread;
}

void AfxSetThread(CWinThread* pThread)
{
    t_pCurrentThread = pThread;
}

void AfxSetThreadLoopHooks(const AFX_THREAD_LOOP_HOOKS& hooks)
{
    g_loopHooks = hooks;
}

BOOL AfxInternalIsIdleMessage(const MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->message == t_nMsgLast && pMsg->pt.x == t_ptCursorLast.x
            && pMsg->pt.y == t_ptCursorLast.y)
            return FALSE;
        t_ptCursorLast = pMsg->pt;
        t_nMsgLast = pMsg->message;
        return TRUE;
    }
    // 0x0118 is the system timer that blinks the caret.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}
