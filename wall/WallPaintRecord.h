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

// The view keeps its paint from one message to the next; the record says
// what that picture shows of the windows, in layer order. A repaint of the
// whole view (the view uncovered, a change somewhere) gathers the record
// anew, and only where it differs, and where parts were painted since, is
// drawn again: a window's pixels depend on nothing but the background and
// the windows over and under it there, each of them the same where its
// entry is. The background's own changes, live video (the paint places the
// video children) and an unknown picture make it draw everything.
class CWallPaintRecord {
public:
    // The record to gather for this paint (the last one's list reused).
    std::vector<WallWindowShown>& Next() { return m_next; }
    // The part of "visible" (view coordinates) to draw again for the
    // gathered record; all of it when "usable" is false or nothing is kept.
    // The gathered record becomes the kept picture's.
    CRect Changed(const CRect& visible, int mode, bool usable);
    // A paint of part of the picture: it is drawn again at the next whole one.
    void Painted(const CRect& area);
    // The kept picture is unknown: the next whole repaint draws everything.
    void Forget() { m_known = false; }

    // What a window may paint past its rectangle (none known; a margin for safety).
    static constexpr int kMargin = 2;

private:
    std::vector<WallWindowShown> m_kept, m_next;
    int m_mode = -1;
    CRect m_painted;
    bool m_known = false;
};
