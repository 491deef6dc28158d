// SceneMessages.h: the messages the scene stores and tours send to the wall
// view, and the send of a window list with its crops. Each is sent, never
// posted: the payload lives only for the call.
#pragma once

#include <windows.h>

#include "wall/WallViewHost.h"

// A wall's window list for the view to rebuild the wall from
// (WallWindowListMessage, wall/WallViewHost.h): WPARAM the int32 list (nine
// values per window), LPARAM a pointer to its int32 count.

// Sends a wall's window list to the view from a worker: the windows' crops
// are read here first, on the worker's thread, and handed to the view just
// before the list (WM_WALL_WINDOW_CROPS, naming the list and count this
// send then carries), so that the view's rebuild from that list asks the
// processor nothing, and no other rebuild takes them.
void SendWallWindowList(HWND view, const int* list, int count, int wall);

// The matrix routing of a called matrix scene: WPARAM the int32 list,
// LPARAM a pointer to its int32 count.
inline constexpr UINT WM_MATRIX_ROUTING = 0x41B;
