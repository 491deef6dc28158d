// KitRibbonSystemButton.h: the ribbon's application button and the menu it
// opens. CKitRibbonControlSystemButton is the round (automatic style) or
// tab-like button at the ribbon's top-left; a double click on the round
// button of a top-level frame closes the frame. CKitRibbonSystemPopupBar is
// its menu: a column of commands with a strip of buttons
// (CKitRibbonControlSystemPopupBarButton) right-aligned in its bottom border;
// CKitRibbonSystemPopupBarPage is a side page opened by one of its items.
// Captioned lists (CKitRibbonControlSystemPopupBarListCaption and its items,
// pinable or not) and the recent-file list, whose entries are numbered 1-9
// and may be pinned, fill the pages. A pinable entry shows the pin glyphs of
// the toolkit's picture (res/toolkit/pin_glyphs.bmp).
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitPopupBar.h"

class CKitImageManager;
class CKitRibbonSystemPopupBar;

// The caption of a recent file: every '&' doubled; "&<n> <name>" for 1-9,
// the escaped name alone for any other number.
CString AFXAPI KitFormatFileCaption(const CString& strText, int nNumber);

class CKitRibbonControlSystemButton : public CKitControlPopup {
    DECLARE_DYNCREATE(CKitRibbonControlSystemButton)
public:
    CKitRibbonControlSystemButton();

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

    BOOL IsCloseOnDblClick() const { return m_bCloseOnDblClick; }
    void SetCloseOnDblClick(BOOL bClose) { m_bCloseOnDblClick = bClose; }

protected:
    BOOL m_bCloseOnDblClick;
};

class CKitRibbonSystemPopupBar : public CKitPopupBar {
    DECLARE_DYNCREATE(CKitRibbonSystemPopupBar)
public:
    CKitRibbonSystemPopupBar();

    CRect GetBorders() override { return CRect(6, 18, 6, 29); }
    void FillCommandBar(CDC* pDC) override;
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CKitRibbonSystemPopupBarPage : public CKitPopupBar {
    DECLARE_DYNCREATE(CKitRibbonSystemPopupBarPage)
public:
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
    int GetMinimumHeight() const { return m_nMinHeight; }

protected:
    // The system popup bar the page's owner item lies on, else null.
    CKitRibbonSystemPopupBar* GetOwnerSystemBar() const;
    int m_nMinHeight = 0;
};

class CKitRibbonControlSystemPopupBarButton : public CKitControlButton {
    DECLARE_DYNCREATE(CKitRibbonControlSystemPopupBarButton)
public:
    BOOL IsBackgroundSuppressed() const override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CSize GetButtonSize() const override { return CSize(22, 22); }
    CSize GetIconSize() const override { return CSize(16, 16); }
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitRibbonControlSystemPopupBarListCaption : public CKitControl {
    DECLARE_DYNCREATE(CKitRibbonControlSystemPopupBarListCaption)
public:
    CKitRibbonControlSystemPopupBarListCaption();
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitRibbonControlSystemPopupBarListItem : public CKitControlButton {
    DECLARE_DYNCREATE(CKitRibbonControlSystemPopupBarListItem)
public:
    CKitRibbonControlSystemPopupBarListItem();
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;

    BOOL IsNumbered() const { return m_bNumbered; }
    void SetNumbered(BOOL bNumbered) { m_bNumbered = bNumbered; }

protected:
    // The item's caption (and icon) in rcText; numbered captions "&N text"
    // put "N" in a column of its own.
    void DrawItemText(CDC* pDC, CRect rcText);
    BOOL m_bNumbered;
};

class CKitRibbonControlSystemPopupBarPinableListItem : public CKitRibbonControlSystemPopupBarListItem {
    DECLARE_DYNCREATE(CKitRibbonControlSystemPopupBarPinableListItem)
public:
    // The pin area at the item's right end.
    static constexpr int kPinWidth = 28;
    // The selected state while the pointer is on the pin area.
    static constexpr int kSelectedOnPin = 5;
    // The pin glyphs of the toolkit's picture (16 x 16 each).
    static constexpr UINT kImagePinned = 0;
    static constexpr UINT kImageNotPinned = 1;

    CKitRibbonControlSystemPopupBarPinableListItem();
    ~CKitRibbonControlSystemPopupBarPinableListItem() override;
    void Draw(CDC* pDC) override;
    // A press and a release both on the pin area toggle the pin; any other
    // release is the button's (it runs the entry).
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL OnSetSelected(int bSelected) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;

    BOOL IsPinned() const { return GetChecked() != 0; }
    CRect GetPinRect() const;
    // The item's own image manager of the pin glyphs (empty when the
    // program lacks the picture: the pin is then not drawn).
    CKitImageManager* GetPinImages() const { return m_pPinImages; }

protected:
    CKitImageManager* m_pPinImages;
    // The last press landed on the pin area.
    BOOL m_bPressedOnPin = FALSE;
};

class CKitRibbonControlSystemRecentFileList : public CKitRibbonControlSystemPopupBarListCaption {
    DECLARE_DYNCREATE(CKitRibbonControlSystemRecentFileList)
public:
    class CControlFileItem : public CKitRibbonControlSystemPopupBarListItem {
        DECLARE_DYNCREATE(CControlFileItem)
    public:
        CControlFileItem() { m_bNumbered = TRUE; }
    };
    // An entry whose pinned state is written back into its list entry.
    class CControlPinableFileItem : public CKitRibbonControlSystemPopupBarPinableListItem {
        DECLARE_DYNCREATE(CControlPinableFileItem)
    public:
        CControlPinableFileItem() { m_bNumbered = TRUE; }
        void SetChecked(int nChecked) override;
        // Binds the entry to its list entry and takes its pinned state.
        void Bind(CKitRecentFileList* pList, int nIndex)
        {
            m_bChecked = pList->IsItemPinned(nIndex);
            m_pList = pList;
            m_nEntry = nIndex;
        }

    protected:
        CKitRecentFileList* m_pList = nullptr;
        int m_nEntry = -1;
    };

    void OnCalcDynamicItems(DWORD dwMode) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    // The application's list (null without one) and the first entry's id.
    virtual CKitRecentFileList* GetRecentFileList();
    virtual int GetFirstCommandId() const { return 0xE110; }
};
