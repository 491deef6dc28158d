// SceneMessages.cpp: the send of a wall's window list with its crops (see
// SceneMessages.h).
#include "scenes/SceneMessages.h"

#include "wall/DrawWndPage.h"

void SendWallWindowList(HWND view, const int* list, int count, int wall)
{
    // The crops name the list and count the next send carries: a rebuild
    // the view makes from any other list in between leaves them alone.
    const WindowCropDelivery delivery{CDrawWndPage::ReadWindowCrops(list, count, wall), WindowListRead{list, &count}};
    ::SendMessageW(view, WM_WALL_WINDOW_CROPS, static_cast<WPARAM>(wall), reinterpret_cast<LPARAM>(&delivery));
    ::SendMessageW(view, WallWindowListMessage(wall), reinterpret_cast<WPARAM>(list),
                   reinterpret_cast<LPARAM>(&count));
}
