// FramePaintManager.cpp: the skin-picture frame painter — region, borders,
// caption, caption buttons, caption text and metrics. The arithmetic is
// FrameMath.cpp; the system-colour painter is SystemFrameTheme.cpp.
#include "toolkit/commandbars/themes/FramePaintManager.h"

#include <algorithm>
#include <vector>

#include "platform/app/FrameIds.h"
#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/FrameMath.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

// A value RGB() cannot produce, because its high byte is always zero. It can therefore stand for a
// missing colour without clashing with a real one, white included.
const COLORREF kUnset = COLORREF(-1);
// The key colour handed to DrawPartClipped for skin pictures that have see-through pixels.
const COLORREF kMagenta = RGB(255, 0, 255);

} // namespace

// The colours start as unset, so a paint before RefreshMetrics skips the borders and takes the
// caption text colours from the system. pPaintManager may be null; RefreshMetrics then leaves out
// the ClearType and font choices.
CKitFramePaintManager::CKitFramePaintManager(CKitPaintManager* pPaintManager)
    : m_bFrameStatusBar(FALSE), m_bRoundedCornersAlways(FALSE), m_nFrameCaptionHeight(17),
      m_clrFrameCaptionTextActive(kUnset), m_clrFrameCaptionTextInActive(kUnset),
      m_clrFrameCaptionTextActiveTitle(kUnset), m_pPaintManager(pPaintManager), m_bFlatFrame(FALSE)
{
    std::fill(std::begin(m_clrFrameBorderActive), std::end(m_clrFrameBorderActive), kUnset);
    std::fill(std::begin(m_clrFrameBorderInactive), std::end(m_clrFrameBorderInactive), kUnset);
}

CKitFramePaintManager::~CKitFramePaintManager() = default;

HICON AFXAPI CKitFramePaintManager::GetFrameSmallIcon(CWnd* pWnd)
{
    // The leading :: reaches the free function of the same name. Without it the method would call
    // itself.
    return ::GetFrameSmallIcon(pWnd);
}

// ---- region ----

HRGN CKitFramePaintManager::CalcFrameRegion(CKitCommandBarsFrameHook* pHook, int cx, int cy)
{
    CWnd* pSite = pHook != nullptr ? pHook->GetSite() : nullptr;
    // No region is made for a maximised or empty window or when there is no site, so callers must
    // be ready for a null handle.
    if (pSite == nullptr || (pSite->GetStyle() & WS_MAXIMIZE) != 0 || cx <= 0 || cy <= 0)
        return nullptr;
    int nStatusHeight = 0;
    const bool statusBar = pHook->GetStatusBarRect(&nStatusHeight) != FALSE;
    // Whether the bottom corners are rounded too depends on the border width, the always-rounded
    // setting and the presence of a status bar.
    const std::vector<framemath::Rect> rects = framemath::FrameRegionRects(
        cx, cy, framemath::RoundsBottom(pHook->GetBorderWidth(), m_bRoundedCornersAlways != FALSE, statusBar));

    // RGNDATA is a header followed directly by the rectangles, so both go in one buffer. With 32
    // bytes of header and 16 per rectangle, five rectangles need 112 bytes.
    const size_t size = sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT);
    std::vector<BYTE> data(size);
    auto* pData = reinterpret_cast<RGNDATA*>(data.data());
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    pData->rdh.nCount = static_cast<DWORD>(rects.size());
    pData->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    pData->rdh.rcBound = {0, 0, cx, cy};
    auto* pRects = reinterpret_cast<RECT*>(pData->Buffer);
    for (size_t i = 0; i < rects.size(); ++i)
        pRects[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    // Each successful call creates a new GDI region and keeps no copy of the handle, so it belongs
    // to the caller.
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(size), pData);
}

// ---- frame ----

void CKitFramePaintManager::FillIfSet(CDC* pDC, CRect rc, COLORREF clr)
{
    // A colour the skin lacks leaves its part undrawn rather than painting
    // whatever background colour the DC held last.
    if (clr != kUnset && rc.right > rc.left && rc.bottom > rc.top)
        pDC->FillSolidRect(rc, clr);
}

// Draws one state of a named skin picture into rcDest and does nothing if the skin lacks it.
// Callers can thus name optional parts without testing first.
void AFXAPI CKitFramePaintManager::DrawSkinPart(CDC* pDC, LPCWSTR lpszName, CRect rcDest, int nState, int nStates,
    CRect rcMargins, BOOL bTransparent)
{
    CKitResourceImage* pImage = LoadGlobalResourceImage(lpszName);
    if (pImage == nullptr || rcDest.IsRectEmpty())
        return;
    const CRect rcSrc = pImage->GetStateRect(nState, nStates);
    if (bTransparent)
        pImage->DrawPartClipped(pDC, rcDest, rcSrc, rcMargins, kMagenta);
    else
        pImage->DrawPart(pDC, rcDest, rcSrc, rcMargins);
}

// Derives the frame's thickness from where the client area really lies, so borders follow the
// window's current state and not a system metric.
CKitFramePaintManager::FrameMeasures CKitFramePaintManager::Measure(CKitCommandBarsFrameHook* pHook) const
{
    FrameMeasures m;
    HWND hWnd = pHook->GetSiteHwnd();
    CRect rcWindow, rcClient;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // Both rectangles are in screen coordinates by now; subtracting the window's corner gives the
    // coordinates used for painting. With the window at x 100 and the client area at 108, the left
    // border is 8.
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    m.rc = CRect(0, 0, rcWindow.Width(), rcWindow.Height());
    m.border = rcClient.left;
    m.bottomBorder = m.rc.bottom - rcClient.bottom;
    m.topBorder = pHook->GetBorderWidth();
    m.captionBottom = m.rc.top + pHook->GetCaptionHeight();
    int s = 0;
    // The status height stays 0 unless the frame is set to include the status bar and the hook
    // reports one. The painting methods take 0 to mean there is no status strip.
    if (m_bFrameStatusBar && pHook->GetStatusBarRect(&s))
        m.statusHeight = s;
    m.bActive = pHook->IsActive();
    m.bMaximized = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
    return m;
}

void CKitFramePaintManager::DrawBorders(CDC* pDC, const FrameMeasures& m, BOOL bFlat)
{
    const COLORREF* B = m.bActive ? m_clrFrameBorderActive : m_clrFrameBorderInactive;
    const CRect& rc = m.rc;
    // Side bands stop above the status strip, with one more pixel for the bottom line. For a
    // bottom of 600, a caption ending at 30 and a 22 px strip the height is 547, so they end at
    // 577.
    const int sideHeight = m.statusHeight > 0 ? rc.bottom - m.captionBottom - m.statusHeight - 1
                                              : rc.bottom - m.captionBottom;
    for (const framemath::BorderBand& band : framemath::SideBorderBands(m.border, bFlat != FALSE)) {
        const int height = band.toBottom ? rc.bottom - m.captionBottom : sideHeight;
        // The right band mirrors the left one. In a window 800 wide, offset 1 and width 2 give 1
        // to 3 on the left and 797 to 799 on the right.
        const int left = rc.left + band.offset, right = rc.right - band.offset - band.width;
        FillIfSet(pDC, CRect(left, m.captionBottom, left + band.width, m.captionBottom + height), B[band.colour]);
        FillIfSet(pDC, CRect(right, m.captionBottom, right + band.width, m.captionBottom + height), B[band.colour]);
    }
    FillIfSet(pDC, CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), m.bActive && m.bMaximized ? B[3] : B[0]);
    const int bb = m.bottomBorder;
    // A bottom border of one pixel is already covered by the line just drawn; going on would give
    // the fills below nothing to cover.
    if (bb <= 1)
        return;
    if (!bFlat) {
        FillIfSet(pDC, CRect(rc.left + 1, rc.bottom - bb, rc.right - 1, rc.bottom - 1), B[3]);
    } else {
        // The flat look splits the bottom border. With a height of 8 and a bottom of 600, row 592
        // takes B[3] between the side borders, rows 593 to 598 take B[2], and row 599 keeps the
        // outer line.
        FillIfSet(pDC, CRect(rc.left + m.border, rc.bottom - bb, rc.right - m.border, rc.bottom - bb + 1), B[3]);
        FillIfSet(pDC, CRect(rc.left + 1, rc.bottom - bb + 1, rc.right - 1, rc.bottom - 1), B[2]);
    }
}

// Draws icon, buttons and title in that order. The title comes last because its rectangle depends
// on the icon's width and on the leftmost visible button.
void CKitFramePaintManager::DrawCaptionContents(CDC* pDC, CKitCommandBarsFrameHook* pHook, const FrameMeasures& m)
{
    CWnd* pSite = pHook->GetSite();
    const int t = m.topBorder, H = pHook->GetCaptionHeight();
    CRect rcText(7, m.rc.top + t, m.rc.right, m.captionBottom - 3);

    HICON hIcon = GetFrameSmallIcon(pSite);
    if (hIcon != nullptr) {
        const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
        const int y = framemath::CaptionIconTop(t, H, cy);
        // A right-to-left DC would mirror the icon's picture.
        const DWORD layout = ::GetLayout(pDC->m_hDC);
        // GetLayout reports failure as GDI_ERROR, which has every bit set and would pass for
        // right-to-left without the first test.
        const BOOL bRtl = layout != GDI_ERROR && (layout & LAYOUT_RTL) != 0;
        if (bRtl)
            ::SetLayout(pDC->m_hDC, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
        ::DrawIconEx(pDC->m_hDC, 7, y, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        if (bRtl)
            ::SetLayout(pDC->m_hDC, layout);
        // The icon starts at 7 and 5 px of space follow it: a 16 px icon ends at 23 and the text
        // starts at 28. Without an icon the text starts at 7.
        rcText.left = cx + 12;
    }

    int right = m.rc.right;
    CKitControls* pButtons = pHook->GetCaptionButtons();
    for (int i = 0; pButtons != nullptr && i < pButtons->GetCount(); ++i) {
        CKitControl* pButton = pButtons->GetAt(i);
        if (!pButton->IsVisible())
            continue;
        // Buttons of an inactive frame are passed as disabled, whatever their own state.
        DrawFrameCaptionButton(pDC, pButton->GetRect(), pButton->GetId(), pButton->GetSelected(),
            pButton->GetPressed(), pButton->GetEnabled() && m.bActive);
        // Taking the minimum makes the result independent of the order of the buttons. Hidden ones
        // were skipped above, so the title may use their space.
        right = std::min<int>(right, pButton->GetRect().left);
    }
    rcText.right = right - m.border;
    DrawCaptionText(pDC, rcText, pSite, m.bActive);
}

void CKitFramePaintManager::DrawFrame(CDC* pDC, CKitCommandBarsFrameHook* pHook)
{
    const FrameMeasures m = Measure(pHook);
    const CRect& rc = m.rc;
    const int b = m.border, t = m.topBorder;
    const int state = m.bActive ? 0 : 1;
    // The borders go first; the status strip edges and corner pictures further down are painted
    // over parts of them.
    DrawBorders(pDC, m, m_bFlatFrame);

    const CRect rcCaption(rc.left, rc.top, rc.right, m.captionBottom);
    const CRect rcMargins(0, 5, 0, 3);
    // There are two cases. Either the caption is composed here in full, or the code paints just
    // the outer strips and the hook adds its own edges through DrawRibbonFrameEdges.
    if (pHook->IsCaptionDrawnByHook()) {
        CKitBufferDC dc(pDC->m_hDC, rcCaption);
        // A part the skin has no picture for shows what the window had there.
        ::BitBlt(dc.m_hDC, 0, 0, rcCaption.Width(), rcCaption.Height(), pDC->m_hDC, 0, 0, SRCCOPY);
        CKitResourceImage* pLeft = LoadGlobalResourceImage(L"FRAMETOPLEFT");
        CKitResourceImage* pRight = LoadGlobalResourceImage(L"FRAMETOPRIGHT");
        // A missing corner picture counts as 0 wide, so the centre piece stretches to that side of
        // the window and leaves no gap.
        const int leftWidth = pLeft != nullptr ? pLeft->GetExtent().cx : 0;
        const int rightWidth = pRight != nullptr ? pRight->GetExtent().cx : 0;
        DrawSkinPart(&dc, L"FRAMETOPLEFT", CRect(rc.left, rc.top, rc.left + leftWidth, m.captionBottom), state, 2,
            rcMargins);
        DrawSkinPart(&dc, L"FRAMETOPRIGHT", CRect(rc.right - rightWidth, rc.top, rc.right, m.captionBottom), state,
            2, rcMargins);
        DrawSkinPart(&dc, L"FRAMETOPCENTER",
            CRect(rc.left + leftWidth, rc.top, rc.right - rightWidth, m.captionBottom), state, 2, rcMargins);
        DrawCaptionContents(&dc, pHook, m);
        // The flat look's line occupies the last caption row between the side borders. It follows
        // the caption contents so that the background pieces cannot cover it.
        if (m_bFlatFrame) {
            const COLORREF* B = m.bActive ? m_clrFrameBorderActive : m_clrFrameBorderInactive;
            FillIfSet(&dc, CRect(rc.left + b, m.captionBottom - 1, rc.right - b, m.captionBottom), B[3]);
        }
    } else {
        if (CKitResourceImage* pImage = LoadGlobalResourceImage(L"FRAMETOPLEFT")) {
            CRect rcSrc = pImage->GetStateRect(state, 2);
            // The source is cut to its outer b columns and drawn b wide, so the border strip is
            // not squeezed horizontally. The right picture is cut from its other end for the same
            // reason.
            rcSrc.right = rcSrc.left + b;
            pImage->DrawPart(pDC, CRect(rc.left, rc.top, rc.left + b, m.captionBottom), rcSrc, rcMargins);
        }
        if (CKitResourceImage* pImage = LoadGlobalResourceImage(L"FRAMETOPRIGHT")) {
            CRect rcSrc = pImage->GetStateRect(state, 2);
            rcSrc.left = rcSrc.right - b;
            pImage->DrawPart(pDC, CRect(rc.right - b, rc.top, rc.right, m.captionBottom), rcSrc, rcMargins);
        }
        if (CKitResourceImage* pImage = LoadGlobalResourceImage(L"FRAMETOPCENTER")) {
            CRect rcSrc = pImage->GetStateRect(state, 2);
            // Just the top t rows of the centre picture are used, at their own height; the rest of
            // the caption area is left alone.
            rcSrc.bottom = rcSrc.top + t;
            pImage->DrawPart(pDC, CRect(rc.left + b, rc.top, rc.right - b, rc.top + t), rcSrc, CRect(0, 0, 0, 0));
        }
        pHook->DrawRibbonFrameEdges(pDC);
    }

    const int bb = m.bottomBorder, s = m.statusHeight;
    if (s > 0) {
        // The strip's side edges sit directly above the bottom border: for a bottom of 600, a
        // border of 8 and a status height of 22 they cover 570 to 592.
        const int top = rc.bottom - bb - s, bottom = rc.bottom - bb;
        // The edges begin 1 px inside the window, so the outermost border line stays visible.
        // Source and target are both b - 1 wide, which avoids horizontal scaling.
        if (!m_bFlatFrame) {
            if (CKitResourceImage* pImage = LoadGlobalResourceImage(L"STATUSBARLIGHT"))
                pImage->DrawPart(pDC, CRect(rc.left + 1, top, rc.left + b, bottom),
                    CRect(0, 0, b - 1, pImage->GetExtent().cy), CRect(0, 0, 0, 0));
            if (CKitResourceImage* pImage = LoadGlobalResourceImage(L"STATUSBARDARK"))
                pImage->DrawPart(pDC, CRect(rc.right - b, top, rc.right - 1, bottom),
                    CRect(0, 0, b - 1, pImage->GetExtent().cy), CRect(0, 0, 0, 0));
        } else {
            const COLORREF* B = m.bActive ? m_clrFrameBorderActive : m_clrFrameBorderInactive;
            FillIfSet(pDC, CRect(rc.left + 1, top, rc.left + b, bottom + 1), B[2]);
            FillIfSet(pDC, CRect(rc.right - b, top, rc.right - 1, bottom + 1), B[2]);
            if (bb > 1) {
                // A B[3] line marks the border column nearest the client area on both sides. It
                // comes after the B[2] fill, which would otherwise cover it.
                FillIfSet(pDC, CRect(rc.left + b - 1, top, rc.left + b, top + s), B[3]);
                FillIfSet(pDC, CRect(rc.right - b, top, rc.right - b + 1, top + s), B[3]);
            }
        }
    }

    // Corner pictures come last, over borders and status strip, at their natural size. A border of
    // 3 px or less gets none, and a missing picture skips that corner alone.
    if ((s > 0 || m_bRoundedCornersAlways) && b > 3) {
        for (int corner = 0; corner < 2; ++corner) {
            LPCWSTR name = corner == 0 ? L"FRAMEBOTTOMLEFT" : L"FRAMEBOTTOMRIGHT";
            CKitResourceImage* pImage = LoadGlobalResourceImage(name);
            if (pImage == nullptr)
                continue;
            const CRect rcSrc = pImage->GetStateRect(state, 2);
            const int x = corner == 0 ? rc.left : rc.right - rcSrc.Width();
            pImage->DrawPartClipped(pDC, CRect(x, rc.bottom - rcSrc.Height(), x + rcSrc.Width(), rc.bottom), rcSrc,
                CRect(0, 0, 0, 0), kMagenta);
        }
    }
}

// ---- caption buttons ----

void CKitFramePaintManager::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
    BOOL bEnabled)
{
    const int state = framemath::CaptionButtonState(bSelected != FALSE, bPressed != FALSE, bEnabled != FALSE);
    const int sizeClass = framemath::CaptionButtonSizeClass(rc.Width());
    const wchar_t* kind = framemath::CaptionButtonKind(static_cast<unsigned>(nId));

    // A button at rest has no background and shows the glyph over the caption. The background
    // picture is looked up by the button's kind first, then under the common name.
    if (bSelected || bPressed) {
        CString strName;
        strName.Format(L"FRAMECAPTION%sBUTTON", kind);
        CKitResourceImage* pBack = LoadGlobalResourceImage(strName);
        if (pBack == nullptr)
            pBack = LoadGlobalResourceImage(L"FRAMECAPTIONBUTTON");
        // The pushed picture needs both flags. While a button is pressed without being selected it
        // shows the hot picture instead.
        if (pBack != nullptr)
            pBack->DrawPartClipped(pDC, rc, pBack->GetStateRect(bSelected && bPressed ? 1 : 0, 2), CRect(3, 3, 3, 3),
                kMagenta);
    }

    CString strGlyph;
    // The glyph's name joins the button's kind with a size class taken from the button's width, so
    // a skin can supply a picture for each size.
    strGlyph.Format(L"FRAMECAPTION%s%i", kind, sizeClass);
    CKitResourceImage* pGlyph = LoadGlobalResourceImage(strGlyph);
    if (pGlyph == nullptr)
        return;
    // Glyph pictures hold five states, background pictures two. The glyph keeps its own size and
    // is centred in the button.
    const CRect rcSrc = pGlyph->GetStateRect(state, 5);
    const int x = framemath::Centre(rc.left, rc.right, rcSrc.Width());
    const int y = framemath::Centre(rc.top, rc.bottom, rcSrc.Height());
    pGlyph->DrawPartClipped(pDC, CRect(x, y, x + rcSrc.Width(), y + rcSrc.Height()), rcSrc, CRect(0, 0, 0, 0),
        kMagenta);
}

// ---- caption text ----

void CKitFramePaintManager::DrawCaptionText(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive)
{
    HWND hWnd = pSite != nullptr ? pSite->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return;
    // The text is requested from DefWindowProcW directly, so the window's own procedure and any
    // subclass do not see or answer these messages.
    const int length = static_cast<int>(::DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(size_t(length) + 1, L'\0');
    ::DefWindowProcW(hWnd, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(text.data()));
    // The reported length may exceed the real one, and the buffer also holds the terminator.
    // Cutting at the first null keeps both out of the string that TitleSplit examines.
    text.resize(wcslen(text.c_str()));

    // A colour the skin lacks would draw in whatever colour the DC held;
    // the system's caption text colours keep the title readable instead.
    COLORREF clrText = bActive ? m_clrFrameCaptionTextActive : m_clrFrameCaptionTextInActive;
    if (clrText == kUnset)
        clrText = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    // An inactive frame gives both parts the same colour, so a split title looks uniform there.
    COLORREF clrTitle = bActive ? m_clrFrameCaptionTextActiveTitle : clrText;
    if (clrTitle == kUnset)
        clrTitle = clrText;

    CKitFontDC font(pDC, m_fntFrameCaption.GetFont());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT;

    int split = -1;
    auto* pFrame = dynamic_cast<CFrameWnd*>(pSite);
    // The split is tried for frames that put the document title in the caption. Right-to-left
    // windows are left out and draw the text in one piece, since the second part is placed to the
    // right of the first.
    if (pFrame != nullptr && (pFrame->m_dwFrameStyle & FWS_PREFIXTITLE) != 0
        && (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) == 0)
        split = framemath::TitleSplit(text, std::wstring(pFrame->GetTitle().GetString()));

    pDC->SetTextColor(clrText);
    if (split < 0) {
        CRect rcDraw = rc;
        ::DrawTextW(pDC->m_hDC, text.c_str(), -1, &rcDraw, format);
    } else {
        CRect rcDraw = rc;
        ::DrawTextW(pDC->m_hDC, text.c_str(), split, &rcDraw, format);
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->m_hDC, text.c_str(), split, &size);
        CRect rcTitle = rc;
        // The second part starts 2 px after the measured end of the first: a text area from 28 and
        // a first part 120 wide put it at 150.
        rcTitle.left = rc.left + size.cx + 2;
        // With less than about 5 px left there is no room even for an ellipsis, so the second part
        // is dropped.
        if (rcTitle.left < rc.right - 5) {
            pDC->SetTextColor(clrTitle);
            ::DrawTextW(pDC->m_hDC, text.c_str() + split, -1, &rcTitle, format);
        }
    }
    pDC->SetBkMode(oldMode);
}

// ---- metrics ----

void CKitFramePaintManager::RefreshMetrics()
{
    m_nFrameCaptionHeight = std::max(::GetSystemMetrics(SM_CYCAPTION), 17);
    CKitResourceImages* pImages = GetGlobalResourceImages();
    // The number in the key is the index that DrawBorders uses as B[0] to B[3]. A key the skin
    // does not define is expected to come back as the unset value FillIfSet tests for.
    for (int i = 0; i < 4; ++i) {
        CString strKey;
        strKey.Format(L"BorderActive%d", i);
        m_clrFrameBorderActive[i] = pImages->GetColor(L"Window", strKey);
        strKey.Format(L"BorderInactive%d", i);
        m_clrFrameBorderInactive[i] = pImages->GetColor(L"Window", strKey);
    }
    m_clrFrameCaptionTextActiveTitle = pImages->GetColor(L"Window", L"CaptionTextActiveTitle");
    m_clrFrameCaptionTextInActive = pImages->GetColor(L"Window", L"CaptionTextInActive");
    m_clrFrameCaptionTextActive = pImages->GetColor(L"Window", L"CaptionTextActive");
    m_bFlatFrame = pImages->GetImageInt(L"Window", L"FlatFrame", 0) != 0;

    // A font set by the application is kept. The test comes after the colours and the flat
    // setting, so those are refreshed in either case.
    if (!m_fntFrameCaption.IsStandardValue() && m_fntFrameCaption.GetSafeHandle() != nullptr)
        return;
    NONCLIENTMETRICSW ncm = {};
    // SystemParametersInfo requires the structure's size to be filled in before the call.
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONTW lf = ncm.lfCaptionFont;
    lf.lfWeight = FW_NORMAL;
    if (m_pPaintManager != nullptr && m_pPaintManager->m_bClearTypeTextQuality && IsWindowsXPOrLater())
        lf.lfQuality = CLEARTYPE_QUALITY;
    // The Office font is used when it is wanted, named and installed; otherwise the system caption
    // face stays. The copy stops one short of the array, leaving room for the terminator.
    if (m_pPaintManager != nullptr && m_pPaintManager->m_bUseOfficeFont
        && !m_pPaintManager->m_strOfficeFont.IsEmpty() && FontExists(m_pPaintManager->m_strOfficeFont))
        wcsncpy(lf.lfFaceName, m_pPaintManager->m_strOfficeFont, LF_FACESIZE - 1);
    // Negative heights give the character size, so the smaller number is the larger font: -9 is
    // raised to -11 while -15 stays.
    lf.lfHeight = std::min<LONG>(lf.lfHeight, -11);
    lf.lfCharSet = CKitResourceManager::Instance()->GetFontCharset();
    m_fntFrameCaption.SetStandardFont(&lf);
}
