// KitControlPopup.h: CKitControlPopup, a control that opens a command bar
// of its own (sub-menu entries, button popups, split buttons). It holds one
// reference on its bar and turns selection, clicks, hovering and access keys
// into opening and closing that bar through its parent's open-popup index.
// A loaded popup names its bar by id until the bars of the load re-link it.
#pragma once

#include "toolkit/commandbars/KitControlButton.h"

class CKitControlPopup : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlPopup)
public:
    CKitControlPopup();
    ~CKitControlPopup() override;
    // A popup control of the given kind (popup, button popup or split
    // button popup); the collection makes its popups with it, also when
    // filling from a menu.
    static CKitControlPopup* CreateControlPopup(int controlType);

    // Overrides of the control.
    BOOL IsEqual(CKitControl* pOther) const override;
    CKitCommandBar* GetCommandBar() const override { return m_pCommandBar; }
    void OnMnemonicKey() override;
    BOOL IsPopupOpen() const override { return m_bPopup; }
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
    void OnLButtonUp(CPoint point) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL OnSetSelected(int bSelected) override;
    void OnCustomizeDragOver(CKitControl* pDataObject, CPoint point, DWORD* pdwEffect) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void SetParent(CKitCommandBar* pParent) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void RestoreCommandBarLink(CKitCommandBarList* pList) override;
    void GenerateCommandBarList(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam) override;
    // The stored bar id a load left for re-linking (0: none).
    UINT GetPendingBarId() const { return m_nPendingBarId; }

    // Virtual operations added.
    // Where the popup must not cover the control (the paint manager's rule).
    virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
    // The popup is on screen: the control's own shadow joins the popup's.
    virtual void OnPopupShown();

    // Takes the caller's reference on the bar (null drops the bar).
    void SetCommandBar(CKitCommandBar* pBar);
    BOOL IsControlShadow() const { return m_bShowShadow; }
    void SetControlShadow(BOOL bShadow) { m_bShowShadow = bShadow; }

protected:
    BOOL m_bPopup;
    CKitCommandBar* m_pCommandBar;
    BOOL m_bShowShadow;
    UINT m_nPendingBarId = 0;
};
