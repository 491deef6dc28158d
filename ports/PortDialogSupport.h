// PortDialogSupport.h: small things every port dialog does at open — pick
// the matrix or the wall port managers by the wall view's work mode, and
// put the program's icon in the title bar.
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
