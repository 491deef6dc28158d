// Entry of every test program: a crash on any thread ends the program at
// once with a failing exit code and a report, the services the program
// installs at its start (program_services.h), no error boxes (a crash must
// end the test, not wait for a click), fatal failures that end the whole
// test, the shared pointer parked around window tests, the running test's
// name in the environment (test_paths.h), then GoogleTest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/input_driver.h"
#include "tests/support/program_services.h"
#include "tests/support/stack_sampler.h"
#include "tests/support/test_paths.h"

namespace {

// Wine hands a crash nobody handles to its debugger (the prefix's AeDebug
// entry), which prints a backtrace and, on ending, kills the process it
// attached to with exit status 0, racing the process's own end with the
// exception code: a crashed test could pass. The program's own last filter
// reports the crash and ends the process with a failing code before any
// debugger is asked.
PTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

// Written straight to the standard error handle: the crashed thread may hold
// the C runtime's stream locks.
void WriteError(const char* text)
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// "name+0xOFFSET" of the module holding the address, or the bare address.
void DescribeAddress(DWORD64 address, char* out, size_t size)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = {};
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(address), &module) &&
        ::GetModuleFileNameA(module, path, MAX_PATH) > 0) {
        const char* name = std::strrchr(path, '\\');
        name = name ? name + 1 : path;
        std::snprintf(out, size, "0x%016llx %s+0x%llx", static_cast<unsigned long long>(address), name,
                      static_cast<unsigned long long>(address - reinterpret_cast<DWORD64>(module)));
    } else {
        std::snprintf(out, size, "0x%016llx", static_cast<unsigned long long>(address));
    }
}

LONG WINAPI EndProgramOnCrash(EXCEPTION_POINTERS* pointers)
{
    // The C runtime's filter (turning faults into signals) still comes first:
    // a signal handler a test installed may resume.
    if (g_previousFilter && g_previousFilter(pointers) == EXCEPTION_CONTINUE_EXECUTION)
        return EXCEPTION_CONTINUE_EXECUTION;
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const DWORD code = record->ExceptionCode;
    char where[MAX_PATH + 64];
    DescribeAddress(reinterpret_cast<DWORD64>(record->ExceptionAddress), where, sizeof where);
    char line[1024];
    std::snprintf(line, sizeof line, "\nCRASH: unhandled exception 0x%08lx at %s on thread %04lx",
                  static_cast<unsigned long>(code), where, ::GetCurrentThreadId());
    WriteError(line);
    if (code == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        const ULONG_PTR kind = record->ExceptionInformation[0];
        std::snprintf(line, sizeof line, " (%s 0x%016llx)",
                      kind == 0 ? "reading" : kind == 1 ? "writing" : "executing",
                      static_cast<unsigned long long>(record->ExceptionInformation[1]));
        WriteError(line);
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test) {
        std::snprintf(line, sizeof line, " in %s.%s", test->test_suite_name(), test->name());
        WriteError(line);
    } else {
        WriteError(" outside any test");
    }
    WriteError("\n");
    // The faulting thread's stack, from its unwind tables (the test programs
    // carry no symbols: module offsets are what a debugger needs).
    std::uintptr_t frames[48];
    const int depth = testsupport::WalkStack(*pointers->ContextRecord, frames, 48);
    for (int frame = 0; frame < depth; ++frame) {
        DescribeAddress(frames[frame], where, sizeof where);
        std::snprintf(line, sizeof line, "  #%-2d %s\n", frame, where);
        WriteError(line);
    }
    // The code Windows gives a crashed process; Wine's exit status keeps its
    // low byte, so a code ending in 00 would read as success there.
    const UINT exitCode = (code & 0xFF) != 0 ? code : 0xFF;
    ::TerminateProcess(::GetCurrentProcess(), exitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// A fatal assertion inside a helper (an emulator that cannot listen, a
// connection that fails) returns only from the helper; the test would go on
// and wait for what can never come. Thrown on the test's own thread, the
// failure ends the test at once. Other threads keep the plain behaviour:
// an exception there would end the program.
class EndTestOnFatalFailure : public testing::EmptyTestEventListener {
public:
    explicit EndTestOnFatalFailure(DWORD testThread) : m_testThread(testThread) {}

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.fatally_failed() && ::GetCurrentThreadId() == m_testThread)
            throw testing::AssertionException(result);
    }

private:
    DWORD m_testThread;
};

} // namespace

int main(int argc, char** argv)
{
    g_previousFilter = ::SetUnhandledExceptionFilter(EndProgramOnCrash);
    // Before any test makes a window, as the program's own start does.
    testsupport::InstallProgramServices();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EndTestOnFatalFailure(::GetCurrentThreadId()));
    testsupport::NameRunningTestsInEnvironment();
    // Window tests start and leave the shared pointer where no window lies
    // (input_driver.h): a test that moved it leaves none of its moves to the next.
    // (cmake/OrvantaTargets.cmake sets the variable for window tests.)
    const char* park = std::getenv("ORVANTA_PARK_POINTER");
    const bool windows = park && std::strcmp(park, "1") == 0;
    if (windows)
        testsupport::ParkPointer();
    const int result = RUN_ALL_TESTS();
    if (windows)
        testsupport::ParkPointer();
    return result;
}
