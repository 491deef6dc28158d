// RibbonPaintManager.h: CKitRibbonPaintManager, the drawing of what only a
// ribbon has — its background and tab row, tabs (normal and contextual),
// the group area and each group with its caption, the collapsed group's
// button and popup, the option button, the quick access area and buttons,
// the group scroll buttons, the system button, the context headers and the
// caption row — from the named pictures and colours of the process-wide
// skin set (section "Ribbon"), beside an owner command-bar paint manager
// whose fonts and metrics it uses. A missing picture leaves its part
// undrawn. Also the ribbon's tab paint manager (flat tabs drawn by DrawTab).
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"

class CDC;
class CKitCommandBar;
class CKitControl;
class CKitPopupBar;
class CKitPopupToolBar;
class CKitRibbonBar;
class CKitRibbonGroup;
class CKitRibbonTab;
class CKitRibbonTabContextHeader;
class CKitTabManagerItem;

class CKitRibbonPaintManager : public CCmdTarget {
public:
    // The tab row's appearance: header = tab row height + 1, tabs drawn by
    // DrawTab with the tab paint manager's text on top.
    class CRibbonAppearanceSet : public CKitTabPaintManager::CAppearanceSetPropertyPageFlat {
    public:
        explicit CRibbonAppearanceSet(CKitRibbonPaintManager* pRibbonPaintManager);
        int GetButtonHeight(const CKitTabManager* pManager) override;
        void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
        CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
        void DrawText(CDC* pDC, CKitTabManager* pManager, const CString& strText, LPRECT lpRect,
            UINT nFormat) override;

        CKitRibbonPaintManager* m_pRibbonPaintManager;
    };
    // Tab text colours: selected, hot, normal, disabled.
    class CRibbonColorSet : public CKitTabPaintManager::CColorSetOffice2003 {
    public:
        void ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem) override;
        CKitPaintManagerColor m_clrDisabledText;
    };

    explicit CKitRibbonPaintManager(CKitPaintManager* pOwner);
    ~CKitRibbonPaintManager() override;

    // Virtual operations, in slot order.
    virtual void FillGroupsArea(CDC* pDC, CKitRibbonBar* pRibbon, CRect rcGroups, CKitRibbonTab* pSelected);
    virtual void FillRibbonBar(CDC* pDC, CKitRibbonBar* pRibbon);
    virtual void RefreshMetrics();
    virtual void DrawGroup(CDC* pDC, CKitRibbonGroup* pGroup);
    virtual CSize DrawGroupPopupButton(CDC* pDC, CKitControl* pControl, BOOL bDraw);
    virtual CSize DrawGroupOptionButton(CDC* pDC, CKitControl* pControl, BOOL bDraw);
    virtual void DrawTab(CDC* pDC, CKitRibbonTab* pTab);
    virtual void FillContextTabHeaders(CDC* pDC, CKitRibbonBar* pRibbon, int nTop);
    virtual void FillGroupPopupBar(CDC* pDC, CKitRibbonGroup* pGroup, CKitPopupToolBar* pPopup);
    virtual void DrawRibbonFrameCaption(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bActive);
    virtual void FillRibbonCaptionArea(CDC* pDC, CKitRibbonBar* pRibbon);
    virtual void DrawCaptionEdges(CDC* pDC, CKitRibbonBar* pRibbon);
    // "RIBBONQUICKACCESSAREA" behind a quick access bar in the caption
    // ("RIBBONQUICKACCESSAREADWM" on glass).
    void DrawQuickAccessArea(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bGlass);
    virtual void DrawSystemButton(CDC* pDC, CKitControl* pControl, CRect rc);
    // The two forms of the system button: the round one in the frame's
    // corner ("FRAMESYSTEMBUTTON", or "FRAMESYSTEMBUTTON52" in a rectangle
    // of 55 x 55 or more) and the file tab ("FILEBUTTON").
    void DrawFrameSystemButton(CDC* pDC, CKitControl* pControl, CKitRibbonBar* pRibbon, CRect rc);
    void DrawFileButton(CDC* pDC, CKitControl* pControl, CRect rc);
    virtual void DrawContextTabHeaders(CDC* pDC, CKitRibbonBar* pRibbon);
    virtual void DrawQuickAccessCustomizeButton(CDC* pDC, CKitControl* pControl);
    virtual void DrawQuickAccessMoreButton(CDC* pDC, CKitControl* pControl);
    virtual void DrawGroupsScrollButton(CDC* pDC, CKitControl* pControl, BOOL bLeft);
    virtual void FillMorePopupToolBar(CDC* pDC, CKitCommandBar* pPopup);
    virtual void FillSystemPopupBar(CDC* pDC, CKitPopupBar* pPopup);
    // The round system button again over the part of its menu that covers
    // it (the menu window hides the button's lower part otherwise).
    void DrawSystemButtonOverPopup(CDC* pDC, CKitPopupBar* pPopup);
    virtual CSize DrawSystemPopupBarButton(CDC* pDC, CKitControl* pControl);
    virtual BOOL DrawButtonGroupControl(CDC* pDC, CKitControl* pControl);
    virtual CKitTabPaintManager* CreateTabPaintManager();

    // Non-virtual operations.
    int GetRibbonRowHeight() const;
    void FillRibbonBackground(CDC* pDC, CWnd* pWnd);
    // Glass (RibbonPaintManagerGlass.cpp): the icon kept opaque on glass,
    // the title and header texts with the system's glow, which parts of a
    // ribbon lie on the glass the system composes (its caption band, and a
    // flat frame's tab row), and a tab row on glass.
    void DrawFrameIcon(CDC* pDC, CKitCommandBar* pBar, CRect rc, HICON hIcon);
    void DrawCaptionTextOnGlass(CDC* pDC, CRect rc, const CString& strText, CWnd* pWnd, BOOL bActive);
    BOOL IsControlOnGlass(CKitControl* pControl) const;
    BOOL IsRectOnGlass(CKitCommandBar* pBar, CRect rc) const;
    void FillTabRowGlass(CDC* pDC, CKitRibbonBar* pRibbon);
    // The colour name of a context tab's part names ("BLUE" .. "ORANGE"),
    // empty for a colour outside 1 to 7.
    static CString AFXAPI GetContextColorName(int nColor);
    // How a tab is drawn: selected, highlighted (hot) and focused, after the
    // rules of a minimized ribbon and an open backstage.
    static void AFXAPI GetTabDrawState(CKitTabManagerItem* pItem, BOOL& bSelected, BOOL& bHighlighted, BOOL& bFocused);

    int GetTabRowHeight() const { return m_nTabsHeight; }
    int GetGroupCaptionHeight() const { return m_nGroupCaptionHeight; }
    int GetGroupSpacing() const { return m_nGroupSpacing; }
    int GetCaptionHeight() const { return m_nRibbonCaptionHeight; }
    CFont* GetGroupCaptionFont() { return m_fontGroupCaption.GetFont(); }
    CKitTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
    CKitPaintManager* GetOwner() const { return m_pPaintManager; }
    COLORREF GetRibbonFace() const { return m_clrRibbonFace; }
    // The face the ribbon fills with: the skin's, else the system's.
    COLORREF GetFaceColor() const;
    CRect GetFileButtonMargin() const { return m_rcFileButtonMargin; }

    // Draws state nState of nCount of a named skin picture into rc with
    // sizing margins; FALSE (nothing drawn) when the skin has no such picture.
    // bAlpha: the part lies on glass and keeps (or gets) its pixels' alpha.
    static BOOL AFXAPI DrawSkinPart(CDC* pDC, const CString& strName, CRect rc, int nState, int nCount,
        CRect rcMargins, COLORREF clrTransparent = RGB(255, 0, 255), BOOL bAlpha = FALSE);
    static BOOL AFXAPI HasSkinPart(const CString& strName);
    static CSize AFXAPI GetSkinPartSize(const CString& strName, int nCount);

    // The picture of the button that stands for a collapsed group: its
    // group's icon at its natural width, else the button's own picture.
    static CKitImageManagerIcon* AFXAPI GetGroupPopupImage(CKitControl* pControl);

    // A group's caption, centred in its caption band (inset by nInsetY at
    // top and bottom), clear of the option button.
    void DrawGroupCaptionText(CDC* pDC, CKitRibbonGroup* pGroup, CRect rcCaption, int nInsetY);

public:
    // The looks: colours, switches, metrics and the group caption font.
    BOOL m_bHotGroupSwitch{};
    int m_nTabsHeight{};
    CKitPaintManagerFont m_fontGroupCaption;
    COLORREF m_clrRecentFileListEdgeShadow{};
    COLORREF m_clrRecentFileListEdgeHighLight{};
    int m_nGroupSpacing{};
    int m_nGroupCaptionHeight{};
    CKitTabPaintManager* m_pTabPaintManager;
    COLORREF m_clrRibbonFace{};
    COLORREF m_clrGroupCaptionText{};
    COLORREF m_clrFileButtonText{};
    COLORREF m_clrMinimizedFrameEdgeHighLight{};
    COLORREF m_clrMinimizedFrameEdgeShadow{};
    CKitPaintManager* m_pPaintManager;
    int m_nRibbonCaptionHeight{};
    COLORREF m_clrRibbonInactiveFace{};
    CRect m_rcFileButtonMargin{};
    int m_nFileButtonImageCount{};
    int m_nFlatFrame{};
    // What the last frame icon drawn was: kept by drawing, not a look.
    HICON m_hCachedFrameIcon;
    BOOL m_bCachedFrameIconAlpha;
};

// Makes every command-bar paint manager able to make its ribbon paint
// manager on first use (the ribbon bar installs it when it is made): the
// skinned paint managers, and any while a skin is loaded, get the picture
// painter; the plain ones the system-colour painter.
void AFXAPI InstallRibbonPaintManagerFactory();
