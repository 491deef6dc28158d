// CrashHandler.cpp: the crash hooks, the captured context and the minidump.
#include "app/CrashHandler.h"

#include "platform/core/MessageBox.h"

#include <dbghelp.h>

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

// Pure virtual calls of this compiler's code end in std::terminate (the
// terminate hook); the runtime's purecall handler covers other code.
void __cdecl OnPureCall()
{
    OnCrashSignal();
}

void __cdecl OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t)
{
    OnCrashSignal();
}

// The runtime keeps the exception pointers of the fault that raised
// SIGSEGV or SIGFPE; without them the point of the call stands in.
void OnFaultSignal(int)
{
    EXCEPTION_POINTERS* pointers = static_cast<EXCEPTION_POINTERS*>(_pxcptinfoptrs);
    WriteCrashDump(pointers ? pointers : CaptureExceptionPointers(0));
    EndProcess();
}

} // namespace

__attribute__((noinline)) EXCEPTION_POINTERS* CaptureExceptionPointers(DWORD code)
{
    return CaptureCaller(code, __builtin_return_address(0), __builtin_frame_address(0));
}

CCrashHandler::~CCrashHandler() = default;

void CCrashHandler::InstallProcessHooks()
{
    SetUnhandledExceptionFilter(CrashExceptionFilter);
    _set_purecall_handler(OnPureCall);
    std::set_new_handler(OnOutOfMemory);
    _set_invalid_parameter_handler(OnInvalidParameter);
    _set_abort_behavior(_CALL_REPORTFAULT, _CALL_REPORTFAULT);
    signal(SIGABRT, OnCrashSignal);
    signal(SIGINT, OnCrashSignal);
    signal(SIGTERM, OnCrashSignal);
}

void CCrashHandler::InstallThreadHooks()
{
    std::set_terminate(OnTerminate);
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
    HANDLE file = CreateFileW(L"crashdump.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                    PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                    PMINIDUMP_CALLBACK_INFORMATION);
    auto writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "MiniDumpWriteDump")));
    if (!writeDump)
        return;
    MINIDUMP_EXCEPTION_INFORMATION information = {GetCurrentThreadId(), exceptionPointers, FALSE};
    if (writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                  exceptionPointers ? &information : nullptr, nullptr, nullptr)) {
        CloseHandle(file);
        FreeLibrary(library);
    }
}
