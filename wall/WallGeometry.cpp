// WallGeometry.cpp: the aligning grid, screen and record extents, window
// colours and output-card weights.
#include "wall/WallGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Computes the layout arithmetic of a wall: grid snapping, screen and record extents, and window
// colours and card weights. The constructor fills the point table row by row, columns + 1 points
// to a row, and the snapping methods pull the x or y lines out of it and pass them to shared
// helpers. Each call builds its line list afresh from the unchanging table, so grid calls keep no
// state between them. The extent, colour and weight functions stand alone; of them, only the
// record extent can alter its input.
CGridPoints::CGridPoints(const tagSpliceModel& layout, bool hasActiveArea, int originLeft, int originTop,
                         int areaWidth, int areaHeight)
    : m_columns(std::max(1, layout.alignLines1)), m_rows(std::max(1, layout.alignLines2)),
      m_hasActiveArea(hasActiveArea), m_originLeft(originLeft), m_originTop(originTop), m_areaWidth(areaWidth),
      m_areaHeight(areaHeight), m_wallWidth(layout.wallWidth), m_wallHeight(layout.wallHeight)
{
    double stepX = static_cast<double>(areaWidth) / m_columns;
    double stepY = static_cast<double>(areaHeight) / m_rows;
    m_points.reserve(static_cast<size_t>(m_rows + 1) * (m_columns + 1));
    // Both loops run to the count inclusive, because n cells need n + 1 lines. The product is
    // floored rather than the step, so rounding does not add up: a width of 100 in 3 columns
    // starts cells at 0, 33 and 66.
    for (int i = 0; i <= m_rows; ++i)
        for (int j = 0; j <= m_columns; ++j)
            m_points.push_back({static_cast<int>(std::floor(j * stepX)) + originLeft,
                                static_cast<int>(std::floor(i * stepY)) + originTop});
}

namespace {

// Lines[k] <= a < lines[k + 1]: k; -1 when a lies before the first line.
int IntervalBelow(const std::vector<int>& lines, int a)
{
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k] <= a && a < lines[k + 1])
            return static_cast<int>(k);
    // Also reached when a is at or past the last line, so callers must answer that range before
    // asking.
    return -1;
}

// Lines[k - 1] < a <= lines[k]: k (k >= 1); -1 when a lies at or before the first line.
int IntervalAbove(const std::vector<int>& lines, int a)
{
    for (size_t k = 1; k < lines.size(); ++k)
        if (lines[k - 1] < a && a <= lines[k])
            return static_cast<int>(k);
    // Also reached when a lies past the last line, which callers rule out first.
    return -1;
}

// Holds columns + 1 entries, so with count as the column number, lines[count] is the far edge and
// lines[1] exists.
std::vector<int> LinesX(const CGridPoints& grid)
{
    std::vector<int> lines;
    for (int j = 0; j <= grid.Columns(); ++j)
        lines.push_back(grid.LineX(j));
    return lines;
}

std::vector<int> LinesY(const CGridPoints& grid)
{
    std::vector<int> lines;
    for (int i = 0; i <= grid.Rows(); ++i)
        lines.push_back(grid.LineY(i));
    return lines;
}

int Floor(const std::vector<int>& lines, int count, int a, int atOrBeforeZero)
{
    if (a <= 0)
        return atOrBeforeZero;
    if (a >= lines[count - 1])
        return lines[count - 1];
    int k = IntervalBelow(lines, a);
    return k < 0 ? 0 : lines[k];
}

int Ceil(const std::vector<int>& lines, int count, int a, int beforeFirst)
{
    // An end at or before 0 still takes the first cell's far line.
    if (a <= 0)
        return lines[1];
    if (a > lines[count])
        return lines[count];
    int k = IntervalAbove(lines, a);
    return k < 0 ? beforeFirst : lines[k];
}

// The nearer of two lines; a tie takes "tieToUpper" ? upper : lower.
int Nearer(int lower, int upper, int a, bool tieToUpper)
{
    int below = a - lower, above = upper - a;
    if (below == above)
        return tieToUpper ? upper : lower;
    return below < above ? lower : upper;
}

// Start edges go to the upper line on a tie: between 0 and 100, 50 gives 100. Values past the grid
// stop at its far edge.
int NearestStart(const std::vector<int>& lines, int count, int a)
{
    if (a <= 0)
        return 0;
    if (a >= lines[count])
        return lines[count];
    int k = IntervalBelow(lines, a);
    return k < 0 ? 0 : Nearer(lines[k], lines[k + 1], a, true);
}

// End edges go to the lower line on a tie: between 100 and 200, 150 gives 100.
int NearestEnd(const std::vector<int>& lines, int count, int a, int outside, int beforeFirst)
{
    if (a < 1 || a > lines[count])
        return outside;
    int k = IntervalAbove(lines, a);
    return k < 0 ? beforeFirst : Nearer(lines[k - 1], lines[k], a, false);
}

} // namespace

int CGridPoints::GridFloorX(int a) const
{
    return Floor(LinesX(*this), m_columns, a, m_hasActiveArea ? m_originLeft : 0);
}

int CGridPoints::GridFloorY(int a) const
{
    return Floor(LinesY(*this), m_rows, a, m_hasActiveArea ? m_originTop : 0);
}

int CGridPoints::GridCeilX(int a) const
{
    return Ceil(LinesX(*this), m_columns, a, m_wallWidth);
}

int CGridPoints::GridCeilY(int a) const
{
    return Ceil(LinesY(*this), m_rows, a, 0);
}

GridRect CGridPoints::SnapRectToGrid(const GridRect& rect) const
{
    return {GridFloorX(rect.left), GridFloorY(rect.top), GridCeilX(rect.right), GridCeilY(rect.bottom)};
}

int CGridPoints::NearestGridLeft(int a) const
{
    return NearestStart(LinesX(*this), m_columns, a);
}

int CGridPoints::NearestGridTop(int a) const
{
    return NearestStart(LinesY(*this), m_rows, a);
}

int CGridPoints::NearestGridRight(int a) const
{
    int outside = m_hasActiveArea ? m_originLeft + m_areaWidth : m_wallWidth;
    return NearestEnd(LinesX(*this), m_columns, a, outside, m_wallWidth);
}

int CGridPoints::NearestGridBottom(int a) const
{
    int outside = m_hasActiveArea ? m_originTop + m_areaHeight : m_wallHeight;
    return NearestEnd(LinesY(*this), m_rows, a, outside, 0);
}

ScreenBounds ComputeScreenBounds(const std::vector<ScreenExtent>& screens)
{
    // Without this the inverted starting limits below would be returned.
    if (screens.empty())
        return {};
    ScreenBounds bounds{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const ScreenExtent& s : screens) {
        int left = s.x, right = s.x + s.width, top = s.y, bottom = s.y + s.height;
        // Whole turns keep the plain rectangle. Otherwise a 300 x 400 screen at 0, 0 has diagonal
        // 500 and spans -100 to 400 across and -50 to 450 down.
        if (s.rotation % 360 != 0) {
            double w = s.width, h = s.height;
            int d = static_cast<int>(std::sqrt(w * w + h * h));
            left = s.x + s.width / 2 - d / 2;
            right = s.x + s.width + d / 2 - s.width / 2;
            top = s.y + s.height / 2 - d / 2;
            bottom = s.y + s.height + d / 2 - s.height / 2;
        }
        bounds.left = std::min(bounds.left, left);
        bounds.right = std::max(bounds.right, right);
        bounds.top = std::min(bounds.top, top);
        bounds.bottom = std::max(bounds.bottom, bottom);
    }
    return bounds;
}

GridRect ComputeWallExtent(tagSpliceScreen* records, int count, bool inclusive)
{
    GridRect extent;
    for (int i = 0; records && i < count; ++i) {
        tagSpliceScreen& r = records[i];
        // This rewrites the caller's records, so a second inclusive pass over the same records
        // would widen them again.
        if (inclusive) {
            r.right += 1;
            r.bottom += 1;
            if (r.left > r.right)
                std::swap(r.left, r.right);
            if (r.top > r.bottom)
                std::swap(r.top, r.bottom);
        }
        extent.right = std::max(extent.right, static_cast<int>(r.right));
        extent.bottom = std::max(extent.bottom, static_cast<int>(r.bottom));
    }
    return extent;
}

uint32_t WindowColourOf(int source)
{
    // Signed 32-bit products (wrapping as the processor's tools do), then the
    // low 8 bits of the remainder.
    auto channel = [source](int factor) {
        // Multiplying as unsigned wraps, where a signed overflow would be undefined. Source 1
        // gives remainders 100, 200 and 45, so the colour is 0x2DC864.
        int32_t product = static_cast<int32_t>(static_cast<uint32_t>(source) * static_cast<uint32_t>(factor));
        return static_cast<uint32_t>(product % 255) & 0xFF;
    };
    return channel(100) | (channel(200) << 8) | (channel(300) << 16);
}

int FirstPortOfCard(int port)
{
    // Ports count from 1. Multiples of four end a card and need their own case: 7 gives 5 by
    // division, while 8 would give 9 and so takes 8 - 3 = 5.
    return port % 4 != 0 ? 4 * (port / 4) + 1 : port - 3;
}

int WindowLoadWeight(const SourceWeightInfo& info, bool forFitCheck)
{
    switch (info.cardType) {
    case 25:
        return 4;
    case 24:
    case 9:
    case 23:
    case 22:
        return 2;
    case 38:
        // Other levels weigh 0, the same case WindowCarriesNoLoad reports, so the two must change
        // together.
        return info.level == 0 ? 4 : info.level == 1 ? 2 : 0;
    case 254:
        if (forFitCheck)
            return 1;
        return info.kindOf254 < 1 ? 4 : 2;
    default:
        return 1;
    }
}

bool WindowCarriesNoLoad(const SourceWeightInfo& info)
{
    return info.cardType == 38 && info.level != 0 && info.level != 1;
}
