// DemoView.h: CDemoView, the preview grid of the splice settings dialog — a
// child view without a document that shows the wall as rows x columns
// numbered cells and tells the dialog which screen a click picked. It
// deletes itself when its window is destroyed.
#pragma once

#include "platform/app/View.h"

class CSpliceSettingDlg;

class CDemoView : public CView {
    DECLARE_DYNAMIC(CDemoView)
public:
    CDemoView();

    // A visible child window of the dialog with id 1597 on "rect".
    BOOL CreateIn(CWnd* dialog, const RECT& rect);
    void SetRows(int n) { rows = n; }
    void SetColumns(int n) { columns = n; }

    CPoint clickPoint;  // the last left press, client coordinates
    int rows;
    int columns;

protected:
    void OnDraw(CDC* pDC) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
