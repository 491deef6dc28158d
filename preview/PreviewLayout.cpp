// PreviewLayout.cpp: the preview windows' arithmetic (see PreviewLayout.h).
#include "preview/PreviewLayout.h"

#include <cstdio>

namespace previewlayout {

// Works out the geometry of the preview windows and translates between card values and combo box
// entries, keeping no state between calls. PlaceTiles builds on TileSize and ColumnsPerPage, whose
// answer of 0 means there is no room. GridEntry and QualityEntry search the same small tables that
// ApplyGrid and ApplyQuality read from, so the order of a table is also the order of the box
// entries.
PaneButtons LayoutButtons(int cx, int cy)
{
    PaneButtons b;
    const int bands[4] = {0, cy - 79, cy - 52, cy - 25};
    Rect* left[3] = {&b.previous, &b.play, &b.stop};
    Rect* right[3] = {&b.next, &b.rowsBox, &b.set};
    for (int i = 0; i < 3; ++i) {
        *left[i] = {0, bands[i], kButtonColumn, bands[i + 1]};
        *right[i] = {cx - kButtonColumn, bands[i], cx, bands[i + 1]};
    }
    return b;
}

// 49 pixels of the height are kept free: a height of 449 with 4 rows gives (449 - 49) / 4 = 100.
int TileSize(int cy, int rows) { return rows > 0 && cy > 49 ? (cy - 49) / rows : 0; }

int ColumnsPerPage(int cx, int tile) { return tile > 0 ? (cx - 90) / tile : 0; }

std::vector<TilePlace> PlaceTiles(int cx, int cy, int rows, int x0, int count)
{
    std::vector<TilePlace> places;
    const int t = TileSize(cy, rows);
    const int columns = ColumnsPerPage(cx, t);
    // A pane too small for one tile places none rather than dividing by zero.
    if (t <= 0 || columns <= 0)
        return places;
    const int page = rows * columns;
    for (int i = 0; i < count && i < page; ++i) {
        const int m = i / columns, n = i % columns;
        TilePlace p;
        // Tiles in a row stand one pixel apart, while rows touch. With x0 = 45 and t = 100 the
        // second tile spans 146 to 246, and it is visible once cx is at least 296.
        p.rect = {x0 + (t + 1) * n, 5 + t * m, x0 + (t + 1) * n + t, 5 + t * m + t};
        p.visible = cx - p.rect.right >= 50;
        places.push_back(p);
    }
    return places;
}

Regrid RegridTiles(int cx, int w, int tileWidth, int tileHeight, int oldRows, int newRows, int count)
{
    Regrid r;
    if (newRows <= 0)
        return r;
    // The division comes first and drops its remainder: 100 pixels from 4 rows to 3 gives 100 / 3
    // * 4 = 132.
    r.tileWidth = tileWidth / newRows * oldRows;
    r.tileHeight = tileHeight / newRows * oldRows;
    if (r.tileWidth <= 0)
        return r;
    r.columns = (cx - (2 * w + 4)) / r.tileWidth;
    if (r.columns <= 0)
        return r;
    const int page = newRows * r.columns;
    for (int i = 0; i < count && i < page; ++i) {
        const int j = i / r.columns, k = i % r.columns;
        const int left = w + 1 + k * (r.tileWidth + 1), top = j * r.tileWidth;
        r.places.push_back({left, top, left + r.tileWidth + 1, top + r.tileHeight});
    }
    // The size reported is that of a placed tile, one pixel wider than the width the columns were
    // counted with.
    if (!r.places.empty()) {
        r.tileWidth = r.places.back().Width();
        r.tileHeight = r.places.back().Height();
    }
    return r;
}

std::vector<Rect> SubWindowRects(int kind, int cx, int cy, bool overlap)
{
    std::vector<Rect> rects;
    if (kind == 18) {
        const int middle = cx / 2;
        rects.push_back({0, 0, middle, cy});
        // With overlap both halves cover the pixel column at middle - 1.
        rects.push_back({overlap ? middle - 1 : middle, 0, cx, cy});
    } else if (kind == 20) {
        const int quarter = cx / 4;
        for (int k = 0; k < 4; ++k)
            rects.push_back({k * quarter, 0, (k + 1) * quarter, cy});
    }
    return rects;
}

Rect ScaleRect(const Rect& rect, double fx, double fy)
{
    return {static_cast<int>(rect.left * fx), static_cast<int>(rect.top * fy), static_cast<int>(rect.right * fx),
            static_cast<int>(rect.bottom * fy)};
}

std::vector<std::wstring> MacPieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (wchar_t c : text) {
        if (c == L'-') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no "-" after it, so the loop has not stored it yet.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::wstring FormatMac(const int* mac)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

int EncodingEntry(int codec) { return codec == 1 ? 0 : 1; }

int RateEntry(int bitRate) { return bitRate >= 1 && bitRate <= 3 ? bitRate - 1 : -1; }

int ResolutionEntry(int width, int height, int refreshRate)
{
    return width == 2560 && height == 1440 && refreshRate == 30 ? 1 : 0;
}

namespace {
const int kGridRows[5] = {2, 2, 4, 4, 8};
const int kGridColumns[5] = {2, 4, 4, 8, 8};
const int kQualities[3] = {1, 2, 4};
} // namespace

int GridEntry(int rows, int columns)
{
    // Only the products are compared, so 4 x 2 finds entry 1 (2 x 4). The five products differ,
    // and a product not in the table falls back to entry 0.
    for (int i = 0; i < 5; ++i)
        if (rows * columns == kGridRows[i] * kGridColumns[i])
            return i;
    return 0;
}

int QualityEntry(int quality)
{
    for (int i = 0; i < 3; ++i)
        if (quality == kQualities[i])
            return i;
    return -1;
}

void ApplyResolution(int entry, int& width, int& height, int& refreshRate)
{
    if (entry == 0) {
        width = 1920, height = 1080, refreshRate = 60;
    } else if (entry == 1) {
        width = 2560, height = 1440, refreshRate = 30;
    }
}

void ApplyGrid(int entry, int& rows, int& columns)
{
    // Values from an entry outside the table stay as they were, which also covers -1 for no
    // selection.
    if (entry < 0 || entry > 4)
        return;
    rows = kGridRows[entry];
    columns = kGridColumns[entry];
}

void ApplyQuality(int entry, int& quality)
{
    if (entry >= 0 && entry < 3)
        quality = kQualities[entry];
}

} // namespace previewlayout
