// AppEnvironment.h: where the application core finds the user's local
// application-data folder, the program folder, the temporary folder and the
// local time — each with a process-wide override, so that tests can point
// the program at a folder of their own and fix the clock.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <functional>

// The local time of the moment of the call.
using LocalTimeSource = std::function<SYSTEMTIME()>;

// What replaces the real folders and clock; an empty member means the real one.
// Folders are given with or without a trailing backslash.
struct AppEnvironmentOverrides {
    CString localAppDataFolder;
    CString programFolder;
    CString tempFolder;
    LocalTimeSource clock;
};

// Replaces the overrides for all threads; returns the previous ones.
AppEnvironmentOverrides SetAppEnvironmentOverrides(AppEnvironmentOverrides overrides);

// The user's local application-data folder (SHGetFolderPathW with
// CSIDL_LOCAL_APPDATA), without a trailing backslash.
CString GetLocalAppDataFolder();

// The folder of the running program file, with a trailing backslash.
CString GetProgramFolder();

// The temporary folder (GetTempPathW), with a trailing backslash.
CString GetTempFolder();

// The local date and time now (GetLocalTime).
SYSTEMTIME GetCurrentLocalTime();

// Creates every missing folder of "path" up to its last backslash, with the
// wide-character calls (so folders outside the ANSI code page work). TRUE
// when the folder of the path exists afterwards.
BOOL CreateFolderPath(LPCWSTR path);
