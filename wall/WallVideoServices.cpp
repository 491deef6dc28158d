// WallVideoServices.cpp: the installed video services and the default one.
#include "wall/WallVideoServices.h"

#include "wall/VideoBackgroundWnd.h"

#include <atomic>

namespace {

CRecordCardVideoServices g_defaultServices;
std::atomic<CWallVideoServices*> g_services{nullptr};

} // namespace

CWallVideoServices* GetWallVideoServices()
{
    CWallVideoServices* services = g_services.load();
    return services ? services : &g_defaultServices;
}

void SetWallVideoServices(CWallVideoServices* services)
{
    g_services = services;
}
