// SoapLinkTurns.cpp: the line of web-service requests for the device link.
// Each waiter sleeps on a condition of its own and only the first in line is
// woken, so a thousand waiting connections cost nothing while one exchange
// runs; the first in line tries the link itself, pausing briefly while
// another part of the program (the user interface, a read-out) holds it.
#include "external/SoapLinkTurns.h"

#include "external/SoapServer.h"
#include "link/CommunicateManagerCore.h"
#include "link/LinkLock.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <list>

namespace soapservice {
namespace {

using Clock = std::chrono::steady_clock;

struct Waiter {
    CONDITION_VARIABLE turn = CONDITION_VARIABLE_INIT;
};

// Slim lock and condition variables: under Wine they wait on a futex, where
// an event would cost a wineserver round trip for every waiter.
SRWLOCK g_lineLock = SRWLOCK_INIT;
// Never destroyed: a connection thread may still wait in it while the
// program's static objects are destroyed at exit. The front is the request
// that holds the link, or is about to take it.
std::list<Waiter*>& g_line = *new std::list<Waiter*>;

// The longest pause between two tries of a link another part of the program
// holds: short beside any deadline, long enough not to spin.
constexpr DWORD kMaxPauseMs = 8;

// Milliseconds until the deadline, rounded up; 0 once it has passed.
DWORD MsUntil(Clock::time_point deadline)
{
    Clock::time_point now = Clock::now();
    if (deadline <= now)
        return 0;
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
    return static_cast<DWORD>(std::min<long long>((left + 999) / 1000, INT_MAX));
}

// Leaves the line (under g_lineLock); when the first left, the next wakes.
void Leave(std::list<Waiter*>::iterator at)
{
    bool first = at == g_line.begin();
    g_line.erase(at);
    if (first && !g_line.empty())
        WakeConditionVariable(&g_line.front()->turn);
}

} // namespace

bool TakeLinkTurn(CLinkLock& link, Clock::time_point deadline)
{
    Waiter me;
    AcquireSRWLockExclusive(&g_lineLock);
    auto at = g_line.insert(g_line.end(), &me);
    while (g_line.front() != &me) {
        DWORD wait = MsUntil(deadline);
        if (wait == 0) {
            Leave(at);
            ReleaseSRWLockExclusive(&g_lineLock);
            return false;
        }
        SleepConditionVariableSRW(&me.turn, &g_lineLock, wait, 0);
    }
    ReleaseSRWLockExclusive(&g_lineLock);

    for (DWORD pause = 1;; pause = std::min(pause * 2, kMaxPauseMs)) {
        if (link.TryLock()) {
            if (Clock::now() < deadline)
                return true;  // keeps its place at the front until it gives the link back
            link.Unlock();
            break;
        }
        DWORD wait = MsUntil(deadline);
        if (wait == 0)
            break;
        Sleep(std::min(pause, wait));
    }
    AcquireSRWLockExclusive(&g_lineLock);
    Leave(at);
    ReleaseSRWLockExclusive(&g_lineLock);
    return false;
}

void GiveLinkTurnBack(CLinkLock& link)
{
    // The next in line is woken first: the link's last unlock may show the
    // message boxes the exchange deferred, and the line must not wait on
    // the operator.
    AcquireSRWLockExclusive(&g_lineLock);
    Leave(g_line.begin());
    ReleaseSRWLockExclusive(&g_lineLock);
    link.Unlock();
}

} // namespace soapservice

CSoapLinkTurn::CSoapLinkTurn(struct soap* soap) : m_link(GetCommunicateCore()->GetLinkLock())
{
    // Once the service stops, no request takes the link: the shutdown waits
    // for the connections, and the line drains at once.
    if (SoapServiceStopping())
        return;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    SoapRequestDeadline(soap, deadline);
    m_held = soapservice::TakeLinkTurn(m_link, deadline);
    if (m_held && SoapServiceStopping()) {
        soapservice::GiveLinkTurnBack(m_link);
        m_held = false;
    }
}

CSoapLinkTurn::~CSoapLinkTurn()
{
    if (m_held)
        soapservice::GiveLinkTurnBack(m_link);
}
