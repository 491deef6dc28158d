// KitTabControl.h: CKitTabControl, the tab strip as a child window of its
// own: a CKitTabManager host that owns its paint manager, lays itself out on
// every size change, paints through the paint manager, passes mouse and
// keys to the manager and accepts drags (a drag held over a tab selects it).
#pragma once
#include <windows.h>

#include "platform/frame/OleDragDrop.h"
#include "platform/ui/Wnd.h"
#include "toolkit/controls/KitTabManager.h"
#include "toolkit/controls/KitTabPaintManager.h"

class CKitImageManager;

class CKitTabControl : public CWnd, public CKitTabManager {
public:
    // Selects the tab a drag is held over; accepts no drop itself.
    class CDropTarget : public COleDropTarget {
    public:
        explicit CDropTarget(CKitTabControl* pControl) : m_pControl(pControl) {}
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    private:
        CKitTabControl* m_pControl;
    };

    CKitTabControl();
    ~CKitTabControl() override;

    // Registers the window class (double clicks, arrow cursor, no brush),
    // creates the window and registers the drop target with it; FALSE when
    // the window cannot be created.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Icons of the tabs come from this manager by image index (not owned).
    void SetImageManager(CKitImageManager* pImageManager) { m_pImageManager = pImageManager; }
    CDropTarget& GetDropTarget() { return m_dropTarget; }

    // CKitTabManager
    CKitTabPaintManager* GetPaintManager() const override;
    void Reposition() override;
    void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
    BOOL HasFocus() const override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    mutable CKitTabPaintManager m_paintManager;
    CDropTarget m_dropTarget;
    CKitImageManager* m_pImageManager;
};
