// RibbonPaintManager.cpp: metrics, skin pictures and the drawing of the
// ribbon's bands, tabs, groups and buttons.
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/RibbonLayoutMath.h"
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"

namespace {

// RGB() leaves the top byte zero, so a value with all bits set cannot be a real colour and can
// mark a key the skin does not define.
const COLORREF kNoColor = COLORREF(-1);

// Reads a colour from the skin's Ribbon section. Without a default the answer may be kNoColor,
// which GetFaceColor and FillSystemPopupBar test for before they fill.
COLORREF SkinColor(LPCWSTR lpszKey, COLORREF clrDefault = kNoColor)
{
    return GetGlobalResourceImages()->GetColor(L"Ribbon", lpszKey, clrDefault);
}

// Answers null for an item that is not a ribbon tab, which DrawSingleButton uses to leave out the
// tab's picture.
CKitRibbonTab* RibbonTabOf(CKitTabManagerItem* pItem)
{
    return dynamic_cast<CKitRibbonTab*>(pItem);
}

// The tab states DrawTab and the text colours share: (selected, highlighted,
// focused) after the minimized-ribbon and backstage rules.
struct TabState {
    BOOL bSelected = FALSE;
    BOOL bHighlighted = FALSE;
    BOOL bFocused = FALSE;
};

// Starts from the item's own flags and then corrects them for the ribbon around it. DrawTab and
// ApplyItemTextColor both ask here, so picture and text colour agree. An item outside a ribbon
// keeps its plain flags.
TabState StateOfTab(CKitTabManagerItem* pItem)
{
    TabState s;
    s.bSelected = pItem->IsSelected();
    s.bHighlighted = pItem->IsHighlighted();
    auto* pControl = dynamic_cast<CKitRibbonControlTab*>(pItem->m_pManager);
    s.bFocused = s.bSelected && pControl != nullptr && pControl->IsFocused();
    CKitRibbonBar* pRibbon = pControl != nullptr ? pControl->GetRibbonBar() : nullptr;
    if (pRibbon == nullptr)
        return s;
    // On a minimized ribbon the selected tab looks selected only while its groups are open in the
    // popup. Otherwise it is drawn as unselected, and highlighted only if it has the focus and the
    // pointer is over the tab row.
    if (pRibbon->IsRibbonMinimized() && s.bSelected) {
        if (pControl->IsPopupOpen()) {
            s.bHighlighted = FALSE;
        } else {
            CPoint pt;
            ::GetCursorPos(&pt);
            if (pRibbon->GetSafeHwnd() != nullptr)
                pRibbon->ScreenToClient(&pt);
            // Must come before bSelected is cleared only in the sense of the test above; bFocused
            // was worked out earlier from the true selection and stays as it was.
            s.bHighlighted = pRibbon->GetTabRowRect().PtInRect(pt) && s.bFocused;
            s.bSelected = FALSE;
        }
    }
    // Comes last so that an open backstage takes the selected look away whatever the minimized
    // rules decided; the highlight is left alone.
    if (pRibbon->IsBackstageOpen())
        s.bSelected = FALSE;
    return s;
}

}  // namespace

// ---- skin pictures ----

BOOL AFXAPI CKitRibbonPaintManager::DrawSkinPart(CDC* pDC, const CString& strName, CRect rc, int nState, int nCount,
    CRect rcMargins, COLORREF clrTransparent, BOOL bAlpha)
{
    // The answer says whether the skin has the picture, not whether anything was painted: an empty
    // rectangle still answers TRUE. DrawGroup and FillMorePopupToolBar rely on this to choose
    // their fallback.
    CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(strName);
    if (pImage == nullptr || rc.IsRectEmpty())
        return pImage != nullptr;
    // On glass the part keeps (or gets) its pixels' alpha.
    pImage->DrawPartAlpha(pDC, rc, pImage->GetStateRect(nState, nCount), rcMargins, clrTransparent, bAlpha ? 1 : 0);
    return TRUE;
}

BOOL AFXAPI CKitRibbonPaintManager::HasSkinPart(const CString& strName)
{
    return GetGlobalResourceImages()->LoadImage(strName) != nullptr;
}

CSize AFXAPI CKitRibbonPaintManager::GetSkinPartSize(const CString& strName, int nCount)
{
    CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(strName);
    if (pImage == nullptr || nCount <= 0)
        return CSize(0, 0);
    const CSize size = pImage->GetExtent();
    // The states of a part are stacked from top to bottom, so one state has the full width and an
    // equal share of the height: 22 x 66 with 3 states gives 22 x 22.
    return CSize(size.cx, size.cy / nCount);
}

void AFXAPI CKitRibbonPaintManager::GetTabDrawState(CKitTabManagerItem* pItem, BOOL& bSelected, BOOL& bHighlighted,
    BOOL& bFocused)
{
    const TabState s = StateOfTab(pItem);
    bSelected = s.bSelected;
    bHighlighted = s.bHighlighted;
    bFocused = s.bFocused;
}

CString AFXAPI CKitRibbonPaintManager::GetContextColorName(int nColor)
{
    static const wchar_t* const kNames[] = {L"BLUE", L"YELLOW", L"GREEN", L"RED", L"PURPLE", L"CYAN", L"ORANGE"};
    // Colours count from 1, so 1 is BLUE and 7 is ORANGE; 0 means no context colour. The name is
    // set into picture names such as CONTEXTTABBLUECLIENT, so the order of the table must match
    // the colour numbers.
    return nColor >= 1 && nColor <= 7 ? CString(kNames[nColor - 1]) : CString();
}

// ---- construction and metrics ----

CKitRibbonPaintManager::CKitRibbonPaintManager(CKitPaintManager* pOwner)
    : m_bHotGroupSwitch(TRUE), m_nTabsHeight(0), m_clrRecentFileListEdgeShadow(0),
      m_clrRecentFileListEdgeHighLight(0), m_nGroupSpacing(0), m_nGroupCaptionHeight(0),
      m_pTabPaintManager(nullptr), m_clrRibbonFace(0), m_clrGroupCaptionText(0), m_clrFileButtonText(0),
      m_clrMinimizedFrameEdgeHighLight(0), m_clrMinimizedFrameEdgeShadow(0), m_pPaintManager(pOwner),
      m_nRibbonCaptionHeight(0), m_clrRibbonInactiveFace(0), m_rcFileButtonMargin(CRect(0, 0, 0, 0)),
      m_nFileButtonImageCount(0), m_nFlatFrame(0), m_hCachedFrameIcon(nullptr), m_bCachedFrameIconAlpha(FALSE)
{
    // RefreshMetrics uses the tab paint manager without a null test, so it has to exist from
    // construction on. The ribbon's own metrics stay 0 until RefreshMetrics runs, which
    // CreateRibbonPaintManager sees to.
    m_pTabPaintManager = CreateTabPaintManager();
    m_pTabPaintManager->RefreshMetrics();
}

CKitRibbonPaintManager::~CKitRibbonPaintManager()
{
    // The object is reference counted, so it is released and not deleted.
    if (m_pTabPaintManager != nullptr)
        m_pTabPaintManager->InternalRelease();
}

CKitTabPaintManager* CKitRibbonPaintManager::CreateTabPaintManager()
{
    auto* pTabPaintManager = new CKitTabPaintManager();
    // The appearance set keeps a plain pointer back to this object and calls it for heights, tabs
    // and text.
    pTabPaintManager->SetAppearanceSet(new CRibbonAppearanceSet(this));
    // RefreshMetrics casts the colour set to CRibbonColorSet without a check, so a replacement
    // must be of that class or derive from it.
    pTabPaintManager->SetColorSet(new CRibbonColorSet());
    // The flat tab row of the ribbon: no frame, no background of its own
    // (the ribbon fills the row), tabs shrink to fit and select on press.
    pTabPaintManager->m_rcButtonMargin.SetRect(0, 2, 0, 2);
    pTabPaintManager->m_rcButtonTextPadding.SetRect(4, 0, 4, 0);
    pTabPaintManager->m_nMinTabWidth = 21;
    pTabPaintManager->SetLayout(kitTabLayoutSizeToFit);
    // Copied from the owner once, at creation; RefreshMetrics does not read it again.
    pTabPaintManager->m_bClearTypeText = m_pPaintManager != nullptr && m_pPaintManager->m_bClearTypeTextQuality;
    pTabPaintManager->m_bStaticFrame = FALSE;
    pTabPaintManager->m_bFillBackground = FALSE;
    pTabPaintManager->m_bDrawFocusRect = FALSE;
    pTabPaintManager->m_bHotTracking = TRUE;
    pTabPaintManager->m_bSelectOnButtonDown = TRUE;
    pTabPaintManager->m_bDrawTextNoPrefix = FALSE;  // "&Home" shows its access key
    return pTabPaintManager;
}

int CKitRibbonPaintManager::GetRibbonRowHeight() const
{
    // Without an owner the edit height counts as 0, and the least row height of 22 applies.
    return ribbonlayout::RibbonRowHeight(m_pPaintManager != nullptr ? m_pPaintManager->m_nEditHeight : 0);
}

void CKitRibbonPaintManager::RefreshMetrics()
{
    NONCLIENTMETRICS ncm = {};
    // The system call checks this size, so it must be set first. Should the call fail, the
    // structure stays zero and the menu font height is 0.
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    const int nMenuHeight = std::abs(ncm.lfMenuFont.lfHeight);

    LOGFONT lf = {};
    // The owner's regular font sets the sizes; without an owner or a created font, the stock
    // interface font stands in, so lf is filled either way.
    HGDIOBJ hFont = m_pPaintManager != nullptr ? m_pPaintManager->GetRegularFont()->GetSafeHandle() : nullptr;
    if (hFont == nullptr)
        hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    ::GetObjectW(hFont, sizeof(lf), &lf);
    // A caption font that is set and no longer holds its standard value is left alone, so it
    // survives a change of theme or metrics.
    if (m_fontGroupCaption.IsStandardValue() || m_fontGroupCaption.GetSafeHandle() == nullptr)
        m_fontGroupCaption.SetStandardFont(&lf);

    m_nTabsHeight = ribbonlayout::TabRowHeight(GetRibbonRowHeight());
    m_nGroupCaptionHeight = ribbonlayout::GroupCaptionHeight(lf.lfHeight, nMenuHeight);

    // Read before the inactive face, which falls back to it when the skin names none.
    m_clrRibbonFace = SkinColor(L"RibbonFace");
    m_clrRibbonInactiveFace = SkinColor(L"RibbonInactiveFace", m_clrRibbonFace);
    // The tab paint manager refreshes itself first, so that the font and colours given below have
    // the last word.
    m_pTabPaintManager->RefreshMetrics();
    m_pTabPaintManager->SetFontIndirect(&lf, TRUE);
    if (auto* pColors = static_cast<CRibbonColorSet*>(m_pTabPaintManager->GetColorSet())) {
        // The normal text colour also serves as the highlight colour when the skin has no separate
        // one.
        const COLORREF clrNormal = SkinColor(L"TabNormalText");
        pColors->m_clrTextNormal.SetStandardValue(clrNormal);
        pColors->m_clrTextHighlight.SetStandardValue(SkinColor(L"TabHighlightText", clrNormal));
        pColors->m_clrTextSelected.SetStandardValue(SkinColor(L"TabSelectedText"));
    }
    m_clrGroupCaptionText = SkinColor(L"GroupCaptionText");
    m_clrMinimizedFrameEdgeHighLight = SkinColor(L"MinimizedFrameEdgeHighLight");
    m_clrMinimizedFrameEdgeShadow = SkinColor(L"MinimizedFrameEdgeShadow");
    m_clrRecentFileListEdgeShadow = SkinColor(L"RecentFileListEdgeShadow");
    m_clrRecentFileListEdgeHighLight = SkinColor(L"RecentFileListEdgeHighLight");

    m_nRibbonCaptionHeight = ribbonlayout::CaptionHeight(::GetSystemMetrics(SM_CYCAPTION));
    // The last argument of each of these reads stands in for a key the skin lacks, so such a skin
    // gets a spacing of 2, no flat frame and a file button with 3 states.
    m_nGroupSpacing = GetGlobalResourceImages()->GetImageInt(L"Ribbon", L"GroupSpacing", 2);
    m_nFlatFrame = GetGlobalResourceImages()->GetImageInt(L"Window", L"FlatFrame", 0);
    m_clrFileButtonText = SkinColor(L"FileButtonText");
    m_rcFileButtonMargin = GetGlobalResourceImages()->GetImageRect(L"Ribbon", L"FileButtonMargin", CRect(0, 0, 0, 0));
    // DrawFileButton picks its state table by this count: exactly 7 selects the long table, any
    // other number the one with 3 states.
    m_nFileButtonImageCount = GetGlobalResourceImages()->GetImageInt(L"Ribbon", L"FileButtonImageCount", 3);
}

COLORREF CKitRibbonPaintManager::GetFaceColor() const
{
    // A skin without a ribbon face (or no skin) leaves the system's face.
    return m_clrRibbonFace != kNoColor ? m_clrRibbonFace : ::GetSysColor(COLOR_3DFACE);
}

void CKitRibbonPaintManager::FillRibbonBackground(CDC* pDC, CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetFaceColor());
}

// ---- the bar and its bands ----

void CKitRibbonPaintManager::FillRibbonBar(CDC* pDC, CKitRibbonBar* pRibbon)
{
    CRect rc;
    pRibbon->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetFaceColor());
    pDC->FillSolidRect(pRibbon->GetTabRowRect(), GetFaceColor());
    // Runs after the plain fill, because it repaints only the tab row and only for a frame whose
    // hook asks for it.
    if (m_nFlatFrame != 0) {
        // A flat frame's tab row belongs to the frame: glass, or the face of
        // an inactive frame's caption.
        CKitCommandBarsFrameHook* pHook = pRibbon->GetFrameHook();
        if (pHook != nullptr && pHook->IsDwmEnabled())
            FillTabRowGlass(pDC, pRibbon);
        else if (pHook != nullptr && pRibbon->IsCaptionShown())
            pDC->FillSolidRect(pRibbon->GetTabRowRect(), m_clrRibbonInactiveFace);
    }
    // Only a quick access bar below the ribbon gets a frame of its own, drawn last so that it lies
    // on the face colour.
    if (pRibbon->m_bShowQuickAccess && pRibbon->m_bShowQuickAccessBelow)
        DrawSkinPart(pDC, L"RIBBONQUICKACCESSFRAME", pRibbon->m_rcQuickAccess, 0, 1, CRect(3, 3, 3, 3));
}

void CKitRibbonPaintManager::FillGroupsArea(CDC* pDC, CKitRibbonBar* /*pRibbon*/, CRect rcGroups,
    CKitRibbonTab* pSelected)
{
    // A selected contextual tab gives the whole groups area its colour. With no selected tab, or
    // one without a colour, the common picture is used.
    if (pSelected != nullptr && pSelected->GetContextColor() != 0) {
        CString strName;
        strName.Format(L"CONTEXTTAB%sCLIENT", static_cast<LPCWSTR>(GetContextColorName(pSelected->GetContextColor())));
        DrawSkinPart(pDC, strName, rcGroups, 0, 1, CRect(8, 8, 8, 8));
        return;
    }
    DrawSkinPart(pDC, L"RIBBONGROUPS", rcGroups, 0, 1, CRect(8, 8, 8, 8));
}

void CKitRibbonPaintManager::DrawGroup(CDC* pDC, CKitRibbonGroup* pGroup)
{
    // A collapsed group has no client or caption to show; DrawGroupPopupButton paints the button
    // in its place.
    if (pGroup->IsReduced())
        return;
    const CRect rcGroup = pGroup->GetRect();
    // The caption strip is cut from the bottom of the group, and the client ends where it begins,
    // so the two pictures meet without a gap.
    CRect rcCaption(rcGroup.left, rcGroup.bottom - m_nGroupCaptionHeight, rcGroup.right, rcGroup.bottom);
    CRect rcClient(rcGroup.left, rcGroup.top, rcGroup.right, rcCaption.top);
    const int nState = pGroup->IsHotGroup() ? 1 : 0;
    CKitRibbonTab* pTab = pGroup->GetParentTab();
    const int nColor = pTab != nullptr ? pTab->GetContextColor() : 0;
    // Tries up to three sources: a picture in the tab's own colour that covers client and caption
    // together, then a separate client and caption, and last the client picture alone.
    BOOL bWhole = FALSE;
    if (nColor != 0) {
        CString strName;
        strName.Format(L"CONTEXTTAB%sGROUPCLIENT", static_cast<LPCWSTR>(GetContextColorName(nColor)));
        bWhole = DrawSkinPart(pDC, strName, rcGroup, nState, 2, CRect(5, 5, 5, 5));
    }
    if (!bWhole) {
        const CString strClient = nColor != 0 ? L"CONTEXTTABGROUPCLIENT" : L"RIBBONGROUPCLIENT";
        const CString strCaption = nColor != 0 ? L"CONTEXTTABGROUPCAPTION" : L"RIBBONGROUPCAPTION";
        // A skin without a caption picture gets its client picture drawn over the whole group, so
        // the strip under the caption text is not left bare.
        if (HasSkinPart(strCaption)) {
            DrawSkinPart(pDC, strClient, rcClient, nState, 2, CRect(5, 5, 5, 5));
            DrawSkinPart(pDC, strCaption, rcCaption, nState, 2, CRect(5, 5, 5, 5));
        } else {
            DrawSkinPart(pDC, strClient, rcGroup, nState, 2, CRect(5, 5, 5, 5));
        }
    }
    // The separator is 3 pixels wide and straddles the group's right edge, reaching 2 pixels
    // beyond it into the space between groups.
    DrawSkinPart(pDC, L"RIBBONGROUPSEPARATOR", CRect(rcGroup.right - 1, rcGroup.top + 2, rcGroup.right + 2,
        rcGroup.bottom - 5), 0, 1, CRect(0, 0, 0, 0));

    // Must follow the pictures, which would cover the text.
    DrawGroupCaptionText(pDC, pGroup, rcCaption, 0);
}

void CKitRibbonPaintManager::DrawGroupCaptionText(CDC* pDC, CKitRibbonGroup* pGroup, CRect rcCaption, int nInsetY)
{
    CString strCaption = pGroup->GetCaption();
    // The text is drawn with DT_NOPREFIX, which would show the ampersand of an access key as a
    // character.
    strCaption.Remove(L'&');
    CRect rcText = rcCaption;
    rcText.OffsetRect(0, -1);
    rcText.DeflateRect(2, nInsetY);
    // Keeps the text clear of the option button at the right. The centre moves left with it, since
    // the text is centred in what remains.
    if (pGroup->IsOptionButtonShown())
        rcText.right -= m_nGroupCaptionHeight + 1;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrGroupCaptionText);
    // The text is clipped to its rectangle: where the DC shows none of it
    // (a control redrawn alone), measuring and drawing it would change no
    // pixel. The DC's text settings stay as a drawing leaves them.
    if (!pDC->RectVisible(rcText))
        return;
    CKitFontDC font(pDC, m_fontGroupCaption.GetFont());
    pDC->DrawText(strCaption, rcText, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

// Prefers the icon set on the group and falls back to the control's own image, also when the
// group's icon id is not found in the image manager. pControl must not be null; a control that is
// no group popup is fine.
CKitImageManagerIcon* AFXAPI CKitRibbonPaintManager::GetGroupPopupImage(CKitControl* pControl)
{
    auto* pPopup = dynamic_cast<CKitRibbonGroupControlPopup*>(pControl);
    CKitRibbonGroup* pGroup = pPopup != nullptr ? pPopup->GetGroup() : nullptr;
    CKitImageManager* pImages = pControl->GetImageManager();
    if (pGroup != nullptr && pGroup->GetIconId() > 0 && pImages != nullptr)
        if (CKitImageManagerIcon* pImage = pImages->GetImage(UINT(pGroup->GetIconId()), 0))
            return pImage;
    return pControl->GetImage(0);
}

// Works in two modes: without bDraw it only measures and answers the wanted size, with bDraw it
// paints into the control's rectangle and answers that size.
CSize CKitRibbonPaintManager::DrawGroupPopupButton(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    auto* pPopup = dynamic_cast<CKitRibbonGroupControlPopup*>(pControl);
    CKitRibbonGroup* pGroup = pPopup != nullptr ? pPopup->GetGroup() : nullptr;
    CKitCommandBar* pBar = pControl->GetParent();
    // Having a parent bar but no ribbon group is what tells a copy from the real collapsed button
    // inside the ribbon.
    if (pBar != nullptr && pControl->GetRibbonGroup() == nullptr) {
        // A copy standing for the group (on the quick access bar, in its
        // more popup): a tool-bar button, on a bar with its own frame.
        if (bDraw && !pBar->IsPopupBar())
            DrawSkinPart(pDC, L"RIBBONGROUPQUICKACCESS", pControl->GetRect(),
                pControl->IsPopupOpen() ? 2 : (pControl->GetSelected() ? 1 : 0), 3, CRect(2, 2, 2, 2), RGB(255, 0, 255),
                IsControlOnGlass(pControl));
        return m_pPaintManager->DrawToolBarControl(pDC, pControl, bDraw);
    }
    const int nOwnerRow = m_pPaintManager != nullptr ? m_pPaintManager->GetRowHeight() : 0;
    if (!bDraw) {
        // For an owner row of 22 the first term is 41, so the least width of 42 applies; a row of
        // 25 gives 47. A longer caption widens the button to its text plus 5.
        int cx = std::max(2 * nOwnerRow - 3, 42);
        CString strCaption = pControl->GetCaption();
        strCaption.Remove(L'&');
        if (!strCaption.IsEmpty()) {
            CKitFontDC font(pDC, m_pPaintManager->GetRegularFont());
            cx = std::max(cx, int(pDC->GetTextExtent(strCaption).cx) + 5);
        }
        // Three ribbon rows are the usual client height of a group, so the button is as high as
        // the controls it replaces.
        return CSize(cx, 3 * GetRibbonRowHeight());
    }
    const CRect rc = pControl->GetRect();
    // An open popup wins over the pointer: 2 is open, 1 selected, 0 at rest.
    const int nState = pControl->IsPopupOpen() ? 2 : (pControl->GetSelected() ? 1 : 0);
    CKitRibbonTab* pTab = pGroup != nullptr ? pGroup->GetParentTab() : nullptr;
    if (pTab != nullptr && pTab->GetContextColor() != 0) {
        CString strName;
        strName.Format(L"CONTEXTTAB%sGROUPBUTTON", static_cast<LPCWSTR>(GetContextColorName(pTab->GetContextColor())));
        DrawSkinPart(pDC, strName, rc, nState, 3, CRect(5, 5, 5, 5));
    } else {
        DrawSkinPart(pDC, L"RIBBONGROUPBUTTON", rc, nState, 3, CRect(5, 5, 5, 5));
    }
    if (CKitImageManagerIcon* pImage = GetGroupPopupImage(pControl)) {
        const CSize szImage = pImage->GetExtent();
        CPoint pt((rc.left + rc.right - szImage.cx) / 2, rc.top + 4);
        // A picture narrower than 20 would look lost on the tall button, so it gets a frame
        // centred 2 pixels below the top and is itself moved from 4 to 9 pixels down.
        if (szImage.cx < 20) {
            const CSize szFrame = GetSkinPartSize(L"RIBBONGROUPBUTTONICON", 1);
            DrawSkinPart(pDC, L"RIBBONGROUPBUTTONICON", CRect(CPoint((rc.left + rc.right - szFrame.cx) / 2, rc.top + 2),
                szFrame), 0, 1, CRect(0, 0, 0, 0));
            pt.y = rc.top + 9;
        }
        m_pPaintManager->DrawImage(pDC, pt, szImage, pImage, FALSE, FALSE);
    }
    const int nArrow = m_pPaintManager->GetLargeSplitArrowHeight();
    // Places the caption up from the bottom: the rectangle is one arrow height tall and ends 2
    // pixels above the strip a full group uses for its caption.
    CRect rcText(rc.left, rc.bottom - m_nGroupCaptionHeight - 2 - nArrow, rc.right, rc.bottom - m_nGroupCaptionHeight - 2);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_pPaintManager->GetControlTextColor(pControl));
    CKitFontDC font(pDC, m_pPaintManager->GetRegularFont());
    m_pPaintManager->DrawTwoLineCaption(pDC, pControl, rcText, TRUE, FALSE, TRUE);
    return rc.Size();
}

CSize CKitRibbonPaintManager::DrawGroupOptionButton(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    // The size answered below is fixed, so measuring and drawing agree. The picture holds four
    // states, of which the first three are used here.
    if (bDraw)
        DrawSkinPart(pDC, L"RIBBONOPTIONBUTTON", pControl->GetRect(),
            pControl->GetPressed() ? 2 : (pControl->GetSelected() ? 1 : 0), 4, CRect(3, 2, 2, 2));
    return CSize(15, 14);
}

void CKitRibbonPaintManager::DrawTab(CDC* pDC, CKitRibbonTab* pTab)
{
    const TabState s = StateOfTab(pTab);
    const CRect rc = pTab->GetRect();
    // A tab at rest gets no picture, so the row's background, with the tint of
    // FillContextTabHeaders, shows through.
    if (s.bSelected || s.bHighlighted) {
        if (pTab->GetContextColor() == 0) {
            // States run 1 hot, 2 pressed, 3 selected, 4 selected and hot, 5 selected and focused.
            // Focus is tested before the highlight, so a tab with both takes 5.
            int nState;
            if (s.bSelected)
                nState = s.bFocused ? 5 : (s.bHighlighted ? 4 : 3);
            else
                nState = pTab->IsPressed() ? 2 : 1;
            DrawSkinPart(pDC, L"RIBBONTAB", rc, nState, 6, CRect(5, 5, 5, 5));
        } else {
            CString strName;
            strName.Format(L"CONTEXTTAB%s", static_cast<LPCWSTR>(GetContextColorName(pTab->GetContextColor())));
            // The picture's height tells its layout. Below 70 it holds three states: 0 hot, 1
            // selected, 2 selected and focused. Otherwise it is read as five states: 1 hot, 3
            // selected, while a selected tab that is also focused or hot takes state 5 of the
            // plain RIBBONTAB picture.
            const CSize szImage = GetSkinPartSize(strName, 1);
            if (szImage.cy > 0 && szImage.cy < 70)
                DrawSkinPart(pDC, strName, rc, s.bSelected ? 1 + (s.bFocused ? 1 : 0) : 0, 3, CRect(5, 5, 5, 5));
            else if (s.bSelected && (s.bFocused || s.bHighlighted))
                DrawSkinPart(pDC, L"RIBBONTAB", rc, 5, 6, CRect(5, 5, 5, 5));
            else if (s.bSelected)
                DrawSkinPart(pDC, strName, rc, (s.bFocused ? 1 : 0) + 3, 5, CRect(5, 5, 5, 5));
            else
                DrawSkinPart(pDC, strName, rc, 1, 5, CRect(5, 5, 5, 5));
        }
    }
    // Tabs get separators only when the row has squeezed them below their natural length and their
    // captions stand close together.
    if (pTab->m_nLength < pTab->m_nNaturalLength) {
        const CSize szSeparator = GetSkinPartSize(L"RIBBONTABSEPARATOR", 1);
        DrawSkinPart(pDC, L"RIBBONTABSEPARATOR", CRect(rc.right - szSeparator.cx, rc.top, rc.right, rc.bottom - 1), 0, 1,
            CRect(0, 0, 0, 0));
    }
    // Lines mark the outer edges of a contextual run, so tabs in its middle get none and a run of
    // a single tab gets both.
    if (CKitRibbonTabContextHeader* pHeader = pTab->GetContextHeader()) {
        if (pHeader->m_pFirstTab == pTab)
            DrawSkinPart(pDC, L"CONTEXTTABSEPARATOR", CRect(rc.left, rc.top, rc.left + 1, rc.bottom), 0, 1, CRect(0, 0, 0, 0));
        if (pHeader->m_pLastTab == pTab)
            DrawSkinPart(pDC, L"CONTEXTTABSEPARATOR", CRect(rc.right - 1, rc.top, rc.right, rc.bottom), 0, 1,
                CRect(0, 0, 0, 0));
    }
}

void CKitRibbonPaintManager::FillContextTabHeaders(CDC* pDC, CKitRibbonBar* pRibbon, int nTop)
{
    for (CKitRibbonTabContextHeader* pHeader : pRibbon->GetContextHeaders()) {
        // A header without a colour has no tinted picture, and one without a first and last tab
        // has no span to fill.
        if (pHeader->m_nColor == 0 || pHeader->m_pFirstTab == nullptr || pHeader->m_pLastTab == nullptr)
            continue;
        CString strName;
        strName.Format(L"CONTEXTTAB%sBACKGROUND", static_cast<LPCWSTR>(GetContextColorName(pHeader->m_nColor)));
        // The tint runs from the left of the first tab to the right of the last as one piece, so
        // gaps between the tabs are covered too.
        DrawSkinPart(pDC, strName, CRect(pHeader->m_pFirstTab->GetRect().left, nTop, pHeader->m_pLastTab->GetRect().right,
            pHeader->m_pFirstTab->GetRect().bottom), 0, 1, CRect(2, 2, 2, 2));
    }
}

void CKitRibbonPaintManager::DrawContextTabHeaders(CDC* pDC, CKitRibbonBar* pRibbon)
{
    for (CKitRibbonTabContextHeader* pHeader : pRibbon->GetContextHeaders()) {
        CString strName;
        strName.Format(L"CONTEXTTAB%sHEADER", static_cast<LPCWSTR>(GetContextColorName(pHeader->m_nColor)));
        // m_rcHeader must already be laid out; nothing is computed for it here. The text below
        // starts 6 pixels in from its left.
        DrawSkinPart(pDC, strName, pHeader->m_rcHeader, 0, 1, CRect(2, 4, 2, 2));
        CRect rcText = pHeader->m_rcHeader;
        rcText.left += 6;
        // A maximised frame pushes its borders off the screen, and the
        // caption band's top with them: the title steps down as the window
        // title does.
        CWnd* pSite = pRibbon->GetSiteWindow();
        // With a frame border of 8 the text moves down 6 pixels; the header's picture stays where
        // it is.
        if (CKitCommandBarsFrameHook* pHook = pRibbon->GetFrameHook();
            pHook != nullptr && pSite != nullptr && (pSite->GetStyle() & WS_MAXIMIZE) != 0)
            rcText.OffsetRect(0, pHook->GetBorderWidth() - 2);
        // Plain GDI text carries no alpha and would not show properly on glass, so text there
        // takes its own routine and the normal drawing is skipped.
        if (IsRectOnGlass(pRibbon, pHeader->m_rcHeader)) {
            DrawCaptionTextOnGlass(pDC, rcText, pHeader->m_strCaption, pRibbon->GetSiteWindow(),
                pRibbon->GetFrameHook()->IsActive());
            continue;
        }
        CKitFontDC font(pDC, m_pTabPaintManager->GetFont());
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_pTabPaintManager->GetColorSet()->m_clrTextNormal);
        pDC->DrawText(pHeader->m_strCaption, rcText, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
}

void CKitRibbonPaintManager::FillGroupPopupBar(CDC* pDC, CKitRibbonGroup* pGroup, CKitPopupToolBar* pPopup)
{
    CRect rc;
    pPopup->GetClientRect(&rc);
    // The face colour goes down first, so the popup has a background even where the skin has no
    // picture for it.
    pDC->FillSolidRect(rc, GetFaceColor());
    CKitRibbonTab* pTab = pGroup != nullptr ? pGroup->GetParentTab() : nullptr;
    CString strName, strFallback;
    if (pTab != nullptr && pTab->GetContextColor() != 0) {
        const CString strColor = GetContextColorName(pTab->GetContextColor());
        strName.Format(L"CONTEXTTAB%sGROUPPOPUPBACKGROUND", static_cast<LPCWSTR>(strColor));
        strFallback.Format(L"CONTEXTTAB%sCLIENT", static_cast<LPCWSTR>(strColor));
    } else {
        strName = L"RIBBONGROUPPOPUPBACKGROUND";
        strFallback = L"RIBBONGROUPS";
    }
    CRect rcImage = rc;
    // The fallback is the picture of the groups area, which has a border of its own. Growing the
    // rectangle by 3 puts the picture's outer 3 pixels outside the client area, where they do not
    // show.
    if (!HasSkinPart(strName)) {
        strName = strFallback;
        rcImage.InflateRect(3, 3);
    }
    const CSize szImage = GetSkinPartSize(strName, 1);
    // A narrow picture, at most 7 wide, gets side margins of 2, since margins of 8 would be wider
    // than the picture itself.
    DrawSkinPart(pDC, strName, rcImage, 0, 1, szImage.cx > 7 ? CRect(8, 8, 8, 8) : CRect(2, 8, 2, 8));
}

void CKitRibbonPaintManager::DrawSystemButton(CDC* pDC, CKitControl* pControl, CRect rc)
{
    // The round button stands in the caption whenever the ribbon shows one:
    // straddling it and the tab row, or, with the tabs hidden, within it.
    // Otherwise it is the file tab at the start of the tab row.
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(pControl->GetParent());
    // A control with an explicit style is drawn as a file tab even when the caption is shown.
    if (pRibbon != nullptr && pRibbon->IsCaptionShown() && pControl->GetStyle() == ButtonStyleAutomatic)
        DrawFrameSystemButton(pDC, pControl, pRibbon, rc);
    else
        DrawFileButton(pDC, pControl, rc);
}

// Looks for a picture in order: a wide image that replaces the whole button, the skin's round face
// with the control's image on it, and last the site window's big icon on that face.
void CKitRibbonPaintManager::DrawFrameSystemButton(CDC* pDC, CKitControl* pControl, CKitRibbonBar* pRibbon, CRect rc)
{
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bPopped = pControl->IsPopupOpen();
    const BOOL bSelected = pControl->GetSelected() != 0;
    CKitImageManagerIcon* pImage = pControl->GetImage(32);
    if (pImage != nullptr && pImage->GetExtent().cx > 32) {
        // A picture wider than the round face is the whole button.
        const CSize sz = pImage->GetExtent();
        m_pPaintManager->DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz,
            pImage, bSelected, bPopped, bEnabled);
        return;
    }
    if (rc.top < 0)
        rc.OffsetRect(0, -rc.top);  // the caption's border would cut the face
    // The larger face is taken only when there is room for it in both directions and the skin has
    // it; otherwise the ordinary face is used at its own size.
    const BOOL bLarge = rc.Width() >= 55 && rc.Height() >= 55 && HasSkinPart(L"FRAMESYSTEMBUTTON52");
    const CString strPart = bLarge ? L"FRAMESYSTEMBUTTON52" : L"FRAMESYSTEMBUTTON";
    const CSize szFace = GetSkinPartSize(strPart, 3);
    // Drawn unstretched and centred: the rectangle has exactly the size of one state, so the
    // margins can be 0.
    DrawSkinPart(pDC, strPart,
        CRect(CPoint((rc.left + rc.right - szFace.cx) / 2, (rc.top + rc.bottom - szFace.cy) / 2), szFace),
        bPopped ? 2 : (bSelected ? 1 : 0), 3, CRect(0, 0, 0, 0));
    if (pImage != nullptr) {
        const CSize sz = pImage->GetExtent();
        m_pPaintManager->DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz,
            pImage, bSelected, bPopped, bEnabled);
        return;
    }
    // Reached only when the control has no image of its own.
    CKitCommandBarSite* pSite = pRibbon->GetSite();
    if (HICON hIcon = GetWindowBigIcon(pSite != nullptr ? pSite->GetSiteWindow() : nullptr))
        ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2, hIcon, 32, 32, 0,
            nullptr, DI_NORMAL);
}

void CKitRibbonPaintManager::DrawFileButton(CDC* pDC, CKitControl* pControl, CRect rc)
{
    const BOOL bPopped = pControl->IsPopupOpen();
    const int nSelected = pControl->GetSelected();
    // A skin without a file button picture falls back to an ordinary tool-bar button, which draws
    // its own image and text.
    if (!HasSkinPart(L"FILEBUTTON")) {
        m_pPaintManager->DrawToolBarControl(pDC, pControl, TRUE);
        return;
    }
    if (m_nFileButtonImageCount == 7) {
        // The order of the tests matters: disabled (5) hides all else, then open and selected (3),
        // open (2), a selection value of 2 or 3 (4), and any other selection (1). State 6 is not
        // used here.
        const int nState = !pControl->GetEnabled() ? 5
            : bPopped && nSelected                  ? 3
            : bPopped                               ? 2
            : nSelected == 2 || nSelected == 3      ? 4
            : nSelected                             ? 1
                                                    : 0;
        DrawSkinPart(pDC, L"FILEBUTTON", rc, nState, 7, CRect(3, 3, 3, 3));
    } else {
        DrawSkinPart(pDC, L"FILEBUTTON", rc, bPopped ? 2 : (nSelected ? 1 : 0), 3, CRect(3, 3, 3, 3));
    }
    if (pControl->GetStyle() == ButtonStyleIcon) {
        // An image-only file tab shows its picture, at most 16 x 16.
        if (CKitImageManagerIcon* pImage = pControl->GetImage(16)) {
            CSize sz = pImage->GetExtent();
            // A larger picture is drawn at 16 x 16 whatever its proportions, so one of 20 x 10
            // becomes square.
            if (sz.cx > 16 || sz.cy > 16)
                sz = CSize(16, 16);
            m_pPaintManager->DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2),
                sz, pImage, nSelected != 0, bPopped, pControl->GetEnabled());
        }
        // Leaves even when no picture was found: an image-only tab never shows its caption.
        return;
    }
    CString strCaption = pControl->GetCaption();
    strCaption.Remove(L'&');
    CKitFontDC font(pDC, m_pPaintManager->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrFileButtonText);
    // The file tab can stand in a tab row that lies on glass, so the text routine is told which
    // case it has.
    m_pPaintManager->DrawTextOnGlass(pDC, strCaption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
        IsControlOnGlass(pControl));
}

// ---- quick access, scrolling, popups ----

void CKitRibbonPaintManager::DrawQuickAccessCustomizeButton(CDC* pDC, CKitControl* pControl)
{
    // Disabled is tested first, so a button that is also open or selected still looks disabled.
    // The picture has five states; 3 is not used here.
    const int nState = !pControl->GetEnabled() ? 4 : pControl->IsPopupOpen() ? 2 : pControl->GetSelected() ? 1 : 0;
    // Magenta is passed as the transparent colour, and the last argument asks for alpha when the
    // button lies on glass.
    DrawSkinPart(pDC, L"RIBBONQUICKACCESSBUTTON", pControl->GetRect(), nState, 5, CRect(2, 2, 2, 2),
        RGB(255, 0, 255), IsControlOnGlass(pControl));
}

void CKitRibbonPaintManager::DrawQuickAccessMoreButton(CDC* pDC, CKitControl* pControl)
{
    const int nState = pControl->IsPopupOpen() ? 2 : pControl->GetSelected() ? 1 : 0;
    DrawSkinPart(pDC, L"RIBBONQUICKACCESSMORE", pControl->GetRect(), nState, 4, CRect(2, 2, 2, 2));
}

void CKitRibbonPaintManager::DrawGroupsScrollButton(CDC* pDC, CKitControl* pControl, BOOL bLeft)
{
    const int nState = pControl->GetPressed() ? 2 : pControl->GetSelected() ? 1 : 0;
    const CRect rc = pControl->GetRect();
    // The frame is stretched to the button, while the glyph below keeps its own size in the centre
    // and follows the same state.
    DrawSkinPart(pDC, bLeft ? L"RIBBONGROUPSSCROLLLEFT" : L"RIBBONGROUPSSCROLLRIGHT", rc, nState, 3, CRect(4, 6, 3, 6));
    const CString strGlyph = bLeft ? L"RIBBONGROUPSSCROLLLEFTGLYPH" : L"RIBBONGROUPSSCROLLRIGHTGLYPH";
    const CSize sz = GetSkinPartSize(strGlyph, 3);
    DrawSkinPart(pDC, strGlyph, CRect(CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz),
        nState, 3, CRect(0, 0, 0, 0));
}

void CKitRibbonPaintManager::FillMorePopupToolBar(CDC* pDC, CKitCommandBar* pPopup)
{
    CRect rc;
    pPopup->GetClientRect(&rc);
    // Relies on DrawSkinPart answering FALSE for a missing picture; the ordinary popup frame then
    // takes its place.
    if (!DrawSkinPart(pDC, L"MOREPOPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4)))
        DrawSkinPart(pDC, L"POPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4));
}

void CKitRibbonPaintManager::FillSystemPopupBar(CDC* pDC, CKitPopupBar* pPopup)
{
    CRect rc;
    pPopup->GetClientRect(&rc);
    // The popup's borders serve as the margins, so the edges of the picture line up with the room
    // the popup keeps around its controls.
    DrawSkinPart(pDC, L"RIBBONSYSTEMMENU", rc, 0, 1, pPopup->GetBorders(), kNoColor);
    DrawSystemButtonOverPopup(pDC, pPopup);
    // The recent-file column starts at the menu's first wrapping control.
    for (int i = 0; i < pPopup->GetControlCount(); ++i) {
        CKitControl* pControl = pPopup->GetControl(i);
        // Only the first visible control that wraps is filled; the loop ends there even when the
        // skin names no colour.
        if (pControl->IsVisible() && pControl->GetWrap()) {
            const COLORREF clr = SkinColor(L"RecentFileListBackground");
            if (clr != kNoColor)
                pDC->FillSolidRect(pControl->GetRect(), clr);
            break;
        }
    }
}

void CKitRibbonPaintManager::DrawSystemButtonOverPopup(CDC* pDC, CKitPopupBar* pPopup)
{
    auto* pButton = dynamic_cast<CKitRibbonControlSystemButton*>(pPopup->GetOwnerControl());
    auto* pRibbon = pButton != nullptr ? dynamic_cast<CKitRibbonBar*>(pButton->GetParent()) : nullptr;
    // Both windows must exist for the coordinates to be converted, and the round button is there
    // to repeat only while the ribbon shows its caption.
    if (pRibbon == nullptr || !pRibbon->IsCaptionShown() || pRibbon->GetSafeHwnd() == nullptr
        || pPopup->GetSafeHwnd() == nullptr)
        return;
    // The button keeps its own (ribbon) coordinates: the origin is moved so
    // that it lands where the ribbon shows it.
    CPoint ptOffset(0, 0);
    // Takes the ribbon's client origin through the screen into the popup. With the ribbon at (100,
    // 50) and the popup at (104, 90) the offset is (-4, -40), so a button of 42 x 42 at the
    // ribbon's origin shows its lowest 2 rows in the popup.
    pRibbon->ClientToScreen(&ptOffset);
    pPopup->ScreenToClient(&ptOffset);
    CRect rcClient;
    pPopup->GetClientRect(&rcClient);
    CRect rcButton = pButton->GetRect();
    rcButton.OffsetRect(ptOffset);
    if (!CRect().IntersectRect(rcButton, rcClient))
        return;
    // Saves the clip region and the origin together, so the single RestoreDC undoes both and the
    // popup's later drawing is not shifted.
    const int nSaved = pDC->SaveDC();
    // Clips before the origin moves, because rcClient is in the popup's coordinates. The clip
    // region is kept in device units and does not move with the origin.
    pDC->IntersectClipRect(rcClient);
    pDC->OffsetViewportOrg(ptOffset.x, ptOffset.y);
    DrawSystemButton(pDC, pButton, pButton->GetRect());
    pDC->RestoreDC(nSaved);
}

CSize CKitRibbonPaintManager::DrawSystemPopupBarButton(CDC* pDC, CKitControl* pControl)
{
    // Painted first, as the background of the button that the owner draws over it. This method has
    // no measuring mode: it paints on each call and answers the owner's size.
    DrawSkinPart(pDC, L"RIBBONSYSTEMMENUBUTTON", pControl->GetRect(), pControl->GetSelected() ? 1 : 0, 2, CRect(2, 2, 2, 2));
    return m_pPaintManager->DrawToolBarControl(pDC, pControl, TRUE);
}

// Draws the background that joins neighbouring buttons into one strip. FALSE means nothing was
// drawn: the control is in no group with control grouping, it is the popup half of a split button,
// or the skin lacks the picture.
BOOL CKitRibbonPaintManager::DrawButtonGroupControl(CDC* pDC, CKitControl* pControl)
{
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    if (pGroup == nullptr || !pGroup->IsControlsGrouping() || pControl->GetType() == ControlTypeSplitButtonPopup)
        return FALSE;
    const BOOL bOpens = pControl->GetBeginGroup() || pControl->GetWrap();
    CKitControl* pNext = nullptr;
    const int nPosition = pGroup->GetControlPosition(pControl);
    // Hidden controls are passed over, so the button before a hidden one at the end of a strip
    // still gets the closing edge.
    for (int i = nPosition + 1; i < pGroup->GetCount(); ++i) {
        if (pGroup->GetAt(i)->IsVisible()) {
            pNext = pGroup->GetAt(i);
            break;
        }
    }
    const BOOL bCloses = pNext == nullptr || pNext->GetBeginGroup() || pNext->GetWrap();
    // Picks the piece by the edges the button forms: three buttons in one strip get LEFT, CENTER
    // and RIGHT, and a button alone gets SINGLE with both ends.
    const CString strPart = bOpens && bCloses ? L"TOOLBARBUTTONSSPECIALSINGLE"
        : bOpens                              ? L"TOOLBARBUTTONSSPECIALLEFT"
        : bCloses                             ? L"TOOLBARBUTTONSSPECIALRIGHT"
                                              : L"TOOLBARBUTTONSSPECIALCENTER";
    const int nSelected = pControl->GetSelected();
    const int nPressed = pControl->GetPressed();
    // States are 0 at rest, 1 hot, 2 pressed, 3 checked or open, 4 checked and hot. The first
    // match wins: a disabled button takes only 0 or 1, an open popup hides the pressed look, and a
    // checked button shows as checked only until it is pressed.
    int nState;
    if (!pControl->GetEnabled())
        nState = nSelected == 2 || nSelected == 3 ? 1 : 0;
    else if (pControl->IsPopupOpen())
        nState = 3;
    else if (pControl->GetChecked() && !nPressed)
        nState = nSelected ? 4 : 3;
    else if (nPressed == 2 || nPressed == 3)  // pressed by the keyboard
        nState = 2;
    else if (nSelected && nPressed)
        nState = 2;
    else
        nState = nSelected || nPressed ? 1 : 0;
    return DrawSkinPart(pDC, strPart, pControl->GetRect(), nState, 5, CRect(2, 2, 2, 2));
}

// ---- the tab row's appearance and colours ----

CKitRibbonPaintManager::CRibbonAppearanceSet::CRibbonAppearanceSet(CKitRibbonPaintManager* pRibbonPaintManager)
    : m_pRibbonPaintManager(pRibbonPaintManager)
{
    m_rcHeaderMargin.SetRect(0, 1, 0, 0);
}

int CKitRibbonPaintManager::CRibbonAppearanceSet::GetButtonHeight(const CKitTabManager* /*pManager*/)
{
    // The header (button + margins) is one pixel higher than the tab row.
    return m_pRibbonPaintManager->GetTabRowHeight();
}

void CKitRibbonPaintManager::CRibbonAppearanceSet::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    // The tab's picture goes down first, since the icon and caption are drawn over it. An item
    // that is no ribbon tab gets its content alone.
    if (CKitRibbonTab* pTab = RibbonTabOf(pItem))
        m_pRibbonPaintManager->DrawTab(pDC, pTab);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

CRect CKitRibbonPaintManager::CRibbonAppearanceSet::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    // The tints must be laid before the base class draws the tabs' header. CreateTabPaintManager
    // switches the background off; one filled by the base call would cover them.
    if (auto* pControl = dynamic_cast<CKitRibbonControlTab*>(pManager))
        if (CKitRibbonBar* pRibbon = pControl->GetRibbonBar())
            m_pRibbonPaintManager->FillContextTabHeaders(pDC, pRibbon, rc.top);
    return CAppearanceSetPropertyPageFlat::FillHeader(pDC, pManager, rc);
}

void CKitRibbonPaintManager::CRibbonAppearanceSet::DrawText(CDC* pDC, CKitTabManager* pManager,
    const CString& strText, LPRECT lpRect, UINT nFormat)
{
    CKitPaintManager* pOwner = m_pRibbonPaintManager->GetOwner();
    // A measuring call writes the needed size back through lpRect, so it goes straight to the DC;
    // the glass routine below is handed only a copy of the rectangle.
    if ((nFormat & DT_CALCRECT) != 0 || pOwner == nullptr) {
        pDC->DrawText(strText, lpRect, nFormat);
        return;
    }
    auto* pControl = dynamic_cast<CKitRibbonControlTab*>(pManager);
    CKitRibbonBar* pRibbon = pControl != nullptr ? pControl->GetRibbonBar() : nullptr;
    pOwner->DrawTextOnGlass(pDC, strText, CRect(lpRect), nFormat,
        m_pRibbonPaintManager->IsRectOnGlass(pRibbon, CRect(lpRect)));
}

void CKitRibbonPaintManager::CRibbonColorSet::ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem)
{
    const TabState s = StateOfTab(pItem);
    // Selected wins over highlighted, and the test below lets disabled replace both.
    COLORREF clr = s.bSelected ? COLORREF(m_clrTextSelected) : s.bHighlighted ? COLORREF(m_clrTextHighlight)
                                                                               : COLORREF(m_clrTextNormal);
    if (!pItem->IsEnabled())
        clr = m_clrTextDisabled;
    pDC->SetTextColor(clr);
}

// ---- the factory the command-bar paint manager calls ----

namespace {

CKitRibbonPaintManager* AFXAPI CreateRibbonPaintManager(CKitPaintManager* pOwner)
{
    // The skin themes draw the ribbon from the skin's pictures; a plain
    // theme draws it in system colours, whether a skin is loaded or not (a
    // skin's pictures would clash with the plain theme's bars and menus).
    const BOOL bSkinned = dynamic_cast<CKitResourceTheme*>(pOwner) != nullptr;
    CKitRibbonPaintManager* pRibbon =
        bSkinned ? new CKitRibbonPaintManager(pOwner) : new CKitRibbonSystemTheme(pOwner);
    // The constructor leaves the metrics at 0, so the object is refreshed before anyone can draw
    // with it.
    pRibbon->RefreshMetrics();
    return pRibbon;
}

void AFXAPI RefreshRibbonPaintManager(CKitRibbonPaintManager* pRibbon)
{
    pRibbon->RefreshMetrics();
}

// Ends the life of what CreateRibbonPaintManager made; the class is reference counted, so the
// caller gives up its reference here and must not delete the object.
void AFXAPI ReleaseRibbonPaintManager(CKitRibbonPaintManager* pRibbon)
{
    pRibbon->InternalRelease();
}

}  // namespace

void AFXAPI InstallRibbonPaintManagerFactory()
{
    // The three functions are handed over as one set, so that an object is refreshed and released
    // by the same code that made it.
    SetRibbonPaintManagerFactory(&CreateRibbonPaintManager, &RefreshRibbonPaintManager, &ReleaseRibbonPaintManager);
}
