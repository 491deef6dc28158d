// KitControlKinds.h: the small control kinds of command bars — labels, an
// image from the bar's image manager, markup labels, check boxes, radio
// buttons, hyperlinks and the cell selector — and the list placeholders
// (tool bars of the site, OLE verbs, recent files, open windows, workspace
// actions) that expand into temporary controls before every layout
// (KitControlLists.cpp), with FormatMenuNumber for the numbered entries.
#pragma once

#include "toolkit/commandbars/KitControlButton.h"

class CKitMarkupUIElement;

// The text of a numbered list entry: every "&" doubled, then "&%i %s" for 1
// to 9, "1&0 %s" for 10, "%i %s" above and the doubled text alone for 0.
CString AFXAPI FormatMenuNumber(const CString& strText, int nNumber);

// Passive text; never selected.
class CKitControlLabel : public CKitControl {
    DECLARE_DYNCREATE(CKitControlLabel)
public:
    CKitControlLabel();
    int GetSelected() const override { return 0; }
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
};

// The image of the bar's image manager whose id is the control's id, in its
// own size.
class CKitControlBitmap : public CKitControlLabel {
    DECLARE_DYNCREATE(CKitControlBitmap)
public:
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;

protected:
    CKitImageManagerIcon* GetBitmapImage() const;
};

// A label whose caption is markup; a caption that does not parse shows as
// plain text.
class CKitControlMarkupLabel : public CKitControlLabel {
    DECLARE_DYNCREATE(CKitControlMarkupLabel)
public:
    ~CKitControlMarkupLabel() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnCaptionChanged() override;
    CKitMarkupUIElement* GetMarkupElement() const { return m_pMarkupElement; }

protected:
    // The element's context gets the bar's regular font and the colour
    // (-1 keeps the colour it has).
    void SetMarkupFont(COLORREF clrText);

    CKitMarkupUIElement* m_pMarkupElement = nullptr;
};

// A button drawn with a check mark; Space clicks it.
class CKitControlCheckBox : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlCheckBox)
public:
    CKitControlCheckBox();
    BOOL IsFocused() const override { return GetSelected(); }
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
};

// A button drawn with a radio mark; Space clicks it.
class CKitControlRadioButton : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlRadioButton)
public:
    CKitControlRadioButton();
    BOOL IsFocused() const override { return GetSelected(); }
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
};

// A link: its caption in link colours; executing opens its tooltip text
// (an address or a file) with the shell.
class CKitControlHyperlink : public CKitControl {
    DECLARE_DYNCREATE(CKitControlHyperlink)
public:
    CKitControlHyperlink();
    ~CKitControlHyperlink() override;
    void OnExecute() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseMove(CPoint point) override;

protected:
    HCURSOR m_hHandCursor;
};

// A grid of cells picked by dragging from the top-left cell (a table size,
// say); dragging past the edge with the button down grows the grid up to
// ItemsMax. Tells the site 0x1006 when the selection changes.
class CKitControlSelector : public CKitControl {
    DECLARE_DYNCREATE(CKitControlSelector)
public:
    CKitControlSelector();
    ~CKitControlSelector() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnCalcDynamicItems(DWORD dwMode) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL OnSetSelected(int bSelected) override;
    // A cell's content; nothing here.
    virtual void DrawCell(CDC* pDC, CRect rc, COLORREF clrContent);

    void SetSelectedCells(CSize szCells, BOOL bForce = FALSE);
    CSize GetSelectedCells() const { return m_szSelected; }
    CSize GetChosenCells() const { return m_szChosen; }
    CSize GetShownCount() const { return m_szShown; }
    CSize GetItemsCount() const { return m_szItemsCount; }
    void SetItemsCount(CSize sz) { m_szItemsCount = sz; }
    CSize GetItemsMax() const { return m_szItemsMax; }
    void SetItemsMax(CSize sz) { m_szItemsMax = sz; }
    CSize GetItemSize() const { return m_szItem; }
    void SetItemSize(CSize sz) { m_szItem = sz; }

protected:
    CSize m_szItemsCount;
    CSize m_szItemsMax;
    CSize m_szSelected;
    CSize m_szItem;
    CSize m_szChosen;
    CSize m_szShown;
    BOOL m_bResizing;
};

// The site's closeable tool bars, checked when visible; choosing one shows
// or hides it.
class CKitControlToolbars : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlToolbars)
public:
    // One entry of the list.
    class CKitControlToolbar : public CKitControlButton {
        DECLARE_DYNCREATE(CKitControlToolbar)
    public:
        void OnExecute() override;
    };

    void OnCalcDynamicItems(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;

    // Inserts the entries for the site's bars into pBar's controls from
    // nIndex on; with bCustomize, the customize command after them.
    static void AFXAPI AddToolBarEntries(CKitCommandBar* pBar, int nIndex, int nId, BOOL bCustomize,
        BOOL bBeginGroup);
};

// The verbs of the active document's selected OLE item, as a popup.
class CKitControlOleItems : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlOleItems)
public:
    void OnCalcDynamicItems(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;
};

// What the recent-files placeholder reads of a recent-file list.
class CKitRecentFileList {
public:
    virtual ~CKitRecentFileList() = default;
    virtual int GetSize() const = 0;
    // FALSE when the list keeps no names at all.
    virtual BOOL HasNames() const = 0;
    virtual CString GetName(int nIndex) const = 0;
    // The entry's name for a menu, shortened against strCurDir; FALSE past
    // the last entry or for an empty one.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
        BOOL bAtLeastName) const = 0;
    virtual CString GetSectionName() const = 0;
    // Pinnable lists: an item's own caption (may be empty) and icon id.
    virtual CString GetItemCaption(int /*nIndex*/) const { return CString(); }
    virtual int GetItemIconId(int /*nIndex*/) const { return 0; }
    // Pinnable lists: whether pinning is switched on, and an item's pin.
    virtual BOOL IsPinningEnabled() const { return FALSE; }
    virtual BOOL IsItemPinned(int /*nIndex*/) const { return FALSE; }
    virtual void SetItemPinned(int /*nIndex*/, BOOL /*bPinned*/) {}
};

// The application's recent files (null without an application or when it
// keeps none).
CKitRecentFileList* AFXAPI KitGetAppRecentFileList();

// The application's recent files, numbered, ids from GetFirstCommandId on.
class CKitControlRecentFileList : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlRecentFileList)
public:
    void OnCalcDynamicItems(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;
    // The application's list (its recent files, section "Recent File
    // List"); null without an application or when it keeps none.
    virtual CKitRecentFileList* GetRecentFileList();
    virtual int GetFirstCommandId() const { return 0xE110; }
};

// The MDI children of the site's frame, numbered, the active one checked.
class CKitControlWindowList : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlWindowList)
public:
    void OnCalcDynamicItems(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;

    // Process-wide: the id of the first MDI child, the most entries listed
    // and whether entries are radio buttons.
    static UINT m_nFirstMDIChild;
    static int m_nItemCount;
    static BOOL m_bShowRadioButtons;
};

// The MDI client window of a frame (its child of class "MDIClient"); null
// for any other window.
HWND AFXAPI KitFindMDIClient(CWnd* pSiteWindow);

// The tab-group actions the MDI tab client offers for its active document.
class CKitControlWorkspaceActions : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlWorkspaceActions)
public:
    void OnCalcDynamicItems(DWORD dwMode) override;
};
