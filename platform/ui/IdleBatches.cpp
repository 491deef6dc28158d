// IdleBatches.cpp: CIdleBatches (see IdleBatches.h).
#include "platform/ui/IdleBatches.h"

#include <map>
#include <mutex>

namespace {

// The thread timers' owners (each timer fires on the thread that armed it).
// Never destroyed: a batch object of static duration made before the first
// Arm is destroyed at exit after anything made later, and its Disarm must
// still find the table.
std::mutex& TimersLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::map<UINT_PTR, CIdleBatches*>& Timers()
{
    static auto* timers = new std::map<UINT_PTR, CIdleBatches*>;
    return *timers;
}

CIdleBatches* OwnerOf(UINT_PTR id)
{
    std::lock_guard<std::mutex> hold(TimersLock());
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
        std::lock_guard<std::mutex> hold(TimersLock());
        Timers()[m_timer] = this;
    }
}

void CIdleBatches::Disarm()
{
    if (!m_timer)
        return;
    ::KillTimer(nullptr, m_timer);
    {
        std::lock_guard<std::mutex> hold(TimersLock());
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
