// ProcessGlobals.h: the process-wide state of the application core — the
// current device name and the folders it selects, CGlobalManager, and the
// static tables the wall model shares.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <windows.h>

// The identity of the connected processor ("%d-%d-%d-%d" of its device
// code), empty until one has been read. Read and written under a lock, so
// worker threads may read it while the user-interface thread sets it.
CString GetCurrentDeviceName();
void SetCurrentDeviceName(CString name);

// "<local application data>\Ostrelle Controller\Config\" (trailing backslash).
CString GetConfigFolder();
// The configuration folder followed by "DeviceInfo\" (trailing backslash).
CString GetDeviceInfoFolder();
// The per-device folder: the "DeviceInfo" folder followed by the current
// device name, without a trailing backslash; with no device, the
// "DeviceInfo" folder itself.
CString GetCurrentDeviceFolder();

// The small process-wide record of the application core.
class CGlobalManager : public CObject {
    DECLARE_DYNAMIC(CGlobalManager)
public:
    CGlobalManager();

    // The folder of the running program file, ending in one backslash.
    CString GetExeFolder() const;
    // Input count, output count and four zeros from the wall input read-out.
    void SetDeviceSummary(int a, int b, int c, int d, int e, int f);

    int m_nLanguageId;        // 2052; kept for the record, not read
    int m_nMode;              // 2; the main window tells mode 1 from mode 2
    int m_DeviceSummary[6];
    int m_nDeviceVariant;     // set to 0 when the connection dialog disconnects
};

// Bounding rectangle of all screens of each wall (wall 1 first), filled by
// the wall model when it lays a wall out; zero at start-up.
extern RECT g_wallBoundingRects[6];
