// WallPaintRecord.cpp: what the wall view's kept paint shows (see WallPaintRecord.h).
#include "wall/WallPaintRecord.h"

#include <algorithm>
#include <utility>

namespace {

void AddShown(CRect& changed, const WallWindowShown& shown)
{
    if (shown.kind == WallWindowShown::kNothing)
        return;
    CRect rect = shown.rect | shown.titleBar;
    rect.InflateRect(CWallPaintRecord::kMargin, CWallPaintRecord::kMargin);
    changed |= rect;
}

} // namespace

CRect CWallPaintRecord::Changed(const CRect& visible, int mode, bool usable)
{
    CRect changed;
    if (!m_known || !usable || mode != m_mode) {
        changed = visible;
    } else {
        // Entries are compared by their place in the layer order: a window
        // moved up or down differs at every place between, so each window
        // there is drawn again.
        changed = m_painted;
        const size_t count = std::max(m_kept.size(), m_next.size());
        for (size_t i = 0; i < count; ++i) {
            const bool kept = i < m_kept.size(), next = i < m_next.size();
            if (kept && next && m_kept[i] == m_next[i])
                continue;
            if (kept)
                AddShown(changed, m_kept[i]);
            if (next)
                AddShown(changed, m_next[i]);
        }
        changed &= visible;
    }
    std::swap(m_kept, m_next);
    m_mode = mode;
    m_painted.SetRectEmpty();
    m_known = true;
    return changed;
}

void CWallPaintRecord::Painted(const CRect& area)
{
    if (m_known)
        m_painted |= area;
}
