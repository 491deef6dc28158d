// KitCommandBarAnimation.cpp: the command bar's painting through a cached
// bitmap of its picture and its cross-fades (see KitCommandBarAnimation.h).
#include "toolkit/commandbars/KitCommandBarAnimation.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"

namespace {

// One of the bar's bitmaps in its kept DC for the time it lives; the DC's
// state (clip, modes, objects) goes back to what it was, the bitmap stays.
class SelectedBitmap {
public:
    SelectedBitmap(CKitCommandBarAnimation::CKeptMemoryDC& kept, HDC hCompatible, HBITMAP hbm)
        : m_hDC(kept.Select(hCompatible, hbm)), m_nSaved(m_hDC != nullptr ? ::SaveDC(m_hDC) : 0)
    {
    }
    ~SelectedBitmap()
    {
        if (m_hDC != nullptr && m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC Handle() const { return m_hDC; }

private:
    HDC m_hDC;
    int m_nSaved;
};

BOOL Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

} // namespace

CKitCommandBarAnimation::CKeptMemoryDC::~CKeptMemoryDC()
{
    Release();
    if (m_hDC != nullptr)
        ::DeleteDC(m_hDC);
}

HDC CKitCommandBarAnimation::CKeptMemoryDC::Select(HDC hCompatible, HBITMAP hbm)
{
    if (m_hDC == nullptr) {
        m_hDC = ::CreateCompatibleDC(hCompatible);
        if (m_hDC == nullptr)
            return nullptr;
    }
    // No bitmap (one that could not be made): the DC goes back to its own,
    // as a fresh DC would draw; the bitmap held until now must not stay
    // selected unrecorded, or it could never be deleted.
    if (hbm == nullptr) {
        Release();
        return m_hDC;
    }
    if (m_hbmSelected != hbm) {
        const HGDIOBJ hOld = ::SelectObject(m_hDC, hbm);
        if (m_hbmSelected == nullptr)
            m_hOriginal = hOld;
        m_hbmSelected = hbm;
    }
    return m_hDC;
}

void CKitCommandBarAnimation::CKeptMemoryDC::Release()
{
    if (m_hDC != nullptr && m_hbmSelected != nullptr)
        ::SelectObject(m_hDC, m_hOriginal);
    m_hbmSelected = nullptr;
}

// Spares enough for the fades a quick pass along a row of controls leaves
// running (each of its own size at most three pictures).
const size_t kSpareCanvases = 12;

CKitCommandBarAnimation::CAnimateInfo::CAnimateInfo(const RECT& rcArea, std::unique_ptr<CKitDibCanvas> pNew,
    std::unique_ptr<CKitDibCanvas> pOld)
    : m_rc(rcArea), m_pNew(std::move(pNew)), m_pOld(std::move(pOld))
{
}

CKitCommandBarAnimation::CKitCommandBarAnimation(CKitCommandBar* pBar) : m_pBar(pBar)
{
}

CKitCommandBarAnimation::~CKitCommandBarAnimation()
{
    ClearAnimations();
    DeleteCache();
}

std::unique_ptr<CKitDibCanvas> CKitCommandBarAnimation::TakeCanvas(int cx, int cy)
{
    for (size_t i = m_spareCanvases.size(); i-- > 0;) {
        if (m_spareCanvases[i]->Width() == cx && m_spareCanvases[i]->Height() == cy) {
            std::unique_ptr<CKitDibCanvas> pCanvas = std::move(m_spareCanvases[i]);
            m_spareCanvases.erase(m_spareCanvases.begin() + static_cast<std::ptrdiff_t>(i));
            // Cleared as a new one comes: a copy from beyond the bar's kept
            // picture (the bar grown since its last paint) leaves it as is.
            ::PatBlt(pCanvas->Handle(), 0, 0, cx, cy, BLACKNESS);
            return pCanvas;
        }
    }
    ++m_nCanvasesMade;
    return std::make_unique<CKitDibCanvas>(cx, cy);
}

void CKitCommandBarAnimation::GiveBackCanvas(std::unique_ptr<CKitDibCanvas> pCanvas)
{
    if (pCanvas == nullptr || !pCanvas->IsValid())
        return;
    if (m_spareCanvases.size() >= kSpareCanvases)
        m_spareCanvases.erase(m_spareCanvases.begin());
    m_spareCanvases.push_back(std::move(pCanvas));
}

void CKitCommandBarAnimation::EndAnimation(CAnimateInfo* pInfo)
{
    GiveBackCanvas(std::move(pInfo->m_pNew));
    GiveBackCanvas(std::move(pInfo->m_pOld));
    delete pInfo;
}

BOOL CKitCommandBarAnimation::IsAnimationEnabled() const
{
    if (m_bAnimation)
        return TRUE;
    CKitPaintManager* pPaintManager = m_pBar->GetPaintManager();
    return pPaintManager != nullptr && pPaintManager->m_bEnableAnimation;
}

void CKitCommandBarAnimation::DeleteCache()
{
    // A bitmap still selected into a DC would not be deleted.
    m_cacheDC.Release();
    m_freshDC.Release();
    if (m_hbmCache != nullptr)
        ::DeleteObject(m_hbmCache);
    m_hbmCache = nullptr;
    if (m_hbmFresh != nullptr)
        ::DeleteObject(m_hbmFresh);
    m_hbmFresh = nullptr;
    m_szCache = {0, 0};
    m_bCacheWhole = FALSE;
}

void CKitCommandBarAnimation::DrawBar(HDC hDC, const RECT& rcClip)
{
    CDC dc;
    dc.Attach(hDC);
    m_pBar->DrawCommandBar(&dc, CRect(rcClip));
    dc.Detach();
}

void CKitCommandBarAnimation::Paint(CPaintDC* pDC)
{
    CRect rcClient;
    m_pBar->GetClientRect(&rcClient);
    CRect rcPaint(pDC->m_ps.rcPaint);
    const int cx = std::max(rcClient.Width(), 1), cy = std::max(rcClient.Height(), 1);
    if (m_hbmCache != nullptr && (m_szCache.cx != cx || m_szCache.cy != cy))
        DeleteCache();
    // The bitmap lives as long as the bar keeps its size: made and dropped
    // at every paint it was a good part of a paint's cost (under Wine each
    // one is memory mapped and unmapped).
    if (m_hbmCache == nullptr) {
        m_hbmCache = ::CreateCompatibleBitmap(pDC->m_hDC, cx, cy);
        m_szCache = {cx, cy};
        m_bCacheWhole = FALSE;
    }

    // Without an image cache or animations the bitmap is a buffer per paint,
    // so controls never flicker over the face, and only the painted area of
    // it is current; with them it keeps the whole picture, drawn whole once.
    // A paint due to draw always draws: a picture kept from an earlier state
    // is shown only while nothing asked for a redraw.
    const bool keepsPicture = m_bImageCache || IsAnimationEnabled();
    const bool drawDue = !keepsPicture || m_bInvalid || !m_bCacheWhole;
    if (drawDue) {
        if (keepsPicture && !m_bCacheWhole)
            rcPaint = rcClient;
        SelectedBitmap bitmap(m_cacheDC, pDC->m_hDC, m_hbmCache);
        ::IntersectClipRect(bitmap.Handle(), rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
        DrawBar(bitmap.Handle(), rcPaint);
        ::BitBlt(pDC->m_hDC, rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), bitmap.Handle(),
            rcPaint.left, rcPaint.top, SRCCOPY);
        m_bCacheWhole = keepsPicture;
        ClearAnimations();
    } else {
        SelectedBitmap cache(m_cacheDC, pDC->m_hDC, m_hbmCache);
        ::BitBlt(pDC->m_hDC, 0, 0, m_szCache.cx, m_szCache.cy, cache.Handle(), 0, 0, SRCCOPY);
    }
    m_bInvalid = FALSE;
}

void CKitCommandBarAnimation::RedrawRect(const RECT* pArea, BOOL bAnimate)
{
    // A whole redraw draws the whole picture again into the kept bitmap.
    if (pArea == nullptr)
        m_bCacheWhole = FALSE;

    CRect rcClient;
    m_pBar->GetClientRect(&rcClient);
    CRect rcArea;
    if (pArea != nullptr)
        rcArea.IntersectRect(pArea, rcClient);

    if (pArea != nullptr && HasCache() && IsAnimationEnabled() && !rcArea.IsRectEmpty()) {
        CClientDC dcClient(m_pBar);
        const int cx = rcArea.Width(), cy = rcArea.Height();
        if (!bAnimate) {
            // A fade that lies inside the redrawn area has nothing left to
            // show; one that overlaps it must not paint over it.
            for (size_t i = 0; i < m_arrAnimations.size();) {
                CAnimateInfo* pInfo = m_arrAnimations[i];
                CRect rcCommon;
                if (Contains(rcArea, pInfo->m_rc)) {
                    EndAnimation(pInfo);
                    m_arrAnimations.erase(m_arrAnimations.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                if (rcCommon.IntersectRect(&pInfo->m_rc, rcArea))
                    pInfo->m_arrExclude.push_back(rcArea);
                ++i;
            }
            // Drawn straight into the kept picture: a bitmap of the bar's
            // size made for each redraw cost under Wine half as much again
            // as drawing the area (the ribbon's hot tab on Alt, drawn before
            // its key tips paint). The area starts black, as a new bitmap
            // does, so what is drawn is the same to the pixel.
            SelectedBitmap cache(m_cacheDC, dcClient.m_hDC, m_hbmCache);
            ::PatBlt(cache.Handle(), rcArea.left, rcArea.top, cx, cy, BLACKNESS);
            ::IntersectClipRect(cache.Handle(), rcArea.left, rcArea.top, rcArea.right, rcArea.bottom);
            DrawBar(cache.Handle(), rcArea);
            ::SelectClipRgn(cache.Handle(), nullptr);
            ::BitBlt(dcClient.m_hDC, rcArea.left, rcArea.top, cx, cy, cache.Handle(), rcArea.left, rcArea.top,
                SRCCOPY);
            return;
        }
        // The area's new picture is drawn into a second bitmap of the bar's
        // size, kept with the first: made and dropped at every fade (each
        // hot control the mouse leaves) it cost more than drawing the area.
        // The area starts black, as a new bitmap does.
        if (m_hbmFresh == nullptr)
            m_hbmFresh = ::CreateCompatibleBitmap(dcClient.m_hDC, m_szCache.cx, m_szCache.cy);
        {
            SelectedBitmap fresh(m_freshDC, dcClient.m_hDC, m_hbmFresh);
            ::PatBlt(fresh.Handle(), rcArea.left, rcArea.top, cx, cy, BLACKNESS);
            ::IntersectClipRect(fresh.Handle(), rcArea.left, rcArea.top, rcArea.right, rcArea.bottom);
            DrawBar(fresh.Handle(), rcArea);
            ::SelectClipRgn(fresh.Handle(), nullptr);
            SelectedBitmap cache(m_cacheDC, dcClient.m_hDC, m_hbmCache);
            auto* pInfo = new CAnimateInfo(rcArea, TakeCanvas(cx, cy), TakeCanvas(cx, cy));
            const CKitDibCanvas& rNew = *pInfo->m_pNew;
            const CKitDibCanvas& rOld = *pInfo->m_pOld;
            BOOL bSame = FALSE;
            if (rNew.IsValid() && rOld.IsValid()) {
                ::BitBlt(rNew.Handle(), 0, 0, cx, cy, fresh.Handle(), rcArea.left, rcArea.top, SRCCOPY);
                ::BitBlt(rOld.Handle(), 0, 0, cx, cy, cache.Handle(), rcArea.left, rcArea.top, SRCCOPY);
                ::GdiFlush();
                bSame = std::memcmp(rNew.Bytes(), rOld.Bytes(), rNew.Count() * 4) == 0;
            }
            ::BitBlt(cache.Handle(), rcArea.left, rcArea.top, cx, cy, fresh.Handle(), rcArea.left, rcArea.top,
                SRCCOPY);
            if (bSame)
                EndAnimation(pInfo);
            else
                AddAnimation(pInfo);
        }
        return;
    }

    m_bInvalid = TRUE;
    m_pBar->InvalidateRect(pArea, FALSE);
}

void CKitCommandBarAnimation::AddAnimation(CAnimateInfo* pInfo)
{
    for (size_t i = 0; i < m_arrAnimations.size();) {
        if (Contains(pInfo->m_rc, m_arrAnimations[i]->m_rc)) {
            EndAnimation(m_arrAnimations[i]);
            m_arrAnimations.erase(m_arrAnimations.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    m_arrAnimations.push_back(pInfo);
    if (m_nTimer == 0)
        m_nTimer = m_pBar->SetTimer(kStepTimerId, kStepPeriod, nullptr);
    CClientDC dc(m_pBar);
    DrawStep(dc.m_hDC, pInfo);
}

void CKitCommandBarAnimation::DrawStep(HDC hDC, CAnimateInfo* pInfo)
{
    const RECT& rc = pInfo->m_rc;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (pInfo->m_nStep >= kSteps) {
        if (HasCache()) {
            SelectedBitmap cache(m_cacheDC, hDC, m_hbmCache);
            ::BitBlt(hDC, rc.left, rc.top, cx, cy, cache.Handle(), rc.left, rc.top, SRCCOPY);
        }
    } else if (pInfo->m_pNew->IsValid() && pInfo->m_pOld->IsValid()) {
        std::unique_ptr<CKitDibCanvas> pStep = TakeCanvas(cx, cy);
        if (pStep->IsValid()) {
            const int w = pInfo->m_nStep * 255 / kSteps;
            const size_t n = pStep->Count() * 4;
            const BYTE* pNew = pInfo->m_pNew->Bytes();
            const BYTE* pOld = pInfo->m_pOld->Bytes();
            BYTE* pBits = pStep->Bytes();
            ::GdiFlush();
            for (size_t i = 0; i < n; ++i)
                pBits[i] = static_cast<BYTE>((pNew[i] * w + pOld[i] * (255 - w)) >> 8);
            ::BitBlt(hDC, rc.left, rc.top, cx, cy, pStep->Handle(), 0, 0, SRCCOPY);
            // A blit from it still queued has read it before it is written
            // again: the next writer flushes GDI's queue first (above).
        }
        GiveBackCanvas(std::move(pStep));
    }
    ++pInfo->m_nStep;
}

void CKitCommandBarAnimation::OnStepTimer()
{
    if (m_pBar->GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(m_pBar);
    for (size_t i = 0; i < m_arrAnimations.size();) {
        CAnimateInfo* pInfo = m_arrAnimations[i];
        for (const RECT& rc : pInfo->m_arrExclude)
            ::ExcludeClipRect(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
        DrawStep(dc.m_hDC, pInfo);
        ::SelectClipRgn(dc.m_hDC, nullptr);
        if (pInfo->m_nStep > kSteps) {
            EndAnimation(pInfo);
            m_arrAnimations.erase(m_arrAnimations.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (m_arrAnimations.empty() && m_nTimer != 0) {
        m_pBar->KillTimer(kStepTimerId);
        m_nTimer = 0;
    }
}

void CKitCommandBarAnimation::ClearAnimations()
{
    for (CAnimateInfo* pInfo : m_arrAnimations)
        EndAnimation(pInfo);
    m_arrAnimations.clear();
    if (m_nTimer != 0) {
        if (m_pBar->GetSafeHwnd() != nullptr)
            m_pBar->KillTimer(kStepTimerId);
        m_nTimer = 0;
    }
}

void CKitCommandBarAnimation::OnBarDestroyed()
{
    DeleteCache();
    ClearAnimations();
    m_spareCanvases.clear();
}
