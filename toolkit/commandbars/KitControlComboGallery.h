// KitControlComboGallery.h: CKitControlComboBoxGalleryPopupBar, a combo
// drop-down whose first control is a gallery. The combo's list operations
// (current item, search, scrolling, item texts) are answered by the
// gallery's entries, so a combo box can offer pictures instead of lines.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlCombo.h"

class CKitControlGallery;

class CKitControlComboBoxGalleryPopupBar : public CKitControlComboBoxPopupBar {
    DECLARE_DYNCREATE(CKitControlComboBoxGalleryPopupBar)
public:
    CKitControlComboBoxGalleryPopupBar() = default;

    // The gallery the drop-down shows (its first control), or null.
    CKitControlGallery* GetGalleryItem() const;

    int GetCurSel() const override;
    int FindString(int nStart, LPCTSTR lpszText) const override;
    int FindStringExact(int nStart, LPCTSTR lpszText) const override;
    int SetTopIndex(int nIndex) override;
    void SetCurSel(int nIndex) override;
    void GetText(int nIndex, CString& strText) const override;

    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // The first entry after nStart (wrapping) whose caption matches.
    int Find(int nStart, LPCTSTR lpszText, BOOL bExact) const;
};
