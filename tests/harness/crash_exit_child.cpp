// crash_exit_child.cpp: test cases that crash, run one at a time by
// crash_exit_test.sh through the test programs' own entry (test_main.cpp),
// which must turn each crash into a failing exit, and a crash before that
// entry runs (ORVANTA_CRASH_BEFORE_MAIN set). Several crash where Wine
// handles the exception itself and goes on (inside a window procedure,
// hook or timer procedure it called; a stack overflow on another thread),
// one ends the program from inside a test, one faults inside an
// ExpectedFaults scope and must pass. Not a test of its own: every
// case here ends its process.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/expected_fault.h"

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

// The fault every window case takes, in a message the case sends.
constexpr UINT kFault = WM_APP + 1;

UINT g_faultIn = 0; // the message whose handling faults

LRESULT CALLBACK FaultingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_faultIn) {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            ::BeginPaint(window, &paint);
            ::EndPaint(window, &paint);
        }
        return ReadUnmapped();
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(UINT faultIn, DWORD style = WS_OVERLAPPEDWINDOW)
{
    g_faultIn = faultIn;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FaultingProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CrashExitWindow";
    ::RegisterClassW(&windowClass);
    return ::CreateWindowExW(0, L"CrashExitWindow", L"crash", style, 0, 0, 200, 100, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
}

// Handles messages for up to five seconds or until "done" is signalled: a
// crash swallowed on the way lets the test pass.
void Pump(HANDLE done = nullptr)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 5000) {
        const DWORD count = done ? 1 : 0;
        if (::MsgWaitForMultipleObjects(count, &done, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0 && done)
            return;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

TEST(CrashExit, InWmCreate)
{
    MakeWindow(WM_CREATE);
}

TEST(CrashExit, InPaintSentByUpdateWindow)
{
    HWND window = MakeWindow(WM_PAINT, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ::UpdateWindow(window);
    ::DestroyWindow(window);
}

TEST(CrashExit, InAProcedureReachedByAnotherThreadsSendMessage)
{
    HWND window = MakeWindow(kFault);
    HANDLE sender = ::CreateThread(
        nullptr, 0,
        [](LPVOID window) -> DWORD {
            ::SendMessageW(static_cast<HWND>(window), kFault, 0, 0);
            return 0;
        },
        window, 0, nullptr);
    Pump(sender);
    ::CloseHandle(sender);
    ::DestroyWindow(window);
}

TEST(CrashExit, InACallWndProcHook)
{
    HWND window = MakeWindow(0);
    HHOOK hook = ::SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (reinterpret_cast<CWPSTRUCT*>(lParam)->message == kFault)
                ReadUnmapped();
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    ::SendMessageW(window, kFault, 0, 0);
    ::UnhookWindowsHookEx(hook);
    ::DestroyWindow(window);
}

void CALLBACK FaultingTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ReadUnmapped();
}

void CALLBACK ThrowingTimer(HWND, UINT, UINT_PTR, DWORD)
{
    throw std::runtime_error("thrown from a timer procedure");
}

TEST(CrashExit, InAThreadTimerProcedure)
{
    ::SetTimer(nullptr, 0, 1, FaultingTimer);
    Pump();
}

TEST(CrashExit, InAWindowTimerProcedure)
{
    HWND window = MakeWindow(0);
    ::SetTimer(window, 1, 1, FaultingTimer);
    Pump();
    ::DestroyWindow(window);
}

TEST(CrashExit, ACppExceptionThrownFromATimerProcedure)
{
    ::SetTimer(nullptr, 0, 1, ThrowingTimer);
    Pump();
}

// Deep enough for any stack, and not a tail call the compiler may loop.
__attribute__((noinline)) int Recurse(volatile int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

TEST(CrashExit, StackOverflowOnAnotherThread)
{
    HANDLE thread = ::CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return static_cast<DWORD>(Recurse(0)); }, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ::WaitForSingleObject(thread, 10000);
    ::CloseHandle(thread);
}

TEST(CrashExit, ExitInsideATest)
{
    std::exit(0);
}

// Ends of the program no handler of the C runtime hears of: status 0, and
// no line of the program's own after it.
TEST(CrashExit, ExitProcessInsideATest)
{
    ::ExitProcess(0);
}

TEST(CrashExit, UnderscoreExitInsideATest)
{
    _exit(0);
}

TEST(CrashExit, CapitalExitInsideATest)
{
    _Exit(0);
}

TEST(CrashExit, TerminateProcessInsideATest)
{
    ::TerminateProcess(::GetCurrentProcess(), 0);
}

TEST(CrashExit, ExitProcessFromAnotherThread)
{
    HANDLE thread = ::CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { ::ExitProcess(0); }, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ::WaitForSingleObject(thread, 10000);
    ::CloseHandle(thread);
}

// Faults inside Wine's own code, reached with a bad pointer from a window
// procedure that another thread's SendMessage runs (Wine's frames around it
// go on): the C runtime's, user32's, and a breakpoint in the procedure.
size_t (*volatile g_stringLength)(const char*) = std::strlen;

LRESULT CALLBACK WineFaultingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFault) {
        switch (wParam) {
        case 0:
            return static_cast<LRESULT>(g_stringLength(reinterpret_cast<const char*>(static_cast<uintptr_t>(0x10))));
        case 1: {
            wchar_t text[64];
            return ::wsprintfW(text, L"%s", reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(0x10)));
        }
        default:
            asm volatile("int3");
            return 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void FaultInWineFromAnotherThread(WPARAM kind)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WineFaultingProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CrashExitWineWindow";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"crash", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
    static WPARAM s_kind;
    s_kind = kind;
    HANDLE sender = ::CreateThread(
        nullptr, 0,
        [](LPVOID window) -> DWORD {
            ::SendMessageW(static_cast<HWND>(window), kFault, s_kind, 0);
            return 0;
        },
        window, 0, nullptr);
    Pump(sender);
    ::CloseHandle(sender);
    ::DestroyWindow(window);
}

TEST(CrashExit, InTheCRuntime)
{
    FaultInWineFromAnotherThread(0);
}

TEST(CrashExit, InUser32)
{
    FaultInWineFromAnotherThread(1);
}

TEST(CrashExit, ABreakpointInAProcedureReachedByAnotherThreadsSendMessage)
{
    FaultInWineFromAnotherThread(2);
}

// A fault taken on purpose, inside the scope that says so, and handled by
// the frame around it (here Wine's, around a timer procedure): the test
// passes.
TEST(CrashExit, AnExpectedFaultPasses)
{
    testsupport::ExpectedFaults expected;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, FaultingTimer);
    MSG message;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 300)
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
    ::KillTimer(nullptr, timer);
}

} // namespace
