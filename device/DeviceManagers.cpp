// DeviceManagers.cpp: the device model's manager singletons.
#include "device/DeviceManagers.h"

#include "device/CtrlCard.h"
#include "device/OutputManager.h"
#include "device/PortCaches.h"

// Defines one holder for each manager role, and the accessors below return what their holder's Get
// gives, so all callers of an accessor share one object and its state.
ManagerSingleton<CInputManager> g_inputManager;
ManagerSingleton<COutputManager> g_outputManager;
// The same class as the wall inputs in a holder of its own, so wall and matrix lists are separate:
// refilling one does not touch the other.
ManagerSingleton<CInputManager> g_matrixInputManager;
ManagerSingleton<COutputManager> g_matrixOutputManager;
ManagerSingleton<CCtrlCard> g_ctrlCard;
ManagerSingleton<CBlendInputManager> g_blendInputManager;
ManagerSingleton<CBlendOutputManager> g_blendOutputManager;
ManagerSingleton<C3dSyncPortManager> g_3dSyncPortManager;

// The holder keeps ownership; callers must not delete the pointer.
CInputManager* GetInputManager() { return g_inputManager.Get(); }
COutputManager* GetOutputManager() { return g_outputManager.Get(); }
CInputManager* GetMatrixInputManager() { return g_matrixInputManager.Get(); }
COutputManager* GetMatrixOutputManager() { return g_matrixOutputManager.Get(); }
CCtrlCard* GetCtrlCard() { return g_ctrlCard.Get(); }
CBlendInputManager* GetBlendInputManager() { return g_blendInputManager.Get(); }
CBlendOutputManager* GetBlendOutputManager() { return g_blendOutputManager.Get(); }
C3dSyncPortManager* Get3dSyncPortManager() { return g_3dSyncPortManager.Get(); }
