// ListCtrl.cpp: CListCtrl creation and the members that fill structures.
#include "platform/ui/ListCtrl.h"

#include "platform/core/Debug.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTipCtrl.h"

// Creates the list-view control and packs plain arguments into the structures its LVM_ messages
// take. The shorter InsertItem, SetItemData and SetCheck forms feed fuller ones, where a mask
// tells the control which fields to read. Windows and image lists that the control answers with
// are wrapped through FromHandle and stay the property of others; CreateDragImage instead gives
// the caller a new list to own. Selected items are walked with a POSITION that holds an index plus
// one.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registers the list-view class, without which the window could not be created.
    AfxInitCommonControls(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_LISTVIEW_CLASSES);
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEWW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST,
        WPARAM(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The answer is the previous list of that type. Without LVS_SHAREIMAGELISTS the control
    // destroys its lists along with itself, so a CImageList that also owns the handle must be
    // detached first.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST,
        WPARAM(nImageListType), reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

CToolTipCtrl* CListCtrl::GetToolTips() const
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS))));
}

CToolTipCtrl* CListCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(
        SendMessage(LVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip->GetSafeHwnd())))));
}

CEdit* CListCtrl::GetEditControl() const
{
    // The edit control exists only while a label is being edited.
    return static_cast<CEdit*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam)
{
    LVITEM item = {};
    // Fields not named in nMask are ignored, which lets callers pass 0 or null for them.
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return SetItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam)
{
    // iSubItem stays 0, as an insertion must name the item itself; text for other columns is set
    // afterwards.
    LVITEM item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    // In a sorted list the new index can differ from nItem, so use the answer.
    return InsertItem(&item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    // LVM_GETITEMTEXT takes the item number in wParam and needs no mask, so iItem and mask stay
    // zero.
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = nLen;
    item.pszText = lpszText;
    return int(SendMessage(LVM_GETITEMTEXT, WPARAM(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control answers the length it copied; a full buffer may mean the
    // text was cut, so grow until it fits.
    CString text;
    for (int size = 256;; size *= 2) {
        int copied = GetItemText(nItem, nSubItem, text.GetBuffer(size), size);
        text.ReleaseBuffer(copied);
        // With size 256, a copy of 255 characters fills the buffer and is tried again at 512,
        // while 254 is complete. Growth stops at 1 << 20, so longer text comes back cut.
        if (copied < size - 1 || size >= (1 << 20))
            return text;
    }
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszText);
    return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // Zeroed so that a failed GetItem answers 0, which looks the same as an item whose stored data
    // is 0.
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return DWORD_PTR(item.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, LPARAM(dwData));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item = {};
    item.state = nState;
    // Bits outside nMask keep their present value; to clear a state, name it in nMask and leave it
    // out of nState.
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

// The state image index sits in bits 12 to 15: 0x2000 shifts down to 2 and gives 1 (checked),
// 0x1000 gives 0.
BOOL CListCtrl::GetCheck(int nItem) const
{
    // The state image index 2 is the checked box, 1 the empty one.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) != 0;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // Adding one lets item 0 be a non-null position, while GetNextItem's -1 for no selection
    // becomes null.
    return reinterpret_cast<POSITION>(INT_PTR(1 + GetNextItem(-1, LVNI_SELECTED)));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int item = int(reinterpret_cast<INT_PTR>(pos)) - 1;
    // The next item is looked up before this one is returned, so the caller may deselect it. With
    // items 0 and 3 selected, pos goes 1, 4, null. Deleting the returned item shifts later indexes
    // and leaves pos one too high.
    pos = reinterpret_cast<POSITION>(INT_PTR(1 + GetNextItem(item, LVNI_SELECTED)));
    return item;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part (an LVIR_ code) from left before overwriting the rectangle
    // with the answer.
    lpRect->left = LONG(nCode);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // Here too the rectangle carries input: the column index goes in top and the LVIR_ code in
    // left.
    ref.top = iSubItem;
    ref.left = nArea;
    return BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(iItem), reinterpret_cast<LPARAM>(&ref)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    // The answer is -1 when no item is hit; the flags then tell where the point lies.
    int item = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const
{
    // A count of -1 means all columns, as counted by the header control; piArray must have room
    // for that many.
    if (iCount == -1) {
        CHeaderCtrl* header = GetHeaderCtrl();
        iCount = header ? int(header->SendMessage(HDM_GETITEMCOUNT)) : 0;
    }
    return BOOL(SendMessage(LVM_GETCOLUMNORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // -1 means not given: leaving the bit out of the mask lets the control use its own default,
    // instead of a literal width or subitem of -1.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    // The list must have the focus before LVM_EDITLABEL is sent. The edit control is destroyed
    // when editing ends, so do not keep the pointer.
    return static_cast<CEdit*>(CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, WPARAM(nItem)))));
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_CREATEDRAGIMAGE,
        WPARAM(nItem), reinterpret_cast<LPARAM>(lpPoint)));
    if (hImageList == nullptr)
        return nullptr;
    auto* pImageList = new CImageList;
    // LVM_CREATEDRAGIMAGE makes a new list that the caller must destroy, hence an owning object
    // rather than FromHandle. Deleting the returned object destroys the list.
    pImageList->Attach(hImageList);
    return pImageList;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn list's class must draw its rows.
    ASSERT(FALSE);
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only drawing is handled here; other reflected messages take the base class's path.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // pResult may be null when the sender wants no result.
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
