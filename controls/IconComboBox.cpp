// IconComboBox.cpp: the icon combo boxes and the icon list box (see
// IconComboBox.h).
#include "controls/IconComboBox.h"

#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ImageList.h"

// Draws the items of two combo boxes and a list box, and ties each item to its picture through the
// item data. In the combo boxes the data points to a heap record with the icon and its key:
// AddIcon makes it, the drawing and key lookups read it through ItemOf, and DeleteItem frees it.
// In the list box the data is an index into an image list owned elsewhere, with -1 for no image.
// DDX_IconComboKey carries the selected key between a dialog variable and a combo box.
IMPLEMENT_DYNAMIC(CSmallIconComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CLargeIconComboBox, CSmallIconComboBox)
IMPLEMENT_DYNAMIC(CIconListBox, CListBox)

// ---- CSmallIconComboBox -------------------------------------------------------------

int CSmallIconComboBox::AddIcon(int nIndex, UINT nIconId)
{
    // Loaded without LR_SHARED, so the icon belongs to this control and has to be destroyed by it.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIconId), IMAGE_ICON,
        32, 32, LR_DEFAULTCOLOR));
    if (icon == nullptr)
        return -1;
    const int index = InsertString(nIndex, L"");
    // A negative result means that no item exists to own the icon, so it is released here.
    if (index < 0) {
        ::DestroyIcon(icon);
        return index;
    }
    // From here the item owns the record and its icon until DeleteItem.
    SetItemDataPtr(index, new IconItem{icon, static_cast<int>(nIconId)});
    return index;
}

const CSmallIconComboBox::IconItem* CSmallIconComboBox::ItemOf(ULONG_PTR itemData)
{
    // Zero means that no record was set, and -1 is what GetItemData returns on failure; neither
    // may be dereferenced.
    if (itemData == 0 || itemData == static_cast<ULONG_PTR>(-1))
        return nullptr;
    return reinterpret_cast<const IconItem*>(itemData);
}

int CSmallIconComboBox::GetSelectedKey() const
{
    const int selected = GetCurSel();
    if (selected < 0)
        return 0;
    // An item without a record gives 0 too, so 0 cannot serve as a key that is told apart from
    // "nothing selected".
    const IconItem* item = ItemOf(GetItemData(selected));
    return item != nullptr ? item->nKey : 0;
}

int CSmallIconComboBox::SelectByKey(int nKey)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const IconItem* item = ItemOf(GetItemData(i));
        if (item != nullptr && item->nKey == nKey) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

// 34 is the 32-pixel icon plus one pixel above and below, matching the offset of 1 in
// DrawListItem.
void CSmallIconComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kItemHeight;
}

// Runs for each item that goes away, whether removed singly or with the whole control, so this is
// the one place where records are freed.
void CSmallIconComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (const IconItem* item = ItemOf(lpDeleteItemStruct->itemData)) {
        ::DestroyIcon(item->hIcon);
        delete item;
    }
    CComboBox::DeleteItem(lpDeleteItemStruct);
}

void CSmallIconComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // Index -1 addresses the selection field and not the list items; 18 leaves one pixel around a
    // 16-pixel icon.
    SetItemHeight(-1, kSmallFieldHeight);
}

void CSmallIconComboBox::DrawListItem(LPDRAWITEMSTRUCT dis)
{
    const RECT& rc = dis->rcItem;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    // The background is filled when a selected item is drawn or when the selection changes. The
    // icon is drawn afterwards each time, because the fill covers it.
    if (selected && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        ::FillRect(dis->hDC, &rc, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    else if (!selected && (dis->itemAction & ODA_SELECT))
        ::FillRect(dis->hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (const IconItem* item = ItemOf(dis->itemData))
        ::DrawIconEx(dis->hDC, rc.left + 1, rc.top + 1, item->hIcon, 32, 32, 0, nullptr, DI_NORMAL);
}

void CSmallIconComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The closed field comes through the same call as the list items and is told apart by this
    // flag; it shows the icon scaled to 16 × 16.
    if (dis->itemState & ODS_COMBOBOXEDIT) {
        ::FillRect(dis->hDC, &dis->rcItem, ::GetSysColorBrush(COLOR_HOTLIGHT));
        if (const IconItem* item = ItemOf(dis->itemData))
            ::DrawIconEx(dis->hDC, dis->rcItem.left + 1, dis->rcItem.top + 1, item->hIcon, 16, 16, 0, nullptr,
                DI_NORMAL);
        return;
    }
    DrawListItem(dis);
}

// ---- CLargeIconComboBox -------------------------------------------------------------

void CLargeIconComboBox::PreSubclassWindow()
{
    CSmallIconComboBox::PreSubclassWindow();
    // Must follow the base call, which sets the field to the small height; the last value set is
    // the one that counts.
    SetItemHeight(-1, kItemHeight);
}

void CLargeIconComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (dis->itemState & ODS_COMBOBOXEDIT) {
        ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        if (const IconItem* item = ItemOf(dis->itemData))
            ::DrawIconEx(dis->hDC, dis->rcItem.left, dis->rcItem.top, item->hIcon, 16, 16, 0, nullptr, DI_NORMAL);
        return;
    }
    DrawListItem(dis);
}

void AFXAPI DDX_IconComboKey(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // Only a permanently attached object can pass the cast; CLargeIconComboBox passes as a derived
    // class.
    auto* combo = dynamic_cast<CSmallIconComboBox*>(CWnd::FromHandlePermanent(hWnd));
    if (combo == nullptr)
        return;  // the control is not attached to an icon combo box object
    // Saving without a selection stores 0, and loading a key that no item has leaves the selection
    // as it is.
    if (pDX->m_bSaveAndValidate)
        value = combo->GetSelectedKey();
    else
        combo->SelectByKey(value);
}

// ---- CIconListBox --------------------------------------------------------------------

int CIconListBox::AddString(LPCTSTR lpszItem)
{
    // The index returned is used for the data, since a sorted list box may place the text
    // anywhere. New items would otherwise hold 0, which is a valid image index.
    const int result = CListBox::AddString(lpszItem);
    if (result >= 0)
        SetItemData(result, static_cast<DWORD_PTR>(-1));
    return result;
}

int CIconListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    const int result = CListBox::InsertString(nIndex, lpszItem);
    if (result >= 0)
        SetItemData(result, static_cast<DWORD_PTR>(-1));
    return result;
}

void CIconListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kItemHeight;
}

void CIconListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const RECT rc = dis->rcItem;
    // An empty list box that has the focus asks for item -1; there is only a focus rectangle to
    // draw.
    if (static_cast<int>(dis->itemID) < 0) {
        if (dis->itemAction & ODA_FOCUS)
            ::DrawFocusRect(dis->hDC, &rc);
        return;
    }
    RECT text = rc;
    RECT highlight = rc;
    // With an image list the text and the highlight start 16 pixels further right, so the image
    // keeps its own background.
    if (m_pImageList != nullptr) {
        text.left += kImageWidth;
        highlight.left += kImageWidth;
    }
    text.top += 2;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    if (selected && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        ::FillRect(dis->hDC, &highlight, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    else if (!selected && (dis->itemAction & ODA_SELECT))
        ::FillRect(dis->hDC, &highlight, ::GetSysColorBrush(COLOR_WINDOW));
    // DrawFocusRect inverts, so the same call draws the rectangle when focus arrives and removes
    // it when focus leaves.
    if (dis->itemAction & ODA_FOCUS)
        ::DrawFocusRect(dis->hDC, &rc);
    const int oldMode = ::SetBkMode(dis->hDC, TRANSPARENT);
    COLORREF color = ::GetSysColor(COLOR_WINDOWTEXT);
    if (selected)
        color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (dis->itemState & ODS_DISABLED)
        color = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldColor = ::SetTextColor(dis->hDC, color);
    // The cast to int turns the all-ones marker back into -1 on 64-bit builds as well.
    const int image = static_cast<int>(dis->itemData);
    if (m_pImageList != nullptr && image != -1)
        ::ImageList_Draw(m_pImageList->GetSafeHandle(), image, dis->hDC, rc.left, rc.top, ILD_NORMAL);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (GetStyle() & LBS_USETABSTOPS)
        format |= DT_EXPANDTABS;
    CString label;
    GetText(static_cast<int>(dis->itemID), label);
    // The first DrawTextW only fits this copy to the text's size, and the second draws inside it.
    RECT measured = text;
    ::DrawTextW(dis->hDC, label.GetString(), label.GetLength(), &measured, format | DT_CALCRECT);
    ::DrawTextW(dis->hDC, label.GetString(), label.GetLength(), &measured, format);
    ::SetTextColor(dis->hDC, oldColor);
    ::SetBkMode(dis->hDC, oldMode);
}
