// KitListCtrl.h: CKitListCtrlBase, the join of a platform list control with
// the toolkit's list base, and CKitListCtrl, its instantiation on CListCtrl
// that the program's own lists derive from. A list created in code is
// initialised in WM_CREATE, one subclassed from a dialog template in
// PreSubclassWindow, never both.
#pragma once

#include <windows.h>

#include "platform/ui/ListCtrl.h"
#include "toolkit/controls/KitListBase.h"

template <class TBase>
class CKitListCtrlBase : public TBase, public CKitListBase {
public:
    CKitListCtrlBase() { SetOwnerList(this); }

    // The list base's answer (the header window as a toolkit object when
    // one is attached).
    using CKitListBase::GetHeaderCtrl;

    void SetListExtendedStyle(DWORD dwExStyle) override { CKitListBase::SetListExtendedStyle(dwExStyle); }
    DWORD GetListExtendedStyle() override { return CKitListBase::GetListExtendedStyle(); }
    BOOL InitializeList() override { return CKitListBase::InitializeList(); }
    BOOL OnListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        return CKitListBase::OnListNotify(wParam, lParam, pResult);
    }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        m_bInitOnSubclass = FALSE;
        return TBase::PreCreateWindow(cs);
    }
    void PreSubclassWindow() override
    {
        TBase::PreSubclassWindow();
        if (m_bInitOnSubclass)
            InitializeList();
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        return OnListNotify(wParam, lParam, pResult);
    }
    BOOL DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        return TBase::OnNotify(wParam, lParam, pResult);
    }

public:
    BOOL m_bInitOnSubclass = TRUE;
};

class CKitListCtrl : public CKitListCtrlBase<CListCtrl> {
    DECLARE_DYNAMIC(CKitListCtrl)
public:
    CKitListCtrl() = default;

protected:
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    DECLARE_MESSAGE_MAP()
};
