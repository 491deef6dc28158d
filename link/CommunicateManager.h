// CommunicateManager.h: CCommunicateManager, the one road by which a command
// reaches the processor: the link core (CommunicateManagerCore.h) with every
// command set of the topic headers. GetCommunicateManager is its accessor.
// A caller that uses one or two topics includes those headers and takes the
// topic's accessor (GetWallCommandSet ...) instead, so that a change to one
// topic does not rebuild the callers of the others.
#pragma once

#include "app/ManagerAccessors.h"
#include "link/CommunicateManagerCore.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"
#include "link/CommunicateManagerPort.h"
#include "link/CommunicateManagerScene.h"
#include "link/CommunicateManagerWall.h"

class CCommunicateManager : public CDeviceCommandSet,
                            public CSceneCommandSet,
                            public CWallCommandSet,
                            public CPortCommandSet,
                            public COverlayCommandSet {
    DECLARE_DYNAMIC(CCommunicateManager)
};

CCommunicateManager* GetCommunicateManager();
extern ManagerSingleton<CCommunicateManager> g_communicateManager;
