// WindowRef.cpp: a wall window held across a message loop (see WindowRef.h).
#include "wall/WindowRef.h"

#include "wall/DrawWndPage.h"

CWindowRef::CWindowRef(CDrawWndObj* window)
{
    if (!window)
        return;
    m_object = window;
    m_life = window->life;
    m_page = window->page;
    m_id = window->id;
    m_wall = m_page ? m_page->WallOf(window) : 0;
}

CDrawWndObj* CWindowRef::Get() const
{
    return m_object && !m_life.expired() ? m_object : nullptr;
}

CDrawWndObj* CWindowRef::Find() const
{
    if (CDrawWndObj* same = Get())
        return same;
    if (!m_object || !m_page)
        return nullptr;
    return m_page->FindWindowById(m_id, m_wall);
}
