// RibbonThemeStatus.cpp: the ribbon look's status-bar parts (light and dark
// strips with the divider between, pane edges, switches), read from the
// status bar and drawn from plain values, and its keyboard tips (see
// RibbonTheme.h).
#include "toolkit/ribbon/themes/RibbonTheme.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceImages.h"

namespace {

// Compared with the colours read from the skin below to tell a missing key from a real colour.
const COLORREF kUnset = COLORREF(-1);
const COLORREF kMagenta = RGB(255, 0, 255);

} // namespace

// ---- status bar ----

int AFXAPI CKitRibbonTheme::GetStatusBarLightEdge(
    int nClientWidth, int nSplitPane, const std::vector<StatusBarPane>& panes, int cxBorder, int cxVScroll)
{
    const int count = static_cast<int>(panes.size());
    // Starts at the pane after the split, held within the list. With 4 panes, split 1 starts at
    // pane 2 and split 5 at pane 3; an empty list starts at 0 and skips the loop. Hidden panes are
    // passed over.
    for (int i = std::max(0, std::min(nSplitPane + 1, count - 1)); i < count; ++i)
        if (panes[static_cast<size_t>(i)].visible)
            return panes[static_cast<size_t>(i)].left - 3;
    // With no visible pane from there on, the edge leaves room at the right for two borders and a
    // scroll bar's width: 800 - 2 * 1 - 17 = 781.
    return nClientWidth - 2 * cxBorder - cxVScroll;
}

// Paints from left to right: light strip, divider, dark strip. Each part is optional, and x
// carries the point reached, so a missing divider lets the dark strip start right where the light
// one ends.
void CKitRibbonTheme::FillStatusBarStrips(CDC* pDC, CRect rcClient, int xLightEdge)
{
    CKitResourceImage* pLight = LoadImage(L"STATUSBARLIGHT");
    CKitResourceImage* pDivider = LoadImage(L"STATUSBARDEVIDER");
    CKitResourceImage* pDark = LoadImage(L"STATUSBARDARK");
    const CRect noMargins(0, 0, 0, 0);
    // Three more pixels come off here. A pane starting at 500 gives an edge of 497, and the light
    // strip ends at 494. The client's right side is the upper limit.
    const int lightRight = std::min<int>(xLightEdge - 3, rcClient.right);
    if (pLight != nullptr && lightRight > rcClient.left) {
        const CSize size = pLight->GetExtent();
        pLight->DrawPart(pDC, CRect(rcClient.left, rcClient.top, lightRight, rcClient.bottom),
            CRect(0, 0, size.cx, size.cy), noMargins);
    }
    // Keeps the divider from starting left of the client area when the edge is very small or
    // negative.
    int x = std::max<int>(lightRight, rcClient.left);
    if (pDivider != nullptr) {
        const CSize size = pDivider->GetExtent();
        pDivider->DrawPart(pDC, CRect(x, rcClient.top, x + size.cx, rcClient.bottom), CRect(0, 0, size.cx, size.cy),
            noMargins);
        x += size.cx;
    }
    if (pDark != nullptr && x < rcClient.right) {
        const CSize size = pDark->GetExtent();
        pDark->DrawPart(pDC, CRect(x, rcClient.top, rcClient.right, rcClient.bottom), CRect(0, 0, size.cx, size.cy),
            noMargins);
    }
}

void CKitRibbonTheme::FillStatusBar(CDC* pDC, CKitStatusBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    std::vector<StatusBarPane> panes;
    // Hidden panes are listed too, because the split pane is an index into the full list; leaving
    // them out would shift it.
    for (int i = 0; i < pBar->GetPaneCount(); ++i)
        panes.push_back({static_cast<int>(pBar->GetPane(i)->GetRect().left), pBar->GetPane(i)->IsVisible()});
    FillStatusBarStrips(pDC, rc,
        GetStatusBarLightEdge(rc.Width(), pBar->GetSplitPane(), panes, ::GetSystemMetrics(SM_CXBORDER),
            ::GetSystemMetrics(SM_CXVSCROLL)));
}

void CKitRibbonTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL /*bGripperPane*/)
{
    if (pDC != nullptr && pPane != nullptr && pPane->GetStatusBar() != nullptr)
        DrawStatusBarPaneEdge(pDC, rc, pPane->GetIndex(), pPane->GetStatusBar()->GetSplitPane(), FALSE);
}

void CKitRibbonTheme::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* pPane)
{
    if (pDC != nullptr && pPane != nullptr && pPane->GetStatusBar() != nullptr)
        DrawStatusBarPaneEdge(pDC, rc, pPane->GetIndex(), pPane->GetStatusBar()->GetSplitPane(), TRUE);
}

// A null pDC means measure: the widths are then stored in the pane's own switches and the total is
// returned, with nothing drawn.
int CKitRibbonTheme::DrawStatusBarSwitchPane(CDC* pDC, CRect rc, CKitStatusBarPane* pPane)
{
    if (pPane == nullptr)
        return 0;
    // Held by reference so that the widths set below reach the pane and not a copy.
    std::vector<CKitStatusBarSwitch>& items = pPane->GetSwitches();
    CKitImageManager* pImages = pPane->GetStatusBar() != nullptr ? pPane->GetStatusBar()->GetImageManager() : nullptr;
    std::vector<StatusBarSwitch> switches;
    for (const CKitStatusBarSwitch& item : items)
        switches.push_back({item.bEnabled, item.bHot, item.bPressed, item.bChecked,
            pImages != nullptr ? pImages->GetImage(static_cast<UINT>(item.nImageId), 16) : nullptr});
    const BOOL bDraw = pDC != nullptr;
    // These widths must match those in DrawStatusBarSwitches: 19 for the first and last switch and
    // 18 between. If they differ, the stored widths no longer fit the picture.
    if (!bDraw) {
        const size_t count = items.size();
        for (size_t i = 0; i < count; ++i)
            items[i].nWidth = i == 0 || i + 1 == count ? 19 : 18;
    }
    return DrawStatusBarSwitches(
        pDC, rc, switches, pPane->IsEnabled(), bDraw && IsLayoutRtl(pDC), bDraw);
}

void CKitRibbonTheme::DrawStatusBarPaneEdge(CDC* pDC, CRect rc, int nPane, int nSplitPane, BOOL bSeparator)
{
    // Separators are drawn up to and including the split pane, edges only before it. With split 2,
    // panes 0, 1 and 2 get a separator, but only 0 and 1 get an edge.
    if (bSeparator ? nPane > nSplitPane : nPane >= nSplitPane)
        return;
    CKitResourceImage* pImage = LoadImage(L"STATUSBARSEPARATOR");
    if (pImage == nullptr)
        return;
    // A separator ends at the rect's left side, an edge at its right side. Both are 2 pixels wide
    // and lie to the left of x.
    const int x = bSeparator ? rc.left : rc.right;
    pImage->DrawPart(pDC, CRect(x - 2, rc.top - 2, x, rc.bottom), pImage->GetStateRect(0, 1), CRect(0, 2, 0, 2));
}

int AFXAPI CKitRibbonTheme::GetStatusBarSwitchState(const StatusBarSwitch& item, BOOL bPaneEnabled)
{
    // The order sets the priority: disabled hides the other flags, and pressed hides checked and
    // hot. Only a checked switch has a hot band of its own, 4 instead of 3.
    if (!bPaneEnabled || !item.enabled)
        return 5;
    if (item.pressed)
        return 2;
    if (item.checked)
        return item.hot ? 4 : 3;
    return item.hot ? 1 : 0;
}

int CKitRibbonTheme::DrawStatusBarSwitches(CDC* pDC, CRect rc, const std::vector<StatusBarSwitch>& switches,
    BOOL bPaneEnabled, BOOL bRightToLeft, BOOL bDraw)
{
    const int count = static_cast<int>(switches.size());
    // A single switch is both first and last and is 19 wide; three switches give 19 + 18 + 19 =
    // 56.
    auto width = [count](int i) { return i == 0 || i == count - 1 ? 19 : 18; };
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += width(i);
    if (!bDraw || pDC == nullptr)
        return total;
    CKitResourceImage* pImage = LoadImage(L"STATUSBARSWITCHES");
    int x = rc.left;
    for (int i = 0; i < count; ++i) {
        const StatusBarSwitch& item = switches[static_cast<size_t>(i)];
        const CRect rcItem(x, rc.top, x + width(i), rc.bottom);
        x = rcItem.right;
        const BOOL bEnabled = bPaneEnabled && item.enabled;
        if (pImage != nullptr) {
            // A quarter of the picture per kind of switch: first, middle,
            // last, single; the ends swap in a right-to-left bar.
            int column = count == 1 ? 3 : i == 0 ? 0 : i == count - 1 ? 2 : 1;
            if (bRightToLeft && column != 1 && column != 3)
                column = 2 - column;
            // The state picks the row and the kind of switch the column. In a picture 76 wide a
            // quarter is 19, so column 2 is read from 38 to 57.
            const CRect rcBand = pImage->GetStateRect(GetStatusBarSwitchState(item, bPaneEnabled), 6);
            const int quarter = pImage->GetExtent().cx / 4;
            const CRect rcSrc(column * quarter, rcBand.top, (column + 1) * quarter, rcBand.bottom);
            pImage->DrawPartClipped(pDC, rcItem, rcSrc, CRect(0, 0, 0, 0), kMagenta);
        } else if (bEnabled && (item.hot || item.pressed || item.checked)) {
            // Without the picture, just an enabled switch that is hot, pressed or checked gets a
            // box; others show their icon alone.
            DrawStateRectangle(pDC, rcItem, item.hot, item.pressed, TRUE, item.checked, FALSE, barTypeNormal, barTop);
        }
        if (item.pIcon != nullptr) {
            const CPoint pt(rcItem.CenterPoint().x - 8, rcItem.CenterPoint().y - 8);
            DrawImage(pDC, pt, CSize(16, 16), item.pIcon, FALSE, FALSE, bEnabled, bEnabled && item.checked, FALSE,
                TRUE);
        }
    }
    return total;
}

// ---- keyboard tips ----

void CKitRibbonTheme::DrawKeyboardTip(CDC* pDC, CKitCommandBarKeyboardTip* pTip, BOOL bSetRegion)
{
    if (pTip == nullptr || pTip->GetSafeHwnd() == nullptr)
        return;
    // Setting the region needs the window but no device context, so this comes before the test of
    // pDC.
    if (bSetRegion) {
        SetPopupRegion(pTip->GetSafeHwnd());
        return;
    }
    if (pDC == nullptr)
        return;
    CRect rc;
    pTip->GetClientRect(&rc);
    // Both colours are needed for the gradient; if one is missing, the tip is filled with one
    // plain colour.
    const COLORREF light = m_pImages->GetColor(L"Window", L"TooltipLight");
    const COLORREF dark = m_pImages->GetColor(L"Window", L"TooltipDark");
    // A skin without the tip's colours keeps the plain tip's face and frame.
    if (light != kUnset && dark != kUnset)
        CKitDrawHelpers::Instance().GradientFillSimple(pDC, rc, light, dark, FALSE);
    else
        pDC->FillSolidRect(rc, GetColor(COLOR_INFOBK));
    if (CKitResourceImage* pFrame = LoadImage(L"TOOLTIPFRAME")) {
        const CSize size = pFrame->GetExtent();
        pFrame->DrawPartClipped(pDC, rc, CRect(0, 0, size.cx, size.cy), CRect(3, 3, 3, 3), kMagenta);
    } else {
        // Without the frame picture, the border comes from the skin, and failing that from the
        // system's shadow colour.
        const COLORREF border = m_pImages->GetColor(L"Window", L"TooltipBorder");
        const COLORREF clrFrame = border != kUnset ? border : ::GetSysColor(COLOR_BTNSHADOW);
        pDC->Draw3dRect(rc, clrFrame, clrFrame);
    }
    // The font, mode and colour found in pDC are kept and put back at the end, so the caller's
    // context is left as it was and the theme's font does not stay selected in it.
    CFont* pOldFont = pDC->SelectObject(m_fontStatus.GetFont());
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(GetColor(pTip->IsEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // DT_VCENTER has an effect only together with DT_SINGLELINE, so the two must stay together.
    pDC->DrawText(pTip->GetTipText(), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}
