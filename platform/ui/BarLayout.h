// BarLayout.h: laying out a window's control bars with WM_SIZEPARENT —
// AFX_SIZEPARENTPARAMS, the RepositionBars modes, AfxRepositionBars (behind
// CWnd::RepositionBars) and AfxRepositionWindow for the bars themselves.
#pragma once

#include <windows.h>

#include "platform/core/Object.h"

class CWnd;

// RepositionBars modes.
enum AfxRepositionMode {
    reposDefault = 0,  // lay the bars out and give the rest to the pane
    reposQuery = 1,  // only compute the rest, into lpRectParam
    reposExtra = 2  // lpRectParam holds borders to keep around the pane
};

// What WM_SIZEPARENT carries to each control bar: the bar takes its room
// from "rect" (and moves itself with hDWP when it is not null); sizeTotal
// collects the sizes the bars asked for.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Lays out pWnd's children with ids in [nIDFirst, nIDLast]: each gets
// WM_SIZEPARENT and takes its room from the client rectangle (or
// lpRectClient); the child nIDLeftOver gets what is left. With reposQuery
// the rest only goes into lpRectParam; with reposExtra lpRectParam holds
// borders kept around the rest.
void AFXAPI AfxRepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver,
                              UINT nFlag = reposDefault, LPRECT lpRectParam = nullptr,
                              LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
// Moves a bar to lpRect (its parent's client coordinates): deferred within
// a layout, at once without one (lpLayout null); a layout without hDWP is a
// query and moves nothing.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);
