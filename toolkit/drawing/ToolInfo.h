// ToolInfo.h: filling a tip's tool record (TOOLINFO) as a hit test answers
// it; shared by the controls' tooltip context and the markup's hosts.
#pragma once
#include <windows.h>
// after windows.h
#include <commctrl.h>

// A copy of a text (an empty one for null) allocated with calloc: the
// record's owner frees it with free.
wchar_t* KitDuplicateToolText(LPCWSTR lpszText);

// Sets the window, id, rectangle and a copy of the text of a record whose
// size covers at least the first version of TOOLINFO; a smaller or null
// record is left alone.
void KitFillToolInfo(TOOLINFOW* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId, LPCWSTR lpszText);
