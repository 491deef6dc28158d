// LateBoundEntry.h: LateBoundEntry, an entry point of a system library
// resolved by name when it is first used. Header only.
#pragma once

#include <windows.h>

// Every library in the program's import table is loaded and initialised
// before its first line runs. Under Wine that costs tens of milliseconds a
// library (the graphics stack behind d2d1.dll most), paid at every start,
// for libraries that only a command, a dialog or a video window needs
// later. Their entry points go through here instead: "library" is loaded
// (from the system folder only) on the first call, and stays loaded.
// Answers null when the library or the entry point is missing; the caller
// treats that as the call's own failure.
template <typename Function>
Function* LateBoundEntry(const wchar_t* library, const char* name)
{
    HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
