// KitControl.h: CKitControl, the base of every item on a command bar
// (identity, texts, icon choice, visibility and states, execution, the
// accessible object and the operations bars and paint managers call), and
// CKitControlAction / CKitControlActions, the command descriptions a site
// shares among controls of one id.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/drawing/SystemServices.h"

class CDC;
class CKitCommandBar;
class CKitCommandBarSite;
class CKitControls;
class CKitControlAction;
class CKitControlActions;
class CKitImageManager;
class CKitImageManagerIcon;
class CKitPaintManager;
class CKitPropExchange;
class CKitRibbonGroup;
class CKitCommandBarList;
struct CKitPropExchangeParam;

// The state schema this build writes; controls are stored with their class
// under it, so a reader learns the schema an item was written with.
const int KIT_STATE_SCHEMA = 38;
// Stands in for the stock MFC serialization macro in a control's source file. It defines the
// CreateObject that DECLARE_DYNCREATE declares, so the class needs a default constructor.
// VERSIONABLE_SCHEMA lets an archive hand over an object written under another schema number for
// the reader to deal with; without that bit MFC rejects any number that differs from the class's
// own.
#define IMPLEMENT_KIT_CONTROL(class_name, base_class_name) \
    CObject* AFXAPI class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, VERSIONABLE_SCHEMA | KIT_STATE_SCHEMA, \
        &class_name::CreateObject)

// Valid action ids.
const int KIT_ACTION_ID_MIN = 1;
const int KIT_ACTION_ID_MAX = 0x0FFFFFFE;

// A control combines its own fields, the shared action in m_pAction and the bar in m_pParent. Bars
// drive it through the virtual operations, whose base versions are often empty or answer "no", so
// a subclass overrides just what it supports. The accessible methods read the same getters, so an
// override of GetCaption or GetCommandBar also changes what a screen reader is told.
class CKitControl : public CCmdTarget, public CKitAccessible {
    DECLARE_DYNCREATE(CKitControl)
public:
    // Document-template resource ids under which a control shows or hides.
    class CDocTemplateMap {
    public:
        // Setting a key again overwrites its value, so a template id appears once however often it
        // is assigned.
        void SetAt(UINT nKey, BOOL bValue) { m_map[nKey] = bValue; }
        // Tests for the key alone and ignores the stored value: after SetAt(5, FALSE), Lookup(5)
        // is TRUE. Using find rather than operator[] keeps the call const and avoids inserting the
        // key that was asked about.
        BOOL Lookup(UINT nKey) const { return m_map.find(nKey) != m_map.end(); }
        void RemoveAll() { m_map.clear(); }
        BOOL IsEmpty() const { return m_map.empty(); }
        int GetCount() const { return static_cast<int>(m_map.size()); }
        // Gives the live map, not a copy, with entries in ascending key order. SetAt and RemoveAll
        // change it under a caller that still holds the reference, and RemoveAll invalidates its
        // iterators.
        const std::map<UINT, BOOL>& Entries() const { return m_map; }

    private:
        std::map<UINT, BOOL> m_map;
    };

    CKitControl();
    ~CKitControl() override;

    // Virtual operations, in slot order.
    virtual CString GetCaption() const;
    virtual CString GetDescription() const;
    virtual CString GetTooltip() const;
    virtual void SetBeginGroup(BOOL bBeginGroup);
    virtual void SetEnabled(BOOL bEnabled);
    virtual void OnEnabledChanged() {}
    virtual void SetChecked(int nChecked);
    virtual int GetSelected() const { return m_nSelected; }
    // The base control takes no keyboard focus: this call is ignored, and IsFocused and
    // IsFocusable both answer FALSE. A subclass that hosts a focusable field has to override the
    // three together, or their answers contradict each other.
    virtual void SetFocused(BOOL /*bFocused*/) {}
    virtual BOOL IsFocused() const { return FALSE; }
    virtual int GetPressed() const { return m_nPressed; }
    // The rectangle is in client coordinates of the parent bar's window; AccessibleLocation and
    // AccessibleHitTest convert on that basis. Storing it neither redraws nor starts a layout.
    virtual void SetRect(CRect rcControl) { m_rcControl = rcControl; }
    virtual BOOL IsVisible(DWORD dwSkipFlags = 0) const;
    virtual BOOL IsCaptionVisible() const;
    virtual BOOL IsEqual(CKitControl* pOther) const;
    // The bar this control opens, not the bar it sits on, which is GetParent. Returning non-null
    // has several effects in the accessible object: one child is reported, the has-popup state is
    // set, and on a tool bar the role becomes a button menu.
    virtual CKitCommandBar* GetCommandBar() const { return nullptr; }
    virtual BOOL IsBackgroundSuppressed() const { return FALSE; }
    // Replaces the whole mask. To add or clear one flag, combine it with GetHideFlags first, or
    // the reasons already recorded for hiding the control are lost.
    virtual void SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }
    virtual void OnExecute();
    virtual CSize GetSize(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual void OnCalcDynamicItems(DWORD /*dwMode*/) {}
    virtual CKitImageManagerIcon* GetImage(int nWidth = 16) const;
    virtual void ExchangeProperties(CKitPropExchange* pPX);
    // An access key executes the control at once by default. A subclass whose key should do
    // something else, such as open a popup, overrides this and leaves OnExecute alone.
    virtual void OnMnemonicKey() { OnExecute(); }
    virtual BOOL IsPopupOpen() const { return FALSE; }
    virtual void SetAction(CKitControlAction* pAction);
    virtual void MarkWindowStale() {}
    virtual void SetWidth(int nWidth);
    virtual void SetHeight(int nHeight);
    virtual CSize GetButtonSize() const;
    virtual CSize GetIconSize() const;
    // Whether an edit or combo field draws its image beside the field: on a
    // popup bar whenever it has one; elsewhere only when its style asks for
    // an image (so a field that shares a command's id does not borrow that
    // command's tool-bar icon).
    BOOL IsIconShownInField() const;
    virtual void Copy(CKitControl* pControl, BOOL bRecursive = FALSE);
    // Does nothing in the base. AccessibleDoDefaultAction calls it with bKeyboard TRUE and the
    // point (0, 0), so an override must not take the point for a cursor position when bKeyboard is
    // set.
    virtual void OnClick(BOOL /*bKeyboard*/ = FALSE, CPoint /*pt*/ = CPoint(0, 0)) {}
    virtual BOOL IsCustomizeDragAllowed() const;
    virtual BOOL IsFocusable() const { return FALSE; }
    virtual int HandleKeyDown(UINT /*nChar*/, LPARAM /*lParam*/) { return 0; }
    virtual BOOL HandleMouseWheel(UINT /*nFlags*/, short /*zDelta*/, CPoint /*pt*/) { return FALSE; }
    // Changes the back pointer only. It does not touch m_pControls or m_nIndex, so whoever moves a
    // control between bars has to keep those in step.
    virtual void SetParent(CKitCommandBar* pParent) { m_pParent = pParent; }
    virtual BOOL SetPopupOpen(BOOL /*bOpen*/) { return FALSE; }
    virtual void OnLButtonUp(CPoint /*point*/) {}
    virtual void OnLButtonDown(CPoint point);
    virtual BOOL OnRButtonDown(CPoint /*point*/) { return FALSE; }
    virtual BOOL OnRButtonUp(CPoint /*point*/) { return FALSE; }
    virtual BOOL OnLButtonDblClk(CPoint point);
    virtual void OnMouseMove(CPoint /*point*/) {}
    virtual void OnMouseHover();
    virtual BOOL OnSetSelected(int bSelected);
    virtual void OnCustomizeMouseDown(CPoint point);
    virtual BOOL CustomizeStartResize(CPoint point);
    virtual void OnCustomizeDragOver(CKitControl* pDataObject, CPoint point, DWORD* pdwEffect);
    virtual BOOL IsCustomizeDragOverAvail(CKitCommandBar* /*pCommandBar*/, CPoint /*point*/, DWORD* /*pdwEffect*/)
    {
        return TRUE;
    }
    // Goes together with the two minimum sizes below: a subclass that answers TRUE here should
    // also raise them, since the base minimum of 0 sets no lower limit.
    virtual BOOL IsCustomizeResizable() const { return FALSE; }
    virtual int GetCustomizeMinWidth() const { return 0; }
    virtual int GetCustomizeMinHeight() const { return 0; }
    virtual void OnIdleUpdate() {}
    // Lets go of the shared action when the control leaves its bar. An override must still call
    // this version, otherwise m_pAction stays set on a control that is no longer in use.
    virtual void OnRemoved() { SetAction(nullptr); }
    // -1 is the MFC answer for "no tool at this point", so a base control supplies no tooltip of
    // its own through this call.
    virtual INT_PTR OnToolHitTest(CPoint /*point*/, TOOLINFO* /*pTI*/) { return -1; }
    virtual void RestoreCommandBarLink(CKitCommandBarList* /*pList*/) {}
    virtual void GenerateCommandBarList(int* /*pNextId*/, CKitCommandBarList* /*pList*/,
        CKitPropExchangeParam* /*pParam*/) {}
    // Receives a KitActionProperty value as a plain int. OnActionChanging is its counterpart for
    // the time before the change, where an override can still read the old value from the action.
    virtual void OnActionChanged(int nProperty);
    virtual void OnActionChanging(int /*nProperty*/) {}
    virtual void OnCaptionChanged() {}
    virtual CKitControl* Clone(BOOL bRecursive = FALSE);

    // Command routing: (-2, id 1) redraws the control without animation.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Non-virtual operations.
    int GetEnabled() const;
    int GetChecked() const;
    DWORD GetFlags() const { return m_dwFlags; }
    // Overwrites all the flags at once and, like the other inline setters, only stores. A caller
    // that wants the change to show asks for it with RedrawParent or DelayLayout.
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    int GetStyle() const;
    void SetStyle(int nStyle) { m_nStyle = nStyle; }
    int GetCustomStyle() const { return m_nCustomStyle; }
    void SetCustomStyle(int nStyle) { m_nCustomStyle = nStyle; }
    void SetContainerStyle(int nStyle) { m_nContainerStyle = nStyle; }
    int GetIconId() const;
    void SetIconId(int nId) { m_nIconId = nId; }
    void SetCustomIconId(int nId) { m_nCustomIconId = nId; }
    int GetHelpId() const { return m_nHelpId; }
    void SetHelpId(int nId) { m_nHelpId = nId; }
    CString GetShortcutText() const;
    void SetShortcutText(LPCTSTR lpszText) { m_strShortcutText = lpszText; }
    CString GetKeyboardTip() const;
    BOOL IsDefaultItem() const { return m_bDefaultItem; }
    void SetDefaultItem(BOOL bDefault);
    void SetVisible(BOOL bVisible);
    BOOL GetRarelyUsed() const { return m_bRarelyUsed; }
    void SetRarelyUsed(BOOL bRarelyUsed);
    void SetCaption(LPCTSTR lpszCaption);
    void SetCaption(UINT nIDString);
    void SetId(int nId);
    int GetId() const { return m_nId; }
    void SetPrompt(LPCTSTR lpszPrompt);
    CKitPaintManager* GetPaintManager() const;
    CKitImageManager* GetImageManager() const;
    void RedrawParent(BOOL bAnimate = TRUE);
    void DelayLayout();
    BOOL IsCursorOver() const;
    BOOL IsCustomizeMode() const;
    // While customizing: the resize cursor over a resizable control's edges.
    void OnCustomizeSetCursor(CPoint point);
    LRESULT NotifySite(int nCode);
    LRESULT NotifySite(CWnd* pSite, int nCode, NMKITCONTROL* pNM);
    LRESULT NotifySite(int nCode, NMKITCONTROL* pNM);

    // Plain accessors.
    int GetType() const { return m_controlType; }
    void SetType(int nType) { m_controlType = nType; }
    int GetIndex() const { return m_nIndex; }
    // May be null for a control that is on no bar, and a bar may exist before its window does. The
    // accessible methods therefore test both the pointer and GetSafeHwnd before they use the
    // window.
    CKitCommandBar* GetParent() const { return m_pParent; }
    CKitControls* GetControls() const { return m_pControls; }
    CKitControlAction* GetAction() const { return m_pAction; }
    CRect GetRect() const { return m_rcControl; }
    CRect GetRowRect() const { return m_rcRow; }
    void SetRowRect(CRect rc) { m_rcRow = rc; }
    BOOL GetWrap() const { return m_bWrap; }
    void SetWrap(BOOL bWrap) { m_bWrap = bWrap; }
    BOOL GetBeginGroup() const { return m_bBeginGroup; }
    BOOL IsTemporary() const { return m_bTemporary; }
    void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
    DWORD_PTR GetTag() const { return m_nTag; }
    void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
    CString GetParameter() const { return m_strParameter; }
    void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter; }
    CString GetCustomCaption() const { return m_strCustomCaption; }
    void SetCustomCaption(LPCTSTR lpszCaption) { m_strCustomCaption = lpszCaption; }
    // The stored text exactly as SetTooltip left it. GetTooltip is the virtual operation, which a
    // subclass can answer from elsewhere, so the two need not agree.
    CString GetTooltipText() const { return m_strTooltipText; }
    void SetTooltip(LPCTSTR lpszText) { m_strTooltipText = lpszText; }
    void SetDescription(LPCTSTR lpszText) { m_strDescriptionText = lpszText; }
    void SetKeyboardTip(LPCTSTR lpszText) { m_strKeyboardTip = lpszText; }
    CString GetCategory() const { return m_strCategory; }
    void SetCategory(LPCTSTR lpszCategory) { m_strCategory = lpszCategory; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    BOOL GetCloseSubMenuOnClick() const { return m_bCloseSubMenuOnClick; }
    void SetCloseSubMenuOnClick(BOOL bClose) { m_bCloseSubMenuOnClick = bClose; }
    int GetExecuteOnPressInterval() const { return m_nExecuteOnPressInterval; }
    void SetExecuteOnPressInterval(int nInterval) { m_nExecuteOnPressInterval = nInterval; }
    CKitRibbonGroup* GetRibbonGroup() const { return m_pRibbonGroup; }
    void SetRibbonGroup(CKitRibbonGroup* pGroup) { m_pRibbonGroup = pGroup; }
    void SetIconSize(CSize sz) { m_szIcon = sz; }
    // Returned by reference so that callers edit the control's own map. The control gets no notice
    // of such an edit; the same holds for the excluded templates.
    CDocTemplateMap& GetAssignedDocTemplates() { return m_mapDocTemplatesAssigned; }
    CDocTemplateMap& GetExcludedDocTemplates() { return m_mapDocTemplatesExcluded; }
    void SetPressed(int nPressed) { m_nPressed = nPressed; }
    // Writes the field directly and bypasses the virtual OnSetSelected, so a subclass that reacts
    // to selection there is not told. A nonzero value also makes the accessible state report the
    // control as hot, focused and selected.
    void SetSelectedValue(int nSelected) { m_nSelected = nSelected; }

    // The accessible object (child 0 is the control itself).
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT GetAccessibleFocus(VARIANT* pvarChild) override;
    HRESULT GetAccessibleSelection(VARIANT* pvarChildren) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;
    // Connects the accessible base to the CCmdTarget it is mixed into. The pointer is borrowed; no
    // reference is added.
    CCmdTarget* GetAccessibleTarget() override { return this; }
    // Points into this object and adds no reference. Code that hands the pointer out through COM
    // must call AddRef first, and the pointer is dead once the control is destroyed.
    IDispatch* GetIDispatch() { return &m_xAccessible; }

    // The access-key character of a caption ("&&" is a plain ampersand).
    static CString AFXAPI GetMnemonicText(const CString& strCaption);

protected:
    // These classes can write the protected fields directly. m_nIndex and m_pControls have public
    // getters but no public setters, so check the friends as well before changing what either
    // field means.
    friend class CKitCommandBar;
    friend class CKitControls;
    friend class CKitControlAction;

    // After a customize drag that moved the control or dropped it on no
    // bar: takes it out of its bar.
    void RemoveAfterCustomizeDrag(CKitCommandBar* pParent, CKitCommandBarSite* pSite);

    DWORD_PTR m_nTag;
    // Position within the parent bar. AccessibleSelect passes it to SetHotIndex, so a stale value
    // after an insertion or removal would highlight a different item.
    int m_nIndex;
    int m_nId;
    int m_nIconId;
    int m_nHelpId;
    int m_nCustomIconId;
    BOOL m_bWrap;
    BOOL m_bBeginGroup;
    int m_bEnabled;
    int m_bChecked;
    int m_nSelected;
    int m_nPressed;
    BOOL m_bTemporary;
    CRect m_rcRow;
    CRect m_rcControl;
    DWORD m_dwHideFlags;
    DWORD m_dwFlags;
    CString m_strCaption;
    CString m_strCustomCaption;
    CString m_strShortcutText;
    CString m_strShortcutTextAuto;
    CString m_strTooltipText;
    CString m_strDescriptionText;
    CString m_strParameter;
    CString m_strKeyboardTip;
    CKitControls* m_pControls;
    int m_controlType;
    CKitCommandBar* m_pParent;
    BOOL m_bRarelyUsed;
    CString m_strCategory;
    BOOL m_bDefaultItem;
    CDocTemplateMap m_mapDocTemplatesAssigned;
    CDocTemplateMap m_mapDocTemplatesExcluded;
    int m_nStyle;
    int m_nCustomStyle;
    int m_nContainerStyle;
    BOOL m_bCloseSubMenuOnClick;
    CKitRibbonGroup* m_pRibbonGroup;
    // Null when the control has no action. One action serves several controls, so a change made
    // through this pointer concerns the others too.
    CKitControlAction* m_pAction;
    int m_nWidth;
    int m_nHeight;
    int m_nExecuteOnPressInterval;
    CSize m_szIcon;
};

// Which property of an action changes, as its controls are told of it.
enum KitActionProperty : int {
    // Zero is a real property here, so 0 cannot be used to mean "nothing changed". The values
    // travel as plain int through NotifyChanging and NotifyChanged.
    kActionEnabled = 0,
    kActionChecked = 1,
    kActionVisible = 2,
    kActionCaption = 3,
    kActionHint = 4,
};

// One command description shared by the controls of one id.
class CKitControlAction : public CCmdTarget {
    DECLARE_DYNAMIC(CKitControlAction)
public:
    // An action may be created outside a collection; GetActions then returns null, so callers have
    // to test it before they go on to the site.
    explicit CKitControlAction(CKitControlActions* pActions = nullptr);
    ~CKitControlAction() override;

    void AddControl(CKitControl* pControl);
    void RemoveControl(CKitControl* pControl);
    void SetCaption(LPCTSTR lpszCaption);
    void SetPrompt(LPCTSTR lpszPrompt);
    // Belongs before the field is written, with NotifyChanged after it. The controls have a
    // matching pair of callbacks, OnActionChanging and OnActionChanged.
    void NotifyChanging(int nProperty);
    void NotifyChanged(int nProperty);
    void DelayLayoutAll();

    int GetId() const { return m_nId; }
    int GetIconId() const { return m_nIconId; }
    int GetHelpId() const { return m_nHelpId; }
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    BOOL GetChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked);
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible);
    CString GetCaption() const { return m_strCaption; }
    CString GetTooltip() const { return m_strTooltipText; }
    CString GetDescription() const { return m_strDescriptionText; }
    CString GetShortcutText() const { return m_strShortcutText; }
    CString GetKeyboardTip() const { return m_strKeyboardTip; }
    CString GetEditHint() const { return m_strEditHint; }
    int GetCount() const { return static_cast<int>(m_arrControls.size()); }
    CKitControlActions* GetActions() const { return m_pActions; }
    // The object the action owns for its controls (a gallery's item set);
    // takes the caller's reference and releases the one it held.
    void SetTarget(CCmdTarget* pTarget);
    // A borrowed pointer: no reference is added, and the next SetTarget releases the object behind
    // it. A caller that keeps it longer needs its own AddRef.
    CCmdTarget* GetTarget() const { return m_pTarget; }

protected:
    friend class CKitControlActions;

    CCmdTarget* m_pTarget;
    int m_nId;
    int m_nIconId;
    int m_nHelpId;
    BOOL m_bEnabled;
    BOOL m_bChecked;
    BOOL m_bVisible;
    CString m_strCaption;
    CString m_strTooltipText;
    CString m_strDescriptionText;
    CString m_strShortcutText;
    CString m_strKeyboardTip;
    CString m_strEditHint;
    // Plain pointers that do not keep the controls alive. A control has to be off this list before
    // it is destroyed, or the action is left with a dangling entry.
    std::vector<CKitControl*> m_arrControls;
    CKitControlActions* m_pActions;
};

// The actions of a site, sorted by id.
class CKitControlActions : public CCmdTarget {
public:
    explicit CKitControlActions(CKitCommandBarSite* pSite = nullptr) : m_pSite(pSite) {}
    ~CKitControlActions() override;

    CKitControlAction* Find(int nId) const;
    CKitControlAction* Add(int nId);
    // The index follows id order, not the order of adding, so it is not a lasting handle. With ids
    // 10 and 30 present, adding 20 moves 30 from index 1 to index 2. Keep the id and use Find
    // instead.
    CKitControlAction* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_arrActions.size()); }
    CKitCommandBarSite* GetSite() const { return m_pSite; }
    void RemoveAll();

protected:
    // Must stay sorted by id through each insertion. The vector holds raw pointers, so clearing it
    // alone frees no action.
    std::vector<CKitControlAction*> m_arrActions;
    CKitCommandBarSite* m_pSite;
};

// Prompt parts on the resource convention: description, tooltip, caption,
// keyboard tip, separated by new lines.
int AFXAPI SplitPrompt(const CString& strPrompt, CString parts[4]);
