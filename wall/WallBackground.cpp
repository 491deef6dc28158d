// WallBackground.cpp: the wall view's kept background (see WallBackground.h).
#include "wall/WallBackground.h"

#include <utility>

bool CWallBackground::Shows()
{
    if (m_drawn && m_next == m_kept)
        return true;
    // The gathered look's strings go to the picture, the old ones are
    // gathered into next time.
    std::swap(m_kept, m_next);
    m_drawn = false;
    return false;
}

HDC CWallBackground::DrawOn()
{
    HDC dc = m_picture.Prepare(m_kept.visible.Width(), m_kept.visible.Height());
    if (dc)
        ::SetViewportOrgEx(dc, -m_kept.visible.left, -m_kept.visible.top, nullptr);
    return dc;
}

void CWallBackground::Drawn()
{
    ::SetViewportOrgEx(m_picture.Dc(), 0, 0, nullptr);
    m_drawn = true;
}
