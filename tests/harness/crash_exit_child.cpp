// crash_exit_child.cpp: test cases that crash, run one at a time by
// crash_exit_test.sh through the test programs' own entry (test_main.cpp),
// which must turn each crash into a failing exit, and a crash before that
// entry runs (ORVANTA_CRASH_BEFORE_MAIN set). Not a test of its own: every
// case here ends its process.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// An address no program maps.
int ReadUnmapped()
{
    return *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(0x10));
}

// Faults when the program's statics are destroyed, after GoogleTest has
// reported every test passed.
bool g_crashAtExit = false;

struct CrashAtExit {
    ~CrashAtExit()
    {
        if (g_crashAtExit)
            ReadUnmapped();
    }
} g_atExit;

// Faults while the program's statics are made, before its entry has
// installed its filter; asked for through the environment (no test can be).
struct CrashBeforeMain {
    CrashBeforeMain()
    {
        if (std::getenv("ORVANTA_CRASH_BEFORE_MAIN"))
            ReadUnmapped();
    }
} g_beforeMain;

TEST(CrashExit, OnTheMainThread)
{
    ReadUnmapped();
}

TEST(CrashExit, OnAnotherThread)
{
    HANDLE thread = ::CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return static_cast<DWORD>(ReadUnmapped()); }, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
}

TEST(CrashExit, AfterEveryTestPassed)
{
    g_crashAtExit = true;
}

} // namespace
