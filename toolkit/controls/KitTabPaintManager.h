// CKitTabPaintManager: the options, fonts, appearance set and colour set of
// tab strips; measures and draws tab content, draws the control row by row,
// draws navigate buttons and lays strips out.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/ui/GdiObject.h"
#include "toolkit/controls/KitTabManager.h"

// Describes the object through which tab strips share one set of options, fonts, appearance and
// colours. Strips register themselves, and the setters for sets, layout and position refresh them.
// The options are public fields, so writing one neither rebuilds fonts nor refreshes a strip; the
// caller follows up with RefreshMetrics, RefreshAll or both. The appearance set gives tabs their
// shape, the colour set their fills, and both call back into this object.
class CDC;
class CKitTabPaintManagerColorSet;
class CKitTabPaintManagerAppearanceSet;

// The order matters: the numbers go round the control, so (position + 2) % 4 is the opposite side,
// 0 with 2 and 1 with 3. Drawing code relies on this.
enum KitTabPosition { kitTabPositionTop = 0, kitTabPositionLeft = 1, kitTabPositionBottom = 2, kitTabPositionRight = 3 };
enum KitTabLayout {
    kitTabLayoutAutoSize = 0,
    kitTabLayoutSizeToFit = 1,
    kitTabLayoutFixed = 2,
    kitTabLayoutCompressed = 3,
    kitTabLayoutMultiRow = 4,
    kitTabLayoutRotated = 5,
};
// A new value needs its own case in SetAppearance, otherwise it silently gets the property page
// look.
enum KitTabAppearance {
    kitTabAppearancePropertyPage = 0,
    kitTabAppearancePropertyPageSelected = 1,
    kitTabAppearancePropertyPageFlat = 2,
    kitTabAppearancePropertyPage2003 = 3,
    kitTabAppearanceStateButtons = 4,
    kitTabAppearanceVisualStudio = 5,
    kitTabAppearanceFlat = 6,
    kitTabAppearanceExcel = 7,
    kitTabAppearanceVisio = 8,
    kitTabAppearanceVisualStudio2005 = 9,
    kitTabAppearancePropertyPage2007 = 10,
    kitTabAppearancePropertyPageAccess2007 = 11,
    kitTabAppearanceVisualStudio2010 = 12,
};
// The values start at 1, so 0 names no set; SetColor answers it with the default one.
enum KitTabColor {
    kitTabColorDefault = 1,
    kitTabColorVisualStudio2003 = 2,
    kitTabColorOffice2003 = 4,
    kitTabColorWinNative = 8,
    kitTabColorVisualStudio2005 = 16,
    kitTabColorOffice2007 = 32,
    kitTabColorVisualStudio2008 = 64,
    kitTabColorOffice2007Access = 128,
    kitTabColorVisualStudio2010 = 256,
};

// The destructor deletes two raw set pointers, so an object must not be copied by value. A
// registered manager has to be removed before it is destroyed, since the list would keep a
// dangling pointer.
class CKitTabPaintManager : public CCmdTarget {
public:
    // The sets are only named here, which keeps their headers out of this one. Code that creates,
    // deletes or calls a set needs its full definition.
    class CAppearanceSetPropertyPage;
    class CAppearanceSetPropertyPageSelected;
    class CAppearanceSetPropertyPageFlat;
    class CAppearanceSetPropertyPage2003;
    class CAppearanceSetStateButtons;
    class CAppearanceSetVisualStudio;
    class CAppearanceSetFlat;
    class CAppearanceSetExcel;
    class CAppearanceSetVisio;
    class CAppearanceSetVisualStudio2005;
    class CAppearanceSetPropertyPage2007;
    class CAppearanceSetPropertyPageAccess2007;
    class CAppearanceSetVisualStudio2010;

    class CColorSetDefault;
    class CColorSetVisualStudio2003;
    class CColorSetOffice2003;
    class CColorSetWinNative;
    class CColorSetVisualStudio2005;
    class CColorSetOffice2007;
    class CColorSetVisualStudio2008;
    class CColorSetOffice2007Access;
    class CColorSetVisualStudio2010;

    CKitTabPaintManager();
    ~CKitTabPaintManager() override;

    virtual void DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc);
    virtual void AdjustClientRect(CKitTabManager* pManager, CRect& rcClient);
    virtual void RepositionTabControl(CKitTabManager* pManager, CDC* pDC, CRect rcClient);
    virtual void DrawNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc);
    virtual int DrawTabContent(CDC* pDC, CKitTabManagerItem* pItem, CRect rcItem, BOOL bDraw);
    virtual void RefreshMetrics();
    virtual void RefreshAll();
    // The member hides the Win32 function of the same name inside this class, so a call to the
    // system one needs the leading double colon.
    virtual void DrawFocusRect(CDC* pDC, CKitTabManagerItem* pItem, CRect rc);

    // Sets
    CKitTabPaintManagerAppearanceSet* SetAppearance(int nAppearance);
    CKitTabPaintManagerAppearanceSet* SetAppearanceSet(CKitTabPaintManagerAppearanceSet* pSet);
    CKitTabPaintManagerColorSet* SetColor(int nColor);
    CKitTabPaintManagerColorSet* SetColorSet(CKitTabPaintManagerColorSet* pSet);
    // Borrowed pointer: the next SetAppearance or SetAppearanceSet with a new set deletes the
    // object behind it.
    CKitTabPaintManagerAppearanceSet* GetAppearanceSet() const { return m_pAppearanceSet; }
    // Goes stale sooner than the appearance set, because a change of appearance replaces the
    // colours as well.
    CKitTabPaintManagerColorSet* GetColorSet() const { return m_pColorSet; }
    // The number last passed to SetAppearance. A set installed directly through SetAppearanceSet
    // does not change it.
    int GetAppearance() const { return m_nAppearance; }
    int GetColor() const { return m_nColor; }
    void SetLayout(int nLayout);
    void SetPosition(int nPosition);
    int GetLayout() const { return m_nLayout; }
    int GetPosition() const { return m_nPosition; }
    // With bStandard left FALSE the font survives later RefreshMetrics calls; with TRUE the next
    // one replaces it by the icon title font.
    void SetFontIndirect(const LOGFONT* pLogFont, BOOL bStandard = FALSE);
    BOOL IsPlainColors() const;

    // Duplicates are not checked, so a manager added twice is refreshed twice. Adding does not
    // refresh it.
    void AddManager(CKitTabManagerAtom* pManager) { m_arrManagers.push_back(pManager); }
    void RemoveManager(CKitTabManagerAtom* pManager);

    // Layout (see the layout file)
    void EnsureVisible(CKitTabManager* pManager, CKitTabManagerItem* pItem);
    void RepositionDefault(CKitTabManager* pManager, CDC* pDC, CRect rcClient);
    void RepositionMultiRow(CKitTabManager* pManager, CDC* pDC, CRect rcClient);
    void SplitRows(CKitTabManager* pManager, CDC* pDC, int nAvailable);
    void ShrinkToFit(CKitTabManager* pManager, int nAvailable);
    CRect GetHeaderTabsRect(CKitTabManager* pManager, CRect rc);

    // Drawing
    void DrawRow(CKitTabManager* pManager, CDC* pDC, CRect rcClip, int nRow);
    void DrawTabControlDefault(CKitTabManager* pManager, CDC* pDC, CRect rc);
    int ClampLength(int nLength, int nMinimum, int nMaximum) const;
    int GetTextWidth(CDC* pDC, const CString& strText, UINT nFormat) const;
    void DrawTextMiddleEllipsis(CDC* pDC, CKitTabManager* pManager, const CString& strText, CRect rc, UINT nFormat);
    CFont* GetItemFont(const CKitTabManagerItem* pItem);
    BOOL IsVerticalText(const CKitTabManager* pManager) const;
    // The regular horizontal font, whatever the position; GetItemFont is the one that follows text
    // direction and selection.
    CFont* GetFont() { return &m_fntNormal; }

    // Options
    BOOL m_bHotTracking;
    BOOL m_bShowIcons;
    BOOL m_bBoldSelected;
    BOOL m_bBoldNormal;
    BOOL m_bDisableLunaColors;
    BOOL m_bOneNoteColors;
    // For the PropertyPage 2003 look, 0 fills the client and boxes it, 1 draws one frame line, and
    // other values draw neither.
    int m_clientFrame;
    // Adds two nested one-pixel rectangles, the border colour outside and the face colour inside.
    BOOL m_bStaticFrame;
    CRect m_rcClientMargin;
    CRect m_rcControlMargin;
    CRect m_rcButtonMargin;  // the button padding, inside each tab
    CRect m_rcButtonTextPadding;  // left and right room around icon and text
    BOOL m_bInvertGradient;
    BOOL m_bFillBackground;
    CSize m_szIcon;
    BOOL m_bDrawTextPathEllipsis;  // middle ellipsis
    BOOL m_bDrawTextEndEllipsis;
    BOOL m_bDrawTextNoPrefix;
    UINT m_nDrawTextFormat;
    BOOL m_bDrawTextHidePrefix;  // strip mnemonics
    BOOL m_bMultiRowFixedSelection;  // keep row order
    BOOL m_bMultiRowJustified;
    BOOL m_bDrawFocusRect;
    int m_nFixedExtraLength;
    BOOL m_bSelectOnButtonDown;
    // Read while fonts are built, so a change shows only after SetFontIndirect has run again.
    BOOL m_bClearTypeText;
    BOOL m_bRotateImageOnVerticalDraw;
    // When FALSE, DrawTabControlDefault also skips the colour set's ExcludeTabCorner and uses the
    // existing clip box to pick tabs.
    BOOL m_bClipHeader;
    CSize m_szNavigateButton;
    BOOL m_bShowTabs;
    int m_nMinTabWidth;
    int m_nMaxTabWidth;
    int m_nFixedTabWidth;
    int m_toolBehaviour;
    // Built into the vertical fonts as their angle, so it too waits for the next SetFontIndirect.
    BOOL m_bVerticalTextTopToBottom;

    // Owned. The constructor fills it and SetAppearanceSet ignores null, which is why drawing code
    // uses it without a check.
    CKitTabPaintManagerAppearanceSet* m_pAppearanceSet;
    CKitTabPaintManagerColorSet* m_pColorSet;
    // Plain pointers, not owned, in the order of registration.
    std::vector<CKitTabManagerAtom*> m_arrManagers;
    int m_nAppearance;
    int m_nColor;
    int m_nPosition;
    int m_nLayout;
    CFont m_fntNormal;
    CFont m_fntBold;
    CFont m_fntVerticalNormal;
    CFont m_fntVerticalBold;
    BOOL m_bUseStandardFont;
    int m_nItemColor;  // the colour counter for new tabs
};

// Margins given for the top position, turned to the real one.
void InflateRectByPosition(CRect& rc, int nStart, int nOuter, int nEnd, int nInner, int nPosition);
void DeflateRectByPosition(CRect& rc, int nStart, int nOuter, int nEnd, int nInner, int nPosition);
// The CRect is four margins here, not an area: left is the start, top the outer side, right the
// end and bottom the side towards the client.
inline void DeflateRectByPosition(CRect& rc, const CRect& rcMargin, int nPosition)
{
    DeflateRectByPosition(rc, rcMargin.left, rcMargin.top, rcMargin.right, rcMargin.bottom, nPosition);
}
