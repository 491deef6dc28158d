// KitControlGalleryAccessible.cpp: the gallery's entries as tooltips and as
// accessible children (child id = index + 1; the gallery is a list, its
// entries list items).
#include "toolkit/commandbars/KitControlGallery.h"

#include <oleacc.h>

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/controls/KitToolTipContext.h"

namespace {

// Child index 0 stands for the gallery itself, which the entry methods below pass on to the popup
// base. Past that test, child index minus 1 is the entry's index.
bool IsSelf(VARIANT& varChild) { return CKitAccessible::GetChildIndex(&varChild) == 0; }

// Allocates the text as a BSTR, which by COM rules the receiver frees with SysFreeString. pszOut
// is written unchecked, so callers must have rejected a null pointer first.
HRESULT ReturnText(const CString& str, BSTR* pszOut)
{
    *pszOut = ::SysAllocString(str.GetString());
    return *pszOut != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// ---- tooltips ----

INT_PTR CKitControlGallery::OnToolHitTest(CPoint point, TOOLINFO* pTI)
{
    CKitGalleryItemSet* pItems = GetItems();
    // The answer is -1 when the gallery shows as a button or has no item set, 0 when the point
    // meets no entry, and the entry's tooltip id otherwise.
    if (IsShownAsButton() || pItems == nullptr)
        return -1;
    CRect rc;
    const int nIndex = HitTestItem(point, &rc);
    CKitGalleryEntry* pEntry = GetItem(nIndex);
    if (pEntry == nullptr)
        return 0;
    const int nId = pEntry->GetToolTipId();
    // Without a TOOLINFO or a parent bar nothing is filled in, but the id is still returned. The
    // entry's own rectangle goes along, so the tip belongs to that entry and not to the whole
    // gallery.
    if (pTI != nullptr && m_pParent != nullptr)
        CKitToolTipContext::FillToolInfoEx(pTI, m_pParent->GetSafeHwnd(), rc, static_cast<UINT_PTR>(nId),
            pEntry->m_strToolTip, pEntry->m_strDescription, pEntry->m_strToolTip, pItems->m_pImageManager);
    return nId;
}

// ---- accessible entries ----

HRESULT CKitControlGallery::GetAccessibleChildCount(long* pcountChildren)
{
    // As a button the gallery presents no entries, so this and the other accessibility methods
    // answer as a plain popup control would.
    if (IsShownAsButton())
        return CKitControlPopup::GetAccessibleChildCount(pcountChildren);
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = GetItemCount();
    return S_OK;
}

HRESULT CKitControlGallery::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (IsShownAsButton())
        return CKitControlPopup::GetAccessibleChild(varChild, ppdispChild);
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    // Entries are simple elements of the gallery, not objects of their own.
    return GetItem(GetChildIndex(&varChild) - 1) != nullptr ? S_FALSE : E_INVALIDARG;
}

// An entry's name is its caption without the mnemonic marks, so "&Red" is read as "Red". An entry
// whose caption is empty after that is named by its tooltip.
HRESULT CKitControlGallery::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::GetAccessibleName(varChild, pszName);
    CKitGalleryEntry* pEntry = GetItem(GetChildIndex(&varChild) - 1);
    if (pszName == nullptr || pEntry == nullptr)
        return E_INVALIDARG;
    CString strName = pEntry->GetCaption();
    strName.Remove(L'&');
    if (strName.IsEmpty())
        strName = pEntry->m_strToolTip;
    return ReturnText(strName, pszName);
}

// The gallery's own role is answered here and not by the popup base, because it must report a list
// while its entries are shown.
HRESULT CKitControlGallery::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (IsShownAsButton())
        return CKitControlPopup::GetAccessibleRole(varChild, pvarRole);
    if (pvarRole == nullptr)
        return E_INVALIDARG;
    // Child 0 passes without an entry lookup. Child 3, for example, is valid only if entry 2
    // exists.
    const long nChild = GetChildIndex(&varChild);
    if (nChild != 0 && GetItem(nChild - 1) == nullptr)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = nChild == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
}

HRESULT CKitControlGallery::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::GetAccessibleState(varChild, pvarState);
    const int nIndex = GetChildIndex(&varChild) - 1;
    CKitGalleryEntry* pEntry = GetItem(nIndex);
    if (pvarState == nullptr || pEntry == nullptr)
        return E_INVALIDARG;
    // The hot entry counts as the focused one and a checked entry as the selected one, so a single
    // entry can carry both states.
    long nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (nIndex == m_nHotItem)
        nState |= STATE_SYSTEM_FOCUSED;
    if (IsItemChecked(pEntry))
        nState |= STATE_SYSTEM_SELECTED;
    pvarState->vt = VT_I4;
    pvarState->lVal = nState;
    return S_OK;
}

HRESULT CKitControlGallery::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
    if (pszDefaultAction == nullptr || GetItem(GetChildIndex(&varChild) - 1) == nullptr)
        return E_INVALIDARG;
    return ReturnText(L"Click", pszDefaultAction);
}

HRESULT CKitControlGallery::AccessibleSelect(long flagsSelect, VARIANT varChild)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::AccessibleSelect(flagsSelect, varChild);
    const int nIndex = GetChildIndex(&varChild) - 1;
    if (GetItem(nIndex) == nullptr)
        return E_INVALIDARG;
    // Selecting goes through SelectItem, the same call the default action makes, so both requests
    // have the same effect on an entry.
    SelectItem(nIndex);
    return S_OK;
}

HRESULT CKitControlGallery::AccessibleDoDefaultAction(VARIANT varChild)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::AccessibleDoDefaultAction(varChild);
    const int nIndex = GetChildIndex(&varChild) - 1;
    if (GetItem(nIndex) == nullptr)
        return E_INVALIDARG;
    SelectItem(nIndex);
    return S_OK;
}

HRESULT CKitControlGallery::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
    VARIANT varChild)
{
    if (IsShownAsButton() || IsSelf(varChild))
        return CKitControlPopup::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
    const int nIndex = GetChildIndex(&varChild) - 1;
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr ||
        GetItem(nIndex) == nullptr || m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return E_INVALIDARG;
    // The entry's rectangle is in the bar's client coordinates, while accessibility clients expect
    // screen coordinates. The last two results are a width and a height, not a right and bottom
    // edge.
    CRect rc = GetItemDrawRect(nIndex);
    m_pParent->ClientToScreen(&rc);
    *pxLeft = rc.left, *pyTop = rc.top, *pcxWidth = rc.Width(), *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKitControlGallery::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (IsShownAsButton())
        return CKitControlPopup::AccessibleHitTest(xLeft, yTop, pvarChild);
    if (pvarChild == nullptr || m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return E_INVALIDARG;
    CPoint point(xLeft, yTop);
    // The reverse of AccessibleLocation: the screen point becomes a client point before it is
    // compared with the control's rectangle.
    m_pParent->ScreenToClient(&point);
    // A point outside the gallery is answered with an empty variant and S_FALSE, the accHitTest
    // convention for no hit.
    pvarChild->vt = VT_EMPTY;
    if (!m_rcControl.PtInRect(point))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    // Entry 2 gives child 3, and a miss of -1 gives 0.
    pvarChild->lVal = HitTestItem(point) + 1;  // 0: the gallery itself
    return S_OK;
}
