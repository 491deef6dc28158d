// KitCommandBarAccessible.cpp: a bar's accessible object — its controls as
// children, names, roles, states, locations and hit tests — and WM_GETOBJECT.
#include "toolkit/commandbars/KitCommandBar.h"

#include <oleacc.h>

#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"

namespace {
// IID_IAccessible from the import library is unusable in a static build.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
} // namespace

// Answers accessibility queries about a command bar and the controls on it. OnGetObject hands out
// the bar's object or a control's, and the GetAccessible methods, AccessibleLocation and
// AccessibleHitTest supply what is asked of it. Those that take a child id resolve it here: id 0
// is the bar itself, and id n is the control at index n - 1, so 3 means GetControl(2). A null
// return is therefore ambiguous, and callers must read phr: S_OK means the bar, E_INVALIDARG an id
// with no control.
CKitControl* CKitCommandBar::ControlFromChild(VARIANT varChild, HRESULT* phr) const
{
    const long nChild = GetChildIndex(&varChild);
    *phr = S_OK;
    if (nChild == 0)
        return nullptr;
    CKitControl* pControl = nChild > 0 ? GetControl(nChild - 1) : nullptr;
    if (pControl == nullptr)
        *phr = E_INVALIDARG;
    return pControl;
}

HRESULT CKitCommandBar::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (ppdispParent == nullptr)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    CKitCommandBar* pParentBar = GetParentCommandBar();
    if (pParentBar != nullptr) {
        // An open popup's parent is the control that opened it, found through the parent bar's
        // popped-up index. If that index yields no control, the window object below serves
        // instead.
        CKitControl* pOwner = pParentBar->GetControl(pParentBar->GetPopupedIndex());
        if (pOwner != nullptr) {
            *ppdispParent = pOwner->GetIDispatch();
            (*ppdispParent)->AddRef();
            return S_OK;
        }
    }
    // Without a window there is no parent to offer: the out pointer stays null and S_FALSE says
    // so.
    if (GetSafeHwnd() == nullptr)
        return S_FALSE;
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), kIidAccessible,
        reinterpret_cast<void**>(ppdispParent));
}

HRESULT CKitCommandBar::GetAccessibleChildCount(long* pcountChildren)
{
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = GetControlCount();
    return S_OK;
}

HRESULT CKitCommandBar::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    HRESULT hr;
    CKitControl* pControl = ControlFromChild(varChild, &hr);
    // Tests the pointer rather than hr, so id 0, which resolves to the bar with S_OK, is refused
    // here too.
    if (pControl == nullptr)
        return E_INVALIDARG;
    *ppdispChild = pControl->GetIDispatch();
    (*ppdispChild)->AddRef();
    return S_OK;
}

// The string comes from SysAllocString, so the caller owns it and must free it.
HRESULT CKitCommandBar::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (pszName == nullptr)
        return E_INVALIDARG;
    HRESULT hr;
    CKitControl* pControl = ControlFromChild(varChild, &hr);
    if (FAILED(hr))
        return hr;
    CString strName = m_strTitle;
    if (pControl != nullptr) {
        strName = pControl->GetCaption();
        // Mnemonic marks are not part of the spoken name: caption "&Save" with shortcut "Ctrl+S"
        // gives "Save", a tab, then "Ctrl+S".
        strName.Remove(L'&');
        if (!pControl->GetShortcutText().IsEmpty())
            strName += L"\t" + pControl->GetShortcutText();
    }
    *pszName = ::SysAllocString(strName.GetString());
    return S_OK;
}

HRESULT CKitCommandBar::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (pvarRole == nullptr)
        return E_INVALIDARG;
    HRESULT hr;
    CKitControl* pControl = ControlFromChild(varChild, &hr);
    if (FAILED(hr))
        return hr;
    ::VariantInit(pvarRole);
    pvarRole->vt = VT_I4;
    // A control reports the menu item role whatever the type of bar; only the bar's own role
    // depends on m_barType.
    if (pControl != nullptr)
        pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
    else
        pvarRole->lVal = m_barType == barTypeMenuBar ? ROLE_SYSTEM_MENUBAR
            : m_barType == barTypePopup              ? ROLE_SYSTEM_MENUPOPUP
                                                     : ROLE_SYSTEM_TOOLBAR;
    return S_OK;
}

HRESULT CKitCommandBar::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (pvarState == nullptr)
        return E_INVALIDARG;
    HRESULT hr;
    CKitControl* pControl = ControlFromChild(varChild, &hr);
    if (FAILED(hr))
        return hr;
    ::VariantInit(pvarState);
    pvarState->vt = VT_I4;
    // Visibility is read from the bar's window, so a hidden or windowless bar marks its controls
    // invisible as well.
    long state = (GetSafeHwnd() == nullptr || !IsWindowVisible()) ? STATE_SYSTEM_INVISIBLE : 0;
    if (pControl != nullptr) {
        state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        // The hot control stands in for keyboard focus and selection, so at most the control at
        // m_nHotControl carries these flags.
        if (pControl->GetIndex() == m_nHotControl)
            state |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_SELECTED;
    }
    pvarState->lVal = state;
    return S_OK;
}

HRESULT CKitCommandBar::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
    VARIANT varChild)
{
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr)
        return E_INVALIDARG;
    HRESULT hr;
    CKitControl* pControl = ControlFromChild(varChild, &hr);
    if (FAILED(hr))
        return hr;
    if (GetSafeHwnd() == nullptr)
        return E_FAIL;
    CRect rc;
    GetWindowRect(&rc);
    if (pControl != nullptr) {
        // The control's rectangle is in client coordinates, while callers expect screen ones, as
        // GetWindowRect already gives for the bar.
        CRect rcControl = pControl->GetRect();
        ClientToScreen(&rcControl);
        rc = rcControl;
    }
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKitCommandBar::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChild);
    if (GetSafeHwnd() == nullptr)
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    CRect rc;
    GetWindowRect(&rc);
    // A miss leaves the variant empty. PtInRect excludes the right and bottom edges.
    if (!rc.PtInRect(pt))
        return S_FALSE;
    // The controls' hit test works in client coordinates, so the point is converted only after the
    // screen comparison above.
    ScreenToClient(&pt);
    CKitControl* pControl = m_pControls->HitTest(pt);
    if (pControl != nullptr) {
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = pControl->GetIDispatch();
        pvarChild->pdispVal->AddRef();
    } else {
        // A point on the bar but on no control, such as a gap between them, belongs to the bar
        // itself.
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
    }
    return S_OK;
}

LRESULT CKitCommandBar::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Object ids such as OBJID_CLIENT are negative 32-bit values; the cast drops the upper half of
    // a 64-bit lParam so that they compare equal.
    const LONG nObject = static_cast<LONG>(lParam);
    if (nObject == OBJID_CLIENT || nObject == OBJID_MENU)
        return LresultFromObject(kIidAccessible, wParam, &m_xAccessible);
    // A positive id is matched against the controls' command ids, not their positions; if several
    // share an id, the first one answers.
    if (nObject >= 1 && nObject <= 0xFFFFFE) {
        for (int i = 0; i < GetControlCount(); ++i) {
            CKitControl* pControl = GetControl(i);
            if (pControl->GetId() == nObject)
                return LresultFromObject(kIidAccessible, wParam, pControl->GetIDispatch());
        }
    }
    return Default();
}
