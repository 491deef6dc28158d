// KitRibbonControlTab.h: CKitRibbonControlTab, the ribbon's row of tabs as
// a control of the ribbon bar (keyboard focus, navigation, the popup of a
// minimized ribbon) with the tab manager's items, selection, hot tab and hit
// tests as its second base. It draws nothing itself: the ribbon draws the
// tabs through the ribbon paint manager's tab paint manager.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/controls/KitTabManager.h"

class CKitRibbonBar;
class CKitRibbonTab;

// The command id of the tab control.
const int KIT_ID_RIBBONCONTROLTAB = 9604;

// The tab notifications the site gets (the platform's TCN_SELCHANGING and
// TCN_SELCHANGE).
const int KIT_RIBBON_TCN_SELCHANGING = -552;
const int KIT_RIBBON_TCN_SELCHANGE = -551;

class CKitRibbonControlTab : public CKitControlPopup, public CKitTabManager {
    DECLARE_DYNCREATE(CKitRibbonControlTab)
public:
    CKitRibbonControlTab();
    ~CKitRibbonControlTab() override;

    // Overrides of the control.
    void SetEnabled(BOOL /*bEnabled*/) override {}
    void Draw(CDC* /*pDC*/) override {}
    void OnClick(BOOL /*bKeyboard*/ = FALSE, CPoint /*pt*/ = CPoint(0, 0)) override {}
    BOOL IsFocused() const override { return m_bFocused; }
    BOOL IsFocusable() const override { return TRUE; }
    void OnMnemonicKey() override { SetFocused(TRUE); }
    void SetFocused(BOOL bFocused) override;
    BOOL OnSetSelected(int bSelected) override;
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
    // The tabs, in the enumerated section "Tab".
    void ExchangeProperties(CKitPropExchange* pPX) override;

    // Overrides of the tab manager.
    void Reposition() override;
    CString GetItemTooltip(const CKitTabManagerItem* pItem) const override;
    void SetSelectedItem(CKitTabManagerItem* pItem) override;
    CKitTabPaintManager* GetPaintManager() const override;
    void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
    BOOL OnItemClick(CKitTabManagerItem* pItem) override;
    BOOL IsMouseLocked() const override;
    BOOL HasFocus() const override;

    // Accessibility: the children are the tabs (child id = index + 1).
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;

    // Opens the popup of the selected tab while the ribbon is minimized.
    void ShowTabPopup(BOOL bKeyboard);

    CKitRibbonBar* GetRibbonBar() const;
    CKitRibbonTab* GetSelectedTab() const;
    // The tab manager's layout of the items within the control's rectangle.
    void RepositionTabs(CDC* pDC);

public:
    BOOL m_bFocused;
};
