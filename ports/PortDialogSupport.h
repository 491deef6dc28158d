// PortDialogSupport.h: small things the port dialogs share — pick the
// matrix or the wall port managers by the wall view's work mode, put the
// program's icon in the title bar, and open or close a fold-out panel.
#pragma once

class CInputManager;
class COutputManager;
class CWnd;

// True when the wall view exists and shows matrix switching (work mode 1).
bool IsMatrixWorkMode();
// The matrix managers in matrix switching, else the wall managers.
CInputManager* DialogInputManager();
COutputManager* DialogOutputManager();
// The small (title-bar) icon from icon resource 128.
void SetDialogSmallIcon(CWnd& dialog);
// A fold-out panel: the window's right edge moves to the right edge of the
// panel's frame (open) or the left edge of the vertical line before it
// (closed), the line and frame are shown only while open, and the window is
// repainted.
void PlaceFoldOutWindow(CWnd& dialog, bool open, int lineId, int frameId);
// The panel's toggle button relabelled for the new state ("<<" open, ">>" closed).
void RelabelFoldButton(CWnd& dialog, int buttonId, bool open);
