// The window-less tab strip model: CKitTabManagerAtom, CKitTabManagerItem,
// CKitTabManagerNavigateButton (with the arrow and close buttons),
// CKitTabManagerNavigateButtons and CKitTabManager (selection, hot and
// pressed tabs, scrolling, hit tests, keyboard, mouse tracking, reordering;
// the press and drag loops survive a tab or the manager going meanwhile).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <algorithm>

#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

class CDC;
class CWnd;
class CKitImageManagerIcon;
class CKitImageManagerImage;
class CKitMarkupContext;
class CKitMarkupUIElement;
class CKitTabManager;
class CKitTabManagerItem;
class CKitTabPaintManager;
class CKitTabPaintManagerAppearanceSet;

// Tooltip string ids of the navigate buttons.
enum {
    KIT_IDS_TAB_SCROLL_LEFT = 9800,
    KIT_IDS_TAB_SCROLL_RIGHT = 9801,
    KIT_IDS_TAB_CLOSE = 9802,
    KIT_IDS_TAB_SCROLL_UP = 9803,
    KIT_IDS_TAB_SCROLL_DOWN = 9804,
};

// Palette indices a tab colour may hold instead of a colour.
constexpr COLORREF KIT_TAB_COLOR_FIRST = 0x1000000;
constexpr int KIT_TAB_PALETTE_SIZE = 8;

class CKitTabManagerNavigateButton {
public:
    CKitTabManagerNavigateButton(CKitTabManager* pManager, UINT nId, int nDisplayMode);
    virtual ~CKitTabManagerNavigateButton();
    CKitTabManagerNavigateButton(const CKitTabManagerNavigateButton&) = delete;
    CKitTabManagerNavigateButton& operator=(const CKitTabManagerNavigateButton&) = delete;

    virtual void AdjustWidth(int& nLength);
    virtual CSize GetSize() const;
    virtual void PerformClick(HWND hWnd, CPoint pt);
    virtual void Reposition(CRect& rc);
    virtual void DrawGlyph(CDC* pDC, CRect rc) = 0;
    virtual void OnExecute(BOOL bRepeat) = 0;

    void Draw(CDC* pDC);
    void SetRect(int l, int t, int r, int b) { m_rcButton.SetRect(l, t, r, b); }
    CString GetTooltip() const { return m_strToolTip; }

    UINT m_nId;
    int m_nDisplayMode;
    CKitTabManager* m_pManager;
    CRect m_rcButton;
    BOOL m_bEnabled;
    BOOL m_bPressed;
    CString m_strToolTip;
    CKitTabManagerItem* m_pItem;
};

// An owning array of navigate buttons.
class CKitTabManagerNavigateButtons {
public:
    CKitTabManagerNavigateButtons() = default;
    ~CKitTabManagerNavigateButtons() { RemoveAll(); }
    CKitTabManagerNavigateButtons(const CKitTabManagerNavigateButtons&) = delete;
    CKitTabManagerNavigateButtons& operator=(const CKitTabManagerNavigateButtons&) = delete;

    int GetSize() const { return int(m_buttons.size()); }
    CKitTabManagerNavigateButton* GetAt(int i) const { return m_buttons[size_t(i)]; }
    CKitTabManagerNavigateButton* operator[](int i) const { return GetAt(i); }
    void Add(CKitTabManagerNavigateButton* pButton) { m_buttons.push_back(pButton); }
    void RemoveAll();
    // Whether the button is one of these (compared, not read).
    BOOL Contains(const CKitTabManagerNavigateButton* pButton) const
    {
        return std::find(m_buttons.begin(), m_buttons.end(), pButton) != m_buttons.end();
    }

private:
    std::vector<CKitTabManagerNavigateButton*> m_buttons;
};

class CKitTabManagerAtom {
public:
    virtual void Refresh() { Reposition(); }
    virtual void Reposition() = 0;
    virtual ~CKitTabManagerAtom() = default;
};

class CKitTabManagerItem : public CCmdTarget {
public:
    CKitTabManagerItem();
    ~CKitTabManagerItem() override;

    virtual void SetVisible(BOOL bVisible);
    virtual void OnRemoved();

    void Remove();
    void Select();
    void SetRect(int l, int t, int r, int b);
    CRect GetRect() const { return m_rcItem; }
    CString GetCaption() const;
    COLORREF GetColor() const;
    void OnChanged();
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BOOL IsSelected() const;
    BOOL IsHighlighted() const;
    BOOL IsPressed() const;
    int GetIndex() const { return m_nIndex; }
    // Draws the tab's icon into rc in the image of its state (disabled,
    // hot, selected or normal); square icons of left and right strips are
    // turned when the paint manager asks for it.
    void DrawImage(CDC* pDC, CRect rc, CKitImageManagerIcon* pImage);
    // Draws the icon turned a quarter clockwise over the unchanged
    // background; FALSE (nothing drawn) unless rc is square.
    BOOL DrawRotatedImage(CDC* pDC, CRect rc, CKitImageManagerIcon* pImage);

    int m_nLength;
    int m_nNaturalLength;
    int m_nImageIndex;
    int m_nIndex;
    BOOL m_bEnabled;
    BOOL m_bVisible;
    HWND m_hWnd;
    DWORD_PTR m_dwData;
    CRect m_rcItem;
    CString m_strCaption;
    CString m_strToolTip;
    COLORREF m_clrItem;
    CKitTabManager* m_pManager;
    int m_nItemRow;
    BOOL m_bClosable;
    CKitTabManagerNavigateButtons m_arrNavigateButtons;
    CKitMarkupUIElement* m_pMarkupElement;
};

class CKitTabManager : public CKitTabManagerAtom {
public:
    class CNavigateButtonArrow;
    class CNavigateButtonArrowLeft;
    class CNavigateButtonArrowRight;
    class CNavigateButtonClose;
    class CNavigateButtonTabClose;

    struct ROW_ITEMS {
        int nFirstItem;
        int nLastItem;
    };

    CKitTabManager();
    ~CKitTabManager() override;
    CKitTabManager(const CKitTabManager&) = delete;
    CKitTabManager& operator=(const CKitTabManager&) = delete;

    // Overridables, in the order hosts see them.
    virtual CString GetItemCaption(const CKitTabManagerItem* pItem) const;
    virtual DWORD_PTR GetItemData(const CKitTabManagerItem* pItem) const;
    virtual COLORREF GetItemColor(const CKitTabManagerItem* pItem) const;
    virtual CString GetItemTooltip(const CKitTabManagerItem* pItem) const;
    virtual void OnItemsChanged();
    virtual void SetSelectedItem(CKitTabManagerItem* pItem);
    virtual BOOL ClickItem(CKitTabManagerItem* pItem);
    virtual void GetItemMetrics(CSize* pNormal, CSize* pMinimum, CSize* pMaximum) const;
    virtual int GetItemsLength() const;
    virtual CKitTabPaintManager* GetPaintManager() const = 0;
    // Recomputes the header's fonts, colours and metrics (the system's
    // colours or settings changed).
    void RefreshMetrics();
    virtual void OnHostNotify(int /*nValue*/) {}
    virtual void RedrawControl(LPCRECT lpRect, BOOL bAnimate) = 0;
    virtual BOOL IsAllowReorder() const { return m_bAllowReorder; }
    virtual void SetAllowReorder(BOOL bAllow) { m_bAllowReorder = bAllow; }
    virtual BOOL HasStaticFrame() const;
    virtual BOOL DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const = 0;
    virtual int GetPosition() const;
    virtual void OnScroll(BOOL bForward);
    virtual INT_PTR OnToolHitTest(HWND hWnd, CPoint point, TOOLINFO* pTI);
    virtual BOOL OnKeyDown(HWND hWnd, UINT nChar);
    virtual int FillStripBackground(CDC* /*pDC*/, CRect /*rc*/) { return 0; }
    virtual CKitMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
    virtual BOOL IsNavigateButtonAutoVisible(CKitTabManagerNavigateButton* pButton) const;
    virtual BOOL IsNavigateButtonVisible(CKitTabManagerNavigateButton* pButton) const;
    virtual BOOL OnItemClick(CKitTabManagerItem* pItem);
    virtual BOOL OnBeforeItemClick(CKitTabManagerItem* /*pItem*/) { return TRUE; }
    virtual void TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem);
    virtual void OnItemsSwapped(CKitTabManagerItem* /*pItem*/, CKitTabManagerItem* /*pOther*/) {}
    virtual void OnItemReordered(CKitTabManagerItem* /*pItem*/, int /*nOld*/, int /*nNew*/) {}
    virtual void OnNavigateButtonCommand(UINT /*nId*/) {}
    virtual void OnNavigateButtonClick(CKitTabManagerNavigateButton* pButton);
    virtual BOOL IsMouseLocked() const { return FALSE; }
    virtual BOOL HasFocus() const { return FALSE; }
    virtual void OnHostOperation(int, int, int) {}

    // Operations
    CKitTabManagerItem* AddItem(int nIndex, CKitTabManagerItem* pItem = nullptr);
    BOOL DeleteItem(int nIndex);
    void DeleteAllItems();
    void SetCurSel(int nIndex);
    int GetCurSel() const;
    CKitTabManagerItem* FindNextItem(int nIndex, int nStep) const;
    CKitTabManagerItem* HitTest(CPoint pt) const;
    CKitTabManagerNavigateButton* HitTestNavigateButton(CPoint pt, BOOL bStripOnly, int* pnIndex = nullptr) const;
    void SetScrollOffset(int nOffset);
    int GetScrollOffset() const { return m_nScrollOffset; }
    void EnsureVisible(CKitTabManagerItem* pItem);
    BOOL PerformClick(HWND hWnd, CPoint pt, BOOL bNavigateOnly = FALSE);
    void PerformMouseMove(HWND hWnd, CPoint pt);
    void TrackItemClick(HWND hWnd, CPoint pt, CKitTabManagerItem* pItem);
    BOOL IsHorizontalPosition() const;
    int GetLayout() const;
    CKitTabPaintManagerAppearanceSet* GetAppearanceSet() const;
    void SetActive(BOOL bActive);
    BOOL IsActive() const { return m_bActive; }

    int GetItemCount() const { return int(m_arrItems.size()); }
    CKitTabManagerItem* GetItem(int nIndex) const;
    CKitTabManagerItem* GetSelectedItem() const { return m_pSelected; }
    CKitTabManagerItem* GetHighlightedItem() const { return m_pHighlighted; }
    CKitTabManagerItem* GetPressedItem() const { return m_pPressed; }
    // Whether the item is one of this manager's tabs now (a tab taken out
    // keeps its manager pointer); the item is compared, not read.
    BOOL HasItem(const CKitTabManagerItem* pItem) const;
    // Whether a modal loop of the manager (a press, a drag) runs.
    BOOL IsTracking() const { return m_pDestroyWatch != nullptr; }
    CKitTabManagerNavigateButtons& GetNavigateButtons() { return m_arrNavigateButtons; }
    CKitTabManagerNavigateButton* FindNavigateButton(UINT nId) const;
    void SetRowCount(int nRows);
    int GetRowCount() const { return m_nRowCount; }
    ROW_ITEMS* GetRows() const { return m_pRowItems; }
    CRect GetHeaderRect() const { return m_rcHeaderRect; }
    CRect GetControlRect() const { return m_rcControl; }
    CRect GetClientRect() const { return m_rcClient; }

    // The tooltip string of a navigate button (falls back to a built-in text).
    static CString LoadButtonTooltip(UINT nId);

    // The modal mouse loop shared by the trackers and the navigate buttons.
    // The idle callback (may be null) runs each time no message waits; it
    // answers the milliseconds until it wants to run again.
    // The loop also ends, before it reads another message and before it
    // handles the one it read (a message sent from another thread runs
    // inside the read), once *pbStop reads TRUE (the manager that runs it
    // was destroyed meanwhile).
    struct TrackState {
        CPoint point;
        BOOL bReleased = FALSE;
        const BOOL* pbStop = nullptr;
    };
    typedef DWORD (*PFNIDLE)(void* pContext, TrackState& state);
    static void RunTrackLoop(HWND hWnd, TrackState& state, void (*pfnMove)(void*, TrackState&), PFNIDLE pfnIdle,
        void* pContext);

    // A modal loop of the manager dispatches messages, and one of them may
    // destroy the manager (its host window closed, its group removed): the
    // loop keeps a watch on the stack, which the destructor marks, so that
    // nothing of the manager is touched after. Watches nest.
    class CDestroyWatch {
    public:
        explicit CDestroyWatch(CKitTabManager* pManager);
        ~CDestroyWatch();
        CDestroyWatch(const CDestroyWatch&) = delete;
        CDestroyWatch& operator=(const CDestroyWatch&) = delete;
        BOOL IsDestroyed() const { return m_bDestroyed; }
        const BOOL* GetFlag() const { return &m_bDestroyed; }

    private:
        friend class CKitTabManager;
        CKitTabManager* m_pManager;
        CDestroyWatch* m_pOuter;
        BOOL m_bDestroyed = FALSE;
    };

    // Keeps a tab alive (one reference) while a modal loop may remove it
    // from its manager; null is allowed.
    class CItemHold {
    public:
        explicit CItemHold(CKitTabManagerItem* pItem);
        ~CItemHold();
        CItemHold(const CItemHold&) = delete;
        CItemHold& operator=(const CItemHold&) = delete;

    private:
        CKitTabManagerItem* m_pItem;
    };

    CKitTabManagerItem* m_pSelected;
    CKitTabManagerItem* m_pHighlighted;
    CKitTabManagerItem* m_pPressed;
    CKitTabManagerNavigateButton* m_pHighlightedNavigateButton;
    int m_nScrollOffset;
    BOOL m_bAllowReorder;
    BOOL m_bActive;
    int m_nTabCloseButtonMode;
    CRect m_rcHeaderRect;
    CRect m_rcControl;
    CRect m_rcClient;
    std::vector<CKitTabManagerItem*> m_arrItems;
    CKitTabManagerNavigateButtons m_arrNavigateButtons;
    int m_nRowCount;
    ROW_ITEMS* m_pRowItems;
    int m_nScrollDelta;
    CKitMarkupContext* m_pMarkupContext;
    CDestroyWatch* m_pDestroyWatch;
};

class CKitTabManager::CNavigateButtonArrow : public CKitTabManagerNavigateButton {
public:
    using CKitTabManagerNavigateButton::CKitTabManagerNavigateButton;
    void AdjustWidth(int& nLength) override;
    void Reposition(CRect& rc) override;
};

class CKitTabManager::CNavigateButtonArrowLeft : public CKitTabManager::CNavigateButtonArrow {
public:
    CNavigateButtonArrowLeft(CKitTabManager* pManager, int nMode) : CNavigateButtonArrow(pManager, 0, nMode) {}
    void Reposition(CRect& rc) override;
    void DrawGlyph(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bRepeat) override;
};

class CKitTabManager::CNavigateButtonArrowRight : public CKitTabManager::CNavigateButtonArrow {
public:
    CNavigateButtonArrowRight(CKitTabManager* pManager, int nMode) : CNavigateButtonArrow(pManager, 1, nMode) {}
    void Reposition(CRect& rc) override;
    void DrawGlyph(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bRepeat) override;
};

class CKitTabManager::CNavigateButtonClose : public CKitTabManagerNavigateButton {
public:
    CNavigateButtonClose(CKitTabManager* pManager, int nMode);
    void DrawGlyph(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bRepeat) override;
};

class CKitTabManager::CNavigateButtonTabClose : public CKitTabManager::CNavigateButtonClose {
public:
    CNavigateButtonTabClose(CKitTabManagerItem* pItem, int nMode) : CNavigateButtonClose(pItem->m_pManager, nMode)
    {
        m_pItem = pItem;
    }
};
