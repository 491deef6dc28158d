// ComboBox.h: CComboBox, the combo box control, and CComboBoxEx, the
// extended combo box with images. Each member is the message it sends.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

// Turns calls on a combo box into window messages: a typical method packs its arguments into
// WPARAM and LPARAM, sends one message and casts the answer back. The window holds all the state,
// since neither class declares a data member, so a window has to exist before the inline methods
// mean anything. CComboBoxEx inherits the CB_ calls and adds CBEM_ ones for items that are passed
// as COMBOBOXEXITEM structures. The virtual item methods form the second path, in which the
// control calls back into the class to draw, measure, compare or delete its items.
class CEdit;
class CImageList;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Attributes
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    // CB_ERR (-1) when nothing is selected, so test the answer before using it as an index.
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    // Passing -1 clears the selection, and the message then answers CB_ERR although nothing went
    // wrong. The parent gets no CBN_SELCHANGE for a selection made this way.
    int SetCurSel(int nSelect) { return int(SendMessage(CB_SETCURSEL, WPARAM(nSelect))); }
    LCID GetLocale() const { return LCID(SendMessage(CB_GETLOCALE)); }
    LCID SetLocale(LCID nNewLocale) { return LCID(SendMessage(CB_SETLOCALE, nNewLocale)); }
    int GetTopIndex() const { return int(SendMessage(CB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) { return int(SendMessage(CB_SETTOPINDEX, WPARAM(nIndex))); }
    // Reserves memory before a large fill. nBytes is the total for all the strings: 1000 items of
    // 20 characters, terminator included, take 1000 * 20 * 2 = 40000 bytes.
    int InitStorage(int nItems, UINT nBytes) { return int(SendMessage(CB_INITSTORAGE, WPARAM(nItems), nBytes)); }
    void SetHorizontalExtent(UINT nExtent) { SendMessage(CB_SETHORIZONTALEXTENT, nExtent); }
    UINT GetHorizontalExtent() const { return UINT(SendMessage(CB_GETHORIZONTALEXTENT)); }
    int SetDroppedWidth(UINT nWidth) { return int(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
    int GetDroppedWidth() const { return int(SendMessage(CB_GETDROPPEDWIDTH)); }
    // The caller sets pcbi->cbSize to sizeof(COMBOBOXINFO) before the call.
    BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const
    { return BOOL(SendMessage(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi))); }
    BOOL SetMinVisibleItems(int iMinVisible) { return BOOL(SendMessage(CB_SETMINVISIBLE, WPARAM(iMinVisible))); }
    int GetMinVisible() const { return int(SendMessage(CB_GETMINVISIBLE)); }
    BOOL SetCueBanner(LPCWSTR lpszText) { return BOOL(SendMessage(CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(lpszText))); }

    // Start of the edit selection in the low word, end in the high word.
    DWORD GetEditSel() const { return DWORD(SendMessage(CB_GETEDITSEL)); }
    BOOL LimitText(int nMaxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(nMaxChars))); }
    // Both positions are packed into 16-bit halves. SetEditSel(0, -1) sends 0 and 0xFFFF, which
    // selects all the text; a start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    { return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar))); }

    // A bad index answers CB_ERR, which looks the same as a stored value with all bits set.
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    { return int(SendMessage(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData))); }
    // For a bad index the pointer has all its bits set and is not null, so a null test does not
    // detect the error.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }

    // The buffer needs GetLBTextLen(nIndex) + 1 characters: "Red" has length 3 and takes 4 with
    // its terminator.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    { return int(SendMessage(CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText))); }
    // Empty text (and CB_ERR) for a bad index.
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(nIndex))); }

    // Index -1 addresses the selection field. For the list, use index 0 unless the style is
    // CBS_OWNERDRAWVARIABLE, where each item has its own height.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(nIndex), cyItemHeight)); }
    int GetItemHeight(int nIndex) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(nIndex))); }
    // With the extended interface the down arrow opens the list and F4 no longer does.
    int SetExtendedUI(BOOL bExtended = TRUE) { return int(SendMessage(CB_SETEXTENDEDUI, WPARAM(bExtended))); }
    BOOL GetExtendedUI() const { return BOOL(SendMessage(CB_GETEXTENDEDUI)); }
    void GetDroppedControlRect(LPRECT lprect) const
    { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect)); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }

    // Operations
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(bShowIt)); }
    // With CBS_SORT the string goes to its sorted place, so use the returned index for SetItemData
    // instead of assuming the last one.
    int AddString(LPCTSTR lpszString) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int DeleteString(UINT nIndex) { return int(SendMessage(CB_DELETESTRING, nIndex)); }
    // Index -1 appends. Unlike AddString, this does not sort the list, even with CBS_SORT.
    int InsertString(int nIndex, LPCTSTR lpszString)
    { return int(SendMessage(CB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString))); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return int(SendMessage(CB_DIR, attr, reinterpret_cast<LPARAM>(lpszWildCard))); }
    // Matches the beginning of an item without regard to case. The search starts after nStartAfter
    // and wraps round to the top; -1 searches the whole list.
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    { return int(SendMessage(CB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    { return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }
    // Searches as FindString does and selects the match; without a match the current selection
    // stays.
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    { return int(SendMessage(CB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }

    // Clipboard operations on the edit part
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }

    // Owner-drawn combo boxes: called from the reflected WM_DRAWITEM,
    // WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// DeleteItem(int) below hides the base class's virtual DeleteItem(LPDELETEITEMSTRUCT) for callers
// that hold a CComboBoxEx; the virtual one still works through the base.
class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    CComboBoxEx() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Items: each returns what its CBEM_ message answers (index or -1).
    int DeleteItem(int iIndex) { return int(SendMessage(CBEM_DELETEITEM, WPARAM(iIndex))); }
    // The caller sets iItem and the mask bits of the fields it wants. For text it also supplies
    // pszText and cchTextMax.
    BOOL GetItem(COMBOBOXEXITEM* pCBItem) { return BOOL(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    int InsertItem(const COMBOBOXEXITEM* pCBItem)
    { return int(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem) { return BOOL(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }

    // The combo box and edit children (temporary objects unless attached).
    CComboBox* GetComboBoxCtrl();
    CEdit* GetEditCtrl();
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(CBEM_GETEXTENDEDSTYLE)); }
    // Only the styles named in dwExMask change; a mask of 0 applies dwExStyles as a whole.
    DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles)
    { return DWORD(SendMessage(CBEM_SETEXTENDEDSTYLE, dwExMask, dwExStyles)); }
    BOOL HasEditChanged() { return BOOL(SendMessage(CBEM_HASEDITCHANGED)); }
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
};
