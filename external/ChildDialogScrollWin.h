// ChildDialogScrollWin.h: applies the child-dialog scroll rule to a window —
// the handler body a scrolling child dialog calls from OnVScroll and
// OnHScroll before the default handling.
#pragma once

#include "external/ChildDialogScroll.h"

#include <windows.h>

// Reads the bar's whole scroll information, and when the rule moves, sets
// the bar's position and then scrolls the window's content. Returns the step.
childscroll::ScrollStep ApplyChildDialogScroll(HWND hwnd, childscroll::Bar bar, UINT request, UINT trackPosition);
