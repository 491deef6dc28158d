// RibbonPaintManagerCaption.cpp: the ribbon painter's caption band — the
// frame's caption strips behind it (black on the system's glass), the quick
// access area, the window's icon, the contextual headers and the title —
// and the edges beside a flat frame's band.
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"

namespace {

// The quick access bar stands in the caption with something on it.
BOOL IsQuickAccessInCaption(CKitRibbonBar* pRibbon)
{
    return pRibbon->m_bShowQuickAccess && !pRibbon->m_bShowQuickAccessBelow && !pRibbon->m_rcQuickAccess.IsRectEmpty()
        && pRibbon->GetQuickAccessControls()->GetVisibleCount() > 0;
}

} // namespace

void CKitRibbonPaintManager::DrawQuickAccessArea(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bGlass)
{
    if (!IsQuickAccessInCaption(pRibbon))
        return;
    const CRect rcQuick = pRibbon->m_rcQuickAccess;
    DrawSkinPart(pDC, bGlass ? L"RIBBONQUICKACCESSAREADWM" : L"RIBBONQUICKACCESSAREA",
        CRect(rcQuick.left - 15, rcQuick.top + 2, rcQuick.right, rcQuick.top + rcQuick.Height() + 2), 0, 1,
        CRect(16, 3, 16, 3), RGB(255, 0, 255), bGlass);
}

void CKitRibbonPaintManager::DrawRibbonFrameCaption(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bActive)
{
    const CRect rc = pRibbon->GetCaptionRect();
    // On glass the band is black: the system's glass shows through it.
    const BOOL bGlass = IsRectOnGlass(pRibbon, rc);
    if (bGlass) {
        pDC->FillSolidRect(rc, RGB(0, 0, 0));
        if (m_nFlatFrame != 0)
            FillTabRowGlass(pDC, pRibbon);
    } else {
        const int nState = bActive ? 0 : 1;
        const CSize szLeft = GetSkinPartSize(L"FRAMETOPLEFT", 2);
        const CSize szRight = GetSkinPartSize(L"FRAMETOPRIGHT", 2);
        DrawSkinPart(pDC, L"FRAMETOPLEFT", CRect(rc.left, rc.top, rc.left + szLeft.cx, rc.bottom), nState, 2,
            CRect(0, 5, 0, 3));
        DrawSkinPart(pDC, L"FRAMETOPCENTER", CRect(rc.left + szLeft.cx, rc.top, rc.right - szRight.cx, rc.bottom), nState,
            2, CRect(0, 5, 0, 3));
        DrawSkinPart(pDC, L"FRAMETOPRIGHT", CRect(rc.right - szRight.cx, rc.top, rc.right, rc.bottom), nState, 2,
            CRect(0, 5, 0, 3));
    }
    DrawQuickAccessArea(pDC, pRibbon, bGlass);

    CKitCommandBarsFrameHook* pHook = pRibbon->GetFrameHook();
    CWnd* pSite = pRibbon->GetSiteWindow();
    CKitControl* pSystemButton = pRibbon->GetSystemButton();
    // Only the round button takes the icon's corner; a file tab stands in
    // the tab row and leaves the caption its icon.
    const BOOL bSystemButtonInCaption =
        pSystemButton != nullptr && pSystemButton->IsVisible() && pSystemButton->GetStyle() == ButtonStyleAutomatic;
    if (!bSystemButtonInCaption && pHook != nullptr && pSite != nullptr) {
        // The window's small icon at the left, where the frame's own stood.
        const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
        const CRect rcIcon(CPoint(rc.left + pHook->GetBorderWidth() + 1, rc.top + (rc.Height() - cy) / 2), CSize(cx, cy));
        if (HICON hIcon = CKitFramePaintManager::GetFrameSmallIcon(pSite))
            DrawFrameIcon(pDC, pRibbon, rcIcon, hIcon);
        if (pRibbon->m_bShowQuickAccess && !pRibbon->m_bShowQuickAccessBelow) {
            const CSize sz = GetSkinPartSize(L"SYSTEMICONSEPARATOR", 1);
            DrawSkinPart(pDC, L"SYSTEMICONSEPARATOR",
                CRect(CPoint(rcIcon.right + 6, rc.top + (rc.Height() - sz.cy) / 2), sz), 0, 1, CRect(0, 0, 0, 0));
        }
    }
    DrawContextTabHeaders(pDC, pRibbon);

    // The title, centred in its place when it fits, else from its left.
    CKitFramePaintManager* pFrame = m_pPaintManager->GetFramePaintManager();
    CRect rcText = pRibbon->GetCaptionTextRect();
    if (pFrame == nullptr || pSite == nullptr || rcText.IsRectEmpty())
        return;
    {
        CKitFontDC font(pDC, pFrame->GetCaptionFont());
        const int cx = pDC->GetTextExtent(pRibbon->GetCaptionText()).cx;
        if (cx < rcText.Width())
            rcText.left += (rcText.Width() - cx) / 2;
    }
    if ((pSite->GetStyle() & WS_MAXIMIZE) != 0 && pHook != nullptr)
        rcText.OffsetRect(0, pHook->GetBorderWidth() / 2);
    if (bGlass)
        DrawCaptionTextOnGlass(pDC, rcText, pRibbon->GetCaptionText(), pSite, bActive);
    else
        pFrame->DrawCaptionText(pDC, rcText, pSite, bActive);
}

void CKitRibbonPaintManager::FillRibbonCaptionArea(CDC* pDC, CKitRibbonBar* pRibbon)
{
    DrawSkinPart(pDC, L"FRAMETOPCENTER", pRibbon->GetCaptionRect(), 0, 2, CRect(0, 5, 0, 3));
    DrawQuickAccessArea(pDC, pRibbon, FALSE);
    DrawContextTabHeaders(pDC, pRibbon);
}

void CKitRibbonPaintManager::DrawCaptionEdges(CDC* pDC, CKitRibbonBar* pRibbon)
{
    // Only a flat frame leaves a seam beside the band; drawn into the
    // window's frame, in window coordinates.
    CKitCommandBarsFrameHook* pHook = pRibbon->GetFrameHook();
    CKitFramePaintManager* pFrame = m_pPaintManager->GetFramePaintManager();
    CWnd* pSite = pRibbon->GetSiteWindow();
    if (m_nFlatFrame == 0 || pHook == nullptr || pFrame == nullptr || pSite == nullptr || !pRibbon->IsCaptionShown())
        return;
    CRect rcWindow;
    pSite->GetWindowRect(&rcWindow);
    const int b = pHook->GetBorderWidth();
    const int nBottom = pHook->GetCaptionHeight();
    const COLORREF clr = pHook->IsActive() ? pFrame->m_clrFrameBorderActive[3] : pFrame->m_clrFrameBorderInactive[3];
    if (b < 1 || clr == COLORREF(-1))
        return;
    pDC->FillSolidRect(CRect(b - 1, b, b, nBottom), clr);
    pDC->FillSolidRect(CRect(rcWindow.Width() - b, b, rcWindow.Width() - b + 1, nBottom), clr);
}
