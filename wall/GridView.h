// GridView.h: CGridView, the wall view — one wall at a time, fitted into the
// client area (never above 1 view pixel per wall pixel), painted double-
// buffered from the wall model, scrolled and zoomed, with the per-wall
// layouts and active areas, and the mouse handed to the tracker; its
// private messages (the read-out, scenes, tours, drops from the source
// tree), its own commands and the enable/check rules of the ribbon buttons
// it answers (GridViewCommands.cpp).
//
// Every message here is sent, never posted: pointer payloads are valid only
// for the call.
#pragma once

#include "link/CommandRecords.h"
#include "platform/app/ScrollView.h"
#include "wall/DrawWndPage.h"
#include "wall/DrawWndTracker.h"
#include "wall/SwitchPageBase.h"
#include "wall/WallCanvas.h"
#include "wall/ViewCommandRules.h"
#include "wall/WallViewHost.h"

#include <atomic>
#include <functional>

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
    void SetSpliceModel(int wall, const tagSpliceModel& layout) override;
    void SetActiveAreaRects(int wall, const CRect& wallRect, const CRect& viewRect) override;
    CPoint GetWallOrigin() const override { return CPoint(drawRect.left, drawRect.top); }
    bool GetShowGridLines() const override { return showGridLines != 0; }
    void RefreshWall() override;
    void InvalidateView() override;
    void InvalidateViewRect(const CRect& rect) override;
    HWND GetViewHwnd() const override { return m_hWnd; }
    CPoint GetScrollPosition() const override { return scrollPos; }
    void SendViewCommand(UINT id) override;

    // ---- The view
    void SetCurWall(int wall);
    void SetWorkMode(int mode) { workMode = mode; }
    // The layout record of a wall, null outside 0..5.
    tagSpliceModel* GetSpliceModelPtr(int wall);
    // The splice settings dialog's aligning grid for the current wall.
    void SetAligningLines(int columns, int rows);
    void RecalcLayout() override;
    void SetScale(double value);
    double GetScale() const override { return scale; }
    CRect GetWallDrawRect() const override { return drawRect; }
    CDrawWndPage* GetWallPage() override { return &page; }
    CSize GetTotalScrollSize() const { return totalSize; }
    void ConvertActiveArea();
    // Lays out and creates the screens of a wall from the processor's records.
    void BuildScreens(tagSpliceScreen* records, const tagSpliceModel& layout, int wall, int count) override;
    // The matrix switch page's item size level, 1 to 3 ("ZoomLevel").
    void SetZoomLevel(int level);
    // The state the command rules look at, taken now.
    ViewCommandState CommandState() const;
    // The matrix switch page (null when no factory was registered), shown
    // in work mode 1; RedrawSwitchPage lays it out again and repaints it.
    // Its windows are made the first time anything asks for it (see
    // MakeSwitchPageWindows), from any thread.
    CSwitchPageBase* GetSwitchPage() override;
    void ShowSwitchPage(bool show);
    // Makes the switch page's windows (as the view's child 502, hidden)
    // unless they were made; nothing without a page or a view window.
    void MakeSwitchPageWindows();
    void RedrawSwitchPage() override;

    CDrawWndPage page;
    CDrawWndTracker tracker;
    std::unique_ptr<CSwitchPageBase> switchPage;
    // Whether the switch page's windows were made (or their making failed);
    // the read-out's thread asks too.
    std::atomic<bool> switchPageMade{false};
    // The view's thread is making them (a message handled meanwhile asks).
    bool switchPageMaking = false;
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
    // The open screen wall settings dialog, or null.
    CWnd* wallSetDialog;
    int workMode;
    unsigned char syncUpdateDone;

    // The free border around the wall, in view pixels.
    static const int margin = 20;
    static int showGridLines;
    static int zoomLevel;
    // Whether the Ctrl key is down (GetAsyncKeyState unless a test puts
    // its own question in).
    static std::function<bool()> controlKeyQuery;
    // The cursor's screen position for drops and the context menu
    // (GetCursorPos unless a test puts its own question in).
    static std::function<CPoint()> cursorQuery;
    // Starts a new process of the program for the language switch
    // (CreateProcessW unless a test puts its own in); FALSE when it failed.
    static std::function<BOOL(LPCWSTR exePath)> processStarter;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    // The view shows that it has the keyboard focus (F6 stops here).
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    // wParam: one layout record for wall 1.
    afx_msg LRESULT OnWallLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMakeSwitchPage(WPARAM wParam, LPARAM lParam);
    // wParam: wall 1's screen records; lParam: an int with their count.
    afx_msg LRESULT OnWallScreens(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetWindowSource(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBindScreenOutput(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall1(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall2(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall3(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall4(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall5(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWindowListWall6(WPARAM wParam, LPARAM lParam);
    // wParam: a wall; lParam: the WindowCropDelivery read for a window list it is sent next.
    afx_msg LRESULT OnWindowCrops(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadSceneFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveSceneFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropSource(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropOutput(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshInputDetails(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVideoBound(WPARAM wParam, LPARAM lParam);
    // wParam: the routing list (count, then values); lParam: its int count.
    afx_msg LRESULT OnMatrixRouting(WPARAM wParam, LPARAM lParam);
    // wParam: the MatrixReadoutStep flags.
    afx_msg LRESULT OnMatrixReadout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnOutputTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    // ---- Commands (GridViewCommands.cpp)
    afx_msg void OnNewWindow();
    afx_msg void OnCloseWindow();
    afx_msg void OnClearWindows();
    afx_msg void OnBringToTop();
    afx_msg void OnSendToBottom();
    afx_msg void OnLayerUp();
    afx_msg void OnLayerDown();
    afx_msg void OnLockAll();
    afx_msg void OnShowGridLines();
    afx_msg void OnSwitchLanguage();
    // ---- The wall dialogs' commands (GridViewDialogs.cpp)
    afx_msg void OnWindowProperties();
    afx_msg void OnLayoutPlan();
    afx_msg void OnScreenWallSettings();
    afx_msg void OnActiveAreaSettings();
    afx_msg void OnUpdateViewCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The keyboard's context menu (the Menu key, Shift+F10): the selected
    // window's, else the selected screen's, opened inside it.
    void ShowSelectionMenu();
    // Steps 2 to 7 of the scale: wall and content size, placement, scroll sizes.
    void PlaceWall();
    void PlaceWallOnce();
    // The size of what the placement centres (the active area when it is
    // on, else the screens' bounds) at the current scale, and the scroll
    // sizes the wall takes in a client of the given size.
    CSize PlacedAreaSize();
    CSize TotalSizeFor(CSize client);
    // The client rectangle as it is without scroll bars.
    CRect FitClientRect() const;
    CPoint ToView(CPoint client) const { return CPoint(client.x + scrollPos.x, client.y + scrollPos.y); }
    // The cursor position in view coordinates.
    CPoint CursorInView() const;
    void RebuildWall(WPARAM wParam, LPARAM lParam, int wall);
    void Scroll(int bar, UINT code, UINT thumb);

    CWallPaintBuffer paintBuffer;
    // Whether the view has the keyboard focus, as its focus messages told:
    // asking the system at every paint (a drag step's too) is a round trip
    // to the Wine server.
    bool m_focused = false;
};

// The default rectangles of a layout's screens (columns x rows of the output
// timing's active size, spaced by the gaps), written into the records.
void FillDefaultScreenRects(tagSpliceScreen* records, int count, const tagSpliceModel& layout);
