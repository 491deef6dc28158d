// ResourceRangeThemes.cpp: drawing the zoom slider and the progress bar from
// skin pictures. The positions (ticks, chunk and glow widths) are
// RangeControlMath's.
#include "toolkit/ribbon/ResourceRangeThemes.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitControlProgress.h"
#include "toolkit/commandbars/KitScrollBase.h"
#include "toolkit/commandbars/RangeControlMath.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/drawing/ResourceImages.h"

using namespace rangemath;

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const CRect kNoMargins(0, 0, 0, 0);

// A picture at its own size, centred on a point.
CRect CentredAt(CSize size, int cx, int cy)
{
    // The far edges are derived from the near ones, so the rectangle has exactly the picture's
    // size and nothing is stretched. An odd size puts the spare pixel right and below: 11 wide at
    // 50 gives 45 to 56.
    const int left = cx - size.cx / 2, top = cy - size.cy / 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}

} // namespace

CKitSliderResourceTheme::CKitSliderResourceTheme(CKitResourceTheme* pTheme)
    : CKitSliderPaintManager(pTheme), m_pTheme(pTheme)
{
}

void CKitSliderResourceTheme::RefreshMetrics()
{
    // The base's metrics come first and remain in force for the bar and button sizes when the skin
    // has no "SLIDERUP" picture.
    CKitSliderPaintManager::RefreshMetrics();
    CKitResourceImage* pUp = m_pTheme->LoadImage(L"SLIDERUP");
    if (pUp != nullptr) {
        m_cyHScroll = pUp->GetStateRect(0, 3).Height();
        m_cxHScroll = pUp->GetExtent().cx;
    }
    // Set whether or not the picture was found.
    m_cThumb = 11;
}

void CKitSliderResourceTheme::DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar)
{
    const KIT_SCROLLBARGEOMETRY& g = *pScrollBar->GetScrollBarInfo();
    // From here on the bar is horizontal: pxTop, pxUpArrow, pxDownArrow and pxBottom are x
    // positions, while pxLeft and pxRight are its upper and lower edges.
    if (g.fVert)
        return;
    CKitResourceImage* pTrackImage = m_pTheme->LoadImage(L"SLIDERTRACK");
    if (pTrackImage == nullptr)
        return;
    // Pressed while the bar tracks the mouse, hot otherwise.
    const int nPressed = pScrollBar->GetTrackInfo() != nullptr ? g.ht : kHitNone;
    // One of the two codes is always kHitNone, so a part is never hot and pressed at once.
    const int nHot = pScrollBar->GetTrackInfo() == nullptr ? g.ht : kHitNone;
    const int midY = (g.pxLeft + g.pxRight) / 2;

    const CRect rcSrcTrack = pTrackImage->GetStateRect(0, 1);
    const int cyTrack = rcSrcTrack.Height();
    // Centres the track across the bar: edges at 0 and 22 with a track 4 high give 9 to 13.
    // Lengthwise it runs only between the two buttons.
    const int trackTop = (g.pxLeft + g.pxRight - cyTrack) / 2;
    CRect rcTrack(g.pxUpArrow, trackTop, g.pxDownArrow, trackTop + cyTrack);
    pTrackImage->DrawPart(pDC, rcTrack, rcSrcTrack, kNoMargins);

    if (CKitResourceImage* pTick = m_pTheme->LoadImage(L"SLIDERTICK")) {
        const CSize size = pTick->GetExtent();
        const CRect rcSrc(CPoint(0, 0), size);
        const int tickY = rcTrack.CenterPoint().y;
        auto drawTick = [&](int x) {
            pTick->DrawPartClipped(pDC, CentredAt(size, x, tickY), rcSrc, kNoMargins, kMagenta);
        };
        const CKitScrollBase::CTicks* pTicks = pScrollBar->GetTicks();
        // Ticks need both a list and a range that is not empty; otherwise one tick marks the
        // middle of the track. A list with no values takes this branch and draws none.
        if (pTicks != nullptr && g.posMin < g.posMax) {
            CRect rcTicks = rcTrack;
            // Ticks are spread over the track less 6 pixels at each end: a track from 20 to 120
            // places them between 26 and 114.
            rcTicks.DeflateRect(6, 0);
            for (int value : pTicks->values) {
                const int x = TickOffset(value, g.posMin, g.posMax, rcTicks.Width());
                // A negative offset means the value gets no tick.
                if (x >= 0)
                    drawTick(rcTicks.left + x);
            }
        } else {
            drawTick((rcTrack.left + rcTrack.right) / 2);
        }
    }

    // The pictures hold three states: 0 idle, 1 hot, 2 pressed. Unlike the gallery's buttons,
    // these do not react when another part is active.
    auto buttonState = [&](int hit) { return nPressed == hit ? 2 : nHot == hit ? 1 : 0; };
    const struct {
        LPCWSTR name;
        int hit, from, to;
    } buttons[] = {{L"SLIDERUP", kHitUpArrow, g.pxTop, g.pxUpArrow}, {L"SLIDERDOWN", kHitDownArrow, g.pxDownArrow, g.pxBottom}};
    for (const auto& button : buttons) {
        if (CKitResourceImage* pButton = m_pTheme->LoadImage(button.name))
            pButton->DrawPart(pDC, CRect(button.from, g.pxLeft, button.to, g.pxRight),
                pButton->GetStateRect(buttonState(button.hit), 3), kNoMargins);
    }

    // Tested after the track, ticks and buttons, so a slider that is disabled or has no range
    // still shows those and lacks only its thumb.
    if (!HasScrollRoom(g) || !pScrollBar->IsScrollBarEnabled())
        return;
    CKitResourceImage* pThumb = m_pTheme->LoadImage(L"SLIDERTHUMB");
    if (pThumb == nullptr)
        return;
    // The track has no pressed look of its own, so hovering over or pressing a page area lights
    // the thumb instead. With nPressed at kHitPageUp the thumb gets state 1; only a press on the
    // thumb itself gives 2.
    const bool bPage = nPressed == kHitPageUp || nPressed == kHitPageDown;
    const bool bHot = nHot == kHitThumb || nHot == kHitPageUp || nHot == kHitPageDown;
    const int nState = nPressed == kHitThumb ? 2 : bPage || bHot ? 1 : 0;
    const CRect rcSrc = pThumb->GetStateRect(nState, 3);
    // The thumb keeps its picture's size and is centred on the span the geometry gives it, so the
    // drawn thumb may be wider or narrower than that span.
    pThumb->DrawPart(pDC, CentredAt(rcSrc.Size(), (g.pxThumbTop + g.pxThumbBottom) / 2, midY), rcSrc, kNoMargins);
}

CKitProgressResourceTheme::CKitProgressResourceTheme(CKitResourceTheme* pTheme)
    : CKitProgressPaintManager(pTheme), m_pTheme(pTheme)
{
    // Assigned in the body, after the base constructor has run, so this height is the one that
    // stands.
    m_cyProgress = 12;
}

void CKitProgressResourceTheme::DrawProgress(CDC* pDC, CKitProgressBase* pProgress)
{
    CKitResourceImage* pTrack = m_pTheme->LoadImage(L"PROGRESSTRACK");
    if (pTrack == nullptr)
        return;
    CRect rc;
    pProgress->GetProgressRect(rc);
    // The track is drawn over the full rectangle first; the chunk and the glow then go on top of
    // it.
    pTrack->DrawPartClipped(pDC, rc, pTrack->GetStateRect(0, 1), CRect(2, 2, 2, 2), kMagenta);

    CKitResourceImage* pChunk = m_pTheme->LoadImage(L"PROGRESSCHUNK");
    if (pChunk == nullptr)
        return;
    // Keeps the fill clear of the track's 2-pixel margins: a bar of 100 by 12 leaves 96 by 8 for
    // it.
    rc.DeflateRect(2, 2);
    int nMin = 0, nMax = 0;
    pProgress->GetRange(nMin, nMax);
    // The fill stays within the bar whatever the position and range.
    const int filled = ProgressFillWidth(rc.Width(), pProgress->GetPos(), nMin, nMax);
    const CRect rcState = pChunk->GetStateRect(0, 1);
    // Divides the filled width into a chunk and the glow that follows it, and gives the picture
    // columns each is taken from. Both widths are relative to the deflated rectangle.
    const SkinnedProgressParts parts = SkinnedProgress(rc.Width(), filled, rcState.Width());
    // A chunk with no source columns is skipped, as there would be nothing to stretch over its
    // width.
    if (parts.chunk > 0 && parts.chunkSrcRight > parts.chunkSrcLeft)
        pChunk->DrawPartClipped(pDC, CRect(rc.left, rc.top, rc.left + parts.chunk, rc.bottom),
            CRect(parts.chunkSrcLeft, rcState.top, parts.chunkSrcRight, rcState.bottom), CRect(2, 2, 2, 2),
            kMagenta);
    if (parts.glow > 0) {
        const int x = rc.left + parts.chunk;
        // The glow begins where the chunk ends. Its source is as wide as its target, so it is
        // never stretched sideways, and only the top and bottom margins are needed.
        pChunk->DrawPartClipped(pDC, CRect(x, rc.top, x + parts.glow, rc.bottom),
            CRect(parts.glowSrcLeft, rcState.top, parts.glowSrcLeft + parts.glow, rcState.bottom),
            CRect(0, 2, 0, 2), kMagenta);
    }
}
