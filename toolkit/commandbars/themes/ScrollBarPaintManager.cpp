// ScrollBarPaintManager.cpp: drawing a window-less scroll bar (themed, flat
// 3D, classic) and the zoom slider.
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitScrollBase.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/WinThemeWrapper.h"

using namespace rangemath;

namespace {

// Visual-style parts of the "SCROLLBAR" class.
const int kPartArrowButton = 1;
// These numbers are fixed by the Windows visual styles for the scroll bar class and are handed to
// DrawThemeBackground as they are, so they must not be renumbered.
const int kPartThumbHorz = 2, kPartThumbVert = 3;
// The page areas before and after the thumb.
const int kPartPageUpHorz = 4, kPartPageDownHorz = 5;
const int kPartPageUpVert = 6, kPartPageDownVert = 7;
const int kPartGripperHorz = 8, kPartGripperVert = 9;

// State within a group of four: normal 1, hot 2, pressed 3, disabled 4.
int PartState(BOOL bEnabled, BOOL bPressed, BOOL bHot)
{
    // The order of the tests sets the priority: disabled wins over pressed, and pressed over hot.
    return !bEnabled ? 4 : bPressed ? 3 : bHot ? 2 : 1;
}

CRect ToCRect(const Rect& rc)
{
    return CRect(rc.left, rc.top, rc.right, rc.bottom);
}

} // namespace

// The parts of one bar and their states, as the tracking leaves them.
struct CKitScrollBarPaintManager::CParts {
    // Borrowed from the scroll bar for the length of one draw call; a CParts must not be kept
    // after it.
    const KIT_SCROLLBARGEOMETRY* g;
    CRect rcUp, rcDown, rcTrack, rcPageUp, rcThumb, rcPageDown;
    // At most one of nPressed and nHot is non-zero, because the first needs tracking to be under
    // way and the second needs it not to be.
    int nPressed;  // hit code of the pressed part, 0 none
    int nHot;      // hit code of the hot part, 0 none
    BOOL bEnabled;
    BOOL bThumb;   // thumb and page areas are drawn
};

// The sizes stay 0 and no theme data is opened until RefreshMetrics is called. The theme wrapper
// is owned and deleted in the destructor; the paint manager is only referred to and may be null,
// in which case DrawFlat uses the system colours.
CKitScrollBarPaintManager::CKitScrollBarPaintManager(CKitPaintManager* pPaintManager)
    : m_cxHScroll(0), m_cyHScroll(0), m_cyVScroll(0), m_cxVScroll(0), m_cThumb(0),
      m_themeScrollBar(new CKitWinThemeWrapper()), m_pPaintManager(pPaintManager)
{
}

CKitScrollBarPaintManager::~CKitScrollBarPaintManager()
{
    delete m_themeScrollBar;
}

void CKitScrollBarPaintManager::RefreshMetrics()
{
    m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    // The old theme handle is closed before opening a new one, so calling this again after a theme
    // change picks up the current style.
    m_themeScrollBar->CloseThemeData();
    m_themeScrollBar->OpenThemeData(nullptr, L"SCROLLBAR");
}

void CKitScrollBarPaintManager::DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar)
{
    const KIT_SCROLLBARGEOMETRY& g = *pScrollBar->GetScrollBarInfo();
    // In this geometry pxLeft and pxRight span the bar's thickness and pxTop to pxBottom its
    // length, for horizontal bars too. AxisRect turns such a span into a real rectangle. A bar
    // without thickness has nothing to draw.
    if (g.pxRight - g.pxLeft < 1)
        return;
    const CKitScrollBase::CTrackInfo* pTrack = pScrollBar->GetTrackInfo();
    CParts parts;
    parts.g = &g;
    // During tracking a part looks pressed only while the pointer is still inside it, so an arrow
    // pops up again when the pointer slides off. A dragged thumb stays pressed wherever the
    // pointer goes.
    parts.nPressed = pTrack != nullptr && (pTrack->bHitInside || pTrack->bTrackThumb) ? g.ht : 0;
    parts.nHot = pTrack == nullptr ? g.ht : 0;
    parts.bEnabled = HasScrollRoom(g) && pScrollBar->IsScrollBarEnabled();
    // On a bar too short for its thumb, the thumb would reach past the second arrow. It is then
    // left out together with the page areas.
    parts.bThumb = parts.bEnabled && g.pxThumbBottom <= g.pxDownArrow;
    parts.rcUp = ToCRect(AxisRect(g, g.pxTop, g.pxUpArrow));
    parts.rcDown = ToCRect(AxisRect(g, g.pxDownArrow, g.pxBottom));
    parts.rcTrack = ToCRect(AxisRect(g, g.pxUpArrow, g.pxDownArrow));
    // The pieces meet without gaps. With the arrows ending at 17 and starting at 183 and a thumb
    // from 60 to 90, page up covers 17 to 60 and page down 90 to 183.
    parts.rcPageUp = ToCRect(AxisRect(g, g.pxUpArrow, g.pxThumbTop));
    parts.rcThumb = ToCRect(AxisRect(g, g.pxThumbTop, g.pxThumbBottom));
    parts.rcPageDown = ToCRect(AxisRect(g, g.pxThumbBottom, g.pxDownArrow));

    const int style = pScrollBar->GetScrollBarStyle();
    // If style 3 is asked for while visual styles are off, the bar falls through to DrawFlat with
    // a false last argument and gets the classic look.
    if (style == 3 && m_themeScrollBar->IsAppThemed())
        DrawThemed(pDC, parts);
    else
        DrawFlat(pDC, pScrollBar, parts, style == 2);
}

void CKitScrollBarPaintManager::DrawThemed(CDC* pDC, const CParts& parts)
{
    const KIT_SCROLLBARGEOMETRY& g = *parts.g;
    const BOOL bVert = g.fVert != 0;
    // One theme part serves all four arrows, with four states each: up from 1, down from 5, left
    // from 9, right from 13. A pressed down arrow is 4 + 3 = 7, a pressed right arrow 12 + 3 = 15.
    const int upGroup = bVert ? 0 : 8, downGroup = bVert ? 4 : 12;
    auto draw = [&](int part, int state, const CRect& rc) {
        if (!rc.IsRectEmpty())
            m_themeScrollBar->DrawThemeBackground(pDC->GetSafeHdc(), part, state, &rc, nullptr);
    };
    draw(kPartArrowButton,
        upGroup + PartState(parts.bEnabled, parts.nPressed == kHitUpArrow, parts.nHot == kHitUpArrow), parts.rcUp);
    draw(kPartArrowButton,
        downGroup + PartState(parts.bEnabled, parts.nPressed == kHitDownArrow, parts.nHot == kHitDownArrow),
        parts.rcDown);
    const int pageUp = bVert ? kPartPageUpVert : kPartPageUpHorz;
    const int pageDown = bVert ? kPartPageDownVert : kPartPageDownHorz;
    // A bar with nothing to scroll shows its arrows only: no page areas, no thumb.
    if (!parts.bThumb)
        return;
    // TRUE is passed for enabled here and below because bThumb is set only for an enabled bar, so
    // the disabled state cannot occur past the return above.
    draw(pageUp, PartState(TRUE, parts.nPressed == kHitPageUp, parts.nHot == kHitPageUp), parts.rcPageUp);
    draw(pageDown, PartState(TRUE, parts.nPressed == kHitPageDown, parts.nHot == kHitPageDown), parts.rcPageDown);
    const int thumbState = PartState(TRUE, parts.nPressed == kHitThumb, parts.nHot == kHitThumb);
    draw(bVert ? kPartThumbVert : kPartThumbHorz, thumbState, parts.rcThumb);
    // The grip is drawn over the thumb, so it has to come after it, and only when the thumb is
    // longer than 13 pixels. It shares the thumb's state so that both change together.
    if (g.cpxThumb > 13)
        draw(bVert ? kPartGripperVert : kPartGripperHorz, thumbState, parts.rcThumb);
}

void CKitScrollBarPaintManager::DrawFlat(CDC* pDC, CKitScrollBase* pScrollBar, const CParts& parts, BOOL bFlat)
{
    const KIT_SCROLLBARGEOMETRY& g = *parts.g;
    auto color = [this](int index) {
        return m_pPaintManager != nullptr ? m_pPaintManager->GetColor(index) : ::GetSysColor(index);
    };
    auto drawArrow = [&](CRect rc, BOOL bPressed, BOOL bUp) {
        if (rc.IsRectEmpty())
            return;
        const UINT direction = g.fVert ? (bUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                                       : (bUp ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
        if (!bFlat) {
            pDC->DrawFrameControl(&rc, DFC_SCROLL,
                direction | (bPressed ? DFCS_PUSHED : 0) | (parts.bEnabled ? 0 : DFCS_INACTIVE));
            return;
        }
        pDC->FillSolidRect(&rc, color(COLOR_3DFACE));
        // Swapping the two edge colours makes the box look sunken instead of raised.
        if (bPressed)
            pDC->Draw3dRect(&rc, color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT));
        else
            pDC->Draw3dRect(&rc, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW));
        // The glyph takes the smaller side less 4, so a box of 17 by 17 gets a font height of 13.
        // Below 6 the height would shrink to 1 or less, so only the box is drawn.
        const int side = std::min(rc.Width(), rc.Height());
        if (side < 6)
            return;
        CFont font;
        font.CreateFont(side - 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, L"Marlett");
        // Declared after the font and so destroyed before it: the font must be out of the DC
        // before it is deleted.
        CKitFontDC fontDC(pDC, &font);
        // In Marlett, the Windows symbol font, the characters 3, 4, 5 and 6 are arrows pointing
        // left, right, up and down. In another font they would show as digits.
        const wchar_t* glyph = g.fVert ? (bUp ? L"5" : L"6") : (bUp ? L"3" : L"4");
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(parts.bEnabled ? RGB(0, 0, 0) : color(COLOR_BTNSHADOW));
        pDC->DrawText(glyph, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    drawArrow(parts.rcUp, parts.nPressed == kHitUpArrow, TRUE);
    drawArrow(parts.rcDown, parts.nPressed == kHitDownArrow, FALSE);

    // The track takes the brush the parent window answers for scroll bars.
    CWnd* pParent = pScrollBar->GetParentWindow();
    const HWND hParent = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    // Calls the default window procedure directly with the parent's handle, so no message handler
    // in the parent runs. The brush belongs to the system and must not be deleted here.
    HBRUSH hbrTrack = hParent != nullptr
                          ? reinterpret_cast<HBRUSH>(::DefWindowProcW(hParent, WM_CTLCOLORSCROLLBAR,
                                reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), reinterpret_cast<LPARAM>(hParent)))
                          : nullptr;
    if (hbrTrack == nullptr)
        hbrTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
    // Fills the full track, page areas and thumb area included, so the thumb has to be drawn
    // later. The fresh fill also matters for the pressed page areas: inverting is its own reverse,
    // and a second pass over old pixels would cancel the effect.
    if (!parts.rcTrack.IsRectEmpty())
        ::FillRect(pDC->GetSafeHdc(), &parts.rcTrack, hbrTrack);
    if (!parts.bThumb)
        return;
    if (parts.nPressed == kHitPageUp && !parts.rcPageUp.IsRectEmpty())
        pDC->InvertRect(&parts.rcPageUp);
    CRect rcThumb = parts.rcThumb;
    pDC->FillSolidRect(&rcThumb, color(COLOR_3DFACE));
    if (bFlat)
        pDC->Draw3dRect(&rcThumb, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW));
    else
        pDC->DrawEdge(&rcThumb, EDGE_RAISED, BF_RECT);
    if (parts.nPressed == kHitPageDown && !parts.rcPageDown.IsRectEmpty())
        pDC->InvertRect(&parts.rcPageDown);
}

// ---- slider ----

CKitSliderPaintManager::CKitSliderPaintManager(CKitPaintManager* pPaintManager)
    : CKitScrollBarPaintManager(pPaintManager)
{
}

// The base call comes first because it writes the system's scroll bar sizes; the slider's fixed
// sizes then replace the two horizontal ones and set the thumb length.
void CKitSliderPaintManager::RefreshMetrics()
{
    CKitScrollBarPaintManager::RefreshMetrics();
    m_cxHScroll = 16;
    m_cyHScroll = 16;
    m_cThumb = 11;
}

void CKitSliderPaintManager::DrawButton(CDC* pDC, CRect rc, BOOL bPlus, BOOL bHot, BOOL bPressed)
{
    CKitColorManager* pColors = CKitColorManager::Instance();
    const COLORREF clrFace = pColors->GetColor(COLOR_3DFACE);
    const COLORREF clrShadow = pColors->GetColor(COLOR_3DSHADOW);
    const COLORREF clrHighlight = pColors->GetColor(COLOR_3DHIGHLIGHT);
    const COLORREF clrFill = bHot ? clrHighlight : clrFace;
    // The round button fits a square area only; elsewhere the sign stands alone.
    if (rc.Width() == rc.Height()) {
        // The outer disc gives the shadow rim. The second one, 1 pixel smaller on each side, adds
        // a highlight rim inside it; leaving it out is what makes a pressed button look different.
        FillAntialiasedDisc(pDC, rc.left, rc.top, rc.right, rc.bottom, clrShadow, clrFill);
        if (!bPressed)
            FillAntialiasedDisc(pDC, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, clrHighlight, clrFill);
    }
    const CPoint c = rc.CenterPoint();
    // In a button 16 by 16 at the origin the centre is (8, 8). The minus covers columns 4 to 11 in
    // rows 7 and 8, and the plus adds columns 7 and 8 in rows 4 to 11, so the strokes cross in the
    // middle.
    pDC->FillSolidRect(c.x - 4, c.y - 1, 8, 2, RGB(0, 0, 0));
    if (bPlus)
        pDC->FillSolidRect(c.x - 1, c.y - 4, 2, 8, RGB(0, 0, 0));
}

// Draws horizontal sliders only and returns at once for a vertical bar. Paints from back to front:
// channel, tick marks, the two buttons, then the thumb, which may cover a mark. A disabled slider
// keeps everything but its thumb.
void CKitSliderPaintManager::DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar)
{
    const KIT_SCROLLBARGEOMETRY& g = *pScrollBar->GetScrollBarInfo();
    if (g.fVert || g.pxRight - g.pxLeft < 1)
        return;
    CKitColorManager* pColors = CKitColorManager::Instance();
    const COLORREF clrFace = pColors->GetColor(COLOR_3DFACE);
    const COLORREF clrShadow = pColors->GetColor(COLOR_3DSHADOW);
    const COLORREF clrHighlight = pColors->GetColor(COLOR_3DHIGHLIGHT);
    const CKitScrollBase::CTrackInfo* pTrack = pScrollBar->GetTrackInfo();
    const int nPressed = pTrack != nullptr && (pTrack->bHitInside || pTrack->bTrackThumb) ? g.ht : 0;
    const int nHot = pTrack == nullptr ? g.ht : 0;
    const BOOL bEnabled = HasScrollRoom(g) && pScrollBar->IsScrollBarEnabled();

    // The channel: a shadow line over a highlight line.
    CRect rcChannel = ToCRect(AxisRect(g, g.pxUpArrow, g.pxDownArrow));
    // Places the two lines in the middle of the thickness: a channel from 0 to 16 gives y = 7,
    // with shadow in row 7 and highlight in row 8.
    const int y = (rcChannel.top + rcChannel.bottom - 2) / 2;
    pDC->FillSolidRect(rcChannel.left, y, rcChannel.Width(), 1, clrShadow);
    pDC->FillSolidRect(rcChannel.left, y + 1, rcChannel.Width(), 1, clrHighlight);

    // Draws a mark two columns wide across the channel, shadow at X - 1 and highlight at X. With y
    // = 7 the shadow covers rows 4 to 7 and 9 to 10, leaving out row 8 so that the channel's
    // highlight line runs on through it.
    auto drawMark = [&](int X) {
        const int e = y - 3;
        pDC->FillSolidRect(X - 1, e, 1, 4, clrShadow);
        pDC->FillSolidRect(X - 1, e + 5, 1, 2, clrShadow);
        pDC->FillSolidRect(X, e + 1, 1, 7, clrHighlight);
    };
    const CKitScrollBase::CTicks* pTicks = pScrollBar->GetTicks();
    // Ticks can be placed only on a range with more than one position. Without ticks, or with an
    // empty range, a single mark in the middle is drawn instead.
    if (pTicks != nullptr && g.posMin < g.posMax) {
        // Keeps the marks 6 pixels away from both buttons and scales them to the narrower width: a
        // channel 100 wide spreads its ticks over 88. A negative offset means there is no place
        // for that value, and it is skipped.
        rcChannel.DeflateRect(6, 0);
        for (int value : pTicks->values) {
            const int x = TickOffset(value, g.posMin, g.posMax, rcChannel.Width());
            if (x >= 0)
                drawMark(rcChannel.left + x);
        }
    } else {
        // For a channel from 16 to 116 this gives (132 - 2) / 2 + 1 = 66, so the mark takes
        // columns 65 and 66 on either side of the middle.
        drawMark((rcChannel.left + rcChannel.right - 2) / 2 + 1);
    }

    DrawButton(pDC, ToCRect(AxisRect(g, g.pxTop, g.pxUpArrow)), FALSE, nHot == kHitUpArrow,
        nPressed == kHitUpArrow);
    DrawButton(pDC, ToCRect(AxisRect(g, g.pxDownArrow, g.pxBottom)), TRUE, nHot == kHitDownArrow,
        nPressed == kHitDownArrow);
    if (!bEnabled)
        return;

    // The thumb: a pentagon pointing down, 8 wide and 13 high.
    const int x = (g.pxThumbTop + g.pxThumbBottom) / 2 - 4;
    // Centred across the thickness: for 0 to 16, t is 2 and the tip is at 15. Along the bar only
    // the middle of the thumb's span counts, so a span from 60 to 71 gives x = 61 and a pentagon
    // from 61 to 69, whatever the thumb's length.
    const int t = (g.pxLeft + g.pxRight) / 2 - 6;
    const POINT outer[5] = {{x, t}, {x + 8, t}, {x + 8, t + 9}, {x + 4, t + 13}, {x, t + 9}};
    {
        // The block limits the life of the pen and brush, so the DC has its former objects back
        // before the next pen is selected.
        CKitPenDC pen(pDC->GetSafeHdc(), clrShadow);
        CKitBrushDC brush(pDC->GetSafeHdc(), nHot == kHitThumb ? clrHighlight : clrFace);
        pDC->Polygon(outer, 5);
    }
    // The inner highlight line is left out while the thumb is held, which makes it look pressed.
    if (nPressed != kHitThumb) {
        const POINT inner[5] = {{x + 1, t + 1}, {x + 7, t + 1}, {x + 7, t + 9}, {x + 4, t + 12}, {x + 1, t + 9}};
        CKitPenDC pen(pDC->GetSafeHdc(), clrHighlight);
        pDC->Polyline(inner, 5);
    }
}
