// PortCachesReadout.cpp: the 3D-sync port table read from the processor.
#include "device/DeviceCommands.h"
#include "device/PortCaches.h"

#include <algorithm>
#include <iterator>

void C3dSyncPortManager::ReadPorts()
{
    int count = 0;
    if (devicecmd::Get3DSyncCount(count) && count <= kMaxPortCount)
        m_nPortCount = count;
    if (m_nPortCount < 1)
        return;
    m_ports.RemoveAll();
    for (int n = 1; n <= m_nPortCount; ++n) {
        // A port whose reads fail is appended all the same, with zeros.
        int settings[4] = {};
        int port[6] = {};
        if (!devicecmd::Get3DSyncSettings(n, settings))
            std::fill(std::begin(settings), std::end(settings), 0);
        if (!devicecmd::Get3DSyncPort(n, port))
            std::fill(std::begin(port), std::end(port), 0);
        tag3dSyncPort record{settings[0], settings[1], settings[2], settings[3], port[0],
                             port[1],     port[2],     port[3],     port[4],     port[5]};
        m_ports.Add(record);
    }
}
