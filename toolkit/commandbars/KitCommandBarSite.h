// KitCommandBarSite.h: CKitCommandBarSite, the owner of the command bars of
// one frame window — their shared options, paint and image managers,
// tooltip context, actions, accelerator table (the shortcut texts),
// customize selection, drag manager and keyboard-cue state, the keyboard
// tips being shown — CommandBarSiteOptions, the settings its bars read,
// and CKitAccessKeyMatch, the access-key matching rule the site's search
// across bars and a bar's own search share. The site's four dock bars and
// docking and floating its tool bars are in KitCommandBarSiteDocking.cpp;
// the keyboard and mouse managers are per thread (KitInputManagers.h): the
// site keeps the ones of the thread that first asks it for them.
#pragma once
#include <windows.h>

#include <map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"

class CWnd;
class CKitCommandBar;
class CKitCommandBarKeyboardTip;
class CKitCommandBarsFrameHook;
class CKitControl;
class CKitControlAction;
class CKitControlActions;
class CKitCustomizeDragManager;
class CKitDockBar;
class CKitToolBar;
class CKitImageManager;
class CKitKeyboardManager;
class CKitMouseManager;
class CKitPaintManager;
class CKitToolTipContext;

struct CommandBarSiteOptions {
    BOOL bAlwaysShowFullMenus = TRUE;
    BOOL bShowFullAfterDelay = TRUE;
    BOOL bAltDragCustomization = TRUE;
    BOOL bDirty = FALSE;
    BOOL bShowContextMenuAccelerators = FALSE;
    int animationType = 5;
    BOOL bAutoUpdateShortcuts = TRUE;
    int keyboardCuesUse = 0;
    BOOL bShowStatusBarDescriptions = TRUE;
    SIZE szIcons = {0, 0};
    SIZE szPopupIcons = {0, 0};
    BOOL bUseNumPadAccessKeys = FALSE;
    BOOL bSaveBitsUnderPopups = FALSE;
    BOOL bDisableCommandIfNoHandler = TRUE;
    BOOL bRepositionPopups = TRUE;
    std::map<UINT, BOOL> mapUsedCommands;
    BOOL bShowKeyboardTips = FALSE;
    BOOL bDblClickFloat = FALSE;
    // Customizing may drag controls of bars that are not customizable.
    BOOL bCustomizeNonCustomizable = FALSE;
    // Floating tool bars hide while the application is inactive and show
    // again with it.
    BOOL bSyncFloatingBars = TRUE;
    // A tool bar's expand button always shows, docked or floating, and its
    // popup ends with the customize entry.
    BOOL bShowExpandButtonAlways = FALSE;
    // Bars show the tooltips of their controls.
    BOOL bShowToolTips = TRUE;
    // A tooltip ends with the control's shortcut: "Open (Ctrl+O)".
    BOOL bShowShortcutsInToolTips = FALSE;
    // Popups show tooltips too (a control with ControlFlagTooltipInPopup
    // shows its own in any case).
    BOOL bShowPopupToolTips = FALSE;
    // Tool bars without icon or button sizes of their own show large icons,
    // of szLargeIcons when set, else of the paint manager's large size.
    BOOL bLargeIcons = FALSE;
    SIZE szLargeIcons = {0, 0};
    // Captions below the icons on bars whose own setting is 2 (the site's).
    BOOL bShowTextBelowIcons = FALSE;
};

// The matches of one access-key search, offered in visiting order: the
// first control whose marked access key ("&F") matches wins, a second one
// makes it a duplicate and ends the visit; first-letter matches count only
// when no marked one exists (a second makes the first a duplicate).
class CKitAccessKeyMatch {
public:
    // The access-key character of a caption: the one after its first single
    // "&" (marked), else its first character (0 for an empty caption).
    static wchar_t AFXAPI GetAccessCharacter(const CString& strCaption, BOOL* pbMarked);
    // TRUE when the visit ends.
    BOOL Add(CKitControl* pControl, BOOL bMarked);
    CKitControl* GetResult(BOOL* pbDuplicate) const;

private:
    CKitControl* m_pMarked = nullptr;
    CKitControl* m_pFirstLetter = nullptr;
    BOOL m_bMarkedDuplicate = FALSE;
    BOOL m_bFirstLetterDuplicate = FALSE;
};

// The customize command, and the customize entry of a tool bar's expand popup.
const int KIT_ID_CUSTOMIZE = 35001;
const int KIT_ID_CUSTOMIZE_ENTRY = 9122;

class CKitCommandBarSite : public CCmdTarget {
    DECLARE_DYNAMIC(CKitCommandBarSite)
public:
    explicit CKitCommandBarSite(CWnd* pFrame = nullptr);
    ~CKitCommandBarSite() override;

    // Overridables the bars call.
    // The first of the site's bars that is a menu bar (null without one).
    virtual CKitCommandBar* GetMenuBar() const;
    virtual void RecalcFrameLayout(BOOL bDelay = FALSE);
    virtual BOOL IsCommandTracked(UINT nId) const { return nId != 0; }
    virtual BOOL IsControlRarelyUsed(CKitControl* pControl) const;
    // The shortcut of a command from the site's accelerator table ("Ctrl+O");
    // FALSE and an empty text when the table has no key for it.
    virtual BOOL GetAcceleratorText(UINT nId, CString& strText) const;
    virtual void OnTrackingModeChanged(CKitCommandBar* /*pCommandBar*/, int /*bMode*/) {}
    virtual void BuildKeyboardTips(CKitCommandBar* pCommandBar);
    virtual UINT GetCurrentDocTemplate() const { return m_nCurrentDocTemplate; }

    // The bar-window registry.
    void AddBarWindow(CKitCommandBar* pBar);
    void RemoveBarWindow(CKitCommandBar* pBar);
    int GetBarWindowCount() const { return static_cast<int>(m_arrBarWindows.size()); }
    CKitCommandBar* GetBarWindow(int nIndex) const;
    BOOL IsBarRegistered(const CKitCommandBar* pBar) const;
    CWnd* GetCustomizeWindow() const { return m_pCustomizeWnd; }
    void SetCustomizeWindow(CWnd* pWnd) { m_pCustomizeWnd = pWnd; }

    // The site's tool bars (CKitToolBar objects, referenced).
    CKitCommandBar* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_arrBars.size()); }
    int IndexOfBar(const CKitCommandBar* pBar) const;
    CKitCommandBar* FindBar(UINT nId) const;
    int GetNextVisibleBar(int nIndex, int nDirection) const;
    // Takes the caller's reference.
    void AddBar(CKitCommandBar* pBar);

    // Managers.
    CKitPaintManager* GetPaintManager() const;
    void SetPaintManager(CKitPaintManager* pPaintManager);
    CKitImageManager* GetImageManager() const;
    void SetImageManager(CKitImageManager* pImageManager);
    CKitToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
    void SetToolTipContext(CKitToolTipContext* pContext);
    // The site's own managers, else the thread's, which the site then keeps.
    CKitMouseManager* GetMouseManager() const;
    CKitKeyboardManager* GetKeyboardManager() const;

    // Actions.
    void EnableActions();
    CKitControlActions* GetActions() const { return m_pActions; }
    CKitControlAction* FindAction(int nId) const;
    CKitControlAction* AddAction(int nId);

    // Customization.
    // The selection is a control, or a ribbon's tab or group: a selection
    // that is no control answers null here.
    CKitControl* GetCustomizeSelection() const;
    void SetCustomizeSelection(CKitControl* pControl);
    CCmdTarget* GetCustomizeSelectionTarget() const { return m_pDragSelected; }
    // A selection that is no control redraws its bar when it answers the
    // command-routing code -2 with id 1 (as a ribbon's tab and group do).
    void SetCustomizeSelectionTarget(CCmdTarget* pTarget);
    BOOL IsCustomizeMode() const { return m_bCustomize; }
    void SetCustomizeMode(BOOL bMode) { m_bCustomize = bMode; }
    void SetQuickCustomizeMode(BOOL bMode);
    // The popup a right click on a control shows while customizing
    // (referenced; KitCommandBarCustomize.cpp). Its commands go to the
    // customize window, else the frame window.
    void SetCustomizeContextMenu(CKitCommandBar* pPopup);
    CKitCommandBar* GetCustomizeContextMenu() const { return m_pCustomizeContextMenu; }
    virtual void ShowCustomizeContextMenu(CPoint ptScreen);
    BOOL IsQuickCustomizeMode() const { return m_bQuickCustomizeMode; }
    // Alt+drag on a tool bar customizes.
    BOOL IsQuickCustomizeAllowed() const { return m_bEnableQuickCustomize && m_options.bAltDragCustomization; }
    void EnableQuickCustomize(BOOL bEnable) { m_bEnableQuickCustomize = bEnable; }
    // The site lets the operator customize its bars (a tool bar's expand
    // popup then offers the customize entry).
    BOOL IsCustomizeAllowed() const { return m_bEnableQuickCustomize; }

    // Access keys across bars and keyboard tracking between bars.
    CKitControl* FindAcceleratorControl(CKitCommandBar* pBar, UINT chAccel, BOOL* pbDuplicate);
    CKitControl* GetNextAcceleratorControl(CKitControl* pControl) const;
    BOOL OnSystemKey(UINT chAccel);
    BOOL TrackBarFromKeyboard(CKitCommandBar* pBar, int nDirection);
    void ToggleBarVisible(int nIndex);
    // Whether a key stands for a caption's character (keypad digits too).
    static BOOL AFXAPI IsAccessKey(UINT chAccel, wchar_t ch);

    // Tracking and keyboard cues.
    void CloseAllTracking();
    BOOL ShowKeyboardCues(BOOL bShow);
    BOOL IsKeyboardCuesVisible() const { return m_bKeyboardCuesVisible; }
    void SetHideKeyboardCuesMode(BOOL bHide) { m_bHideKeyboardCues = bHide; }
    void RedrawVisibleBars();
    void MarkCommandUsed(UINT nId);
    BOOL IsLayoutRTL() const;
    // Switches the command bars' own drawing of the frame window's frame on
    // or off (KitCommandBarsFrameHook.h) and recalculates the frame.
    void EnableFrameTheme(BOOL bEnable);
    // The hook EnableFrameTheme makes (a plain CKitCommandBarsFrameHook).
    virtual CKitCommandBarsFrameHook* CreateFrameHook();
    CKitCommandBarsFrameHook* GetFrameHook() const { return m_pFrameHook; }
    // The frame hook is on and the system draws the frame on glass.
    BOOL IsFrameThemed() const;
    void SetLayoutRTL(BOOL bRightToLeft) { m_bRightToLeft = bRightToLeft; }
    void RecalcLayoutIfPending();

    // Keyboard tips (KitKeyboardTips.cpp): the bar that shows them, at which
    // level (1 for a bar's own tips, more for nested ones), and the keys
    // typed so far. A bar's CreateKeyboardTips adds its tips (the site takes
    // them); showing names, places and shows them.
    void ShowKeyboardTips(CKitCommandBar* pBar, int nLevel = 1);
    void HideKeyboardTips();
    int GetKeyboardTipLevel(const CKitCommandBar* pBar) const;
    // Puts the bar at a tip level without showing tips, as a chosen tip
    // does (a key that chose a control directly): Escape steps back from it.
    void SetKeyboardTipLevel(CKitCommandBar* pBar, int nLevel);
    void AddKeyboardTip(CKitCommandBarKeyboardTip* pTip);
    const std::vector<CKitCommandBarKeyboardTip*>& GetKeyboardTips() const { return m_arrKeyboardTips; }
    CKitCommandBar* GetKeyboardTipBar() const { return m_pKeyboardTipBar; }
    int GetKeyboardTipTypedLength() const { return m_nKeyboardTipTyped; }
    // The typed keys became the prefix: tips that do not begin with it go.
    void NarrowKeyboardTips(const CString& strPrefix);
    // Takes a tip out of the shown ones (the caller owns it then).
    void DetachKeyboardTip(CKitCommandBarKeyboardTip* pTip);

    // The help id of the control selected last (status texts, F1).
    UINT GetHelpId() const { return m_nHelpId; }
    void SetHelpId(UINT nId) { m_nHelpId = nId; }
    void SetCurrentDocTemplate(UINT nKey) { m_nCurrentDocTemplate = nKey; }

    // Moves and copies controls between this site's bars while customizing.
    CKitCustomizeDragManager* GetDragManager() const { return m_pDragManager; }

    // The accelerator table that the shortcut texts come from: the one set
    // here (not owned; null to go back), else the frame window's own.
    void SetAccelerators(HACCEL hAccelTable) { m_hAccelTable = hAccelTable; }
    HACCEL GetAccelerators() const;
    // The text of one accelerator: modifiers, then the key ("Ctrl+Shift+S",
    // "F5", "Alt+Del").
    static CString AFXAPI FormatAccelerator(const ACCEL& accel);

    CommandBarSiteOptions* GetOptions() { return &m_options; }
    const CommandBarSiteOptions* GetOptions() const { return &m_options; }
    CWnd* GetSiteWindow() const { return m_pFrame; }
    void SetSiteWindow(CWnd* pFrame) { m_pFrame = pFrame; }

    // Docking: the four dock bars (top, bottom, left, right), made as
    // children of the frame by CreateDockBars.
    BOOL CreateDockBars();
    CKitDockBar* GetDockBarAt(int nSide) const;
    BOOL DockBar(CKitToolBar* pBar, const RECT* lpScreenRect, CKitDockBar* pDockBar);
    BOOL DockBarAt(CKitToolBar* pBar, int nSide);
    BOOL FloatBar(CKitToolBar* pBar);
    // Takes a tool bar out of the site for good: hidden, out of its dock
    // bar, destroyed and released.
    void RemoveToolBar(CKitToolBar* pBar);
    virtual void OnToolBarRemoved(CKitToolBar* /*pBar*/) {}
    // A new tool bar of the site with the caption and id, floating or docked
    // at the top; null (and nothing kept) when its window cannot be made.
    virtual CKitToolBar* CreateToolBar(LPCTSTR lpszCaption, UINT nId, BOOL bFloating);
    // What a tool bar's expand popup holds: the controls hidden for lack of
    // room, then (overrides) entries of the site's own.
    virtual void FillExpandPopup(CKitToolBar* pBar, CKitCommandBar* pPopup);
    // The sub-popup of the expand popup's customize entry: the customize
    // command.
    virtual void FillCustomizePopup(CKitToolBar* pBar, CKitCommandBar* pPopup);
    // The dock bar within 20 pixels of the screen point, the current one
    // tested first.
    CKitDockBar* FindDockBarAt(int x, int y, CKitDockBar* pCurrent) const;
    // The popup a right click on a bar or dock bar shows (referenced).
    void SetToolBarContextMenu(CKitCommandBar* pPopup);
    CKitCommandBar* GetToolBarContextMenu() const { return m_pToolBarContextMenu; }
    void ShowToolBarContextMenu(CPoint ptScreen);
    // A right click on a bar or a dock bar at a screen point: the bar
    // context menu's owner tracks it there.
    void ShowBarsContextMenu(int x, int y) { ShowToolBarContextMenu(CPoint(x, y)); }

    // Makes a plain bar of this site (one reference for the caller).
    CKitCommandBar* CreateCommandBarObject();
    // The popup bar a popup control opens: one of the installed popup-bar
    // factory, else a plain bar of popup type.
    virtual CKitCommandBar* CreatePopupBarObject();

protected:
    void NameKeyboardTips();
    void PlaceKeyboardTips(CKitCommandBar* pBar);

    std::vector<CKitCommandBarKeyboardTip*> m_arrKeyboardTips;
    CKitCommandBar* m_pKeyboardTipBar = nullptr;
    int m_nKeyboardTipLevel = 0;
    int m_nKeyboardTipTyped = 0;
    std::vector<CKitCommandBar*> m_arrBarWindows;
    CWnd* m_pCustomizeWnd;
    CKitPaintManager* m_pPaintManager;
    CKitImageManager* m_pImageManager;
    CCmdTarget* m_pDragSelected;
    BOOL m_bCustomize;
    BOOL m_bEnableQuickCustomize;
    CKitControlActions* m_pActions;
    BOOL m_bQuickCustomizeMode;
    CommandBarSiteOptions m_options;
    std::vector<CKitCommandBar*> m_arrBars;
    CWnd* m_pFrame;
    CKitToolTipContext* m_pToolTipContext;
    // Not owned: the thread's managers, kept from the first lookup.
    mutable CKitMouseManager* m_pMouseManager = nullptr;
    mutable CKitKeyboardManager* m_pKeyboardManager = nullptr;
    BOOL m_bKeyboardCuesVisible;
    BOOL m_bHideKeyboardCues;
    BOOL m_bRightToLeft;
    UINT m_nHelpId;
    UINT m_nCurrentDocTemplate;
    CKitCustomizeDragManager* m_pDragManager;
    CKitCommandBarsFrameHook* m_pFrameHook = nullptr;
    CKitDockBar* m_pDockBars[4] = {nullptr, nullptr, nullptr, nullptr};
    CKitCommandBar* m_pToolBarContextMenu = nullptr;
    HACCEL m_hAccelTable = nullptr;
    CKitCommandBar* m_pCustomizeContextMenu = nullptr;

    void DestroyDockBars();
};
