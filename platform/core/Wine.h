// Wine.h: RunningUnderWine, the one test for running under Wine, for the
// few places that must work around where Wine differs from Windows (UDP
// binding, serial lines mapped onto Unix devices). Header only.
#pragma once

#include <windows.h>

// True when Wine's ntdll is loaded (it exports wine_get_version).
inline bool RunningUnderWine()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
