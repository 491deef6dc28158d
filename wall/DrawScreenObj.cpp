// DrawScreenObj.cpp: a wall screen's attributes, view rectangle and "SOPS".
#include "wall/DrawScreenObj.h"

#include "link/CommunicateManager.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"

#include <cstring>

CDrawScreenObj::CDrawScreenObj(CDrawWndPage* owner)
    : page(owner), number(0), outputPort(-1), selected(0), noOutput(1), name{}, rotation(0)
{
}

CDrawScreenObj::~CDrawScreenObj() { page = nullptr; }

void CDrawScreenObj::Select(int, int)
{
    if (page)
        page->SelectScreen(this);
}

void CDrawScreenObj::SetOutPort(int port)
{
    outputPort = port;
    noOutput = port == -1;
}

void CDrawScreenObj::SetName(LPCWSTR text)
{
    std::memset(name, 0, sizeof(name));
    if (text)
        std::memcpy(name, text, wcsnlen(text, 63) * sizeof(WCHAR));
}

void CDrawScreenObj::SetViewRectF(float x, float y, float width, float height)
{
    viewRect = {x, y, width, height};
}

void CDrawScreenObj::SetWallRect(int x, int y, int width, int height)
{
    wallRect = {x, y, width, height};
}

void CDrawScreenObj::UpdateViewRect()
{
    CPoint origin = page ? page->GetDrawRect().TopLeft() : CPoint();
    int left = WallToView(wallRect.X) + origin.x;
    int top = WallToView(wallRect.Y) + origin.y;
    int right = WallToView(wallRect.X + wallRect.Width) + origin.x;
    int bottom = WallToView(wallRect.Y + wallRect.Height) + origin.y;
    SetViewRectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                 static_cast<float>(bottom - top));
}

int CDrawScreenObj::SendScreenParams()
{
    tagSpliceScreen record;
    record.number = number;
    record.outputPort = outputPort;
    record.left = wallRect.X;
    record.top = wallRect.Y;
    record.right = wallRect.X + wallRect.Width - 1;
    record.bottom = wallRect.Y + wallRect.Height - 1;
    int wall = page ? page->GetCurWall() : 0;
    return GetCommunicateManager()->SetOutputParams(22530, 1, wall, record);
}

RECT CDrawScreenObj::GetViewRectInt() const
{
    return RECT{static_cast<LONG>(viewRect.X), static_cast<LONG>(viewRect.Y),
                static_cast<LONG>(viewRect.X + viewRect.Width), static_cast<LONG>(viewRect.Y + viewRect.Height)};
}
