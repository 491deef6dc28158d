// MachinePanelTool.cpp: reading the chassis picture's description.
#include "device/MachinePanelTool.h"

#include "device/CardModels.h"
#include "link/CommunicateManagerDevice.h"

CMachinePanelTool::CMachinePanelTool() : m_pictures(false) {}

CMachinePanelTool::~CMachinePanelTool() = default;

CMachinePanelTool* CMachinePanelTool::ReadPanel()
{
    CDeviceCommandSet* link = GetDeviceCommandSet();
    std::lock_guard<std::mutex> hold(m_lock);
    m_panel.slots.clear();
    // The result is not examined: after a failure the previous values stay.
    link->GetChassisInfoEx(m_panel.chassisCode, m_panel.rows, m_panel.columns, m_panel.order, m_panel.orientation);
    m_pictures.Build(m_panel.IsVertical());
    m_panel.chassisPicture = m_pictures.Lookup(m_panel.chassisCode);
    // A grid of more slots than a chassis holds is a damaged answer: no
    // slot is read, as after a failed slot read.
    if (m_panel.columns > 0 && m_panel.rows > 0 && ChassisSlotCount(m_panel.columns, m_panel.rows) == 0)
        return nullptr;
    const int slots = ChassisSlotCount(m_panel.columns, m_panel.rows);
    for (int slot = 1; slot <= slots; ++slot) {
        MachineSlotInfo info;
        info.slot = slot;
        if (link->ReadSlotInfoEx(slot, info.type, info.number, info.model) != 0)
            return nullptr;
        info.picture = m_pictures.Lookup(info.model);
        m_panel.slots.push_back(info);
    }
    return this;
}

MachinePanelInfo CMachinePanelTool::GetPanelInfo()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_panel;
}

CMachinePanelTool* GetMachinePanelTool()
{
    return &CMachinePanelTool::Instance();
}
