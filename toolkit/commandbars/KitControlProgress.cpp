// KitControlProgress.cpp: the progress range and position, and the progress
// control's measuring, drawing, copying and stored keys.
#include "toolkit/commandbars/KitControlProgress.h"

#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/ProgressPaintManager.h"
#include "toolkit/drawing/PropExchange.h"

// Keeps a progress bar's range and position and shows them as a control on a command bar. A
// changed value goes into the fields of the base and then to the virtual RedrawProgress, which the
// control answers by redrawing its parent. The theme's progress painter, looked up at each use,
// gives the default height and does the drawing.
void CKitProgressBase::SetPos(int nPos)
{
    if (nPos > m_nMax)
        nPos = m_nMax;
    // Tested after the maximum, so the minimum wins if the two are ever the wrong way round.
    if (nPos < m_nMin)
        nPos = m_nMin;
    if (nPos == m_nPos)
        return;
    m_nPos = nPos;
    RedrawProgress();
}

void CKitProgressBase::SetRange(int nMin, int nMax)
{
    if (nMin == m_nMin && nMax == m_nMax)
        return;
    m_nMin = nMin;
    m_nMax = nMax;
    RedrawProgress();
}

IMPLEMENT_KIT_CONTROL(CKitControlProgress, CKitControl)

CKitControlProgress::CKitControlProgress()
{
    m_nWidth = 100;
}

CKitProgressPaintManager* CKitControlProgress::GetProgressPaintManager()
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetProgressPaintManager() : nullptr;
}

CSize CKitControlProgress::GetSize(CDC* /*pDC*/)
{
    // A height set on the control wins over the painter's; 16 serves when there is no painter.
    if (m_nHeight > 0)
        return CSize(m_nWidth, m_nHeight);
    CKitProgressPaintManager* pProgressPaint = GetProgressPaintManager();
    return CSize(m_nWidth, pProgressPaint != nullptr ? pProgressPaint->m_cyProgress : 16);
}

void CKitControlProgress::Draw(CDC* pDC)
{
    CKitProgressPaintManager* pProgressPaint = GetProgressPaintManager();
    if (pProgressPaint != nullptr)
        pProgressPaint->DrawProgress(pDC, this);
}

void CKitControlProgress::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
    CKitControlProgress* pSource = dynamic_cast<CKitControlProgress*>(pControl);
    if (pSource == nullptr)
        return;
    // The range goes first because SetPos clamps to it: under the default 0 to 100, a source at
    // 150 of 200 would arrive as 100.
    SetRange(pSource->m_nMin, pSource->m_nMax);
    SetPos(pSource->m_nPos);
}

void CKitControlProgress::OnClick(BOOL /*bKeyboard*/, CPoint pt)
{
    if (IsCustomizeMode() && IsCustomizeDragAllowed())
        OnCustomizeMouseDown(pt);
}

void CKitControlProgress::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControl::ExchangeProperties(pPX);
    ExchangeIntProperty(pPX, L"Min", m_nMin, 0);
    ExchangeIntProperty(pPX, L"Max", m_nMax, 100);
    ExchangeIntProperty(pPX, L"Pos", m_nPos, 0);
}
