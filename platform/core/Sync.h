// Sync.h: synchronisation objects over the Win32 kernel objects — CSyncObject,
// CSemaphore, CMutex, CEvent, CCriticalSection — CSingleLock, the scoped
// lock that works with any of them, and a wait that keeps answering the
// messages other threads send.
#pragma once
#include <windows.h>

// The base of every synchronisation object: owns one kernel handle (null for
// a critical section) and waits on it. Not copyable.
class CSyncObject {
public:
    explicit CSyncObject(LPCTSTR pstrName);
    virtual ~CSyncObject();
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }

    // TRUE when the object was acquired within the time-out (an abandoned
    // mutex counts as acquired, its owner is gone).
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr);

    HANDLE m_hObject;
};

class CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1,
                        LPCTSTR pstrName = nullptr, LPSECURITY_ATTRIBUTES lpsaAttributes = nullptr);

    BOOL Unlock() override;
    BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr) override;
};

class CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL Unlock() override;
};

// bInitiallyOwn: created signalled. bManualReset: stays signalled until
// ResetEvent; otherwise one released waiter resets it.
class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE,
                    LPCTSTR lpszName = nullptr, LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL SetEvent();
    BOOL PulseEvent();
    BOOL ResetEvent();
    // Waiting on an event takes nothing that needs giving back.
    BOOL Unlock() override;
};

// A process-local lock with no kernel handle; waits are always unbounded.
class CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    operator CRITICAL_SECTION*() { return &m_sect; }

    BOOL Lock();
    BOOL Lock(DWORD dwTimeout) override;  // only INFINITE is meaningful
    BOOL Unlock() override;

    CRITICAL_SECTION m_sect;
};

// Holds one synchronisation object for a scope: Lock acquires, Unlock or the
// destructor releases what was acquired.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeOut = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired;
};

// Waits for "handle" (a thread, an event) while answering the messages other
// threads send to windows of the calling thread: the thread waited for may
// itself be inside a SendMessage to one of them, and would never end.
// Posted messages and input stay queued.
void WaitAnsweringSentMessages(HANDLE handle);
