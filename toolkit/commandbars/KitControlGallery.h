// KitControlGallery.h: CKitControlGallery, a control that shows image-like
// entries wrapped into rows (optionally grouped under labels), scrolled
// vertically through an embedded window-less scroll bar, with hot tracking,
// keyboard navigation, live-preview notifications, item tooltips and
// accessible entries; CKitGalleryItemSet and CKitGalleryEntry, the entries
// a gallery shows (kept by the control's action, shared by its copies).
// The row and navigation arithmetic is GalleryLayoutMath's.
#pragma once
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/GalleryLayoutMath.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitScrollBase.h"

class CKitControlGallery;
class CKitControlGalleryPaintManager;
class CKitGalleryItemSet;
class CKitImageManager;

// What a gallery reports to its site.
const int KIT_GN_PREVIEWBEGIN = 4112;
const int KIT_GN_PREVIEWEND = 4113;
const int KIT_GN_PREVIEWAPPLY = 4114;
const int KIT_GN_PREVIEWCHANGE = 4115;
const int KIT_GN_BEGINDRAG = 4116;
const int KIT_GN_SELCHANGE = 4117;

// One entry: an item to choose, or a label that heads a group.
class CKitGalleryEntry {
public:
    CKitGalleryEntry() = default;
    CKitGalleryEntry(const CKitGalleryEntry&) = delete;
    CKitGalleryEntry& operator=(const CKitGalleryEntry&) = delete;
    virtual ~CKitGalleryEntry() = default;

    // The set's entry size; a label fills the row (width 0).
    virtual void GetSize(SIZE* pSize);
    // Items: a state box and the caption; labels: the paint manager's label.
    virtual void Draw(CDC* pDC, CKitControlGallery* pGallery, CRect rc, BOOL bEnabled, BOOL bHot, BOOL bPressed,
        BOOL bChecked);
    // Non-zero when the entry handled the click itself (no command fires).
    virtual BOOL OnClick() { return FALSE; }

    CString GetCaption() const { return m_strCaption; }
    // The id that names the entry's tooltip: its command id, else its id.
    int GetToolTipId() const { return m_nCommandId < 0 ? m_nId : m_nCommandId; }

    int m_nId = 0;
    int m_nIndex = -1;
    int m_nCommandId = -1;
    CString m_strToolTip;
    CString m_strDescription;
    CString m_strCaption;
    BOOL m_bLabel = FALSE;
    BOOL m_bEnabled = TRUE;
    CKitGalleryItemSet* m_pItems = nullptr;
};

// The entries of galleries: kept as the target of their action, so every
// gallery control with that id shows the same set. Owns its entries.
class CKitGalleryItemSet : public CCmdTarget {
public:
    CKitGalleryItemSet();
    ~CKitGalleryItemSet() override;

    // Offered each entry first; FALSE lets the entry draw itself.
    virtual BOOL DrawItem(CDC* /*pDC*/, CKitControlGallery* /*pGallery*/, CKitGalleryEntry* /*pEntry*/, CRect /*rc*/,
        BOOL /*bEnabled*/, BOOL /*bHot*/, BOOL /*bPressed*/, BOOL /*bChecked*/)
    {
        return FALSE;
    }

    // Takes the entry (null is refused); answers it.
    CKitGalleryEntry* Add(CKitGalleryEntry* pEntry);
    CKitGalleryEntry* AddItem(int nId, LPCTSTR lpszCaption = nullptr);
    CKitGalleryEntry* AddLabel(LPCTSTR lpszCaption);
    void RemoveAll();
    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    CKitGalleryEntry* GetItem(int nIndex) const;
    void SetItemSize(CSize sz) { m_nItemWidth = sz.cx, m_nItemHeight = sz.cy; }
    CSize GetItemSize() const { return CSize(m_nItemWidth, m_nItemHeight); }

    int m_nItemWidth;
    int m_nItemHeight;
    int m_nLabelHeight;
    CKitImageManager* m_pImageManager;  // not owned; tooltip images
    BOOL m_bRedrawEntryByEntry;         // else every change redraws the whole control
    std::vector<CKitGalleryEntry*> m_arrItems;
};

class CKitControlGallery : public CKitControlPopup, public CKitScrollBase {
    DECLARE_DYNCREATE(CKitControlGallery)
public:
    CKitControlGallery();
    ~CKitControlGallery() override;

    // Own virtual operations, in slot order.
    virtual CKitGalleryItemSet* GetItems() const;
    virtual BOOL IsItemChecked(CKitGalleryEntry* pItem) const;
    virtual CRect GetBorders() const;
    virtual void OnSelectedItemChanged();
    virtual void ResetHot();
    virtual void FillControl(CDC* pDC, CRect rc);
    virtual void UpdateScrollBar();

    // The scroll base's questions.
    BOOL IsScrollBarEnabled() const override;
    CWnd* GetParentWindow() const override;
    void OnAnimationTick() override;
    void GetScrollBarRect(CRect& rc) override;
    void GetScrollInfo(SCROLLINFO* pSI) override;
    void DoScroll(int nCommand, int nPos) override;
    void RedrawScrollBar() override;
    void CalcScrollBarInfo(LPRECT lprc, KIT_SCROLLBARGEOMETRY* pSBInfo, SCROLLINFO* pSI) override;
    CKitScrollBarPaintManager* GetScrollBarPaintManager() const override;

    // Overrides of the control (none applies while shown as a button).
    void SetRect(CRect rcControl) override;
    void SetAction(CKitControlAction* pAction) override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL OnSetSelected(int bSelected) override;
    void OnExecute() override;
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
    BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
    void OnCalcDynamicItems(DWORD dwMode) override;
    BOOL IsFocused() const override { return GetSelected() != 0; }
    BOOL IsFocusable() const override { return !IsShownAsButton(); }
    BOOL IsBackgroundSuppressed() const override { return m_bTransparent; }
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    BOOL IsCustomizeResizable() const override;
    int GetCustomizeMinWidth() const override;
    int GetCustomizeMinHeight() const override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

    // The entries as accessible children (child id = index + 1).
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;

    // Entries.
    int GetItemCount() const;
    CKitGalleryEntry* GetItem(int nIndex) const;
    CString GetItemText(int nIndex) const;
    CRect GetItemsRect() const;
    CRect GetItemDrawRect(int nIndex) const;
    int HitTestItem(CPoint point, CRect* lpRect = nullptr) const;
    void SelectItem(int nIndex);
    void EnsureVisible(int nIndex);
    void ScrollTo(int nOffset);
    void ScrollToAnimated(int nOffset);
    void Reposition();
    BOOL CanScroll(int nPart) const;
    int GetNextItem(int nIndex, int nStep) const;
    int GetItemInColumn(int nIndex, int nStep) const;
    int GetItemOnPage(int nIndex, int nStep) const;
    int GetItemInRow(int nIndex, int nStep) const;
    BOOL IsShownAsButton() const;
    BOOL HasBottomSeparator() const;
    // The entry's top in layout coordinates (-1 for no such entry).
    int GetItemTop(int nIndex) const;

    // Attributes.
    int GetCheckedItem() const { return m_nChecked; }
    void SetCheckedItem(int nId);
    int GetHotItem() const { return m_nHotItem; }
    BOOL IsSelectionHidden() const { return m_bHideSelection; }
    BOOL IsPreviewing() const { return m_bPreview; }
    BOOL IsItemPressed() const { return m_bPressed; }
    int GetScrollOffset() const { return m_nScrollPos; }
    int GetContentHeight() const { return m_nTotalHeight; }
    int GetAnimationTarget() const { return m_nScrollPosTarget; }
    void ShowLabels(BOOL bShow) { m_bShowLabels = bShow; }
    BOOL IsShowLabels() const { return m_bShowLabels; }
    void ShowScrollBar(BOOL bShow) { m_bShowScrollBar = bShow; }
    BOOL IsShowScrollBar() const { return m_bShowScrollBar; }
    void ShowBorders(BOOL bShow) { m_bShowBorders = bShow; }
    BOOL IsShowBorders() const { return m_bShowBorders; }
    void SetGalleryMargin(CRect rc) { m_rcMargin = rc; }
    CRect GetGalleryMargin() const { return m_rcMargin; }
    void SetResizable(int nResizable) { m_nResizable = nResizable; }
    int GetResizable() const { return m_nResizable; }
    void SetAutoScrollBar(BOOL bAuto) { m_bAutoScrollBar = bAuto; }
    void SetTransparent(BOOL bTransparent) { m_bTransparent = bTransparent; }
    const std::vector<gallerymath::Position>& GetPositions() const { return m_arrPositions; }
    // The width a ribbon group's layout gives the gallery in spare room (0:
    // its own width); every layout of the group starts again from 0.
    void SetGroupWidth(int cx) { m_nGroupWidth = cx; }
    int GetGroupWidth() const { return m_nGroupWidth; }
    CKitControlGalleryPaintManager* GetGalleryPaintManager() const;

protected:
    void HideSelection();
    void RedrawItem(int nIndex);
    void StartPreview();
    void EndPreview();
    void LayoutItems(BOOL bCheckOnly);
    void KillAnimation();
    BOOL HasOwnPopup() const { return m_pCommandBar != nullptr; }
    BOOL IsOnPopupBar() const;
    // The layout the arithmetic reads (entries as sizes).
    std::vector<gallerymath::Entry> MeasureEntries() const;
    gallerymath::Rect ItemsArea() const;

    int m_nChecked;
    int m_nHotItem;
    BOOL m_bHideSelection;
    BOOL m_bPressed;
    CPoint m_ptPressed;
    int m_nScrollPos;
    int m_nScrollPosTarget;
    double m_dAnimationStep;
    BOOL m_bKeyboardSelected;
    int m_nTotalHeight;
    BOOL m_bShowLabels;
    BOOL m_bShowScrollBar;
    BOOL m_bShowBorders;
    CRect m_rcMargin;
    BOOL m_bPreview;
    int m_nResizable;
    BOOL m_bAutoScrollBar;
    BOOL m_bTransparent;
    std::vector<gallerymath::Position> m_arrPositions;
    std::vector<gallerymath::Entry> m_arrEntries;  // as measured by the last layout
    int m_nGroupWidth = 0;
};
