// KitControlEdit.cpp: CKitControlEdit — the field's window made at its first
// placement, the hint and the text cache, focus and tracking, the keys, the
// spin and buddy buttons, the icon beside the text and the field's state keys.
#include <windows.h>

#include <richedit.h>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/EditFieldMath.h"
#include "toolkit/commandbars/KitBarField.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarEditCtrl.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

// Runs a text field on a command bar: the control keeps text, hint and settings, while a child
// edit window, made in SetRect once the bar has a window, takes the typing. GetTypedText and
// SetEditTextOrHint separate real text from a displayed hint, so code that moves text between
// windows or copies goes through them. Focus passes through SetFocused, which pairs the mouse
// manager's lock with its unlock and notifies the site. The spin and buddy buttons have no windows
// of their own; a press on them runs a local message loop that holds the bar's capture.
IMPLEMENT_KIT_CONTROL(CKitControlEdit, CKitControl)

namespace {

// Identifies the spin timer on the bar's window. TrackSpinButtons picks it out of its own message
// loop by this number, so another timer on that window must not share it.
const UINT_PTR kTimerSpin = 435;
// Milliseconds before a held spin button begins to repeat. The first tick swaps this for the
// shorter repeat period, so a brief click spins once.
const UINT kSpinFirstDelay = 530;
const UINT kSpinRepeat = 100;

editmath::Rect ToMath(const CRect& rc) { return editmath::Rect{rc.left, rc.top, rc.right, rc.bottom}; }
CRect FromMath(const editmath::Rect& rc) { return CRect(rc.left, rc.top, rc.right, rc.bottom); }

} // namespace

CKitControlEdit::CKitControlEdit()
    : m_bShowLabel(FALSE), m_nLabelWidth(0), m_bDelayReposition(FALSE), m_pEdit(nullptr), m_bReadOnly(FALSE),
      m_bWindowStale(FALSE), m_bRecreateWindow(FALSE), m_bFocused(FALSE),
      m_dwShellAutoCompleteFlags(0), m_dwEditStyle(0), m_bShowSpinButtons(FALSE), m_nEditIconId(0),
      m_nTextLimit(0), m_nBuddyButtonId(0), m_pAutoComplete(nullptr)
{
    m_controlType = ControlTypeEdit;
    m_nWidth = 100;
}

CKitControlEdit::~CKitControlEdit()
{
    // A field destroyed while focused still holds one mouse lock. It is given back here directly,
    // because SetFocused(FALSE) would also notify the site and redraw the bar in the middle of
    // destruction.
    if (m_bFocused) {
        m_bFocused = FALSE;
        CKitMouseManager::GetInstance()->UnlockMouseMove();
    }
    delete m_pAutoComplete;
    m_pAutoComplete = nullptr;
    if (m_pEdit != nullptr) {
        // The window is detached from the field before it is destroyed, so that it no longer
        // points at a control whose destructor is running.
        m_pEdit->SetControl(nullptr);
        if (m_pEdit->GetSafeHwnd() != nullptr)
            m_pEdit->DestroyWindow();
        delete m_pEdit;
    }
}

void CKitControlEdit::SetLabelWidth(int nWidth)
{
    if (m_nLabelWidth != nWidth) {
        m_nLabelWidth = nWidth;
        // Records that the layout is out of date; nothing moves here. The edit window takes its
        // new left edge when SetRect next places it.
        m_bDelayReposition = TRUE;
    }
}

HWND CKitControlEdit::GetEditHwnd() const
{
    return m_pEdit != nullptr ? m_pEdit->GetSafeHwnd() : nullptr;
}

CKitControlEditCtrl* CKitControlEdit::CreateEditControl()
{
    return new CKitControlEditCtrl();
}

// ---- text and hint ----

CString CKitControlEdit::GetEditText() const
{
    return m_text.GetText(m_pEdit);
}

void CKitControlEdit::SetEditText(const CString& strText)
{
    // The window reports one change of its own.
    m_text.SetText(m_pEdit, strText, FALSE);
}

CString CKitControlEdit::GetEditHint() const
{
    return m_text.GetHint(m_pAction);
}

BOOL CKitControlEdit::IsEditShowingHint() const
{
    return m_text.IsShowingHint(m_pEdit, m_pAction);
}

void CKitControlEdit::SetEditHint(LPCTSTR lpszHint)
{
    // A displayed hint is ordinary window text, recognised by comparing it with the current hint.
    // It has to be cleared before the hint changes, or the old hint would afterwards count as
    // typed text.
    if (GetEditHwnd() != nullptr && IsEditShowingHint())
        SetEditText(CString());
    m_text.SetOwnHint(lpszHint);
    // The new hint goes in only while the field is unfocused and empty, so text being edited is
    // left alone. The colours follow last, since they depend on whether the hint is showing.
    if (GetEditHwnd() != nullptr && !m_bFocused && GetEditText().IsEmpty() && !GetEditHint().IsEmpty())
        SetEditText(GetEditHint());
    ApplyEditColors();
}

CString CKitControlEdit::GetTypedText() const
{
    return m_text.GetTypedText(m_pEdit, m_pAction);
}

void CKitControlEdit::SetEditTextOrHint(const CString& strText)
{
    m_text.SetTextOrHint(m_pEdit, m_pAction, strText, FALSE);
}

void CKitControlEdit::SetReadOnly(BOOL bReadOnly)
{
    // The setting is kept even without a window; SetRect passes it on to the window it places.
    m_bReadOnly = bReadOnly;
    if (GetEditHwnd() != nullptr)
        m_pEdit->SetReadOnly(bReadOnly);
}

void CKitControlEdit::SetShellAutoComplete(DWORD dwFlags)
{
    m_dwShellAutoCompleteFlags = dwFlags;
    // The previous helper goes before a new one is made, so two are not attached to the same
    // window at once. SetRect calls this again for a new window, and so the flags are stored
    // first.
    delete m_pAutoComplete;
    m_pAutoComplete = KitCreateFieldAutoComplete(m_pEdit, dwFlags);
}

// ---- colours ----

void CKitControlEdit::GetEditCharFormat(CHARFORMAT2W* pFormat)
{
    // The second argument asks for the dimmed look, which a disabled field and a displayed hint
    // share. The answer therefore goes stale whenever enabling, focus or hint changes, and those
    // paths call ApplyEditColors.
    KitFieldCharFormat(this, !GetEnabled() || IsEditShowingHint(), pFormat);
}

void CKitControlEdit::ApplyEditColors()
{
    // A system EDIT window takes no character format.
    if (GetEditHwnd() == nullptr || !m_pEdit->IsRichEdit())
        return;
    CHARFORMAT2W format = {};
    GetEditCharFormat(&format);
    m_pEdit->ApplyCharFormat(format);
}

// ---- the window ----

void CKitControlEdit::DestroyEditWindow()
{
    // The shell's auto-complete lives with the window.
    delete m_pAutoComplete;
    m_pAutoComplete = nullptr;
    if (GetEditHwnd() != nullptr)
        m_pEdit->DestroyWindow();
}

void CKitControlEdit::UpdateEditVisibility()
{
    KitShowFieldWindow(m_pEdit, this);
}

void CKitControlEdit::AdjustEditRect(RECT* pRect)
{
    // Room is made only when the icon can be found, matching the test in DrawEditIcon. With an
    // icon 16 wide the text window starts 18 further right.
    if (m_nEditIconId <= 0)
        return;
    CKitImageManager* pImages = GetImageManager();
    if (pImages != nullptr && pImages->GetImage(static_cast<UINT>(m_nEditIconId)) != nullptr)
        pRect->left += GetIconSize().cx + 2;
}

void CKitControlEdit::SetRect(CRect rcControl)
{
    // The typed text is read before the window can be destroyed below. A displayed hint yields an
    // empty string here, so it is not carried into a new window as if the user had typed it.
    const CString strTyped = GetTypedText();
    if (m_pEdit == nullptr) {
        m_pEdit = CreateEditControl();
        m_pEdit->SetControl(this);
    }
    const HWND hBar = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    // An existing window is discarded when a new one was asked for, when it has the mirrored
    // layout style, or when its parent is no longer this bar's window. In each case the handle
    // becomes null and the creation branch below makes the next one.
    if (HWND hEdit = GetEditHwnd()) {
        if (m_bRecreateWindow) {
            DestroyEditWindow();
            m_bRecreateWindow = FALSE;
        } else if ((::GetWindowLongW(hEdit, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 || ::GetParent(hEdit) != hBar) {
            DestroyEditWindow();
        }
    }
    // Placement is skipped only if rectangle, window and parent are unchanged and nobody called
    // MarkWindowStale. Without the handle test, a window that failed to be created would not be
    // tried again at the same rectangle.
    if (rcControl == m_rcControl && GetEditHwnd() != nullptr && !m_bWindowStale && ::GetParent(GetEditHwnd()) == hBar)
        return;
    // The rectangle is stored even if the bar has no window yet, since drawing and the button
    // rectangles are computed from it.
    m_rcControl = rcControl;
    if (hBar == nullptr)
        return;
    if (GetEditHwnd() == nullptr) {
        // A window that cannot be made now is tried again at the next placement.
        if (!KitCreateFieldWindow(m_pEdit, m_dwEditStyle, m_pParent, GetEnabled(), m_nTextLimit))
            return;
        m_text.MarkStale();  // the new window is empty until the kept text goes in
        if (m_dwShellAutoCompleteFlags != 0)
            SetShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
    CKitPaintManager* pPaintManager = GetPaintManager();
    KitApplyFieldFont(m_pEdit, pPaintManager);
    ApplyEditColors();
    // While the user is typing in the window its text is not rewritten, as a new layout would
    // otherwise disturb the edit in progress.
    if (::GetFocus() != GetEditHwnd())
        SetEditTextOrHint(strTyped);
    m_pEdit->SetMakeOpaque(CKitPaintManager::IsControlOnFrameGlass(this));
    m_pEdit->SetReadOnly(m_bReadOnly);

    RECT rc = {};
    const int nEditOffset = pPaintManager != nullptr ? pPaintManager->GetEditHeight() : 0;
    // The window gets what is left of the control beside the label and the spin and buddy buttons.
    // AdjustEditRect then takes the icon's room off the left, and a derived field can override
    // that step.
    const editmath::Rect place = editmath::EditWindowRect(ToMath(rcControl), m_nLabelWidth, m_nBuddyButtonId > 0,
        m_bShowSpinButtons != FALSE, nEditOffset, 0);
    rc = FromMath(place);
    AdjustEditRect(&rc);
    m_pEdit->MoveWindow(CRect(rc), TRUE);
    UpdateEditVisibility();
    m_bWindowStale = FALSE;
}

// ---- focus ----

void CKitControlEdit::OnEditSetFocus(CWnd* pLosingFocus)
{
    // The hint goes first, so the user starts from an empty field. The text kept for Escape is
    // read after that and the typing has not yet begun.
    if (IsEditShowingHint())
        SetEditText(CString());
    m_strTextBeforeEdit = GetTypedText();
    KitRememberFocusReturn(m_pParent, pLosingFocus);
    if (m_pParent != nullptr)
        m_pParent->SetPopupedIndex(-1, 0);
    SetFocused(TRUE);
    if (m_pAutoComplete != nullptr)
        m_pAutoComplete->SetupKeyboardHook(TRUE);
}

void CKitControlEdit::OnEditKillFocus()
{
    // The hint returns before SetFocused runs, because SetFocused ends by applying the colours and
    // must already find the hint in place to dim it.
    if (!GetEditHint().IsEmpty() && GetEditText().IsEmpty())
        SetEditText(GetEditHint());
    SetFocused(FALSE);
    if (m_pAutoComplete != nullptr)
        m_pAutoComplete->SetupKeyboardHook(FALSE);
}

void CKitControlEdit::SetFocused(BOOL bFocused)
{
    // Repeated calls stop here. This keeps lock and unlock of the mouse manager in pairs, and it
    // ends the recursion when ::SetFocus below leads back through OnEditSetFocus.
    if (bFocused == m_bFocused)
        return;
    const HWND hEdit = GetEditHwnd();
    // Without a window there is nothing to focus, so the state stays unfocused and no lock is
    // taken. Losing focus is still carried out without a window, so that the lock is released.
    if (bFocused && hEdit == nullptr)
        return;
    // The flag changes before ::SetFocus is called, since the focus message arrives during that
    // call and has to find the new state already set.
    m_bFocused = bFocused;
    if (bFocused) {
        if (::GetFocus() != hEdit)
            ::SetFocus(hEdit);
        if (m_pParent != nullptr) {
            // The bar enters tracking with this field hot. TrackSpinButtons later leaves the
            // tracking on for as long as the field is focused.
            m_pParent->SetTrackingMode(trackingOn, FALSE, FALSE);
            m_pParent->SetHotIndex(m_nIndex, 0);
        }
        CKitMouseManager::GetInstance()->LockMouseMove();
        NotifySite(KIT_EDIT_SETFOCUS);
    } else {
        KitReturnFieldFocus(m_pEdit, m_pParent);
        CKitMouseManager::GetInstance()->UnlockMouseMove();
        NotifySite(KIT_EDIT_KILLFOCUS);
    }
    ApplyEditColors();
    RedrawParent(FALSE);
}

BOOL CKitControlEdit::IsFocusable() const
{
    return GetEditHwnd() != nullptr;
}

BOOL CKitControlEdit::OnSetSelected(int bSelected)
{
    // The change is noted before the base class stores the new value. Only a real move to 0 ends
    // the focus; a repeated 0 does not.
    const BOOL bChanged = bSelected != m_nSelected;
    const BOOL bResult = CKitControl::OnSetSelected(bSelected);
    if (bChanged && bSelected == 0)
        SetFocused(FALSE);
    ApplyEditColors();
    return bResult;
}

void CKitControlEdit::OnMnemonicKey()
{
    // The edit takes the keys now: the tips that led here go.
    if (CKitCommandBarSite* pSite = GetParent() != nullptr ? GetParent()->GetSite() : nullptr)
        pSite->HideKeyboardTips();
    SetFocused(TRUE);
}

// ---- keys ----

int CKitControlEdit::HandleKeyDown(UINT nChar, LPARAM lParam)
{
    const HWND hEdit = GetEditHwnd();
    // Keys are handled only for a focused field with a window. An input method that is composing
    // keeps its keys too: Escape or the arrows then belong to the composition, not to the field.
    if (!IsFocused() || hEdit == nullptr)
        return 0;
    if (m_pEdit->IsComposing())
        return 2;
    switch (nChar) {
    case VK_TAB:
    case VK_RETURN:
        return 0;
    case VK_ESCAPE: {
        // The bar's type is read before the focus is dropped, because that step notifies the site.
        // The text from focus time comes back, or the hint if that text was empty, and the answer
        // is 1 on a popup and 0 elsewhere.
        const BOOL bPopup = m_pParent != nullptr && m_pParent->GetType() == barTypePopup;
        SetEditTextOrHint(m_strTextBeforeEdit);
        SetFocused(FALSE);
        return bPopup ? 1 : 0;
    }
    default:
        break;
    }
    // Alt with a bar's access key reaches that control even from the field.
    if ((::GetKeyState(VK_MENU) & 0x8000) != 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;
        if (pSite != nullptr && pSite->OnSystemKey(nChar))
            return 1;
    }
    // Up and Down spin by one step only when the buttons are shown and the field may be changed.
    // Otherwise the arrows go on to the auto-complete and then to the window's own editing keys.
    if ((nChar == VK_UP || nChar == VK_DOWN) && m_bShowSpinButtons && GetEnabled() && !m_bReadOnly) {
        Spin(1, nChar == VK_UP ? +1 : -1);
        // Spin notifies the site, which may have moved the focus, so the new value is selected
        // only if the window still has it.
        if (::GetFocus() == hEdit) {
            m_pEdit->SetSel(0, -1);
            m_pEdit->SendMessage(EM_SCROLLCARET);
        }
        return 1;
    }
    // The auto-complete sees the key before the editing keys do, so an open suggestion list can
    // use it first.
    if (m_pAutoComplete != nullptr && m_pAutoComplete->PreviewKeyDown(nChar))
        return 1;
    if (m_pEdit->HandleEditingKey(nChar, lParam))
        return 1;
    return 2;
}

// ---- spinning ----

void CKitControlEdit::Spin(int nStep, int nDirection)
{
    NMKITSPINBUTTON nm = {};
    // The site gets the signed step: a step of 1 downwards arrives as -1. A nonzero answer ends
    // the spin here, without touching the text or sending the execute notice.
    nm.nDelta = nStep * nDirection;
    if (NotifySite(nDirection > 0 ? KIT_EDIT_SPINUP : KIT_EDIT_SPINDOWN, &nm) != 0)
        return;
    // The value is parsed from the typed text, so a displayed hint counts as empty input and its
    // words are not parsed.
    const int nValue = editmath::SpinValue(editmath::ParseSpinValue(std::wstring_view(GetTypedText())), nStep,
        nDirection);
    CString strValue;
    strValue.Format(L"%i", nValue);
    // The text is in place before the execute notice goes out, so a site that reads the field
    // while handling it gets the new value.
    SetEditTextOrHint(strValue);
    NotifySite(ControlNotifyExecute);
}

CRect CKitControlEdit::GetSpinButtonRect() const
{
    return FromMath(editmath::SpinButtonRect(ToMath(m_rcControl), m_bShowSpinButtons != FALSE));
}

CRect CKitControlEdit::GetBuddyButtonRect() const
{
    return FromMath(
        editmath::BuddyButtonRect(ToMath(m_rcControl), m_nBuddyButtonId > 0, m_bShowSpinButtons != FALSE));
}

// ---- the mouse ----

void CKitControlEdit::OnMouseMove(CPoint point)
{
    // Selection codes name the part under the pointer: 4 and 5 are the upper and lower spin
    // halves, 6 the buddy button, 1 the rest of the field. Leaving a button returns the code to 1,
    // and an unselected field (0) is left unselected.
    int nSelected = m_nSelected;
    if (m_bShowSpinButtons && GetEnabled() && m_nSelected != 0) {
        const editmath::Rect spin = ToMath(GetSpinButtonRect());
        if (spin.Contains(point.x, point.y))
            nSelected = editmath::SpinUpperHalf(spin).Contains(point.x, point.y) ? 4 : 5;
        else if (nSelected == 4 || nSelected == 5)
            nSelected = 1;
    }
    if (m_nBuddyButtonId > 0 && m_nSelected != 0) {
        if (GetBuddyButtonRect().PtInRect(point))
            nSelected = 6;
        else if (nSelected == 6)
            nSelected = 1;
    }
    // The bar is redrawn only when the part changes, not at each mouse move.
    if (nSelected != m_nSelected) {
        m_nSelected = nSelected;
        RedrawParent(FALSE);
    }
}

void CKitControlEdit::OnMouseHover()
{
    // A focused field keeps the bar's open popups open.
    if (CKitMouseManager::GetInstance()->GetLockCount() == 0)
        CKitControl::OnMouseHover();
}

void CKitControlEdit::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (IsCustomizeMode()) {
        OnCustomizeMouseDown(pt);
        return;
    }
    // From the keyboard, the first activation moves the focus into the field; an activation while
    // the window already has it executes the control.
    if (bKeyboard) {
        if (GetEditHwnd() != nullptr && ::GetFocus() == GetEditHwnd())
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    // Spinning changes the text, so a read-only field refuses it, whereas the buddy button below
    // stays usable. With a button switched off its rectangle is empty and holds no point, so the
    // click falls through to focusing.
    if (GetEnabled() && !m_bReadOnly && GetSpinButtonRect().PtInRect(pt)) {
        TrackSpinButtons(pt);
        return;
    }
    if (GetEnabled() && GetBuddyButtonRect().PtInRect(pt)) {
        TrackBuddyButton();
        return;
    }
    // A disabled field takes no focus (nor the bar's tracking with it).
    if (GetEnabled())
        SetFocused(TRUE);
}

namespace {
// Whether the bar still has the window it had when a loop began, and that
// window holds the mouse capture (a destroyed bar has neither).
BOOL BarHoldsCapture(const CKitCommandBar* pBar, HWND hBar)
{
    return pBar->GetSafeHwnd() == hBar && ::GetCapture() == hBar;
}
} // namespace

void CKitControlEdit::TrackBuddyButton()
{
    CKitCommandBar* pBar = m_pParent;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    // The loop dispatches other windows' messages, which may take the field
    // off its bar or destroy the bar: both stay alive until the end.
    InternalAddRef();
    pBar->InternalAddRef();
    const HWND hBar = pBar->GetSafeHwnd();
    // The hot index is cleared before it is set so that the bar sees a change even if this field
    // was hot already.
    pBar->SetHotIndex(-1, 0);
    pBar->SetHotIndex(m_nIndex, 0);
    m_nPressed = m_nSelected = 6;
    RedrawParent(FALSE);
    pBar->SetCapture();
    // The rectangle is taken once. The whole press is judged against the button as it stood when
    // the mouse went down.
    const CRect rcBuddy = GetBuddyButtonRect();
    BOOL bInside = TRUE;
    // Only a release over the button presses it: a capture taken away by
    // another window cancels the press.
    BOOL bReleased = FALSE;
    while (BarHoldsCapture(pBar, hBar)) {
        MSG msg;
        // A zero from GetMessageW means WM_QUIT. It is posted again so that the application's
        // outer loop also sees it and can end.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            bReleased = TRUE;
            if (msg.hwnd == hBar) {
                // With the mouse captured the pointer can be left of or above the bar, so the
                // coordinates are read as signed: 0xFFFB is -5, not 65531.
                const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                bInside = rcBuddy.PtInRect(pt);
            }
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hBar) {
            const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const BOOL bNow = rcBuddy.PtInRect(pt);
            // The button looks pressed only while the pointer is over it; moving off and back
            // toggles code 6 and 1 without ending the press.
            if (bNow != bInside) {
                bInside = bNow;
                m_nSelected = bInside ? 6 : 1;
                RedrawParent(FALSE);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The capture is released only if the bar still owns it; after another window took it,
    // releasing would cancel that window's capture.
    if (BarHoldsCapture(pBar, hBar))
        ::ReleaseCapture();
    m_nPressed = 0;
    m_nSelected = 1;
    // A field taken off its bar, or a bar destroyed meanwhile, is not pressed.
    const BOOL bOnBar = m_pParent == pBar && pBar->GetSafeHwnd() == hBar;
    if (bOnBar)
        RedrawParent(FALSE);
    // The site is told before the references are released, since its handler may remove the field
    // and InternalRelease may then delete it.
    if (bOnBar && bReleased && bInside)
        NotifySite(KIT_EDIT_BUDDYBUTTON);
    pBar->InternalRelease();
    InternalRelease();  // this field may be gone now
}

void CKitControlEdit::TrackSpinButtons(CPoint point)
{
    CKitCommandBar* pBar = m_pParent;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    // As for the buddy button: the field and its bar outlive the loop.
    InternalAddRef();
    pBar->InternalAddRef();
    const HWND hBar = pBar->GetSafeHwnd();
    // The half under the pointer at the press fixes direction and tracked rectangle for the whole
    // loop. Sliding onto the other half pauses the spin and does not reverse it.
    const editmath::Rect spin = ToMath(GetSpinButtonRect());
    const BOOL bUp = editmath::SpinUpperHalf(spin).Contains(point.x, point.y);
    const int nPart = bUp ? 4 : 5;
    const int nDirection = bUp ? +1 : -1;
    const CRect rcTracked = FromMath(bUp ? editmath::SpinUpperHalf(spin) : editmath::SpinLowerHalf(spin));
    m_nPressed = m_nSelected = nPart;
    RedrawParent(FALSE);
    // The first step happens at once; the timer adds more only if the button stays held.
    Spin(1, nDirection);
    pBar->SetCapture();
    pBar->SetTimer(kTimerSpin, kSpinFirstDelay, nullptr);
    DWORD dwHoldStart = ::GetTickCount();
    BOOL bSelected = TRUE;
    BOOL bFirstTick = TRUE;
    while (BarHoldsCapture(pBar, hBar)) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_TIMER && msg.hwnd == hBar && msg.wParam == kTimerSpin) {
            // The step depends on how long the button has been held, measured by an unsigned tick
            // difference that stays correct when GetTickCount wraps. While the pointer is off the
            // half, ticks arrive but do not spin.
            if (bSelected)
                Spin(editmath::SpinStepForHold(::GetTickCount() - dwHoldStart), nDirection);
            if (bFirstTick) {
                bFirstTick = FALSE;
                // Setting the same timer id again replaces its period, so from the second tick on
                // the repeat runs every 100 ms.
                pBar->SetTimer(kTimerSpin, kSpinRepeat, nullptr);
            }
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hBar) {
            const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const BOOL bNow = rcTracked.PtInRect(pt);
            if (bNow != bSelected) {
                bSelected = bNow;
                m_nSelected = bSelected ? nPart : 1;
                // Leaving or entering the half restarts the hold time, so a resumed spin begins
                // with the step for a fresh press.
                dwHoldStart = ::GetTickCount();
                RedrawParent(FALSE);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The saved handle is used because the bar object may have lost its window during the loop,
    // and the timer belongs to the window.
    if (::IsWindow(hBar))
        ::KillTimer(hBar, kTimerSpin);
    m_nPressed = 0;
    if (BarHoldsCapture(pBar, hBar))
        ::ReleaseCapture();
    if (m_pParent == pBar && pBar->GetSafeHwnd() == hBar) {
        RedrawParent(FALSE);
        // A focused field keeps the bar tracking for itself.
        if (pBar->GetType() != barTypePopup && !m_bFocused)
            pBar->SetTrackingMode(trackingOff, FALSE, FALSE);
    }
    pBar->InternalRelease();
    InternalRelease();  // this field may be gone now
}

// ---- settings that follow the bar ----

void CKitControlEdit::OnEnabledChanged()
{
    if (GetEditHwnd() != nullptr) {
        m_pEdit->EnableWindow(GetEnabled() != 0);
        ApplyEditColors();
    }
}

void CKitControlEdit::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    m_dwHideFlags = dwFlags;
    // The window is a separate child of the bar, so hiding the control does not hide it by itself;
    // its visibility is brought into line here before the new layout.
    UpdateEditVisibility();
    DelayLayout();
}

void CKitControlEdit::OnCalcDynamicItems(DWORD dwMode)
{
    SetHideFlags(KitFieldHideFlagsForMode(m_dwHideFlags, dwMode));
}

void CKitControlEdit::SetParent(CKitCommandBar* pParent)
{
    CKitControl::SetParent(pParent);
    // A field without a bar keeps no window. Its text stays in m_text and goes into the next
    // window that SetRect makes.
    if (pParent == nullptr)
        DestroyEditWindow();
}

void CKitControlEdit::OnRemoved()
{
    UpdateEditVisibility();
    if (m_pControls == nullptr)
        DestroyEditWindow();
    CKitControl::OnRemoved();
}

void CKitControlEdit::OnActionChanging(int nProperty)
{
    // First half of a hint change: the old hint is taken out while it can still be recognised.
    // OnActionChanged puts the new one in once the action holds it.
    if (nProperty == kActionHint && GetEditHwnd() != nullptr && IsEditShowingHint())
        SetEditText(CString());
}

void CKitControlEdit::OnActionChanged(int nProperty)
{
    CKitControl::OnActionChanged(nProperty);
    if (nProperty == kActionVisible)
        UpdateEditVisibility();
    // Second half of the hint change. A focused field stays empty here and gets the hint from
    // OnEditKillFocus.
    if (nProperty == kActionHint && GetEditHwnd() != nullptr && !m_bFocused && GetEditText().IsEmpty()) {
        SetEditText(GetEditHint());
        ApplyEditColors();
    }
}

BOOL CKitControlEdit::IsCaptionVisible() const
{
    // On a popup the caption counts as visible even when it is empty. Elsewhere an empty caption
    // is hidden first, then the style decides, and ShowLabel matters only for the styles not
    // listed.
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
        return m_bShowLabel;
    }
}

void CKitControlEdit::Draw(CDC* pDC)
{
    CKitControl::Draw(pDC);
    // The icon sits in the field's left margin, where the window leaves room
    // for it (AdjustEditRect); the field starts after the label.
    const CRect rc = m_rcControl;
    // With a left edge of 10 and a label 50 wide the icon is drawn at 63.
    const int x = rc.left + m_nLabelWidth + 3;
    DrawEditIcon(pDC, x, rc.top + 1, rc.right - 3, rc.bottom - 1);
}

void CKitControlEdit::DrawEditIcon(CDC* pDC, int x, int top, int /*right*/, int bottom)
{
    if (m_nEditIconId <= 0)
        return;
    CKitImageManager* pImages = GetImageManager();
    CKitImageManagerIcon* pIcon = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
    if (pIcon == nullptr)
        return;
    // The icon is centred vertically: between 1 and 21 the middle is 11, so an icon 16 high starts
    // at 3.
    const CPoint pt(x, (top + bottom) / 2 - pIcon->GetHeight() / 2);
    if (GetEnabled())
        pIcon->DrawIconImage(pDC, pt);
    else
        pIcon->DrawIconImageScaled(pDC, pt, pIcon->GetDisabledIcon(), pIcon->GetExtent());
}

void CKitControlEdit::OnEditChanged()
{
    NotifySite(KIT_EDIT_CHANGED);
}

// ---- copy, comparison, state ----

BOOL CKitControlEdit::IsEqual(CKitControl* pOther) const
{
    return CKitControl::IsEqual(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKitControlEdit));
}

void CKitControlEdit::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
    if (!pControl->IsKindOf(RUNTIME_CLASS(CKitControlEdit)))
        return;
    CKitControlEdit* pEdit = static_cast<CKitControlEdit*>(pControl);
    m_dwEditStyle = pEdit->m_dwEditStyle;
    m_bShowLabel = pEdit->m_bShowLabel;
    m_bReadOnly = pEdit->m_bReadOnly;
    // The hint is copied before the text, because SetEditTextOrHint at the end shows the hint if
    // the source had no typed text.
    m_text.SetOwnHint(pEdit->m_text.GetOwnHint());
    SetShellAutoComplete(pEdit->m_dwShellAutoCompleteFlags);
    m_bShowSpinButtons = pEdit->m_bShowSpinButtons;
    m_nTextLimit = pEdit->m_nTextLimit;
    m_nBuddyButtonId = pEdit->m_nBuddyButtonId;
    // Typed text is copied rather than window text, so a source that is showing its hint passes on
    // an empty string.
    SetEditTextOrHint(pEdit->GetTypedText());
}

CKitControl* CKitControlEdit::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

void CKitControlEdit::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControl::ExchangeProperties(pPX);
    const int nSchema = pPX->GetSchema();
    // Each key is exchanged only from the schema that knows it, and a new key needs its own,
    // higher threshold. With schema 9, for example, the hint is exchanged but the edit style is
    // not, and that member keeps its value.
    if (nSchema > 5) {
        ExchangeBoolProperty(pPX, L"HasLabel", m_bShowLabel, FALSE);
        ExchangeIntProperty(pPX, L"Width", m_nWidth, 0);
    }
    if (nSchema > 7)
        ExchangeBoolProperty(pPX, L"ReadOnly", m_bReadOnly, FALSE);
    if (nSchema > 8) {
        ExchangeTextProperty(pPX, L"EditHint", m_text.OwnHint(), L"");
        // The exchange works on an int, so the flags travel through a local and are cast back; the
        // edit style below does the same.
        int nFlags = static_cast<int>(m_dwShellAutoCompleteFlags);
        ExchangeIntProperty(pPX, L"ShellAutoCompleteFlags", nFlags, 0);
        m_dwShellAutoCompleteFlags = static_cast<DWORD>(nFlags);
    }
    if (nSchema > 16) {
        int nStyle = static_cast<int>(m_dwEditStyle);
        ExchangeIntProperty(pPX, L"EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (nSchema > 18)
        ExchangeBoolProperty(pPX, L"ShowSpinButtons", m_bShowSpinButtons, FALSE);
    if (nSchema > 34)
        ExchangeIntProperty(pPX, L"TextLimit", m_nTextLimit, 0);
    if (nSchema > 36)
        ExchangeIntProperty(pPX, L"EditIconId", m_nEditIconId, 0);
    if (nSchema > 37)
        ExchangeIntProperty(pPX, L"BuddyButtonId", m_nBuddyButtonId, 0);
    // Loading changed only the stored flags. The helper is rebuilt here to match them.
    if (pPX->IsLoading())
        SetShellAutoComplete(m_dwShellAutoCompleteFlags);
}
