// session_desktop.cpp: keeps the desktop of a test session open from the
// session's start to its end.
//
// Wine starts the desktop process (explorer.exe /desktop) for the first
// program that asks for the desktop window, hands it that program's
// standard error, and closes the desktop a second after its last other
// user ended. A window test that started it would leave its own output
// pipe open in a process that lives as long as other window tests keep the
// desktop busy: CTest would wait for that test, after it passed, until its
// time-out. scripts/display.sh starts this program, with no pipes, before
// any test: it asks for the desktop window (so the desktop process starts
// here, with this program's empty output), writes the file named by its
// argument to say so, and stays a user of the desktop until the session's
// end kills it.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2 || !GetDesktopWindow())
        return 2;
    HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE)
        return 3;
    CloseHandle(ready);
    Sleep(INFINITE);
    return 0;
}
