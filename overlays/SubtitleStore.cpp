// SubtitleStore.cpp: the subtitle store and its read from the processor.
#include "overlays/SubtitleStore.h"

#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"

ManagerSingleton<SubtitleStore> g_subtitleStore;

SubtitleStore* GetSubtitleStore()
{
    return g_subtitleStore.Get();
}

SubtitleStore::SubtitleStore()
{
    Reset();
}

SubtitleStore::~SubtitleStore()
{
    Clear();
}

void SubtitleStore::Reset()
{
    Clear();
    for (int wall = 0; wall < kWallCount; ++wall)
        m_table.emplace_back(static_cast<size_t>(kWallCount - wall));
}

void SubtitleStore::Clear()
{
    for (WallItems& items : m_table)
        items.clear();
    m_table.clear();
}

int SubtitleStore::ReadFromDevice()
{
    COverlayCommandSet* link = GetOverlayCommandSet();
    const UINT address = CCommunicateCore::kConnectAddress;
    Clear();
    int probe = GetDeviceCommandSet()->GetFeature(address, 1, kFeature);
    if (probe != 0)
        return probe;
    m_valid = 1;
    // One item buffer for the whole read: an item whose read fails is
    // stored as the previous successful read left the buffer.
    SubtitleItem item;
    for (int wall = 0; wall < kWallCount; ++wall) {
        int count = 0;
        link->GetSubtitleLayerCount(address, 1, wall, count);
        if (count > kMaxWallItems)
            count = 0;
        WallItems items;
        for (int index = 0; index < count; ++index) {
            // The command zeroes its record on a failure; the store keeps
            // the previous read's values for such an item instead.
            SubtitleItem read;
            if (link->GetSubtitleParams(address, 1, wall, index, read.values) == 0)
                item = read;
            items.push_back(item);
        }
        m_table.push_back(std::move(items));
    }
    return kWallCount;
}
