// MachinePanelTool.h: CMachinePanelTool, the process-wide reader of the
// chassis picture's description — the chassis ("GBMG") and the card in
// every slot ("RSMG"), with the picture of each; GetMachinePanelTool is its
// accessor.
#pragma once

#include "device/MachinePanelLayout.h"
#include "link/ManagerFactory.h"

#include <mutex>

class CMachinePanelTool : public ManagerFactory<CMachinePanelTool> {
public:
    CMachinePanelTool();
    virtual ~CMachinePanelTool();

    // Reads the chassis and all its slots; null when a slot read fails (the
    // slots read before it stay). A failed "GBMG" keeps the chassis values
    // of the previous read.
    CMachinePanelTool* ReadPanel();
    // A copy of the description.
    MachinePanelInfo GetPanelInfo();

private:
    std::mutex m_lock;
    MachinePanelInfo m_panel;
    MachinePictureTable m_pictures;
};

CMachinePanelTool* GetMachinePanelTool();
