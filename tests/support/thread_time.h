// thread_time.h: the processor time the calling thread has used, for tests
// that check that a wait sleeps instead of spinning.
#pragma once

#include <windows.h>

namespace testsupport {

// Kernel and user time of the calling thread, in milliseconds.
inline ULONGLONG ThreadCpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& ft) { return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; };
    return (value(kernel) + value(user)) / 10000;
}

} // namespace testsupport
