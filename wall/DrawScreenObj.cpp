// DrawScreenObj.cpp: a wall screen's attributes, view rectangle and "SOPS".
#include "wall/DrawScreenObj.h"

#include "app/LanguageText.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "platform/frame/ContextMenuManager.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"
#include "wall/ViewCommandIds.h"

#include <cstring>

// Keeps one screen's place in wall units and derives from it both the view rectangle for painting
// and the record sent to the processor. SetWallRect stores wall units only, so UpdateViewRect has
// to follow it, and also any change of scale or page origin. The menu runs from OnContextMenu
// through ShowContextMenuAt to OnContextCommand, which works through the page and its view host. A
// new screen starts with port -1 and noOutput set, the pairing SetOutPort keeps.
CDrawScreenObj::CDrawScreenObj(CDrawWndPage* owner)
    : page(owner), number(0), outputPort(-1), selected(0), noOutput(1), name{}, rotation(0)
{
}

CDrawScreenObj::~CDrawScreenObj() { page = nullptr; }

void CDrawScreenObj::OnContextMenu(int, int)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ShowContextMenuAt(cursor);
}

void CDrawScreenObj::ShowContextMenuAt(POINT at)
{
    CWallViewHost* view = page ? page->GetView() : nullptr;
    if (!view || !view->GetViewHwnd() || view->GetWorkMode() == 1)
        return;
    // No menu opens while both mouse buttons are down.
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) && (::GetKeyState(VK_RBUTTON) & 0x8000))
        return;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    ::AppendMenuW(menu, MF_STRING, ID_ACTIVE_AREA_DIALOG, GetLanguageText("DrawScreenObj", "strSetActiveArea"));
    ::AppendMenuW(menu, MF_STRING, ID_ACTIVE_AREA_RESET, GetLanguageText("DrawScreenObj", "strCancelActiveArea"));
    // Through the frame's pop-up tracker: the menu looks like the program's others.
    UINT chosen = AfxTrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, at.x, at.y,
                                    view->GetViewHwnd());
    ::DestroyMenu(menu);
    // TPM_RETURNCMD hands the choice back as a return value, so it has to be dispatched here; a
    // value that is neither command does nothing.
    OnContextCommand(chosen);
}

void CDrawScreenObj::OnContextCommand(UINT command)
{
    CWallViewHost* view = page ? page->GetView() : nullptr;
    if (!view)
        return;
    if (command == ID_ACTIVE_AREA_DIALOG) {
        view->SendViewCommand(ID_ACTIVE_AREA_DIALOG);
        return;
    }
    if (command != ID_ACTIVE_AREA_RESET)
        return;
    const int wall = page->GetCurWall();
    if (view->IsActiveAreaOn(wall)) {
        CWallCommandSet* link = GetWallCommandSet();
        // Four zeros clear the area. On a nonzero result the windows, the flag and the origin stay
        // as they are and only the error box appears.
        if (link->SetActiveArea(wall, 0, 0, 0, 0) != 0) {
            AfxShowMessageBox(view->GetViewHwnd(), GetLanguageText("DrawScreenObj", "strMessBox2"),
                              GetLanguageText("DrawScreenObj", "strCancelActiveArea"), MB_OK | MB_ICONERROR);
        } else {
            link->CloseWindow(CCommunicateCore::kConnectAddress, 1, 0, wall);
            page->DeleteAllWindows(wall);
            SendCloseWindow(0);
            view->SetActiveAreaOn(wall, 0);
            view->ResetActiveAreaOrigin(wall);
            AfxShowMessageBox(view->GetViewHwnd(), GetLanguageText("DrawScreenObj", "strMessBox1"),
                              L"Reset active area", MB_OK | MB_ICONINFORMATION);
        }
    }
    view->RefreshWall();
}

void CDrawScreenObj::Select(int, int)
{
    if (page)
        page->SelectScreen(this);
}

void CDrawScreenObj::SetOutPort(int port)
{
    outputPort = port;
    // noOutput follows the port here, so writing outputPort directly would leave it stale.
    noOutput = port == -1;
}

void CDrawScreenObj::SetName(LPCWSTR text)
{
    std::memset(name, 0, sizeof(name));
    // At most 63 characters are copied into the zeroed 64, so the name stays terminated; null
    // leaves it empty.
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
    // The edges are converted, not the sizes, so screens that touch on the wall also touch on the
    // view. At 100 view pixels for 300 wall units, screens at 0 to 50 and 50 to 100 become 0 to 17
    // and 17 to 33; adding rounded widths would end at 34.
    int left = WallToView(wallRect.X) + origin.x;
    int top = WallToView(wallRect.Y) + origin.y;
    int right = WallToView(wallRect.X + wallRect.Width) + origin.x;
    int bottom = WallToView(wallRect.Y + wallRect.Height) + origin.y;
    SetViewRectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                 static_cast<float>(bottom - top));
}

tagSpliceScreen CDrawScreenObj::ScreenParams() const
{
    tagSpliceScreen record;
    record.number = number;
    record.outputPort = outputPort;
    record.left = wallRect.X;
    record.top = wallRect.Y;
    // The record holds the last column and row inside the screen: x 1920 with width 1920 gives
    // right 3839.
    record.right = wallRect.X + wallRect.Width - 1;
    record.bottom = wallRect.Y + wallRect.Height - 1;
    return record;
}

int CDrawScreenObj::SendScreenParams()
{
    // A screen without a page reports for wall 0.
    int wall = page ? page->GetCurWall() : 0;
    tagSpliceScreen record = ScreenParams();
    return GetWallCommandSet()->SetOutputParams(CCommunicateCore::kConnectAddress, 1, wall, record);
}

RECT CDrawScreenObj::GetViewRectInt() const
{
    return RECT{static_cast<LONG>(viewRect.X), static_cast<LONG>(viewRect.Y),
                static_cast<LONG>(viewRect.X + viewRect.Width), static_cast<LONG>(viewRect.Y + viewRect.Height)};
}
