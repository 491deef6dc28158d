// Thread.h: CWinThread, the class library's thread object, and the worker
// thread starter AfxBeginThread with AfxEndThread and AfxGetThread.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"

class CWnd;

typedef UINT (__cdecl* AFX_THREADPROC)(LPVOID);

// One thread of the process. A worker thread runs m_pfnThreadProc; a thread
// without one runs InitInstance, then Run (a message loop) and ExitInstance.
// With m_bAutoDelete (the default) the object deletes itself when its thread
// ends, so a caller who waits on m_hThread sets m_bAutoDelete = FALSE while
// the thread is still suspended.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread; TRUE when it exists. m_hThread and m_nThreadID are
    // set before the thread runs its first instruction.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    operator HANDLE() const { return m_hThread; }
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    DWORD SuspendThread();
    DWORD ResumeThread();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Hooks for threads without a thread function.
    virtual BOOL InitInstance();
    // The message loop: while the queue is empty calls OnIdle with a rising
    // count (0, 1, …) until it answers FALSE (the call with count 0 also when
    // only timer messages wait); then pumps messages until one that starts a
    // new idle period; ends at WM_QUIT with ExitInstance.
    virtual int Run();
    virtual int ExitInstance();

    // One message: GetMessage, then PreTranslateMessage, then translate and
    // dispatch unless it was handled; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work (see AfxSetThreadLoopHooks); TRUE while more is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The windows' pre-translation (see AfxSetThreadLoopHooks); TRUE when
    // the message was handled and must not be dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // FALSE for messages that do not end an idle period.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // The active window when set, else the main window.
    virtual CWnd* GetMainWnd();
    // Called when the thread ends: deletes the object when m_bAutoDelete.
    virtual void Delete();

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;  // the message Run handles, WM_QUIT when it ends

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
};

// Starts a worker thread running pfnThreadProc(pParam). The thread is created
// suspended, gets its priority, and is resumed unless dwCreateFlags holds
// CREATE_SUSPENDED (then the caller resumes it with ResumeThread). Returns
// null when the thread could not be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// Ends the calling thread at once (no stack unwinding), deleting its thread
// object when bDelete and the object is auto-deleting.
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// The thread object of the calling thread: the one AfxBeginThread or
// CreateThread made, or the one registered with AfxSetThread; else null.
CWinThread* AfxGetThread();

// Registers the calling thread's object for AfxGetThread (the application
// object does this for the main thread).
void AfxSetThread(CWinThread* pThread);

// What the windows layer adds to every thread's loop (it registers them when
// it is linked in): the pre-translate walk of its windows and their idle
// work. Without them PreTranslateMessage and OnIdle answer FALSE.
struct AFX_THREAD_LOOP_HOOKS {
    BOOL (*pfnPreTranslateMessage)(MSG* pMsg);
    BOOL (*pfnOnIdle)(LONG lCount);
};
void AfxSetThreadLoopHooks(const AFX_THREAD_LOOP_HOOKS& hooks);

// FALSE for a mouse move to where the last one was, WM_PAINT and the caret's
// system timer: they do not end an idle period (per-thread memory of the
// last mouse move).
BOOL AfxInternalIsIdleMessage(const MSG* pMsg);
