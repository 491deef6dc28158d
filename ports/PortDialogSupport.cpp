// PortDialogSupport.cpp: the port dialogs' managers and icon.
#include "ports/PortDialogSupport.h"

#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/core/Resources.h"
#include "wall/GridView.h"

bool IsMatrixWorkMode()
{
    HWND view = GetWallViewHandle();
    CGridView* grid = view ? dynamic_cast<CGridView*>(CWnd::FromHandle(view)) : nullptr;
    return grid != nullptr && grid->GetWorkMode() == 1;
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
