// LayoutDialogMath.cpp: the layout dialogs' arithmetic (see LayoutDialogMath.h).
#include "wall/LayoutDialogMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Scroll-bar request codes, as the window system numbers them.
enum { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5, kTop = 6,
       kBottom = 7 };

// Adds the edges 0 to upTo inclusive: {5, 10, 20} with upTo 1 gives 15. An index past the end adds
// nothing more, and an empty list gives 0.
int EdgeSum(const std::vector<int>& edges, int upTo)
{
    int sum = 0;
    for (int k = 0; k <= upTo && k < static_cast<int>(edges.size()); ++k)
        sum += edges[static_cast<size_t>(k)];
    return sum;
}

} // namespace

// The caller's array must hold columns x rows entries. With hActive 1920 and hGap 10, column 1
// runs from 1930 to 3850; right and bottom are left and top plus the full size.
void BuildSimpleScreens(tagSpliceScreen* screens, int columns, int rows, int hActive, int vActive, int hGap,
                        int vGap)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            tagSpliceScreen& s = screens[r * columns + c];
            // Clears whatever an earlier layout left in the fields that are not set below.
            s = tagSpliceScreen{};
            s.number = r * columns + c + 1;
            s.outputPort = -1;
            s.left = c * (hActive + hGap);
            s.top = r * (vActive + vGap);
            s.right = s.left + hActive;
            s.bottom = s.top + vActive;
        }
    }
}

void BuildComplexScreens(tagSpliceScreen* screens, int columns, int rows, int hActive, int vActive,
                         const std::vector<int>& columnEdges, const std::vector<int>& rowEdges,
                         const std::vector<int>& ports)
{
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int index = r * columns + c;
            tagSpliceScreen& s = screens[index];
            s = tagSpliceScreen{};
            s.number = index + 1;
            s.outputPort = index < static_cast<int>(ports.size()) ? ports[static_cast<size_t>(index)] : -1;
            // Edges accumulate, so changing one moves every later column too. With hActive 1920
            // and edges {0, -100, -100}, column 1 runs from 1820 to 3740 and column 2 starts at
            // 3640, overlapping it by 100.
            s.left = c * hActive + EdgeSum(columnEdges, c);
            s.right = s.left + hActive;
            s.top = r * vActive + EdgeSum(rowEdges, r);
            s.bottom = s.top + vActive;
        }
    }
}

void DeriveGaps(const tagSpliceScreen* screens, int count, int& hGap, int& vGap)
{
    hGap = 0;
    vGap = 0;
    // With fewer than two screens the loop never runs and both gaps stay 0.
    for (int i = 0; i + 1 < count; ++i) {
        const tagSpliceScreen& a = screens[i];
        const tagSpliceScreen& b = screens[i + 1];
        // Stepping from the end of one row to the start of the next makes right smaller, so that
        // pair sets only the vertical gap. For 2 x 2 screens of 1920 x 1080 with gaps 10 and 20,
        // the pair 1-2 gives 1100 - 1080 = 20.
        if (b.right > a.right)
            hGap = b.left - a.right;
        if (b.bottom > a.bottom)
            vGap = b.top - a.bottom;
    }
}

// The extra one counts the cell cut off at the edge: 200 / 59 + 1 = 4. The cap at columns keeps
// ScrollMaxX from going negative.
int IllustrationGeometry::VisibleColumns() const
{
    return std::min(innerWidth / PitchX() + 1, columns);
}

int IllustrationGeometry::VisibleRows() const
{
    return std::min(innerHeight / PitchY() + 1, rows);
}

IllustrationHit HitIllustrationAt(const IllustrationGeometry& g, int x, int y, int firstColumn, int firstRow,
                                  int mode)
{
    IllustrationHit hit;
    // Without this test, division towards zero would turn a small negative x into column 0 and
    // report a screen.
    if (x < 0 || y < 0)
        return hit;
    const int column = x / g.PitchX(), row = y / g.PitchY();
    const int rx = x % g.PitchX(), ry = y % g.PitchY();
    // With a cell width of 44, x = 70 is column 1 with remainder 11, a cell; x = 50 is column 0
    // with remainder 50, a spacing.
    if (rx <= g.cellWidth && ry <= g.cellHeight) {
        const int index = firstColumn + column + (firstRow + row) * g.columns;
        // The index alone is not enough: in a 3-column layout column 3 of row 0 gives index 3,
        // which is the first screen of the next row.
        if (column >= g.columns || row >= g.rows || index < 0 || index >= g.columns * g.rows)
            return hit;
        hit.kind = IllustrationHit::Screen;
        hit.index = index;
        return hit;
    }
    hit.kind = IllustrationHit::Spacing;
    if (mode != 1)
        return hit;
    // Where a column spacing crosses a row spacing, the column wins because it is tested first.
    if (rx > g.cellWidth) {
        if (firstColumn + column < g.columns - 1) {
            hit.kind = IllustrationHit::ColumnEdge;
            hit.index = firstColumn + column;
        }
    } else if (firstRow + row < g.rows - 1) {
        hit.kind = IllustrationHit::RowEdge;
        hit.index = firstRow + row;
    }
    return hit;
}

// Line and page requests both move by one cell. The two thumb requests give the same position and
// differ only in whether the thumb is set.
ScrollStep IllustrationScroll(int code, int position, int thumb, int maximum)
{
    switch (code) {
    case kLineUp:
    case kPageUp:
        return {std::max(position - 1, 0), true};
    case kLineDown:
    case kPageDown:
        return {std::min(position + 1, maximum), true};
    case kThumbTrack:
        // std::clamp needs its upper bound not below its lower one, hence the floor of 0 on the
        // maximum.
        return {std::clamp(thumb, 0, std::max(maximum, 0)), true};
    case kThumbPosition:
        return {std::clamp(thumb, 0, std::max(maximum, 0)), false};
    case kTop:
        return {0, false};
    case kBottom:
        return {maximum, false};
    default:
        return {position, false};
    }
}

int PreviewCellAt(int clientWidth, int clientHeight, int columns, int rows, int x, int y)
{
    if (columns < 1 || rows < 1)
        return -1;
    const int w = clientWidth / columns, h = clientHeight / rows;
    // Also guards the divisions below against a cell size of 0. Cell sizes are truncated: 100
    // pixels over 3 columns gives cells of 33, so x = 99 lies outside and returns -1.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w * columns || y >= h * rows)
        return -1;
    return (y / h) * columns + x / w;
}

// Starting from the wall means the result is never smaller than it. A 1920 x 1080 screen filling
// its wall and turned by 90 degrees reaches from about -420 to 1500 vertically, while the width
// stays 0 to 1920.
ReferenceRect ActiveAreaReference(int wallWidth, int wallHeight, const std::vector<ReferenceScreen>& screens)
{
    ReferenceRect r{0, 0, wallWidth, wallHeight};
    for (const ReferenceScreen& s : screens) {
        const float cx = static_cast<float>(s.x + s.width / 2), cy = static_cast<float>(s.y + s.height / 2);
        const double a = (s.rotation % 360) * 3.1415926 / 180;
        const int corners[4][2] = {{s.x, s.y}, {s.x + s.width, s.y}, {s.x, s.y + s.height},
                                   {s.x + s.width, s.y + s.height}};
        for (const auto& corner : corners) {
            const double dx = corner[0] - cx, dy = corner[1] - cy;
            const float X = static_cast<float>(dx * std::cos(a) - dy * std::sin(a) + cx);
            const float Y = static_cast<float>(dy * std::cos(a) + dx * std::sin(a) + cy);
            // Rounding goes outwards, floor for left and top and ceil for right and bottom, so a
            // turned corner is not cut off by a fraction of a pixel.
            r.left = static_cast<int>(std::floor(std::min(static_cast<float>(r.left), X)));
            r.top = static_cast<int>(std::floor(std::min(static_cast<float>(r.top), Y)));
            r.right = static_cast<int>(std::ceil(std::max(static_cast<float>(r.right), X)));
            r.bottom = static_cast<int>(std::ceil(std::max(static_cast<float>(r.bottom), Y)));
        }
    }
    return r;
}
