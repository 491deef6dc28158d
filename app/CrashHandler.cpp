// CrashHandler.cpp: the crash hooks, the captured context and the minidump.
#include "app/CrashHandler.h"

#include "platform/core/MessageBox.h"
#include "platform/core/ScopedHandle.h"

#include <dbghelp.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace {

[[noreturn]] void EndProcess()
{
    TerminateProcess(GetCurrentProcess(), 1);
    ExitProcess(1);  // not reached
}

// Takes "code" and describes the caller of the function that calls it.
__attribute__((noinline)) EXCEPTION_POINTERS* CaptureCaller(DWORD code, void* returnAddress, void* frame)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    context.ContextFlags = CONTEXT_CONTROL;
    context.Rip = reinterpret_cast<DWORD64>(returnAddress);
    context.Rbp = reinterpret_cast<DWORD64>(frame);
    context.Rsp = reinterpret_cast<DWORD64>(frame);

    auto* record = static_cast<EXCEPTION_RECORD*>(calloc(1, sizeof(EXCEPTION_RECORD)));
    auto* contextCopy = static_cast<CONTEXT*>(calloc(1, sizeof(CONTEXT)));
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(calloc(1, sizeof(EXCEPTION_POINTERS)));
    if (!record || !contextCopy || !pointers)
        return nullptr;
    record->ExceptionCode = code;
    record->ExceptionAddress = returnAddress;
    memcpy(contextCopy, &context, sizeof(CONTEXT));
    pointers->ExceptionRecord = record;
    pointers->ContextRecord = contextCopy;
    return pointers;
}

LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* exceptionPointers)
{
    WriteCrashDump(exceptionPointers);
    EndProcess();
}

void OnCrashSignal(int = 0)
{
    WriteCrashDump(CaptureExceptionPointers(0));
    EndProcess();
}

void OnTerminate()
{
    OnCrashSignal();
}

void OnOutOfMemory()
{
    WriteCrashDump(CaptureExceptionPointers(0));
    EndProcess();
}

std::atomic<bool> g_pureCallHooked{false};

// Pure virtual calls of code from other compilers reach the C runtime's
// purecall handler; this compiler's reach __cxa_pure_virtual below.
void __cdecl OnPureCall()
{
    OnCrashSignal();
}

void __cdecl OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t)
{
    OnCrashSignal();
}

// The fault being dispatched on this thread. This compiler's runtime turns
// a hardware fault into SIGSEGV, SIGFPE or SIGILL from inside the exception
// dispatch without filling the C runtime's exception pointers, so a
// first-chance handler keeps them for the signal hook; the records live on
// the dispatching stack until the hook ends the process.
// (The pointer pair handed to the first-chance handler lives in a frame that
// is gone by then, so the two pointers are copied.)
thread_local EXCEPTION_POINTERS t_currentFault = {};

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
        return true;
    default:
        return false;
    }
}

LONG WINAPI RememberFault(EXCEPTION_POINTERS* pointers)
{
    if (pointers && pointers->ExceptionRecord && IsFault(pointers->ExceptionRecord->ExceptionCode))
        t_currentFault = *pointers;
    return EXCEPTION_CONTINUE_SEARCH;
}

// Passes the exception pointers of the fault that raised the signal (the C
// runtime's, else the ones kept above); without either, the point of the call.
void OnFaultSignal(int)
{
    EXCEPTION_POINTERS* pointers = static_cast<EXCEPTION_POINTERS*>(_pxcptinfoptrs);
    if (!pointers && t_currentFault.ExceptionRecord)
        pointers = &t_currentFault;
    WriteCrashDump(pointers ? pointers : CaptureExceptionPointers(0));
    EndProcess();
}

} // namespace

// The statically linked C++ runtime leaves its pure-virtual entry a weak
// reference that resolves to address 0, so a pure call would jump to 0.
// Defining it here (linked with the crash handler) makes the call reach
// the hook; before the hooks are installed it terminates as the runtime's does.
extern "C" void __cxa_pure_virtual()
{
    if (g_pureCallHooked)
        OnPureCall();
    std::terminate();
}

__attribute__((noinline)) EXCEPTION_POINTERS* CaptureExceptionPointers(DWORD code)
{
    return CaptureCaller(code, __builtin_return_address(0), __builtin_frame_address(0));
}

CCrashHandler::~CCrashHandler() = default;

void CCrashHandler::InstallProcessHooks()
{
    SetUnhandledExceptionFilter(CrashExceptionFilter);
    _set_purecall_handler(OnPureCall);
    g_pureCallHooked = true;
    std::set_new_handler(OnOutOfMemory);
    _set_invalid_parameter_handler(OnInvalidParameter);
    // The C runtime this program links (msvcrt) has no abort behaviour to
    // set: abort() raises SIGABRT, which the hook below turns into the report.
    signal(SIGABRT, OnCrashSignal);
    signal(SIGINT, OnCrashSignal);
    signal(SIGTERM, OnCrashSignal);
}

void CCrashHandler::InstallThreadHooks()
{
    std::set_terminate(OnTerminate);
    static PVOID faultWatch = AddVectoredExceptionHandler(1, RememberFault);
    (void)faultWatch;
    signal(SIGFPE, OnFaultSignal);
    signal(SIGSEGV, OnFaultSignal);
    signal(SIGILL, OnCrashSignal);
}

void WriteCrashDump(EXCEPTION_POINTERS* exceptionPointers)
{
    AfxShowMessageBox(nullptr, L"软件发生了一些问题！正在写入错误日志!", nullptr, MB_OK);

    HMODULE library = LoadLibraryW(L"dbghelp.dll");
    if (!library)
        return;
    CScopedHandle file(CreateFileW(L"crashdump.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return;
    using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                    PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                    PMINIDUMP_CALLBACK_INFORMATION);
    auto writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "MiniDumpWriteDump")));
    if (!writeDump)
        return;
    MINIDUMP_EXCEPTION_INFORMATION information = {GetCurrentThreadId(), exceptionPointers, FALSE};
    if (writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), MiniDumpNormal,
                  exceptionPointers ? &information : nullptr, nullptr, nullptr))
        FreeLibrary(library);
}
