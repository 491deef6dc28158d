// LinkLock.h: CLinkLock, the lock that gives each request and its reply the
// device link for the whole exchange — re-entrant, so that an operation of
// several exchanges in a row (CLinkTransaction) keeps the link throughout —
// and the link's message boxes, which never open while their thread holds
// the lock (a box waits for window messages; the link must not wait with it).
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

class CLinkLock {
public:
    CLinkLock();
    ~CLinkLock();
    CLinkLock(const CLinkLock&) = delete;
    CLinkLock& operator=(const CLinkLock&) = delete;

    // Takes the lock (again, when the calling thread holds it already).
    void Lock();
    // Takes the lock only when no other thread holds it; false otherwise.
    bool TryLock();
    // Gives one level back; the last level lets the link go and then shows
    // the boxes the thread raised meanwhile.
    void Unlock();

private:
    // A critical section, not a std::recursive_mutex: the threads that queue
    // for the link (the web service's connections) then wait on a futex,
    // where the mutex's event costs wineserver round trips under Wine.
    CRITICAL_SECTION m_section;
};

// Holds the link for a scope.
class CLinkTransaction {
public:
    explicit CLinkTransaction(CLinkLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLinkTransaction() { m_lock.Unlock(); }
    CLinkTransaction(const CLinkTransaction&) = delete;
    CLinkTransaction& operator=(const CLinkTransaction&) = delete;

private:
    CLinkLock& m_lock;
};

// True while the calling thread holds any link lock.
bool IsLinkHeldByThisThread();

// A message box of the device link (AfxShowMessageBox: a null caption is the
// application name). Shown at once when the thread holds no link lock, else
// as soon as it lets the last level go; a deferred box answers IDOK.
int ShowLinkMessageBox(HWND owner, const CString& text, LPCWSTR caption, UINT type);

// The window that owns the link's error boxes: the main window while it has
// a window, else null.
HWND GetLinkOwnerWindow();
