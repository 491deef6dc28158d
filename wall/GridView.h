// GridView.h: CGridView, the wall view — one wall at a time, fitted into the
// client area (never above 1 view pixel per wall pixel), painted double-
// buffered from the wall model, scrolled and zoomed, with the per-wall
// layouts and active areas, and the mouse handed to the tracker.
#pragma once

#include "link/CommandRecords.h"
#include "platform/app/ScrollView.h"
#include "wall/DrawWndPage.h"
#include "wall/DrawWndTracker.h"
#include "wall/WallViewHost.h"

#include <functional>

// The view's messages from the device read-out.
inline constexpr UINT WM_WALL_LAYOUT = 0x40A;
inline constexpr UINT WM_WALL_SCREENS = 0x40B;

class CGridView : public CScrollView, public CWallViewHost {
    DECLARE_DYNCREATE(CGridView)
public:
    CGridView();
    ~CGridView() override;

    // ---- CWallViewHost
    int GetCurWall() const override { return curWall; }
    int GetWorkMode() const override { return workMode; }
    bool IsActiveAreaOn(int wall) const override;
    CRect GetActiveArea(int wall) const override;
    CRect GetActiveAreaView(int wall) const override;
    void SetActiveAreaOn(int wall, int on) override;
    void ResetActiveAreaOrigin(int wall) override;
    tagSpliceModel GetSpliceModel(int wall) const override;
    void SetAligningLines(int wall, int columns, int rows) override;
    bool GetShowGridLines() const override { return showGridLines != 0; }
    void RefreshWall() override;
    void InvalidateView() override;
    HWND GetViewHwnd() const override { return m_hWnd; }
    CPoint GetScrollPosition() const override { return scrollPos; }
    void SendViewCommand(UINT id) override;

    // ---- The view
    void SetCurWall(int wall);
    void SetWorkMode(int mode) { workMode = mode; }
    // The layout record of a wall, null outside 0..5.
    tagSpliceModel* GetSpliceModelPtr(int wall);
    void RecalcLayout();
    void SetScale(double value);
    double GetScale() const { return scale; }
    CRect GetWallDrawRect() const { return drawRect; }
    CSize GetTotalScrollSize() const { return totalSize; }
    void ConvertActiveArea();

    CDrawWndPage page;
    CDrawWndTracker tracker;
    tagSpliceModel layouts[kWallCount];
    CPoint scrollPos;
    CSize totalSize;
    CSize pageSize;
    CSize lineSize;
    double scale;
    int curWall;
    int activeAreaOn[kWallCount];
    CRect activeArea[kWallCount];
    CRect activeAreaView[kWallCount];
    CRect drawRect;
    int workMode;

    // The free border around the wall, in view pixels.
    static const int margin = 20;
    static int showGridLines;
    // Whether the Ctrl key is down (GetAsyncKeyState unless a test puts
    // its own question in).
    static std::function<bool()> controlKeyQuery;

protected:
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // wParam: one layout record for wall 1.
    afx_msg LRESULT OnWallLayout(WPARAM wParam, LPARAM lParam);
    // wParam: wall 1's screen records; lParam: an int with their count.
    afx_msg LRESULT OnWallScreens(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Steps 2 to 7 of the scale: wall and content size, placement, scroll sizes.
    void PlaceWall();
    CPoint ToView(CPoint client) const { return CPoint(client.x + scrollPos.x, client.y + scrollPos.y); }
};
