// KitBarField.cpp: the text, hint and window steps shared by the edit
// control and the combo box's edit (KitBarField.h), and whether a field
// shows its image.
#include "toolkit/commandbars/KitBarField.h"

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarEditCtrl.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/themes/PaintManager.h"

namespace {

// Lets the helpers below treat a null edit and an edit with no window alike: both give a null
// handle, so one test covers both.
HWND WindowOf(const CKitCommandBarEditCtrl* pEdit) { return pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr; }

} // namespace

// ---- the field's image ----

BOOL CKitControl::IsIconShownInField() const
{
    // On a popup the button style is not asked: an icon id with an image is enough. On other bars
    // the style must be icon or icon-and-caption, so a caption-only field shows no image.
    const BOOL bPopup = m_pParent != nullptr && m_pParent->GetType() == barTypePopup;
    if (!bPopup) {
        const int nStyle = GetStyle();
        if (nStyle != ButtonStyleIcon && nStyle != ButtonStyleIconAndCaption)
            return FALSE;
    }
    // Id 0 means no icon. The image is looked up at the width the control would draw, so an id
    // without a picture for it also counts as none.
    return GetIconId() != 0 && GetImage(GetIconSize().cx) != nullptr;
}

// ---- text and hint ----

CString CKitBarFieldText::GetText(const CKitCommandBarEditCtrl* pEdit) const
{
    // Without a window the stale mark stays set and the kept text is returned, so the first call
    // after a window exists reads it.
    if (WindowOf(pEdit) != nullptr && m_bStale) {
        m_strText = pEdit->ReadText();
        m_bStale = FALSE;
    }
    return m_strText;
}

void CKitBarFieldText::SetText(CKitCommandBarEditCtrl* pEdit, const CString& strText, BOOL bQuiet)
{
    // GetText refreshes a stale copy before the comparison, so text the user has just typed is
    // seen and an equal text does not disturb the window.
    if (WindowOf(pEdit) != nullptr && GetText(pEdit) != strText)
        pEdit->ReplaceText(strText, bQuiet);
    m_strText = strText;
    // Cleared last, so a MarkStale that arrives while ReplaceText runs does not cause another
    // read: the kept text is already the new one.
    m_bStale = FALSE;
}

CString CKitBarFieldText::GetHint(const CKitControlAction* pAction) const
{
    if (!m_strHint.IsEmpty())
        return m_strHint;
    if (pAction != nullptr)
        return pAction->GetEditHint();
    return CString();
}

// No flag records that the hint is on show; it is recognised by equality. With the hint "Find", a
// field holding "Find" gives TRUE here and an empty text from GetTypedText, while "Find x" counts
// as typed.
BOOL CKitBarFieldText::IsShowingHint(const CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction) const
{
    const CString strHint = GetHint(pAction);
    return !strHint.IsEmpty() && GetText(pEdit) == strHint;
}

CString CKitBarFieldText::GetTypedText(const CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction) const
{
    return IsShowingHint(pEdit, pAction) ? CString() : GetText(pEdit);
}

void CKitBarFieldText::SetTextOrHint(CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction,
                                     const CString& strText, BOOL bQuiet)
{
    // The hint is put in as ordinary window text, so an empty strText with no hint at all simply
    // empties the field.
    SetText(pEdit, strText.IsEmpty() ? GetHint(pAction) : strText, bQuiet);
}

// ---- the window ----

BOOL KitCreateFieldWindow(CKitCommandBarEditCtrl* pEdit, DWORD dwEditStyle, CKitCommandBar* pBar, BOOL bEnabled,
                          int nTextLimit)
{
    if (!pEdit->CreateEdit(dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, pBar))
        return FALSE;
    if (!bEnabled)
        pEdit->EnableWindow(FALSE);
    // A limit of 0 sends nothing and leaves the edit's own default limit in force.
    if (nTextLimit != 0)
        pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nTextLimit));
    return TRUE;
}

void KitApplyFieldFont(CKitCommandBarEditCtrl* pEdit, CKitPaintManager* pPaintManager)
{
    if (pPaintManager != nullptr)
        if (CFont* pFont = pPaintManager->GetIconFont())
            pEdit->SetFont(pFont, FALSE);
    pEdit->SetMargins(0, 0);
}

void KitShowFieldWindow(const CKitCommandBarEditCtrl* pEdit, const CKitControl* pControl)
{
    const HWND hEdit = WindowOf(pEdit);
    if (hEdit == nullptr)
        return;
    CKitCommandBar* pBar = pControl->GetParent();
    // A control outside a collection, or on a bar whose window is not made yet, has its field
    // hidden. The flags below change visibility alone: position, size, order and activation stay
    // as they are.
    const BOOL bShow = pControl->GetControls() != nullptr && pBar != nullptr && pBar->GetSafeHwnd() != nullptr &&
        pControl->IsVisible(0);
    ::SetWindowPos(hEdit, nullptr, 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

DWORD KitFieldHideFlagsForMode(DWORD dwHideFlags, DWORD dwMode)
{
    // Only the orientation bit changes. Flags of 0 become HideFlagOrientation under LM_VERTDOCK
    // and go back to 0 in the next mode without it, while other reasons to hide survive both ways.
    return (dwMode & LM_VERTDOCK) != 0 ? (dwHideFlags | HideFlagOrientation) : (dwHideFlags & ~HideFlagOrientation);
}

void KitFieldCharFormat(CKitControl* pControl, BOOL bGrey, CHARFORMAT2W* pFormat)
{
    // The mask makes the two colours count, and zero effects keep the automatic colour bits off,
    // which would override them. cbSize is not set here, so the caller must fill it.
    pFormat->dwMask = CFM_COLOR | CFM_BACKCOLOR;
    pFormat->dwEffects = 0;
    CKitPaintManager* pPaintManager = pControl->GetPaintManager();
    const int nText = bGrey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    pFormat->crTextColor = pPaintManager != nullptr ? pPaintManager->GetColor(nText) : ::GetSysColor(nText);
    pFormat->crBackColor = pPaintManager != nullptr ? pPaintManager->GetEditBackColor(pControl)
                                                    : ::GetSysColor(COLOR_WINDOW);
}

CKitControlComboBoxAutoCompleteWnd* KitCreateFieldAutoComplete(const CKitCommandBarEditCtrl* pEdit, DWORD dwFlags)
{
    const HWND hEdit = WindowOf(pEdit);
    if (hEdit == nullptr || dwFlags == 0)
        return nullptr;
    // The object is deleted again when Setup fails; otherwise the caller receives the pointer.
    auto* pAutoComplete = new CKitControlComboBoxAutoCompleteWnd();
    if (FAILED(pAutoComplete->Setup(hEdit, dwFlags))) {
        delete pAutoComplete;
        return nullptr;
    }
    return pAutoComplete;
}

// ---- focus ----

void KitRememberFocusReturn(CKitCommandBar* pBar, CWnd* pLosingFocus)
{
    // A handle already remembered is kept, so moving between fields during one visit does not
    // replace the window the focus first came from.
    if (pBar == nullptr || pBar->m_hwndFocus != nullptr)
        return;
    HWND hLosing = pLosingFocus != nullptr ? pLosingFocus->GetSafeHwnd() : nullptr;
    if (hLosing == nullptr)
        if (CWnd* pSite = pBar->GetSiteWindow())
            hLosing = pSite->GetSafeHwnd();
    pBar->m_hwndFocus = hLosing;
}

void KitReturnFieldFocus(const CKitCommandBarEditCtrl* pEdit, CKitCommandBar* pBar)
{
    const HWND hEdit = WindowOf(pEdit);
    // If the focus has already moved elsewhere it is left there; taking it back would undo the
    // user's choice.
    if (hEdit == nullptr || ::GetFocus() != hEdit)
        return;
    HWND hReturn = pBar != nullptr ? pBar->m_hwndFocus : nullptr;
    // The remembered window may have been destroyed meanwhile, hence IsWindow before the site
    // window is tried. With neither, SetFocus receives null and no window keeps the keyboard
    // focus.
    if (hReturn == nullptr || !::IsWindow(hReturn)) {
        CWnd* pSite = pBar != nullptr ? pBar->GetSiteWindow() : nullptr;
        hReturn = pSite != nullptr ? pSite->GetSafeHwnd() : nullptr;
    }
    ::SetFocus(hReturn);
}
