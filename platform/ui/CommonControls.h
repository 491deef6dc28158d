// CommonControls.h: registration of the common-control window classes the
// control wrappers create.
#pragma once
#include <windows.h>

// InitCommonControlsEx for the given ICC_* classes, once per class set;
// TRUE when they are registered.
BOOL AfxInitCommonControls(DWORD dwClasses);
