// MarkupSystemColors_win.cpp: system colours from the running system.
#include "toolkit/markup/MarkupSystemColors.h"

#include <windows.h>

uint32_t MarkupGetSysColor(int nIndex) { return GetSysColor(nIndex); }
