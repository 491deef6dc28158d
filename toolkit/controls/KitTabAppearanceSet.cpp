// Tab appearance sets: the base metrics, header and client-frame filling, and
// the tab shapes of the property-page, state-button, VisualStudio, flat and
// Visio variants.
#include "toolkit/controls/KitTabAppearanceSet.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/drawing/ColorManager.h"

// ---------------------------------------------------------------- helpers

void DrawHorizontalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr)
{
    // COLORREF(-1) means "no colour": the line is skipped and the pixels beneath stay as they are.
    // Callers rely on this to pass colours on without testing them first. The span is half-open,
    // so x = 10 with nLength 5 paints columns 10 to 14.
    if (clr != COLORREF(-1))
        pDC->FillSolidRect(x, y, nLength, 1, clr);
}

void DrawVerticalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr)
{
    if (clr != COLORREF(-1))
        pDC->FillSolidRect(x, y, 1, nLength, clr);
}

// Draws the single client edge that faces the tabs. The top and left edges take clrStart, the
// bottom and right edges clrEnd, so a two-colour frame keeps its light side at the top left
// wherever the tabs sit. The bottom and right lines are pulled in by one because those rect edges
// are exclusive.
void DrawClientFrameLine(CDC* pDC, CRect rc, int nPosition, COLORREF clrStart, COLORREF clrEnd)
{
    switch (nPosition) {
    case kitTabPositionTop: DrawHorizontalLine(pDC, rc.left, rc.top, rc.Width(), clrStart); break;
    case kitTabPositionLeft: DrawVerticalLine(pDC, rc.left, rc.top, rc.Height(), clrStart); break;
    case kitTabPositionBottom: DrawHorizontalLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clrEnd); break;
    default: DrawVerticalLine(pDC, rc.right - 1, rc.top, rc.Height(), clrEnd); break;
    }
}

// ---------------------------------------------------------------- base

CKitTabPaintManagerAppearanceSet::CKitTabPaintManagerAppearanceSet()
    : m_rcHeaderMargin(0, 0, 0, 0), m_nRowMargin(-2), m_nButtonHeight(18), m_pPaintManager(nullptr),
      m_bButtonsReverseZOrder(FALSE)
{
}

// The colour set is fetched from the paint manager on each call and not kept here. The constructor
// leaves m_pPaintManager null, so the manager must be set before this or any of the measuring and
// drawing methods that use it runs.
CKitTabPaintManagerColorSet* CKitTabPaintManagerAppearanceSet::GetColorSet() const
{
    return m_pPaintManager->GetColorSet();
}

COLORREF CKitTabPaintManagerAppearanceSet::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    return GetColorSet()->FillTab(pDC, rc, pItem);
}

// Derives the text part of the button height from the manager's font. The result is stored, so
// this has to run again after a font change; GetButtonHeight only reads the stored value.
void CKitTabPaintManagerAppearanceSet::RefreshMetrics()
{
    HDC hDC = ::GetWindowDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_pPaintManager->GetFont()->m_hObject);
    // Zeroed so that a failed measurement leaves a height of 0, which gives the minimum button
    // height below.
    SIZE sz = {};
    ::GetTextExtentPoint32W(hDC, L" ", 1, &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    // Three pixels are added to the text height and 18 is the floor: a text height of 13 gives 16
    // and so 18, a height of 20 gives 23.
    m_nButtonHeight = std::max(18, int(sz.cy) + 3);
}

// Returns the strip's thickness, measured away from the client area, whichever side the tabs are
// on. The margin's top and bottom therefore count even for left and right tabs.
int CKitTabPaintManagerAppearanceSet::GetHeaderHeight(const CKitTabManager* pManager)
{
    if (!m_pPaintManager->m_bShowTabs)
        return 0;
    const CRect rcMargin = GetHeaderMargin();
    const int nRows = pManager->GetRowCount();
    // A negative row margin makes rows overlap: two rows of 18 with the default margin of -2 take
    // 34 pixels, not 36.
    int m = nRows * GetButtonHeight(pManager) + (nRows - 1) * m_nRowMargin;
    // In the rotated layout an item's length runs across the strip, so the longest item can make
    // the strip thicker than its rows would.
    if (m_pPaintManager->GetLayout() == kitTabLayoutRotated)
        for (int i = 0; i < pManager->GetItemCount(); ++i)
            m = std::max(m, pManager->GetItem(i)->m_nLength);
    return rcMargin.top + rcMargin.bottom + m;
}

// Cuts a strip of the header's height off the side where the tabs are; top is the default case.
// With tabs hidden the height is 0, and the result is an empty rect on that side.
CRect CKitTabPaintManagerAppearanceSet::GetHeaderRect(CRect rc, CKitTabManager* pManager)
{
    const int nHeight = GetHeaderHeight(pManager);
    switch (pManager->GetPosition()) {
    case kitTabPositionLeft: rc.right = rc.left + nHeight; break;
    case kitTabPositionBottom: rc.top = rc.bottom - nHeight; break;
    case kitTabPositionRight: rc.left = rc.right - nHeight; break;
    default: rc.bottom = rc.top + nHeight; break;
    }
    return rc;
}

CRect CKitTabPaintManagerAppearanceSet::GetHeaderClipBox(CDC* pDC, CKitTabManager* pManager)
{
    CRect rcClip;
    pDC->GetClipBox(rcClip);
    CRect rc;
    // IntersectRect leaves rc empty when the strip lies wholly outside the clip box, so an empty
    // result means there is nothing in the header to paint.
    rc.IntersectRect(rcClip, pManager->GetHeaderRect());
    return rc;
}

CRect CKitTabPaintManagerAppearanceSet::GetClientRect(CRect rc, CKitTabManager* pManager)
{
    // This early return matters because of the one-pixel overlap below: with a zero-height header,
    // rc.top would still move to one pixel above rc.
    if (!m_pPaintManager->m_bShowTabs)
        return rc;
    const CRect rcHeader = GetHeaderRect(rc, pManager);
    // The client area overlaps the header by one pixel. With top tabs and a header from 0 to 20,
    // the client starts at 19, so the client frame's top line falls on the header's last row,
    // where a selected tab can paint over it. FillHeader and DrawPageButton depend on this.
    switch (pManager->GetPosition()) {
    case kitTabPositionLeft: rc.left = rcHeader.right - 1; break;
    case kitTabPositionBottom: rc.bottom = rcHeader.top + 1; break;
    case kitTabPositionRight: rc.right = rcHeader.left + 1; break;
    default: rc.top = rcHeader.bottom - 1; break;
    }
    return rc;
}

CRect CKitTabPaintManagerAppearanceSet::GetClientMargin() { return m_pPaintManager->m_rcClientMargin; }

int CKitTabPaintManagerAppearanceSet::GetItemLength(CDC* pDC, CKitTabManagerItem* pItem)
{
    // Measures by running the content drawing with the draw flag FALSE and an empty rect; its
    // return value is the length. Measuring and painting share one routine, so they cannot drift
    // apart.
    return m_pPaintManager->DrawTabContent(pDC, pItem, CRect(0, 0, 0, 0), FALSE);
}

// Takes the largest of three needs: the font height plus padding, the manager's minimum item
// height, and the icon plus padding. pManager may be null, in which case only the paint manager's
// own settings count.
int CKitTabPaintManagerAppearanceSet::GetButtonHeight(const CKitTabManager* pManager)
{
    const CRect& rcPadding = m_pPaintManager->m_rcButtonMargin;
    int nHeight = m_nButtonHeight + rcPadding.top + rcPadding.bottom;
    if (pManager != nullptr) {
        CSize szMin(0, 0);
        pManager->GetItemMetrics(nullptr, &szMin, nullptr);
        nHeight = std::max(nHeight, int(szMin.cy));
    }
    if (m_pPaintManager->m_bShowIcons) {
        CSize szIcon = m_pPaintManager->m_szIcon;
        if (pManager != nullptr)
            pManager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, szIcon);
        // The icon's longer side is used, so a non-square icon fits whichever way the strip runs.
        // A 16 by 16 icon without padding needs 20 pixels and so outweighs the default height of
        // 18.
        nHeight = std::max(nHeight, int(std::max(szIcon.cx, szIcon.cy) + 4 + rcPadding.top + rcPadding.bottom));
    }
    return nHeight;
}

// The two extra pixels on each side match the growth that DrawPageButton gives a selected tab,
// which paints outside its own rect.
CRect CKitTabPaintManagerAppearanceSet::GetButtonDrawRect(const CKitTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    rc.InflateRect(2, 2);
    return rc;
}

void CKitTabPaintManagerAppearanceSet::DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    m_pPaintManager->DrawTabControlDefault(pManager, pDC, rc);
}

// The base paints nothing and reports an empty header; the sets that have a strip override this
// and return the rect they filled.
CRect CKitTabPaintManagerAppearanceSet::FillHeader(CDC*, CKitTabManager*, CRect) { return CRect(0, 0, 0, 0); }

void CKitTabPaintManagerAppearanceSet::RepositionTabControl(CKitTabManager* pManager, CDC* pDC, CRect rcClient)
{
    m_pPaintManager->RepositionDefault(pManager, pDC, rcClient);
}

// Reduces the control's rect to the space left for the page, from the outside in: control margin,
// header, client margin, frame. With top tabs, a 20-pixel header and no margins, (0,0,200,100)
// becomes (0,19,200,100), then (2,21,198,98) for frame 0 or (0,21,200,100) for frame 1. Other
// frame values take nothing more.
void CKitTabPaintManagerAppearanceSet::AdjustClientRect(CKitTabManager* pManager, CRect& rcClient)
{
    const int nPosition = pManager->GetPosition();
    DeflateRectByPosition(rcClient, m_pPaintManager->m_rcControlMargin, nPosition);
    rcClient = GetClientRect(rcClient, pManager);
    DeflateRectByPosition(rcClient, GetClientMargin(), nPosition);
    if (m_pPaintManager->m_clientFrame == 0)
        rcClient.DeflateRect(2, 2);
    else if (m_pPaintManager->m_clientFrame == 1)
        DeflateRectByPosition(rcClient, 0, 2, 0, 0, nPosition);
}

// Paints one piece of the surrounding frame, chosen by nKind. rc is in and out: kind 1 enlarges
// it, by one row at the top for a static frame and by two pixels all round otherwise, and the
// caller sees the changed rect.
void CKitTabPaintManagerAppearanceSet::DrawFrameElement(CDC* pDC, CRect& rc, int nKind)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    if (m_pPaintManager->m_bStaticFrame) {
        if (nKind == 1)
            rc.top -= 1;
        if (nKind == 0 || nKind == 1) {
            // The inner ring comes first because its top row coincides with that of the outer
            // border, which then paints over it. On the other three sides the ring stays visible
            // just inside the border.
            pDC->Draw3dRect(rc.left + 1, rc.top, rc.Width() - 2, rc.Height() - 1, GetKitColor(COLOR_3DFACE),
                GetKitColor(COLOR_3DFACE));
            pDC->Draw3dRect(rc.left, rc.top, rc.Width(), rc.Height(), pColors->m_clrFrameBorder,
                pColors->m_clrFrameBorder);
        } else if (nKind == 2) {
            pDC->FillSolidRect(rc, pColors->m_clrControlFace);
            DrawVerticalLine(pDC, rc.right - 1, rc.top, rc.Height(), pColors->m_clrFrameBorder);
        } else if (nKind == 3) {
            pDC->FillSolidRect(rc, pColors->m_clrControlFace);
            DrawHorizontalLine(pDC, rc.left, rc.bottom - 1, rc.Width(), pColors->m_clrFrameBorder);
        }
        return;
    }
    if (nKind == 1)
        rc.InflateRect(2, 2);
    else if (nKind == 2 || nKind == 3)
        pDC->FillSolidRect(rc, pColors->m_clrHeaderFace.clrLight);
}

void CKitTabPaintManagerAppearanceSet::DrawText(CDC* pDC, CKitTabManager*, const CString& strText, LPRECT lpRect,
    UINT nFormat)
{
    pDC->DrawText(strText, strText.GetLength(), lpRect, nFormat);
}

// Shared by sets that frame the client in one colour. The strip is filled before the client area
// because the two overlap by one pixel; in the other order the strip would wipe out the frame
// line. Frame values other than 0 and 1 leave the client area unpainted.
CRect CKitTabPaintManagerAppearanceSet::FillHeaderFlat(CDC* pDC, CKitTabManager* pManager, CRect rc, COLORREF clrFrame)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const CRect rcHeader = pManager->GetHeaderRect();
    pColors->FillTabStrip(pDC, rcHeader, pManager);
    const CRect rcClient = GetClientRect(rc, pManager);
    const int nFrame = m_pPaintManager->m_clientFrame;
    if (nFrame == 0) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        pDC->Draw3dRect(rcClient, clrFrame, clrFrame);
    } else if (nFrame == 1) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        DrawClientFrameLine(pDC, rcClient, pManager->GetPosition(), clrFrame, clrFrame);
    }
    return rcHeader;
}

// ---------------------------------------------------------------- property page

CKitTabPaintManager::CAppearanceSetPropertyPage::CAppearanceSetPropertyPage() { m_rcHeaderMargin.SetRect(2, 3, 6, 0); }

CRect CKitTabPaintManager::CAppearanceSetPropertyPage::GetHeaderClipBox(CDC* pDC, CKitTabManager* pManager)
{
    CRect rcHeader = pManager->GetHeaderRect();
    // For bottom and right tabs the selected tab's joining line is drawn one pixel outside the
    // tab's own rect, towards the client. The clip box grows by that pixel so that a repaint of
    // the header includes it.
    if (pManager->GetPosition() == kitTabPositionBottom)
        rcHeader.top -= 1;
    else if (pManager->GetPosition() == kitTabPositionRight)
        rcHeader.left -= 1;
    CRect rcClip;
    pDC->GetClipBox(rcClip);
    CRect rc;
    rc.IntersectRect(rcClip, rcHeader);
    return rc;
}

CRect CKitTabPaintManager::CAppearanceSetPropertyPage::GetClientMargin()
{
    CRect rc = m_pPaintManager->m_rcClientMargin;
    // Works on a copy, so the manager's stored margin stays as set. The extra two pixels apply
    // only with an active visual style and the full frame, and the bottom ones only for top and
    // left tabs.
    if (GetColorSet()->IsVisualStyleActive() && m_pPaintManager->m_clientFrame == 0) {
        rc.right += 2;
        const int nPosition = m_pPaintManager->GetPosition();
        if (nPosition == kitTabPositionTop || nPosition == kitTabPositionLeft)
            rc.bottom += 2;
    }
    return rc;
}

CRect CKitTabPaintManager::CAppearanceSetPropertyPage::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pManager->GetPosition();
    CRect rcHeader = pManager->GetHeaderRect();
    // Extends the strip fill by one pixel on its client side. The client fill and frame lines
    // follow, so they win where the two overlap.
    InflateRectByPosition(rcHeader, 0, 0, 0, 1, nPosition);
    pColors->FillTabStrip(pDC, rcHeader, pManager);
    const CRect rcClient = GetClientRect(rc, pManager);
    const COLORREF clrHighlight = pColors->m_clrButtonHighlight, clrShadow = pColors->m_clrButtonShadow,
                   clrDark = pColors->m_clrButtonDarkShadow;
    if (m_pPaintManager->m_clientFrame == 0) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        // The order decides the corners: the dark lines come after the highlight, so the top-right
        // and bottom-left pixels end up dark. The shadow lines then run one pixel further in and
        // stop short of the outer ring.
        DrawHorizontalLine(pDC, rcClient.left, rcClient.top, rcClient.Width(), clrHighlight);
        DrawVerticalLine(pDC, rcClient.left, rcClient.top, rcClient.Height(), clrHighlight);
        DrawHorizontalLine(pDC, rcClient.left, rcClient.bottom - 1, rcClient.Width(), clrDark);
        DrawVerticalLine(pDC, rcClient.right - 1, rcClient.top, rcClient.Height(), clrDark);
        DrawHorizontalLine(pDC, rcClient.left + 1, rcClient.bottom - 2, rcClient.Width() - 2, clrShadow);
        DrawVerticalLine(pDC, rcClient.right - 2, rcClient.top + 1, rcClient.Height() - 2, clrShadow);
    } else if (m_pPaintManager->m_clientFrame == 1) {
        switch (nPosition) {
        case kitTabPositionTop: DrawHorizontalLine(pDC, rcClient.left, rcClient.top, rcClient.Width(), clrHighlight); break;
        case kitTabPositionLeft: DrawVerticalLine(pDC, rcClient.left, rcClient.top, rcClient.Height(), clrHighlight); break;
        case kitTabPositionBottom:
            DrawHorizontalLine(pDC, rcClient.left, rcClient.bottom - 1, rcClient.Width(), clrDark);
            DrawHorizontalLine(pDC, rcClient.left, rcClient.bottom - 2, rcClient.Width(), clrShadow);
            break;
        default:
            DrawVerticalLine(pDC, rcClient.right - 1, rcClient.top, rcClient.Height(), clrDark);
            DrawVerticalLine(pDC, rcClient.right - 2, rcClient.top, rcClient.Height(), clrShadow);
            break;
        }
    }
    return rcHeader;
}

// Draws a tab as a raised shape with its client side left open. A selected tab first grows by two
// pixels so that it stands above its neighbours; top and left tabs do not grow towards the client,
// while bottom and right tabs grow on all four sides.
void CKitTabPaintManager::CAppearanceSetPropertyPage::DrawPageButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pItem->m_pManager->GetPosition();
    const BOOL bSelected = pItem->IsSelected();
    CRect rc = pItem->GetRect();
    if (bSelected) {
        if (nPosition == kitTabPositionTop)
            rc.left -= 2, rc.top -= 2, rc.right += 2;
        else if (nPosition == kitTabPositionLeft)
            rc.left -= 2, rc.top -= 2, rc.bottom += 2;
        else
            rc.InflateRect(2, 2);
    }
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // The fill leaves a one-pixel rim for the edges. FillTab's return value is the colour for the
    // joining line, and COLORREF(-1) means that no such line is drawn.
    const COLORREF clrFill = FillTab(pDC, CRect(l + 1, t + 1, r - 1, b - 1), pItem);
    const COLORREF hi = pColors->m_clrButtonHighlight, sh = pColors->m_clrButtonShadow,
                   dk = pColors->m_clrButtonDarkShadow;
    auto px = [&](int x, int y, COLORREF c) { DrawHorizontalLine(pDC, x, y, 1, c); };
    // Only a selected tab in row 0 is joined to the client area, by painting its fill colour over
    // the frame line between them.
    const BOOL bJoin = bSelected && pItem->m_nItemRow == 0 && clrFill != COLORREF(-1);
    switch (nPosition) {
    case kitTabPositionTop:
        DrawVerticalLine(pDC, l, t + 2, b - t - 2, hi);
        px(l + 1, t + 1, hi);
        DrawHorizontalLine(pDC, l + 2, t, r - l - 4, hi);
        px(r - 2, t + 1, dk);
        DrawVerticalLine(pDC, r - 1, t + 2, b - t - 3, dk);
        DrawVerticalLine(pDC, r - 2, t + 2, b - t - 3, sh);
        // For a selected tab with rect (10,5,60,23), rc has become (8,3,62,23) and this paints row
        // 22 from column 9 to 59. When the header ends at 23, that is the client's first row, so
        // the highlight line disappears under the tab.
        if (bJoin)
            DrawHorizontalLine(pDC, l + 1, b - 1, r - l - 3, clrFill);
        break;
    case kitTabPositionLeft:
        DrawHorizontalLine(pDC, l + 2, t, r - l - 2, hi);
        px(l + 1, t + 1, hi);
        DrawVerticalLine(pDC, l, t + 2, b - t - 4, hi);
        DrawHorizontalLine(pDC, l + 1, b - 2, r - l - 2, sh);
        DrawHorizontalLine(pDC, l + 2, b - 1, r - l - 3, dk);
        // These two pixels exchange the shadow and dark colours at the lower left corner. They
        // must follow the two lines above, which have already painted the same spots.
        px(l + 2, b - 2, dk);
        px(l + 2, b - 1, sh);
        if (bJoin)
            DrawVerticalLine(pDC, r - 1, t + 1, b - t - 3, clrFill);
        break;
    case kitTabPositionBottom:
        DrawVerticalLine(pDC, l, t + 1, b - t - 2, hi);
        px(l + 1, b - 1, hi);
        DrawHorizontalLine(pDC, l + 2, b - 1, r - l - 4, sh);
        // The dark edge lies on row b, one below the exclusive bottom of rc; the right-hand case
        // does the same with column r.
        DrawHorizontalLine(pDC, l + 2, b, r - l - 4, dk);
        px(r - 2, b - 1, dk);
        DrawVerticalLine(pDC, r - 1, t + 1, b - t - 2, dk);
        DrawVerticalLine(pDC, r - 2, t + 1, b - t - 2, sh);
        // Drawn after the side edges because it also covers their first pixel at the right. Since
        // rc.top has moved up by two, row t + 1 is one pixel above the tab's own rect.
        if (bJoin)
            DrawHorizontalLine(pDC, l + 1, t + 1, r - l - 1, clrFill);
        break;
    default:
        DrawHorizontalLine(pDC, l + 1, t, r - l - 2, hi);
        px(r - 1, t + 1, hi);
        DrawVerticalLine(pDC, r - 1, t + 2, b - t - 4, sh);
        DrawVerticalLine(pDC, r, t + 2, b - t - 4, dk);
        px(r - 1, b - 2, dk);
        DrawHorizontalLine(pDC, l + 1, b - 2, r - l - 2, sh);
        DrawHorizontalLine(pDC, l + 1, b - 1, r - l - 2, dk);
        if (bJoin)
            DrawVerticalLine(pDC, l + 1, t + 1, b - t - 1, clrFill);
        break;
    }
    // The shape is finished by now, so this shifts only the rect handed to the content drawing, on
    // the side away from the client.
    if (bSelected && pItem->m_nItemRow == 0) {
        if (nPosition == kitTabPositionBottom)
            rc.bottom += 2;
        else if (nPosition == kitTabPositionRight)
            rc.right += 2;
    }
    m_pPaintManager->DrawTabContent(pDC, pItem, rc, TRUE);
}

void CKitTabPaintManager::CAppearanceSetPropertyPage::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    DrawPageButton(pDC, pItem);
}

void CKitTabPaintManager::CAppearanceSetPropertyPageSelected::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    // A tab that is neither selected nor highlighted gets content only, with no fill and no edges,
    // so the header background shows through.
    if (pItem->IsSelected() || pItem->IsHighlighted())
        DrawPageButton(pDC, pItem);
    else
        m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- state buttons

CKitTabPaintManager::CAppearanceSetStateButtons::CAppearanceSetStateButtons()
{
    m_rcHeaderMargin.SetRect(2, 2, 4, 2);
    // Rows of separate buttons must not overlap, so the default of -2 is replaced: two rows of 18
    // take 36 pixels, and 40 with the top and bottom margins.
    m_nRowMargin = 0;
}

void CKitTabPaintManager::CAppearanceSetStateButtons::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    GetColorSet()->FillButtonTab(pDC, pItem->GetRect(), pItem);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- VisualStudio

CKitTabPaintManager::CAppearanceSetVisualStudio::CAppearanceSetVisualStudio() { m_rcHeaderMargin.SetRect(4, 2, 4, 0); }

CRect CKitTabPaintManager::CAppearanceSetVisualStudio::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const CRect rcHeader = pManager->GetHeaderRect();
    pColors->FillTabStrip(pDC, rcHeader, pManager);
    const CRect rcClient = GetClientRect(rc, pManager);
    if (m_pPaintManager->m_clientFrame == 0) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        // m_clrTextSelected serves here as the frame's right and bottom colour, so changing it
        // alters the frame as well as whatever else uses it.
        pDC->Draw3dRect(rcClient, pColors->m_clrBorderHighlight, pColors->m_clrTextSelected);
    } else if (m_pPaintManager->m_clientFrame == 1) {
        DrawClientFrameLine(pDC, rcClient, pManager->GetPosition(), pColors->m_clrBorderHighlight,
            pColors->m_clrTextSelected);
    }
    return rcHeader;
}

void CKitTabPaintManager::CAppearanceSetVisualStudio::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    CRect rc = pItem->GetRect();
    if (pItem->IsSelected()) {
        FillTab(pDC, rc, pItem);
        // The frame is extended after the fill, which puts its client-side edge one pixel beyond
        // the tab's rect. The last row of the fill then has no line across it, and the tab looks
        // open towards the page.
        InflateRectByPosition(rc, 0, 0, 0, 1, pItem->m_pManager->GetPosition());
        pDC->Draw3dRect(rc, pColors->m_clrBorderHighlight, pColors->m_clrTextSelected);
    } else if (pItem->m_pManager->IsHorizontalPosition()) {
        // An unselected tab has only a separator, drawn just past its right edge and two pixels
        // short at each end: a tab 18 high gets a line of 14.
        DrawVerticalLine(pDC, rc.right, rc.top + 2, rc.Height() - 4, pColors->m_clrFrameBorder);
    } else {
        DrawHorizontalLine(pDC, rc.left + 2, rc.bottom, rc.Width() - 4, pColors->m_clrFrameBorder);
    }
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- flat

CKitTabPaintManager::CAppearanceSetFlat::CAppearanceSetFlat() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }

CRect CKitTabPaintManager::CAppearanceSetFlat::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    return FillHeaderFlat(pDC, pManager, rc, GetColorSet()->m_clrFrameBorder);
}

void CKitTabPaintManager::CAppearanceSetFlat::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    const int nPosition = pItem->m_pManager->GetPosition();
    CRect rc = pItem->GetRect();
    // With top tabs this widens the tab by one pixel to the right, so that adjoining tabs share a
    // border: a tab from 0 to 50 has its right edge at column 50, where the next one starts.
    InflateRectByPosition(rc, 0, 0, 1, 0, nPosition);
    FillTab(pDC, rc, pItem);
    // Done after FillTab so that only the frame grows. An unselected tab keeps a closed client
    // side, while the selected one has that edge moved off its fill.
    if (pItem->IsSelected())
        InflateRectByPosition(rc, 0, 0, 0, 1, nPosition);
    const COLORREF clrFrame = GetColorSet()->m_clrFrameBorder;
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- Visio

CKitTabPaintManager::CAppearanceSetVisio::CAppearanceSetVisio() { m_rcHeaderMargin.SetRect(0, 0, 0, 0); }

// This set has no strip. Its tabs are full-width bars stacked above and below the page, so the
// space they take is worked out in GetClientRect instead.
CRect CKitTabPaintManager::CAppearanceSetVisio::GetHeaderRect(CRect, CKitTabManager*) { return CRect(0, 0, 0, 0); }

// Stacks the bars from the top down to the selected one, then places the rest against the bottom,
// leaving the gap for the page. With no selection the bars simply follow one another.
void CKitTabPaintManager::CAppearanceSetVisio::RepositionTabControl(CKitTabManager* pManager, CDC*, CRect rc)
{
    DeflateRectByPosition(rc, m_pPaintManager->m_rcControlMargin, pManager->GetPosition());
    const int nCount = pManager->GetItemCount();
    if (nCount == 0)
        return;
    const int h = GetButtonHeight(pManager);
    const int x0 = m_pPaintManager->m_clientFrame == 2 ? rc.left : rc.left + 1;
    int y = rc.top + 1;
    for (int i = 0; i < nCount; ++i) {
        CKitTabManagerItem* pItem = pManager->GetItem(i);
        pItem->SetRect(x0, y, rc.right, y + h);
        y += h;
        if (pItem->IsSelected()) {
            const int nSelectedEnd = y;
            // With rc from 0 to 200, four bars of 20 and the second selected, the selected bar
            // ends at 41 and the next starts at 200 - 2 * 20 = 160. In a rect only 70 high that
            // would be 30, so the gap is held at one bar height and the next starts at 61; the
            // bars then run past the bottom and DrawTabControl clips them.
            int yNext = rc.bottom - (nCount - 1 - i) * h;
            yNext = std::max(yNext, nSelectedEnd + h);
            yNext = std::min(yNext, int(rc.bottom - 1));
            // The last limit has priority over the others: a following bar never starts above the
            // end of the selected one, however small the control is.
            y = std::max(yNext, nSelectedEnd);
        }
    }
}

// Repeats the arithmetic of RepositionTabControl to find the gap under the selected bar, so the
// two must be changed together. In the same example nTop is 2 * 20 + 1 = 41 and nBottom is 160.
// Without a selection the full height is kept.
CRect CKitTabPaintManager::CAppearanceSetVisio::GetClientRect(CRect rc, CKitTabManager* pManager)
{
    const int nSel = pManager->GetCurSel();
    const int n = pManager->GetItemCount();
    if (nSel >= 0) {
        const int h = GetButtonHeight(pManager);
        const int nTop = rc.top + (nSel + 1) * h + 1;
        // Keeps the page at least one bar high, as the layout does, even when the bars do not fit.
        int nBottom = std::max(int(rc.bottom - (n - nSel - 1) * h), nTop + h);
        // With the last bar selected nothing lies below the page, so one row is left for the outer
        // border.
        if (nSel == n - 1 && m_pPaintManager->m_clientFrame != 2)
            nBottom -= 1;
        rc.top = nTop;
        rc.bottom = nBottom;
    }
    if (m_pPaintManager->m_clientFrame != 2)
        rc.left += 1, rc.right -= 1;
    return rc;
}

// Follows the base order but has no frame step, because GetClientRect has already taken off the
// border pixels.
void CKitTabPaintManager::CAppearanceSetVisio::AdjustClientRect(CKitTabManager* pManager, CRect& rcClient)
{
    DeflateRectByPosition(rcClient, m_pPaintManager->m_rcControlMargin, pManager->GetPosition());
    rcClient = GetClientRect(rcClient, pManager);
    DeflateRectByPosition(rcClient, GetClientMargin(), pManager->GetPosition());
}

void CKitTabPaintManager::CAppearanceSetVisio::DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    // Filled before the control margin is taken off, so the margin is painted in the face colour
    // too.
    pDC->FillSolidRect(rc, pColors->m_clrControlFace);
    DeflateRectByPosition(rc, m_pPaintManager->m_rcControlMargin, pManager->GetPosition());
    pDC->SetBkMode(TRANSPARENT);
    // Saved after SetBkMode, so the restore at the end undoes the clipping but leaves the
    // transparent background mode set.
    const int nSaved = ::SaveDC(pDC->m_hDC);
    pDC->IntersectClipRect(rc);
    if (m_pPaintManager->m_clientFrame != 2)
        pDC->Draw3dRect(rc, pColors->m_clrFrameBorder, pColors->m_clrFrameBorder);
    else if (pManager->GetItemCount() > 0)
        DrawHorizontalLine(pDC, rc.left, rc.top, rc.Width(), pColors->m_clrFrameBorder);
    // Goes from last to first, so where bars overlap in a small control the earlier one ends up on
    // top. Empty rects and bars wholly outside the control are skipped.
    for (int i = pManager->GetItemCount() - 1; i >= 0; --i) {
        CKitTabManagerItem* pItem = pManager->GetItem(i);
        CRect rcTest;
        if (!pItem->GetRect().IsRectEmpty() && rcTest.IntersectRect(pItem->GetRect(), rc))
            DrawSingleButton(pDC, pItem);
    }
    ::RestoreDC(pDC->m_hDC, nSaved);
}

void CKitTabPaintManager::CAppearanceSetVisio::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    CRect rc = pItem->GetRect();
    FillTab(pDC, rc, pItem);
    pDC->Draw3dRect(rc, pColors->m_clrBorderHighlight, pColors->m_clrFrameBorder);
    // Draws a grip of three-pixel dashes on every second row near the right edge. A bar from 0 to
    // 20 gets them on rows 4, 6 and so on to 16, clear of the border at both ends.
    for (int y = rc.top + 4; y < rc.bottom - 3; y += 2)
        pDC->FillSolidRect(rc.right - 7, y, 3, 1, GetKitColor(38));
    // Takes the grip's columns away from the content rect, so that text and icon do not run into
    // it.
    rc.right -= 7;
    m_pPaintManager->DrawTabContent(pDC, pItem, rc, TRUE);
}
