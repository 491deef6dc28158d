// crash_exit_child.cpp: test cases that crash, run one at a time by
// crash_exit_test.sh through the test programs' own entry (test_main.cpp),
// which must turn each crash into a failing exit. Not a test of its own:
// every case here ends its process.
#include <windows.h>

#include <gtest/gtest.h>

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
