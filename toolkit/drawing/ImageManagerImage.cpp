// ImageManagerImage.cpp: the image record and the shared strips of equally
// sized cells (see ImageManager.h).
#include "toolkit/drawing/ImageManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/IconData.h"
#include "toolkit/drawing/ModuleServices.h"

namespace {

// Pixels of a 32-bit DIB section with the direction of its rows.
struct DibView {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    bool topDown = false;
    bool Read(HBITMAP h)
    {
        DIBSECTION ds = {};
        // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent
        // bitmap it returns a smaller size and the view is refused.
        if (h == nullptr || ::GetObjectW(h, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32
            || ds.dsBm.bmBits == nullptr)
            return false;
        bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
        width = ds.dsBm.bmWidth;
        height = ds.dsBm.bmHeight;
        // A negative header height marks rows stored top first. Otherwise Row counts from the end:
        // with height 16, visual row 0 is memory row 15.
        topDown = ds.dsBmih.biHeight < 0;
        return true;
    }
    // Memory row of visual row y (0 = top).
    uint32_t* Row(int y) const { return bits + static_cast<size_t>(topDown ? y : height - 1 - y) * width; }
};

} // namespace

// ---------------------------------------------------------------------------
// CKitImageManagerImage

CKitImageManagerImage::CKitImageManagerImage()
{
    Init();
}

CKitImageManagerImage::CKitImageManagerImage(HBITMAP hBitmap)
{
    Init();
    // m_bOwns stays FALSE, so the caller keeps the bitmap and Clear does not delete it. If GetBits
    // swaps in a premultiplied copy, that copy is owned and the caller's handle is left alone.
    m_hBitmap = hBitmap;
    BITMAP bm = {};
    if (hBitmap != nullptr && ::GetObjectW(hBitmap, sizeof(bm), &bm) != 0) {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
    }
}

CKitImageManagerImage::CKitImageManagerImage(HICON hIcon, BOOL bShareable)
{
    Init();
    m_hIcon = hIcon;
    m_bShareable = bShareable;
    CSize size = GetIconExtent(hIcon);
    m_nWidth = size.cx;
    m_nHeight = size.cy;
}

CKitImageManagerImage::~CKitImageManagerImage()
{
    Clear();
}

void CKitImageManagerImage::Init()
{
    // Members are overwritten without releasing anything, so this suits a constructor but not a
    // filled image; Clear is for that.
    m_hIcon = nullptr;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_bOwns = FALSE;
    m_pManager = nullptr;
    m_pCell = nullptr;
    m_nWidth = m_nHeight = 0;
    m_bShareable = TRUE;
}

void CKitImageManagerImage::Clear()
{
    // Borrowed handles are just forgotten. The recorded size, manager and shareable flag survive;
    // IsEmpty looks at the handles first, so a left-over size does not count.
    if (m_bOwns) {
        if (m_hIcon != nullptr)
            ::DestroyIcon(m_hIcon);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
        // FreeCell may drop the whole strip along with this record, so m_pCell must not be used
        // after the call.
        if (m_pCell != nullptr)
            m_pCell->pResource->FreeCell(m_pCell);
    }
    m_hIcon = nullptr;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_pCell = nullptr;
    m_bOwns = FALSE;
}

void CKitImageManagerImage::SetBitmap(HBITMAP hBitmap)
{
    Clear();
    m_hBitmap = hBitmap;
    m_bOwns = TRUE;
    BITMAP bm = {};
    if (hBitmap != nullptr && ::GetObjectW(hBitmap, sizeof(bm), &bm) != 0) {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
    }
}

void CKitImageManagerImage::SetIcon(HICON hIcon)
{
    Clear();
    m_hIcon = hIcon;
    m_bOwns = TRUE;
    CSize size = GetIconExtent(hIcon);
    m_nWidth = size.cx;
    m_nHeight = size.cy;
}

BOOL CKitImageManagerImage::IsEmpty() const
{
    if (m_hIcon == nullptr && m_hBitmap == nullptr && m_pCell == nullptr)
        return TRUE;
    return m_nWidth == 0 && m_nHeight == 0;
}

BOOL CKitImageManagerImage::IsAlpha() const
{
    // A plain bitmap counts as alpha, while an icon handle does not, even if it holds 32-bit
    // colours; a cell carries its own flag.
    return m_hBitmap != nullptr || (m_pCell != nullptr && m_pCell->bAlpha);
}

HBITMAP CKitImageManagerImage::GetBitmap() const
{
    if (m_hBitmap != nullptr)
        return m_hBitmap;
    return m_pCell != nullptr ? m_pCell->pResource->GetColorStrip() : nullptr;
}

CSize CKitImageManagerImage::ComputeExtent() const
{
    if (m_pCell != nullptr)
        return m_pCell->pResource->GetExtent();
    if (m_hIcon != nullptr)
        return GetIconExtent(m_hIcon);
    BITMAP bm = {};
    if (m_hBitmap != nullptr && ::GetObjectW(m_hBitmap, sizeof(bm), &bm) != 0)
        return CSize(bm.bmWidth, bm.bmHeight);
    return CSize(0, 0);
}

LPBYTE CKitImageManagerImage::GetBits()
{
    // A non-null m_pBits also says that the pixels are premultiplied already; without this test a
    // second call would multiply them by alpha twice.
    if (m_pBits != nullptr)
        return m_pBits;
    if (m_hBitmap == nullptr)
        return nullptr;
    LPBYTE bits = nullptr;
    HBITMAP hPremultiplied = PremultiplyBitmap32(m_hBitmap, nullptr, &bits);
    if (hPremultiplied == nullptr)
        return nullptr;
    if (m_bOwns)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = hPremultiplied;
    m_bOwns = TRUE;
    m_pBits = bits;
    return m_pBits;
}

void CKitImageManagerImage::Copy(const CKitImageManagerImage& image)
{
    Clear();
    bool shared = false;
    if (m_pManager != nullptr && !image.IsEmpty() && m_pManager->m_bUseResources && image.m_bShareable) {
        CKitImageManagerResource* pResource = m_pManager->GetResource(image.GetExtent());
        if (image.m_pCell != nullptr) {
            // Add takes an icon or a bitmap, not a cell. The standalone image has no manager, so
            // its Copy goes the plain way and extracts the pixels instead of asking for a strip
            // again.
            CKitImageManagerImage standalone;
            standalone.Copy(image);
            m_pCell = pResource->Add(&standalone);
        } else {
            // The const is cast away because Add may call GetBits, which can turn the source's
            // bitmap into its premultiplied form.
            m_pCell = pResource->Add(const_cast<CKitImageManagerImage*>(&image));
        }
        // A strip that refuses the image (a size other than its cells, no
        // readable pixels) must not lose it: a plain copy follows.
        shared = m_pCell != nullptr;
    }
    if (!shared) {
        if (image.m_hIcon != nullptr)
            m_hIcon = ::CopyIcon(image.m_hIcon);
        if (image.m_hBitmap != nullptr) {
            LPBYTE bits = nullptr;
            m_hBitmap = CopyBitmap32(image.m_hBitmap, &bits);
            // The copy is marked premultiplied only if the source was; otherwise GetBits does the
            // work later.
            m_pBits = image.m_pBits != nullptr ? bits : nullptr;
        }
        if (image.m_pCell != nullptr)
            image.m_pCell->pResource->Extract(image.m_pCell, this);
    }
    // These come last because Extract clears the target and records the cell size. The source's
    // recorded size wins, even where it differs from the handle.
    m_bShareable = image.m_bShareable;
    m_bOwns = TRUE;
    m_nWidth = image.m_nWidth;
    m_nHeight = image.m_nHeight;
}

BOOL CKitImageManagerImage::LoadIconResource(HMODULE hModule, LPCWSTR lpszResourceName, int cx, int cy, BOOL bGroup)
{
    if (bGroup) {
        HRSRC hGroup = ::FindResourceW(hModule, lpszResourceName, RT_GROUP_ICON);
        if (hGroup != nullptr) {
            HGLOBAL hData = ::LoadResource(hModule, hGroup);
            const BYTE* data = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
            std::vector<kiticon::GroupEntry> entries;
            if (data == nullptr || !kiticon::ParseGroup(data, ::SizeofResource(hModule, hGroup), entries))
                return FALSE;
            // The entries are tried from the last to the first, and only an exact size match
            // counts. If the matching icon cannot be loaded, the search goes on to an earlier
            // entry.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                if (it->width == cx && it->height == cy
                    && LoadIconResource(hModule, MAKEINTRESOURCEW(it->id), cx, cy, FALSE))
                    return TRUE;
            }
            return FALSE;
        }
    }
    HRSRC hIcon = ::FindResourceW(hModule, lpszResourceName, RT_ICON);
    HGLOBAL hData = hIcon != nullptr ? ::LoadResource(hModule, hIcon) : nullptr;
    const BYTE* data = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (data == nullptr)
        return FALSE;
    DWORD size = ::SizeofResource(hModule, hIcon);
    kiticon::ImageHeader header;
    kiticon::Verdict verdict = kiticon::CheckImage(data, size, header);
    if (verdict == kiticon::Verdict::Bad)
        return FALSE;
    // Images with the Alpha32 verdict become a bitmap, the other usable ones an icon. Until
    // SetBitmap or SetIcon runs, earlier content is untouched, so a failure up to there leaves the
    // image as it was.
    if (verdict == kiticon::Verdict::Alpha32) {
        HBITMAP hBitmap = CKitImageManager::CreateAlphaBitmap(data, header);
        if (hBitmap == nullptr)
            return FALSE;
        SetBitmap(hBitmap);
    } else {
        HICON h = ::CreateIconFromResourceEx(const_cast<BYTE*>(data), size, TRUE, 0x30000, cx, cy, 0);
        if (h == nullptr)
            return FALSE;
        SetIcon(h);
    }
    return !IsEmpty();
}

BOOL CKitImageManagerImage::LoadIcon(LPCWSTR lpszResourceName, int cx, int cy)
{
    HMODULE hModule = AfxGetResourceHandle();
    if (hModule == nullptr)
        return FALSE;
    return LoadIconResource(hModule, lpszResourceName, cx, cy, TRUE);
}

void CKitImageManagerImage::Draw(CDC* pDC, int x, int y, int cx, int cy, BOOL bComposited)
{
    if (IsEmpty())
        return;
    if (m_pCell != nullptr) {
        m_pCell->pResource->Draw(pDC, m_pCell, x, y, cx, cy, bComposited);
        return;
    }
    if (m_hIcon != nullptr && !IsAlpha()) {
        CKitImageManager* pManager = m_pManager != nullptr ? m_pManager : CKitImageManager::Instance();
        if (pManager->IsDrawReverse(pDC)) {
            // Mirrored output starts at the right edge and runs left: x 10 and cx 16 become 26 and
            // -16, covering the same columns.
            x += cx;
            cx = -cx;
        }
        if (bComposited)
            DrawIconComposited(pDC, x, y, cx, cy, m_hIcon);
        else
            ::DrawIconEx(pDC->GetSafeHdc(), x, y, m_hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        return;
    }
    if (GetBits() == nullptr)
        return;
    // An image of unscaled height that starts above the target is cut by hand: y -4 and height 16
    // leave 12 rows, drawn at 0 from source row 4. With another cy the rows no longer match one to
    // one, so this is skipped.
    if (y < 0 && cy == m_nHeight) {
        int visible = cy + y;
        if (visible <= 0)
            return;
        DrawAlphaBitmap(pDC, m_hBitmap, x, 0, cx, visible, 0, -y, m_nWidth, visible);
    } else {
        DrawAlphaBitmap(pDC, m_hBitmap, x, y, cx, cy, 0, 0, m_nWidth, m_nHeight);
    }
}

// ---------------------------------------------------------------------------
// CKitImageManagerResource

CKitImageManagerResource::CBitmapDC::CBitmapDC() : m_hOldBitmap(nullptr)
{
    CreateCompatibleDC(nullptr);
}

CKitImageManagerResource::CBitmapDC::~CBitmapDC()
{
    SelectBitmap(nullptr);
}

void CKitImageManagerResource::CBitmapDC::SelectBitmap(HBITMAP hBitmap)
{
    if (m_hDC == nullptr)
        return;
    if (hBitmap == nullptr) {
        if (m_hOldBitmap != nullptr) {
            ::SelectObject(m_hDC, m_hOldBitmap);
            m_hOldBitmap = nullptr;
        }
        return;
    }
    HGDIOBJ hDisplaced = ::SelectObject(m_hDC, hBitmap);
    // Only the first displaced bitmap is the device context's own. Going straight from the colour
    // strip to the mask displaces the strip, which must not be remembered.
    if (m_hOldBitmap == nullptr)
        m_hOldBitmap = hDisplaced;
}

// The cell size is fixed for the life of the strip, and Add refuses other sizes. m_nUsedWidth
// counts the pixels of all cells, free ones included.
CKitImageManagerResource::CKitImageManagerResource(CKitImageManager* pManager, CSize szCell)
    : m_hbmColor(nullptr), m_hbmMask(nullptr), m_pBits(nullptr), m_pManager(pManager), m_nCellWidth(szCell.cx),
      m_nCellHeight(szCell.cy), m_nUsedWidth(0)
{
    ::InitializeCriticalSection(&m_cs);
}

CKitImageManagerResource::~CKitImageManagerResource()
{
    Clear();
    ::DeleteCriticalSection(&m_cs);
    m_dc.SelectBitmap(nullptr);
}

void CKitImageManagerResource::Clear()
{
    // Records of used cells are deleted too, so no image may still hold one; FreeCell gets here
    // only when none is in use.
    for (KIT_IMAGERESOURCE_INFO* p : m_arrUsed)
        delete p;
    for (KIT_IMAGERESOURCE_INFO* p : m_arrFree)
        delete p;
    m_arrUsed.clear();
    m_arrFree.clear();
    // GDI does not delete a bitmap that is selected into a device context, so the strips are
    // deselected first.
    m_dc.SelectBitmap(nullptr);
    if (m_hbmColor != nullptr)
        ::DeleteObject(m_hbmColor);
    if (m_hbmMask != nullptr)
        ::DeleteObject(m_hbmMask);
    m_hbmColor = m_hbmMask = nullptr;
    m_nUsedWidth = 0;
    m_pBits = nullptr;
}

KIT_IMAGERESOURCE_INFO* CKitImageManagerResource::AllocateCell()
{
    // Expects the caller to hold m_cs, as Add does. The strip grows by one cell when none is free;
    // records are separate heap objects, so pointers already handed out stay valid.
    if (m_arrFree.empty() && !Grow(1))
        return nullptr;
    KIT_IMAGERESOURCE_INFO* pCell = m_arrFree.back();
    m_arrFree.pop_back();
    m_arrUsed.push_back(pCell);
    return pCell;
}

void CKitImageManagerResource::Reserve(int nCells)
{
    CCriticalSectionGuard lock(&m_cs);
    // nCells is the number of free cells wanted, not the total: 10 wanted with 4 free adds 6.
    // Doing it in one step saves copying the strip for each cell.
    const int nMissing = nCells - static_cast<int>(m_arrFree.size());
    if (nMissing > 0)
        Grow(nMissing);
}

BOOL CKitImageManagerResource::Grow(int nCells)
{
    if (nCells <= 0)
        return FALSE;
    const int oldWidth = m_hbmColor != nullptr ? m_nUsedWidth : 0;
    const int newWidth = oldWidth + nCells * m_nCellWidth;
    LPBYTE bits = nullptr;
    HBITMAP hColor = CreateDIBSection32(nullptr, newWidth, m_nCellHeight, &bits);
    HBITMAP hMask = ::CreateBitmap(newWidth, m_nCellHeight, 1, 1, nullptr);
    // Both bitmaps are made before the old strip is touched, so a failure leaves it, and its
    // cells, as they were.
    if (hColor == nullptr || hMask == nullptr || bits == nullptr) {
        if (hColor != nullptr)
            ::DeleteObject(hColor);
        if (hMask != nullptr)
            ::DeleteObject(hMask);
        return FALSE;
    }
    if (m_hbmColor != nullptr) {
        ::GdiFlush();
        // The two strips have rows of different length, so each row is copied on its own; three
        // cells of 16 growing by two go from 48 to 80 pixels a row.
        for (int row = 0; row < m_nCellHeight; ++row) {
            memcpy(bits + static_cast<size_t>(row) * newWidth * 4, m_pBits + static_cast<size_t>(row) * oldWidth * 4,
                static_cast<size_t>(oldWidth) * 4);
        }
        m_dc.SelectBitmap(nullptr);
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(hdc, hMask);
        ::DrawStateW(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hbmMask), 0, 0, 0, 0, 0, DST_BITMAP);
        ::SelectObject(hdc, old);
        ::DeleteDC(hdc);
        ::DeleteObject(m_hbmColor);
        ::DeleteObject(m_hbmMask);
    }
    m_hbmColor = hColor;
    m_hbmMask = hMask;
    m_pBits = bits;
    // The strip's width is also its row length in pixels. CopyRows and Extract step by it, so it
    // has to change together with m_pBits.
    m_nUsedWidth = newWidth;
    // Handed out left to right (the free list is taken from its end).
    for (int i = nCells - 1; i >= 0; --i) {
        const int left = oldWidth + i * m_nCellWidth;
        // Growing from 48 by two cells of 16 pushes 64 first and 48 last, and AllocateCell then
        // takes 48.
        m_arrFree.push_back(new KIT_IMAGERESOURCE_INFO{FALSE, {left, 0, left + m_nCellWidth, m_nCellHeight}, this});
    }
    return TRUE;
}

void CKitImageManagerResource::FreeCell(KIT_IMAGERESOURCE_INFO* pCell)
{
    CCriticalSectionGuard lock(&m_cs);
    auto it = std::find(m_arrUsed.begin(), m_arrUsed.end(), pCell);
    if (it == m_arrUsed.end())
        return;
    m_arrUsed.erase(it);
    m_arrFree.push_back(pCell);
    // When free cells cover the whole width, say 3 x 16 of 48, nothing is in use and the strip is
    // given up, pCell included.
    if (static_cast<int>(m_arrFree.size()) * m_nCellWidth == m_nUsedWidth)
        Clear();
}

void CKitImageManagerResource::CopyRows(const uint32_t* pSource, int nSourceWidth, const KIT_IMAGERESOURCE_INFO* pCell)
{
    // The strip is bottom-up; source rows here are bottom-up too.
    ::GdiFlush();
    uint32_t* strip = reinterpret_cast<uint32_t*>(m_pBits);
    for (int row = 0; row < m_nCellHeight; ++row) {
        memcpy(strip + static_cast<size_t>(row) * m_nUsedWidth + pCell->rc.left,
            pSource + static_cast<size_t>(row) * nSourceWidth, static_cast<size_t>(m_nCellWidth) * 4);
    }
}

KIT_IMAGERESOURCE_INFO* CKitImageManagerResource::Add(CKitImageManagerImage* pImage)
{
    CCriticalSectionGuard lock(&m_cs);
    // A cell image is turned away as well, since it has neither an icon nor a bitmap; Copy unpacks
    // it first.
    if (pImage->IsEmpty() || pImage->GetExtent() != GetExtent()
        || (pImage->m_hIcon == nullptr && pImage->m_hBitmap == nullptr))
        return nullptr;
    // Pixels are gathered before a cell is allocated, so an unreadable bitmap does not leave a
    // cell marked as used.
    std::vector<uint32_t> rows;  // bottom-up pixels of a bitmap image
    if (pImage->m_hIcon == nullptr) {
        if (pImage->GetBits() == nullptr)
            return nullptr;
        DibView view;
        if (!view.Read(pImage->m_hBitmap) || view.width != m_nCellWidth || view.height != m_nCellHeight)
            return nullptr;
        rows.resize(static_cast<size_t>(m_nCellWidth) * m_nCellHeight);
        // Row hides the direction of the source; storing visual row y at height - 1 - y gives the
        // bottom-up order CopyRows expects, so row 0 of 16 goes to 15.
        for (int y = 0; y < m_nCellHeight; ++y)
            memcpy(&rows[static_cast<size_t>(m_nCellHeight - 1 - y) * m_nCellWidth], view.Row(y), m_nCellWidth * 4);
    }
    KIT_IMAGERESOURCE_INFO* pCell = AllocateCell();
    if (pCell == nullptr)
        return nullptr;
    if (pImage->m_hIcon == nullptr) {
        CopyRows(rows.data(), m_nCellWidth, pCell);
        pCell->bAlpha = TRUE;
        return pCell;
    }
    ICONINFO info = {};
    bool alpha = false;
    // An icon is stored with alpha only if PremultiplyBitmap32 sets verdict to 1 and the size
    // fits; otherwise it falls through to colour and mask.
    if (IsComCtl6OrLater() && ::GetIconInfo(pImage->m_hIcon, &info)) {
        int verdict = -1;
        LPBYTE bits = nullptr;
        HBITMAP hPre = info.hbmColor != nullptr ? PremultiplyBitmap32(info.hbmColor, &verdict, &bits) : nullptr;
        BITMAP bm = {};
        if (hPre != nullptr && verdict == 1 && ::GetObjectW(hPre, sizeof(bm), &bm) != 0
            && bm.bmWidth == m_nCellWidth && bm.bmHeight == m_nCellHeight) {
            ::GdiFlush();
            CopyRows(reinterpret_cast<const uint32_t*>(bits), m_nCellWidth, pCell);
            alpha = true;
        }
        if (hPre != nullptr)
            ::DeleteObject(hPre);
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
    }
    pCell->bAlpha = alpha ? TRUE : FALSE;
    if (!alpha) {
        RECT rc = pCell->rc;
        // Transparent pixels must be black in the colour strip, because Draw XORs it over the
        // target and black changes nothing there.
        m_dc.SelectBitmap(m_hbmColor);
        ::FillRect(m_dc.m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::DrawIconEx(m_dc.m_hDC, rc.left, 0, pImage->m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
        m_dc.SelectBitmap(m_hbmMask);
        ::FillRect(m_dc.m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::DrawIconEx(m_dc.m_hDC, rc.left, 0, pImage->m_hIcon, 0, 0, 0, nullptr, DI_MASK);
        m_dc.SelectBitmap(nullptr);
    }
    return pCell;
}

void CKitImageManagerResource::Extract(const KIT_IMAGERESOURCE_INFO* pCell, CKitImageManagerImage* pImage)
{
    CCriticalSectionGuard lock(&m_cs);
    pImage->Clear();
    LPBYTE bits = nullptr;
    HBITMAP hSection = CreateDIBSection32(nullptr, m_nCellWidth, m_nCellHeight, &bits);
    if (hSection == nullptr)
        return;
    ::GdiFlush();
    const uint32_t* strip = reinterpret_cast<const uint32_t*>(m_pBits);
    for (int row = 0; row < m_nCellHeight; ++row) {
        memcpy(bits + static_cast<size_t>(row) * m_nCellWidth * 4,
            strip + static_cast<size_t>(row) * m_nUsedWidth + pCell->rc.left, static_cast<size_t>(m_nCellWidth) * 4);
    }
    // Strip pixels of an alpha cell are premultiplied already, so m_pBits is set along with the
    // bitmap to keep GetBits from doing it again.
    if (pCell->bAlpha) {
        pImage->m_hBitmap = hSection;
        pImage->m_pBits = bits;
    } else {
        HBITMAP hMask = ::CreateBitmap(m_nCellWidth, m_nCellHeight, 1, 1, nullptr);
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(hdc, hMask);
        m_dc.SelectBitmap(m_hbmMask);
        ::BitBlt(hdc, 0, 0, m_nCellWidth, m_nCellHeight, m_dc.m_hDC, pCell->rc.left, 0, SRCCOPY);
        m_dc.SelectBitmap(nullptr);
        ::SelectObject(hdc, old);
        ::DeleteDC(hdc);
        ICONINFO info = {TRUE, 0, 0, hMask, hSection};
        // CreateIconIndirect copies the two bitmaps, so both are deleted afterwards.
        pImage->m_hIcon = ::CreateIconIndirect(&info);
        ::DeleteObject(hMask);
        ::DeleteObject(hSection);
    }
    pImage->m_bOwns = TRUE;
    pImage->m_nWidth = m_nCellWidth;
    pImage->m_nHeight = m_nCellHeight;
}

void CKitImageManagerResource::Draw(CDC* pDC, const KIT_IMAGERESOURCE_INFO* pCell, int x, int y, int cx, int cy,
    BOOL bComposited)
{
    // Drawing from the strip goes through the one m_dc, and Grow may replace the bitmaps, so calls
    // are serialised.
    CCriticalSectionGuard lock(&m_cs);
    HDC hdc = pDC->GetSafeHdc();
    const RECT& rc = pCell->rc;
    if (pCell->bAlpha) {
        m_dc.SelectBitmap(m_hbmColor);
        RECT rcDest = {x, y, x + cx, y + cy};
        AlphaBlendImage(m_pManager, hdc, rcDest, m_dc.m_hDC, rc);
        m_dc.SelectBitmap(nullptr);
        return;
    }
    // COLORONCOLOR drops surplus rows and columns instead of combining them, which keeps mask and
    // colours in step when scaling down.
    int oldMode = ::SetStretchBltMode(hdc, COLORONCOLOR);
    if (bComposited) {
        DrawComposited(pDC, pCell, x, y, cx, cy);
    } else {
        CKitImageManager* pManager = m_pManager != nullptr ? m_pManager : CKitImageManager::Instance();
        if (pManager->IsDrawReverse(pDC)) {
            x += cx;
            cx = -cx;
        }
        m_dc.SelectBitmap(m_hbmMask);
        ::SetTextColor(m_dc.m_hDC, RGB(0, 0, 0));
        ::SetBkColor(m_dc.m_hDC, RGB(255, 255, 255));
        // In a blit from a one-bit bitmap, 0 takes the target's text colour and 1 its background
        // colour. With black and white set here, SRCAND clears opaque pixels and keeps the rest.
        COLORREF oldText = ::SetTextColor(hdc, RGB(0, 0, 0));
        COLORREF oldBk = ::SetBkColor(hdc, RGB(255, 255, 255));
        ::StretchBlt(hdc, x, y, cx, cy, m_dc.m_hDC, rc.left, 0, m_nCellWidth, m_nCellHeight, SRCAND);
        ::SetTextColor(hdc, oldText);
        ::SetBkColor(hdc, oldBk);
        // XOR onto the cleared pixels gives 0 ^ C = C, and onto the others G ^ 0 = G, as the strip
        // is black there.
        m_dc.SelectBitmap(m_hbmColor);
        ::StretchBlt(hdc, x, y, cx, cy, m_dc.m_hDC, rc.left, 0, m_nCellWidth, m_nCellHeight, SRCINVERT);
        m_dc.SelectBitmap(nullptr);
    }
    ::SetStretchBltMode(hdc, oldMode);
}

void CKitImageManagerResource::DrawComposited(CDC* pDC, const KIT_IMAGERESOURCE_INFO* pCell, int x, int y, int cx,
    int cy)
{
    CRect rcDest(x, y, x + cx, y + cy);
    rcDest.NormalizeRect();
    LPBYTE bits = nullptr;
    HBITMAP hBuffer = CreateDIBSection32(pDC->GetSafeHdc(), rcDest.Width(), rcDest.Height(), &bits);
    if (hBuffer == nullptr)
        return;
    HDC hdc = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(hdc, hBuffer);
    ::SetStretchBltMode(hdc, COLORONCOLOR);
    m_dc.SelectBitmap(m_hbmMask);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    ::SetTextColor(hdc, RGB(0, 0, 0));
    ::StretchBlt(hdc, 0, 0, rcDest.Width(), rcDest.Height(), m_dc.m_hDC, pCell->rc.left, 0, m_nCellWidth,
        m_nCellHeight, SRCCOPY);
    ::GdiFlush();
    uint32_t* pixels = reinterpret_cast<uint32_t*>(bits);
    size_t count = static_cast<size_t>(rcDest.Width()) * rcDest.Height();
    // The mask arrives as black for opaque and white for transparent pixels; they become opaque
    // black and fully transparent zero, with the alpha byte set by hand.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = pixels[i] == 0 ? 0xFF000000u : 0;
    // XOR then puts the colours onto the opaque black, while transparent pixels stay 0 because the
    // strip is black there.
    m_dc.SelectBitmap(m_hbmColor);
    ::StretchBlt(hdc, 0, 0, rcDest.Width(), rcDest.Height(), m_dc.m_hDC, pCell->rc.left, 0, m_nCellWidth,
        m_nCellHeight, SRCINVERT);
    m_dc.SelectBitmap(nullptr);
    RECT rcSrc = {0, 0, rcDest.Width(), rcDest.Height()};
    AlphaBlendImage(m_pManager, pDC->GetSafeHdc(), rcDest, hdc, rcSrc);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hBuffer);
}
