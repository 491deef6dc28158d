// SceneMessages.cpp: the send of a wall's window list with its crops (see
// SceneMessages.h).
#include "scenes/SceneMessages.h"

#include "wall/DrawWndPage.h"

void SendWallWindowList(HWND view, const int* list, int count, int wall)
{
    const WindowCropList crops = CDrawWndPage::ReadWindowCrops(list, count, wall);
    ::SendMessageW(view, WM_WALL_WINDOW_CROPS, static_cast<WPARAM>(wall), reinterpret_cast<LPARAM>(&crops));
    ::SendMessageW(view, WallWindowListMessage(wall), reinterpret_cast<WPARAM>(list),
                   reinterpret_cast<LPARAM>(&count));
}
