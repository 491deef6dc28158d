// IconComboBox.h: owner-drawn selection controls that show icons —
// CSmallIconComboBox and CLargeIconComboBox (items are icons with a numeric
// key, no text), DDX_IconComboKey, and CIconListBox (texts, optionally after
// an image of an image list).
#pragma once

#include <windows.h>

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

class CDataExchange;
class CImageList;

class CSmallIconComboBox : public CComboBox {
    DECLARE_DYNAMIC(CSmallIconComboBox)
public:
    // The record behind each item, owned by the control.
    struct IconItem {
        HICON hIcon;
        int nKey;  // the icon's resource id
    };
    static constexpr int kItemHeight = 34;
    static constexpr int kSmallFieldHeight = 18;

    CSmallIconComboBox() = default;

    // Inserts an item showing the 32 × 32 icon resource nIconId at nIndex;
    // its index, or -1 (nothing added) when the icon does not load.
    int AddIcon(int nIndex, UINT nIconId);
    // The selected item's key; 0 without a selection.
    int GetSelectedKey() const;
    // Selects the first item with the key; its index, or -1 (selection kept).
    int SelectByKey(int nKey);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

protected:
    void PreSubclassWindow() override;
    static const IconItem* ItemOf(ULONG_PTR itemData);
    // Fills the list part of an item and draws its 32 × 32 icon.
    void DrawListItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

class CLargeIconComboBox : public CSmallIconComboBox {
    DECLARE_DYNAMIC(CLargeIconComboBox)
public:
    CLargeIconComboBox() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
};

// Saving: value := the combo box's selected key; loading: selects the key.
void AFXAPI DDX_IconComboKey(CDataExchange* pDX, int nIDC, int& value);

class CIconListBox : public CListBox {
    DECLARE_DYNAMIC(CIconListBox)
public:
    static constexpr int kItemHeight = 16;
    static constexpr int kImageWidth = 16;

    CIconListBox() = default;

    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CImageList* m_pImageList = nullptr;  // not owned; set by the owner
};
