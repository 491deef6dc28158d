// ToolInfo.cpp: the tool record of a tip (see ToolInfo.h).
#include "toolkit/drawing/ToolInfo.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

// Builds the answer to a tooltip hit test; the text is copied to the heap, so the record never
// depends on the caller's buffer.
wchar_t* KitDuplicateToolText(LPCWSTR lpszText)
{
    const size_t length = lpszText != nullptr ? wcslen(lpszText) : 0;
    // calloc's zeroed extra element is the terminator, so memcpy need not copy one.
    wchar_t* copy = static_cast<wchar_t*>(calloc(length + 1, sizeof(wchar_t)));
    if (copy != nullptr && length > 0)
        memcpy(copy, lpszText, length * sizeof(wchar_t));
    return copy;
}

void KitFillToolInfo(TOOLINFOW* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId, LPCWSTR lpszText)
{
    if (pToolInfo == nullptr || pToolInfo->cbSize < TTTOOLINFOW_V1_SIZE)
        return;
    pToolInfo->hwnd = hWnd;
    pToolInfo->uId = nId;
    pToolInfo->rect = rect;
    pToolInfo->lpszText = KitDuplicateToolText(lpszText);
}
