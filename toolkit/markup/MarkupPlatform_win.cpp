// MarkupPlatform_win.cpp: the markup runtime's window-system side: host
// invalidation, capture, cursors, the default font and the font cache, the
// drawing context's device handles, the context's tooltip context and image
// manager.
#include "toolkit/markup/MarkupPlatform.h"

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstring>

#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/ToolInfo.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupGdiPlus.h"
#include "toolkit/markup/MarkupValues.h"

// MarkupInvalidateHost hands a MarkupRect pointer on as a RECT pointer, so a change of size has to
// stop the build. The asserts compare sizes only; the order of the fields must be kept by hand.
static_assert(sizeof(MarkupRect) == sizeof(RECT), "MarkupRect is laid out as RECT");
static_assert(sizeof(MarkupSize) == sizeof(SIZE), "MarkupSize is laid out as SIZE");
static_assert(sizeof(MarkupPointI) == sizeof(POINT), "MarkupPointI is laid out as POINT");

// ---------------------------------------------------------------------------
// Window-system calls

void MarkupInvalidateHost(HWND hWnd, const MarkupRect* pRect) {
    // Given a null window, InvalidateRect would invalidate all windows on the screen. The
    // notification below is sent, not posted, so the host has handled it before this function
    // returns.
    if (!hWnd) return;
    ::InvalidateRect(hWnd, reinterpret_cast<const RECT*>(pRect), FALSE);
    ::SendMessageW(hWnd, kMarkupRedrawMessage, 0, 0);
}

void MarkupSetCapture(HWND hWnd) {
    if (hWnd) ::SetCapture(hWnd);
}

void MarkupReleaseCapture() { ::ReleaseCapture(); }

void MarkupTrackMouseLeave(HWND hWnd) {
    if (!hWnd) return;
    // A leave request is used up once the leave message has been delivered, so it must be made
    // again after the mouse comes back.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hWnd, 0};
    ::TrackMouseEvent(&track);
}

// The high bit of the result marks a pressed key, which makes the value negative. The state
// belongs to the message being handled, not to the keyboard at this instant.
bool MarkupIsShiftPressed() { return ::GetKeyState(VK_SHIFT) < 0; }
void MarkupSetArrowCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }
// A null handle removes the cursor from the screen.
void MarkupSetCursor(HICON hCursor) { ::SetCursor(hCursor); }
// System cursors are shared, so the caller must not destroy the handle.
HICON MarkupLoadSystemCursor(int nCursorId) { return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(nCursorId)); }

void MarkupDeleteFont(HFONT hFont) {
    if (hFont) ::DeleteObject(hFont);
}

void MarkupStartGdiPlus(bool bStart) { StartMarkupGdiPlus(bStart); }

void MarkupDeleteDC(HDC hDC) {
    if (hDC) ::DeleteDC(hDC);
}

void MarkupReleaseImageManager(CKitImageManager* pImageManager) {
    if (pImageManager) pImageManager->InternalRelease();
}

CKitMarkupDrawingContext* MarkupCreateDrawingContext(CKitMarkupContext* pContext) {
    return new CKitMarkupDrawingContext(pContext);
}

tagLOGFONTW* MarkupCreateDefaultFont() {
    // The platform's 500-byte form of the metrics, without the padded border width.
    NONCLIENTMETRICSW metrics = {};
    // The padded border width is the last member, so its offset is the size of the structure
    // without it. The system checks cbSize and fails on a size it does not know; the zeroed
    // metrics then give a font description of zeros instead of random bytes.
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    // This is a description, not a font handle. It comes from plain operator new, matching the
    // plain operator delete in MarkupFreeDefaultFont.
    auto* pFont = static_cast<LOGFONTW*>(::operator new(sizeof(LOGFONTW)));
    *pFont = metrics.lfMessageFont;
    // The character set of the system's message font is replaced by the one the resource manager
    // has chosen.
    pFont->lfCharSet = CKitResourceManager::Instance()->GetFontCharset();
    return pFont;
}

void MarkupFreeDefaultFont(tagLOGFONTW* pFont) { ::operator delete(pFont); }

// ---------------------------------------------------------------------------
// The context's tooltip context, made by the controls

namespace {
// All pointers start null. Until services are set, creation returns null and the destroy and
// filter calls do nothing.
MarkupTooltipServices g_tooltipServices = {};
}  // namespace

void MarkupSetTooltipServices(const MarkupTooltipServices& services) { g_tooltipServices = services; }

CKitMarkupContext::CTooltipContext* MarkupCreateTooltipContext(CKitMarkupContext* pContext) {
    return g_tooltipServices.pfnCreate ? g_tooltipServices.pfnCreate(pContext) : nullptr;
}

void MarkupDestroyTooltipContext(CKitMarkupContext::CTooltipContext* pTooltipContext) {
    // The table in force now does the destroying, so replacing the services while a tooltip
    // context is alive would hand it to functions that did not create it.
    if (pTooltipContext && g_tooltipServices.pfnDestroy) g_tooltipServices.pfnDestroy(pTooltipContext);
}

void MarkupFilterTooltipMessage(CKitMarkupContext::CTooltipContext* pTooltipContext, HWND hWnd, unsigned message,
                                uintptr_t wParam, intptr_t lParam) {
    if (!pTooltipContext || !hWnd || !g_tooltipServices.pfnFilterMessage) return;
    g_tooltipServices.pfnFilterMessage(pTooltipContext, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Context members that need the window system

intptr_t CKitMarkupContext::OnToolHitTest(const MarkupPointI&, tagTOOLINFOW* pToolInfo) {
    // The point is not used; the element comes from FindToolTipElement. Its address serves as both
    // tool id and hit code, so another element gives another code, and -1 means no tool.
    CKitMarkupInputElement* pElement = FindToolTipElement();
    if (!pElement) return -1;
    auto* pText = MarkupCast<CKitMarkupString>(pElement->GetValue(CKitMarkupInputElement::m_pToolTipProperty));
    MarkupRect rc = GetClientBoundingRect(pElement);
    const RECT rect{rc.left, rc.top, rc.right, rc.bottom};
    KitFillToolInfo(pToolInfo, m_hWndHost, rect, reinterpret_cast<UINT_PTR>(pElement), pText->GetValue());
    return reinterpret_cast<intptr_t>(pElement);
}

CKitImageManager* CKitMarkupContext::GetImageManager() const {
    // The pointer is borrowed: no reference is added. Setting null brings back the shared manager.
    return m_pImageManager ? m_pImageManager : CKitImageManager::Instance();
}

void CKitMarkupContext::SetImageManager(CKitImageManager* pImageManager) {
    if (pImageManager == m_pImageManager) return;
    // The new manager is referenced before the old one is released, so it survives even if the old
    // one held the last other reference to it.
    if (pImageManager) pImageManager->InternalAddRef();
    MarkupReleaseImageManager(m_pImageManager);
    m_pImageManager = pImageManager;
}

// The description is copied, so the caller's structure may go away; GetFont compares later
// requests with this copy.
CKitMarkupFont::CKitMarkupFont(CKitMarkupContext* pContext, HFONT hFont, const LOGFONTW* pLogFont)
    : m_pContext(pContext), m_hFont(hFont), m_pLogFont(static_cast<LOGFONTW*>(::operator new(sizeof(LOGFONTW)))) {
    *m_pLogFont = *pLogFont;
}

// Fonts are shared within a context through a linked list. Fields left out of the comparison, such
// as lfCharSet, do not lead to a new font. Face names are compared with case, so "Arial" and
// "arial" get separate entries.
CKitMarkupFont* CKitMarkupContext::GetFont(const LOGFONTW* pLogFont) {
    for (CKitMarkupFont* p = m_pFirstFont; p; p = p->m_pNextFont) {
        const LOGFONTW& f = *p->GetLogFont();
        if (f.lfHeight == pLogFont->lfHeight && f.lfWeight == pLogFont->lfWeight && f.lfItalic == pLogFont->lfItalic &&
            f.lfQuality == pLogFont->lfQuality && f.lfEscapement == pLogFont->lfEscapement &&
            f.lfOrientation == pLogFont->lfOrientation && wcscmp(f.lfFaceName, pLogFont->lfFaceName) == 0) {
            // A hit adds a reference for the caller, who has to release it.
            p->AddRef();
            return p;
        }
    }
    // A miss goes to the tail. The conditional below is an assignable expression: it picks the
    // last font's link or, in an empty list, the head.
    auto* pFont = new CKitMarkupFont(this, ::CreateFontIndirectW(pLogFont), pLogFont);
    (m_pLastFont ? m_pLastFont->m_pNextFont : m_pFirstFont) = pFont;
    m_pLastFont = pFont;
    return pFont;
}

// ---------------------------------------------------------------------------
// Drawing context construction

CKitMarkupDrawingContext::CKitMarkupDrawingContext(CKitMarkupContext* pContext)
    : m_hDC(::CreateCompatibleDC(nullptr)), m_bOwnsHandle(true) {
    // One memory device context serves for both output and attributes, and it is marked as owned
    // by this object.
    m_hAttribDC = m_hDC;
    Initialize(pContext);
}

CKitMarkupDrawingContext::CKitMarkupDrawingContext(CKitMarkupContext* pContext, HDC hDC, HDC hAttribDC)
    : m_hDC(hDC), m_hAttribDC(hAttribDC ? hAttribDC : hDC) {
    Initialize(pContext);
}

void CKitMarkupDrawingContext::Initialize(CKitMarkupContext* pContext) {
    // Without a context the GDI+ device is chosen, just as when the context has GDI+ enabled.
    if (!pContext || pContext->IsGdiPlusEnabled()) {
        m_pDeviceContext = CreateMarkupGdiPlusDeviceContext(m_hDC, m_hAttribDC);
    } else {
        m_pDeviceContext = new CKitMarkupDeviceContext(m_hDC, m_hAttribDC);
    }
    m_pFont = nullptr;
    RefreshClipBox();
    // Transparent mode keeps text output from filling the background behind the letters.
    if (m_hDC) ::SetBkMode(m_hDC, TRANSPARENT);
}
