// KitControlAccessible.cpp: a control's accessible object — its parent bar,
// the bar it opens, name, role, state, access key, location, hit test and
// default action.
#include "toolkit/commandbars/KitControl.h"

#include <oleacc.h>

#include "toolkit/commandbars/KeyboardTipMath.h"
#include "toolkit/commandbars/KitCommandBar.h"

namespace {
// Child 0 is the control itself; anything else is not ours.
bool IsSelf(VARIANT& varChild)
{
    // Works on the caller's by-value copy of the VARIANT; the reference parameter only avoids a
    // second copy. Index 0 is the value of CHILDID_SELF.
    return CKitAccessible::GetChildIndex(&varChild) == 0;
}

// The caption as it is read out: a mnemonic "&" goes, a doubled one stays
// as the one ampersand it stands for.
CString WithoutMnemonics(const CString& strCaption)
{
    CString strOut;
    const int length = strCaption.GetLength();
    for (int i = 0; i < length; ++i) {
        if (strCaption[i] != L'&') {
            strOut += strCaption[i];
            continue;
        }
        // The bound check covers a caption that ends in a single "&", which is dropped. "Save &&
        // E&xit" comes out as "Save & Exit", and "&&&File" as "&File": the first pair gives one
        // ampersand and the third is a marker.
        if (i + 1 < length && strCaption[i + 1] == L'&') {
            strOut += L'&';
            // Steps over the second ampersand of the pair; otherwise the loop would meet it again
            // and could read it as a new marker.
            ++i;
        }
    }
    return strOut;
}

// The caller owns the returned BSTR and frees it with SysFreeString. An empty text still yields a
// zero-length BSTR and S_OK, so a null result means that the allocation failed.
HRESULT ReturnText(const CString& str, BSTR* pszOut)
{
    *pszOut = ::SysAllocString(str.GetString());
    return *pszOut != nullptr ? S_OK : E_OUTOFMEMORY;
}
} // namespace

// The character counts only if bMarked is set. A caption without a marker gives an empty string,
// which the keyboard shortcut method passes on as a success.
CString AFXAPI CKitControl::GetMnemonicText(const CString& strCaption)
{
    bool bMarked = false;
    const wchar_t ch = keytipmath::AccessCharacter(strCaption.GetString(), &bMarked);
    return bMarked ? CString(ch) : CString();
}

// The out pointer is cleared before the parent test, so a caller never sees a stale value after
// E_FAIL. On success the AddRef gives the caller a reference of its own to release.
HRESULT CKitControl::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (ppdispParent == nullptr)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    if (m_pParent == nullptr)
        return E_FAIL;
    *ppdispParent = m_pParent->GetIDispatch();
    (*ppdispParent)->AddRef();
    return S_OK;
}

// Has to agree with GetAccessibleChild: the opened bar is the single possible child, and it has
// index 1.
HRESULT CKitControl::GetAccessibleChildCount(long* pcountChildren)
{
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = GetCommandBar() != nullptr ? 1 : 0;
    return S_OK;
}

HRESULT CKitControl::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    if (GetChildIndex(&varChild) == 1 && GetCommandBar() != nullptr) {
        *ppdispChild = GetCommandBar()->GetIDispatch();
        (*ppdispChild)->AddRef();
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT CKitControl::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (pszName == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    // The shortcut follows the caption after a tab, as in menu text: caption "&Open" with shortcut
    // "Ctrl+O" reads "Open", tab, "Ctrl+O". Without a shortcut no tab is added.
    CString strName = WithoutMnemonics(GetCaption());
    CString strShortcut = GetShortcutText();
    if (!strShortcut.IsEmpty())
        strName += L"\t" + strShortcut;
    return ReturnText(strName, pszName);
}

HRESULT CKitControl::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (pszDescription == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    return ReturnText(GetDescription(), pszDescription);
}

HRESULT CKitControl::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    // The role depends on the kind of bar, so a control without a parent window gets an error
    // rather than a default role.
    if (pvarRole == nullptr || !IsSelf(varChild) || m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarRole);
    pvarRole->vt = VT_I4;
    const int barType = m_pParent->GetType();
    if (barType == barTypeNormal || barType == 3)
        pvarRole->lVal = GetCommandBar() != nullptr ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON;
    else
        pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
    return S_OK;
}

HRESULT CKitControl::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (pvarState == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    ::VariantInit(pvarState);
    pvarState->vt = VT_I4;
    long state = STATE_SYSTEM_FOCUSABLE;
    // Focus is reported from the bar's selection, not from IsFocused, so the highlighted item
    // counts as the focused one.
    if (m_nSelected != 0)
        state |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    // The tests run left to right, so the window is queried only once the parent and its handle
    // are known to exist.
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr || !m_pParent->IsWindowVisible() ||
        !IsVisible(0))
        state |= STATE_SYSTEM_INVISIBLE;
    if (GetEnabled() == 0)
        state |= STATE_SYSTEM_UNAVAILABLE;
    // Any nonzero value counts as checked, not just 1.
    if (GetChecked() != 0)
        state |= STATE_SYSTEM_CHECKED;
    if (GetPressed())
        state |= STATE_SYSTEM_PRESSED;
    if (GetCommandBar() != nullptr)
        state |= STATE_SYSTEM_HASPOPUP;
    pvarState->lVal = state;
    return S_OK;
}

HRESULT CKitControl::GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    if (pszKeyboardShortcut == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    return ReturnText(GetMnemonicText(GetCaption()), pszKeyboardShortcut);
}

// S_FALSE with the VARIANT left untouched means there is nothing to report; the highlighted item
// shows up through GetAccessibleState instead.
HRESULT CKitControl::GetAccessibleFocus(VARIANT* /*pvarChild*/)
{
    return S_FALSE;
}

HRESULT CKitControl::GetAccessibleSelection(VARIANT* /*pvarChildren*/)
{
    return S_FALSE;
}

HRESULT CKitControl::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (pszDefaultAction == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    return ReturnText(CString(L"Click"), pszDefaultAction);
}

HRESULT CKitControl::AccessibleSelect(long /*flagsSelect*/, VARIANT varChild)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    // The selection flags are ignored: each request makes this item the hot one. Without a parent
    // window nothing happens, yet the call still succeeds.
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr) {
        m_pParent->SetTrackingMode(TRUE, FALSE, TRUE);
        m_pParent->SetHotIndex(m_nIndex, TRUE);
    }
    return S_OK;
}

HRESULT CKitControl::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
    VARIANT varChild)
{
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr || !IsSelf(varChild))
        return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    // A hidden control succeeds with the four zeros set above, so callers must read an empty
    // rectangle as "not on screen".
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr || !IsVisible(0))
        return S_OK;
    // ClientToScreen rewrites its argument, so a copy is converted and m_rcControl stays in client
    // coordinates. With the client origin at x = 200, a left edge of 10 becomes 210 and the width
    // is unchanged.
    CRect rc = m_rcControl;
    m_pParent->ClientToScreen(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKitControl::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChild);
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    CRect rcWindow;
    m_pParent->GetWindowRect(&rcWindow);
    // This test needs screen coordinates, so it must come before ScreenToClient changes pt in
    // place.
    if (!rcWindow.PtInRect(pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    m_pParent->ScreenToClient(&pt);
    // The VARIANT already names the control, so inside the bar only the return value tells a hit
    // from a miss. PtInRect leaves out the right and bottom edges: for a control from 10 to 50, x
    // = 49 hits and x = 50 does not.
    return m_rcControl.PtInRect(pt) ? S_OK : S_FALSE;
}

HRESULT CKitControl::AccessibleDoDefaultAction(VARIANT varChild)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    // Takes the same route as a keyboard click, so what happens is decided by the subclass's
    // OnClick.
    OnClick(TRUE, CPoint(0, 0));
    return S_OK;
}
