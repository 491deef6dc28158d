// work_timeout.cpp: time-outs that count the process's work.
#include "tests/support/work_timeout.h"

#include "tests/support/message_pump.h"

#include <algorithm>

namespace testsupport {

ULONGLONG ProcessWorkMs()
{
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    auto value = [](const FILETIME& time) {
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // FILETIME counts 100-nanosecond units, 10000 to the millisecond.
    return (value(kernel) + value(user)) / 10000;
}

// 500 keeps a clock limit of 500, 5000 gets 100000, and 10000 is capped at 120000. The outer max
// keeps 300000 at 300000, not below its own time-out.
WorkTimeout::WorkTimeout(DWORD timeoutMs)
    : m_timeoutMs(timeoutMs),
      m_clockLimitMs(timeoutMs < 1000 ? timeoutMs
                                      : std::max<DWORD>(timeoutMs, std::min<DWORD>(20 * timeoutMs, 120000))),
      m_startTick(::GetTickCount()), m_startWork(ProcessWorkMs())
{
}

bool WorkTimeout::Passed() const
{
    // Unsigned subtraction stays right when the tick count wraps to zero.
    const DWORD clock = ::GetTickCount() - m_startTick;
    return clock > m_clockLimitMs || (clock > m_timeoutMs && ProcessWorkMs() - m_startWork > m_timeoutMs);
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const WorkTimeout timeout(timeoutMs);
    for (;;) {
        if (done())
            return true;
        // One last check catches a condition that came true after the poll above.
        if (timeout.Passed())
            return done();
        ::Sleep(5);
    }
}

bool PumpUntilWorked(const std::function<bool()>& done, DWORD timeoutMs)
{
    const WorkTimeout timeout(timeoutMs);
    for (;;) {
        // Pumping in slices of at most 50 ms lets the work time-out be checked in between.
        if (PumpUntil(done, 50))
            return true;
        if (timeout.Passed())
            return done();
    }
}

} // namespace testsupport
