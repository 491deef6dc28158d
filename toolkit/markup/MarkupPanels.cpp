// MarkupPanels.cpp: the layout (and, for the border and panels, drawing) of
// controls, panels, the border, and the dock, stack, wrap, uniform-grid and
// canvas panels. All sizes are whole pixels; 0x7FFFFFFF is unlimited.
#include <algorithm>
#include <cmath>

#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

int IntOr(const CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty, int nDefault) {
    auto* pValue = MarkupCast<CKitMarkupInt>(pObject->GetValue(pProperty));
    return pValue ? pValue->GetValue() : nDefault;
}

bool IsIntSet(const CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty) {
    return MarkupCast<CKitMarkupInt>(pObject->GetValue(pProperty)) != nullptr;
}

int EnumOr(const CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty, int nDefault) {
    auto* pValue = MarkupCast<CKitMarkupEnum>(pObject->GetValue(pProperty));
    return pValue ? pValue->GetValue() : nDefault;
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls and panels base

MarkupSize CKitMarkupControl::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    auto* pChild = MarkupCast<CKitMarkupUIElement>(GetVisualChild(0));
    if (!pChild || GetVisualChildrenCount() < 1) return {};
    pChild->Measure(pDC, nWidth, nHeight);
    return pChild->GetDesiredSize();
}

MarkupSize CKitMarkupControl::ArrangeOverride(int nWidth, int nHeight) {
    if (GetVisualChildrenCount() > 0) {
        if (auto* pChild = MarkupCast<CKitMarkupUIElement>(GetVisualChild(0))) pChild->Arrange({0, 0, nWidth, nHeight});
    }
    return {nWidth, nHeight};
}

const CKitMarkupThickness* CKitMarkupControl::GetPadding() const {
    return MarkupCast<CKitMarkupThickness>(GetValue(CKitMarkupBorder::m_pPaddingProperty));
}

void CKitMarkupUIElementCollection::OnChanged() {
    if (auto* pParent = MarkupCast<CKitMarkupUIElement>(GetLogicalParent())) pParent->InvalidateMeasure();
}

CKitMarkupUIElement* CKitMarkupPanel::GetChildAt(int nIndex) const {
    return MarkupCast<CKitMarkupUIElement>(m_pChildren->GetItem(nIndex));
}

CKitMarkupBrush* CKitMarkupPanel::GetBackground() const {
    return MarkupCast<CKitMarkupBrush>(GetValue(m_pBackgroundProperty));
}

void CKitMarkupPanel::OnRender(CKitMarkupDrawingContext* pDC) {
    CKitMarkupBrush* pBackground = GetBackground();
    if (m_szRender.cx > 0 && m_szRender.cy > 0 && pBackground) {
        pDC->FillRectangle({0, 0, m_szRender.cx, m_szRender.cy}, pBackground, nullptr);
    }
}

CKitMarkupInputElement* CKitMarkupPanel::InputHitTestOverride(int, int) { return GetBackground() ? this : nullptr; }

// ---------------------------------------------------------------------------
// Border

CKitMarkupBrush* CKitMarkupBorder::GetBackground() const {
    return MarkupCast<CKitMarkupBrush>(GetValue(m_pBackgroundProperty));
}
CKitMarkupBrush* CKitMarkupBorder::GetBorderBrush() const {
    return MarkupCast<CKitMarkupBrush>(GetValue(m_pBorderBrushProperty));
}
const CKitMarkupThickness* CKitMarkupBorder::GetBorderThickness() const {
    return MarkupCast<CKitMarkupThickness>(GetValue(m_pBorderThicknessProperty));
}
const CKitMarkupThickness* CKitMarkupBorder::GetCornerRadius() const {
    return MarkupCast<CKitMarkupThickness>(GetValue(m_pCornerRadiusProperty));
}
const CKitMarkupThickness* CKitMarkupBorder::GetPadding() const {
    return MarkupCast<CKitMarkupThickness>(GetValue(m_pPaddingProperty));
}

MarkupSize CKitMarkupBorder::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    const CKitMarkupThickness zero;
    const CKitMarkupThickness* b = GetBorderThickness() ? GetBorderThickness() : &zero;
    const CKitMarkupThickness* p = GetPadding() ? GetPadding() : &zero;
    int h = b->left + b->right + p->left + p->right;
    int v = b->top + b->bottom + p->top + p->bottom;
    auto* pChild = MarkupCast<CKitMarkupUIElement>(GetChild());
    if (!pChild) return {h, v};
    pChild->Measure(pDC, std::max(0, nWidth - h), std::max(0, nHeight - v));
    return {pChild->GetDesiredSize().cx + h, pChild->GetDesiredSize().cy + v};
}

MarkupSize CKitMarkupBorder::ArrangeOverride(int nWidth, int nHeight) {
    if (auto* pChild = MarkupCast<CKitMarkupUIElement>(GetChild())) {
        MarkupRect rc = DeflateRectClamped({0, 0, nWidth, nHeight}, GetBorderThickness());
        pChild->Arrange(DeflateRectClamped(rc, GetPadding()));
    }
    return {nWidth, nHeight};
}

void CKitMarkupBorder::OnRender(CKitMarkupDrawingContext* pDC) {
    int w = m_szRender.cx, h = m_szRender.cy;
    CKitMarkupBrush* pBorderBrush = GetBorderBrush();
    CKitMarkupBrush* pBackground = GetBackground();
    if (w <= 0 || h <= 0 || (!pBorderBrush && !pBackground)) return;
    const CKitMarkupThickness zero;
    const CKitMarkupThickness* b = GetBorderThickness() ? GetBorderThickness() : &zero;
    const CKitMarkupThickness* c = GetCornerRadius();
    double radii[8];
    double* pRadii = nullptr;
    if (c && !c->IsZero()) {
        const int corners[4] = {c->left, c->top, c->right, c->bottom};
        for (int i = 0; i < 4; ++i) radii[2 * i] = radii[2 * i + 1] = corners[i];
        pRadii = radii;
    }
    if (!b->IsZero() && pBorderBrush) pDC->DrawFrame({0, 0, w, h}, pBorderBrush, b, pRadii);
    if (pBackground && b->left < w - b->right && b->top < h - b->bottom) {
        if (pRadii) {
            for (double& r : radii) r = std::max(0.0, r - b->left * 0.5);
        }
        pDC->FillRectangle({b->left, b->top, w - b->right, h - b->bottom}, pBackground, pRadii);
    }
}

CKitMarkupInputElement* CKitMarkupBorder::InputHitTestOverride(int, int) { return GetBackground() ? this : nullptr; }

// ---------------------------------------------------------------------------
// Dock panel

int CKitMarkupDockPanel::GetDock(const CKitMarkupObject* pChild) {
    return pChild ? EnumOr(pChild, m_pDockProperty, 0) : 0;
}

MarkupSize CKitMarkupDockPanel::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    int used = 0, usedV = 0, panelW = 0, panelH = 0;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        pChild->Measure(pDC, std::max(0, nWidth - used), std::max(0, nHeight - usedV));
        MarkupSize size = pChild->GetDesiredSize();
        int dock = GetDock(pChild);
        if (dock > 3) continue;
        if (dock == 1 || dock == 3) {
            panelW = std::max(panelW, used + size.cx);
            usedV += size.cy;
        } else {
            used += size.cx;
            panelH = std::max(panelH, usedV + size.cy);
        }
    }
    return {std::max(used, panelW), std::max(usedV, panelH)};
}

MarkupSize CKitMarkupDockPanel::ArrangeOverride(int nWidth, int nHeight) {
    int l = 0, t = 0, r = 0, b = 0;
    auto* pFill = MarkupCast<CKitMarkupBool>(GetValue(m_pLastChildFillProperty));
    int count = GetVisualChildrenCount();
    int nLastDocked = pFill && pFill->GetValue() ? count - 1 : count;
    for (int i = 0; i < count; ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        MarkupRect rc{l, t, l + std::max(0, nWidth - l - r), t + std::max(0, nHeight - t - b)};
        if (i < nLastDocked) {
            MarkupSize size = pChild->GetDesiredSize();
            switch (GetDock(pChild)) {
                case 0:
                    rc.right = l + size.cx;
                    l += size.cx;
                    break;
                case 1:
                    rc.bottom = t + size.cy;
                    t += size.cy;
                    break;
                case 2:
                    r += size.cx;
                    rc.left = std::max(0, nWidth - r);
                    rc.right = rc.left + size.cx;
                    break;
                case 3:
                    b += size.cy;
                    rc.top = std::max(0, nHeight - b);
                    rc.bottom = rc.top + size.cy;
                    break;
                default:
                    break;
            }
        }
        pChild->Arrange(rc);
    }
    return {nWidth, nHeight};
}

// ---------------------------------------------------------------------------
// Stack panel

int CKitMarkupStackPanel::GetOrientation() const { return EnumOr(this, m_pOrientationProperty, 1); }

MarkupSize CKitMarkupStackPanel::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    bool bVertical = GetOrientation() != 0;
    MarkupSize result;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        pChild->Measure(pDC, bVertical ? nWidth : kMarkupInfinity, bVertical ? kMarkupInfinity : nHeight);
        MarkupSize size = pChild->GetDesiredSize();
        if (bVertical) {
            result.cy += size.cy;
            result.cx = std::max(result.cx, size.cx);
        } else {
            result.cx += size.cx;
            result.cy = std::max(result.cy, size.cy);
        }
    }
    return result;
}

MarkupSize CKitMarkupStackPanel::ArrangeOverride(int nWidth, int nHeight) {
    bool bVertical = GetOrientation() != 0;
    int position = 0;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        MarkupSize size = pChild->GetDesiredSize();
        if (bVertical) {
            pChild->Arrange({0, position, std::max(nWidth, size.cx), position + size.cy});
            position += size.cy;
        } else {
            pChild->Arrange({position, 0, position + size.cx, std::max(nHeight, size.cy)});
            position += size.cx;
        }
    }
    return {nWidth, nHeight};
}

// ---------------------------------------------------------------------------
// Wrap panel

int CKitMarkupWrapPanel::GetOrientation() const { return EnumOr(this, m_pOrientationProperty, 0); }

MarkupSize CKitMarkupWrapPanel::ItemSizeUV(CKitMarkupUIElement* pChild) const {
    int w = IntOr(this, m_pItemWidthProperty, pChild->GetDesiredSize().cx);
    int h = IntOr(this, m_pItemHeightProperty, pChild->GetDesiredSize().cy);
    return GetOrientation() == 1 ? MarkupSize{h, w} : MarkupSize{w, h};
}

MarkupSize CKitMarkupWrapPanel::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    bool bVertical = GetOrientation() == 1;
    int limit = bVertical ? nHeight : nWidth;
    int lineU = 0, lineV = 0, largestU = 0, totalV = 0;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        pChild->Measure(pDC, IntOr(this, m_pItemWidthProperty, nWidth), IntOr(this, m_pItemHeightProperty, nHeight));
        MarkupSize uv = ItemSizeUV(pChild);
        if (static_cast<long long>(lineU) + uv.cx > limit) {
            largestU = std::max(largestU, lineU);
            totalV += lineV;
            lineU = uv.cx;
            lineV = uv.cy;
        } else {
            lineU += uv.cx;
            lineV = std::max(lineV, uv.cy);
        }
    }
    largestU = std::max(largestU, lineU);
    totalV += lineV;
    return bVertical ? MarkupSize{totalV, largestU} : MarkupSize{largestU, totalV};
}

MarkupSize CKitMarkupWrapPanel::ArrangeOverride(int nWidth, int nHeight) {
    int limit = GetOrientation() == 1 ? nHeight : nWidth;
    int first = 0, lineU = 0, lineV = 0, offsetV = 0;
    int count = GetVisualChildrenCount();
    for (int i = 0; i < count; ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        MarkupSize uv = ItemSizeUV(pChild);
        if (static_cast<long long>(lineU) + uv.cx > limit) {
            ArrangeLine(offsetV, lineV, first, i);
            offsetV += lineV;
            first = i;
            lineU = uv.cx;
            lineV = uv.cy;
        } else {
            lineU += uv.cx;
            lineV = std::max(lineV, uv.cy);
        }
    }
    ArrangeLine(offsetV, lineV, first, count);
    return {nWidth, nHeight};
}

void CKitMarkupWrapPanel::ArrangeLine(int nOffset, int nSize, int nFirst, int nEnd) {
    bool bVertical = GetOrientation() == 1;
    int u = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        int length = ItemSizeUV(pChild).cx;
        if (bVertical) {
            pChild->Arrange({nOffset, u, nOffset + nSize, u + length});
        } else {
            pChild->Arrange({u, nOffset, u + length, nOffset + nSize});
        }
        u += length;
    }
}

// ---------------------------------------------------------------------------
// Uniform grid

void CKitMarkupUniformGrid::UpdateComputedValues() {
    // Rows or columns below 1 count as unset: the arithmetic below would
    // otherwise produce a column count of 0 and the measure divides by it.
    m_nColumns = std::max(0, IntOr(this, m_pColumnsProperty, 0));
    m_nRows = std::max(0, IntOr(this, m_pRowsProperty, 0));
    int first = IntOr(this, m_pFirstColumnProperty, 0);
    m_nFirstColumn = first < m_nColumns && first > 0 ? first : 0;
    if (m_nColumns && m_nRows) return;
    int n = 0;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (pChild && pChild->GetVisibility() != 2) ++n;
    }
    n = std::max(n, 1);
    if (m_nRows) {
        m_nColumns = (m_nRows + n - 1) / m_nRows;
    } else if (m_nColumns) {
        m_nRows = (m_nFirstColumn + n + m_nColumns - 1) / m_nColumns;
    } else {
        m_nRows = static_cast<int>(std::sqrt(static_cast<double>(n)));
        if (m_nRows * m_nRows < n) ++m_nRows;
        m_nColumns = m_nRows;
    }
}

MarkupSize CKitMarkupUniformGrid::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    UpdateComputedValues();
    MarkupSize largest;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        pChild->Measure(pDC, nWidth / m_nColumns, nHeight / m_nRows);
        largest.cx = std::max(largest.cx, pChild->GetDesiredSize().cx);
        largest.cy = std::max(largest.cy, pChild->GetDesiredSize().cy);
    }
    return {largest.cx * m_nColumns, largest.cy * m_nRows};
}

MarkupSize CKitMarkupUniformGrid::ArrangeOverride(int nWidth, int nHeight) {
    int cellW = nWidth / m_nColumns, cellH = nHeight / m_nRows;
    MarkupRect cell{cellW * m_nFirstColumn, 0, cellW * m_nFirstColumn + cellW, cellH};
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        pChild->Arrange(cell);
        if (pChild->GetVisibility() == 2) continue;
        cell.Offset(cellW, 0);
        if (cell.right > nWidth) cell = {0, cell.top + cellH, cellW, cell.bottom + cellH};
    }
    return {nWidth, nHeight};
}

// ---------------------------------------------------------------------------
// Canvas

MarkupSize CKitMarkupCanvas::MeasureOverride(CKitMarkupDrawingContext* pDC, int, int) {
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        if (CKitMarkupUIElement* pChild = GetChildAt(i)) pChild->Measure(pDC, kMarkupInfinity, kMarkupInfinity);
    }
    return {};
}

MarkupSize CKitMarkupCanvas::ArrangeOverride(int nWidth, int nHeight) {
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        MarkupSize size = pChild->GetDesiredSize();
        int x = 0, y = 0;
        if (IsIntSet(pChild, m_pLeftProperty))
            x = IntOr(pChild, m_pLeftProperty, 0);
        else if (IsIntSet(pChild, m_pRightProperty))
            x = nWidth - IntOr(pChild, m_pRightProperty, 0) - size.cx;
        if (IsIntSet(pChild, m_pTopProperty))
            y = IntOr(pChild, m_pTopProperty, 0);
        else if (IsIntSet(pChild, m_pBottomProperty))
            y = nHeight - IntOr(pChild, m_pBottomProperty, 0) - size.cy;
        pChild->Arrange({x, y, x + size.cx, y + size.cy});
    }
    return {nWidth, nHeight};
}
