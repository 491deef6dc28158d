// KitControlPopup.h: CKitControlPopup, a control that opens a command bar
// of its own (sub-menu entries, button popups, split buttons). It holds one
// reference on its bar; opening and tracking the bar come with popup bars.
// A loaded popup names its bar by id until the bars of the load re-link it.
#pragma once

#include "toolkit/commandbars/KitControl.h"

class CKitControlPopup : public CKitControl {
    DECLARE_DYNCREATE(CKitControlPopup)
public:
    CKitControlPopup();
    ~CKitControlPopup() override;

    CKitCommandBar* GetCommandBar() const override { return m_pCommandBar; }
    // Takes the caller's reference on the bar (null drops the bar).
    void SetCommandBar(CKitCommandBar* pBar);
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void SetParent(CKitCommandBar* pParent) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void RestoreCommandBarLink(CKitCommandBarList* pList) override;
    void GenerateCommandBarList(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam) override;
    // The stored bar id a load left for re-linking (0: none).
    UINT GetPendingBarId() const { return m_nPendingBarId; }

protected:
    CKitCommandBar* m_pCommandBar;
    UINT m_nPendingBarId = 0;
};
