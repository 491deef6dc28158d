// PreviewLayout.h: the arithmetic of the preview windows — the preview
// pane's buttons and tile grid, the "set" re-grid, the echo children's
// scaling, the preview card settings' MAC text and box rules. No Windows
// header.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace previewlayout {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// ---- Preview pane

// The width of the pane's button columns at both edges.
inline constexpr int kButtonColumn = 40;

// The six controls at the edges of a cx x cy client: "<", "play", "stop"
// in the left column, ">", the combo box and "set" in the right one.
struct PaneButtons {
    Rect previous, play, stop, next, rowsBox, set;
};
PaneButtons LayoutButtons(int cx, int cy);

// Tiles are square: (cy - 49) / rows pixels (0 with no rows).
int TileSize(int cy, int rows);
// Tiles per row: (cx - 90) / tile.
int ColumnsPerPage(int cx, int tile);

struct TilePlace {
    Rect rect;
    bool visible = false;
};
// "count" tiles laid out from the first, row by row from (x0, 5), one page
// (rows x columns) at most; a tile ending less than 50 pixels before the
// client's right edge is hidden again.
std::vector<TilePlace> PlaceTiles(int cx, int cy, int rows, int x0, int count);

// The "set" button's re-grid from oldRows to newRows rows of tiles
// tileWidth x tileHeight: the new tile size, the columns, and the places of
// "count" tiles from the first (w: the "<" button's width).
struct Regrid {
    int tileWidth = 0, tileHeight = 0, columns = 0;
    std::vector<Rect> places;
};
Regrid RegridTiles(int cx, int w, int tileWidth, int tileHeight, int oldRows, int newRows, int count);

// The sub-windows of a tile or child of layout kind 18 (halves) or 20
// (quarters) in a client of cx x cy; none for other kinds. "overlap": the
// right half starts one pixel early (the preview tile's rule).
std::vector<Rect> SubWindowRects(int kind, int cx, int cy, bool overlap);

// ---- Echo window

// A rectangle at the reference size scaled by fx, fy (each coordinate
// truncated).
Rect ScaleRect(const Rect& rect, double fx, double fy);

// ---- Preview card settings

// The MAC text's pieces: split at "-", runs of "-" count as one separator,
// empty pieces are skipped.
std::vector<std::wstring> MacPieces(const std::wstring& text);
// "%02X-%02X-%02X-%02X-%02X-%02X" of the six MAC ints.
std::wstring FormatMac(const int* mac);

// Box entry shown for a card value (-1: no selection / leave as it was).
int EncodingEntry(int codec);
int RateEntry(int bitRate);
int ResolutionEntry(int width, int height, int refreshRate);
int GridEntry(int rows, int columns);
int QualityEntry(int quality);

// Card values for a chosen entry; an entry of -1 leaves them unchanged.
void ApplyResolution(int entry, int& width, int& height, int& refreshRate);
void ApplyGrid(int entry, int& rows, int& columns);
void ApplyQuality(int entry, int& quality);

} // namespace previewlayout
