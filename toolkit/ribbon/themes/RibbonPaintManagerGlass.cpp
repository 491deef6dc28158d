// RibbonPaintManagerGlass.cpp: the ribbon painter on the glass the system
// composes over a frame (the frame hook in composition mode): which parts of
// a ribbon lie on it (its caption band, and a flat frame's tab row), the
// window's icon kept opaque there, the title and header texts drawn with the
// system's glow, and a tab row on glass. Glass shows through black pixels
// whose alpha is 0, so what must stay visible carries alpha 255.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/ribbon/themes/RibbonPaintManager.h"

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DibCanvas.h"
#include "toolkit/drawing/WinThemeWrapper.h"
#include "toolkit/ribbon/KitRibbonBar.h"

namespace {

// Whether any pixel of the icon's colour picture carries alpha.
BOOL IconHasAlpha(HICON hIcon)
{
    ICONINFO info = {};
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return FALSE;
    BOOL bAlpha = FALSE;
    BITMAP bm = {};
    if (info.hbmColor != nullptr && ::GetObjectW(info.hbmColor, sizeof(bm), &bm) == sizeof(bm) && bm.bmBitsPixel == 32
        && bm.bmWidth > 0 && bm.bmHeight > 0) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = bm.bmWidth;
        bmi.bmiHeader.biHeight = -bm.bmHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
        HDC hScreen = ::GetDC(nullptr);
        if (::GetDIBits(hScreen, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bmi, DIB_RGB_COLORS)
            != 0)
            for (uint32_t v : pixels)
                if ((v & 0xFF000000u) != 0) {
                    bAlpha = TRUE;
                    break;
                }
        ::ReleaseDC(nullptr, hScreen);
    }
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return bAlpha;
}

// The icon drawn so that its pixels carry alpha 255: over the background,
// with the pixels its mask keeps made opaque.
void DrawIconOpaque(HDC hDC, CRect rc, HICON hIcon)
{
    const int cx = rc.Width(), cy = rc.Height();
    CKitDibCanvas picture(cx, cy), mask(cx, cy);
    if (cx <= 0 || cy <= 0 || !picture.IsValid() || !mask.IsValid()) {
        ::DrawIconEx(hDC, rc.left, rc.top, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        return;
    }
    ::BitBlt(picture.Handle(), 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    ::DrawIconEx(picture.Handle(), 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    ::PatBlt(mask.Handle(), 0, 0, cx, cy, WHITENESS);
    ::DrawIconEx(mask.Handle(), 0, 0, hIcon, cx, cy, 0, nullptr, DI_MASK);
    ::GdiFlush();
    for (size_t i = 0; i < picture.Count(); ++i)
        if ((mask.Pixels()[i] & 0x00FFFFFFu) == 0)  // black in the mask: the icon's own pixel
            picture.Pixels()[i] |= 0xFF000000u;
    ::BitBlt(hDC, rc.left, rc.top, cx, cy, picture.Handle(), 0, 0, SRCCOPY);
}

BOOL IsOlderThanVista()
{
    return LOBYTE(LOWORD(::GetVersion())) < 6;
}

} // namespace

BOOL CKitRibbonPaintManager::IsRectOnGlass(CKitCommandBar* pBar, CRect rc) const
{
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(pBar);
    CKitCommandBarsFrameHook* pHook = pRibbon != nullptr ? pRibbon->GetFrameHook() : nullptr;
    if (pHook == nullptr || !pHook->IsDwmEnabled())
        return FALSE;
    CRect rcGlass = pRibbon->GetCaptionRect();
    if (m_nFlatFrame != 0 && !pRibbon->GetTabRowRect().IsRectEmpty())
        rcGlass.bottom = std::max(rcGlass.bottom, pRibbon->GetTabRowRect().bottom);
    CRect rcMeet;
    return rcMeet.IntersectRect(rcGlass, rc);
}

BOOL CKitRibbonPaintManager::IsControlOnGlass(CKitControl* pControl) const
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (IsRectOnGlass(pBar, pControl->GetRect()))
        return TRUE;
    // Any other bar docked at the top of a composed frame is on glass as a
    // whole; the ribbon only where its band is.
    return pBar != nullptr && !pBar->IsRibbonBar() && pBar->IsOnThemedFrame();
}

void CKitRibbonPaintManager::DrawFrameIcon(CDC* pDC, CKitCommandBar* pBar, CRect rc, HICON hIcon)
{
    if (hIcon != m_hCachedFrameIcon) {
        m_hCachedFrameIcon = hIcon;
        m_bCachedFrameIconAlpha = IconHasAlpha(hIcon);
    }
    if (!m_bCachedFrameIconAlpha && IsRectOnGlass(pBar, rc)) {
        DrawIconOpaque(pDC->GetSafeHdc(), rc, hIcon);
        return;
    }
    ::DrawIconEx(pDC->GetSafeHdc(), rc.left, rc.top, hIcon, rc.Width(), rc.Height(), 0, nullptr, DI_NORMAL);
}

void CKitRibbonPaintManager::DrawCaptionTextOnGlass(CDC* pDC, CRect rc, const CString& strText, CWnd* pWnd,
    BOOL bActive)
{
    CKitFramePaintManager* pFrame = m_pPaintManager != nullptr ? m_pPaintManager->GetFramePaintManager() : nullptr;
    CKitFontDC font(pDC, pFrame != nullptr ? pFrame->GetCaptionFont() : nullptr);
    const UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    const BOOL bMaximized = hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
    CString strCopy = strText;
    pDC->SetBkMode(TRANSPARENT);

    CKitWinThemeWrapper theme;
    if (!theme.IsThemeActive() || (bMaximized && IsOlderThanVista())) {
        // The glass is dark there: plain light text.
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->DrawText(strCopy, &rc, nFormat);
        return;
    }
    theme.OpenThemeData(hWnd, L"WINDOW");
    CRect rcBuffer = rc;
    rcBuffer.InflateRect(5, 0);
    HDC hdcBuffer = nullptr;
    BP_PAINTPARAMS params = {sizeof(BP_PAINTPARAMS), 0, nullptr, nullptr};
    HPAINTBUFFER hBuffer = theme.GetThemeHandle() != nullptr
        ? theme.BeginBufferedPaint(pDC->m_hDC, &rcBuffer, BPBF_TOPDOWNDIB, &params, &hdcBuffer)
        : nullptr;
    if (hBuffer == nullptr || hdcBuffer == nullptr) {
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->DrawText(strCopy, &rc, nFormat);
        return;
    }
    // The buffer starts with what lies under it, so only the text and its
    // glow change.
    ::BitBlt(hdcBuffer, rcBuffer.left, rcBuffer.top, rcBuffer.Width(), rcBuffer.Height(), pDC->m_hDC, rcBuffer.left,
        rcBuffer.top, SRCCOPY);
    HGDIOBJ hOldFont = ::SelectObject(hdcBuffer, ::GetCurrentObject(pDC->m_hDC, OBJ_FONT));
    ::SetBkMode(hdcBuffer, TRANSPARENT);
    ::SetTextColor(hdcBuffer, RGB(0, 0, 0));
    DTTOPTS options = {};
    options.dwSize = sizeof(options);
    options.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR;
    options.iGlowSize = 8;
    options.crText = RGB(0, 0, 0);
    theme.DrawThemeTextEx(hdcBuffer, bMaximized ? WP_MAXCAPTION : WP_CAPTION, bActive ? CS_ACTIVE : CS_INACTIVE, strCopy,
        strCopy.GetLength(), nFormat, &rc, &options);
    ::SelectObject(hdcBuffer, hOldFont);
    theme.EndBufferedPaint(hBuffer, TRUE);
}

void CKitRibbonPaintManager::FillTabRowGlass(CDC* pDC, CKitRibbonBar* pRibbon)
{
    const CRect rcTabs = pRibbon->GetTabRowRect();
    if (rcTabs.IsRectEmpty())
        return;
    pDC->FillSolidRect(rcTabs, RGB(0, 0, 0));
    // The band's picture at the bottom of the row, its own height at most.
    const CSize sz = GetSkinPartSize(L"RIBBONTABBACKGROUNDDWM", 1);
    const int cy = std::min<int>(sz.cy, rcTabs.Height());
    DrawSkinPart(pDC, L"RIBBONTABBACKGROUNDDWM", CRect(rcTabs.left, rcTabs.bottom - cy, rcTabs.right, rcTabs.bottom), 0,
        1, CRect(10, 0, 10, 0), RGB(255, 0, 255), TRUE);
}
