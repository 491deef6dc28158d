// MarkupDrawing.cpp: the drawing context's operations (forwarding to its
// device context and keeping the clip box) and the font's unlinking from its
// context's list. The device itself is MarkupDeviceContext_win.cpp's.
#include "toolkit/markup/MarkupDrawing.h"

#include "toolkit/markup/MarkupBrushes.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupPlatform.h"

// Forwards drawing calls to a device context object and does nothing, or returns an empty answer,
// when there is none. Calls that change the clip or the origin also refresh the cached clip box,
// so both should go through this class. The drawing context holds a reference to its current font
// and deselects it before letting go. A font that is destroyed takes itself off its context's
// singly linked list and then frees its handle and description.
CKitMarkupFont::~CKitMarkupFont() {
    if (m_pContext) {
        CKitMarkupFont* pPrevious = nullptr;
        // The list has no back links, so the walk carries the previous font along for the
        // unlinking.
        for (CKitMarkupFont* p = m_pContext->m_pFirstFont; p; pPrevious = p, p = p->m_pNextFont) {
            if (p != this) continue;
            (pPrevious ? pPrevious->m_pNextFont : m_pContext->m_pFirstFont) = m_pNextFont;
            // If this was the last font, the previous one becomes the tail; for a sole entry that
            // is null, matching the emptied head.
            if (m_pContext->m_pLastFont == this) m_pContext->m_pLastFont = pPrevious;
            break;
        }
    }
    // The handle should no longer be selected anywhere by now, which is why SetFont deselects a
    // font before releasing it.
    MarkupDeleteFont(m_hFont);
    ::operator delete(m_pLogFont);
}

CKitMarkupDrawingContext::~CKitMarkupDrawingContext() {
    // Must come first: the device context object is still needed to put the original font back,
    // and the reference to the current font is dropped here.
    SetFont(nullptr);
    delete m_pDeviceContext;
    // A handle that was only lent to this object is left open.
    if (m_bOwnsHandle) MarkupDeleteDC(m_hDC);
}

void CKitMarkupDrawingContext::RefreshClipBox() {
    if (m_pDeviceContext) m_pDeviceContext->GetClipBox(&m_rcClipBox);
}

void CKitMarkupDrawingContext::DrawTextLine(const wchar_t* lpszText, int nCount, const MarkupRect& rc) {
    if (m_pDeviceContext) m_pDeviceContext->DrawTextLine(lpszText, nCount, rc);
}

void CKitMarkupDrawingContext::SetFont(CKitMarkupFont* pFont) {
    if (pFont == m_pFont) return;
    // The device switches fonts before the old one is released, because that release may destroy
    // the font and delete a handle that is still selected.
    if (m_pDeviceContext) m_pDeviceContext->SetFont(pFont);
    if (m_pFont) m_pFont->Release();
    m_pFont = pFont;
    if (m_pFont) m_pFont->AddRef();
}

void CKitMarkupDrawingContext::OffsetViewport(const MarkupPointI& pt) {
    if (!m_pDeviceContext) return;
    m_pDeviceContext->OffsetViewportOrigin(pt);
    // The clip box is given in logical coordinates, so moving the origin changes its numbers even
    // though the clipped area on the device stays the same.
    RefreshClipBox();
}

void CKitMarkupDrawingContext::IntersectClipRect(const MarkupRect& rc) {
    if (!m_pDeviceContext) return;
    m_pDeviceContext->IntersectClipRect(rc);
    RefreshClipBox();
}

HRGN__* CKitMarkupDrawingContext::SaveClipRegion() {
    if (!m_pDeviceContext) return nullptr;
    // The result must be passed to RestoreClipRegion once, which frees any region it holds.
    HRGN__* hState = m_pDeviceContext->SaveClipRegion();
    RefreshClipBox();
    return hState;
}

void CKitMarkupDrawingContext::RestoreClipRegion(HRGN__* hState) {
    // A null state from a failed save is ignored, so callers can pair save and restore without a
    // test of their own.
    if (!hState || !m_pDeviceContext) return;
    m_pDeviceContext->RestoreClipRegion(hState);
    RefreshClipBox();
}

void CKitMarkupDrawingContext::DrawRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush) {
    CKitMarkupThickness one(1);
    DrawFrame(rc, pBrush, &one, nullptr);
}

void CKitMarkupDrawingContext::DrawFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush,
                                         const CKitMarkupThickness* pThickness, const double* pCornerRadius) {
    if (!pBrush || !pThickness || !m_pDeviceContext) return;
    // Radii select the rounded outline, which has one thickness all round; without them each side
    // keeps its own.
    if (pCornerRadius) {
        m_pDeviceContext->DrawRoundFrame(rc, pBrush, pThickness, pCornerRadius);
    } else {
        m_pDeviceContext->FillFrame(rc, pBrush, pThickness);
    }
}

void CKitMarkupDrawingContext::FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush,
                                             const double* pCornerRadius) {
    if (!m_pDeviceContext) return;
    if (pCornerRadius) {
        m_pDeviceContext->FillRoundRectangle(rc, pBrush, pCornerRadius);
    } else {
        m_pDeviceContext->FillRectangle(rc, pBrush);
    }
}

void CKitMarkupDrawingContext::FillSolidRect(const MarkupRect& rc, uint32_t color) {
    // The top byte goes to the brush separately from the 24-bit colour: 0x80112233 is split into
    // 0x80 and 0x112233.
    auto* pBrush = new CKitMarkupSolidColorBrush(static_cast<uint8_t>(color >> 24), color & 0xFFFFFFu);
    FillRectangle(rc, pBrush, nullptr);
    // The fill has finished by now, so the temporary brush's creation reference can be given up.
    pBrush->Release();
}

void CKitMarkupDrawingContext::DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke) {
    // Strokes of zero or negative thickness are dropped before they reach the device.
    if (m_pDeviceContext && pStroke && pStroke->nThickness > 0) m_pDeviceContext->DrawLine(x1, y1, x2, y2, pStroke);
}

void CKitMarkupDrawingContext::Polyline(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke) {
    if (m_pDeviceContext) m_pDeviceContext->Polyline(pPoints, nCount, pStroke);
}

void CKitMarkupDrawingContext::Polygon(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke,
                                       CKitMarkupBrush* pFill) {
    if (m_pDeviceContext) m_pDeviceContext->Polygon(pPoints, nCount, pStroke, pFill);
}

void CKitMarkupDrawingContext::DrawEllipse(const MarkupRect& rc, CKitMarkupBrush* pFill,
                                           const MarkupStrokeStyle* pStroke) {
    // The argument order changes here and in DrawPath: callers give the fill first, while the
    // device context takes the stroke first. Polygon has the stroke first on both levels.
    if (m_pDeviceContext) m_pDeviceContext->DrawEllipse(rc, pStroke, pFill);
}

void CKitMarkupDrawingContext::DrawPath(const MarkupPathPoints* pPath, CKitMarkupBrush* pFill,
                                        const MarkupStrokeStyle* pStroke) {
    if (m_pDeviceContext) m_pDeviceContext->DrawPath(pPath, pStroke, pFill);
}

MarkupSize CKitMarkupDrawingContext::GetTextExtent(const wchar_t* lpszText, int nLength) {
    return m_pDeviceContext ? m_pDeviceContext->GetTextExtent(lpszText, nLength) : MarkupSize();
}

void CKitMarkupDrawingContext::SetTextColor(CKitMarkupBrush* pBrush) {
    if (m_pDeviceContext) m_pDeviceContext->SetTextColor(pBrush);
}

// The handle is borrowed from the device context object and stays valid only as long as its owner
// keeps it open.
HDC__* CKitMarkupDrawingContext::GetDC() { return m_pDeviceContext ? m_pDeviceContext->GetDC() : nullptr; }

void CKitMarkupDrawingContext::ReleaseDC(HDC__* hDC) {
    if (m_pDeviceContext) m_pDeviceContext->ReleaseDC(hDC);
}
