// thread_message_box.h: the system message box this thread shows, for tests
// that act while a box's own loop runs (from a thread timer) and then
// answer it.
#pragma once
#include <windows.h>

namespace toolkittest {

// The visible dialog-class window of this thread (a message box), or null.
inline HWND ThreadMessageBox()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            wchar_t name[16] = {};
            ::GetClassNameW(hWnd, name, 16);
            if (::lstrcmpW(name, L"#32770") != 0 || !::IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace toolkittest
