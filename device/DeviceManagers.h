// DeviceManagers.h: the accessors of the device model's process-wide
// managers — the four port managers, the card inventory and the blend and
// 3D-sync caches — each made on first use and deleted at shutdown.
#pragma once

#include "app/ManagerAccessors.h"

class CInputManager;
class COutputManager;
class CCtrlCard;
class CBlendInputManager;
class CBlendOutputManager;
class C3dSyncPortManager;

// Wall inputs (source tree, wall windows, port dialogs, SOAP service).
CInputManager* GetInputManager();
// Wall outputs (output tree, wall layout, screens).
COutputManager* GetOutputManager();
// Matrix inputs and outputs (switch page).
CInputManager* GetMatrixInputManager();
COutputManager* GetMatrixOutputManager();
CCtrlCard* GetCtrlCard();
CBlendInputManager* GetBlendInputManager();
CBlendOutputManager* GetBlendOutputManager();
C3dSyncPortManager* Get3dSyncPortManager();

// Their singletons, for the shutdown that deletes them.
extern ManagerSingleton<CInputManager> g_inputManager;
extern ManagerSingleton<COutputManager> g_outputManager;
extern ManagerSingleton<CInputManager> g_matrixInputManager;
extern ManagerSingleton<COutputManager> g_matrixOutputManager;
extern ManagerSingleton<CCtrlCard> g_ctrlCard;
extern ManagerSingleton<CBlendInputManager> g_blendInputManager;
extern ManagerSingleton<CBlendOutputManager> g_blendOutputManager;
extern ManagerSingleton<C3dSyncPortManager> g_3dSyncPortManager;
