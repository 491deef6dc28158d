// work_timeout.h: time-outs that count this process's processor time, not
// the clock — a wait that only guards against a hang then holds on a
// machine loaded by other programs, where the same work takes many times
// the clock.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// This process's processor time (all its threads), in milliseconds.
ULONGLONG ProcessWorkMs();

// A time-out of a second or more passes once the clock passed it and this
// process did that much work since; the clock alone ends it at twenty times
// (at most two minutes), when the process waits idle for what never comes.
// Under a second it is a poll or a check that nothing came: the clock's.
class WorkTimeout {
public:
    explicit WorkTimeout(DWORD timeoutMs);
    bool Passed() const;

private:
    DWORD m_timeoutMs, m_clockLimitMs, m_startTick;
    ULONGLONG m_startWork;
};

// Polls "done" (from any thread, pumping nothing) until it holds; false
// when the work time-out passed first.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Pumps this thread's messages (message_pump.h) until "done" holds; false
// when the work time-out passed first: for what the process's own threads
// do meanwhile (Wine's Direct3D thread presenting a picture).
bool PumpUntilWorked(const std::function<bool()>& done, DWORD timeoutMs);

} // namespace testsupport
