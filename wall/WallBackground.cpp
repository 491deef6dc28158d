// WallBackground.cpp: the wall view's kept background (see WallBackground.h).
#include "wall/WallBackground.h"

#include "wall/WallPaintRecord.h"

#include <cmath>
#include <utility>

bool CWallBackground::Shows()
{
    if (m_drawn && m_next == m_kept)
        return true;
    // The gathered look's strings go to the picture, the old ones are
    // gathered into next time.
    std::swap(m_kept, m_next);
    m_drawn = false;
    m_owed = false;
    return false;
}

bool CWallBackground::Rescaled() const
{
    // Both lists are in the wall's order.
    size_t k = 0, n = 0;
    while (k < m_kept.screens.size() && n < m_next.screens.size()) {
        const WallScreenLook& before = m_kept.screens[k];
        const WallScreenLook& now = m_next.screens[n];
        if (before.index == now.index)
            return std::fabs(before.rect.Width - now.rect.Width) >= 0.5f ||
                   std::fabs(before.rect.Height - now.rect.Height) >= 0.5f;
        if (before.index < now.index)
            ++k;
        else
            ++n;
    }
    return false;
}

bool CWallBackground::Turns() const
{
    for (const WallScreenLook& screen : m_next.screens)
        if (screen.rotation % 360 != 0)
            return true;
    return false;
}

HDC CWallBackground::DrawOn()
{
    HDC dc = m_picture.PrepareAtLeast(m_kept.visible.Width(), m_kept.visible.Height());
    if (dc)
        ::SetViewportOrgEx(dc, -m_kept.visible.left, -m_kept.visible.top, nullptr);
    return dc;
}

void CWallBackground::Drawn()
{
    ::SetViewportOrgEx(m_picture.Dc(), 0, 0, nullptr);
    m_drawn = true;
    m_owed = false;
}

bool CWallBackground::HoldsMoved(CPoint shift) const
{
    const WallBackgroundLook& kept = m_kept;
    const WallBackgroundLook& next = m_next;
    if ((!m_drawn && !m_owed) || kept.language != next.language || kept.grid != next.grid || kept.columns != next.columns ||
        kept.rows != next.rows || (kept.grid && kept.gridArea + shift != next.gridArea))
        return false;
    // Where the moved picture is copied; a screen's outline reaches past its
    // rectangle (a selected one by 3 pixels).
    CRect overlap;
    const CRect moved = kept.visible + shift;
    if (!overlap.IntersectRect(&moved, &next.visible))
        return true;
    overlap.InflateRect(4, 4);
    const auto meets = [&overlap](const ScreenRectF& r, CPoint by) {
        const CRect rect(static_cast<int>(std::floor(r.X)) + by.x, static_cast<int>(std::floor(r.Y)) + by.y,
                         static_cast<int>(std::ceil(r.X + r.Width)) + by.x,
                         static_cast<int>(std::ceil(r.Y + r.Height)) + by.y);
        return rect.left < overlap.right && overlap.left < rect.right && rect.top < overlap.bottom &&
               overlap.top < rect.bottom;
    };
    // Both lists are in the wall's order; a screen in one list only (on
    // the view in one paint only) must lie off the part copied.
    size_t k = 0, n = 0;
    while (k < kept.screens.size() || n < next.screens.size()) {
        const WallScreenLook* before = k < kept.screens.size() ? &kept.screens[k] : nullptr;
        const WallScreenLook* now = n < next.screens.size() ? &next.screens[n] : nullptr;
        if ((before && before->rotation % 360 != 0) || (now && now->rotation % 360 != 0))
            return false;
        if (before && now && before->index == now->index) {
            WallScreenLook movedScreen = *before;
            movedScreen.rect.X += static_cast<float>(shift.x);
            movedScreen.rect.Y += static_cast<float>(shift.y);
            if (!(movedScreen == *now))
                return false;
            ++k;
            ++n;
        } else if (before && (!now || before->index < now->index)) {
            if (meets(before->rect, shift))
                return false;
            ++k;
        } else {
            if (meets(now->rect, CPoint()))
                return false;
            ++n;
        }
    }
    return true;
}

bool CWallBackground::Move(CPoint shift, std::vector<CRect>& parts)
{
    parts.clear();
    const CRect from = m_kept.visible, to = m_next.visible;
    // A larger picture is made anew beside the old one.
    CWallPaintBuffer previous;
    if (!m_picture.Holds(to.Width(), to.Height()))
        previous.Swap(m_picture);
    if (!m_picture.PrepareAtLeast(to.Width(), to.Height()) ||
        !m_picture.MoveFrom(previous.Bits() ? previous : m_picture, from, to, shift)) {
        m_drawn = false;
        return false;
    }
    std::swap(m_kept, m_next);
    AreaOutside(to, from + shift, parts);
    return true;
}
