// WallFrameServices.cpp: the installed frame services and the default one.
#include "wall/WallFrameServices.h"

#include <atomic>

namespace {

CWallFrameServices g_defaultFrameServices;
std::atomic<CWallFrameServices*> g_frameServices{nullptr};

} // namespace

CWallFrameServices* GetWallFrameServices()
{
    CWallFrameServices* services = g_frameServices.load();
    return services ? services : &g_defaultFrameServices;
}

void SetWallFrameServices(CWallFrameServices* services)
{
    g_frameServices = services;
}
