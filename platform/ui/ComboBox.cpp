// ComboBox.cpp: CComboBox and CComboBoxEx creation, item text and owner
// drawing.
#include "platform/ui/ComboBox.h"

#include "platform/core/Debug.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"

// Wraps the COMBOBOX and ComboBoxEx window classes. Owner-draw requests enter through
// OnChildNotify, and the virtual DrawItem, MeasureItem, CompareItem and DeleteItem are the places
// for a derived class to answer them. CComboBoxEx has its window class registered before creating
// a window, and later asks the control by message for its inner combo box, edit control and image
// list.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int length = GetLBTextLen(nIndex);
    // A bad index gives CB_ERR (-1), which must not be used as a buffer length; the caller gets an
    // empty string instead.
    if (length == CB_ERR) {
        rString.Empty();
        return;
    }
    // The length leaves out the terminating null, for which GetBufferSetLength adds room: "Red"
    // has length 3 and needs 4 characters.
    GetLBText(nIndex, rString.GetBufferSetLength(length));
    rString.ReleaseBuffer();
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn combo box's class must draw its items.
    ASSERT(FALSE);
}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // Owner-drawn combo boxes with variable heights must measure their items.
    ASSERT(FALSE);
}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    // Sorted owner-drawn combo boxes must compare their items.
    ASSERT(FALSE);
    // Zero means equal, so without an override no item sorts before another.
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Nothing to free by default.
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw messages are tried first; whatever the helper does not take goes on to CWnd.
    if (AfxReflectOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Must come before creation, which fails while the window class is unregistered.
    AfxInitCommonControls(ICC_USEREX_CLASSES);
    return CWnd::Create(WC_COMBOBOXEXW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CComboBoxEx::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID)
{
    AfxInitCommonControls(ICC_USEREX_CLASSES);
    // WS_CHILD is added here, whereas Create hands its style on unchanged.
    return CWnd::CreateEx(dwExStyle, WC_COMBOBOXEXW, nullptr, dwStyle | WS_CHILD, rect,
        pParentWnd, nID);
}

CComboBox* CComboBoxEx::GetComboBoxCtrl()
{
    return static_cast<CComboBox*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL))));
}

CEdit* CComboBoxEx::GetEditCtrl()
{
    return static_cast<CEdit*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(CBEM_GETEDITCONTROL))));
}

CImageList* CComboBoxEx::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
}

CImageList* CComboBoxEx::SetImageList(CImageList* pImageList)
{
    // The reply is the image list used before, so the caller can restore it.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_SETIMAGELIST, 0,
        reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}
