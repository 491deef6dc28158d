// IdleBatches.cpp: CIdleBatches (see IdleBatches.h).
#include "platform/ui/IdleBatches.h"

#include <map>
#include <mutex>

namespace {

// The thread timers' owners (each timer fires on the thread that armed it).
std::mutex g_timersLock;
std::map<UINT_PTR, CIdleBatches*>& Timers()
{
    static std::map<UINT_PTR, CIdleBatches*> timers;
    return timers;
}

CIdleBatches* OwnerOf(UINT_PTR id)
{
    std::lock_guard<std::mutex> hold(g_timersLock);
    auto found = Timers().find(id);
    return found == Timers().end() ? nullptr : found->second;
}

} // namespace

void CIdleBatches::Arm()
{
    if (m_timer)
        return;
    m_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &CIdleBatches::OnTimer);
    if (m_timer) {
        std::lock_guard<std::mutex> hold(g_timersLock);
        Timers()[m_timer] = this;
    }
}

void CIdleBatches::Disarm()
{
    if (!m_timer)
        return;
    ::KillTimer(nullptr, m_timer);
    {
        std::lock_guard<std::mutex> hold(g_timersLock);
        Timers().erase(m_timer);
    }
    m_timer = 0;
}

void CALLBACK CIdleBatches::OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    CIdleBatches* owner = OwnerOf(id);
    if (!owner) {
        ::KillTimer(nullptr, id);
        return;
    }
    if (owner->m_batch && owner->m_batch())
        owner->Disarm();
}
