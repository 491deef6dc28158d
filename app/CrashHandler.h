// CrashHandler.h: CCrashHandler and the crash hooks: on an unrecoverable
// fault the program tells the operator, writes "crashdump.dmp" in the
// current directory and ends at once with exit code 1.
#pragma once

#include <windows.h>

class CCrashHandler {
public:
    virtual ~CCrashHandler();

    // Hooks for the whole process: the unhandled-exception filter, pure
    // virtual calls, failed allocations, invalid runtime parameters, abort,
    // SIGABRT, SIGINT and SIGTERM.
    void InstallProcessHooks();
    // Hooks of the calling thread (the user-interface thread): terminate,
    // SIGFPE, SIGSEGV and SIGILL.
    void InstallThreadHooks();
};

// Shows "软件发生了一些问题！正在写入错误日志!" and, once the box is closed,
// writes a minidump of the process with "exceptionPointers" to
// "crashdump.dmp". Returns without a dump when dbghelp.dll, the file or
// MiniDumpWriteDump is not to be had.
void WriteCrashDump(EXCEPTION_POINTERS* exceptionPointers);

// Exception pointers that describe the caller's point of call (its return
// address, stack and frame) with "code" as the exception code. Allocated on
// the heap and never freed: the process ends right after.
EXCEPTION_POINTERS* CaptureExceptionPointers(DWORD code);
