// KitCommandBarEditCtrl.cpp: the edit windows of fields on bars — creation
// (rich edit or system EDIT), IME state, cut/copy/paste commands and their
// popup-bar menu, and the bound window's reports to its CKitControlEdit.
#include "toolkit/commandbars/KitCommandBarEditCtrl.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {
const UINT kIdEditCopy = 0xE122;
const UINT kIdEditCut = 0xE123;
const UINT kIdEditPaste = 0xE125;

BOOL IsEditCommand(UINT nID)
{
    return nID == kIdEditCopy || nID == kIdEditCut || nID == kIdEditPaste;
}
} // namespace

const KitRichEditLibrary& AFXAPI GetRichEditLibrary()
{
    // Kept for the life of the process: edit windows of its class may live
    // until the very end.
    static const KitRichEditLibrary library = [] {
        KitRichEditLibrary lib;
        if ((lib.Module = ::LoadLibraryW(L"RICHED20.DLL")) != nullptr) {
            lib.ClassName = L"RichEdit20W";
            lib.IsRichEdit20 = TRUE;
        } else if ((lib.Module = ::LoadLibraryW(L"RICHED32.DLL")) != nullptr) {
            lib.ClassName = L"RICHEDIT";
        }
        return lib;
    }();
    return library;
}

// ---- CKitCommandBarEditCtrl ----

BEGIN_MESSAGE_MAP(CKitCommandBarEditCtrl, CEdit)
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnImeStartComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnImeEndComposition)
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_MESSAGE(WM_EDIT_ISINBAREDIT, OnIsInBarEdit)
END_MESSAGE_MAP()

BOOL CKitCommandBarEditCtrl::CreateEdit(DWORD dwStyle, CKitCommandBar* pParent)
{
    const KitRichEditLibrary& lib = GetRichEditLibrary();
    BOOL bCreated;
    if (lib.Module != nullptr) {
        bCreated = CWnd::CreateEx(0, lib.ClassName, L"", dwStyle, CRect(0, 0, 0, 0), pParent, 0);
        if (bCreated) {
            m_bRichEdit = TRUE;
            m_bRichEdit20 = lib.IsRichEdit20;
            SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
            SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO);
        }
    } else {
        bCreated = CEdit::Create(dwStyle, CRect(0, 0, 0, 0), pParent, 0);
    }
    if (!bCreated)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, 0);
    return TRUE;
}

CString CKitCommandBarEditCtrl::ReadText() const
{
    CString strText;
    if (m_hWnd == nullptr)
        return strText;
    if (!m_bRichEdit) {
        GetWindowText(strText);
        return strText;
    }
    GETTEXTLENGTHEX length = {GTL_DEFAULT, 1200};
    const LRESULT nLength = ::SendMessageW(m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    if (nLength <= 0)
        return strText;
    GETTEXTEX get = {};
    get.cb = static_cast<DWORD>(nLength * 2 + 2);
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    // The copy ends with a zero; its length is taken from there (the count
    // answered is not the same on every rich-edit version).
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
    ::SendMessageW(m_hWnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = L'\0';
    strText = buffer.data();
    return strText;
}

void CKitCommandBarEditCtrl::ReplaceText(const CString& strText, BOOL bQuiet)
{
    const BOOL bIgnore = m_bIgnoreChange;
    // Emptied first without a report, so that a loud change reports once.
    m_bIgnoreChange = TRUE;
    SetWindowText(L"");
    m_bIgnoreChange = bQuiet || bIgnore;
    SetWindowText(strText);
    m_bIgnoreChange = bIgnore;
}

void CKitCommandBarEditCtrl::ApplyCharFormat(CHARFORMAT2W& format)
{
    if (m_hWnd == nullptr || !m_bRichEdit)
        return;
    format.cbSize = m_bRichEdit20 ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW);
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(format.crBackColor));
}

BOOL CKitCommandBarEditCtrl::HandleEditingKey(UINT nChar, LPARAM lParam)
{
    const BOOL bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const BOOL bEditing = nChar == VK_BACK || (nChar >= 0x21 && nChar <= 0x2E) ||
        (bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z'));
    if (!bEditing || m_hWnd == nullptr)
        return FALSE;
    MSG msg = {m_hWnd, WM_KEYDOWN, nChar, lParam};
    const BOOL bHanding = m_bHandingEditingKey;
    m_bHandingEditingKey = TRUE;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    m_bHandingEditingKey = bHanding;
    return TRUE;
}

BOOL CKitCommandBarEditCtrl::IsCommandEnabled(UINT nID) const
{
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // A rich edit's selection may take in the closing paragraph mark, which
    // is no text: only what lies within the text counts.
    const int nLength = GetWindowTextLength();
    const BOOL bSelection = std::min(nStart, nLength) != std::min(nEnd, nLength);
    const BOOL bWritable = (GetStyle() & ES_READONLY) == 0 && IsWindowEnabled();
    switch (nID) {
    case kIdEditCopy:
        return bSelection;
    case kIdEditCut:
        return bSelection && bWritable;
    case kIdEditPaste:
        return bWritable && ::IsClipboardFormatAvailable(CF_TEXT);
    default:
        return FALSE;
    }
}

void CKitCommandBarEditCtrl::ExecuteCommand(UINT nID)
{
    if (nID == kIdEditCopy)
        SendMessage(WM_COPY);
    else if (nID == kIdEditCut)
        SendMessage(WM_CUT);
    else if (nID == kIdEditPaste)
        SendMessage(WM_PASTE);
}

BOOL CKitCommandBarEditCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsEditCommand(nID) && pHandlerInfo == nullptr) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(IsCommandEnabled(nID));
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            ExecuteCommand(nID);
            return TRUE;
        }
    }
    return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CKitCommandBarEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (lParam == 0 && IsEditCommand(nID)) {
        ExecuteCommand(nID);
        return TRUE;
    }
    return CEdit::OnCommand(wParam, lParam);
}

BOOL CKitCommandBarEditCtrl::ShowEditContextMenu(CKitControl* pControl, CPoint point)
{
    // Without the platform's command strings the window's own right-button
    // handling runs.
    CString strCut;
    if (m_hWnd == nullptr || !CKitResourceManager::Instance()->LoadString(&strCut, kIdEditCut) || strCut.IsEmpty())
        return FALSE;
    CKitCommandBar* pBar = pControl != nullptr ? pControl->GetParent() : nullptr;
    CKitPopupBar* pPopup = ::CreatePopupBarObject(pBar != nullptr ? pBar->GetSite() : nullptr);
    if (pPopup == nullptr)
        return FALSE;
    // The menu's loop dispatches other windows' messages, which may take the
    // field off its bar or destroy the bar. The field owns this window
    // object: both it and the bar stay alive until the menu is over.
    if (pControl != nullptr)
        pControl->InternalAddRef();
    if (pBar != nullptr)
        pBar->InternalAddRef();

    // The focused field holds a lock that keeps the bar's hot control; the
    // menu must follow the pointer meanwhile.
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    const BOOL bUnlocked = pMouse->GetLockCount() > 0;
    if (bUnlocked)
        pMouse->UnlockMouseMove();
    // The select-all that focusing posted applies now, so that the menu's
    // commands see the selection the operator will see.
    MSG msg;
    if (::PeekMessageW(&msg, m_hWnd, EM_SETSEL, EM_SETSEL, PM_REMOVE))
        SetSel(0, -1);

    for (const UINT nID : {kIdEditCut, kIdEditCopy, kIdEditPaste})
        if (CKitControl* pItem = pPopup->GetControls()->Add(ControlTypeButton, static_cast<int>(nID)))
            pItem->SetEnabled(IsCommandEnabled(nID));
    pPopup->m_bHideCaret = FALSE;  // the caret stays in the field while the menu shows

    UINT nFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RECURSE;
    const BOOL bRightToLeft =
        pBar != nullptr && pBar->GetSafeHwnd() != nullptr && (pBar->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)) != 0;
    if (bRightToLeft)
        nFlags |= TPM_RIGHTALIGN;
    const int nCommand = TrackPopupBar(pPopup, nFlags, point.x, point.y, this);
    if (nCommand > 0 && m_hWnd != nullptr)
        ExecuteCommand(static_cast<UINT>(nCommand));

    // The field's lock comes back (a field that lost the focus meanwhile has
    // given its own up already).
    if (bUnlocked)
        pMouse->LockMouseMove();
    pPopup->InternalRelease();
    if (pBar != nullptr) {
        if (pBar->GetSafeHwnd() != nullptr) {
            pBar->Redraw();
            pBar->UpdateWindow();
        }
        pBar->InternalRelease();
    }
    if (pControl != nullptr)
        pControl->InternalRelease();  // may delete this window object: nothing follows
    return TRUE;
}

LRESULT CKitCommandBarEditCtrl::OnImeStartComposition(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT lResult = Default();
    m_bComposing = TRUE;
    return lResult;
}

LRESULT CKitCommandBarEditCtrl::OnImeEndComposition(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT lResult = Default();
    m_bComposing = FALSE;
    return lResult;
}

void CKitCommandBarEditCtrl::OnKillFocus(CWnd* /*pNewWnd*/)
{
    Default();
    m_bComposing = FALSE;
}

void CKitCommandBarEditCtrl::OnPaint()
{
    Default();
    if (!m_bMakeOpaque)
        return;
    // On a composited frame the window's own painting leaves alpha 0.
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CWnd* pParent = GetParent();
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CKitCommandBar)))
        return;
    if (CKitPaintManager* pPaintManager = static_cast<CKitCommandBar*>(pParent)->GetPaintManager())
        pPaintManager->MakeOpaque(&dc, rc);
}

LRESULT CKitCommandBarEditCtrl::OnIsInBarEdit(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 1;
}

// ---- CKitControlEditCtrl ----

BEGIN_MESSAGE_MAP(CKitControlEditCtrl, CKitCommandBarEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

LRESULT CKitControlEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CKitCommandBar* pBar = m_pControl != nullptr ? m_pControl->GetParent() : nullptr;
    // A key that came through the thread's keyboard hook has been offered
    // to the bar there already, and an editing key the bar (or the field
    // control) hands to this window comes from there: offered again it would
    // be handled twice, or come round for ever.
    const BOOL bOffered = message == WM_KEYDOWN &&
        (m_bHandingEditingKey || CKitKeyboardManager::IsKeyAlreadyDispatched(wParam, lParam));
    if (pBar != nullptr && !bOffered) {
        const HWND hWnd = m_hWnd;
        LRESULT lResult = 0;
        if (pBar->OnHookMessage(hWnd, message, wParam, lParam, lResult) == 1)
            return lResult;
        // The bar's handling may have closed the bar, and this window with it.
        if (!::IsWindow(hWnd))
            return 0;
    }
    return CKitCommandBarEditCtrl::WindowProc(message, wParam, lParam);
}

void CKitControlEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pControl != nullptr && m_pControl->IsCustomizeMode())
        return;
    if (m_pControl != nullptr)
        m_pControl->OnEditSetFocus(pOldWnd);
    Default();
    SetSel(0, 0);
    SendMessage(EM_SCROLLCARET);
    // All text selected once the click that focused the field is over.
    PostMessage(EM_SETSEL, 0, -1);
}

void CKitControlEditCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CKitCommandBarEditCtrl::OnKillFocus(pNewWnd);
    if (m_pControl != nullptr)
        m_pControl->OnEditKillFocus();
}

void CKitControlEditCtrl::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_RETURN && ::GetFocus() == m_hWnd && m_pControl != nullptr) {
        m_pControl->OnExecute();
        return;
    }
    Default();
}

void CKitControlEditCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    if (m_pControl != nullptr && m_pControl->IsCustomizeMode()) {
        if (m_pControl->IsCustomizeDragAllowed())
            m_pControl->OnClick(FALSE, CPoint(0, 0));
        return;
    }
    Default();
}

void CKitControlEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    // Hot tracking goes on over the field.
    CWnd* pBar = GetParent();
    if (pBar == nullptr || m_pControl == nullptr)
        return;
    MapWindowPoints(pBar, &point, 1);
    pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CKitControlEditCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pControl == nullptr) {
        Default();
        return;
    }
    if (m_pControl->IsCustomizeMode()) {
        if (CWnd* pBar = GetParent()) {
            MapWindowPoints(pBar, &point, 1);
            pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        }
        return;
    }
    m_pControl->SetFocused(TRUE);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!ShowEditContextMenu(m_pControl, screen))
        Default();
}

void CKitControlEditCtrl::OnContextMenu(CWnd* /*pWnd*/, CPoint /*pos*/) {}

BOOL CKitControlEditCtrl::OnEditChange()
{
    if (m_pControl == nullptr)
        return FALSE;
    m_pControl->MarkTextStale();
    if (::GetFocus() == m_hWnd && !m_bIgnoreChange)
        m_pControl->OnEditChanged();
    SetMargins(0, 0);
    m_pControl->ApplyEditColors();
    return TRUE;
}

void CKitControlEditCtrl::OnDestroy()
{
    // The text outlives the window in the control's cache.
    if (m_pControl != nullptr) {
        m_pControl->MarkTextStale();
        m_pControl->GetEditText();
    }
    Default();
}
