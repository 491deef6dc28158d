// OwnerDraw.h: the owner-draw messages a list or combo box gets back from
// its parent (reflected), turned into calls of its DrawItem, MeasureItem,
// CompareItem and DeleteItem members.
#pragma once

#include <windows.h>

// Calls the member that "message" stands for on "control" and answers TRUE
// (the compare result for WM_COMPAREITEM) in *pResult; false for any other
// message, which the caller passes on.
template <class Control>
bool AfxReflectOwnerDraw(Control& control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return false;
    }
    if (pResult != nullptr)
        *pResult = result;
    return true;
}
