// KitCommandBarAnimation.h: how a command bar paints, through one bitmap of
// its client area kept while its size stays. Without animation each paint is
// double-buffered through it. With animation (the bar's own switch or the
// paint manager's) or with image caching (the ribbon), the bitmap holds the
// bar's whole picture; a changed area is drawn into it at once and shown as
// a cross-fade from the old picture to the new one in six 50 ms steps (the
// new picture drawn first into a second bitmap of the bar's size, kept as
// long as the first).
//
// The small pictures of a fade (the area's old and new pictures and the
// blend of a step) are taken from a few kept spares of the same size and
// given back when the fade ends: made and dropped for each, they were most
// of the cost of leaving a control under Wine. A spare is cleared when taken,
// as a new one comes (a copy from beyond a picture older than the bar's size
// leaves it as is).
//
// A paint after a redraw was asked always draws (the whole bar after a
// whole redraw): what a drawing reads reaches far beyond the bar (looks,
// fonts, the frame, the system), so no picture kept from an earlier state
// stands in for it.
//
// The kept picture and the fade's fresh picture stay selected into two
// memory DCs kept while the bar lives (each use restores the DC's state);
// a bitmap is let out of its DC before it is deleted.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "toolkit/drawing/DibCanvas.h"

class CDC;
class CPaintDC;
class CKitCommandBar;

class CKitCommandBarAnimation {
public:
    // One changed area on its way from the old picture to the new one.
    class CAnimateInfo {
    public:
        CAnimateInfo(const RECT& rcArea, std::unique_ptr<CKitDibCanvas> pNew, std::unique_ptr<CKitDibCanvas> pOld);
        CAnimateInfo(const CAnimateInfo&) = delete;
        CAnimateInfo& operator=(const CAnimateInfo&) = delete;

        RECT m_rc;
        // The area's new and old pictures (never null).
        std::unique_ptr<CKitDibCanvas> m_pNew;
        std::unique_ptr<CKitDibCanvas> m_pOld;
        int m_nStep = 1;
        std::vector<RECT> m_arrExclude;
    };

    static const UINT_PTR kStepTimerId = 707907;
    static const UINT kStepPeriod = 50;
    static const int kSteps = 6;

    explicit CKitCommandBarAnimation(CKitCommandBar* pBar);
    ~CKitCommandBarAnimation();
    CKitCommandBarAnimation(const CKitCommandBarAnimation&) = delete;
    CKitCommandBarAnimation& operator=(const CKitCommandBarAnimation&) = delete;

    BOOL IsAnimationEnabled() const;
    void Paint(CPaintDC* pDC);
    void RedrawRect(const RECT* pArea, BOOL bAnimate);
    void OnStepTimer();
    void ClearAnimations();
    void OnBarDestroyed();

    BOOL GetAnimation() const { return m_bAnimation; }
    void SetAnimation(BOOL bAnimation) { m_bAnimation = bAnimation; }
    BOOL GetImageCache() const { return m_bImageCache; }
    void SetImageCache(BOOL bImageCache) { m_bImageCache = bImageCache; }

    // What is running, for the bar's owner and its tests.
    BOOL HasCache() const { return m_hbmCache != nullptr && m_bCacheWhole; }
    int GetAnimationCount() const { return static_cast<int>(m_arrAnimations.size()); }
    BOOL IsTimerRunning() const { return m_nTimer != 0; }
    const CAnimateInfo* GetAnimation(int i) const { return m_arrAnimations[static_cast<size_t>(i)]; }
    // Fade pictures made so far (a spare of the size, when there is one, is
    // taken instead).
    int GetCanvasesMade() const { return m_nCanvasesMade; }

private:
    void DeleteCache();
    // A fade picture of the size, all zero: a spare cleared, or a new one.
    std::unique_ptr<CKitDibCanvas> TakeCanvas(int cx, int cy);
    void GiveBackCanvas(std::unique_ptr<CKitDibCanvas> pCanvas);
    // Deletes the fade, its pictures kept as spares.
    void EndAnimation(CAnimateInfo* pInfo);
    void AddAnimation(CAnimateInfo* pInfo);
    void DrawStep(HDC hDC, CAnimateInfo* pInfo);
    void DrawBar(HDC hDC, const RECT& rcClip);

public:
    // A memory DC kept while the bar lives, holding one of the bar's bitmaps
    // selected until another takes its place or the bitmap goes: under Wine
    // each selection of a window-compatible bitmap asks the window server
    // three times, and a hover made three of them.
    class CKeptMemoryDC {
    public:
        CKeptMemoryDC() = default;
        ~CKeptMemoryDC();
        CKeptMemoryDC(const CKeptMemoryDC&) = delete;
        CKeptMemoryDC& operator=(const CKeptMemoryDC&) = delete;
        // The DC (made compatible with hCompatible at the first need) with
        // hbm selected; null when none can be made.
        HDC Select(HDC hCompatible, HBITMAP hbm);
        // Nothing of the bar's selected any more (before a bitmap is deleted).
        void Release();

    private:
        HDC m_hDC = nullptr;
        HGDIOBJ m_hOriginal = nullptr;
        HBITMAP m_hbmSelected = nullptr;
    };

private:
    // The kept picture's and the fresh picture's DCs.
    CKeptMemoryDC m_cacheDC;
    CKeptMemoryDC m_freshDC;
    CKitCommandBar* m_pBar;
    HBITMAP m_hbmCache = nullptr;
    SIZE m_szCache = {0, 0};
    // A bitmap of the same size a fade draws the area's new picture into;
    // it goes with the first.
    HBITMAP m_hbmFresh = nullptr;
    BOOL m_bInvalid = FALSE;
    BOOL m_bCacheWhole = FALSE;  // the bitmap holds the whole current picture
    UINT_PTR m_nTimer = 0;
    BOOL m_bAnimation = FALSE;
    BOOL m_bImageCache = FALSE;
    std::vector<CAnimateInfo*> m_arrAnimations;
    // Fade pictures not in use, the latest last.
    std::vector<std::unique_ptr<CKitDibCanvas>> m_spareCanvases;
    int m_nCanvasesMade = 0;
};
