// BgImageStore.cpp: the background-image store and its read from the processor.
#include "overlays/BgImageStore.h"

#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"

ManagerSingleton<BgImageStore> g_bgImageStore;

BgImageStore* GetBgImageStore()
{
    return g_bgImageStore.Get();
}

int BgImageStore::ReadFromDevice()
{
    COverlayCommandSet* link = GetOverlayCommandSet();
    const UINT address = CCommunicateCore::kConnectAddress;
    m_values.clear();
    int probe = GetDeviceCommandSet()->GetFeature(address, 1, kFeature);
    if (probe != 0)
        return probe;
    m_valid = true;
    for (int wall = 0; wall < kWallCount; ++wall) {
        int state = 0;  // stays 0 without a usable reply
        link->GetBackgroundState(address, 1, wall, state);
        m_values.push_back(state);
    }
    return kWallCount;
}
