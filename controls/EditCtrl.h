// EditCtrl.h: CEditCtrl and COtherEditCtrl, report lists whose cells are
// edited in place: a double-click lays a plain edit box (id 10000) over an
// editable cell, and when it loses the focus its text becomes the cell's.
// The two differ only in which columns open no editor.
#pragma once

#include <windows.h>

#include "platform/ui/Edit.h"
#include "toolkit/controls/KitListCtrl.h"

class CEditCtrl : public CKitListCtrl {
    DECLARE_DYNAMIC(CEditCtrl)
public:
    static constexpr UINT kEditorId = 10000;

    CEditCtrl() = default;
    ~CEditCtrl() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CEdit* m_pEditor = nullptr;  // the open editor, owned
    int m_nEditRow = 0;
    int m_nEditColumn = 0;

protected:
    // TRUE when a double-click on the column opens no editor.
    virtual BOOL IsLockedColumn(int column) const;

    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnEditorKillFocus();
    DECLARE_MESSAGE_MAP()
};

class COtherEditCtrl : public CEditCtrl {
    DECLARE_DYNAMIC(COtherEditCtrl)
public:
    COtherEditCtrl() = default;

protected:
    BOOL IsLockedColumn(int column) const override;
};
