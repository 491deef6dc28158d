// WallViewMode.cpp: the wall view's work mode, read through its handle.
#include "app/WallViewMode.h"

#include "app/UpperWindows.h"
#include "platform/ui/Wnd.h"

int GetWallViewWorkMode()
{
    HWND view = GetWallViewHandle();
    CWallViewMode* mode = view ? dynamic_cast<CWallViewMode*>(CWnd::FromHandle(view)) : nullptr;
    return mode != nullptr ? mode->GetWorkMode() : 0;
}
