// KitControlCombo.cpp: CKitControlComboBox — the edit window laid over the
// text area, the hint and the text cache, keeping the edit text and the list
// selection in step, the in-place completion from the list, focus, opening
// and closing the drop-down, the keys, the notifications to the site, copies
// and the combo's state keys. The drop-downs are in KitControlComboList.cpp,
// the edit window and the shell's auto-complete in KitControlComboEdit.cpp.
#include "toolkit/commandbars/KitControlCombo.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitBarField.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

// A combo box on a bar keeps three things in step: the text in m_text, the optional edit window
// and the selection of its drop-down. The edit object comes and goes with SetDropDown, but its
// window is made by SetRect once the bar has one, and is thrown away and made again when the
// parent changes. Typing passes through HandleKeyDown and OnEditChanged to the list, and a choice
// in the list comes back through OnSelChanged, with m_bUpdatingFromList breaking the circle. Focus
// and opening both save the selection, so that leaving without a choice can be undone and reported
// as a cancel.
IMPLEMENT_KIT_CONTROL(CKitControlComboBox, CKitControlPopup)

namespace {

// The shell's flag that lets Tab pick a suggestion.
const DWORD kShellUseTab = 0x8;

// The high bit of GetKeyState tells that the key is down; the low bit is its toggle state and is
// masked off.
BOOL IsKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

} // namespace

// A new combo has no edit object, since m_bDropDown starts as FALSE and SetDropDown has not run.
// In both selection fields -1 means that nothing is selected.
CKitControlComboBox::CKitControlComboBox(CKitCommandBarSite* pSite)
    : m_pEdit(nullptr), m_bDropDown(FALSE), m_nComboStyle(0), m_nSavedSelection(-1), m_bRecreateEdit(FALSE),
      m_bForceLayout(FALSE), m_nLabelWidth(0), m_nThumbWidth(0), m_bAutoComplete(FALSE),
      m_bCompletionSuppressed(FALSE), m_dwShellAutoCompleteFlags(0), m_pFocused(nullptr), m_nEditIconId(0),
      m_bSelectionEnded(FALSE), m_nDropDownItemCount(12), m_nTextLimit(0),
      m_pAutoComplete(nullptr), m_dwEditStyle(0), m_nCachedSelection(-1), m_bUpdatingFromList(FALSE)
{
    m_controlType = ControlTypeComboBox;
    m_nWidth = 100;
    // A combo always has its drop-down.
    CKitControlComboBoxList* pList = new CKitControlComboBoxList();
    pList->SetSite(pSite);
    SetCommandBar(pList);
}

CKitControlComboBox::~CKitControlComboBox()
{
    // A drop-down still open forgets its owner before it closes.
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    if (pPopup != nullptr && pPopup->GetOwnerControl() == this) {
        pPopup->m_pControlPopup = nullptr;
        pPopup->ExitTracking();
    }
    // SetFocused(FALSE) would notify the site and redraw in the middle of destruction, so only its
    // mouse lock is undone here.
    if (m_pFocused != nullptr) {
        m_pFocused = nullptr;
        CKitMouseManager::GetInstance()->UnlockMouseMove();
    }
    if (m_pEdit != nullptr) {
        // The edit forgets the combo before its window goes, because destroying a window sends it
        // messages that would otherwise reach a half-destroyed combo.
        m_pEdit->SetComboBox(nullptr);
        if (m_pEdit->GetSafeHwnd() != nullptr)
            m_pEdit->DestroyWindow();
        delete m_pEdit;
        m_pEdit = nullptr;
    }
    DestroyAutoComplete();
}

HWND CKitControlComboBox::GetEditHwnd() const
{
    return m_pEdit != nullptr ? m_pEdit->GetSafeHwnd() : nullptr;
}

BOOL CKitControlComboBox::IsEditFocused() const
{
    const HWND hEdit = GetEditHwnd();
    return hEdit != nullptr && ::GetFocus() == hEdit;
}

void CKitControlComboBox::SetLabelWidth(int nWidth)
{
    if (m_nLabelWidth != nWidth) {
        m_nLabelWidth = nWidth;
        // Without this flag SetRect would return early for an unchanged rectangle and leave the
        // edit at the old text area. SetRect clears it at its end.
        m_bForceLayout = TRUE;
    }
}

void CKitControlComboBox::SetThumbWidth(int nWidth)
{
    if (m_nThumbWidth != nWidth) {
        m_nThumbWidth = nWidth;
        m_bForceLayout = TRUE;
    }
}

// The text area is what the label and the drop-down button leave free. For a control of (0, 0,
// 100, 22) with a label of 30 and a button of 12 it is (34, 3, 85, 19).
CRect CKitControlComboBox::GetTextRect() const
{
    CRect rc = m_rcControl;
    rc.left += m_nLabelWidth + 4;
    rc.right -= m_nThumbWidth + 3;
    rc.top += 3;
    rc.bottom -= 3;
    return rc;
}

// ---- text and hint ----

CString CKitControlComboBox::GetEditText() const
{
    return m_text.GetText(m_pEdit);
}

void CKitControlComboBox::SetEditText(const CString& strText)
{
    m_text.SetText(m_pEdit, strText, TRUE);
}

CString CKitControlComboBox::GetEditHint() const
{
    return m_text.GetHint(m_pAction);
}

BOOL CKitControlComboBox::IsEditShowingHint() const
{
    return m_text.IsShowingHint(m_pEdit, m_pAction);
}

void CKitControlComboBox::SetEditHint(LPCTSTR lpszHint)
{
    // The old hint leaves the edit while it can still be recognised as one. After SetOwnHint it
    // could pass for typed text.
    if (!GetEditHint().IsEmpty() && IsEditShowingHint())
        SetEditText(CString());
    m_text.SetOwnHint(lpszHint);
    // A focused edit stays empty, since the user is about to type there; OnEditKillFocus puts the
    // hint in later.
    if (GetEditText().IsEmpty() && !m_text.GetOwnHint().IsEmpty() && !IsEditFocused())
        SetEditText(m_text.GetOwnHint());
    ApplyEditColors();
}

CString CKitControlComboBox::GetTypedText() const
{
    return m_text.GetTypedText(m_pEdit, m_pAction);
}

void CKitControlComboBox::SetEditTextOrHint(const CString& strText)
{
    m_text.SetTextOrHint(m_pEdit, m_pAction, strText, TRUE);
}

// ---- the list ----

CKitControlComboBoxPopupBar* CKitControlComboBox::GetComboPopup() const
{
    if (m_pCommandBar == nullptr || !m_pCommandBar->IsKindOf(RUNTIME_CLASS(CKitControlComboBoxPopupBar)))
        return nullptr;
    return static_cast<CKitControlComboBoxPopupBar*>(m_pCommandBar);
}

CKitControlComboBoxList* CKitControlComboBox::GetListBox() const
{
    if (m_pCommandBar == nullptr || !m_pCommandBar->IsKindOf(RUNTIME_CLASS(CKitControlComboBoxList)))
        return nullptr;
    return static_cast<CKitControlComboBoxList*>(m_pCommandBar);
}

int CKitControlComboBox::AddString(LPCTSTR lpszText, DWORD_PTR dwData)
{
    CKitControlComboBoxList* pList = GetListBox();
    return pList != nullptr ? pList->AddString(lpszText, dwData) : -1;
}

int CKitControlComboBox::GetCount() const
{
    CKitControlComboBoxList* pList = GetListBox();
    return pList != nullptr ? pList->GetCount() : 0;
}

void CKitControlComboBox::ResetContent()
{
    if (CKitControlComboBoxList* pList = GetListBox())
        pList->ResetContent();
    // Neither the edit text nor the site hears of this; only the remembered selection is dropped
    // with the items.
    m_nCachedSelection = -1;
}

int CKitControlComboBox::GetListIconId() const
{
    CKitControlComboBoxList* pList = GetListBox();
    return pList != nullptr ? pList->GetListIconId() : -1;
}

CString CKitControlComboBox::GetListBoxText() const
{
    CString strText;
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    if (pPopup == nullptr)
        return strText;
    const int nIndex = pPopup->GetCurSel();
    if (nIndex >= 0)
        pPopup->GetText(nIndex, strText);
    return strText;
}

// The drop-down's own selection wins. The cached one answers only while there is no drop-down to
// ask.
int CKitControlComboBox::GetCurSel() const
{
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    return pPopup != nullptr ? pPopup->GetCurSel() : m_nCachedSelection;
}

void CKitControlComboBox::SetCurSel(int nIndex)
{
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    const int nCurrent = pPopup != nullptr ? pPopup->GetCurSel() : m_nCachedSelection;
    // Both values must agree before the call is skipped. SyncListSelection moves the list without
    // touching the cache, so with the list at 3 and the cache at 1, SetCurSel(3) still sets the
    // text and notifies.
    if (nIndex == nCurrent && nIndex == m_nCachedSelection)
        return;
    m_nCachedSelection = nIndex;
    if (pPopup != nullptr)
        pPopup->SetCurSel(nIndex);
    // Must follow the change in the drop-down, because OnSelChanged reads the new text from there.
    OnSelChanged();
}

// Puts the selection back quietly: OnSelChanged is not called, so the edit text stays and the site
// gets no selection change.
void CKitControlComboBox::RestoreSavedSelection()
{
    if (CKitControlComboBoxPopupBar* pPopup = GetComboPopup())
        pPopup->SetCurSel(m_nSavedSelection);
    m_nCachedSelection = m_nSavedSelection;
}

void CKitControlComboBox::SyncListSelection()
{
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    // While the list itself is writing the text, its selection is right already and must not be
    // searched for again.
    if (m_bUpdatingFromList || GetEditHwnd() == nullptr || pPopup == nullptr)
        return;
    const CString strText = GetEditText();
    const int nExact = pPopup->FindStringExact(0, strText);
    if (nExact >= 0) {
        pPopup->SetCurSel(nExact);
        return;
    }
    // The nearest item comes into view, but nothing is selected.
    const int nNearest = pPopup->FindString(0, strText);
    pPopup->SetTopIndex(nNearest);
    pPopup->SetCurSel(nNearest);
    pPopup->SetCurSel(-1);
}

void CKitControlComboBox::OnEditChanged()
{
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    // Completion needs a key press first: HandleKeyDown clears the suppression for keys other than
    // Delete and Backspace, so text set by the program or pasted with the mouse is not extended.
    if (!m_bUpdatingFromList && m_bAutoComplete && !m_bCompletionSuppressed && GetEditHwnd() != nullptr &&
        pPopup != nullptr) {
        const CString strTyped = GetTypedText();
        const int nTyped = strTyped.GetLength();
        int nStart = 0, nEnd = 0;
        m_pEdit->GetSel(nStart, nEnd);
        // Only typing at the very end is completed. A caret in the middle or a selection means the
        // user is editing what is there.
        if (nTyped > 0 && nStart == nTyped && nEnd == nTyped) {
            // With "Ar" typed and "Arial" in the list, nTyped is 2, the text becomes "Arial" and
            // positions 2 to 5, "ial", are selected.
            const int nFound = pPopup->FindString(0, strTyped);
            if (nFound >= 0) {
                CString strFull;
                pPopup->GetText(nFound, strFull);
                SetEditText(strFull);
                // What completion added stays selected, so typing on replaces it.
                m_pEdit->SetSel(strFull.GetLength(), nTyped);
                m_pEdit->SendMessage(EM_SCROLLCARET);
            }
        }
        // One key press allows one completion at most; the next key decides anew.
        m_bCompletionSuppressed = TRUE;
    }
    // After a completion the text equals an item, so the exact search in here selects it in the
    // list as well.
    SyncListSelection();
    NotifySite(KIT_CBN_EDITCHANGE);
}

void CKitControlComboBox::OnSelChanged()
{
    // Setting the text can come back as an edit change. The flag keeps OnEditChanged from
    // completing it and SyncListSelection from moving the list.
    m_bUpdatingFromList = TRUE;
    SetEditText(GetListBoxText());
    m_bUpdatingFromList = FALSE;
    RedrawParent(FALSE);
    NotifySite(KIT_CBN_SELCHANGE);
}

// ---- the edit window ----

CKitControlComboBoxEditCtrl* CKitControlComboBox::CreateEditControl()
{
    return new CKitControlComboBoxEditCtrl();
}

void CKitControlComboBox::SetDropDown(BOOL bDropDown)
{
    m_bDropDown = bDropDown;
    if (bDropDown) {
        if (m_pEdit == nullptr) {
            // This is the object only. Its window waits for SetRect, which knows the bar and the
            // rectangle.
            m_pEdit = CreateEditControl();
            m_pEdit->SetComboBox(this);
        }
        return;
    }
    if (m_pEdit != nullptr) {
        // The window goes before the object that wraps it is deleted, and the auto-complete goes
        // along with it.
        DestroyEditWindow();
        m_pEdit->SetComboBox(nullptr);
        delete m_pEdit;
        m_pEdit = nullptr;
    }
}

void CKitControlComboBox::DestroyAutoComplete()
{
    delete m_pAutoComplete;
    m_pAutoComplete = nullptr;
}

void CKitControlComboBox::DestroyEditWindow()
{
    // The shell's auto-complete lives with the window.
    DestroyAutoComplete();
    if (GetEditHwnd() != nullptr)
        m_pEdit->DestroyWindow();
}

void CKitControlComboBox::SetShellAutoComplete(DWORD dwFlags)
{
    // The flags outlive the helper, so SetRect can build it again after the edit window has been
    // remade.
    m_dwShellAutoCompleteFlags = dwFlags;
    DestroyAutoComplete();
    m_pAutoComplete = KitCreateFieldAutoComplete(m_pEdit, dwFlags);
}

void CKitControlComboBox::GetEditCharFormat(CHARFORMAT2W* pFormat)
{
    // A shown hint shares the format of a disabled combo, which sets it apart from typed text.
    KitFieldCharFormat(this, !GetEnabled() || IsEditShowingHint(), pFormat);
}

void CKitControlComboBox::ApplyEditColors()
{
    if (GetEditHwnd() == nullptr)
        return;
    CHARFORMAT2W format = {};
    GetEditCharFormat(&format);
    m_pEdit->ApplyCharFormat(format);
}

void CKitControlComboBox::UpdateEditVisibility()
{
    KitShowFieldWindow(m_pEdit, this);
}

void CKitControlComboBox::AdjustEditRect(RECT* pRect)
{
    if (m_nEditIconId <= 0)
        return;
    CKitImageManager* pImages = GetImageManager();
    CKitImageManagerIcon* pIcon = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
    // Leaves room for the icon that DrawComboText paints on the bar beside the edit: a 16 wide
    // icon moves the left edge by 18. Both places must use the same gap of 2.
    if (pIcon != nullptr)
        pRect->left += pIcon->GetWidth() + 2;
}

void CKitControlComboBox::SetRect(CRect rcControl)
{
    if (m_pEdit == nullptr) {
        m_rcControl = rcControl;
        return;
    }
    // Taken before the window may be destroyed below, so that the typed text can go into its
    // successor.
    const CString strTyped = GetTypedText();
    const HWND hBar = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    if (const HWND hEdit = GetEditHwnd()) {
        if (m_bRecreateEdit) {
            DestroyEditWindow();
            m_bRecreateEdit = FALSE;
        } else if ((::GetWindowLongW(hEdit, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 || ::GetParent(hEdit) != hBar) {
            DestroyEditWindow();
        }
    }
    // The edit may have been destroyed just above, hence the second look at its handle; a missing
    // window must get through to be made again.
    if (rcControl == m_rcControl && GetEditHwnd() != nullptr && !m_bForceLayout &&
        ::GetParent(GetEditHwnd()) == hBar)
        return;
    m_rcControl = rcControl;
    // The rectangle is remembered, but a child window cannot exist before its bar's, so the rest
    // waits for a later layout.
    if (hBar == nullptr)
        return;
    if (GetEditHwnd() == nullptr) {
        // A window that cannot be made now is tried again at the next layout.
        if (!KitCreateFieldWindow(m_pEdit, m_dwEditStyle, m_pParent, GetEnabled(), m_nTextLimit))
            return;
        m_text.MarkStale();  // the new window is empty until the kept text goes in
        if (m_dwShellAutoCompleteFlags != 0)
            SetShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
    CKitPaintManager* pPaintManager = GetPaintManager();
    KitApplyFieldFont(m_pEdit, pPaintManager);
    // Rewriting a focused edit would disturb the caret and selection of someone typing.
    if (!IsEditFocused())
        SetEditTextOrHint(strTyped);
    m_pEdit->SetMakeOpaque(CKitPaintManager::IsControlOnFrameGlass(this));
    ApplyEditColors();

    CRect rc = GetTextRect();
    if (pPaintManager != nullptr && pPaintManager->GetEditHeight() > 0)
        rc.OffsetRect(0, 1);
    AdjustEditRect(&rc);
    m_pEdit->MoveWindow(rc, TRUE);
    UpdateEditVisibility();
    // Reached only after the edit has been placed. The earlier returns leave the flag set, so a
    // failed creation does not lose the request.
    m_bForceLayout = FALSE;
}

// ---- focus ----

void CKitControlComboBox::OnEditSetFocus(CWnd* pLosingFocus)
{
    // The hint goes before the text is saved, so typing starts in an empty box. The saved text is
    // what Escape brings back.
    if (IsEditShowingHint())
        SetEditText(CString());
    m_strSavedText = GetTypedText();
    // Arriving in the box is not typing: nothing is completed until HandleKeyDown has seen a key.
    m_bCompletionSuppressed = TRUE;
    SyncListSelection();
    KitRememberFocusReturn(m_pParent, pLosingFocus);
    // The combo's own drop-down (opening now) stays.
    if (m_pParent != nullptr && m_pParent->GetPopupedIndex() != m_nIndex)
        m_pParent->SetPopupedIndex(-1, 0);
    SetFocused(TRUE);
    if (m_pAutoComplete != nullptr)
        m_pAutoComplete->SetupKeyboardHook(TRUE);
}

void CKitControlComboBox::OnEditKillFocus()
{
    // An edit left empty shows the hint again; the focus state is dropped only afterwards, so the
    // colours applied by SetFocused fit the text shown.
    if (GetEditText().IsEmpty() && !GetEditHint().IsEmpty())
        SetEditText(GetEditHint());
    SetFocused(FALSE);
    if (m_bPopup && m_pParent != nullptr)
        m_pParent->SetPopupedIndex(-1, 0);
    if (m_pAutoComplete != nullptr)
        m_pAutoComplete->SetupKeyboardHook(FALSE);
}

void CKitControlComboBox::SetFocused(BOOL bFocused)
{
    // Repeated calls do nothing, which keeps LockMouseMove and UnlockMouseMove in pairs and lets
    // OnEditSetFocus and OnEditKillFocus call back in here without going round in circles.
    if ((m_pFocused != nullptr) == (bFocused != FALSE))
        return;
    const HWND hEdit = GetEditHwnd();
    if (bFocused) {
        // Set before the focus moves: ::SetFocus leads to OnEditSetFocus, whose own
        // SetFocused(TRUE) must find the work already begun.
        m_pFocused = this;
        m_nSavedSelection = GetCurSel();
        m_bSelectionEnded = FALSE;
        if (hEdit != nullptr && ::GetFocus() != hEdit)
            ::SetFocus(hEdit);
        if (m_pParent != nullptr) {
            m_pParent->SetTrackingMode(trackingOn, FALSE, FALSE);
            m_pParent->SetHotIndex(m_nIndex, 0);
        }
        CKitMouseManager::GetInstance()->LockMouseMove();
        NotifySite(KIT_CBN_SETFOCUS);
    } else {
        m_pFocused = nullptr;
        // Leaving a combo without an edit, with no choice made and the drop-down closed, counts as
        // a cancel. With an edit the typed text stands as it is.
        if (!m_bSelectionEnded && !m_bPopup && m_pEdit == nullptr) {
            RestoreSavedSelection();
            NotifySite(KIT_CBN_SELENDCANCEL);
        }
        KitReturnFieldFocus(m_pEdit, m_pParent);
        CKitMouseManager::GetInstance()->UnlockMouseMove();
        NotifySite(KIT_CBN_KILLFOCUS);
    }
    ApplyEditColors();
    RedrawParent(FALSE);
}

void CKitControlComboBox::OnMnemonicKey()
{
    // The box takes the keys now: the tips that led here go.
    if (CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr)
        pSite->HideKeyboardTips();
    // With an edit this also moves the keyboard focus into it; without one the combo just becomes
    // the bar's hot item and takes keys through HandleKeyDown.
    SetFocused(TRUE);
}

// ---- opening, clicks and keys ----

BOOL CKitControlComboBox::SetPopupOpen(BOOL bOpen)
{
    if (bOpen) {
        // Remembered before the list can move, so that closing without a choice has something to
        // go back to.
        m_nSavedSelection = GetCurSel();
        m_bSelectionEnded = FALSE;
        if (m_pAutoComplete != nullptr)
            m_pAutoComplete->HideAutoComplete();
        const HWND hEdit = GetEditHwnd();
        if (hEdit != nullptr && ::GetFocus() != hEdit)
            ::SetFocus(hEdit);
    } else if (m_bPopup && !m_bSelectionEnded) {
        // A focused combo without an edit keeps the moved selection for now; SetFocused(FALSE)
        // restores it when the focus leaves.
        if (!IsFocused() && m_pEdit == nullptr)
            RestoreSavedSelection();
        NotifySite(KIT_CBN_SELENDCANCEL);
    }
    return CKitControlPopup::SetPopupOpen(bOpen);
}

void CKitControlComboBox::OnExecute()
{
    // An end of selection is reported when an open drop-down has an item selected, or when a
    // focused combo without an edit is confirmed while closed.
    if ((GetCurSel() != -1 && m_bPopup) || (IsFocused() && m_pEdit == nullptr))
        NotifySite(KIT_CBN_SELENDOK);
    // Set before the base class runs, so that a drop-down closing because of the command is not
    // reported as a cancel and its selection is not put back.
    m_bSelectionEnded = TRUE;
    m_nSavedSelection = GetCurSel();
    CKitControl::OnExecute();
}

void CKitControlComboBox::OnClick(BOOL bKeyboard, CPoint pt)
{
    // While an input method is composing, a click must not open the drop-down or take the focus
    // from the unfinished text.
    if (m_pEdit != nullptr && m_pEdit->IsComposing())
        return;
    if (m_pParent == nullptr)
        return;
    if (IsCustomizeMode()) {
        m_pParent->SetPopupedIndex(-1);
        m_pParent->ClearHot();
        OnCustomizeMouseDown(pt);
        return;
    }
    if (bKeyboard) {
        if (!GetEnabled())
            return;
        // The first keyboard activation only enters the box; a second one, with the focus already
        // there, executes.
        if (IsFocused())
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    // A click on the open, focused combo closes it. HandleKeyDown relies on this to make F4 and
    // Alt with an arrow work as a switch.
    if (m_bPopup && IsFocused()) {
        m_pParent->SetPopupedIndex(-1);
        return;
    }
    CKitControlPopup::OnClick(bKeyboard, pt);
}

// Gives 1 when the key has been used up here, and 2 when nothing took it or an input method is
// composing. Gives 0 without focus, for Return, for a Tab the shell's suggestions do not want, and
// for Escape outside a menu, although Escape has done its work by then.
int CKitControlComboBox::HandleKeyDown(UINT nChar, LPARAM lParam)
{
    if (!IsFocused())
        return 0;
    // Deleting must not be completed, or the removed letters would come straight back.
    m_bCompletionSuppressed = nChar == VK_DELETE || nChar == VK_BACK;
    if (m_pEdit != nullptr && m_pEdit->IsComposing())
        return 2;
    const BOOL bAlt = IsKeyDown(VK_MENU);
    switch (nChar) {
    case VK_TAB:
        if (m_pAutoComplete == nullptr || (m_dwShellAutoCompleteFlags & kShellUseTab) == 0)
            return 0;
        break;
    case VK_RETURN:
        return 0;
    // Everything since entering is undone: the drop-down closes, then selection and text return to
    // what was saved at focus, and only then is the focus given up. The bar's type is read at the
    // start, before any of this runs.
    case VK_ESCAPE: {
        const BOOL bPopupBar = m_pParent != nullptr && m_pParent->GetType() == barTypePopup;
        if (m_bPopup && m_pParent != nullptr)
            m_pParent->SetPopupedIndex(-1);
        RestoreSavedSelection();
        SetEditTextOrHint(m_strSavedText);
        SetFocused(FALSE);
        return bPopupBar ? 1 : 0;
    }
    default:
        break;
    }
    // Control is ruled out because AltGr arrives as Control with Alt and types characters, which
    // must not be taken for menu keys.
    if (bAlt && !IsKeyDown(VK_CONTROL) && GetEditHwnd() != nullptr && m_pParent != nullptr) {
        CKitCommandBarSite* pSite = m_pParent->GetSite();
        if (pSite != nullptr && pSite->OnSystemKey(nChar))
            return 1;
    }
    // F4 counts only without Alt, so Alt+F4 still closes the window.
    if ((bAlt && (nChar == VK_UP || nChar == VK_DOWN)) || (nChar == VK_F4 && !bAlt)) {
        OnClick(FALSE, CPoint(0, 0));
        return 1;
    }
    // Open suggestions look at the key before the list does, since both make use of the arrow
    // keys.
    if (m_pAutoComplete != nullptr && m_pAutoComplete->PreviewKeyDown(nChar))
        return 1;
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    const BOOL bListKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN;
    // Without an edit, all keys that get this far drive the list. With one, only the arrows up and
    // down and the page keys do, and the others remain for editing.
    if (pPopup != nullptr && (m_pEdit == nullptr || (bListKey && !bAlt))) {
        pPopup->ProcessHookKeyDown(this, nChar, lParam);
        return 1;
    }
    if (m_pEdit != nullptr && m_pEdit->HandleEditingKey(nChar, lParam))
        return 1;
    return 2;
}

BOOL CKitControlComboBox::HandleMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/)
{
    CKitControlComboBoxPopupBar* pPopup = GetComboPopup();
    if (!IsFocused() || m_bPopup || m_pAutoComplete != nullptr || pPopup == nullptr)
        return FALSE;
    // The size of the turn does not count: deltas of -120 and -240 each move one item down, and a
    // delta of 0 counts as down too.
    pPopup->ProcessHookKeyDown(this, zDelta <= 0 ? VK_DOWN : VK_UP, 0);
    return TRUE;
}

void CKitControlComboBox::OnMouseMove(CPoint point)
{
    CKitControlPopup::OnMouseMove(point);
    if (!GetEnabled() || m_nSelected == 0)
        return;
    // With a right edge at 100 and a button of 12, x from 88 to 99 is on the button, as PtInRect
    // leaves out the right edge. m_nSelected is 5 there and returns to 1 over the rest of the box.
    const BOOL bOnButton = point.x >= m_rcControl.right - m_nThumbWidth && m_rcControl.PtInRect(point);
    if (bOnButton && m_nSelected != 5) {
        m_nSelected = 5;
        RedrawParent(FALSE);
    } else if (!bOnButton && m_nSelected == 5) {
        m_nSelected = 1;
        RedrawParent(FALSE);
    }
}

// ---- settings that follow the bar ----

void CKitControlComboBox::OnEnabledChanged()
{
    if (GetEditHwnd() != nullptr)
        m_pEdit->EnableWindow(GetEnabled() != 0);
    ApplyEditColors();
}

void CKitControlComboBox::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    m_dwHideFlags = dwFlags;
    UpdateEditVisibility();
    DelayLayout();
}

void CKitControlComboBox::OnCalcDynamicItems(DWORD dwMode)
{
    // SetHideFlags compares first, so a mode that changes nothing asks for no new layout.
    SetHideFlags(KitFieldHideFlagsForMode(m_dwHideFlags, dwMode));
}

void CKitControlComboBox::SetParent(CKitCommandBar* pParent)
{
    CKitControlPopup::SetParent(pParent);
    CKitControlComboBoxList* pList = GetListBox();
    CWnd* pSiteWindow = pParent != nullptr ? pParent->GetSiteWindow() : nullptr;
    // The drop-down's window is given the site's window as its owner, so it follows that window
    // when the combo moves to a bar of another site.
    if (pList != nullptr && pList->GetSafeHwnd() != nullptr && pSiteWindow != nullptr &&
        pSiteWindow->GetSafeHwnd() != nullptr)
        ::SetWindowLongPtrW(pList->GetSafeHwnd(), GWLP_HWNDPARENT,
            reinterpret_cast<LONG_PTR>(pSiteWindow->GetSafeHwnd()));
    // The edit is a child of the bar the combo has left. The next SetRect under a new bar makes
    // another.
    if (pParent == nullptr)
        DestroyEditWindow();
}

void CKitControlComboBox::OnRemoved()
{
    UpdateEditVisibility();
    // A combo that still belongs to a collection keeps its edit window, as it may be shown again;
    // it is only brought in line with the visibility.
    if (m_pControls == nullptr)
        DestroyEditWindow();
    CKitControl::OnRemoved();
}

BOOL CKitControlComboBox::OnSetSelected(int bSelected)
{
    const BOOL bResult = CKitControlPopup::OnSetSelected(bSelected);
    // Losing the highlight also ends the focus and closes an open drop-down, but only if the state
    // really changed. On a popup bar the drop-down is left to the bar.
    if (bResult && bSelected == 0) {
        SetFocused(FALSE);
        if (m_bPopup && m_pParent != nullptr && m_pParent->GetPosition() != barPopup)
            m_pParent->SetPopupedIndex(-1);
    }
    ApplyEditColors();
    return bResult;
}

void CKitControlComboBox::OnActionChanging(int nProperty)
{
    CKitControlPopup::OnActionChanging(nProperty);
    // Runs while the action still has its old hint; once that has changed, the text in the edit
    // would no longer be known as a hint. OnActionChanged then fills in the new one.
    if (nProperty == kActionHint && GetEditHwnd() != nullptr && IsEditShowingHint())
        SetEditText(CString());
}

void CKitControlComboBox::OnActionChanged(int nProperty)
{
    CKitControlPopup::OnActionChanged(nProperty);
    if (nProperty == kActionVisible)
        UpdateEditVisibility();
    if (nProperty == kActionHint && GetEditHwnd() != nullptr && !IsEditFocused() && GetEditText().IsEmpty()) {
        SetEditText(GetEditHint());
        ApplyEditColors();
    }
}

BOOL CKitControlComboBox::IsCaptionVisible() const
{
    // A menu row keeps its caption column even when the caption is empty. On other bars an empty
    // caption is never shown, whatever the style.
    if (m_pParent != nullptr && m_pParent->GetType() == barTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    switch (GetStyle()) {
    case ButtonStyleCaption:
    case ButtonStyleIconAndCaption:
    case ButtonStyleIconAndCaptionBelow:
        return TRUE;
    default:
        return m_nComboStyle == 1;
    }
}

// ---- drawing ----

void CKitControlComboBox::DrawComboText(CDC* pDC, CRect rcText)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    auto color = [pPaintManager](int nIndex) {
        return pPaintManager != nullptr ? pPaintManager->GetColor(nIndex) : ::GetSysColor(nIndex);
    };
    const BOOL bEnabled = GetEnabled() != 0;
    // Only a combo without an edit shows its focus by a filled background; an edit has its caret.
    if (m_pEdit == nullptr && bEnabled && IsFocused())
        pDC->FillSolidRect(CRect(rcText.left - 1, rcText.top + 1, rcText.right - 1, rcText.bottom - 1),
            color(COLOR_HIGHLIGHT));
    if (m_nEditIconId > 0) {
        CKitImageManager* pImages = GetImageManager();
        CKitImageManagerIcon* pIcon =
            pImages != nullptr ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
        if (pIcon != nullptr) {
            // Centred by height: in a text area from 3 to 19 the middle is 11, so a 16 high icon
            // starts at 3.
            const CPoint pt(rcText.left, rcText.CenterPoint().y - pIcon->GetHeight() / 2);
            if (bEnabled)
                pIcon->DrawIconImage(pDC, pt);
            else
                pIcon->DrawIconImageScaled(pDC, pt, pIcon->GetDisabledIcon(), pIcon->GetExtent());
            rcText.left += pIcon->GetWidth() + 2;
        }
    }
    // From here on the edit window shows the text itself; the icon above lies beside it and had to
    // be drawn in either case.
    if (GetEditHwnd() != nullptr)
        return;
    CString strText = GetListBoxText();
    int nColor = !bEnabled ? COLOR_GRAYTEXT : IsFocused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    if (strText.IsEmpty()) {
        // The hint appears only in an enabled combo without focus, as in the edit, where focus
        // takes it away.
        if (!bEnabled || IsFocused())
            return;
        strText = GetEditHint();
        nColor = COLOR_GRAYTEXT;
    }
    CFont* pFont = pPaintManager != nullptr ? pPaintManager->GetIconFont() : nullptr;
    CFont* pOldFont = pFont != nullptr ? pDC->SelectObject(pFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(color(nColor));
    pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The device context belongs to the caller, so its former font goes back in.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

void CKitControlComboBox::DrawListItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    // An item id of -1 comes from an empty list box that is only being asked to draw its focus, so
    // there is no item to paint.
    if (lpDrawItemStruct == nullptr || pPaintManager == nullptr || lpDrawItemStruct->itemID == UINT(-1))
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rc(lpDrawItemStruct->rcItem);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->SetTextColor(pPaintManager->GetStateTextColor(bSelected, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup));
    if (bSelected)
        pPaintManager->DrawStateRectangle(pDC, rc, TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup);
    else
        pDC->FillSolidRect(rc, pPaintManager->GetColor(COLOR_WINDOW));
    const int nListIcon = GetListIconId();
    if (nListIcon >= 0) {
        CKitImageManager* pImages = GetImageManager();
        // The icons of a list have consecutive ids: with a first id of 100, item 3 uses 103. An
        // item whose icon is missing starts its text further left.
        CKitImageManagerIcon* pIcon = pImages != nullptr
            ? pImages->GetImage(static_cast<UINT>(nListIcon) + lpDrawItemStruct->itemID)
            : nullptr;
        if (pIcon != nullptr) {
            const CPoint pt(rc.left + 2, rc.CenterPoint().y - pIcon->GetHeight() / 2);
            pPaintManager->DrawImage(pDC, pt, CSize(pIcon->GetWidth(), pIcon->GetHeight()), pIcon, bSelected,
                FALSE);
            rc.left += pIcon->GetWidth() + 2;
        }
    }
    CString strText;
    if (CKitControlComboBoxPopupBar* pPopup = GetComboPopup())
        pPopup->GetText(static_cast<int>(lpDrawItemStruct->itemID), strText);
    CFont* pOldFont = pDC->SelectObject(pPaintManager->GetIconFont());
    pDC->SetBkMode(TRANSPARENT);
    rc.left += 3;
    pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(pOldFont);
}

// ---- copy, comparison, state ----

BOOL CKitControlComboBox::IsEqual(CKitControl* pOther) const
{
    // The base class decides first, and two equal popups still differ unless the other one is a
    // combo too.
    return CKitControlPopup::IsEqual(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKitControlComboBox));
}

CKitControl* CKitControlComboBox::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// pControl must not be null. Another kind of control gives only what CKitControlPopup copies.
void CKitControlComboBox::Copy(CKitControl* pControl, BOOL bRecursive)
{
    if (pControl->IsKindOf(RUNTIME_CLASS(CKitControlComboBox))) {
        auto* pSource = static_cast<CKitControlComboBox*>(pControl);
        m_dwEditStyle = pSource->m_dwEditStyle;
        m_nComboStyle = pSource->m_nComboStyle;
        // The hint goes in before the text, because SetEditTextOrHint may need it. SetDropDown
        // comes between them so that an edit object exists to receive the text and, further down,
        // the auto-complete.
        m_text.SetOwnHint(pSource->m_text.GetOwnHint());
        SetDropDown(pSource->m_bDropDown);
        SetEditTextOrHint(pSource->GetTypedText());
        m_bAutoComplete = pSource->m_bAutoComplete;
        SetShellAutoComplete(pSource->m_dwShellAutoCompleteFlags);
        m_nEditIconId = pSource->m_nEditIconId;
        m_nDropDownItemCount = pSource->m_nDropDownItemCount;
        m_nTextLimit = pSource->m_nTextLimit;
    }
    CKitControlPopup::Copy(pControl, bRecursive);
}

void CKitControlComboBox::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitControlPopup::ExchangeProperties(pPX);
    // Keys are read and written only from the schema that has them, so the order and limits must
    // stay. Schema 16 stops after DropDownItemCount, 17 adds EditStyle, and 35 adds TextLimit.
    const int nSchema = pPX->GetSchema();
    ExchangeBoolProperty(pPX, L"DropDown", m_bDropDown, TRUE);
    ExchangeIntProperty(pPX, L"Width", m_nWidth, 0);
    ExchangeIntProperty(pPX, L"ComboStyle", m_nComboStyle, 0);
    if (nSchema > 8) {
        ExchangeTextProperty(pPX, L"EditHint", m_text.OwnHint(), L"");
        // The exchange works on int, so the flags pass through a signed copy and back; the bits
        // stay the same. EditStyle below does likewise.
        int nFlags = static_cast<int>(m_dwShellAutoCompleteFlags);
        ExchangeIntProperty(pPX, L"ShellAutoCompleteFlags", nFlags, 0);
        m_dwShellAutoCompleteFlags = static_cast<DWORD>(nFlags);
        ExchangeBoolProperty(pPX, L"AutoComplete", m_bAutoComplete, FALSE);
        ExchangeIntProperty(pPX, L"EditIconId", m_nEditIconId, 0);
        ExchangeIntProperty(pPX, L"DropDownItemCount", m_nDropDownItemCount, 12);
    }
    if (nSchema > 16) {
        int nStyle = static_cast<int>(m_dwEditStyle);
        ExchangeIntProperty(pPX, L"EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (nSchema > 34)
        ExchangeIntProperty(pPX, L"TextLimit", m_nTextLimit, 0);
    // Loading has set bare values only. SetDropDown now creates or removes the edit object to
    // match, and must come before the auto-complete that is attached to it.
    if (pPX->IsLoading()) {
        SetDropDown(m_bDropDown);
        SetShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
}
