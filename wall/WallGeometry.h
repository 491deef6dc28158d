// WallGeometry.h: the layout arithmetic of a wall — the aligning grid and its
// edge snapping (CGridPoints), the extent of a wall's screens with their
// rotations, the extent of a list of screen records, a window's colour and
// weight on an output card, and the card that holds an output port. No
// Windows header: plain ints, so it builds natively too.
#pragma once

#include "link/CommandRecords.h"

#include <cstdint>
#include <vector>

// A rectangle in wall pixels, right and bottom exclusive.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GridRect&) const = default;
};

struct GridPoint {
    int x = 0, y = 0;
};

// The aligning grid of one wall laid over its active area (or over the whole
// wall when it has none), as a table of points, and the edge snapping to its
// lines. Counts below 1 are taken as 1, so the grid always has lines.
class CGridPoints {
public:
    // origin: the active area's top-left (taken even when the area is off);
    // areaWidth/areaHeight: the active area's size, or the wall's.
    CGridPoints(const tagSpliceModel& layout, bool hasActiveArea, int originLeft, int originTop, int areaWidth,
                int areaHeight);

    const std::vector<GridPoint>& Points() const { return m_points; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int LineX(int j) const { return m_points[j].x; }
    int LineY(int i) const { return m_points[i * (m_columns + 1)].y; }

    int GridFloorX(int a) const;
    int GridFloorY(int a) const;
    int GridCeilX(int a) const;
    int GridCeilY(int a) const;
    GridRect SnapRectToGrid(const GridRect& rect) const;
    int NearestGridLeft(int a) const;
    int NearestGridTop(int a) const;
    int NearestGridRight(int a) const;
    int NearestGridBottom(int a) const;

private:
    int m_columns, m_rows;
    bool m_hasActiveArea;
    int m_originLeft, m_originTop, m_areaWidth, m_areaHeight;
    int m_wallWidth, m_wallHeight;
    std::vector<GridPoint> m_points;
};

// One screen as the bounds computation sees it.
struct ScreenExtent {
    int x = 0, y = 0, width = 0, height = 0, rotation = 0;
};

// (min left, max right, min top, max bottom) over the screens; a rotated
// screen counts as the square of its diagonal about its centre.
struct ScreenBounds {
    int left = 0, right = 0, top = 0, bottom = 0;
};
ScreenBounds ComputeScreenBounds(const std::vector<ScreenExtent>& screens);

// (0, 0, max right, max bottom) over the records; with inclusive set the
// records are first made exclusive (right + 1, bottom + 1) and normalised.
GridRect ComputeWallExtent(tagSpliceScreen* records, int count, bool inclusive);

// The fill colour of a window of source s, as a COLORREF value (0x00BBGGRR).
uint32_t WindowColourOf(int source);

// The first output port of the card that holds port p (cards of four).
int FirstPortOfCard(int port);

// What the weight of a window depends on: its input port's card type, its
// naming level and, for type 254, the kind of the port found through it.
struct SourceWeightInfo {
    int cardType = -1;
    int level = 0;
    int kindOf254 = 0;
};
// Weighted layers a window takes on each output card it covers; the fitting
// check ("at") weighs type 254 as 1.
int WindowLoadWeight(const SourceWeightInfo& info, bool forFitCheck);
// A window of type 38 below the two naming levels adds nothing and marks nothing.
bool WindowCarriesNoLoad(const SourceWeightInfo& info);

// The most weighted layers an output card carries.
inline constexpr int kMaxCardLoad = 8;
