// RecordLayout.h: the arithmetic of a record card's mosaic — the grid of
// cells, the rectangles a layout kind gives an input, the quarters handed to
// sub-ports, and the stream address of a card. No Windows header.
#pragma once

#include <string>
#include <vector>

namespace recordlayout {

// Right and bottom exclusive, in pixels of the card's picture.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Area&) const = default;
};

// Layout kinds a cell reports ("GMNI").
enum LayoutKind : int {
    kWhole = 0,
    kWholeSub = 17,
    kTwoCells = 18,
    kFourCells = 20,
    kUpperHalf = 0x2101,
    kLowerHalf = 0x2102,
    kUpperLeft = 0x2201,
    kUpperRight = 0x2202,
    kLowerLeft = 0x2203,
    kLowerRight = 0x2204,
};

// The largest mosaic side: the card settings offer grids up to 8 x 8.
inline constexpr int kMaxMosaicSide = 8;

// Whether a card's reported rows and columns make a mosaic: 1 to 8 each. A
// card reporting anything else is refused (no grid): 0 would divide by zero,
// and a count from a damaged answer would ask each of millions of cells
// ("GMNI") on the window's thread, or end the process building them.
bool IsMosaicGrid(int rows, int columns);

// The cells of a width x height picture cut into rows x columns, row-major
// (cell number n is element n - 1); none when the grid is not a mosaic.
std::vector<Area> MosaicCells(int width, int height, int rows, int columns);

// The rectangles of an input of "kind" whose mosaic cells (1-based, as the
// device reports them) are "cells"; numbers outside the grid are skipped.
std::vector<Area> AreasOfKind(int kind, const int (&cells)[8], const std::vector<Area>& grid);

// The four quarters of "area": upper left, upper right, lower left, lower right.
std::vector<Area> Quarters(const Area& area);

// "rtsp://a.b.c.d:554/main" from the address ints of a card's network block
// (the low byte of each).
std::string StreamAddress(const int (&network)[18]);

} // namespace recordlayout
