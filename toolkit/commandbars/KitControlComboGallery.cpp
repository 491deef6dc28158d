// KitControlComboGallery.cpp: the gallery drop-down of a combo box. The
// gallery's hot entry is the combo's current item; searching compares
// captions without regard to case in the system's default locale; entering
// tracking puts the keyboard on the gallery and tells the site the list
// dropped down (and closed up when it leaves); a release over the gallery
// takes its entry into the combo and runs the combo.
#include "toolkit/commandbars/KitControlComboGallery.h"

#include "toolkit/commandbars/KitControlGallery.h"

// Answers a combo's list operations from the gallery that is the drop-down's first control. No
// pointer to the gallery is kept: each operation looks it up again, and without one gives -1, an
// empty text or no effect. A key that moves the hot entry is noticed by the inherited key handling
// through the GetCurSel override and passed on to the combo, while a mouse release tells the combo
// directly. The owner combo must be fetched before tracking ends, because closing clears it.
IMPLEMENT_DYNCREATE(CKitControlComboBoxGalleryPopupBar, CKitControlComboBoxPopupBar)

CKitControlGallery* CKitControlComboBoxGalleryPopupBar::GetGalleryItem() const
{
    if (GetControlCount() < 1)
        return nullptr;
    CKitControl* pControl = GetControl(0);
    // The kind check is what makes the static_cast below valid; a first control of another kind
    // counts as no gallery at all.
    if (pControl == nullptr || !pControl->IsKindOf(RUNTIME_CLASS(CKitControlGallery)))
        return nullptr;
    return static_cast<CKitControlGallery*>(pControl);
}

int CKitControlComboBoxGalleryPopupBar::GetCurSel() const
{
    const CKitControlGallery* pGallery = GetGalleryItem();
    return pGallery != nullptr ? pGallery->GetHotItem() : -1;
}

int CKitControlComboBoxGalleryPopupBar::Find(int nStart, LPCTSTR lpszText, BOOL bExact) const
{
    const CKitControlGallery* pGallery = GetGalleryItem();
    if (pGallery == nullptr || lpszText == nullptr || lpszText[0] == 0)
        return -1;
    const int nCount = pGallery->GetItemCount();
    if (nCount <= 0)
        return -1;
    const int nText = lstrlenW(lpszText);
    // An nStart out of range becomes -1, so the search begins at entry 0. With 5 entries and
    // nStart 3 the loop visits 4, 0, 1, 2, 3: each entry once, the starting one last.
    const int nFrom = nStart < 0 || nStart >= nCount ? -1 : nStart;
    for (int i = 1; i <= nCount; ++i) {
        const int nIndex = (nFrom + i) % nCount;
        const CString strCaption = pGallery->GetItemText(nIndex);
        // A prefix search compares nText characters of the caption, so a shorter caption must be
        // skipped or the comparison would read past its end.
        if (!bExact && strCaption.GetLength() < nText)
            continue;
        // Searching for "red", a prefix search compares the first 3 characters of "Redwood" and
        // matches; an exact search compares all 7 and does not.
        const int nLength = bExact ? strCaption.GetLength() : nText;
        if (::CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, nLength, lpszText, nText) ==
            CSTR_EQUAL)
            return nIndex;
    }
    return -1;
}

int CKitControlComboBoxGalleryPopupBar::FindString(int nStart, LPCTSTR lpszText) const
{
    return Find(nStart, lpszText, FALSE);
}

int CKitControlComboBoxGalleryPopupBar::FindStringExact(int nStart, LPCTSTR lpszText) const
{
    return Find(nStart, lpszText, TRUE);
}

int CKitControlComboBoxGalleryPopupBar::SetTopIndex(int nIndex)
{
    CKitControlGallery* pGallery = GetGalleryItem();
    if (pGallery == nullptr || nIndex < 0 || nIndex >= pGallery->GetItemCount())
        return -1;
    const int nTop = pGallery->GetItemTop(nIndex);
    if (nTop < 0)
        return -1;  // not laid out yet
    pGallery->ScrollTo(nTop);
    return 0;
}

void CKitControlComboBoxGalleryPopupBar::SetCurSel(int nIndex)
{
    // An index outside the gallery's range is passed on as -1, the value GetCurSel gives when
    // there is no gallery.
    if (CKitControlGallery* pGallery = GetGalleryItem())
        pGallery->SelectItem(nIndex >= 0 && nIndex < pGallery->GetItemCount() ? nIndex : -1);
}

void CKitControlComboBoxGalleryPopupBar::GetText(int nIndex, CString& strText) const
{
    const CKitControlGallery* pGallery = GetGalleryItem();
    strText = pGallery != nullptr ? pGallery->GetItemText(nIndex) : CString();
}

BOOL CKitControlComboBoxGalleryPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // The combo is forgotten when the drop-down leaves tracking: hold it.
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    // When the base refuses the change, the site must not hear of a drop-down or close-up that did
    // not happen.
    if (!CKitControlComboBoxPopupBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    if (pComboBox == nullptr)
        return TRUE;
    if (bMode != trackingOff) {
        // The gallery becomes the hot control first, since OnHookKeyDown lets Enter run the combo
        // just when the hot index is the gallery's.
        if (CKitControlGallery* pGallery = GetGalleryItem())
            SetHotIndex(pGallery->GetIndex(), TRUE);
        pComboBox->SyncListSelection();
        pComboBox->NotifySite(KIT_CBN_DROPDOWN);
    } else {
        pComboBox->NotifySite(KIT_CBN_CLOSEUP);
    }
    return TRUE;
}

int CKitControlComboBoxGalleryPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    if (pComboBox == nullptr)
        return CKitControlComboBoxPopupBar::OnHookKeyDown(nChar, lParam);
    CKitControlComboBoxEditCtrl* pEdit = pComboBox->GetEditCtrl();
    // While the edit is composing, Escape, Tab and Enter belong to the composition and skip these
    // cases.
    if (pEdit == nullptr || !pEdit->IsComposing()) {
        if (nChar == VK_ESCAPE)
            return pComboBox->IsFocused() ? 0 : CKitCommandBar::OnHookKeyDown(nChar, lParam);
        if (nChar == VK_TAB)
            return 0;
        if (nChar == VK_RETURN) {
            const CKitControlGallery* pGallery = GetGalleryItem();
            if (pGallery != nullptr && GetHotIndex() == pGallery->GetIndex())
                pComboBox->OnExecute();
            return 1;
        }
    }
    // The inherited code compares GetCurSel before and after the key, which here means the
    // gallery's hot entry.
    return CKitControlComboBoxPopupBar::ProcessHookKeyDown(pComboBox, nChar, lParam) ? 1 : 0;
}

BOOL CKitControlComboBoxGalleryPopupBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_LBUTTONUP) {
        CKitControlComboBox* pComboBox = GetOwnerCombo();
        CKitControlGallery* pGallery = GetGalleryItem();
        // The coordinates are signed: 0xFFFF has to become -1, not 65535, or a point left of or
        // above the window would be misplaced.
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (pComboBox != nullptr && pGallery != nullptr && pGallery->GetRect().PtInRect(point)) {
            // Running the combo closes this drop-down: the combo must live on.
            pComboBox->InternalAddRef();
            // The selection is taken over before the combo runs, so that it runs with the new
            // entry.
            pComboBox->OnSelChanged();
            pComboBox->OnExecute();
            pComboBox->InternalRelease();
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
    }
    return CKitControlComboBoxPopupBar::OnWndMsg(message, wParam, lParam, pResult);
}
