// KitTabWorkspace.h: the tab workspace of a multiple-document frame.
// CKitTabClientWnd takes over the frame's MDI client window and shows its
// MDI children as tabs in one or more tab groups (CWorkspace, a tab manager)
// side by side or stacked; a tab can be dragged within its group, into
// another group or into a new group, and the group actions (previous / next
// group, new horizontal / vertical group) move the active document.
// CKitControlTabWorkspace puts one tab group on a command bar.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/controls/KitTabManager.h"
#include "toolkit/controls/KitTabPaintManager.h"

class CKitCommandBarSite;
class CKitControlTabWorkspace;

// Commands of the tab groups.
const UINT KIT_ID_WORKSPACE_MOVEPREVIOUS = 9155;
const UINT KIT_ID_WORKSPACE_MOVENEXT = 9156;
const UINT KIT_ID_WORKSPACE_NEWHORIZONTAL = 9157;
const UINT KIT_ID_WORKSPACE_NEWVERTICAL = 9158;
const UINT KIT_ID_WORKSPACE_CANCEL = 9159;

// Where a dragged tab would land.
enum KitTabDropKind {
    kitDropNone = 0,
    kitDropMenu = 1,         // released away from any group: the drop menu
    kitDropIntoGroup = 2,    // into the group under the point
    kitDropNewBelow = 3,     // a new group below the target
    kitDropNewRight = 4,     // a new group to the right of the target
};

class CKitTabClientWnd : public CWnd {
public:
    // One tab group.
    class CWorkspace : public CKitTabManager {
    public:
        CWorkspace();
        ~CWorkspace() override;

        // Appends the new-document tab when the client shows one and the
        // group has none yet.
        void UpdateNewTabItem();
        CKitTabClientWnd* GetClient() const { return m_pClient; }
        CKitTabManagerItem* FindItem(HWND hWnd) const;

        // Overrides of the tab manager.
        void Reposition() override;
        void SetSelectedItem(CKitTabManagerItem* pItem) override;
        COLORREF GetItemColor(const CKitTabManagerItem* pItem) const override;
        BOOL DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
        // The Visual Studio 2008 look (the client's theme and its site's
        // paint manager both 7) fills the header with the bars' face
        // gradient, spread over the frame's width; 0 leaves the strip to the
        // tab manager.
        int FillStripBackground(CDC* pDC, CRect rc) override;
        void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
        BOOL OnItemClick(CKitTabManagerItem* pItem) override;
        void OnNavigateButtonClick(CKitTabManagerNavigateButton* pButton) override;
        void TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem) override;
        BOOL HasStaticFrame() const override;
        BOOL IsMouseLocked() const override;
        void Refresh() override { UpdateNewTabItem(); Reposition(); }
        CString GetItemCaption(const CKitTabManagerItem* pItem) const override;
        CString GetItemTooltip(const CKitTabManagerItem* pItem) const override;
        CKitTabPaintManager* GetPaintManager() const override;

        CKitTabClientWnd* m_pClient;
        double m_dSize;
        CRect m_rcGroup;
        CKitTabManagerItem* m_pNewTabItem;
    };

    CKitTabClientWnd();
    ~CKitTabClientWnd() override;

    // Takes over the MDI client of the frame (its child of class
    // "MDIClient"); the site gives the image and paint managers (may be
    // null). FALSE when the frame has no MDI client.
    BOOL AttachToFrame(CWnd* pFrame, CKitCommandBarSite* pSite);
    // Gives up the MDI client again (the tabs go, the children stay).
    void DetachFromFrame();
    // The tab client of a frame's MDI client, null when it has none.
    static CKitTabClientWnd* AFXAPI FromFrame(CWnd* pFrame);

    // Adds tabs for new MDI children (to the active group), drops the tabs
    // of children that went, selects the active child's tab and lays out.
    void UpdateContents();
    // Places the groups by their sizes, and each group's children in its
    // area with the selected one on top.
    void Reposition();

    // Group actions.
    // The caption of an action (9155 to 9159): the string resource of its
    // id, else a built-in English text.
    static CString AFXAPI GetActionCaption(UINT nId);
    BOOL IsActionAvailable(UINT nId, CKitTabManagerItem** ppItem = nullptr) const;
    // Runs a group action for the active document; FALSE when not available.
    BOOL ExecuteAction(UINT nId);
    void MoveToGroup(CKitTabManagerItem* pItem, CWorkspace* pTarget, int nKind);
    void ShowDropMenu(CPoint ptScreen);
    void UpdateDropTarget(int x, int y, CKitTabManagerItem* pItem);
    void BeginDragTracking();
    void EndDragTracking();
    void DrawDragMark(BOOL bErase);
    void RecalcGroupSizes();
    int FindGroupIndex(const CWorkspace* pGroup) const;
    CKitTabManagerItem* FindItemByWindow(HWND hWnd, CWorkspace** ppGroup = nullptr) const;
    CWorkspace* GetGroupAt(int nIndex) const;
    int GetGroupCount() const { return int(m_arrGroups.size()); }
    void ActivateChild(CWnd* pChild);
    void ActivateChild(HWND hChild);
    void SetActiveGroup(CWorkspace* pGroup);
    CWorkspace* GetActiveGroup() const { return m_pActiveGroup; }
    // A new empty group at the index (the end when out of range).
    CWorkspace* CreateGroup(int nIndex);

    // Queries the groups forward here.
    virtual CString GetItemCaption(const CKitTabManagerItem* pItem) const;
    virtual CString GetItemTooltip(const CKitTabManagerItem* pItem) const;
    // -1 leaves the tab manager's colour; 0x1000000..0x1000007 name a tab
    // colour index; anything else is the colour.
    virtual COLORREF GetItemColor(const CKitTabManagerItem* pItem) const;
    virtual HICON GetItemIcon(const CKitTabManagerItem* pItem) const;

    // The group on a command bar that shows the tabs (may be null): it
    // lists every document, in group order, the active one selected.
    void SetWorkspaceControl(CKitControlTabWorkspace* pControl);
    CKitControlTabWorkspace* GetWorkspaceControl() const { return m_pWorkspaceControl; }

    CKitTabPaintManager* GetPaintManager() const { return &m_paintManager; }
    CKitCommandBarSite* GetSite() const { return m_pSite; }
    CWnd* GetFrame() const { return m_pFrame; }
    void EnableGroups(BOOL bEnable = TRUE) { m_bGroupsEnabled = bEnable; }
    // The theme id of the tabs' look (7: Visual Studio 2008, whose headers
    // take the bars' face gradient); the groups are drawn again.
    void SetTheme(int nTheme);
    int GetTheme() const { return m_nTheme; }
    BOOL IsGroupsEnabled() const { return m_bGroupsEnabled; }
    BOOL IsHorizontal() const { return m_bHorizontal; }
    void ShowNewTabItem(BOOL bShow, UINT nCommand);
    BOOL IsLayoutPending() const { return m_bLayoutPending; }
    int GetDropKind() const { return m_nDropKind; }
    CWorkspace* GetDropTarget() const { return m_pDropTarget; }
    CRect GetDragMark() const { return m_rcMark; }

    // Commands of the group actions, when the frame routes them here.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The thread's idle update (and the one a closing tab posts): the tabs
    // follow the children. In the map, where the idle pass looks for it.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    void OnPaintClient();
    CWorkspace* GroupFromPoint(CPoint pt) const;
    // Removes groups left without document tabs (one group always stays).
    void RemoveEmptyGroups();
    void DeleteGroup(CWorkspace* pGroup);
    // Gives the bar's group the documents of all groups.
    void SyncWorkspaceControl();

public:
    CWnd* m_pFrame;
    CKitCommandBarSite* m_pSite;
    std::vector<CWorkspace*> m_arrGroups;
    CWorkspace* m_pActiveGroup;
    BOOL m_bGroupsEnabled;
    BOOL m_bHorizontal;
    int m_nSplitterWidth;
    BOOL m_bShowNewTabItem;
    UINT m_nNewTabCommand;
    int m_nTheme;
    BOOL m_bRedrawLocked;
    BOOL m_bLayoutLocked;
    BOOL m_bLayoutPending;
    CWorkspace* m_pDropTarget;
    int m_nDropKind;
    CRect m_rcMark;
    CRect m_rcMarkLast;
    CSize m_szMarkLast;
    HDC m_hDesktopDC;
    BOOL m_bLockedUpdate;
    HCURSOR m_hCursorDrag;
    HCURSOR m_hCursorNoDrop;
    CKitControlTabWorkspace* m_pWorkspaceControl;
    BOOL m_bInUpdate;
    mutable CKitTabPaintManager m_paintManager;
};

// One tab group on a command bar.
class CKitControlTabWorkspace : public CKitControlButton, public CKitTabClientWnd::CWorkspace {
    DECLARE_DYNCREATE(CKitControlTabWorkspace)
public:
    CKitControlTabWorkspace();

    // The control's side.
    CSize GetSize(CDC* pDC) override;
    void SetRect(CRect rcControl) override;
    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseMove(CPoint point) override;
    void OnRemoved() override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;
    // Tabs on a bar are clicked, not dragged between groups.
    void TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem) override;

    // The group's side.
    int GetPosition() const override;
    void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
    void Reposition() override;
    CKitTabPaintManager* GetPaintManager() const override;

    BOOL m_bWorkspaceDirty;
};
