// KitListBase.h: CKitListBase, what the toolkit adds to a platform list
// control in report view — cell colours (own, per row, sort column), the sort
// column kept in step with the toolkit header's arrow, minimum and maximum
// column widths, locked columns, automatic column sizing, saved column widths,
// flicker-free painting and small column and row operations. It is not a
// window: it works on an owner list control handed to it once.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/ui/ListCtrl.h"
#include "toolkit/controls/KitHeaderCtrl.h"

class CKitListBase {
public:
    // One coloured row; colours stay with the row index, not the item.
    struct ROWCOLOR {
        int iRow;
        COLORREF crBack;
        COLORREF crText;
    };

    CKitListBase();
    virtual ~CKitListBase();
    CKitListBase(const CKitListBase&) = delete;
    CKitListBase& operator=(const CKitListBase&) = delete;

    // ---- Virtual operations ------------------------------------------------------
    virtual int SetSortColumn(int nCol, BOOL bAscending);
    virtual int GetStoredColumnWidth(int nCol);
    virtual void RestoreColumnWidth(int nCol);
    virtual void RestoreColumnWidths();
    virtual void SaveColumnWidths();
    virtual void AutoSizeColumn(int nCol = -1);
    virtual void EnableColumnWidthSaving(LPCTSTR lpszSection = nullptr, LPCTSTR lpszEntry = nullptr,
        LPCTSTR lpszDefault = nullptr);
    virtual BOOL AttachHeader(BOOL bBoldFont = FALSE);
    // The hook through which a derived list sorts its rows when a heading is
    // clicked; the base sorts nothing.
    virtual BOOL SortByColumn(int nCol, BOOL bAscending);
    virtual void SetListExtendedStyle(DWORD dwExStyle);
    virtual DWORD GetListExtendedStyle();
    virtual void SetColumnsLocked(BOOL bLocked);
    virtual int HitTestCell(CPoint point, int* pColumn = nullptr);
    virtual int AddColumn(LPCTSTR lpszHeading, int nWidth = -1, int nFormat = LVCFMT_LEFT);
    virtual BOOL BuildColumns(int nCols, int* pWidths, LPCTSTR* pHeadings);
    virtual BOOL BuildColumnsFromResources(int nCols, int* pWidths, int* pStringIds);
    virtual int GetColumnCount();
    virtual int CopyRow(int nFrom, int nTo);
    virtual BOOL MoveRow(int nFrom, int nTo);
    virtual ROWCOLOR* FindRowColor(int iRow);
    virtual BOOL ModifyListExtendedStyle(DWORD dwRemove, DWORD dwAdd);
    virtual BOOL InitializeList();
    virtual BOOL OnListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // ---- Operations --------------------------------------------------------------------
    void ColorRow(int iRow, COLORREF crText, COLORREF crBack, BOOL bRedraw = TRUE);
    void ColorRow(const ROWCOLOR& rc, BOOL bRedraw = TRUE);
    void UseCustomColors(bool bUse) { m_bCustomColors = bUse; }
    void UseRowColors(bool bUse) { m_bRowColors = bUse; }
    void UseSortColors(bool bUse) { m_bSortColors = bUse; }
    void SetCustomBackColor(COLORREF clr) { m_crCustomBack = clr; }
    void SetCustomTextColor(COLORREF clr) { m_crCustomText = clr; }
    void SetSortColors(COLORREF clrText, COLORREF clrBack) { m_crSortText = clrText; m_crSortBack = clrBack; }
    void UseToolkitFont(bool bUse) { m_bUseToolkitFont = bUse; }
    void SetMinimumColumnWidth(int nWidth) { m_nMinColWidth = nWidth; }
    int GetMinimumColumnWidth() const { return m_nMinColWidth; }
    int GetMaximumColumnWidth() const { return m_nMaxColWidth; }
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    BOOL AreColumnsLocked() const { return m_bColumnsLocked; }
    COLORREF GetCustomTextColor() const;
    COLORREF GetCustomBackColor() const;
    COLORREF GetSortTextColor() const;
    COLORREF GetSortBackColor() const;
    INT_PTR GetRowColorCount() const { return m_listRowColors.GetCount(); }
    CHeaderCtrl* GetHeaderCtrl() const;
    CKitHeaderCtrl* GetToolkitHeader() const;
    CKitHeaderCtrl& GetEmbeddedHeader() { return m_wndHeader; }
    void SetOwnerList(CListCtrl* pListCtrl) { m_pListCtrl = pListCtrl; }
    void RefreshMetrics();

    // Message parts the list control's handlers call.
    void OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListPaint();
    LRESULT OnListPrintClient(WPARAM wParam, LPARAM lParam);
    void OnListDestroy();
    void OnListSettingChange();

protected:
    // The platform's own notification handling of the owner list.
    virtual BOOL DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) = 0;
    BOOL HasOwnerWindow() const;
    BOOL IsReportView() const;
    HWND HeaderWindow() const;
    int ColumnWidth(int nCol) const;

public:
    int m_nMinColWidth;
    int m_nMaxColWidth;
    int m_nSortColumn;
    bool m_bUseToolkitFont;
    bool m_bSaveColumnWidths;
    bool m_bCustomColors;
    bool m_bRowColors;
    bool m_bSortColors;
    bool m_bSortAscending;
    bool m_bColumnsLocked;
    CString m_strSection;
    CString m_strEntry;
    CString m_strDefault;
    COLORREF m_crCustomText;
    COLORREF m_crCustomBack;
    COLORREF m_crSortText;
    COLORREF m_crSortBack;
    CList<ROWCOLOR, const ROWCOLOR&> m_listRowColors;
    CKitHeaderCtrl m_wndHeader;
    CListCtrl* m_pListCtrl;
};
