// SwitchSourceBar.h: CSwitchSourceBar, the column of matrix inputs down the
// left of the switch page — per visible row the input's number and name, its
// signal type as a coloured label and a highlight under the mouse — with a
// rename in place (double-click), a refresh button on the hot row, the port
// pop-up at the row's right end, the source context menu (right button,
// SwitchSourceMenu.cpp), its own scroll bar and the wheel. Its scroll
// position is the page's first visible input. CDrawSourceItem is one row.
#pragma once

#include "controls/BnItem.h"
#include "controls/RenameDlg.h"
#include "platform/core/Array.h"
#include "platform/core/CmdTarget.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ToolTipCtrl.h"
#include "porttree/PopupWindowBatches.h"

class CPortHelpText;
class CSwitchPage;
namespace Gdiplus {
class Graphics;
class Font;
}

class CDrawSourceItem : public CCmdTarget {
    DECLARE_DYNAMIC(CDrawSourceItem)
public:
    explicit CDrawSourceItem(CWnd* owner) : m_pOwner(owner) {}

    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }
    void SetBounds(int x, int y, int width, int height);
    // left, top, right, bottom
    RECT GetRect() const;
    void SetHighlight(int flag) { m_bHighlight = flag; }
    int GetHighlight() const { return m_bHighlight; }
    void Draw(Gdiplus::Graphics& g, Gdiplus::Font& regular, Gdiplus::Font& bold);

private:
    int m_nIndex = 0;
    int m_x = 0, m_y = 0, m_nWidth = 0, m_nHeight = 0;
    int m_bHighlight = 0;
    CWnd* m_pOwner;
};

// The row whose port pop-up the source strip showed last; -1 for none.
extern int g_nShownPopupRow;

class CSwitchSourceBar : public CWnd {
    DECLARE_DYNAMIC(CSwitchSourceBar)
public:
    static constexpr UINT kRefreshButtonId = 501;
    static constexpr UINT kScrollBarId = 1125;
    static constexpr UINT kRenameEditId = 1001;
    static constexpr UINT_PTR kLeaveTimer = 1000;

    CSwitchSourceBar() = default;
    ~CSwitchSourceBar() override;

    void SetRect(int left, int top, int right, int bottom);
    void Refresh();
    void RenumberRows();
    void SetHotRow(int row);
    int GetHotRow() const { return m_nHotRow; }
    bool IsRenaming() const;
    void CreatePortHelpWindows();
    void LayoutRows();
    void UpdateScrollBar();
    void SetHighlight(int row);
    CDrawSourceItem* GetHotItem() const;
    int GetRowCount() const { return static_cast<int>(m_rows.GetSize()); }
    CDrawSourceItem* GetRow(int row) const;
    CPortHelpText* GetRowPopup(int row) const;
    void TrackHotRow(CPoint point);
    void BeginRename();
    void EndRename();
    void CommitRename();
    void SetRenameRow(int row) { m_nRenameRow = row; }
    int GetRenameRow() const { return m_nRenameRow; }
    CInplaceEdit& GetRenameEdit() { return m_renameEdit; }
    CBnItem& GetRefreshButton() { return m_refreshButton; }
    CScrollBar& GetScrollBar() { return m_scrollBar; }
    // The source context menu (SwitchSourceMenu.cpp).
    void ShowContextMenu();
    // Whether the left and the right mouse button are both down now
    // (GetAsyncKeyState unless a test puts its own question in).
    static bool (*bothButtonsDown)();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnRenameEscape(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRenameEnter(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshInput(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CSwitchPage* Page() const;
    void CreateRefreshButton();
    void PlaceRefreshButton(int row);
    void ShowRefreshButton(bool show);
    void CreateTooltips();
    void DeletePortHelpWindows();
    void InvalidateRow(int row);
    void RedrawWithCells();
    void RunMenuCommand(unsigned command, int index, int port);
    bool SwitchInputChannel(unsigned command, int index, int port);
    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }

    RECT m_rect{};
    CBnItem m_refreshButton;
    int m_nHotRow = -1;
    CArray<CDrawSourceItem*, CDrawSourceItem*> m_rows;
    CArray<CPortHelpText*, CPortHelpText*> m_popups;
    CPopupWindowBatches m_popupBatches;  // makes their windows, destroys the old ones
    CScrollBar m_scrollBar;
    CToolTipCtrl m_toolTip;
    int m_nRenameRow = -1;
    CInplaceEdit m_renameEdit;
};
