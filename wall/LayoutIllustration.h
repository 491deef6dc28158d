// LayoutIllustration.h: CLayoutIllustration, the cell drawing of a wall's
// screens that the two layout dialogs show in their static 1305 — one
// numbered cell per screen, scrolled by the bars 1341 and 1342, the
// selected screen highlighted, and in complex mode (1) a bar in each
// spacing for the column and row edges. A press on a cell selects the
// screen, a press on a bar the edge; the dialog supplies what follows.
#pragma once

#include "wall/LayoutDialogMath.h"

#include <windows.h>

#include <functional>

class CLayoutIllustration {
public:
    CLayoutIllustration() = default;
    ~CLayoutIllustration();
    CLayoutIllustration(const CLayoutIllustration&) = delete;
    CLayoutIllustration& operator=(const CLayoutIllustration&) = delete;

    // Loads bitmaps 373 and 374 and takes the cell size from 373 and the
    // inner area from the dialog's control 1305.
    void Attach(HWND dialog);
    // The layout's grid; call InitScrollBars after it changed.
    void SetGrid(int columns, int rows);
    // Scroll ranges from the visible cells, both positions 0.
    void InitScrollBars();
    // Draws into control 1305 (through a memory bitmap).
    void Paint();
    // A left press on the dialog at a client point: false when it is not on
    // the control; else the owner's steps run and the cells repaint.
    bool Press(POINT dialogPoint);
    // The dialog's WM_HSCROLL / WM_VSCROLL for bar 1341 / 1342.
    bool Scroll(HWND bar, int code, int thumb);
    // Invalidates the inner area on the dialog's surface.
    void Repaint() const;

    IllustrationGeometry geometry;
    int mode = 0;
    int selectedScreen = -1;
    int selectedColumnEdge = 0;
    int selectedRowEdge = -1;
    int firstColumn = 0;
    int firstRow = 0;

    // The owner's steps: before a selection changes, after a screen press
    // (the index), after a press on a spacing in mode 1.
    std::function<void()> preSelect;
    std::function<void(int)> screenSelected;
    std::function<void()> edgeShown;

private:
    RECT InnerRectOnDialog() const;
    void DrawInto(HDC dc, const RECT& client);

    HWND m_dialog = nullptr;
    HBITMAP m_screen = nullptr;
    HBITMAP m_selected = nullptr;
    SIZE m_bitmapSize{32, 32};
};
