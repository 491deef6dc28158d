// RibbonSystemTheme.cpp: the system-colour ribbon painter. Every drawing
// builds its markup text; a text is parsed once, and its render is kept and
// shown again while its text, size, the pixels under it and the system
// colours stay the same (a change of any renders it afresh). The groups area
// and the caption band, as wide as the ribbon, are rendered on a narrow strip
// and stretched; a drawing clipped to a part of the bar (a control's redraw)
// takes the strip's middle inside the part and renders the group frames
// there, so the part shows what a whole drawing shows.
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/markup/MarkupDrawing.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

std::wstring Sys(const wchar_t* name)
{
    return std::wstring(L"{x:Static SystemColors.") + name + L"}";
}

struct Stop {
    double offset;
    std::wstring color;
};

// A linear gradient brush element; vertical unless told otherwise.
std::wstring Gradient(std::initializer_list<Stop> stops, const wchar_t* start = L"0,0", const wchar_t* end = L"0,1")
{
    std::wstring s = std::wstring(L"<LinearGradientBrush StartPoint='") + start + L"' EndPoint='" + end + L"'>";
    for (const Stop& stop : stops) {
        wchar_t buffer[160];
        swprintf(buffer, 160, L"<GradientStop Offset='%g' Color='%ls'/>", stop.offset, stop.color.c_str());
        s += buffer;
    }
    return s + L"</LinearGradientBrush>";
}

std::wstring BorderBackground(const std::wstring& brush)
{
    return L"<Border.Background>" + brush + L"</Border.Background>";
}

std::wstring BorderBrush(const std::wstring& brush)
{
    return L"<Border.BorderBrush>" + brush + L"</Border.BorderBrush>";
}

const wchar_t kClear[] = L"#00FFFFFF";

// A Border with both a background and a frame, written as two Borders in the
// same place: the background first, the frame over it. One Border paints its
// background after the frame, and the GDI+ fill of a small rounded corner
// does not follow the stroked corner's curve (under Wine a small radius at
// the bottom corners stays square), so it would cover a frame pixel or two
// at each bottom corner; drawn last, the frame stays whole.
std::wstring Framed(const std::wstring& place, const std::wstring& background, const std::wstring& frameAttrs,
    const std::wstring& frameElements = std::wstring())
{
    return L"<Border " + place + L">" + BorderBackground(background) + L"</Border><Border " + place + L" " + frameAttrs
        + L">" + frameElements + L"</Border>";
}

std::wstring Solid(const std::wstring& color)
{
    return L"<SolidColorBrush Color='" + color + L"'/>";
}

void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

void Triangle(CDC* pDC, COLORREF clr, CPoint a, CPoint b, CPoint c)
{
    CKitPenDC pen(pDC->m_hDC, clr);
    CKitBrushDC brush(pDC->m_hDC, clr);
    const POINT pts[3] = {a, b, c};
    ::Polygon(pDC->m_hDC, pts, 3);
}

void LineIn(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2)
{
    CKitPenDC pen(pDC->m_hDC, clr);
    Line(pDC, x1, y1, x2, y2);
}

}  // namespace

CKitRibbonSystemTheme::CKitRibbonSystemTheme(CKitPaintManager* pOwner)
    : CKitRibbonPaintManager(pOwner), m_pMarkupContext(CreateMarkupContext(nullptr))
{
}

CKitRibbonSystemTheme::~CKitRibbonSystemTheme()
{
    ReleaseParsedMarkup();
    ReleaseMarkupContext(m_pMarkupContext);
}

void CKitRibbonSystemTheme::ReleaseParsedMarkup()
{
    for (auto& entry : m_parsed)
        ReleaseMarkupElement(entry.second);
    m_parsed.clear();
}

namespace {

// A pass that measures every element again: a kept tree skips no measure
// (nor a text's line layout) because its inputs look unchanged.
class CFreshMeasureContext : public CKitMarkupDrawingContext {
public:
    using CKitMarkupDrawingContext::CKitMarkupDrawingContext;
    bool ForceMeasure() const override { return true; }
};

// Texts that carry a width (the quick-access band) make new entries as the
// window is sized: past this many the kept trees are let go.
constexpr size_t kMaxParsedMarkup = 128;

}  // namespace

void CKitRibbonSystemTheme::RenderRibbonMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup)
{
    if (lpszMarkup == nullptr || pDC == nullptr || pDC->m_hDC == nullptr)
        return;
    const BOOL bKept = m_keptRenders.Draw(pDC->m_hDC, rc, lpszMarkup, [this, lpszMarkup](HDC hDC, const RECT& rcAt) {
        CDC dc;
        dc.Attach(hDC);
        RenderRibbonMarkupAfresh(&dc, CRect(rcAt), lpszMarkup);
        dc.Detach();
    });
    if (!bKept)
        RenderRibbonMarkupAfresh(pDC, rc, lpszMarkup);
}

void CKitRibbonSystemTheme::RenderRibbonMarkupAfresh(CDC* pDC, CRect rc, LPCWSTR lpszMarkup)
{
    if (lpszMarkup == nullptr || pDC == nullptr || pDC->m_hDC == nullptr)
        return;
    auto found = m_parsed.find(lpszMarkup);
    if (found == m_parsed.end()) {
        if (m_parsed.size() >= kMaxParsedMarkup)
            ReleaseParsedMarkup();
        found = m_parsed.emplace(lpszMarkup, ParseMarkupText(m_pMarkupContext, lpszMarkup)).first;
    }
    CKitMarkupUIElement* pElement = found->second;
    if (pElement == nullptr)
        return;
    CFreshMeasureContext dc(GetElementMarkupContext(pElement), pDC->m_hDC);
    pElement->Measure(&dc, rc.Width(), rc.Height());
    pElement->Arrange(MarkupRect(rc));
    pElement->Render(&dc);
}

void CKitRibbonSystemTheme::RefreshMetrics()
{
    CKitRibbonPaintManager::RefreshMetrics();
    ReleaseParsedMarkup();  // system fonts and colours are taken when a text is parsed
    m_keptRenders.Clear();
    m_keptGroupFrames.Clear();
    m_clrRibbonFace = ::GetSysColor(COLOR_BTNFACE);
    m_clrRibbonInactiveFace = m_clrRibbonFace;
    m_clrMinimizedFrameEdgeShadow = m_clrRecentFileListEdgeShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_clrMinimizedFrameEdgeHighLight = m_clrRecentFileListEdgeHighLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrGroupCaptionText = ::GetSysColor(COLOR_BTNTEXT);
    if (auto* pColors = static_cast<CRibbonColorSet*>(m_pTabPaintManager->GetColorSet())) {
        pColors->m_clrTextNormal.SetStandardValue(::GetSysColor(COLOR_BTNTEXT));
        pColors->m_clrTextHighlight.SetStandardValue(::GetSysColor(COLOR_BTNTEXT));
        pColors->m_clrTextSelected.SetStandardValue(::GetSysColor(COLOR_BTNTEXT));
    }
    m_nGroupSpacing = 2;
    m_nFlatFrame = 0;
}

// ---- markup texts ----

CString AFXAPI CKitRibbonSystemTheme::GroupsAreaMarkup()
{
    const std::wstring s = L"<Grid><Border>"
        + BorderBackground(Gradient({{0, kClear}, {1.5, Sys(L"ControlDarkColor")}})) + L"</Border>"
        + Framed(L"Margin='1,0,1,2' CornerRadius='3'",
            Gradient({{0, Sys(L"ControlLightLightColor")}, {0.2, Sys(L"ControlColor")}}), L"BorderThickness='1'",
            BorderBrush(Gradient({{0, Sys(L"ControlDarkColor")}, {0.6, Sys(L"ControlDarkColor")},
                {1.2, Sys(L"ControlDarkDarkColor")}})))
        + L"<Border Margin='2,1,2,3' CornerRadius='3' BorderThickness='1'>"
        + BorderBrush(Gradient({{0, kClear}, {0.2, kClear}, {1, L"#6FFFFFFF"}})) + L"</Border></Grid>";
    return CString(s.c_str());
}

CString AFXAPI CKitRibbonSystemTheme::TabMarkup(BOOL bSelected, BOOL bHot, BOOL bFocused)
{
    std::wstring outerBrush, outerBack, innerBrush, extra;
    if (bSelected && bFocused) {
        outerBrush = Sys(L"HighlightBrush");
        outerBack = Gradient({{0.2, Sys(L"ControlLightLightColor")}, {1.3, Sys(L"HighlightColor")}});
        innerBrush = Sys(L"ControlLightLightBrush");
    } else if (bSelected) {
        outerBrush = Sys(L"ControlDarkBrush");
        outerBack = Gradient({{0.2, Sys(L"ControlLightLightColor")}, {1.3, Sys(L"ControlColor")}});
        innerBrush = Sys(L"ControlLightLightBrush");
        if (bHot)
            extra = L"<Border Margin='1,1,1,-3' BorderThickness='3' CornerRadius='3'>"
                + BorderBrush(Gradient({{-0.2, L"Transparent"}, {2, Sys(L"HighlightColor")}})) + L"</Border>";
    } else if (bHot) {
        outerBrush = Sys(L"ControlDarkBrush");
        outerBack = Gradient({{0.2, L"Transparent"}, {1.3, Sys(L"ControlDarkColor")}});
        innerBrush = L"#A0FFFFFF";
    } else {
        return CString();
    }
    const std::wstring s = L"<Grid ClipToBounds='True'>"
        + Framed(L"Margin='2,2,2,-2' CornerRadius='3'", outerBack, L"BorderThickness='1' BorderBrush='" + outerBrush + L"'")
        + L"<Border Margin='3,3,3,-2' CornerRadius='2' BorderThickness='1' BorderBrush='" + innerBrush + L"'/>"
        + extra + L"</Grid>";
    return CString(s.c_str());
}

CString AFXAPI CKitRibbonSystemTheme::ButtonGroupMarkup(BOOL bFirst, BOOL bLast)
{
    auto border = [](const wchar_t* margin) {
        return Framed(std::wstring(L"Margin='") + margin + L"' CornerRadius='2'",
            Gradient({{0, Sys(L"ControlLightLightColor")}, {1, Sys(L"ControlColor")}}),
            L"BorderThickness='1' BorderBrush='" + Sys(L"ControlDarkBrush") + L"'");
    };
    const std::wstring separator = L"<Rectangle Width='1' HorizontalAlignment='Right' Fill='" + Sys(L"ControlDarkBrush")
        + L"'/>";
    std::wstring s;
    if (bFirst && bLast)
        s = L"<Grid>" + border(L"0") + L"</Grid>";
    else if (bFirst)
        s = L"<Grid ClipToBounds='True'>" + border(L"0,0,-2,0") + separator + L"</Grid>";
    else if (bLast)
        s = L"<Grid ClipToBounds='True'>" + border(L"-2,0,0,0") + L"</Grid>";
    else
        s = L"<Grid ClipToBounds='True'>" + border(L"-2,0,-2,0") + separator + L"</Grid>";
    return CString(s.c_str());
}

CString AFXAPI CKitRibbonSystemTheme::CaptionBackgroundMarkup(BOOL bActive)
{
    const wchar_t* gradient = bActive ? L"GradientActiveCaptionColor" : L"GradientInactiveCaptionColor";
    const wchar_t* caption = bActive ? L"ActiveCaptionColor" : L"InactiveCaptionColor";
    const wchar_t* brush = bActive ? L"ActiveCaptionBrush" : L"InactiveCaptionBrush";
    const std::wstring s = L"<Border BorderThickness='0,0,0,1' BorderBrush='" + Sys(brush) + L"'>"
        + BorderBackground(Gradient({{0, Sys(gradient)}, {0.2, Sys(caption)}, {1.5, Sys(gradient)}})) + L"</Border>";
    return CString(s.c_str());
}

namespace {

// The translucent band behind the quick access controls in the caption row.
CString QuickAccessBandMarkup(int nWidth, int nRowHeight)
{
    const int h = nRowHeight - 4, k = h / 2, w = nWidth;
    CString str;
    str.Format(L"<Path Data='M0 0 S %i %i %i %i L %i %i S %i %i %i %i l 0 0 S  %i %i %i %i Z' Stroke='#22FFFFFF' "
               L"StrokeThickness='2' Fill='#44FFFFFF' ></Path>",
        k, 0, k, h, w - k, h, w, h, w, k, w, 0, w - k, 0);
    return str;
}

}  // namespace

// ---- backgrounds ----

void CKitRibbonSystemTheme::FillRibbonBar(CDC* pDC, CKitRibbonBar* pRibbon)
{
    m_hGroupsAreaDC = nullptr;
    CRect rc;
    pRibbon->GetClientRect(&rc);
    CKitCommandBarSite* pSite = pRibbon->GetSite();
    if (pSite != nullptr && pSite->GetFrameHook() != nullptr && pRibbon->IsCaptionShown())
        rc.top += pRibbon->GetCaptionHeight();
    const COLORREF clrFace = GetRibbonFace();
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + GetTabRowHeight()), clrFace);
    pDC->FillSolidRect(CRect(rc.left, rc.top + GetTabRowHeight(), rc.right, rc.bottom), clrFace);
    if (pRibbon->m_bShowQuickAccess && pRibbon->m_bShowQuickAccessBelow) {
        const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
        pDC->Draw3dRect(pRibbon->m_rcQuickAccess, clrShadow, clrShadow);
    } else if (!pRibbon->AreGroupsShown()) {
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 2, rc.right, rc.bottom - 1), m_clrMinimizedFrameEdgeShadow);
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), m_clrMinimizedFrameEdgeHighLight);
    }
}

namespace {

// Columns at each end of the groups area that its rounded frames change
// (margins of two, corners of three, a column of smoothing): between them
// every layer is a vertical gradient, the same in each column.
constexpr int kGroupsAreaEnd = 8;
// The caption row's band has no rounded ends: a column each for safety.
constexpr int kCaptionEnd = 1;
// A group's frames: margins of up to two, corners of two, a column of
// smoothing.
constexpr int kGroupEnd = 6;

}  // namespace

void CKitRibbonSystemTheme::RenderRibbonMarkupAcross(CDC* pDC, CRect rc, LPCWSTR lpszMarkup, int nEnd)
{
    // Rendered on a narrow strip, both ends and one middle column, and the
    // middle column stretched across the width: a render blends every pixel
    // of its area (under Wine one by one), and the whole ribbon's width of it
    // was most of the ribbon's first paint. The strip starts as what lies
    // under its columns, so it blends over the same pixels where they are
    // the same along the row (the ribbon's face).
    const int nStrip = 2 * nEnd + 1;
    const int cx = rc.Width(), cy = rc.Height();
    HDC hDC = pDC != nullptr ? pDC->m_hDC : nullptr;
    if (hDC == nullptr || nEnd < 0 || cx <= nStrip || cy <= 0) {
        RenderRibbonMarkup(pDC, rc, lpszMarkup);
        return;
    }
    // The strip is kept between drawings (made and dropped at each one it
    // cost a memory mapping and unmapping under Wine), grown as needed.
    if (m_pStrip == nullptr || m_pStrip->Width() < nStrip || m_pStrip->Height() < cy)
        m_pStrip = std::make_unique<CKitDibCanvas>(
            std::max(nStrip, m_pStrip != nullptr ? m_pStrip->Width() : 0),
            std::max(cy, m_pStrip != nullptr ? m_pStrip->Height() : 0));
    if (!m_pStrip->IsValid()) {
        m_pStrip.reset();
        RenderRibbonMarkup(pDC, rc, lpszMarkup);
        return;
    }
    HDC hStrip = m_pStrip->Handle();
    const int xRight = rc.right - nEnd;
    ::BitBlt(hStrip, 0, 0, nEnd + 1, cy, hDC, rc.left, rc.top, SRCCOPY);
    ::BitBlt(hStrip, nEnd + 1, 0, nEnd, cy, hDC, xRight, rc.top, SRCCOPY);
    // The middle column is what lies under a column of the middle that is
    // drawn now: a bar drawn again in part (a control's redraw) is clipped to
    // that part, and beside it the DC holds an older picture, or nothing (a
    // fresh bitmap is black), so the column at the left end's edge would
    // stretch that across the part.
    RECT rcClip;
    const int nClip = ::GetClipBox(hDC, &rcClip);
    const int xFirst = static_cast<int>(rc.left) + nEnd;
    if (nClip != NULLREGION && nClip != ERROR && rcClip.left > xFirst) {
        const int xMiddle = static_cast<int>(rcClip.left);
        if (xMiddle < std::min(static_cast<int>(rcClip.right), xRight))
            ::BitBlt(hStrip, nEnd, 0, 1, cy, hDC, xMiddle, rc.top, SRCCOPY);
    }
    CDC strip;
    strip.Attach(hStrip);
    RenderRibbonMarkup(&strip, CRect(0, 0, nStrip, cy), lpszMarkup);
    strip.Detach();
    ::BitBlt(hDC, rc.left, rc.top, nEnd, cy, hStrip, 0, 0, SRCCOPY);
    ::BitBlt(hDC, xRight, rc.top, nEnd, cy, hStrip, nEnd + 1, 0, SRCCOPY);
    const int nOldMode = ::SetStretchBltMode(hDC, COLORONCOLOR);
    ::StretchBlt(hDC, rc.left + nEnd, rc.top, cx - 2 * nEnd, cy, hStrip, nEnd, 0, 1, cy, SRCCOPY);
    ::SetStretchBltMode(hDC, nOldMode);
}

void CKitRibbonSystemTheme::FillGroupsArea(CDC* pDC, CKitRibbonBar* /*pRibbon*/, CRect rcGroups,
    CKitRibbonTab* /*pSelected*/)
{
    RenderRibbonMarkupAcross(pDC, rcGroups, GroupsAreaMarkup(), kGroupsAreaEnd);
    m_hGroupsAreaDC = pDC != nullptr ? pDC->m_hDC : nullptr;
    m_rcGroupsArea = rcGroups;
}

void CKitRibbonSystemTheme::RenderGroupMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup)
{
    // A group's frames and caption band, like the groups area, are the same
    // in every column but a few at each end; over the groups area's middle,
    // which is the same along the row, they are rendered on a strip too.
    const BOOL bOverAreaMiddle = pDC != nullptr && pDC->m_hDC == m_hGroupsAreaDC && rc.top >= m_rcGroupsArea.top
        && rc.bottom <= m_rcGroupsArea.bottom && rc.left + kGroupEnd >= m_rcGroupsArea.left + kGroupsAreaEnd
        && rc.right - kGroupEnd <= m_rcGroupsArea.right - kGroupsAreaEnd;
    if (bOverAreaMiddle)
        RenderRibbonMarkupAcross(pDC, rc, lpszMarkup, kGroupEnd);
    else
        RenderRibbonMarkup(pDC, rc, lpszMarkup);
}

void CKitRibbonSystemTheme::FillGroupPopupBar(CDC* pDC, CKitRibbonGroup* /*pGroup*/, CKitPopupToolBar* pPopup)
{
    m_hGroupsAreaDC = nullptr;
    CRect rc;
    pPopup->GetClientRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(rc, GetRibbonFace());
}

void CKitRibbonSystemTheme::FillMorePopupToolBar(CDC* pDC, CKitCommandBar* pPopup)
{
    CRect rc;
    pPopup->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetRibbonFace());
    const COLORREF clrFrame = CKitColorManager::Instance()->GetColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

void CKitRibbonSystemTheme::FillSystemPopupBar(CDC* pDC, CKitPopupBar* pPopup)
{
    CRect rc;
    pPopup->GetClientRect(&rc);
    const std::wstring s = L"<Grid><Border BorderThickness='1' BorderBrush='" + Sys(L"ControlDarkBrush")
        + L"' Background='" + Sys(L"WindowBrush") + L"'/>"
        + L"<Border Margin='1' BorderThickness='5,17,5,28' BorderBrush='" + Sys(L"ControlBrush") + L"'/>"
        + L"<Border Margin='1,1,1,0' Height='10' VerticalAlignment='Top'>"
        + BorderBackground(Gradient({{0, Sys(L"ControlLightLightColor")}, {1, Sys(L"ControlColor")}})) + L"</Border>"
        + L"<Border Margin='5,17,5,28' BorderThickness='1' BorderBrush='" + Sys(L"ControlDarkBrush") + L"'/>"
        + L"<Border Margin='4,16,4,27' BorderThickness='1' BorderBrush='" + Sys(L"ControlLightLightBrush") + L"'/>"
        + L"<Border Margin='1,0,1,1' Height='26' VerticalAlignment='Bottom'>"
        + BorderBackground(Gradient({{0, Sys(L"ControlColor")}, {1, Sys(L"ControlDarkColor")}})) + L"</Border></Grid>";
    RenderRibbonMarkup(pDC, rc, s.c_str());
    DrawSystemButtonOverPopup(pDC, pPopup);
    // The second column of the menu starts at its first wrapping control.
    for (int i = 0; i < pPopup->GetControlCount(); ++i) {
        CKitControl* pControl = pPopup->GetControl(i);
        if (pControl->IsVisible() && pControl->GetWrap()) {
            const CRect rcControl = pControl->GetRect();
            pDC->FillSolidRect(CRect(rcControl.left, rcControl.top, rc.right - 6, rc.bottom - 29),
                m_pPaintManager->GetColor(30));
            break;
        }
    }
}

// ---- caption ----

void CKitRibbonSystemTheme::DrawRibbonFrameCaption(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bActive)
{
    const CRect rcCaption = pRibbon->GetCaptionRect();
    // On the system's glass the band is the glass itself, as for skins.
    if (IsRectOnGlass(pRibbon, rcCaption)) {
        CKitRibbonPaintManager::DrawRibbonFrameCaption(pDC, pRibbon, bActive);
        return;
    }
    RenderRibbonMarkupAcross(pDC, rcCaption, CaptionBackgroundMarkup(bActive), kCaptionEnd);
    const CRect rcQuick = pRibbon->m_rcQuickAccess;
    CKitControls* pQuickControls = pRibbon->GetQuickAccessControls();
    if (pRibbon->m_bShowQuickAccess && !pRibbon->m_bShowQuickAccessBelow && !rcQuick.IsRectEmpty()
        && pQuickControls != nullptr && pQuickControls->GetVisibleCount() > 0) {
        const int nRow = pRibbon->GetQuickAccessHeight();
        const CRect rcBand(rcQuick.left - 14, rcQuick.top + 4, rcQuick.right - 3, rcQuick.top + nRow);
        RenderRibbonMarkupAfresh(pDC, rcBand, QuickAccessBandMarkup(rcBand.Width(), nRow));
    }
    CKitCommandBarSite* pSite = pRibbon->GetSite();
    CWnd* pSiteWnd = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
    BOOL bSystemButton = FALSE;
    for (int i = 0; i < pRibbon->GetControlCount(); ++i) {
        CKitControl* pControl = pRibbon->GetControl(i);
        bSystemButton |= dynamic_cast<CKitRibbonControlSystemButton*>(pControl) != nullptr && pControl->IsVisible();
    }
    if (!bSystemButton && pSiteWnd != nullptr) {
        if (HICON hIcon = CKitFramePaintManager::GetFrameSmallIcon(pSiteWnd)) {
            const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
            ::DrawIconEx(pDC->m_hDC, rcCaption.left + 10, (rcCaption.Height() - cy) / 2, hIcon, cx, cy, 0, nullptr,
                DI_NORMAL);
        }
    }
    if (!pRibbon->GetContextHeaders().empty())
        DrawContextTabHeaders(pDC, pRibbon);
    CKitFramePaintManager* pFrame = m_pPaintManager->GetFramePaintManager();
    if (pSiteWnd == nullptr || pFrame == nullptr)
        return;
    CString strText;
    pSiteWnd->GetWindowText(strText);
    // Between the caption text edges the ribbon laid out, else right of the
    // icon; centred when the text fits.
    CRect rcText = pRibbon->m_rcCaptionText;
    if (rcText.IsRectEmpty()) {
        rcText = rcCaption;
        rcText.left += ::GetSystemMetrics(SM_CXSMICON) + 14;
    }
    CKitFontDC font(pDC, pFrame->GetCaptionFont());
    const int cx = pDC->GetTextExtent(strText).cx;
    if (cx < rcText.Width())
        rcText.left += (rcText.Width() - cx) / 2;
    // A maximised window's frame hangs off the screen by its border.
    CKitCommandBarsFrameHook* pHook = pRibbon->GetFrameHook();
    if ((pSiteWnd->GetStyle() & WS_MAXIMIZE) != 0 && pHook != nullptr)
        rcText.OffsetRect(0, pHook->GetBorderWidth() / 2);
    pFrame->DrawCaptionText(pDC, rcText, pSiteWnd, bActive);
}

void CKitRibbonSystemTheme::FillRibbonCaptionArea(CDC* pDC, CKitRibbonBar* pRibbon)
{
    CRect rcCaption = pRibbon->GetCaptionRect();
    rcCaption.OffsetRect(0, -1);
    RenderRibbonMarkupAcross(pDC, rcCaption, CaptionBackgroundMarkup(TRUE), kCaptionEnd);
    const CRect rcQuick = pRibbon->m_rcQuickAccess;
    if (pRibbon->m_bShowQuickAccess && !pRibbon->m_bShowQuickAccessBelow && !rcQuick.IsRectEmpty()) {
        const int nRow = pRibbon->GetQuickAccessHeight();
        const CRect rcBand(rcQuick.left - 14, 2, rcQuick.right - 3, nRow - 2);
        RenderRibbonMarkupAfresh(pDC, rcBand, QuickAccessBandMarkup(rcBand.Width(), nRow));
    }
    if (!pRibbon->GetContextHeaders().empty())
        DrawContextTabHeaders(pDC, pRibbon);
}

// ---- groups ----

void CKitRibbonSystemTheme::DrawGroup(CDC* pDC, CKitRibbonGroup* pGroup)
{
    if (pGroup->IsReduced())
        return;
    const CRect rcGroup = pGroup->GetRect();
    const CRect rcCaption(rcGroup.left, rcGroup.bottom - m_nGroupCaptionHeight, rcGroup.right, rcGroup.bottom);
    const BOOL bHot = pGroup->IsHotGroup();
    // The frames and the caption band are kept as one picture: the texts
    // follow from the hot state and the caption height alone.
    const std::wstring key = std::wstring(bHot ? L"hot group frame " : L"group frame ")
        + std::to_wstring(m_nGroupCaptionHeight);
    // A kept picture reads what lies under the whole group (its band's
    // middle is stretched from one column): a bar drawn again in part is
    // clipped to that part and holds an older picture, or nothing, beside
    // it, so the frames are then rendered into the DC itself.
    RECT rcClip = {};
    const BOOL bWholeGroup = pDC != nullptr && pDC->m_hDC != nullptr
        && ::GetClipBox(pDC->m_hDC, &rcClip) != ERROR && rcClip.left <= rcGroup.left && rcClip.top <= rcGroup.top
        && rcClip.right >= rcGroup.right && rcClip.bottom >= rcGroup.bottom;
    const BOOL bKept = bWholeGroup
        && m_keptGroupFrames.Draw(pDC->m_hDC, rcGroup, key, [&](HDC hDC, const RECT& rc) {
               // The copy lies over the groups area as the group does.
               const HDC hArea = m_hGroupsAreaDC;
               const CRect rcArea = m_rcGroupsArea;
               if (hArea == pDC->m_hDC) {
                   m_hGroupsAreaDC = hDC;
                   m_rcGroupsArea.OffsetRect(rc.left - rcGroup.left, rc.top - rcGroup.top);
               }
               CDC dc;
               dc.Attach(hDC);
               DrawGroupFrame(&dc, CRect(rc), bHot);
               dc.Detach();
               m_hGroupsAreaDC = hArea;
               m_rcGroupsArea = rcArea;
           });
    if (!bKept)
        DrawGroupFrame(pDC, rcGroup, bHot);
    DrawGroupCaptionText(pDC, pGroup, rcCaption, 2);
}

void CKitRibbonSystemTheme::DrawGroupFrame(CDC* pDC, CRect rcGroup, BOOL bHot)
{
    const CRect rcCaption(rcGroup.left, rcGroup.bottom - m_nGroupCaptionHeight, rcGroup.right, rcGroup.bottom);
    const std::wstring light = Sys(L"ControlLightLightBrush"), dark = Sys(L"ControlDarkBrush");
    if (bHot) {
        const std::wstring s = L"<Grid><Border Margin='1,1,0,0' CornerRadius='2' BorderThickness='1' BorderBrush='"
            + light + L"'/><Border Margin='1,1,2,2' CornerRadius='2' BorderThickness='1' BorderBrush='" + light
            + L"'/>" + Framed(L"Margin='0,0,1,1' CornerRadius='2'", Solid(L"#5FFFFFFF"),
                L"BorderThickness='1' BorderBrush='" + dark + L"'") + L"</Grid>";
        RenderGroupMarkup(pDC, rcGroup, s.c_str());
        const std::wstring band = L"<Border Margin='1,0,2,2'>"
            + BorderBackground(Gradient({{0, Sys(L"ControlColor")}, {1, Sys(L"ControlDarkColor")}}, L"0,-0.4"))
            + L"</Border>";
        RenderGroupMarkup(pDC, rcCaption, band.c_str());
        const std::wstring edge = L"<Border Margin='1,1,2,2' CornerRadius='2' BorderThickness='1' BorderBrush='" + light
            + L"'/>";
        RenderGroupMarkup(pDC, rcGroup, edge.c_str());
    } else {
        const std::wstring s = L"<Grid><Border Margin='1,1,0,0' CornerRadius='2' BorderThickness='1' BorderBrush='"
            + light + L"'/><Border Margin='0,0,1,1' CornerRadius='2' BorderThickness='1' BorderBrush='" + dark
            + L"'/></Grid>";
        RenderGroupMarkup(pDC, rcGroup, s.c_str());
        const std::wstring band = L"<Border Margin='1,0,2,2'>"
            + BorderBackground(
                Gradient({{0, Sys(L"ControlColor")}, {1, Sys(L"ControlDarkColor")}}, L"0,-0.2", L"0,1.2"))
            + L"</Border>";
        RenderGroupMarkup(pDC, rcCaption, band.c_str());
    }
}

CSize CKitRibbonSystemTheme::DrawGroupOptionButton(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    if (!bDraw)
        return CSize(15, 14);
    const CRect rc = pControl->GetRect();
    m_pPaintManager->DrawStateRectangle(pDC, rc, pControl->GetSelected() != 0, pControl->GetPressed() != 0, TRUE,
        FALSE, FALSE, barTypeNormal, barTop);
    const int x = (rc.left + rc.right - 6) / 2, y = (rc.top + rc.bottom - 8) / 2;
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    {
        CKitPenDC pen(pDC->m_hDC, black);
        Line(pDC, x, y + 5, x, y);
        pDC->LineTo(x + 6, y);
        Line(pDC, x + 3, y + 3, x + 7, y + 7);
    }
    Triangle(pDC, black, CPoint(x + 3, y + 6), CPoint(x + 6, y + 3), CPoint(x + 6, y + 6));
    {
        CKitPenDC pen(pDC->m_hDC, white);
        Line(pDC, x + 1, y + 5, x + 1, y + 1);
        pDC->LineTo(x + 6, y + 1);
        Line(pDC, x + 4, y + 7, x + 7, y + 7);
        pDC->LineTo(x + 7, y + 2);
    }
    pDC->SetPixel(x + 4, y + 3, white);
    return CSize(15, 14);
}

CSize CKitRibbonSystemTheme::DrawGroupPopupButton(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    auto* pPopup = dynamic_cast<CKitRibbonGroupControlPopup*>(pControl);
    CKitRibbonGroup* pGroup = pPopup != nullptr ? pPopup->GetGroup() : nullptr;
    // A copy standing for the group (on the quick access bar, in its more
    // popup) finds its group by id but is a tool-bar button, as with skins.
    if (pControl->GetParent() != nullptr && pControl->GetRibbonGroup() == nullptr)
        pGroup = nullptr;
    if (pGroup == nullptr)
        return m_pPaintManager->DrawToolBarControl(pDC, pControl, bDraw);
    if (!bDraw) {
        int cx = std::max(2 * m_pPaintManager->GetRowHeight() - 3, 42);
        CString strCaption = pControl->GetCaption();
        strCaption.Remove(L'&');
        if (!strCaption.IsEmpty()) {
            CKitFontDC font(pDC, m_pPaintManager->GetRegularFont());
            cx = std::max(cx, int(pDC->GetTextExtent(strCaption).cx) + 5);
        }
        return CSize(cx, 3 * GetRibbonRowHeight());
    }
    const CRect rc = pControl->GetRect();
    const std::wstring light = Sys(L"ControlLightLightBrush"), dark = Sys(L"ControlDarkBrush");
    std::wstring inner;
    if (pControl->IsPopupOpen())
        // The markup engine applies the last of a property given twice: the
        // gradient element wins over the attribute.
        inner = Framed(L"Margin='0,0,1,1' CornerRadius='2'",
            Gradient({{-0.2, Sys(L"ControlDarkColor")}, {2, L"Transparent"}}),
            L"BorderThickness='1' BorderBrush='" + dark + L"'");
    else if (pControl->GetSelected())
        inner = Framed(L"Margin='0,0,1,1' CornerRadius='2'", Solid(L"#5FFFFFFF"),
            L"BorderThickness='1' BorderBrush='" + dark + L"'");
    else
        inner = L"<Border Margin='0,0,1,1' CornerRadius='2' BorderThickness='1' BorderBrush='" + dark + L"'/>";
    const std::wstring s = L"<Grid><Border Margin='1,1,2,2' CornerRadius='2' BorderThickness='1' BorderBrush='" + light
        + L"'/>" + inner + L"</Grid>";
    RenderRibbonMarkup(pDC, rc, s.c_str());
    if (CKitImageManagerIcon* pImage = GetGroupPopupImage(pControl)) {
        const CSize szImage = pImage->GetExtent();
        const CPoint pt((rc.left + rc.right - szImage.cx) / 2, rc.top + (szImage.cx < 20 ? 9 : 4));
        m_pPaintManager->DrawImage(pDC, pt, szImage, pImage, FALSE, FALSE);
    }
    const int nArrow = m_pPaintManager->GetLargeSplitArrowHeight();
    CRect rcText(rc.left, rc.bottom - m_nGroupCaptionHeight - 2 - nArrow, rc.right, rc.bottom - m_nGroupCaptionHeight - 2);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_pPaintManager->GetControlTextColor(pControl));
    CKitFontDC font(pDC, m_pPaintManager->GetRegularFont());
    m_pPaintManager->DrawTwoLineCaption(pDC, pControl, rcText, TRUE, FALSE, TRUE);
    return rc.Size();
}

BOOL CKitRibbonSystemTheme::DrawButtonGroupControl(CDC* pDC, CKitControl* pControl)
{
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    if (pGroup == nullptr || !pGroup->IsControlsGrouping() || pControl->GetSelected())
        return FALSE;
    const BOOL bFirst = pControl->GetBeginGroup() || pControl->GetWrap();
    CKitControl* pNext = nullptr;
    for (int i = pGroup->GetControlPosition(pControl) + 1; i < pGroup->GetCount(); ++i) {
        if (pGroup->GetAt(i)->IsVisible()) {
            pNext = pGroup->GetAt(i);
            break;
        }
    }
    const BOOL bLast = pNext == nullptr || pNext->GetBeginGroup() || pNext->GetWrap();
    RenderRibbonMarkup(pDC, pControl->GetRect(), ButtonGroupMarkup(bFirst, bLast));
    return FALSE;
}

// ---- tabs ----

void CKitRibbonSystemTheme::DrawTab(CDC* pDC, CKitRibbonTab* pTab)
{
    if (pTab->GetContextColor() != 0) {
        CKitRibbonPaintManager::DrawTab(pDC, pTab);
        return;
    }
    BOOL bSelected = FALSE, bHot = FALSE, bFocused = FALSE;
    GetTabDrawState(pTab, bSelected, bHot, bFocused);
    // A minimised ribbon's tab whose popup is open is only selected here.
    auto* pControl = dynamic_cast<CKitRibbonControlTab*>(pTab->m_pManager);
    CKitRibbonBar* pRibbon = pControl != nullptr ? pControl->GetRibbonBar() : nullptr;
    if (pRibbon != nullptr && pRibbon->IsRibbonMinimized() && pTab->IsSelected() && pControl->IsPopupOpen())
        bHot = bFocused = FALSE;
    const CString strMarkup = TabMarkup(bSelected, bHot, bFocused);
    if (!strMarkup.IsEmpty())
        RenderRibbonMarkup(pDC, pTab->GetRect(), strMarkup);
}

// ---- system button ----

void CKitRibbonSystemTheme::DrawSystemButton(CDC* pDC, CKitControl* pControl, CRect rc)
{
    CKitCommandBar* pBar = pControl->GetParent();
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(pBar);
    if (pRibbon == nullptr || !pRibbon->IsCaptionShown() || !pRibbon->m_bTabsVisible) {
        m_pPaintManager->DrawToolBarControl(pDC, pControl, TRUE);
        return;
    }
    const BOOL bPopped = pControl->IsPopupOpen();
    const BOOL bSelected = pControl->GetSelected() != 0;
    const int nState = bPopped ? 4 : bSelected ? 2 : 0;
    CKitImageManagerIcon* pImage = pControl->GetImage(32);
    if (pImage != nullptr && pImage->GetExtent().cy > 32) {
        const CSize sz = pImage->GetExtent();
        const CPoint pt((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2);
        m_pPaintManager->DrawImage(pDC, pt, sz, pImage, nState == 2, nState == 4);
        return;
    }
    if (rc.top < 0)
        rc.OffsetRect(0, -rc.top);
    const CRect rcButton(CPoint((rc.left + rc.right - 46) / 2, (rc.top + rc.bottom - 45) / 2), CSize(46, 45));
    std::wstring fill;
    if (bPopped)
        fill = L" Fill='" + Sys(L"HighlightBrush") + L"'>";
    else if (bSelected)
        fill = L"><Ellipse.Fill>" + Gradient({{0, Sys(L"ControlDarkColor")}, {1, Sys(L"HighlightColor")}})
            + L"</Ellipse.Fill>";
    else
        fill = L" Fill='" + Sys(L"ControlDarkBrush") + L"'>";
    const wchar_t* ring = bPopped || bSelected
        ? L"<GradientStop Offset='0' Color='#55E1E7EF'/><GradientStop Offset='0.5' Color='#55BCC8DB'/>"
          L"<GradientStop Offset='1' Color='#55FFFFFF'/>"
        : L"<GradientStop Offset='0' Color='#E1E7EF'/><GradientStop Offset='0.5' Color='#BCC8DB'/>"
          L"<GradientStop Offset='1' Color='#FFFFFF'/>";
    const std::wstring s = L"<Grid Margin='0,2,0,0'>"
                           L"<Ellipse Width='38' Height='38' Margin='0,0,-1,-1'><Ellipse.Fill>"
        + Gradient({{0, L"#32000000"}, {0.95, L"#01000000"}, {1, L"Transparent"}}, L"1,1", L"0,0")
        + L"</Ellipse.Fill></Ellipse>"
        + L"<Ellipse Width='37' Height='37'" + fill + L"</Ellipse>"
        + L"<Ellipse Width='37' Height='37' StrokeThickness='1' Stroke='" + Sys(L"ControlDarkBrush") + L"'><Ellipse.Fill>"
        + Gradient({{0, L"#FEFFFFFF"}, {0.25, L"#AAFFFFFF"}, {0.5, L"#55FFFFFF"}, {0.5, L"#00FFFFFF"}, {1, L"#66FFFFFF"}})
        + L"</Ellipse.Fill></Ellipse>"
        + L"<Ellipse Width='35' Height='35' StrokeThickness='1'><Ellipse.Stroke>"
          L"<LinearGradientBrush StartPoint='0,0' EndPoint='1,1'>" + ring + L"</LinearGradientBrush>"
          L"</Ellipse.Stroke></Ellipse></Grid>";
    RenderRibbonMarkup(pDC, rcButton, s.c_str());
    if (pImage == nullptr) {
        CKitCommandBarSite* pSite = pRibbon->GetSite();
        CWnd* pSiteWnd = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
        HICON hIcon = pSiteWnd != nullptr ? reinterpret_cast<HICON>(pSiteWnd->SendMessage(WM_GETICON, ICON_BIG, 0))
                                          : nullptr;
        if (hIcon == nullptr && pSiteWnd != nullptr)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(pSiteWnd->GetSafeHwnd(), GCLP_HICON));
        if (hIcon != nullptr)
            ::DrawIconEx(pDC->m_hDC, (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2, hIcon, 32, 32, 0,
                nullptr, DI_NORMAL);
        return;
    }
    const CSize sz = pImage->GetExtent();
    m_pPaintManager->DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz,
        pImage, nState == 2, nState == 4);
}

// ---- quick access, scrolling and the system popup's buttons ----

void CKitRibbonSystemTheme::DrawQuickAccessCustomizeButton(CDC* pDC, CKitControl* pControl)
{
    const CRect rc = pControl->GetRect();
    m_pPaintManager->DrawStateRectangle(pDC, rc, pControl->GetSelected() != 0, pControl->IsPopupOpen(),
        pControl->GetEnabled(), FALSE, FALSE, barTypeNormal, barTop);
    const CPoint c = rc.CenterPoint();
    const int x = c.x, y = c.y;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), text = ::GetSysColor(COLOR_BTNTEXT);
    LineIn(pDC, light, x - 2, y - 2, x + 3, y - 2);
    Triangle(pDC, light, CPoint(x - 2, y + 1), CPoint(x + 2, y + 1), CPoint(x, y + 3));
    LineIn(pDC, text, x - 2, y - 3, x + 3, y - 3);
    Triangle(pDC, text, CPoint(x - 2, y), CPoint(x + 2, y), CPoint(x, y + 2));
}

void CKitRibbonSystemTheme::DrawQuickAccessMoreButton(CDC* pDC, CKitControl* pControl)
{
    const CRect rc = pControl->GetRect();
    m_pPaintManager->DrawStateRectangle(pDC, rc, pControl->GetSelected() != 0, pControl->IsPopupOpen(),
        pControl->GetEnabled(), FALSE, FALSE, barTypeNormal, barTop);
    const CPoint c = rc.CenterPoint();
    const int x = c.x, y = c.y;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), text = ::GetSysColor(COLOR_BTNTEXT);
    Triangle(pDC, light, CPoint(x - 3, y - 2), CPoint(x - 1, y), CPoint(x - 3, y + 2));
    Triangle(pDC, light, CPoint(x + 1, y - 2), CPoint(x + 3, y), CPoint(x + 1, y + 2));
    Triangle(pDC, text, CPoint(x - 3, y - 1), CPoint(x - 2, y), CPoint(x - 3, y + 1));
    Triangle(pDC, text, CPoint(x + 1, y - 1), CPoint(x + 2, y), CPoint(x + 1, y + 1));
}

void CKitRibbonSystemTheme::DrawGroupsScrollButton(CDC* pDC, CKitControl* pControl, BOOL bLeft)
{
    const CRect rc = pControl->GetRect();
    const std::wstring dark = Sys(L"ControlDarkBrush");
    const std::wstring s = L"<Grid ClipToBounds='True' Background='" + Sys(L"ControlBrush") + L"' Margin='0,0,0,2'>"
        + Framed(std::wstring(L"Margin='") + (bLeft ? L"1,0,-3,0" : L"-3,0,1,0") + L"' CornerRadius='3'",
            Solid(Sys(L"ControlColor")), L"BorderThickness='1' BorderBrush='" + dark + L"'")
        + L"<Border Margin='" + (bLeft ? L"1,0,0,0" : L"0,0,1,0") + L"' BorderThickness='"
        + (bLeft ? L"0,0,1,0" : L"1,0,0,0") + L"' BorderBrush='" + dark + L"'/></Grid>";
    RenderRibbonMarkup(pDC, rc, s.c_str());
    const CPoint c = rc.CenterPoint();
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    if (bLeft)
        Triangle(pDC, text, CPoint(c.x - 1, c.y), CPoint(c.x + 1, c.y - 2), CPoint(c.x + 1, c.y + 2));
    else
        Triangle(pDC, text, CPoint(c.x - 1, c.y - 2), CPoint(c.x + 1, c.y), CPoint(c.x - 1, c.y + 2));
}

CSize CKitRibbonSystemTheme::DrawSystemPopupBarButton(CDC* pDC, CKitControl* pControl)
{
    const std::wstring back = pControl->GetSelected()
        ? Solid(Sys(L"ControlColor"))
        : Gradient({{0, Sys(L"ControlLightLightColor")}, {1, Sys(L"ControlColor")}});
    const std::wstring s = L"<Grid>"
        + Framed(L"CornerRadius='2'", back, L"BorderThickness='1' BorderBrush='" + Sys(L"ControlDarkBrush") + L"'")
        + L"</Grid>";
    RenderRibbonMarkup(pDC, pControl->GetRect(), s.c_str());
    return m_pPaintManager->DrawToolBarControl(pDC, pControl, TRUE);
}
