// WallPaintRecord.cpp: what the wall view's kept paint shows (see WallPaintRecord.h).
#include "wall/WallPaintRecord.h"

#include <algorithm>
#include <utility>

namespace {

// The part of "area" a window's entry shows in (with the margin), as a
// part to draw again.
void AddShown(std::vector<CRect>& parts, const WallWindowShown& shown, CPoint shift, const CRect& area)
{
    if (shown.kind == WallWindowShown::kNothing)
        return;
    CRect rect = shown.rect | shown.titleBar;
    rect.OffsetRect(shift);
    rect.InflateRect(CWallPaintRecord::kMargin, CWallPaintRecord::kMargin);
    rect &= area;
    if (!rect.IsRectEmpty())
        parts.push_back(rect);
}

// Whether a kept entry, moved by "shift", shows as the gathered one does.
bool SameMoved(const WallWindowShown& kept, const WallWindowShown& next, CPoint shift)
{
    return kept.window == next.window && kept.kind == next.kind && kept.locked == next.locked &&
           kept.look == next.look && kept.rect + shift == next.rect && kept.titleBar + shift == next.titleBar;
}

} // namespace

void AreaOutside(const CRect& area, const CRect& cut, std::vector<CRect>& parts)
{
    CRect inside;
    if (!inside.IntersectRect(&area, &cut)) {
        if (!area.IsRectEmpty())
            parts.push_back(area);
        return;
    }
    if (area.top < inside.top)
        parts.push_back(CRect(area.left, area.top, area.right, inside.top));
    if (inside.bottom < area.bottom)
        parts.push_back(CRect(area.left, inside.bottom, area.right, area.bottom));
    if (area.left < inside.left)
        parts.push_back(CRect(area.left, inside.top, inside.left, inside.bottom));
    if (inside.right < area.right)
        parts.push_back(CRect(inside.right, inside.top, area.right, inside.bottom));
}

void CWallPaintRecord::Changed(const CRect& visible, CPoint origin, int mode, bool usable, WallRedraw& redraw)
{
    redraw = WallRedraw();
    if (!m_known || !usable || mode != m_mode) {
        redraw.parts.push_back(visible);
    } else {
        const CPoint shift(origin.x - m_origin.x, origin.y - m_origin.y);
        redraw.moved = shift != CPoint() || visible != m_visible;
        redraw.shift = shift;
        redraw.kept = m_visible;
        // Entries are compared by their place in the layer order: a window
        // moved up or down differs at every place between, so each window
        // there is drawn again. Only what lies where the kept picture shows
        // counts: the rest shows for the first time and is drawn anyway.
        CRect kept = m_visible + shift;
        kept &= visible;
        std::vector<CRect> changed;
        CRect painted = m_painted + shift;
        painted &= kept;
        if (!painted.IsRectEmpty())
            changed.push_back(painted);
        const size_t count = std::max(m_kept.size(), m_next.size());
        for (size_t i = 0; i < count; ++i) {
            const bool before = i < m_kept.size(), now = i < m_next.size();
            if (before && now && SameMoved(m_kept[i], m_next[i], shift))
                continue;
            if (before)
                AddShown(changed, m_kept[i], shift, kept);
            if (now)
                AddShown(changed, m_next[i], CPoint(), kept);
        }
        // Where the picture stays, the changes are drawn as one part (a
        // window dragged is drawn once where it was and is); many are too:
        // each part's paint goes over every window.
        if (changed.size() > (redraw.moved ? 8u : 1u)) {
            CRect all;
            for (const CRect& part : changed)
                all |= part;
            changed.assign(1, all);
        }
        // What the moved picture does not cover shows for the first time.
        if (redraw.moved)
            AreaOutside(visible, kept, redraw.parts);
        redraw.parts.insert(redraw.parts.end(), changed.begin(), changed.end());
        if (changed.size() == 1 && changed[0] == visible) {
            redraw.moved = false;
            redraw.parts.assign(1, visible);
        }
    }
    m_lastDrawnArea = 0;
    for (const CRect& part : redraw.parts)
        m_lastDrawnArea += static_cast<long long>(part.Width()) * part.Height();
    std::swap(m_kept, m_next);
    m_mode = mode;
    m_painted.SetRectEmpty();
    m_visible = visible;
    m_origin = origin;
    m_known = true;
}

void CWallPaintRecord::Painted(const CRect& area, CPoint origin, CPoint corner)
{
    if (m_known && (origin != m_origin || corner != m_visible.TopLeft()))
        m_known = false;
    if (m_known)
        m_painted |= area;
}
