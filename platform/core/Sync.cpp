// Sync.cpp: the synchronisation objects of Sync.h, each a thin layer over its
// Win32 kernel object.
#include "platform/core/Sync.h"
#include "platform/core/SentMessageWait.h"

#include "platform/core/Debug.h"

// Gives the Win32 synchronisation objects one common lock interface. The derived constructors put
// their kernel handle in the base's m_hObject; the base waits on it in Lock and closes it in its
// destructor, so a derived class mainly adds its release. The critical section leaves that handle
// null and locks its own CRITICAL_SECTION instead. CSingleLock reaches any of them through the
// virtual Lock and Unlock and keeps in m_bAcquired whether something must be given back. The two
// wait functions stand apart from the classes and loop over message-aware waits.
CSyncObject::CSyncObject(LPCTSTR /*pstrName*/)
    : m_hObject(nullptr)
{
}

CSyncObject::~CSyncObject()
{
    if (m_hObject != nullptr) {
        ::CloseHandle(m_hObject);
        m_hObject = nullptr;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    DWORD result = ::WaitForSingleObject(m_hObject, dwTimeout);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG /*lCount*/, LPLONG /*lpPrevCount*/)
{
    return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName,
                       LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
    ASSERT(lMaxCount > 0 && lInitialCount >= 0 && lInitialCount <= lMaxCount);
    m_hObject = ::CreateSemaphoreW(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
    ASSERT(m_hObject != nullptr);
}

BOOL CSemaphore::Unlock()
{
    return Unlock(1, nullptr);
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount)
{
    return ::ReleaseSemaphore(m_hObject, lCount, lpPrevCount);
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    m_hObject = ::CreateMutexW(lpsaAttribute, bInitiallyOwn, lpszName);
    ASSERT(m_hObject != nullptr);
}

BOOL CMutex::Unlock()
{
    return ::ReleaseMutex(m_hObject);
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName,
               LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // CreateEventW takes the manual-reset flag before the initial state, the reverse of this
    // constructor's order, so the two BOOLs are swapped here on purpose.
    m_hObject = ::CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    ASSERT(m_hObject != nullptr);
}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}

BOOL CEvent::Unlock()
{
    return TRUE;
}

CCriticalSection::CCriticalSection()
    : CSyncObject(nullptr)
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    ASSERT(dwTimeout == INFINITE);
    (void)dwTimeout;
    // CSingleLock arrives here through the virtual call; a critical section has no timed wait, so
    // the call blocks until the section is free.
    return Lock();
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr),
      m_bAcquired(FALSE)
{
    ASSERT(pObject != nullptr);
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    ASSERT(!m_bAcquired);
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // A failed release leaves m_bAcquired TRUE, so the object still counts as held and the
    // destructor tries again.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    // Nothing held means nothing to give back: that is not a failure.
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lpPrevCount)
{
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lpPrevCount);
    return !m_bAcquired;
}

void WaitAnsweringSentMessages(HANDLE handle)
{
    WaitAnsweringSentMessages(handle, SentMessageWait::AnswerOnly, INFINITE);
}

// Returns true when the handle was signalled in time. With a null handle it answers messages until
// the time runs out and returns false.
bool WaitAnsweringSentMessages(HANDLE handle, SentMessageWait mode, DWORD timeoutMs, HWND closeOf)
{
    const bool paint = mode == SentMessageWait::AlsoPaint;
    const DWORD count = handle != nullptr ? 1 : 0;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // Calls (and paints) already waiting are answered first: the wait
        // below wakes only for those that arrive after it starts.
        MSG msg;
        if (paint) {
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE))
                ::DispatchMessageW(&msg);
        } else {
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        while (closeOf != nullptr && ::PeekMessageW(&msg, closeOf, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            ::DispatchMessageW(&msg);
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG spent = ::GetTickCount64() - start;
            // Answering messages may have used up the time, so the handle is probed once without
            // waiting: one signalled meanwhile still counts.
            if (spent >= timeoutMs)
                return count != 0 && ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
            // Each round waits for the remainder only: with 500 ms allowed and 120 spent, 380 are
            // left.
            left = static_cast<DWORD>(timeoutMs - spent);
        }
        const DWORD result = ::MsgWaitForMultipleObjects(count, count ? &handle : nullptr, FALSE, left,
                                                         QS_SENDMESSAGE | (paint ? QS_PAINT : 0) |
                                                             (closeOf != nullptr ? QS_POSTMESSAGE : 0));
        // The index just past the handles means that a message arrived: 1 with a handle, 0 without
        // one. That case loops to answer it; any other result ends the wait.
        if (result != WAIT_OBJECT_0 + count)
            return count != 0 && result == WAIT_OBJECT_0;
    }
}
