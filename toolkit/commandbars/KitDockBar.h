// KitDockBar.h: CKitDockBar, the strip along one side of a frame in which
// tool bars dock. It keeps its bars in rows (a null entry ends a row),
// places a dropped bar in the row its centre points at, lays the rows out
// when the frame repositions its children — pushing overlapping bars apart,
// shrinking bars that may hide controls, and moving the right-most bar to a
// further row when even that does not fit — and paints its background
// through the site's paint manager. The site holds one for each side; the
// top one keeps the glass of a composed frame at its height.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/ui/Wnd.h"

class CKitCommandBarSite;
class CKitToolBar;
struct AFX_SIZEPARENTPARAMS;

// Dock styles of a side (kept in the window style too): the alignment and
// the border bits of the platform's control bars.
const DWORD KIT_DOCK_ALIGN_LEFT = 0x1000;
const DWORD KIT_DOCK_ALIGN_TOP = 0x2000;
const DWORD KIT_DOCK_ALIGN_RIGHT = 0x4000;
const DWORD KIT_DOCK_ALIGN_BOTTOM = 0x8000;
const DWORD KIT_DOCK_ALIGN_ANY = 0xF000;
const DWORD KIT_DOCK_BORDER_LEFT = 0x0100;
const DWORD KIT_DOCK_BORDER_TOP = 0x0200;
const DWORD KIT_DOCK_BORDER_RIGHT = 0x0400;
const DWORD KIT_DOCK_BORDER_BOTTOM = 0x0800;

// Bar flag: in a dock-bar row the bar is widened to touch its neighbours.
const DWORD KIT_BARFLAG_FILLROW = 0x100000;

class CKitDockBar : public CWnd {
    DECLARE_DYNAMIC(CKitDockBar)
public:
    // A bar's place while one row is laid out.
    struct DOCK_INFO {
        CKitToolBar* pBar;
        RECT rcBar;
        RECT rcDesired;
        int nIndex;
        int nMinLength;
        int nMinStart;
    };
    using CDockInfoArray = std::vector<DOCK_INFO>;

    explicit CKitDockBar(CKitCommandBarSite* pSite);
    ~CKitDockBar() override;

    // Makes the window: a visible child of the frame with the side's dock
    // style in its window style.
    BOOL Create(CWnd* pParent, DWORD dwDockStyle, UINT nId);

    // Docks the bar here: where the centre of the screen rectangle points,
    // or, without one, in a new last row (its remembered place forgotten).
    void PlaceBar(CKitToolBar* pBar, const RECT* lpScreenRect);
    int InsertBar(CKitToolBar* pBar, RECT rcClient, POINT ptCentre);
    BOOL RemoveBar(CKitToolBar* pBar, int nSkipIndex = -1);
    int FindBar(const void* pBar, int nSkipIndex = -1) const;
    CKitToolBar* GetBarAt(int nIndex) const;
    int GetBarCount() const { return static_cast<int>(m_arrBars.size()); }
    // 0 top, 1 bottom, 2 left, 3 right.
    int GetPosition() const;
    BOOL IsHorizontal() const { return (m_dwDockStyle & (KIT_DOCK_ALIGN_TOP | KIT_DOCK_ALIGN_BOTTOM)) != 0; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    CKitCommandBarSite* GetSite() const { return m_pSite; }
    // Lays every row out; moves the bars when the layout holds a deferral.
    CSize CalcLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* pLayout);

protected:
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    DWORD GetRowLayoutMode(BOOL bHorizontal, CKitToolBar* pBar) const;
    void IsolateStretchedBars();
    // The site's menu bar when it is a ribbon lying in this dock bar.
    BOOL HasRibbonMenuBar() const;
    int LayoutRowWrapping(std::vector<CKitToolBar*> bars, int x, int y, int nLength, BOOL bHorizontal,
        HDWP* phDWP);
    int LayoutRow(const std::vector<CKitToolBar*>& bars, int x, int y, int nLength, BOOL bHorizontal,
        HDWP* phDWP, int* pnFailedIndex);

public:
    DWORD m_dwDockStyle;
    std::vector<CKitToolBar*> m_arrBars;
    CKitCommandBarSite* m_pSite;
};
