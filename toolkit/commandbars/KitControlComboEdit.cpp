// KitControlComboEdit.cpp: the combo's edit window (its reports to the combo:
// focus, changes, Enter, the pointer) and the shell's auto-complete on an
// edit window (CKitControlComboBoxAutoCompleteWnd), which the edit field
// uses too.
#include "toolkit/commandbars/KitControlCombo.h"

#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitInputManagers.h"

// ---- CKitControlComboBoxEditCtrl ----

BEGIN_MESSAGE_MAP(CKitControlComboBoxEditCtrl, CKitCommandBarEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
    ON_MESSAGE(WM_KIT_COMBO_CLOSEDROPDOWN, OnCloseDropDown)
END_MESSAGE_MAP()

void CKitControlComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    // In customize mode the focus message stops here: the edit's own handling is skipped and the
    // combo isn't told, so clicking a box while arranging bars starts no text entry.
    if (m_pComboBox != nullptr && m_pComboBox->IsCustomizeMode())
        return;
    if (m_pComboBox != nullptr)
        m_pComboBox->OnEditSetFocus(pOldWnd);
    Default();
    // Brings the start of a long text into view before everything is selected.
    SetSel(0, 0);
    SendMessage(EM_SCROLLCARET);
    // All text selected once the click that focused the box is over.
    PostMessage(EM_SETSEL, 0, -1);
}

// The base class finishes first, so the combo's OnEditKillFocus runs after the edit's own handling
// of the loss.
void CKitControlComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CKitCommandBarEditCtrl::OnKillFocus(pNewWnd);
    if (m_pComboBox != nullptr)
        m_pComboBox->OnEditKillFocus();
}

void CKitControlComboBoxEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    // Hot tracking goes on over the box.
    CWnd* pBar = GetParent();
    if (pBar == nullptr || m_pComboBox == nullptr)
        return;
    // The bar reads the point in its own client coordinates. With the edit at (40, 3) in the bar,
    // a pointer at (10, 5) is sent on as (50, 8).
    MapWindowPoints(pBar, &point, 1);
    pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CKitControlComboBoxEditCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    // In customize mode the press never reaches the edit, so it sets no caret and starts no
    // selection; it becomes a click on the combo if dragging is allowed, and is dropped otherwise.
    if (m_pComboBox != nullptr && m_pComboBox->IsCustomizeMode()) {
        if (m_pComboBox->IsCustomizeDragAllowed())
            m_pComboBox->OnClick(FALSE, CPoint(0, 0));
        return;
    }
    Default();
}

void CKitControlComboBoxEditCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pComboBox == nullptr) {
        Default();
        return;
    }
    CKitCommandBar* pBar = m_pComboBox->GetParent();
    // While customizing, the right click belongs to the bar, in bar coordinates, and the text menu
    // below is not offered.
    if (m_pComboBox->IsCustomizeMode()) {
        if (pBar != nullptr) {
            MapWindowPoints(pBar, &point, 1);
            pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        }
        return;
    }
    // An open drop-down is closed through the bar before the menu comes up; index -1 names no
    // popup.
    if (m_pComboBox->IsPopupOpen() && pBar != nullptr)
        pBar->SetPopupedIndex(-1);
    m_pComboBox->SetFocused(TRUE);
    CPoint screen = point;
    ClientToScreen(&screen);
    // The edit's default handling runs only when no context menu was shown.
    if (!ShowEditContextMenu(m_pComboBox, screen))
        Default();
}

// Empty on purpose: OnRButtonDown already shows the menu, and passing this message on would let
// the edit control open its own as well.
void CKitControlComboBoxEditCtrl::OnContextMenu(CWnd* /*pWnd*/, CPoint /*pos*/) {}

void CKitControlComboBoxEditCtrl::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    // Enter is consumed here and executes the combo; other keys go on to the edit.
    if (nChar == VK_RETURN && ::GetFocus() == m_hWnd && m_pComboBox != nullptr) {
        m_pComboBox->OnExecute();
        return;
    }
    Default();
}

void CKitControlComboBoxEditCtrl::OnDestroy()
{
    // The text outlives the window in the combo's cache.
    if (m_pComboBox != nullptr) {
        // The order matters: marking the cache stale makes GetEditText read the window again,
        // which still exists during WM_DESTROY.
        m_pComboBox->MarkTextStale();
        m_pComboBox->GetEditText();
    }
    Default();
}

// TRUE ends the notification here; without a combo, FALSE lets it travel on to the parent window.
BOOL CKitControlComboBoxEditCtrl::OnEditChange()
{
    if (m_pComboBox == nullptr)
        return FALSE;
    m_pComboBox->MarkTextStale();
    // Only a change made while the edit has the focus, and not flagged to be ignored, is reported
    // as an edit. Other changes still make the cached text stale.
    if (::GetFocus() == m_hWnd && !m_bIgnoreChange)
        m_pComboBox->OnEditChanged();
    SetMargins(0, 0);
    m_pComboBox->ApplyEditColors();
    return TRUE;
}

// Posted from CallWndProc, so the drop-down closes after the hook has returned and not in the
// middle of the shell showing its window.
LRESULT CKitControlComboBoxEditCtrl::OnCloseDropDown(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pComboBox != nullptr)
        if (CKitCommandBar* pDropDown = m_pComboBox->GetCommandBar())
            pDropDown->ExitTracking();
    return 0;
}

// ---- CKitControlComboBoxAutoCompleteWnd ----

namespace {

// The auto-complete object whose hook runs, and the thread's hook.
CKitControlComboBoxAutoCompleteWnd* g_pActiveAutoComplete = nullptr;
HHOOK g_hCallWndProcHook = nullptr;

// The class of the shell's suggestion window.
const wchar_t kSuggestionClass[] = L"Auto-Suggest Dropdown";

} // namespace

// Without this, the hook procedure could go on using a destroyed object through
// g_pActiveAutoComplete.
CKitControlComboBoxAutoCompleteWnd::~CKitControlComboBoxAutoCompleteWnd()
{
    SetupKeyboardHook(FALSE);
}

HRESULT CKitControlComboBoxAutoCompleteWnd::Setup(HWND hEdit, DWORD dwFlags)
{
    m_hwndEdit = hEdit;
    HMODULE hShell = ::LoadLibraryW(L"shlwapi.dll");
    if (hShell == nullptr)
        return E_FAIL;
    typedef HRESULT(WINAPI * SHAutoCompleteProc)(HWND, DWORD);
    auto pfn = reinterpret_cast<SHAutoCompleteProc>(
        reinterpret_cast<void*>(::GetProcAddress(hShell, "SHAutoComplete")));
    const HRESULT hr = pfn != nullptr ? pfn(hEdit, dwFlags) : E_FAIL;
    ::FreeLibrary(hShell);
    return hr;
}

void CKitControlComboBoxAutoCompleteWnd::SetupKeyboardHook(BOOL bSetup)
{
    if (bSetup) {
        // The first object to ask keeps the hook. If A holds it, B's request does nothing, and B's
        // later release leaves A's hook running because of the owner check below.
        if (g_hCallWndProcHook == nullptr) {
            g_hCallWndProcHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &CallWndProc, nullptr, ::GetCurrentThreadId());
            CKitKeyboardManager::GetInstance()->AddClient(this);
            g_pActiveAutoComplete = this;
        }
        return;
    }
    if (g_pActiveAutoComplete == this) {
        if (g_hCallWndProcHook != nullptr)
            ::UnhookWindowsHookEx(g_hCallWndProcHook);
        CKitKeyboardManager::ForgetClient(this);
        g_hCallWndProcHook = nullptr;
        g_pActiveAutoComplete = nullptr;
    }
    // Runs for an object without the hook too, so its suggestion window doesn't stay registered
    // with the mouse manager.
    TrackSuggestions(nullptr);
}

void CKitControlComboBoxAutoCompleteWnd::TrackSuggestions(HWND hWnd)
{
    // The early return keeps adding and removing paired: one object has at most one window
    // registered, and the old one goes before the new one comes.
    if (m_hwndSuggestions == hWnd)
        return;
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    if (m_hwndSuggestions != nullptr)
        pMouse->RemoveTrustedWindow(m_hwndSuggestions);
    m_hwndSuggestions = hWnd;
    // Clicks in the suggestions leave the bars' menus open.
    if (hWnd != nullptr)
        pMouse->AddTrustedWindow(hWnd);
}

LRESULT CALLBACK CKitControlComboBoxAutoCompleteWnd::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CKitControlComboBoxAutoCompleteWnd* pActive = g_pActiveAutoComplete;
    const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // This message is sent before a window's position or visibility changes, and its flags tell
    // whether a show or a hide is coming.
    if (nCode == HC_ACTION && pActive != nullptr && pMsg != nullptr && pMsg->message == WM_WINDOWPOSCHANGING) {
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(pMsg->lParam);
        // Two states: with a window tracked, only the hiding of that same window counts; with
        // none, any window about to show is checked by its class name.
        if (pActive->m_hwndSuggestions != nullptr) {
            if (pMsg->hwnd == pActive->m_hwndSuggestions && pPos != nullptr && (pPos->flags & SWP_HIDEWINDOW) != 0)
                pActive->TrackSuggestions(nullptr);
        } else if (pPos != nullptr && (pPos->flags & SWP_SHOWWINDOW) != 0) {
            wchar_t className[256] = {};
            ::GetClassNameW(pMsg->hwnd, className, 255);
            if (wcscmp(className, kSuggestionClass) == 0) {
                pActive->TrackSuggestions(pMsg->hwnd);
                ::PostMessageW(pActive->m_hwndEdit, WM_KIT_COMBO_CLOSEDROPDOWN, 0, 0);
            }
        }
    }
    return ::CallNextHookEx(g_hCallWndProcHook, nCode, wParam, lParam);
}

BOOL CKitControlComboBoxAutoCompleteWnd::PreviewKeyDown(UINT nChar)
{
    // With Alt held the keys are left alone, so combinations such as Alt+Down are not taken by the
    // suggestions.
    if (m_hwndSuggestions == nullptr || (::GetKeyState(VK_MENU) & 0x8000) != 0)
        return FALSE;
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN)
        return FALSE;
    // The suggestion list is the second child of the window's first child.
    const HWND hFirst = ::GetWindow(m_hwndSuggestions, GW_CHILD);
    const HWND hList = hFirst != nullptr ? ::GetWindow(::GetWindow(hFirst, GW_CHILD), GW_HWNDNEXT) : nullptr;
    if (hList == nullptr)
        return FALSE;
    // The key is replayed as a message made up for the list, and the result tells whether it was
    // processed.
    MSG msg = {hList, WM_KEYDOWN, nChar, 0};
    return ::IsDialogMessageW(hList, &msg);
}

void CKitControlComboBoxAutoCompleteWnd::HideAutoComplete()
{
    // The handle isn't cleared here: hiding sends WM_WINDOWPOSCHANGING with SWP_HIDEWINDOW, and
    // CallWndProc then ends the tracking while the hook runs.
    if (m_hwndSuggestions != nullptr)
        ::ShowWindow(m_hwndSuggestions, SW_HIDE);
}

int CKitControlComboBoxAutoCompleteWnd::OnHookMessage(HWND /*hWnd*/, UINT nMessage, WPARAM& /*wParam*/,
    LPARAM& /*lParam*/, LRESULT& /*lResult*/)
{
    // Answers 2 for the wheel while a suggestion window is tracked and 0 for everything else; the
    // message's arguments stay unchanged.
    return nMessage == WM_MOUSEWHEEL && m_hwndSuggestions != nullptr ? 2 : 0;
}
