// LayoutDialogMath.h: the arithmetic of the wall layout dialogs — screen
// rectangles of a simple (equal gaps) and a complex (edge offsets) layout,
// the gaps read back from screen rectangles, the layout illustration's
// cells, scrolling and presses, the preview grid's cells, and the active
// area's reference rectangle of rotated screens. No Windows header.
#pragma once

#include "link/CommandRecords.h"

#include <vector>

// Columns x rows screens of hActive x vActive, spaced by the gaps: numbers
// 1.., output port -1, rows first (index = row x columns + column).
void BuildSimpleScreens(tagSpliceScreen* screens, int columns, int rows, int hActive, int vActive, int hGap,
                        int vGap);
// Column c starts at c x hActive plus the column edges 0..c, row r at
// r x vActive plus the row edges 0..r; the output port of index i is
// ports[i] (-1 beyond the list). Edge arrays hold columns + 1 and rows + 1.
void BuildComplexScreens(tagSpliceScreen* screens, int columns, int rows, int hActive, int vActive,
                         const std::vector<int>& columnEdges, const std::vector<int>& rowEdges,
                         const std::vector<int>& ports);
// The gaps of a simple layout from its rectangles: for each pair of
// consecutive screens, a later right gives the horizontal gap, a later
// bottom the vertical one; the last pair decides; 0 when none.
void DeriveGaps(const tagSpliceScreen* screens, int count, int& hGap, int& vGap);

// The layout illustration: cells of bitmap size + (12, 15), 15 apart.
struct IllustrationGeometry {
    int cellWidth = 44;
    int cellHeight = 47;
    static constexpr int kSpacing = 15;
    int innerWidth = 0;   // the control's client area less 2 pixels a side
    int innerHeight = 0;
    int columns = 1;
    int rows = 1;

    int PitchX() const { return cellWidth + kSpacing; }
    int PitchY() const { return cellHeight + kSpacing; }
    int VisibleColumns() const;
    int VisibleRows() const;
    int ScrollMaxX() const { return columns - VisibleColumns(); }
    int ScrollMaxY() const { return rows - VisibleRows(); }
};

// What a press on the illustration hit.
struct IllustrationHit {
    enum Kind { Nothing, Screen, ColumnEdge, RowEdge, Spacing } kind = Nothing;
    int index = -1;  // the screen, or the edge (edge k lies between k and k + 1)
};
// x, y relative to the inner area's top-left. A cell outside the layout is
// Nothing; a spacing is an edge only in mode 1 and before the last column
// (row), else Spacing (the owner still shows its edges).
IllustrationHit HitIllustrationAt(const IllustrationGeometry& g, int x, int y, int firstColumn, int firstRow,
                                  int mode);

// One scroll-bar request (SB_* codes) on a position within 0..maximum: the
// new position, and whether the thumb follows.
struct ScrollStep {
    int position;
    bool moveThumb;
};
ScrollStep IllustrationScroll(int code, int position, int thumb, int maximum);

// The preview grid: client width / columns by client height / rows cells;
// the index of the cell at (x, y), -1 in the strip outside every cell.
int PreviewCellAt(int clientWidth, int clientHeight, int columns, int rows, int x, int y);

// The active area's reference: the wall (0, 0, width, height) grown to hold
// every screen turned about its centre by its rotation.
struct ReferenceScreen {
    int x, y, width, height, rotation;
};
struct ReferenceRect {
    int left, top, right, bottom;
};
ReferenceRect ActiveAreaReference(int wallWidth, int wallHeight, const std::vector<ReferenceScreen>& screens);
