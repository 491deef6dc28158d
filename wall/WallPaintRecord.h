// WallPaintRecord.h: CWallPaintRecord, what the wall view's kept paint shows
// of each window, so that a repaint of the whole view draws again only where
// something changed since.
#pragma once

#include "platform/core/Geometry.h"

#include <vector>

// How a window shows in a paint: where, and as what.
struct WallWindowShown {
    enum Kind { kNothing, kFace, kVideo };
    const void* window = nullptr;
    Kind kind = kNothing;
    CRect rect, titleBar;
    bool locked = false;
    // The face's look (its memo's stamp): anything its face shows changed
    // when it differs.
    unsigned long long look = 0;
    bool operator==(const WallWindowShown&) const = default;
};

// What a repaint of the whole view draws again over the view's kept paint.
struct WallRedraw {
    // The kept picture moved within the view (the wall placed elsewhere in
    // a resized view, or the view scrolled): what it showed at "kept" (view
    // coordinates as it was drawn) shows at kept + shift now; the rest of
    // the visible part is among "parts".
    bool moved = false;
    CPoint shift;
    CRect kept;
    // The parts of the visible part (view coordinates) to draw again.
    std::vector<CRect> parts;
};

// The view keeps its paint from one message to the next; the record says
// what that picture shows of the windows, in layer order, with the part of
// the view it covers and where the wall lay in it. A repaint of the whole
// view (the view uncovered, a change somewhere) gathers the record anew,
// and only where it differs, and where parts were painted since, is drawn
// again: a window's pixels depend on nothing but the background and the
// windows over and under it there, each of them the same where its entry
// is. Nothing drawn depends on where the wall lies in the view but through
// the wall's origin: when the wall moved (a resize centres it again) or the
// view scrolled, the kept picture is moved with it, entries compared as
// moved, and what newly shows is drawn. The background's own changes, live
// video (the paint places the video children) and an unknown picture make
// it draw everything.
class CWallPaintRecord {
public:
    // The record to gather for this paint (the last one's list reused).
    std::vector<WallWindowShown>& Next() { return m_next; }
    // How far the kept picture moves for a wall whose origin in the view is
    // "origin" now, and the part of the view it covers (empty when unknown).
    CPoint ShiftFor(CPoint origin) const
    {
        return m_known ? CPoint(origin.x - m_origin.x, origin.y - m_origin.y) : CPoint();
    }
    CRect KeptVisible() const { return m_known ? m_visible : CRect(); }
    // What to draw again for the gathered record of a paint of "visible"
    // with the wall's origin at "origin": all of it when "usable" is false
    // (the background changed other than moving with the wall) or nothing
    // is kept. The gathered record becomes the kept picture's.
    void Changed(const CRect& visible, CPoint origin, int mode, bool usable, WallRedraw& redraw);
    // A paint of part of the picture, with the wall's origin at "origin"
    // and the picture's top-left pixel at "corner" (view coordinates): it is
    // drawn again at the next whole one. Drawn for another place of the wall
    // or of the picture (the view scrolled on or the wall placed again, its
    // whole repaint not come yet), the picture holds parts of two places:
    // it is unknown then.
    void Painted(const CRect& area, CPoint origin, CPoint corner);
    // The kept picture is unknown: the next whole repaint draws everything.
    void Forget() { m_known = false; }
    // The area (in pixels) the last whole repaint drew again.
    long long LastDrawnArea() const { return m_lastDrawnArea; }

    // What a window may paint past its rectangle (none known; a margin for safety).
    static constexpr int kMargin = 2;

private:
    std::vector<WallWindowShown> m_kept, m_next;
    int m_mode = -1;
    CRect m_painted, m_visible;
    CPoint m_origin;
    bool m_known = false;
    long long m_lastDrawnArea = 0;
};

// The parts of "area" outside "cut" (at most four, apart from each other).
void AreaOutside(const CRect& area, const CRect& cut, std::vector<CRect>& parts);
