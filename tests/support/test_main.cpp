// Entry of every test program: a crash on any thread ends the program at
// once with a failing exit code and a report (even where Wine would swallow
// it: a fault inside a window procedure, hook or timer it called, a stack
// overflow on another thread, a C++ exception thrown into Wine's frames), a
// test that ends the program before every test ran fails it (by any road:
// the program writes the line CTest passes it on only at a whole end), the
// services the program installs at its start (program_services.h), no
// error boxes (a crash must
// end the test, not wait for a click), fatal failures that end the whole
// test, the shared pointer parked around window tests, the running test's
// name in the environment (test_paths.h), then GoogleTest.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/expected_fault.h"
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

// Ends the process with the report: the exception, the running test and the
// faulting thread's stack.
[[noreturn]] void ReportCrashAndEnd(EXCEPTION_POINTERS* pointers, const char* what,
                                   DWORD thread = ::GetCurrentThreadId())
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const DWORD code = record->ExceptionCode;
    char where[MAX_PATH + 64];
    DescribeAddress(reinterpret_cast<DWORD64>(record->ExceptionAddress), where, sizeof where);
    char line[1024];
    std::snprintf(line, sizeof line, "\nCRASH: %s 0x%08lx at %s on thread %04lx", what,
                  static_cast<unsigned long>(code), where, thread);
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
    for (;;)
        ::Sleep(INFINITE);
}

LONG WINAPI EndProgramOnCrash(EXCEPTION_POINTERS* pointers)
{
    // The C runtime's filter (turning faults into signals) still comes first:
    // a signal handler a test installed may resume.
    if (g_previousFilter && g_previousFilter(pointers) == EXCEPTION_CONTINUE_EXECUTION)
        return EXCEPTION_CONTINUE_EXECUTION;
    ReportCrashAndEnd(pointers, "unhandled exception");
}

std::atomic<int> g_expectedFaults{0};

// A thread whose stack overflowed has too little left to write a report (a
// second overflow inside the handler ends the thread silently): a thread
// made at the start, with a stack of its own, reports for it.
struct OverflowReport {
    EXCEPTION_RECORD record;
    CONTEXT context;
    EXCEPTION_POINTERS pointers;
    DWORD thread;
};
OverflowReport g_overflow;
HANDLE g_overflowed = nullptr;

DWORD WINAPI ReportOverflows(LPVOID)
{
    ::WaitForSingleObject(g_overflowed, INFINITE);
    g_overflow.pointers = {&g_overflow.record, &g_overflow.context};
    ReportCrashAndEnd(&g_overflow.pointers, "fatal exception", g_overflow.thread);
}

// Wine calls window procedures, hooks and timer procedures inside frames
// that handle every exception and go on ("ignoring exception"), and so does
// its start of every thread but the main one for a stack overflow: the last
// filter never hears of such a crash and the test passed. A first look at
// every exception sees them. Only faults in code that is not Wine's own are
// taken (Wine probes memory inside its DLLs and handles the fault on
// purpose), and the codes that never come from a sound program anywhere.
bool IsFatalAnywhere(DWORD code)
{
    switch (code) {
    case EXCEPTION_STACK_OVERFLOW:
    case STATUS_HEAP_CORRUPTION:
    case STATUS_STACK_BUFFER_OVERRUN: // also what a fail-fast raises
    case 0xC0000602:                  // STATUS_FAIL_FAST_EXCEPTION
    case EXCEPTION_BREAKPOINT:        // an int3 or __debugbreak: no debugger runs the tests
        return true;
    default:
        return false;
    }
}

bool IsFatalInOwnCode(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
        return true;
    default:
        return false;
    }
}

// Wine's own DLLs lie in the Windows folder; the program, and what it loads
// from the build, do not.
bool IsWineCode(DWORD64 address)
{
    static char windows[MAX_PATH] = {};
    static const UINT windowsLength = ::GetSystemWindowsDirectoryA(windows, MAX_PATH);
    HMODULE module = nullptr;
    char path[MAX_PATH] = {};
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(address), &module) ||
        ::GetModuleFileNameA(module, path, MAX_PATH) == 0)
        return false; // code outside any module: generated, or a jump astray
    return windowsLength > 0 && _strnicmp(path, windows, windowsLength) == 0;
}

// Wine's memory probes (IsBadReadPtr, the string functions that guard their
// arguments, the loader) fault on purpose and handle it, and they live in
// these three. A fault anywhere else in Wine's code (the C runtime, user32,
// GDI, the common controls) is a program's bad pointer that Wine's frames
// around a window procedure or timer would swallow.
bool IsInWinesProbingModules(DWORD64 address)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = {};
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(address), &module) ||
        ::GetModuleFileNameA(module, path, MAX_PATH) == 0)
        return false;
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    return _stricmp(name, "ntdll.dll") == 0 || _stricmp(name, "kernelbase.dll") == 0 ||
           _stricmp(name, "kernel32.dll") == 0;
}

// The exception codes of a C++ throw: the GNU runtime's and Microsoft's.
constexpr DWORD kGnuThrow = 0x20474343;
constexpr DWORD kMicrosoftThrow = 0xE06D7363;

extern "C" EXCEPTION_DISPOSITION __gxx_personality_seh0(PEXCEPTION_RECORD, void*, PCONTEXT, PDISPATCHER_CONTEXT);

std::uint64_t ReadUleb(const std::uint8_t*& p)
{
    std::uint64_t value = 0;
    int shift = 0;
    std::uint8_t byte = 0;
    do {
        byte = *p++;
        if (shift < 64)
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

// Reads one value of the encoding the GNU compiler writes in its call-site
// tables (ULEB128, or a fixed-size unsigned or signed number); false for
// any other, which the caller takes as "may catch".
bool ReadEncoded(const std::uint8_t*& p, std::uint8_t encoding, std::uint64_t& value)
{
    switch (encoding & 0x0F) {
    case 0x01: value = ReadUleb(p); return true;
    case 0x02: case 0x0A: value = *reinterpret_cast<const std::uint16_t*>(p); p += 2; return true;
    case 0x03: case 0x0B: value = *reinterpret_cast<const std::uint32_t*>(p); p += 4; return true;
    case 0x04: case 0x0C: value = *reinterpret_cast<const std::uint64_t*>(p); p += 8; return true;
    default: return false;
    }
}

// Whether the GNU frame at "pc" may catch the exception: its call-site
// entry for the call it is in names an action (a catch clause or an exception filter list).
// Only cleanups, or no entry, mean it passes on (no entry ends in
// std::terminate, a crash too). Unreadable tables count as "may catch".
bool GnuFrameMayCatch(const std::uint8_t* lsda, DWORD64 functionStart, DWORD64 pc)
{
    const std::uint8_t* p = lsda;
    const std::uint8_t lpStartEncoding = *p++;
    if (lpStartEncoding != 0xFF)
        return true;
    const std::uint8_t typeEncoding = *p++;
    if (typeEncoding != 0xFF)
        ReadUleb(p);
    const std::uint8_t callSiteEncoding = *p++;
    const std::uint64_t tableLength = ReadUleb(p);
    const std::uint8_t* end = p + tableLength;
    const DWORD64 offset = pc - functionStart;
    while (p < end) {
        std::uint64_t start = 0, length = 0, landingPad = 0;
        if (!ReadEncoded(p, callSiteEncoding, start) || !ReadEncoded(p, callSiteEncoding, length) ||
            !ReadEncoded(p, callSiteEncoding, landingPad))
            return true;
        const std::uint64_t action = ReadUleb(p);
        if (offset >= start && offset < start + length)
            return landingPad != 0 && action != 0;
    }
    return false;
}

// Whether a C++ exception thrown at "context" passes from the program's
// frames into Wine's before any frame of the program that may catch it:
// Wine's callback frames then swallow it and the test goes on as if the
// callback had returned. Walks the stack from the throw without unwinding it.
bool ThrowEscapesIntoWine(CONTEXT context)
{
    bool inProgram = false;
    for (int depth = 0; depth < 256 && context.Rip != 0; ++depth) {
        const DWORD64 pc = context.Rip;
        const bool wine = IsWineCode(pc);
        if (wine && inProgram)
            return true;
        inProgram = inProgram || !wine;
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(pc, &imageBase, nullptr);
        if (function == nullptr) {
            if (::IsBadReadPtr(reinterpret_cast<void*>(context.Rsp), sizeof(DWORD64)))
                return false;
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
            continue;
        }
        PVOID handlerData = nullptr;
        DWORD64 establisher = 0;
        // A caller's address is the one after its call: step back into it.
        const DWORD64 lookup = depth == 0 ? pc : pc - 1;
        PEXCEPTION_ROUTINE handler = ::RtlVirtualUnwind(UNW_FLAG_EHANDLER, imageBase, pc, function, &context,
                                                        &handlerData, &establisher, nullptr);
        if (handler != nullptr && !wine) {
            if (reinterpret_cast<void*>(handler) != reinterpret_cast<void*>(&__gxx_personality_seh0) ||
                GnuFrameMayCatch(static_cast<const std::uint8_t*>(handlerData), imageBase + function->BeginAddress,
                                 lookup))
                return false;
        }
    }
    return false;
}

LONG WINAPI EndProgramOnSwallowedCrash(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const DWORD code = record->ExceptionCode;
    if (g_expectedFaults.load() > 0)
        return EXCEPTION_CONTINUE_SEARCH;
    if (code == EXCEPTION_STACK_OVERFLOW && g_overflowed) {
        g_overflow.record = *record;
        g_overflow.context = *pointers->ContextRecord;
        g_overflow.thread = ::GetCurrentThreadId();
        ::SetEvent(g_overflowed);
        ::Sleep(INFINITE);
    }
    const DWORD64 address = reinterpret_cast<DWORD64>(record->ExceptionAddress);
    if (IsFatalAnywhere(code) ||
        (IsFatalInOwnCode(code) && (!IsWineCode(address) || !IsInWinesProbingModules(address))))
        ReportCrashAndEnd(pointers, "fatal exception");
    if ((code == kGnuThrow || code == kMicrosoftThrow) && ThrowEscapesIntoWine(*pointers->ContextRecord))
        ReportCrashAndEnd(pointers, "C++ exception thrown into Wine's frames:");
    return EXCEPTION_CONTINUE_SEARCH;
}

// A test that ends the program (exit() from inside it) ends it with the
// status it chose, 0 as often as not, and the tests after it never run.
std::atomic<bool> g_testsRunning{false};

void FailAnExitBeforeTheTestsEnded()
{
    if (!g_testsRunning.load())
        return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    char line[512];
    if (test)
        std::snprintf(line, sizeof line, "\nCRASH: the program was ended before every test ran, in %s.%s\n",
                      test->test_suite_name(), test->name());
    else
        std::snprintf(line, sizeof line, "\nCRASH: the program was ended before every test ran, outside any test\n");
    WriteError(line);
    ::TerminateProcess(::GetCurrentProcess(), 0xFE);
}

// The one sign CTest takes for a pass (cmake/OrvantaTargets.cmake): an end
// no handler hears of (ExitProcess, _exit, TerminateProcess, from any
// thread) can leave status 0, but never this line. Written by the handler
// the C runtime runs last at the exit, registered before any static object
// is made: a crash in a static's destructor ends the program before it.
int g_mainResult = -1;

void WriteEveryTestRan()
{
    if (g_mainResult != 0)
        return;
    std::fflush(stdout);
    std::fputs("\n" ORVANTA_EVERY_TEST_RAN "\n", stdout);
    std::fflush(stdout);
}

struct EveryTestRanAtTheVeryEnd {
    EveryTestRanAtTheVeryEnd() { std::atexit(WriteEveryTestRan); }
};
__attribute__((init_priority(101))) EveryTestRanAtTheVeryEnd g_everyTestRan;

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

namespace testsupport {

ExpectedFaults::ExpectedFaults()
{
    ++g_expectedFaults;
}

ExpectedFaults::~ExpectedFaults()
{
    --g_expectedFaults;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    g_previousFilter = ::SetUnhandledExceptionFilter(EndProgramOnCrash);
    g_overflowed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (HANDLE reporter = ::CreateThread(nullptr, 0, ReportOverflows, nullptr, 0, nullptr))
        ::CloseHandle(reporter);
    ::AddVectoredExceptionHandler(0, EndProgramOnSwallowedCrash);
    std::atexit(FailAnExitBeforeTheTestsEnded);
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
    g_testsRunning = true;
    const int result = RUN_ALL_TESTS();
    g_testsRunning = false;
    if (windows)
        testsupport::ParkPointer();
    g_mainResult = result;
    return result;
}
