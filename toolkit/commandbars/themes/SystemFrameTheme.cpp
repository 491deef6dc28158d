// SystemFrameTheme.cpp: CKitRibbonSystemFrameTheme, the frame painter of the
// plain paint managers: the system's caption colours for the borders and
// text, a markup gradient behind the caption and markup caption buttons.
#include <string>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"

namespace {

// Builds small markup strings for the caption gradient, the button backgrounds and the button
// glyphs, and renders them over the borders that DrawBorders paints. RefreshMetrics loads system
// colours into the border and text fields, while the markup names its system colours itself and
// needs no fields. DrawFrame paints the borders first and the caption second, because the caption
// rectangle also covers the top border. All markup goes through RenderFrameMarkup and the one
// context that the constructor creates and the destructor releases.
const wchar_t kCaptionTextBrush[] = L"{x:Static SystemColors.ActiveCaptionTextBrush}";

std::wstring Line(double x1, double y1, double x2, double y2, double thickness)
{
    wchar_t buffer[200];
    // The count of 200 includes the terminator, and the brush reference alone takes 46 characters,
    // so a longer brush or more attributes may need a larger buffer, here and in Box.
    swprintf(buffer, 200, L"<Line X1='%g' Y1='%g' X2='%g' Y2='%g' StrokeThickness='%g' Stroke='%ls'/>", x1, y1, x2,
        y2, thickness, kCaptionTextBrush);
    return buffer;
}

std::wstring Box(int left, int top, int width, int height)
{
    wchar_t buffer[200];
    swprintf(buffer, 200,
        L"<Rectangle Canvas.Left='%d' Canvas.Top='%d' Width='%d' Height='%d' StrokeThickness='1' Stroke='%ls'/>",
        left, top, width, height, kCaptionTextBrush);
    return buffer;
}

} // namespace

CKitRibbonSystemFrameTheme::CKitRibbonSystemFrameTheme(CKitPaintManager* pPaintManager)
    : CKitFramePaintManager(pPaintManager), m_pMarkupContext(CreateMarkupContext(nullptr))
{
}

CKitRibbonSystemFrameTheme::~CKitRibbonSystemFrameTheme()
{
    ReleaseMarkupContext(m_pMarkupContext);
}

void CKitRibbonSystemFrameTheme::RefreshMetrics()
{
    // The base runs first so that the values set below are the ones that remain.
    CKitFramePaintManager::RefreshMetrics();
    CKitColorManager* pColors = CKitColorManager::Instance();
    m_clrFrameBorderActive[0] = pColors->GetColor(COLOR_ACTIVECAPTION);
    m_clrFrameBorderInactive[0] = pColors->GetColor(COLOR_INACTIVECAPTION);
    // Entry 0 has the plain caption colour; entries 1 to 3 share the gradient caption colour.
    for (int i = 1; i < 4; ++i) {
        m_clrFrameBorderActive[i] = pColors->GetColor(COLOR_GRADIENTACTIVECAPTION);
        m_clrFrameBorderInactive[i] = pColors->GetColor(COLOR_GRADIENTINACTIVECAPTION);
    }
    m_clrFrameCaptionTextActiveTitle = m_clrFrameCaptionTextActive = pColors->GetColor(COLOR_CAPTIONTEXT);
    m_clrFrameCaptionTextInActive = pColors->GetColor(COLOR_INACTIVECAPTIONTEXT);
    m_bFlatFrame = FALSE;
}

void CKitRibbonSystemFrameTheme::RenderFrameMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup)
{
    // The element lives for this one call, while the context is reused by later parses. Text that
    // yields no element draws nothing.
    CKitMarkupUIElement* pElement = ParseMarkupText(m_pMarkupContext, lpszMarkup);
    if (pElement == nullptr)
        return;
    RenderMarkup(pElement, pDC->m_hDC, rc);
    ReleaseMarkupElement(pElement);
}

CString AFXAPI CKitRibbonSystemFrameTheme::CaptionBackgroundMarkup(BOOL bActive)
{
    const wchar_t* gradient = bActive ? L"GradientActiveCaptionColor" : L"GradientInactiveCaptionColor";
    const wchar_t* caption = bActive ? L"ActiveCaptionColor" : L"InactiveCaptionColor";
    const wchar_t* brush = bActive ? L"ActiveCaptionBrush" : L"InactiveCaptionBrush";
    CString str;
    // The last stop lies past the bottom edge, so the blend is cut short: at offset 1 the colour
    // is (1 - 0.2) / (1.5 - 0.2), about 62 %, of the way from the caption colour back to the
    // gradient colour. The arguments fill the placeholders in order, which is why gradient is
    // passed twice.
    str.Format(L"<Grid><Border BorderThickness='0,0,0,1'><Border.Background>"
               L"<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
               L"<GradientStop Offset='0' Color='{x:Static SystemColors.%s}'/>"
               L"<GradientStop Offset='0.2' Color='{x:Static SystemColors.%s}'/>"
               L"<GradientStop Offset='1.5' Color='{x:Static SystemColors.%s}'/>"
               L"</LinearGradientBrush></Border.Background></Border>"
               L"<Border BorderThickness='1' CornerRadius='5, 5, 0, 0' BorderBrush='{x:Static SystemColors.%s}'/>"
               L"</Grid>",
        gradient, caption, gradient, brush);
    return str;
}

CString AFXAPI CKitRibbonSystemFrameTheme::CaptionButtonBackgroundMarkup(BOOL bSelected, BOOL bPressed)
{
    // The empty string tells DrawFrameCaptionButton to paint no background.
    if (!bSelected && !bPressed)
        return CString();
    // Both flags together give the dark look: with stops at -0.5 and 2.0 the visible part runs
    // from 20 % to 60 % of the way to black. Either flag alone gives a light corner that has faded
    // out completely at 0.8.
    const wchar_t* stops = bSelected && bPressed
        ? L"<GradientStop Offset='-0.5' Color='{x:Static SystemColors.ActiveCaptionColor}'/>"
          L"<GradientStop Offset='2.0' Color='Black'/>"
        : L"<GradientStop Offset='-0.5' Color='{x:Static SystemColors.ControlLightLightColor}'/>"
          L"<GradientStop Offset='0.8' Color='Transparent'/><GradientStop Offset='1' Color='Transparent'/>";
    CString str;
    str.Format(L"<Grid><Border Margin='1' BorderThickness='1' CornerRadius='2' BorderBrush='%s'>"
               L"<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='1,1'>%s"
               L"</LinearGradientBrush></Border.Background></Border></Grid>",
        kCaptionTextBrush, stops);
    return str;
}

CString AFXAPI CKitRibbonSystemFrameTheme::CaptionButtonGlyphMarkup(int nId, BOOL bSmall)
{
    // Must agree with the size in DrawFrameCaptionButton, which centres the glyph by it.
    const int size = bSmall ? 9 : 11;
    std::wstring shapes;
    switch (nId) {
    case SC_CLOSE:
        shapes = Line(0, 0, size, size, 2) + Line(size, 0, 0, size, 2);
        break;
    case SC_MINIMIZE:
        shapes = bSmall ? Line(0, 8, 7, 8, 2) : Line(0, 9, 8, 9, 3);
        break;
    case SC_MAXIMIZE:
        shapes = bSmall ? Line(0, 1, 9, 1, 2) + Box(0, 0, 9, 8) : Line(0, 1, 11, 1, 3) + Box(0, 0, 11, 10);
        break;
    case SC_RESTORE:
        // The box with its thick top line is the window in front; the other three lines show just
        // the top, the right side and a stub of the bottom of the window behind it.
        shapes = bSmall ? Line(2, 1, 8, 1, 2) + Line(8, 0, 8, 5, 1) + Line(7, 5, 8, 5, 1) + Line(0, 4, 7, 4, 2)
                + Box(0, 4, 7, 5)
                        : Line(3, 1, 9, 1, 2) + Line(9, 0, 9, 6, 1) + Line(8, 6, 9, 6, 1) + Line(0, 4, 7, 4, 2)
                + Box(0, 4, 7, 6);
        break;
    default:
        return CString();
    }
    return CString((L"<Canvas>" + shapes + L"</Canvas>").c_str());
}

void CKitRibbonSystemFrameTheme::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
    BOOL bPressed, BOOL /*bEnabled*/)
{
    const CString strBack = CaptionButtonBackgroundMarkup(bSelected, bPressed);
    if (!strBack.IsEmpty())
        RenderFrameMarkup(pDC, rc, strBack);
    const BOOL bSmall = rc.Width() <= 20;
    const CString strGlyph = CaptionButtonGlyphMarkup(nId, bSmall);
    if (strGlyph.IsEmpty())
        return;
    const int size = bSmall ? 9 : 11;
    // For a button from 0 to 30 the 11-pixel glyph starts at (30 - 11) / 2 = 9.
    const int x = (rc.left + rc.right - size) / 2, y = (rc.top + rc.bottom - size) / 2;
    // The maximise and restore glyphs sit one pixel lower.
    const int down = nId == SC_MAXIMIZE || nId == SC_RESTORE ? 1 : 0;
    // The extra pixel in each direction keeps strokes that end at coordinate size inside the
    // rectangle.
    RenderFrameMarkup(pDC, CRect(x, y + down, x + size + 1, y + down + size + 1), strGlyph);
}

void CKitRibbonSystemFrameTheme::DrawFrame(CDC* pDC, CKitCommandBarsFrameHook* pHook)
{
    const FrameMeasures m = Measure(pHook);
    // Only the copy loses the status height; DrawCaptionContents still gets the measures as taken.
    FrameMeasures plain = m;
    plain.statusHeight = 0;  // this painter draws no status-bar strips
    DrawBorders(pDC, plain, FALSE);

    const CRect rcCaption(m.rc.left, m.rc.top, m.rc.right, m.captionBottom);
    if (pHook->IsCaptionDrawnByHook()) {
        CKitBufferDC dc(pDC->m_hDC, rcCaption);
        ::BitBlt(dc.m_hDC, 0, 0, rcCaption.Width(), rcCaption.Height(), pDC->m_hDC, 0, 0, SRCCOPY);
        RenderFrameMarkup(&dc, rcCaption, CaptionBackgroundMarkup(m.bActive));
        DrawCaptionContents(&dc, pHook, m);
    } else {
        const int saved = ::SaveDC(pDC->m_hDC);
        // Leaves just the frame around the caption paintable. With a window 400 wide, both borders
        // 4 and the caption bottom at 26, the area 4,4 to 396,26 is excluded and strips of 4
        // pixels remain at the left, top and right. The gradient is still laid out over the whole
        // caption rectangle. The saved DC state keeps this clipping from reaching the caller.
        pDC->ExcludeClipRect(m.rc.left + m.border, m.rc.top + m.topBorder, m.rc.right - m.border, m.captionBottom);
        RenderFrameMarkup(pDC, rcCaption, CaptionBackgroundMarkup(m.bActive));
        ::RestoreDC(pDC->m_hDC, saved);
    }
}
