// KitTabItemImage.cpp: a tab's icon in the image of its state, upright or
// turned a quarter for the tabs of left and right strips.
#include "toolkit/controls/KitTabManager.h"

#include <vector>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

// The order of the tests sets which state wins: disabled before highlighted before selected, so a
// selected tab under the mouse gets the hot image.
CKitImageManagerImage& StateImage(const CKitTabManagerItem* pItem, CKitImageManagerIcon* pImage)
{
    if (!pItem->IsEnabled())
        return pImage->GetDisabledIcon(TRUE);
    if (pItem->IsHighlighted())
        return pImage->GetHotIcon();
    if (pItem->IsSelected())
        return pImage->GetCheckedIcon();
    return pImage->GetNormalIcon();
}

// A square 32-bit section selected into its own memory DC.
struct SquareSection {
    explicit SquareSection(HDC hdcRef, int n) : size(n)
    {
        bitmap = CreateDIBSection32(hdcRef, n, n, reinterpret_cast<BYTE**>(&bits));
        dc = ::CreateCompatibleDC(hdcRef);
        // A non-null old means that both the bitmap and the DC were made and the selection worked,
        // which is what Ready and the destructor test.
        old = bitmap != nullptr && dc != nullptr ? ::SelectObject(dc, bitmap) : nullptr;
    }
    ~SquareSection()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old object goes back
        // first.
        if (old != nullptr)
            ::SelectObject(dc, old);
        if (dc != nullptr)
            ::DeleteDC(dc);
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
    }
    // A copy would free the same GDI handles a second time.
    SquareSection(const SquareSection&) = delete;
    SquareSection& operator=(const SquareSection&) = delete;
    bool Ready() const { return old != nullptr && bits != nullptr; }

    int size;
    HBITMAP bitmap = nullptr;
    DWORD* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

} // namespace

void CKitTabManagerItem::DrawImage(CDC* pDC, CRect rc, CKitImageManagerIcon* pImage)
{
    if (pDC == nullptr || pImage == nullptr)
        return;
    CKitTabPaintManager* pPaint = m_pManager != nullptr ? m_pManager->GetPaintManager() : nullptr;
    const int position = m_pManager != nullptr ? m_pManager->GetPosition() : 0;
    // Positions 1 and 3 are the vertical strips. If the turned drawing returns FALSE, the icon is
    // still drawn, upright, by the call below.
    if (rc.Width() == rc.Height() && pPaint != nullptr && pPaint->m_bRotateImageOnVerticalDraw
        && (position == 1 || position == 3) && DrawRotatedImage(pDC, rc, pImage))
        return;
    pImage->DrawIconImageScaled(pDC, rc.TopLeft(), StateImage(this, pImage), rc.Size());
}

BOOL CKitTabManagerItem::DrawRotatedImage(CDC* pDC, CRect rc, CKitImageManagerIcon* pImage)
{
    const int n = rc.Width();
    // The quarter turn maps an n by n block onto another of the same size, so only a square that
    // is not empty can be turned.
    if (pDC == nullptr || pImage == nullptr || n != rc.Height() || n <= 0)
        return FALSE;
    SquareSection background(pDC->m_hDC, n), turned(pDC->m_hDC, n);
    if (!background.Ready() || !turned.Ready())
        return FALSE;
    ::BitBlt(background.dc, 0, 0, n, n, pDC->m_hDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // A quarter counter-clockwise, the icon drawn upright, a quarter back:
    // the icon ends up turned clockwise over the background as it was.
    TurnPixelsBackFromRight(n, n, background.bits, turned.bits);
    CDC turnedDC;
    // The DC belongs to turned, so it is only lent to this object and taken back with Detach
    // before the object ends.
    turnedDC.Attach(turned.dc);
    pImage->DrawIconImageScaled(&turnedDC, CPoint(0, 0), StateImage(this, pImage), CSize(n, n));
    turnedDC.Detach();
    ::GdiFlush();
    // GDI may batch its drawing. The flush before this makes sure the icon is in the section
    // before its pixels are read directly.
    TurnPixelsForRight(n, n, turned.bits, background.bits);
    ::SelectObject(background.dc, background.old);
    // The bitmap has just been selected out so that DrawStateW can use it by handle. With old
    // cleared, the destructor does not select again but still frees the DC and the bitmap.
    background.old = nullptr;
    ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(background.bitmap), 0, rc.left, rc.top, n,
        n, DST_BITMAP);
    return TRUE;
}
