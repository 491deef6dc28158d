// process_memory.cpp: the process's private bytes and working-set peak
// (see process_memory.h).
#include "tests/support/process_memory.h"

#include "platform/core/Wine.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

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

// The Linux process id of this Wine process: Wine hands out ids of its
// own, and "/proc/self" would name the Wine server, which opens the files.
// The Linux system call (getpid, 39) is made directly: Wine runs it as is.
std::optional<long> LinuxProcessId()
{
#if defined(__x86_64__)
    if (!RunningUnderWine())
        return std::nullopt;
    long id = 0;
    asm volatile("syscall" : "=a"(id) : "a"(39L) : "rcx", "r11", "memory");
    if (id > 0)
        return id;
#endif
    return std::nullopt;
}

// "rchar" of the process's I/O counts; empty when unreadable.
std::optional<size_t> ReadCount()
{
    static const std::optional<long> id = LinuxProcessId();
    if (!id)
        return std::nullopt;
    wchar_t path[64] = {};
    std::swprintf(path, 64, L"Z:\\proc\\%ld\\io", *id);
    FILE* file = ::_wfopen(path, L"rb");
    if (file == nullptr)
        return std::nullopt;
    char text[512] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    unsigned long long count = 0;
    const char* line = std::strstr(text, "rchar:");
    if (line == nullptr || std::sscanf(line, "rchar: %llu", &count) != 1)
        return std::nullopt;
    return static_cast<size_t>(count);
}

} // namespace

std::optional<size_t> BytesReadDuring(const std::function<void()>& work)
{
    const std::optional<size_t> before = ReadCount();
    work();
    const std::optional<size_t> after = ReadCount();
    if (!before || !after)
        return std::nullopt;
    return Growth(*before, *after);
}

size_t MemoryGrowthDuring(const std::function<void()>& work)
{
    const PROCESS_MEMORY_COUNTERS_EX before = Counters();
    work();
    const PROCESS_MEMORY_COUNTERS_EX after = Counters();
    return std::max(Growth(before.PrivateUsage, after.PrivateUsage),
                    Growth(before.PeakWorkingSetSize, after.PeakWorkingSetSize));
}

} // namespace testsupport
