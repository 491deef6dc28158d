// WallViewHost.h: CWallViewHost, what the wall model asks of the wall view
// that owns it (the current wall, the active areas, the per-wall layout
// records, repainting, and the view commands a window hands on). The wall
// view implements it; the model works without one (wall 0 is current, no
// active area, nothing to repaint), so the model can be driven on its own.
// The windows and workers above the wall (preview windows, the port tree,
// the switch page, the start-up read-out) reach the view through it and the
// view's messages below, so only the main window knows the view's class.
#pragma once

#include "app/WallViewMode.h"
#include "link/CommandRecords.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <windows.h>

// The view's messages. Sources and ports: wParam points to an int. Window
// lists: wParam the ints (nine per window), lParam points to their count.
inline constexpr UINT WM_SET_WINDOW_SOURCE = 0x401;    // a new source for the selected window
inline constexpr UINT WM_BIND_SCREEN_OUTPUT = 0x402;   // wParam: one tagSpliceScreen
inline constexpr UINT WM_WALL_LAYOUT = 0x40A;          // wParam: wall 1's layout record
inline constexpr UINT WM_WALL_SCREENS = 0x40B;         // wall 1's screen records and their count
inline constexpr UINT WM_DROP_SOURCE = 0x40F;          // a source dropped at the cursor
inline constexpr UINT WM_DROP_OUTPUT = 0x410;          // an output port dropped at the cursor
inline constexpr UINT WM_REFRESH_INPUT_DETAILS = 0x7E9;  // no payload
// A wall's window list for the view to rebuild the wall from (sent by the
// scene stores and tours): 0x40C for wall 1, 0x850 to 0x854 for walls 2 to 6.
inline constexpr UINT WM_WALL_WINDOW_LIST = 0x40C;
inline constexpr UINT WM_WALL_WINDOW_LIST_2 = 0x850;
inline constexpr UINT WM_WALL_WINDOW_LIST_6 = 0x854;

inline UINT WallWindowListMessage(int wall)
{
    return wall == 0 ? WM_WALL_WINDOW_LIST : WM_WALL_WINDOW_LIST_2 + static_cast<UINT>(wall - 1);
}
// The crops a worker read for the window list it sends next for a wall
// (CDrawWndPage::ReadWindowCrops): wParam the wall, lParam a
// WindowCropDelivery (wall/DrawWndPage.h) naming that list, copied for the
// rebuild from it alone.
inline constexpr UINT WM_WALL_WINDOW_CROPS = WM_APP + 0x121;

class CDrawWndPage;
class CSwitchPageBase;

class CWallViewHost : public CWallViewMode {
public:
    virtual ~CWallViewHost() = default;

    virtual int GetCurWall() const = 0;
    // GetWorkMode (CWallViewMode): 1 matrix mode, 2 wall mode.
    // The wall's active area: on/off, in wall pixels, in view pixels.
    virtual bool IsActiveAreaOn(int wall) const = 0;
    virtual CRect GetActiveArea(int wall) const = 0;
    virtual CRect GetActiveAreaView(int wall) const = 0;
    virtual void SetActiveAreaOn(int wall, int on) = 0;
    // Stores the wall's active area in wall pixels and in view pixels.
    virtual void SetActiveAreaRects(int /*wall*/, const CRect& /*wallRect*/, const CRect& /*viewRect*/) {}
    // Where the drawn wall's top-left lies in the view.
    virtual CPoint GetWallOrigin() const { return CPoint(); }
    // Moves the wall's active area (wall pixels) to its left and top of 0.
    virtual void ResetActiveAreaOrigin(int wall) = 0;
    // The view's layout record of a wall, and its aligning grid.
    virtual tagSpliceModel GetSpliceModel(int wall) const = 0;
    virtual void SetAligningLines(int wall, int columns, int rows) = 0;
    // Replaces the view's layout record of a wall (the layout dialogs' apply).
    virtual void SetSpliceModel(int /*wall*/, const tagSpliceModel& /*layout*/) {}
    // Fits the shown wall into the view again after its screens changed.
    virtual void RecalcLayout() {}
    // The "ShowGridLines" option.
    virtual bool GetShowGridLines() const = 0;
    // Full relayout and repaint of the shown wall.
    virtual void RefreshWall() = 0;
    // Invalidates the whole client area (with erase).
    virtual void InvalidateView() = 0;
    // Invalidates the part of the client that shows rect (view coordinates):
    // the view then paints that part alone.
    virtual void InvalidateViewRect(const CRect& /*rect*/) { InvalidateView(); }
    virtual HWND GetViewHwnd() const = 0;
    virtual CPoint GetScrollPosition() const = 0;
    // The wall model the view owns (null without one), the scale the shown
    // wall is drawn at and where it is drawn in the view.
    virtual CDrawWndPage* GetWallPage() { return nullptr; }
    virtual double GetScale() const { return 1.0; }
    virtual CRect GetWallDrawRect() const { return CRect(); }
    // Lays out and creates the screens of a wall from the processor's records.
    virtual void BuildScreens(tagSpliceScreen* /*records*/, const tagSpliceModel& /*layout*/, int /*wall*/,
                              int /*count*/) {}
    // The matrix switch page the view shows in work mode 1 (null without
    // one); RedrawSwitchPage lays it out again and repaints it.
    virtual CSwitchPageBase* GetSwitchPage() { return nullptr; }
    virtual void RedrawSwitchPage() {}
    // A view command handled before the call returns (ID_WINDOW_CLOSE,
    // ID_WINDOW_PROPERTY, ID_ACTIVE_AREA_DIALOG).
    virtual void SendViewCommand(UINT id) = 0;
};

// The switch page's item size level, 1 to 3 ("ZoomLevel"), which every wall
// view shares.
int GetViewZoomLevel();
