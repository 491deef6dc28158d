// KeptMarkupRenders.cpp: pictures of markup renders kept between drawings of
// the ribbon (see KeptMarkupRenders.h).
#include "toolkit/drawing/KeptMarkupRenders.h"

#include <algorithm>
#include <cstring>

#include "toolkit/drawing/DrawHelpers.h"

namespace {

// Past this many kept pictures, or pixels in them (each costs 8 bytes: the
// picture and what lay under it), they are all let go: the groups make new
// sizes as the window is sized.
constexpr int kMaxKept = 64;
constexpr size_t kMaxKeptPixels = size_t(1) << 21;
// A render larger than this is not kept.
constexpr int kMaxKeptRender = 1 << 19;
// The system colours a markup text may name.
constexpr int kSystemColors = COLOR_MENUBAR + 1;

// Groups of one size lie over different pixels (the groups area's ends): the
// pixels under a render are part of its key, by their hash.
uint64_t HashRows(const uint32_t* pPixels, size_t stride, size_t cx, size_t cy)
{
    uint64_t hash = 1469598103934665603ull ^ (cx << 32) ^ cy;
    for (size_t y = 0; y < cy; ++y) {
        const uint32_t* pRow = pPixels + y * stride;
        size_t x = 0;
        for (; x + 1 < cx; x += 2) {
            uint64_t pair;
            std::memcpy(&pair, pRow + x, sizeof(pair));
            hash = (hash ^ pair) * 1099511628211ull;
        }
        if (x < cx)
            hash = (hash ^ pRow[x]) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

BOOL CKitKeptMarkupRenders::CanKeep(HDC hDC, int cx, int cy)
{
    if (hDC == nullptr || cx <= 0 || cy <= 0 || cx > kMaxKeptRender / cy)
        return FALSE;
    // Only into 32-bit pictures: the pixels read and shown back stay exact.
    BITMAP bm = {};
    HGDIOBJ hBitmap = ::GetObjectType(hDC) == OBJ_MEMDC ? ::GetCurrentObject(hDC, OBJ_BITMAP) : nullptr;
    if (hBitmap == nullptr || ::GetObjectW(hBitmap, sizeof(bm), &bm) == 0 || bm.bmBitsPixel != 32)
        return FALSE;
    return IsPlainDC(hDC, FALSE);
}

BOOL CKitKeptMarkupRenders::PrepareScratch(HDC hDC, int cx, int cy)
{
    if (m_pUnder != nullptr && m_pUnder->IsValid() && m_pUnder->Width() >= cx && m_pUnder->Height() >= cy)
        return TRUE;
    const int w = std::max(cx, m_pUnder != nullptr ? m_pUnder->Width() : 0);
    const int h = std::max(cy, m_pUnder != nullptr ? m_pUnder->Height() : 0);
    ReleaseScratch();
    m_pUnder = std::make_unique<CKitDibCanvas>(w, h);
    m_hScratchDC = ::CreateCompatibleDC(hDC);
    m_hScratch = ::CreateCompatibleBitmap(hDC, w, h);
    if (!m_pUnder->IsValid() || m_hScratchDC == nullptr || m_hScratch == nullptr) {
        ReleaseScratch();
        return FALSE;
    }
    m_hOldScratch = ::SelectObject(m_hScratchDC, m_hScratch);
    return TRUE;
}

void CKitKeptMarkupRenders::ReleaseScratch()
{
    if (m_hScratchDC != nullptr) {
        if (m_hOldScratch != nullptr)
            ::SelectObject(m_hScratchDC, m_hOldScratch);
        ::DeleteDC(m_hScratchDC);
    }
    if (m_hScratch != nullptr)
        ::DeleteObject(m_hScratch);
    m_hScratchDC = nullptr;
    m_hScratch = nullptr;
    m_hOldScratch = nullptr;
    m_pUnder.reset();
}

BOOL CKitKeptMarkupRenders::SystemColorsChanged()
{
    std::vector<COLORREF> colors(kSystemColors);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = ::GetSysColor(static_cast<int>(i));
    if (colors == m_sysColors)
        return FALSE;
    m_sysColors.swap(colors);
    return TRUE;
}

CKitKeptMarkupRenders::~CKitKeptMarkupRenders()
{
    ReleaseScratch();
}

void CKitKeptMarkupRenders::Clear()
{
    m_entries.clear();
    m_nKept = 0;
    m_nKeptPixels = 0;
    ReleaseScratch();
}

BOOL CKitKeptMarkupRenders::Draw(HDC hDC, const RECT& rc, const std::wstring& strText, const RenderFunction& render)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (!CanKeep(hDC, cx, cy) || !PrepareScratch(hDC, cx, cy))
        return FALSE;
    if (SystemColorsChanged()) {
        m_entries.clear();
        m_nKept = 0;
        m_nKeptPixels = 0;
    }
    ::BitBlt(m_pUnder->Handle(), 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    const size_t stride = static_cast<size_t>(m_pUnder->Width()), row = static_cast<size_t>(cx);
    const uint32_t* pUnder = m_pUnder->Pixels();
    const uint64_t hash = HashRows(pUnder, stride, row, static_cast<size_t>(cy));
    std::vector<CEntry>& entries = m_entries[strText];
    for (const CEntry& entry : entries) {
        if (entry.cx != cx || entry.cy != cy || entry.hash != hash)
            continue;
        BOOL bSame = TRUE;
        for (size_t y = 0; bSame && y < static_cast<size_t>(cy); ++y)
            bSame = std::memcmp(pUnder + y * stride, entry.under.data() + y * row, row * 4) == 0;
        if (bSame) {
            ::BitBlt(hDC, rc.left, rc.top, cx, cy, entry.picture->Handle(), 0, 0, SRCCOPY);
            ++m_nReused;
            return TRUE;
        }
    }
    auto picture = std::make_unique<CKitDibCanvas>(cx, cy);
    if (!picture->IsValid())
        return FALSE;
    CEntry entry;
    entry.cx = cx;
    entry.cy = cy;
    entry.hash = hash;
    entry.under.resize(row * static_cast<size_t>(cy));
    for (size_t y = 0; y < static_cast<size_t>(cy); ++y)
        std::memcpy(entry.under.data() + y * row, pUnder + y * stride, row * 4);
    // Rendered on a bitmap like the DC's own (the markup engine's edges come
    // out a little otherwise on a DIB section), without a clip (likewise);
    // it may draw past the rectangle's right and bottom edges on the wider
    // scratch, and only the rectangle is shown.
    HDC hScratch = m_hScratchDC;
    ::BitBlt(hScratch, 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    render(hScratch, RECT{0, 0, cx, cy});
    ::BitBlt(picture->Handle(), 0, 0, cx, cy, hScratch, 0, 0, SRCCOPY);
    ::BitBlt(hDC, rc.left, rc.top, cx, cy, hScratch, 0, 0, SRCCOPY);
    ++m_nRendered;
    entry.picture = std::move(picture);
    if (m_nKept >= kMaxKept || m_nKeptPixels + entry.under.size() > kMaxKeptPixels) {
        m_entries.clear();
        m_nKept = 0;
        m_nKeptPixels = 0;
    }
    m_nKeptPixels += entry.under.size();
    m_entries[strText].push_back(std::move(entry));
    ++m_nKept;
    return TRUE;
}
