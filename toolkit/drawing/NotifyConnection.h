// NotifyConnection.h: the toolkit's publish-and-subscribe connections. A
// source owns a CKitNotifyConnection; receivers derive from
// CKitNotifySinkBase (or use CKitNotifySink with delegates) and advise it for
// event codes; SendEvent delivers to every sink advised for the code.
#pragma once
#include <windows.h>

#include <map>
#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/Sync.h"

class CKitNotifySinkBase;
class CKitNotifyConnection;

// Connection ids are unique for the life of the process (a counter, never a
// pointer cut to 32 bits).
typedef UINT_PTR KIT_CONNECTION_ID;

struct CONNECTION_DESCRIPTOR {
    DWORD dwNotifyCode;
    CKitNotifySinkBase* pSink;
    KIT_CONNECTION_ID dwConnectionID;
};

struct ADVISE_DESCRIPTOR {
    DWORD dwNotifyCode;
    CKitNotifyConnection* pConnection;
    KIT_CONNECTION_ID dwConnectionID;
};

class CKitNotifyConnection : public CCmdTarget {
public:
    // A lock that does nothing (connections are used on one thread).
    class CEmptySyncObject : public CSyncObject {
    public:
        CEmptySyncObject() : CSyncObject(L"KitEmptySyncObject") {}
        BOOL Lock(DWORD = INFINITE) override { return TRUE; }
        BOOL Unlock() override { return TRUE; }
        BOOL Unlock(LONG, LPLONG = nullptr) override { return TRUE; }
    };

    CKitNotifyConnection();
    ~CKitNotifyConnection() override;

    KIT_CONNECTION_ID Advise(DWORD dwNotifyCode, CKitNotifySinkBase* pSink);
    void Unadvise(KIT_CONNECTION_ID dwConnectionID);
    int FindConnection(KIT_CONNECTION_ID dwConnectionID);
    void RemoveAll();
    // TRUE when at least one advise matched the code.
    BOOL SendEvent(DWORD dwNotifyCode, WPARAM wParam = 0, LPARAM lParam = 0, DWORD dwFlags = 0);

    // All locking goes through this object; override for real exclusion.
    virtual CSyncObject* GetSyncObject();

    int GetCacheLength() const { return m_nSendQueueCacheSize; }
    INT_PTR GetConnectionCount() const { return static_cast<INT_PTR>(m_arrConnections.size()); }

protected:
    std::vector<CONNECTION_DESCRIPTOR*> m_arrConnections;
    std::vector<CONNECTION_DESCRIPTOR> m_arrSendQueueCache;
    int m_nSendQueueCacheSize;
    CEmptySyncObject m_lock;
};

class CKitNotifySinkBase {
public:
    CKitNotifySinkBase() = default;
    CKitNotifySinkBase(const CKitNotifySinkBase&) = delete;
    CKitNotifySinkBase& operator=(const CKitNotifySinkBase&) = delete;

    // 0 for a null connection or when it refuses; keeps a reference on it.
    KIT_CONNECTION_ID Advise(CKitNotifyConnection* pConnection, DWORD dwNotifyCode);
    void UnadviseAll();
    // UnadviseAll, then destroys the sink.
    void Delete();

    virtual void OnEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags) = 0;
    virtual void OnUnadvise(DWORD dwNotifyCode);

protected:
    virtual ~CKitNotifySinkBase();

    std::map<KIT_CONNECTION_ID, ADVISE_DESCRIPTOR> m_mapAdvises;
};

class CKitNotifySinkDelegate {
public:
    virtual ~CKitNotifySinkDelegate() = default;
    virtual void OnEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam) = 0;
};

// A delegate that calls a member function of a receiver.
template <class T>
class CKitNotifySinkClassDelegate : public CKitNotifySinkDelegate {
public:
    typedef void (T::*PFNEVENT)(DWORD, WPARAM, LPARAM);
    CKitNotifySinkClassDelegate(T* pReceiver, PFNEVENT pfn) : m_pReceiver(pReceiver), m_pfn(pfn) {}
    void OnEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam) override
    {
        (m_pReceiver->*m_pfn)(dwNotifyCode, wParam, lParam);
    }

private:
    T* m_pReceiver;
    PFNEVENT m_pfn;
};

// A sink that routes each code to the delegate registered for it (and owns
// its delegates).
class CKitNotifySink : public CKitNotifySinkBase {
public:
    CKitNotifySink() = default;
    KIT_CONNECTION_ID Advise(CKitNotifyConnection* pConnection, DWORD dwNotifyCode, CKitNotifySinkDelegate* pDelegate);
    void OnEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags) override;
    void OnUnadvise(DWORD dwNotifyCode) override;

protected:
    ~CKitNotifySink() override;

    std::map<DWORD, CKitNotifySinkDelegate*> m_mapDelegates;
};
