// ZelTreeCtrl.h: CZelTreeCtrl, the tree of the main window's side panes —
// the source tree (kind 0, the wall inputs) and the output tree (kind 1,
// the wall outputs). A click makes the item's port the current one, a drag
// onto the wall view opens a window of a source or binds an output to a
// screen, a double click switches the selected window's source or binds the
// selected screen, hovering shows the port pop-up beside the pane, the
// right button opens the port's menu (ZelTreeMenus.cpp; the Menu key the
// selected port's), and the read-out hides the source tree and restores its
// selection around a re-read.
#pragma once

#include "platform/core/Array.h"
#include "platform/ui/TreeCtrl.h"
#include "porttree/PopupWindowBatches.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <optional>

class CImageList;
class CPortHelpText;
class CPortTreeHost;
class CToolTipCtrl;

// The port number of the output last clicked, right-clicked, double-clicked
// or dragged in the output tree; -1 at start. (The input side is
// CurrentSourceNumber, device/InputManager.h.)
extern std::atomic<int> CurrentOutputNumber;

class CZelTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CZelTreeCtrl)
public:
    static constexpr int kSourceTree = 0;
    static constexpr int kOutputTree = 1;

    CZelTreeCtrl();
    ~CZelTreeCtrl() override;

    // The main window: the tree's operations, panes and active view.
    void SetHost(CPortTreeHost* host) { m_pHost = host; }
    CPortTreeHost* GetHost() const { return m_pHost; }

    // Source tree: the number of items before hItem when the items are
    // walked from the root from each to the next visible one (the index of
    // its input, every item being expanded); -1 when not found.
    int GetItemPosition(HTREEITEM hItem) const;
    // The item at that position counted from the first visible item.
    HTREEITEM GetVisibleItemAt(int position) const;
    // The port number an item stands for: the wall input at its position,
    // or the wall output whose index is its data.
    int PortNumberOfItem(HTREEITEM hItem) const;

    // The port menus (ZelTreeMenus.cpp).
    void ShowInputPortMenu(int position);
    void ShowOutputPortMenu();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- State, in the order the main window and the tests see it
    CImageList* m_pDragImage = nullptr;     // owned while a drag runs
    int m_nTreeKind = kSourceTree;
    CArray<CPortHelpText*, CPortHelpText*> m_portPopups;  // one per source item, owned
    CPopupWindowBatches m_popupBatches;  // makes their windows, destroys the old ones
    int m_nItemCount = 0;                   // counted by the source fill
    CToolTipCtrl* m_pToolTip = nullptr;     // owned; the output fill makes it
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hContextItem = nullptr;
    DWORD m_dwPressTime = 0;
    int m_bDragging = 0;
    CPortHelpText* m_pCurSourcePopup = nullptr;  // an entry of m_portPopups
    CPortHelpText* m_pOutputPopup = nullptr;     // owned

    // Process-wide positions of the pop-ups last placed (-1 none) and the
    // selection saved for the read-out.
    static int hoveredSourcePosition;
    static int hoveredOutputPosition;
    static int savedScrollPosition;
    static int savedSelectionPosition;

    // The millisecond tick the begin-drag delay is measured with
    // (GetTickCount unless a test puts its own clock in).
    static std::function<DWORD()> tickSource;
    // The cursor position in screen coordinates that the context menu hit-tests
    // and opens at (GetCursorPos unless a test puts its own in).
    static std::function<POINT()> cursorSource;
    // A begin-drag this soon after the press (ms) is ignored.
    static constexpr DWORD kBeginDragDelay = 60;

    // Deletes the source pop-ups and empties the list.
    void DeletePortPopups();

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    // The right button: the tree view takes the press and the release in a
    // loop of its own and reports the click as NM_RCLICK, where the menu
    // opens as for WM_CONTEXTMENU; the result 1 keeps the control from
    // raising WM_CONTEXTMENU for the same click.
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Hit-tests the cursor, selects the item, sets the current port and
    // opens the item's port menu; nothing without an item.
    void OpenContextMenu();
    // The keyboard's menu (the Menu key, Shift+F10): the selected item's
    // port menu, opened inside its label; nothing without a selection.
    void OpenSelectionMenu();
    void OpenMenuOf(HTREEITEM item, POINT at);
    // Where the port menus open: the point the open chose, else the cursor.
    POINT MenuPoint() const;
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSaveSelection(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRestoreSelection(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateDviMode(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Sets the current port from an item (source or output by the kind).
    void SetCurrentPort(HTREEITEM hItem);
    void HoverSource(CPoint point);
    void HoverOutput(CPoint point);
    // The pop-up beside the pane, at the pointer's height (kept inside the pane).
    void PlacePopup(CPortHelpText* popup);
    // The item's text rectangle shrunk by 10 pixels at top and bottom.
    bool InHoverZone(HTREEITEM hItem, CPoint point) const;
    void DropSource(int position);
    void DropOutput(HTREEITEM hItem);
    void DrawRoleBadge(HDC hdc, HTREEITEM hItem, const RECT& text);
    // GetItemPosition while the tree paints: the control draws its items
    // top to bottom, so each is looked for from the one drawn before it,
    // not from the root (a paint of n items asks n, not n * n / 2, times).
    int PaintedItemPosition(HTREEITEM hItem);
    HTREEITEM m_hPaintedItem = nullptr;  // the item last looked up this paint
    int m_nPaintedPosition = -1;         // and its position
    CWnd* ActiveView() const;
    // The menu actions (ZelTreeMenus.cpp).
    void RunInputCommand(unsigned command, int position, int port, POINT cursor);
    bool RunChannelTablePass(unsigned command, int position, int port);
    void ReopenSourceTree(bool open, int port);
    void RunOutputCommand(unsigned command, int outputIndex, POINT cursor);
    void DeleteOutputMappings();

    CPortTreeHost* m_pHost = nullptr;
    std::optional<POINT> m_menuPoint;  // while a menu opened by OpenMenuOf runs
};
