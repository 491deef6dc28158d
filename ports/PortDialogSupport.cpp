// PortDialogSupport.cpp: the port dialogs' managers and icon.
#include "ports/PortDialogSupport.h"

#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/core/Resources.h"
#include "platform/ui/Wnd.h"
#include "wall/WallViewHost.h"

bool IsMatrixWorkMode()
{
    // Through the view's host interface, so the port dialogs need nothing
    // of the wall library (which may itself open port dialogs).
    HWND view = GetWallViewHandle();
    CWallViewHost* host = view ? dynamic_cast<CWallViewHost*>(CWnd::FromHandle(view)) : nullptr;
    return host != nullptr && host->GetWorkMode() == 1;
}

CInputManager* DialogInputManager()
{
    return IsMatrixWorkMode() ? GetMatrixInputManager() : GetInputManager();
}

COutputManager* DialogOutputManager()
{
    return IsMatrixWorkMode() ? GetMatrixOutputManager() : GetOutputManager();
}

void SetDialogSmallIcon(CWnd& dialog)
{
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    dialog.SetIcon(icon, FALSE);
}
