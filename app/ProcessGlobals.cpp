// ProcessGlobals.cpp: the current device name, the folders, CGlobalManager,
// the application core's manager singletons and the shared static tables.
#include "app/ProcessGlobals.h"

#include "app/AppEnvironment.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"

#include <mutex>
#include <utility>

// Static objects of this file, in the order they are made (and unmade in
// reverse): the wall bounding rectangles, then the current device name.
RECT g_wallBoundingRects[6] = {};

namespace {

std::mutex g_deviceNameLock;
CString g_currentDeviceName;

} // namespace

ManagerSingleton<CGlobalManager> g_globalManager;
ManagerSingleton<CLogManager> g_logManager;

CGlobalManager* GetGlobalManager()
{
    return g_globalManager.Get();
}

CLogManager* GetLogManager()
{
    return g_logManager.Get();
}

CString GetCurrentDeviceName()
{
    std::lock_guard<std::mutex> lock(g_deviceNameLock);
    return g_currentDeviceName;
}

void SetCurrentDeviceName(CString name)
{
    std::lock_guard<std::mutex> lock(g_deviceNameLock);
    g_currentDeviceName = std::move(name);
}

CString GetConfigFolder()
{
    return GetLocalAppDataFolder() + L"\\Ostrelle Controller\\Config\\";
}

CString GetDeviceInfoFolder()
{
    return GetConfigFolder() + L"DeviceInfo\\";
}

CString GetCurrentDeviceFolder()
{
    CString name = GetCurrentDeviceName();
    CString folder = GetDeviceInfoFolder();
    if (name.IsEmpty())
        return folder.Left(folder.GetLength() - 1);
    return folder + name;
}

IMPLEMENT_DYNAMIC(CGlobalManager, CObject)

CGlobalManager::CGlobalManager() : m_nLanguageId(2052), m_nMode(2), m_DeviceSummary{}, m_nDeviceVariant(0) {}

CString CGlobalManager::GetExeFolder() const
{
    return GetProgramFolder();
}

void CGlobalManager::SetDeviceSummary(int a, int b, int c, int d, int e, int f)
{
    const int values[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; ++i)
        m_DeviceSummary[i] = values[i];
}
