// PortDialogSupport.cpp: the port dialogs' managers and icon.
#include "ports/PortDialogSupport.h"

#include "app/WallViewMode.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/core/Resources.h"
#include "ports/PortDialogRules.h"
#include "platform/ui/Wnd.h"

bool IsMatrixWorkMode()
{
    // Through the view's mode interface, so the port dialogs need nothing
    // of the wall library (which itself opens port dialogs).
    return GetWallViewWorkMode() == 1;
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

void PlaceFoldOutWindow(CWnd& dialog, bool open, int lineId, int frameId)
{
    CRect window, edge;
    dialog.GetWindowRect(&window);
    if (open) {
        dialog.GetDlgItem(frameId)->GetWindowRect(&edge);
        window.right = edge.right;
    } else {
        dialog.GetDlgItem(lineId)->GetWindowRect(&edge);
        window.right = edge.left;
    }
    dialog.MoveWindow(&window, TRUE);
    // Folded, the panel's edge and frame lie beyond the narrowed dialog:
    // hidden, nothing is left outside the client area.
    for (int id : {lineId, frameId})
        dialog.GetDlgItem(id)->ShowWindow(open ? SW_SHOW : SW_HIDE);
    dialog.Invalidate();
}

void RelabelFoldButton(CWnd& dialog, int buttonId, bool open)
{
    CString text;
    dialog.GetDlgItemText(buttonId, text);
    dialog.SetDlgItemText(buttonId, portdialogs::FoldButtonText(text.GetString(), open).c_str());
}
