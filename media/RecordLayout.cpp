// RecordLayout.cpp: mosaic cells, layout kinds and card stream addresses.
#include "media/RecordLayout.h"

#include <cstdio>

namespace recordlayout {

// Stateless integer arithmetic. The grid from MosaicCells is the input to AreasOfKind, which looks
// up cells by number and trims them to the kind; a refused grid is empty, so AreasOfKind then
// yields no areas.
bool IsMosaicGrid(int rows, int columns)
{
    return rows >= 1 && rows <= kMaxMosaicSide && columns >= 1 && columns <= kMaxMosaicSide;
}

std::vector<Area> MosaicCells(int width, int height, int rows, int columns)
{
    std::vector<Area> cells;
    if (!IsMosaicGrid(rows, columns))
        return cells;
    // Division truncates, so leftover pixels at the right and bottom belong to no cell: width 1920
    // in 7 columns gives 274 each, covering 1918.
    int cellWidth = width / columns;
    int cellHeight = height / rows;
    for (int m = 0; m < rows; ++m)
        for (int n = 0; n < columns; ++n)
            cells.push_back({n * cellWidth, m * cellHeight, n * cellWidth + cellWidth, m * cellHeight + cellHeight});
    return cells;
}

namespace {

bool CellOf(int number, const std::vector<Area>& grid, Area& area)
{
    // Testing below 1 first keeps zero or negative numbers from wrapping in the unsigned cast.
    if (number < 1 || static_cast<size_t>(number) > grid.size())
        return false;
    area = grid[static_cast<size_t>(number - 1)];
    return true;
}

} // namespace

std::vector<Area> AreasOfKind(int kind, const int (&cells)[8], const std::vector<Area>& grid)
{
    std::vector<Area> areas;
    // Unlisted kinds use just cells[0], untrimmed.
    int used = kind == kTwoCells ? 2 : kind == kFourCells ? 4 : 1;
    for (int i = 0; i < used; ++i) {
        Area a;
        if (!CellOf(cells[i], grid, a))
            continue;
        int width = a.right - a.left, height = a.bottom - a.top;
        switch (kind) {
        // Halves are measured from their own edge: height 135 gives rows 0-67 and 68-135, leaving
        // row 67 out.
        case kUpperHalf: a.bottom = a.top + height / 2; break;
        case kLowerHalf: a.top = a.bottom - height / 2; break;
        case kUpperLeft: a.right = a.left + width / 2; a.bottom = a.top + height / 2; break;
        case kUpperRight: a.left = a.right - width / 2; a.bottom = a.top + height / 2; break;
        case kLowerLeft: a.right = a.left + width / 2; a.top = a.bottom - height / 2; break;
        case kLowerRight: a.left = a.right - width / 2; a.top = a.bottom - height / 2; break;
        default: break;
        }
        areas.push_back(a);
    }
    return areas;
}

std::vector<Area> Quarters(const Area& area)
{
    // Unlike the halves above, quarters always touch; an odd size loses its last column or row.
    int w2 = (area.right - area.left) / 2, h2 = (area.bottom - area.top) / 2;
    int l = area.left, t = area.top;
    return {{l, t, l + w2, t + h2},
            {l + w2, t, l + 2 * w2, t + h2},
            {l, t + h2, l + w2, t + 2 * h2},
            {l + w2, t + h2, l + 2 * w2, t + 2 * h2}};
}

std::string StreamAddress(const int (&network)[18])
{
    char text[64];
    // Masking turns a sign-extended -64 back into 192 and bounds the text to 31 characters.
    std::snprintf(text, sizeof text, "%s%d.%d.%d.%d:554/main", "rtsp://", network[6] & 0xFF, network[7] & 0xFF,
                  network[8] & 0xFF, network[9] & 0xFF);
    return text;
}

} // namespace recordlayout
