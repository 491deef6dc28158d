// RibbonElements.h: the ribbon's element model — CMFCRibbonBaseElement and
// the elements (buttons with sub-items, check boxes, labels, separators, the
// slider, status-bar panes, the recent-file list), CMFCRibbonPanel,
// CMFCRibbonCategory, the application button and its main panel — and
// CRibbonCmdUI, the face an element shows its update handler. Elements are
// owned by their container (panel, button, status bar) and deleted with it.
// How they are laid out and drawn is the back end's business
// (RibbonBackEnd.h); an element only keeps the rectangle it was given.
#pragma once

#include <windows.h>

#include "platform/core/Array.h"
#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <memory>
#include <utility>

class CFrameWnd;
class CMFCRibbonBar;
class CMFCRibbonCategory;
class CMFCRibbonPanel;
class CWnd;

// What kind of element a back end draws.
enum class RibbonElementKind { Button, CheckBox, Label, Separator, Slider, StatusPane, RecentFiles };

// The key tip of keys kept as "keys" or "keys\nmenu keys" (categories and
// panels keep theirs so too): the keys, else the menu keys (strMenuKeys
// when given, else those after the break), upper-cased.
CString AfxRibbonKeyTip(const CString& strKeys, const CString& strMenuKeys = CString());

class CMFCRibbonBaseElement : public CObject {
    DECLARE_DYNAMIC(CMFCRibbonBaseElement)
public:
    CMFCRibbonBaseElement();
    ~CMFCRibbonBaseElement() override;
    CMFCRibbonBaseElement(const CMFCRibbonBaseElement&) = delete;
    CMFCRibbonBaseElement& operator=(const CMFCRibbonBaseElement&) = delete;

    // ---- Attributes -------------------------------------------------------------
    virtual RibbonElementKind GetKind() const { return RibbonElementKind::Button; }
    UINT GetID() const { return m_nID; }
    void SetID(UINT nID) { m_nID = nID; }
    LPCTSTR GetText() const { return m_strText; }
    virtual void SetText(LPCTSTR lpszText) { m_strText = lpszText; }
    LPCTSTR GetToolTip() const { return m_strToolTip; }
    void SetToolTipText(LPCTSTR lpszText) { m_strToolTip = lpszText; }
    void SetDescription(LPCTSTR lpszText) { m_strDescription = lpszText; }
    // The letters of the element's key tip, and of its menu's (the list
    // part of a button with sub-items). The keys may give both as
    // "keys\nmenu keys"; GetKeys answers them as given.
    void SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys = nullptr);
    LPCTSTR GetKeys() const { return m_strKeys; }
    CString GetMenuKeys() const;
    // The keys its key tip shows, upper-cased: its keys, else (a button
    // that only opens a menu) its menu keys; empty: none given, the tip
    // comes from the caption.
    CString GetKeyTip() const;
    BOOL IsEnabled() const { return m_bIsEnabled; }
    BOOL IsChecked() const { return m_bIsChecked; }
    BOOL IsVisible() const { return m_bIsVisible; }
    void SetVisible(BOOL bIsVisible) { m_bIsVisible = bIsVisible; }
    CRect GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    // Large (a column of its own with a 32 × 32 picture) or small.
    virtual BOOL IsLarge() const { return FALSE; }
    CMFCRibbonPanel* GetParentPanel() const { return m_pParentPanel; }
    CMFCRibbonCategory* GetParentCategory() const;
    CMFCRibbonBaseElement* GetParentElement() const { return m_pParentElement; }
    // The bar the element shows in (ribbon or status bar window).
    CWnd* GetParentWnd() const;

    // ---- Sub-items ------------------------------------------------------------------
    virtual BOOL HasSubItems() const { return FALSE; }
    // This element or one of its sub-items with the id; with bVisibleOnly
    // hidden elements are skipped.
    virtual CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = FALSE);

    // ---- Operations --------------------------------------------------------------------
    // Runs the element's command: sends WM_COMMAND with its id to the frame
    // the bar belongs to; a disabled element or id 0 sends nothing.
    virtual BOOL NotifyCommand();
    // Update handler: the target's CN_UPDATE_COMMAND_UI for the id.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    void Redraw();

    // ---- Implementation -------------------------------------------------------------
    UINT m_nID;
    CString m_strText;
    CString m_strToolTip;
    CString m_strDescription;
    CString m_strKeys;
    CString m_strMenuKeys;
    BOOL m_bIsEnabled;
    BOOL m_bIsChecked;
    BOOL m_bIsVisible;
    BOOL m_bIsHighlighted;  // the pointer is over it
    BOOL m_bIsPressed;
    CRect m_rect;
    CMFCRibbonPanel* m_pParentPanel;
    CMFCRibbonBaseElement* m_pParentElement;  // the button of a sub-item
    CWnd* m_pParentWnd;  // a status bar's elements have no panel
    // Where the ribbon (or status bar) stands: set when the element joins one.
    CMFCRibbonBar* m_pRibbonBar;
};

// One element's update face: Enable, SetCheck and SetText change the element.
class CRibbonCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override;
    CMFCRibbonBaseElement* m_pUpdated = nullptr;
    BOOL m_bChanged = FALSE;  // something visible changed
};

class CMFCRibbonButton : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonButton)
public:
    CMFCRibbonButton();
    // Pictures by index in the category's small and large image lists.
    CMFCRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1,
                     BOOL bAlwaysShowDescription = FALSE);
    // One icon for both sizes (hIconSmall, when given, for the small one);
    // the button does not own the icons.
    CMFCRibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon, BOOL bAlwaysShowDescription = FALSE,
                     HICON hIconSmall = nullptr, BOOL bAutoDestroyIcon = FALSE, BOOL bAlphaBlendIcon = FALSE);
    ~CMFCRibbonButton() override;

    BOOL IsLarge() const override;
    // Shown large whenever there is a large picture (the default), or
    // small at all times.
    void SetAlwaysLargeImage(BOOL bSet = TRUE) { m_bForceLarge = bSet; }
    void SetCompactMode(BOOL bCompact = TRUE) { m_bCompact = bCompact; }
    int GetImageIndex(BOOL bLargeImage) const { return bLargeImage ? m_nLargeImageIndex : m_nSmallImageIndex; }
    void SetImageIndex(int nIndex, BOOL bLargeImage);
    // The small icon falls back to the large one.
    HICON GetIcon(BOOL bLargeIcon = TRUE) const;
    // The sizes the icons were loaded at, when the caller knows them (zero:
    // unknown): reading an icon's size back costs a copy of its bitmaps.
    void SetIconSizes(CSize sizeIcon, CSize sizeIconSmall)
    {
        m_sizeIcon = sizeIcon;
        m_sizeIconSmall = sizeIconSmall;
    }
    CSize GetIconSize(BOOL bLargeIcon = TRUE) const;
    // Icons loaded when first asked for (the loader is called with TRUE for
    // the large one, FALSE for the small one, once each; whoever made the
    // loader owns what it returns): a button on a tab not shown yet costs
    // no icon loads. The button counts as one with icons from here on.
    void SetIconLoader(std::function<HICON(BOOL bLarge)> loader);
    // The small icon as loaded once, shared with the button, while it has
    // not been asked for (empty otherwise): for a holder that registers the
    // small picture only when it is first drawn, after the button may be
    // gone. It gives nullptr where the loader has no small icon.
    std::function<HICON()> GetPendingSmallIcon() const;
    // The program's icon resource the loader's icons come from (0: none
    // named): a holder that keeps pictures of its own can read their pixels
    // straight from it instead of asking for the icons, which under Wine
    // cost most of a tab's first show to make.
    void SetIconResource(UINT nResource) { m_nIconResource = nResource; }
    UINT GetIconResource() const { return m_nIconResource; }
    // TRUE when the button shows icons of its own (not list images).
    BOOL HasIcon() const { return m_hIcon != nullptr || m_iconLoader != nullptr; }
    // A button with sub-items and an id of its own runs its command from
    // its upper (picture) part and opens the list from the rest; with
    // FALSE the whole button opens the list.
    void SetDefaultCommand(BOOL bSet = TRUE) { m_bIsDefaultCommand = bSet; }
    BOOL IsDefaultCommand() const { return m_bIsDefaultCommand && m_nID != 0 && m_nID != UINT(-1); }

    // ---- Sub-items ------------------------------------------------------------------
    // Takes ownership; nIndex -1 appends.
    void AddSubItem(CMFCRibbonBaseElement* pSubItem, int nIndex = -1);
    BOOL RemoveSubItem(int nIndex);
    void RemoveAllSubItems();
    int GetSubItemCount() const { return int(m_arSubItems.GetSize()); }
    const CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& GetSubItems() const { return m_arSubItems; }
    BOOL HasSubItems() const override { return !m_arSubItems.IsEmpty(); }
    CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = FALSE) override;

    int m_nSmallImageIndex;
    int m_nLargeImageIndex;
    // Filled on first use when a loader is set.
    mutable HICON m_hIcon;
    mutable HICON m_hIconSmall;
    CSize m_sizeIcon;
    CSize m_sizeIconSmall;
    BOOL m_bAutoDestroyIcon;
    BOOL m_bForceLarge;
    BOOL m_bCompact;
    BOOL m_bIsDefaultCommand;
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arSubItems;

private:
    // The small icon's load, shared with whoever took GetPendingSmallIcon.
    struct SmallIconLoad {
        std::function<HICON(BOOL)> loader;
        BOOL bLoaded = FALSE;
        HICON hIcon = nullptr;
        HICON Get();
    };
    std::function<HICON(BOOL)> m_iconLoader;
    std::shared_ptr<SmallIconLoad> m_smallIconLoad;
    mutable BOOL m_bIconLoaded = FALSE;
    UINT m_nIconResource = 0;
};

class CMFCRibbonCheckBox : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonCheckBox)
public:
    CMFCRibbonCheckBox(UINT nID = 0, LPCTSTR lpszText = nullptr);
    RibbonElementKind GetKind() const override { return RibbonElementKind::CheckBox; }
};

class CMFCRibbonLabel : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonLabel)
public:
    explicit CMFCRibbonLabel(LPCTSTR lpszText = nullptr, BOOL bIsMultiLine = FALSE);
    RibbonElementKind GetKind() const override { return RibbonElementKind::Label; }
    BOOL NotifyCommand() override { return FALSE; }
    // A label shows text; it has no command state.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL m_bIsMultiLine;
};

class CMFCRibbonSeparator : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonSeparator)
public:
    explicit CMFCRibbonSeparator(BOOL bIsHoriz = FALSE);
    RibbonElementKind GetKind() const override { return RibbonElementKind::Separator; }
    BOOL NotifyCommand() override { return FALSE; }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL m_bIsHoriz;
};

// The zoom slider: a track with a thumb, optionally "-" and "+" buttons.
class CMFCRibbonSlider : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonSlider)
public:
    explicit CMFCRibbonSlider(UINT nID = 0, int nWidth = 100);
    RibbonElementKind GetKind() const override { return RibbonElementKind::Slider; }

    void SetRange(int nMin, int nMax);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // Clamped into the range.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    int GetPos() const { return m_nPos; }
    void SetZoomIncrement(int nZoomIncrement) { m_nZoomIncrement = nZoomIncrement; }
    int GetZoomIncrement() const { return m_nZoomIncrement; }
    void SetZoomButtons(BOOL bSet = TRUE) { m_bZoomButtons = bSet; }
    BOOL HasZoomButtons() const { return m_bZoomButtons; }
    int GetWidth() const { return m_nWidth; }
    // The slider's parts inside its rectangle.
    CRect GetZoomOutRect() const;
    CRect GetZoomInRect() const;
    CRect GetTrackRect() const;
    // The position under a point of the track.
    int PosFromPoint(CPoint point) const;
    // The update handler changes nothing but the enabled state.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    int m_nMin;
    int m_nMax;
    int m_nPos;
    int m_nZoomIncrement;
    BOOL m_bZoomButtons;
    int m_nWidth;
};

// A text pane of the status bar; static panes are not clicked.
class CMFCRibbonStatusBarPane : public CMFCRibbonButton {
    DECLARE_DYNAMIC(CMFCRibbonStatusBarPane)
public:
    CMFCRibbonStatusBarPane(UINT nCmdID = 0, LPCTSTR lpszText = nullptr, BOOL bIsStatic = TRUE,
                            HICON hIcon = nullptr, LPCTSTR lpszAlmostLargeText = nullptr);
    RibbonElementKind GetKind() const override { return RibbonElementKind::StatusPane; }
    BOOL IsLarge() const override { return FALSE; }
    BOOL NotifyCommand() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL m_bIsStatic;
    CString m_strAlmostLargeText;  // sizes the pane
};

// The recent-file list of the application menu: the files of the
// application's list, each running ID_FILE_MRU_FILE1 + index.
class CMFCRibbonRecentFilesList : public CMFCRibbonButton {
    DECLARE_DYNAMIC(CMFCRibbonRecentFilesList)
public:
    explicit CMFCRibbonRecentFilesList(LPCTSTR lpszLabel = nullptr, int nWidth = 300);
    RibbonElementKind GetKind() const override { return RibbonElementKind::RecentFiles; }
    // Refills the sub-items from the application's recent files.
    void FillList();
    int m_nWidth;
};

#define ID_FILE_MRU_FILE1 0xE110

class CMFCRibbonPanel : public CObject {
    DECLARE_DYNCREATE(CMFCRibbonPanel)
public:
    explicit CMFCRibbonPanel(LPCTSTR lpszName = nullptr, HICON hIcon = nullptr);
    ~CMFCRibbonPanel() override;
    CMFCRibbonPanel(const CMFCRibbonPanel&) = delete;
    CMFCRibbonPanel& operator=(const CMFCRibbonPanel&) = delete;

    // ---- Elements (owned) --------------------------------------------------------
    virtual void Add(CMFCRibbonBaseElement* pElem);
    void AddSeparator();
    // Inserts at nIndex (0..count); FALSE (and nothing owned) when out of range.
    BOOL Insert(CMFCRibbonBaseElement* pElem, int nIndex);
    BOOL InsertSeparator(int nIndex);
    // Removes (and with bDelete deletes) element nIndex.
    BOOL Remove(int nIndex, BOOL bDelete = TRUE);
    void RemoveAll();
    int GetCount() const { return int(m_arElements.GetSize()); }
    CMFCRibbonBaseElement* GetElement(int nIndex) const;
    int GetIndex(const CMFCRibbonBaseElement* pElem) const;
    CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = FALSE) const;

    // ---- Attributes ----------------------------------------------------------------
    LPCTSTR GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName; }
    HICON GetIcon() const { return m_hIcon; }
    // The key tip of the button the panel collapses to.
    void SetKeys(LPCTSTR lpszKeys) { m_strKeys = lpszKeys; }
    LPCTSTR GetKeys() const { return m_strKeys; }
    CMFCRibbonCategory* GetParentCategory() const { return m_pParent; }
    BOOL IsCollapsed() const { return m_bIsCollapsed; }
    CRect GetRect() const { return m_rect; }
    virtual BOOL IsMainPanel() const { return FALSE; }

    // ---- Implementation ------------------------------------------------------------
    void SetParentCategory(CMFCRibbonCategory* pParent);
    CString m_strName;
    CString m_strKeys;
    HICON m_hIcon;
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arElements;
    CMFCRibbonCategory* m_pParent;
    CRect m_rect;
    BOOL m_bIsCollapsed;
    BOOL m_bIsHighlighted;  // the collapsed panel's button under the pointer
    int m_nFullWidth;  // measured by the back end

protected:
    void Adopt(CMFCRibbonBaseElement* pElem);
};

// A button of the application menu's bottom row.
class CMFCRibbonMainPanelButton : public CMFCRibbonButton {
    DECLARE_DYNAMIC(CMFCRibbonMainPanelButton)
public:
    CMFCRibbonMainPanelButton() = default;
    CMFCRibbonMainPanelButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1)
        : CMFCRibbonButton(nID, lpszText, nSmallImageIndex) {}
    CMFCRibbonMainPanelButton(UINT nID, LPCTSTR lpszText, HICON hIcon)
        : CMFCRibbonButton(nID, lpszText, hIcon) {}
};

// The application menu: its entries, the recent-file list and the bottom row.
class CMFCRibbonMainPanel : public CMFCRibbonPanel {
    DECLARE_DYNCREATE(CMFCRibbonMainPanel)
public:
    CMFCRibbonMainPanel();
    ~CMFCRibbonMainPanel() override;
    BOOL IsMainPanel() const override { return TRUE; }
    void AddRecentFilesList(LPCTSTR lpszLabel, int nWidth = 300, BOOL bShowPins = FALSE);
    void AddToBottom(CMFCRibbonMainPanelButton* pElem);
    CMFCRibbonRecentFilesList* GetRecentFilesList() const { return m_pRecentFilesList; }
    int GetBottomCount() const { return int(m_arBottom.GetSize()); }
    CMFCRibbonBaseElement* GetBottomElement(int nIndex) const { return m_arBottom[nIndex]; }

    CMFCRibbonRecentFilesList* m_pRecentFilesList;  // owned
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arBottom;  // owned
};

class CMFCRibbonCategory : public CObject {
    DECLARE_DYNAMIC(CMFCRibbonCategory)
public:
    CMFCRibbonCategory(CMFCRibbonBar* pParentRibbonBar, LPCTSTR lpszName, UINT uiSmallImagesResID,
                       UINT uiLargeImagesResID, CSize sizeSmallImage = CSize(16, 16),
                       CSize sizeLargeImage = CSize(32, 32));
    ~CMFCRibbonCategory() override;
    CMFCRibbonCategory(const CMFCRibbonCategory&) = delete;
    CMFCRibbonCategory& operator=(const CMFCRibbonCategory&) = delete;

    // ---- Panels (owned) ----------------------------------------------------------
    CMFCRibbonPanel* AddPanel(LPCTSTR lpszPanelName, HICON hIcon = nullptr, CRuntimeClass* pRTI = nullptr);
    // Inserts a new panel at nInsertAt (0..count); null when out of range.
    CMFCRibbonPanel* InsertPanel(LPCTSTR lpszPanelName, int nInsertAt, HICON hIcon = nullptr,
                                 CRuntimeClass* pRTI = nullptr);
    BOOL RemovePanel(int nIndex, BOOL bDelete = TRUE);
    int GetPanelCount() const { return int(m_arPanels.GetSize()); }
    CMFCRibbonPanel* GetPanel(int nIndex) const;
    int GetPanelIndex(const CMFCRibbonPanel* pPanel) const;
    // The panel holding the element (or a button whose sub-item it is).
    CMFCRibbonPanel* FindPanelWithElem(const CMFCRibbonBaseElement* pElement) const;
    CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = TRUE) const;

    // ---- Attributes ----------------------------------------------------------------
    LPCTSTR GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName; }
    // The key tip of the category's tab.
    void SetKeys(LPCTSTR lpszKeys) { m_strKeys = lpszKeys; }
    LPCTSTR GetKeys() const { return m_strKeys; }
    CMFCRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    BOOL IsVisible() const { return m_bIsVisible; }
    // The strips load on first use: most categories draw their buttons from
    // icons of their own and never look at them.
    CImageList& GetSmallImages();
    CImageList& GetLargeImages();
    CRect GetTabRect() const { return m_rectTab; }

    // ---- Implementation ------------------------------------------------------------
    CMFCRibbonBar* m_pParentRibbonBar;
    CString m_strName;
    CString m_strKeys;
    CArray<CMFCRibbonPanel*, CMFCRibbonPanel*> m_arPanels;
    CImageList m_SmallImages;
    CImageList m_LargeImages;
    UINT m_uiSmallImagesResID;  // 0 once loaded (or when none)
    UINT m_uiLargeImagesResID;
    CSize m_sizeSmallImage;
    CSize m_sizeLargeImage;
    BOOL m_bIsVisible;
    CRect m_rectTab;
};

// The round button at the ribbon's left that opens the application menu.
class CMFCRibbonApplicationButton : public CMFCRibbonButton {
    DECLARE_DYNAMIC(CMFCRibbonApplicationButton)
public:
    CMFCRibbonApplicationButton() = default;
    // Loads bitmap uiBmpResID as the button's picture (the caller's HBITMAP
    // is not taken).
    void SetImage(UINT uiBmpResID);
    void SetImage(HBITMAP hBmp);
    ~CMFCRibbonApplicationButton() override;
    HBITMAP GetImage() const { return m_hBitmap; }

private:
    HBITMAP m_hBitmap = nullptr;
    BOOL m_bOwnsBitmap = FALSE;
};
