// PreviewDlg.h: the preview pane CPreviewDlg (one tab per record card, one
// tile CPreviewChildDlg per input the card shows, paging and rows) and the
// single-signal window CDlgSignalShow that a tile's double-click opens.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"

#include <windows.h>

#include <vector>

// A tile asks its pane to open the single-signal window (posted to itself).
inline constexpr UINT WM_OPEN_SIGNAL_SHOW = 0x417;
// To the main window once the pane bound its tiles.
inline constexpr UINT WM_PREVIEW_TILES_BOUND = 0x855;
// To the wall view: a source dropped at the cursor (wParam: int* port).
inline constexpr UINT WM_PREVIEW_DROP_SOURCE = 0x40F;

class CPreviewDlg;

// Whether the wall input port has display areas on a record card.
bool PortHasDisplayAreas(int port);
// Registers a window (or, for a split source, its sub-windows) with card
// "card"'s channel for the port's display areas. What those windows had
// registered before is released first, so binding again on every show
// never piles entries up.
void BindPort(int card, int port, int kind, HWND whole, const std::vector<HWND>& parts);
// Takes a window and its sub-windows out of every channel: each video
// window does so before it is destroyed, so the player never draws into a
// dead window.
void ReleaseVideoWindows(HWND whole, const std::vector<HWND>& parts);

class CPreviewChildDlg : public CDialog {
    DECLARE_DYNAMIC(CPreviewChildDlg)
public:
    CPreviewChildDlg(CWnd* pParent, int port, int kind);
    ~CPreviewChildDlg() override;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    int GetPort() const { return m_port; }
    int GetKind() const { return m_kind; }
    // The sub-windows of a split source (two or four; none otherwise).
    const std::vector<HWND>& SubWindows() const { return m_parts; }

    CPreviewDlg* m_pane = nullptr;  // the pane holding the tile

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnOpenSignalShow(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_port;
    int m_portCopy;
    int m_kind;
    std::vector<HWND> m_parts;
    HIMAGELIST m_dragImages = nullptr;
    CRect m_client;
    int m_index = 0;
};

class CPreviewDlg : public CDialog {
    DECLARE_DYNAMIC(CPreviewDlg)
public:
    explicit CPreviewDlg(CWnd* pParentBar = nullptr);
    ~CPreviewDlg() override;

    // ---- Observation and the paging actions
    CTabCtrl& GetTabs() { return m_tabs; }
    const std::vector<CPreviewChildDlg*>& Tiles(int card) const { return m_tiles[card]; }
    int GetCurrentCard() const { return m_curCard; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    void ShowPreviousPage();
    void ShowNextPage();
    // The "set" button with the combo box's choice.
    void ApplyRows();
    // Binds every tile's video to its card's channel and, when unconnected
    // or once the streams started, tells the main window.
    void BindTiles();

    CButton m_previous, m_play, m_stop, m_next, m_set;
    CComboBox m_rowsBox;

    // The wait before the binding (1000 ms).
    static DWORD bindPause;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void HideAllTiles();
    // Lays the current card's tiles out from "first" in the grid.
    void PlaceFrom(int first);
    int FirstVisible() const;
    std::vector<CPreviewChildDlg*>& Current() { return m_tiles[m_curCard - 1]; }

    CTabCtrl m_tabs;
    std::vector<CPreviewChildDlg*> m_tiles[4];
    CRect m_client;
    int m_tilesPerCard = 0;
    int m_rows = 1;
    int m_tileWidth = 130, m_tileHeight = 130;
    int m_columns = 0;
    int m_cardCount = 0;
    int m_curCard = 1;
};

class CDlgSignalShow : public CDialog {
    DECLARE_DYNAMIC(CDlgSignalShow)
public:
    CDlgSignalShow(CWnd* pMainWnd, int cardNumber, int port, int kind, int cardIndex);

    int m_cardNumber;
    int m_port;
    int m_kind;
    int m_cardIndex;
    std::vector<HWND> m_parts;
    CRect m_client;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
