// ProgressPaintManager.cpp: the themed (chunks) and flat progress bar.
#include "toolkit/commandbars/themes/ProgressPaintManager.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitControlProgress.h"
#include "toolkit/commandbars/RangeControlMath.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {
// Visual-style parts and metrics of the "PROGRESS" class.
const int kPartBar = 1;
const int kPartChunk = 3;
const int kMetricChunkSize = 2411;
const int kMetricSpaceSize = 2412;
} // namespace

// The theme wrapper is created and owned here, while the paint manager is only borrowed and may be
// null. No theme data is opened yet; RefreshMetrics does that.
CKitProgressPaintManager::CKitProgressPaintManager(CKitPaintManager* pPaintManager)
    : m_themeProgress(new CKitWinThemeWrapper()), m_pPaintManager(pPaintManager), m_cyProgress(16)
{
}

CKitProgressPaintManager::~CKitProgressPaintManager()
{
    delete m_themeProgress;
}

void CKitProgressPaintManager::RefreshMetrics()
{
    // The old handle is closed first, so that a repeated call picks up the current theme instead
    // of keeping the earlier one.
    m_themeProgress->CloseThemeData();
    m_themeProgress->OpenThemeData(nullptr, L"PROGRESS");
}

void CKitProgressPaintManager::DrawProgress(CDC* pDC, CKitProgressBase* pProgress)
{
    CRect rc;
    pProgress->GetProgressRect(rc);
    const int kind = m_pPaintManager != nullptr ? m_pPaintManager->GetThemeKind() : 0;
    // Kinds 0 and 1 draw flat, and so does a missing paint manager, which counts as kind 0. Other
    // kinds still need an active visual style.
    const BOOL bThemed = kind != 0 && kind != 1 && m_themeProgress->IsAppThemed();
    // The inner rectangle bounds the fill. A 100 x 20 bar leaves 92 x 14 when themed and 96 x 16
    // when flat.
    CRect rcInner = rc;
    if (bThemed)
        rcInner.DeflateRect(4, 3);
    else
        rcInner.DeflateRect(2, 2);
    int nMin = 0, nMax = 0;
    pProgress->GetRange(nMin, nMax);
    // Within the bar whatever the position: the range may have moved past it.
    const int filled = rangemath::ProgressFillWidth(rcInner.Width(), pProgress->GetPos(), nMin, nMax);

    if (!bThemed) {
        auto color = [this](int index) {
            return m_pPaintManager != nullptr ? m_pPaintManager->GetColor(index) : ::GetSysColor(index);
        };
        // Order matters: the face covers the whole bar, the frame goes over its edge and the fill
        // comes last, with a one pixel gap inside the frame.
        pDC->FillSolidRect(&rc, color(COLOR_3DFACE));
        pDC->Draw3dRect(&rc, color(COLOR_BTNSHADOW), color(COLOR_BTNSHADOW));
        // A very narrow bar can have an inner width below 2, even a negative one after deflating,
        // and then gets no fill.
        if (rcInner.Width() >= 2)
            pDC->FillSolidRect(rcInner.left, rcInner.top, filled, rcInner.Height(), color(COLOR_HIGHLIGHT));
        return;
    }

    const HDC hdc = pDC->GetSafeHdc();
    m_themeProgress->DrawThemeBackground(hdc, kPartBar, 0, &rc, nullptr);
    // Starting values for the case that the theme supplies no metric. An inner height of 14 gives
    // a chunk of 9.
    int chunk = rcInner.Height() * 2 / 3;
    int space = 2;
    m_themeProgress->GetThemeMetric(hdc, 0, 0, kMetricChunkSize, &chunk);
    m_themeProgress->GetThemeMetric(hdc, 0, 0, kMetricSpaceSize, &space);
    // The filled width is drawn as separate chunks over the bar background, each as tall as the
    // inner rectangle.
    for (const rangemath::Span& span : rangemath::ProgressChunks(rcInner.left, rcInner.right, filled, chunk, space)) {
        const RECT rcChunk = {span.left, rcInner.top, span.right, rcInner.bottom};
        m_themeProgress->DrawThemeBackground(hdc, kPartChunk, 0, &rcChunk, nullptr);
    }
}
