// process_memory.cpp: the process's private bytes and working-set peak
// (see process_memory.h).
#include "tests/support/process_memory.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>

namespace testsupport {

namespace {

PROCESS_MEMORY_COUNTERS_EX Counters()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters);
    return counters;
}

size_t Growth(size_t before, size_t after)
{
    return after > before ? after - before : 0;
}

} // namespace

size_t MemoryGrowthDuring(const std::function<void()>& work)
{
    const PROCESS_MEMORY_COUNTERS_EX before = Counters();
    work();
    const PROCESS_MEMORY_COUNTERS_EX after = Counters();
    return std::max(Growth(before.PrivateUsage, after.PrivateUsage),
                    Growth(before.PeakWorkingSetSize, after.PeakWorkingSetSize));
}

} // namespace testsupport
