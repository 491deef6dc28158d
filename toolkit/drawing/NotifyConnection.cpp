// NotifyConnection.cpp: connections, sinks and event delivery (see
// NotifyConnection.h).
#include "toolkit/drawing/NotifyConnection.h"

#include <atomic>

namespace {

// Delivers event codes from a connection to the sinks advised for them. Advising stores a
// descriptor in the connection, and the sink keeps the id together with a reference on the
// connection until UnadviseAll gives both back. SendEvent copies the matching descriptors into a
// queue shared by nested sends, then calls the sinks with the lock released, so a sink may advise,
// unadvise or send again from inside OnEvent. Ids start at 1, which leaves 0 free to mean that no
// connection was made.
std::atomic<KIT_CONNECTION_ID> g_nextConnectionID{0};

class CLockGuard {
public:
    explicit CLockGuard(CSyncObject* pLock) : m_pLock(pLock) { m_pLock->Lock(); }
    ~CLockGuard() { Unlock(); }
    // Clearing m_pLock lets SendEvent unlock early without the destructor unlocking a second time.
    void Unlock()
    {
        if (m_pLock != nullptr) {
            m_pLock->Unlock();
            m_pLock = nullptr;
        }
    }

private:
    CSyncObject* m_pLock;
};

} // namespace

CKitNotifyConnection::CKitNotifyConnection() : m_nSendQueueCacheSize(0)
{
}

CKitNotifyConnection::~CKitNotifyConnection()
{
    // Virtual calls in a destructor stop at this class, so RemoveAll takes m_lock here even when a
    // derived class overrides GetSyncObject.
    RemoveAll();
}

CSyncObject* CKitNotifyConnection::GetSyncObject()
{
    return &m_lock;
}

KIT_CONNECTION_ID CKitNotifyConnection::Advise(DWORD dwNotifyCode, CKitNotifySinkBase* pSink)
{
    CLockGuard lock(GetSyncObject());
    auto* pDescriptor = new CONNECTION_DESCRIPTOR{dwNotifyCode, pSink, ++g_nextConnectionID};
    m_arrConnections.push_back(pDescriptor);
    return pDescriptor->dwConnectionID;
}

int CKitNotifyConnection::FindConnection(KIT_CONNECTION_ID dwConnectionID)
{
    CLockGuard lock(GetSyncObject());
    for (size_t i = 0; i < m_arrConnections.size(); ++i) {
        if (m_arrConnections[i]->dwConnectionID == dwConnectionID)
            return static_cast<int>(i);
    }
    return -1;
}

void CKitNotifyConnection::Unadvise(KIT_CONNECTION_ID dwConnectionID)
{
    try {
        CLockGuard lock(GetSyncObject());
        // FindConnection locks again while this lock is held, so an override of GetSyncObject must
        // return a lock that one thread can enter twice.
        int index = FindConnection(dwConnectionID);
        if (index < 0)
            return;
        delete m_arrConnections[index];
        m_arrConnections.erase(m_arrConnections.begin() + index);
    } catch (...) {
    }
}

void CKitNotifyConnection::RemoveAll()
{
    CLockGuard lock(GetSyncObject());
    for (CONNECTION_DESCRIPTOR* p : m_arrConnections)
        delete p;
    m_arrConnections.clear();
}

BOOL CKitNotifyConnection::SendEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags)
{
    CLockGuard lock(GetSyncObject());
    // Keeps the connection alive if a sink gives up the last other reference during delivery.
    InternalAddRef();
    size_t needed = static_cast<size_t>(m_nSendQueueCacheSize) + m_arrConnections.size();
    if (m_arrSendQueueCache.size() < needed)
        m_arrSendQueueCache.resize(needed);
    // The queue is used as a stack. If this send fills slots 0 and 1, a nested send starts at slot
    // 2 and sets the size back to 2 when done, so slot 1 is still there for this loop.
    int start = m_nSendQueueCacheSize;
    for (CONNECTION_DESCRIPTOR* p : m_arrConnections) {
        if (p->dwNotifyCode == dwNotifyCode)
            m_arrSendQueueCache[m_nSendQueueCacheSize++] = *p;
    }
    int end = m_nSendQueueCacheSize - 1;
    lock.Unlock();

    BOOL result = TRUE;
    for (int i = start; i <= end; ++i) {
        CLockGuard step(GetSyncObject());
        if (i >= m_nSendQueueCacheSize) {
            result = FALSE;
            break;
        }
        // Copied by value, because a nested send may resize the queue and move its elements.
        CONNECTION_DESCRIPTOR descriptor = m_arrSendQueueCache[i];
        // An earlier sink may have unadvised this one since the queue was filled; its pointer may
        // then be dead and must not be called.
        if (FindConnection(descriptor.dwConnectionID) < 0)
            continue;
        step.Unlock();
        if (descriptor.pSink == nullptr)
            continue;
        try {
            descriptor.pSink->OnEvent(dwNotifyCode, wParam, lParam, dwFlags);
        } catch (...) {
            // A failing sink does not stop delivery to the others.
        }
    }
    {
        // The slots are given back before InternalRelease, which may destroy this object.
        CLockGuard restore(GetSyncObject());
        m_nSendQueueCacheSize = start;
    }
    InternalRelease();
    return result && end >= start;
}

CKitNotifySinkBase::~CKitNotifySinkBase() = default;

KIT_CONNECTION_ID CKitNotifySinkBase::Advise(CKitNotifyConnection* pConnection, DWORD dwNotifyCode)
{
    if (pConnection == nullptr)
        return 0;
    KIT_CONNECTION_ID id = pConnection->Advise(dwNotifyCode, this);
    if (id == 0)
        return 0;
    pConnection->InternalAddRef();
    m_mapAdvises[id] = ADVISE_DESCRIPTOR{dwNotifyCode, pConnection, id};
    return id;
}

void CKitNotifySinkBase::UnadviseAll()
{
    std::map<KIT_CONNECTION_ID, ADVISE_DESCRIPTOR> advises;
    // Emptying the member first means that code run from OnUnadvise cannot disturb this loop or
    // release a connection twice.
    advises.swap(m_mapAdvises);
    for (auto& [id, advise] : advises) {
        if (advise.pConnection == nullptr)
            continue;
        OnUnadvise(advise.dwNotifyCode);
        advise.pConnection->Unadvise(id);
        advise.pConnection->InternalRelease();
    }
}

void CKitNotifySinkBase::Delete()
{
    UnadviseAll();
    // The destructor does not unadvise, so a sink must end through here and must have been created
    // with new.
    delete this;
}

void CKitNotifySinkBase::OnUnadvise(DWORD)
{
}

CKitNotifySink::~CKitNotifySink()
{
    for (auto& [code, pDelegate] : m_mapDelegates)
        delete pDelegate;
}

KIT_CONNECTION_ID CKitNotifySink::Advise(CKitNotifyConnection* pConnection, DWORD dwNotifyCode,
    CKitNotifySinkDelegate* pDelegate)
{
    // Delegates are kept by code alone: a second Advise for a code replaces the delegate for
    // earlier connections too. The sink owns pDelegate even when the result is 0.
    auto it = m_mapDelegates.find(dwNotifyCode);
    if (it != m_mapDelegates.end())
        delete it->second;
    m_mapDelegates[dwNotifyCode] = pDelegate;
    return CKitNotifySinkBase::Advise(pConnection, dwNotifyCode);
}

void CKitNotifySink::OnEvent(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam, DWORD)
{
    auto it = m_mapDelegates.find(dwNotifyCode);
    if (it != m_mapDelegates.end() && it->second != nullptr)
        it->second->OnEvent(dwNotifyCode, wParam, lParam);
}

void CKitNotifySink::OnUnadvise(DWORD dwNotifyCode)
{
    auto it = m_mapDelegates.find(dwNotifyCode);
    if (it != m_mapDelegates.end()) {
        delete it->second;
        m_mapDelegates.erase(it);
    }
}
