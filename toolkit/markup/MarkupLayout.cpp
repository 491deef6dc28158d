// MarkupLayout.cpp: visuals (hit test, bounding rectangles, the render
// walk), UI elements (measure and arrange with dirty tracking and
// invalidation) and framework elements (sizes, margins, alignments and
// clipping in whole pixels), with the thickness value and its text form.
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupPlatform.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Rectangles

bool IntersectMarkupRect(MarkupRect& out, const MarkupRect& a, const MarkupRect& b) {
    MarkupRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // An empty overlap is stored as a default rectangle. {0,0,10,10} against {20,0,30,10} first
    // gives {20,0,10,10}, whose left edge lies past its right, and no such inverted rectangle
    // reaches the caller.
    if (r.IsEmpty()) r = MarkupRect();
    // The output is written only after both inputs have been read, so it may be the same object as
    // a or b. Render and GetLayoutClip rely on this when they narrow a rectangle in place.
    out = r;
    return !r.IsEmpty();
}

// Empty rectangles are left out instead of merged, so a visual without size does not stretch the
// result to its own position. Joining {50,50,60,60} with an empty rectangle at the origin stays
// {50,50,60,60}.
MarkupRect UnionMarkupRect(const MarkupRect& a, const MarkupRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// ---------------------------------------------------------------------------
// Visual

CKitMarkupVisual* CKitMarkupVisual::GetVisualChildAt(int nIndex) const {
    // The cast yields null for a child that is not a visual as well as for a missing one, so
    // callers test the result.
    return MarkupCast<CKitMarkupVisual>(GetVisualChild(nIndex));
}

// Works bottom-up in local coordinates: the visual's own render area sits at the origin, and each
// child's rectangle is refreshed before it is merged. Children may reach outside the parent, so
// the result can have negative edges or exceed the render size.
void CKitMarkupVisual::UpdateBoundingRect() {
    m_rcBounding = {0, 0, m_szRender.cx, m_szRender.cy};
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        CKitMarkupVisual* pChild = GetVisualChildAt(i);
        if (!pChild) continue;
        pChild->UpdateBoundingRect();
        MarkupRect rc = pChild->GetBoundingRect();
        // The child's rectangle is relative to the child, so it is moved into this visual's space
        // first. A 20 by 10 child at offset (90, 0) in a 100 by 10 parent becomes {90,0,110,10}
        // and widens the parent's bounds to 110.
        rc.Offset(pChild->m_ptVisualOffset.x, pChild->m_ptVisualOffset.y);
        m_rcBounding = UnionMarkupRect(m_rcBounding, rc);
    }
}

// The point arrives in the parent's coordinates and is made local here, so the recursion passes it
// on unchanged and each child subtracts its own offset.
CKitMarkupInputElement* CKitMarkupVisual::InputHitTest(int x, int y) {
    x -= m_ptVisualOffset.x;
    y -= m_ptVisualOffset.y;
    // The bounding rectangle covers the whole subtree, so one failed test rules out every
    // descendant. It is only as fresh as the last UpdateBoundingRect.
    if (!m_rcBounding.Contains(x, y)) return nullptr;
    MarkupRect rcClip;
    if (GetLayoutClip(rcClip) && !rcClip.Contains(x, y)) return nullptr;
    // Render paints children in ascending order, so the last one is on top and has to be asked
    // first.
    for (int i = GetVisualChildrenCount() - 1; i >= 0; --i) {
        CKitMarkupVisual* pChild = GetVisualChildAt(i);
        if (!pChild) continue;
        if (CKitMarkupInputElement* pHit = pChild->InputHitTest(x, y)) return pHit;
    }
    // The bounds may be larger than the visual itself because of its children. A point that no
    // child took counts only inside the visual's own size, where the right and bottom edges are
    // excluded.
    if (x >= 0 && y >= 0 && x < m_szRender.cx && y < m_szRender.cy) return InputHitTestOverride(x, y);
    return nullptr;
}

// Render calls this when it skips a subtree. This level hides nothing itself and only passes the
// call down to the children.
void CKitMarkupVisual::HideHostedWindows(CKitMarkupDrawingContext* pDC) {
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        if (CKitMarkupVisual* pChild = GetVisualChildAt(i)) pChild->HideHostedWindows(pDC);
    }
}

// ---------------------------------------------------------------------------
// UI element

int CKitMarkupUIElement::GetVisibility() const {
    // An element without a visibility value counts as 0, the one state in which GetLayoutClip does
    // not clip the element away.
    auto* pValue = MarkupCast<CKitMarkupEnum>(GetValue(m_pVisibilityProperty));
    return pValue ? pValue->GetValue() : 0;
}

bool CKitMarkupUIElement::GetClipToBounds() const {
    auto* pValue = MarkupCast<CKitMarkupBool>(GetValue(m_pClipToBoundsProperty));
    return pValue && pValue->GetValue();
}

// The result says whether a clip applies, not whether the element shows. Visibility 0 returns
// false and leaves rc alone; any other value returns true with an empty rectangle, which makes
// Render skip the element and its children.
bool CKitMarkupUIElement::GetLayoutClip(MarkupRect& rc) {
    if (GetVisibility() == 0) return false;
    rc = MarkupRect();
    return true;
}

CKitMarkupVisual* CKitMarkupUIElement::GetVisualParent() const {
    // Logical parents that are not visuals, such as a collection that owns its items, are stepped
    // over until a visual is found.
    for (CKitMarkupObject* p = GetLogicalParent(); p; p = p->GetLogicalParent()) {
        if (auto* pVisual = MarkupCast<CKitMarkupVisual>(p)) return pVisual;
    }
    return nullptr;
}

namespace {

// The levels of the layout and render walks running on this thread.
thread_local int t_nMeasureDepth = 0;
thread_local int t_nArrangeDepth = 0;
thread_local int t_nRenderDepth = 0;

}  // namespace

// Computes the desired size for a given space and remembers that space, so a repeated call with
// the same numbers costs nothing. InvalidateMeasureOverride later replays the call with the
// remembered space.
void CKitMarkupUIElement::Measure(CKitMarkupDrawingContext* pDC, int nAvailableWidth, int nAvailableHeight) {
    bool bForce = pDC && pDC->ForceMeasure();
    CKitMarkupWalkDepth depth(t_nMeasureDepth);
    if (GetVisibility() == 2 || depth.Deep()) {
        m_szAvailable = {nAvailableWidth, nAvailableHeight};
        // A collapsed element takes no room but stays dirty. Otherwise, once visible again, it
        // would match the stored space below and keep its zero size.
        m_bMeasureDirty = true;
        m_bNeverMeasured = false;
        m_szDesired = MarkupSize();
        return;
    }
    MarkupSize available{nAvailableWidth, nAvailableHeight};
    // The stored size is reused only if the element is clean, the space is the same and the
    // drawing context does not force a new pass.
    if (!m_bMeasureDirty && !m_bNeverMeasured && available == m_szAvailable && !bForce) return;
    m_bNeverMeasured = false;
    // A new measurement makes the old arrangement stale, even if the parent later hands out the
    // same rectangle.
    m_bArrangeDirty = true;
    // While this flag is set, invalidation requests for this element return at once, so a property
    // changed inside MeasureCore cannot start the measurement again.
    m_bInMeasure = true;
    m_szDesired = MeasureCore(pDC, nAvailableWidth, nAvailableHeight);
    m_bInMeasure = false;
    m_szAvailable = available;
    // After a forced pass the element stays dirty, so the next ordinary pass measures again
    // instead of reusing the forced result.
    m_bMeasureDirty = bForce;
}

// Places the element in rc, given in the parent's coordinates and including the margin. The
// rectangle is remembered even for a collapsed element, so that a later invalidation can arrange
// it again in the same slot.
void CKitMarkupUIElement::Arrange(const MarkupRect& rc) {
    CKitMarkupWalkDepth depth(t_nArrangeDepth);
    if (GetVisibility() == 2 || depth.Deep()) {
        m_bNeverArranged = false;
    } else {
        // ArrangeCore builds on the desired size, so an element that was never measured is first
        // measured against the slot it is given.
        if (m_bNeverMeasured) {
            std::unique_ptr<CKitMarkupDrawingContext> dc(MarkupCreateDrawingContext(GetMarkupContext()));
            Measure(dc.get(), rc.Width(), rc.Height());
        }
        if (m_bArrangeDirty || m_bNeverArranged || !(rc == m_rcFinal)) {
            m_bNeverArranged = false;
            m_bInArrange = true;
            ArrangeCore(rc);
            m_bInArrange = false;
            // This has to follow ArrangeCore, which sets the render size and offsets that the
            // bounds are made from.
            UpdateBoundingRect();
        }
    }
    m_bArrangeDirty = false;
    // InvalidateArrange passes m_rcFinal itself as rc, by reference, so the member is assigned
    // only after ArrangeCore has used it.
    m_rcFinal = rc;
}

void CKitMarkupUIElement::InvalidateMeasure() {
    // Nothing to redo yet (the override would return at once): no device
    // context is made for every attribute while a tree is being built.
    if (m_bInMeasure || m_bNeverMeasured) return;
    std::unique_ptr<CKitMarkupDrawingContext> dc(MarkupCreateDrawingContext(GetMarkupContext()));
    InvalidateMeasureOverride(dc.get());
}

// Measures again in the last known space and climbs only as far as the change reaches. If a child
// stays 40 by 20, it is arranged and repainted in place; if it grows to 60 by 20, its parent
// repeats the same steps. At an element without a UI parent, the host is told instead.
void CKitMarkupUIElement::InvalidateMeasureOverride(CKitMarkupDrawingContext* pDC) {
    if (m_bInMeasure || m_bNeverMeasured) return;
    MarkupSize before = m_szDesired;
    // Without this, Measure would find the same space and return the old size.
    m_bMeasureDirty = true;
    m_bArrangeDirty = true;
    Measure(pDC, m_szAvailable.cx, m_szAvailable.cy);
    if (m_szDesired == before) {
        Arrange(m_rcFinal);
        InvalidateVisual();
        return;
    }
    // The Measure call above may have cleared the flag. It is set again so that the ancestor's
    // pass really measures this element, even in the same space.
    m_bMeasureDirty = true;
    m_bArrangeDirty = true;
    if (auto* pParent = MarkupCast<CKitMarkupUIElement>(GetVisualParent())) {
        pParent->InvalidateMeasureOverride(pDC);
    } else if (GetMarkupContext()) {
        GetMarkupContext()->InvalidateHost(this);
    }
}

void CKitMarkupUIElement::InvalidateArrange() {
    // Before the first arrangement there is no slot to reuse, and during one the request would
    // re-enter ArrangeCore.
    if (m_bInArrange || m_bNeverArranged) return;
    m_bArrangeDirty = true;
    Arrange(m_rcFinal);
    InvalidateVisual();
}

void CKitMarkupUIElement::InvalidateVisual() {
    if (GetMarkupContext()) GetMarkupContext()->InvalidateVisual(this);
}

// Paints the element and then its children, each in its own coordinates. Parts outside the current
// clip are skipped, and whatever is changed on the drawing context is put back before returning.
void CKitMarkupUIElement::Render(CKitMarkupDrawingContext* pDC) {
    CKitMarkupWalkDepth depth(t_nRenderDepth);
    if (depth.Deep()) return;
    const MarkupRect rcSaved = pDC->GetClipBox();
    MarkupRect rcClip = rcSaved;
    // The clip box is still in the parent's coordinates here. With a left edge of 100 and an
    // offset of 30, the local clip starts at 70 and can be compared with the local bounds.
    rcClip.Offset(-m_ptVisualOffset.x, -m_ptVisualOffset.y);
    MarkupRect rcMeet;
    if (!IntersectMarkupRect(rcMeet, rcClip, m_rcBounding)) {
        // A skipped subtree never reaches OnRender, so its hosted windows are told here to hide.
        HideHostedWindows(pDC);
        return;
    }
    MarkupRect rcLayout;
    bool bLayoutClip = GetLayoutClip(rcLayout);
    if (bLayoutClip) {
        // All tests that can end the walk come before the viewport is moved, so these early
        // returns have nothing to undo.
        if (rcLayout.IsEmpty() || !IntersectMarkupRect(rcClip, rcClip, rcLayout) ||
            !IntersectMarkupRect(rcMeet, rcClip, m_rcBounding)) {
            HideHostedWindows(pDC);
            return;
        }
    }
    // The viewport moves first because rcLayout is in local coordinates and would otherwise cut at
    // the wrong place.
    pDC->OffsetViewport(m_ptVisualOffset);
    HRGN__* hSaved = nullptr;
    if (bLayoutClip) {
        hSaved = pDC->SaveClipRegion();
        pDC->IntersectClipRect(rcLayout);
    }
    OnRender(pDC);
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
        if (auto* pChild = MarkupCast<CKitMarkupUIElement>(GetVisualChild(i))) pChild->Render(pDC);
    }
    // The focus visual is drawn after the children so that they cannot cover it, but still inside
    // the layout clip.
    auto* pFocused = MarkupCast<CKitMarkupBool>(GetValue(m_pIsKeyboardFocusedProperty));
    if (pFocused && pFocused->GetValue()) OnRenderFocusVisual(pDC);
    // Undone in the reverse order of the setup; a sibling painted next would otherwise inherit
    // this element's clip and offset.
    if (bLayoutClip) pDC->RestoreClipRegion(hSaved);
    pDC->OffsetViewport({-m_ptVisualOffset.x, -m_ptVisualOffset.y});
}

// ---------------------------------------------------------------------------
// Thickness

namespace {

// The platform's MulDiv: rounded, and -1 when the result does not fit an int.
int MulDivRound(int a, int b, int c) {
    int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor is added away from zero before the division. For 5 points, 5 * 96 = 480,
    // plus 36 is 516, and 516 / 72 gives 7; for -5 it gives -7. The divisor must be positive.
    int64_t half = c / 2;
    int64_t result = product >= 0 ? (product + half) / c : (product - half) / c;
    return result > INT32_MAX || result < INT32_MIN ? -1 : static_cast<int>(result);
}

bool EndsWithNoCase(const wchar_t* text, size_t n, const wchar_t* suffix) {
    size_t m = wcslen(suffix);
    // Tested first because n - m is unsigned and would wrap around for a text shorter than the
    // suffix.
    if (n < m) return false;
    for (size_t i = 0; i < m; ++i) {
        wchar_t c = text[n - m + i];
        // Only the letters A to Z of the text are folded, so the suffix itself has to be passed in
        // lower case.
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
        if (c != suffix[i]) return false;
    }
    return true;
}

// One unit of length: its lower-case suffix, the scan pattern for four values and the conversion
// of one value to pixels.
struct UnitRow {
    const wchar_t* suffix;
    const wchar_t* pattern;
    int (*scale)(int);
};

// v times the factor, truncated toward zero; a side beyond the int range
// (a huge number in the text) is held at its end rather than overflowing.
int ScaleSide(int v, double factor) {
    // The range is checked in floating point because converting a double that does not fit an int
    // is undefined. 3 mm gives 3 * 3.779528 = 11.34, which becomes 11.
    const double value = v * factor;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

const UnitRow kUnits[] = {
    {L"pt", L"%ipt, %ipt, %ipt, %ipt", [](int v) { return MulDivRound(v, 96, 72); }},
    {L"in", L"%iin, %iin, %iin, %iin", [](int v) { return ScaleSide(v, 96); }},
    {L"cm", L"%icm, %icm, %icm, %icm", [](int v) { return ScaleSide(v, 37.79528); }},
    {L"mm", L"%imm, %imm, %imm, %imm", [](int v) { return ScaleSide(v, 3.779528); }},
};

}  // namespace

bool CKitMarkupThickness::IsEqual(const CKitMarkupObject* pOther) const {
    // The const_cast is there only because MarkupCast takes a non-const pointer; the other object
    // is just read.
    auto* p = MarkupCast<CKitMarkupThickness>(const_cast<CKitMarkupObject*>(pOther));
    return p && p->left == left && p->top == top && p->right == right && p->bottom == bottom;
}

// A text with a comma must hold four values, and one without is read as a single number. The
// result is a new object, or null when the value is not a string or four values cannot be read.
CKitMarkupObject* CKitMarkupThickness::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString || !pString->GetValue()) return nullptr;
    const wchar_t* text = pString->GetValue();
    size_t n = wcslen(text);
    if (wcschr(text, L',')) {
        int v[4] = {};
        for (const UnitRow& unit : kUnits) {
            if (n >= 3 && EndsWithNoCase(text, n, unit.suffix)) {
                // The unit is chosen by the end of the text, and the pattern then expects it after
                // each of the first three values too. "1in, 2in" yields two values and is refused.
                // %i also accepts hexadecimal and octal, so 010 reads as 8.
                if (swscanf(text, unit.pattern, &v[0], &v[1], &v[2], &v[3]) < 4) return nullptr;
                return new CKitMarkupThickness(unit.scale(v[0]), unit.scale(v[1]), unit.scale(v[2]), unit.scale(v[3]));
            }
        }
        if (swscanf(text, L"%i, %i, %i, %i", &v[0], &v[1], &v[2], &v[3]) < 4) return nullptr;
        return new CKitMarkupThickness(v[0], v[1], v[2], v[3]);
    }
    int value = ReadLeadingInteger(text);
    for (const UnitRow& unit : kUnits) {
        // At least one character must stand before the suffix. "10pt" is read as 10 and scaled to
        // 13.
        if (n > 2 && EndsWithNoCase(text, n, unit.suffix)) {
            value = unit.scale(value);
            break;
        }
    }
    return new CKitMarkupThickness(value);
}

CKitMarkupThickness* GetZeroThickness() {
    // Shared for the process; its own reference keeps it until exit.
    static CKitMarkupThickness* s_pZero = new CKitMarkupThickness();
    // Each call hands out a reference that the caller has to release. The object is shared, so its
    // sides must not be changed.
    s_pZero->AddRef();
    return s_pZero;
}

MarkupRect DeflateRectClamped(const MarkupRect& rc, const CKitMarkupThickness* pThickness) {
    if (!pThickness) return rc;
    MarkupRect out = rc;
    out.left += pThickness->left;
    out.top += pThickness->top;
    // If both margins do not fit, the far edge moves onto the near one, giving zero width instead
    // of a negative one. For 0 to 10 with margins of 6 and 6, 10 - 6 - 6 is -2, so both edges
    // become 6.
    out.right = rc.right - pThickness->right - pThickness->left - rc.left < 0 ? out.left : rc.right - pThickness->right;
    out.bottom =
        rc.bottom - pThickness->bottom - pThickness->top - rc.top < 0 ? out.top : rc.bottom - pThickness->bottom;
    return out;
}

// ---------------------------------------------------------------------------
// Framework element

int MarkupSubtractSize(int nAvailable, int nAmount) {
    // Anything above half of infinity counts as unlimited and stays exactly infinite; taking off a
    // margin would otherwise turn it into a huge finite limit.
    if (nAvailable > kMarkupHalfInfinity || nAmount < -kMarkupHalfInfinity) return kMarkupInfinity;
    int64_t difference = static_cast<int64_t>(nAvailable) - nAmount;
    // The 64-bit difference cannot overflow and is then held between 0 and infinity: 100 less 120
    // gives 0, and 100 less -20 gives 120.
    return difference > 0 ? static_cast<int>(std::min<int64_t>(difference, kMarkupInfinity)) : 0;
}

int CKitMarkupFrameworkElement::GetIntValue(CKitMarkupDependencyProperty* pProperty, int nDefault) const {
    auto* pValue = MarkupCast<CKitMarkupInt>(GetValue(pProperty));
    return pValue ? pValue->GetValue() : nDefault;
}

// Merges the fixed size with the minimum and maximum into one range per axis. An unset size is
// infinite and leaves the range open, while a width of 50 without other limits gives 50 to 50.
void MarkupMinMax::Update(const CKitMarkupFrameworkElement* p) {
    using FE = CKitMarkupFrameworkElement;
    int height = p->GetIntValue(FE::m_pHeightProperty, kMarkupInfinity);
    int width = p->GetIntValue(FE::m_pWidthProperty, kMarkupInfinity);
    int minHeightValue = p->GetIntValue(FE::m_pMinHeightProperty, 0);
    int maxHeightValue = p->GetIntValue(FE::m_pMaxHeightProperty, kMarkupInfinity);
    int minWidthValue = p->GetIntValue(FE::m_pMinWidthProperty, 0);
    int maxWidthValue = p->GetIntValue(FE::m_pMaxWidthProperty, kMarkupInfinity);
    // The minimum is applied last and so wins over a smaller maximum: minimum 20 with maximum 10
    // gives 20. The next line reads this result, so the order matters.
    maxHeight = std::max(std::min(height, maxHeightValue), minHeightValue);
    minHeight = std::max(std::min(maxHeight, height == kMarkupInfinity ? 0 : height), minHeightValue);
    maxWidth = std::max(std::min(width, maxWidthValue), minWidthValue);
    minWidth = std::max(std::min(maxWidth, width == kMarkupInfinity ? 0 : width), minWidthValue);
}

const CKitMarkupThickness* CKitMarkupFrameworkElement::GetMargin() const {
    return MarkupCast<CKitMarkupThickness>(GetValue(m_pMarginProperty));
}

int CKitMarkupFrameworkElement::GetHorizontalAlignment() const {
    auto* pValue = MarkupCast<CKitMarkupEnum>(GetValue(m_pHorizontalAlignmentProperty));
    // Without a value the element stretches: 3 is the alignment for which ArrangeCore keeps the
    // full slot.
    return pValue ? pValue->GetValue() : 3;
}

int CKitMarkupFrameworkElement::GetVerticalAlignment() const {
    auto* pValue = MarkupCast<CKitMarkupEnum>(GetValue(m_pVerticalAlignmentProperty));
    return pValue ? pValue->GetValue() : 3;
}

namespace {

// Margins added up per axis, with the near sides kept for the offset. A missing thickness counts
// as zero on all sides.
struct MarginSums {
    int horizontal = 0, vertical = 0, left = 0, top = 0;
    explicit MarginSums(const CKitMarkupThickness* p) {
        if (!p) return;
        horizontal = p->left + p->right;
        vertical = p->top + p->bottom;
        left = p->left;
        top = p->top;
    }
};

}  // namespace

// Takes the margin off, applies the element's limits, lets MeasureOverride size the content and
// adds the margin back. With 100 available, margins of 5 and 5 and content of 120, the outer width
// of 130 is cut to 100, and 120 is remembered as the unclipped width.
MarkupSize CKitMarkupFrameworkElement::MeasureCore(CKitMarkupDrawingContext* pDC, int nAvailableWidth,
                                                   int nAvailableHeight) {
    MarginSums margin(GetMargin());
    int innerWidth = MarkupSubtractSize(nAvailableWidth, margin.horizontal);
    int innerHeight = MarkupSubtractSize(nAvailableHeight, margin.vertical);
    m_minMax.Update(this);
    // The minimum goes last, so a fixed width of 50 is passed on as 50 even if only 30 is
    // available.
    int width = std::max(m_minMax.minWidth, std::min(innerWidth, m_minMax.maxWidth));
    int height = std::max(m_minMax.minHeight, std::min(innerHeight, m_minMax.maxHeight));
    MarkupSize content = MeasureOverride(pDC, width, height);
    int w = std::max(content.cx, m_minMax.minWidth);
    int h = std::max(content.cy, m_minMax.minHeight);
    m_bNeedsClip = false;
    m_bUnclippedValid = false;
    bool bClipped = false;
    int cutW = w, cutH = h;
    if (cutW > m_minMax.maxWidth) cutW = m_minMax.maxWidth, bClipped = true;
    if (cutH > m_minMax.maxHeight) cutH = m_minMax.maxHeight, bClipped = true;
    // Summed in 64 bits because a large size plus its margin may exceed an int.
    int64_t outerW = static_cast<int64_t>(cutW) + margin.horizontal;
    int64_t outerH = static_cast<int64_t>(cutH) + margin.vertical;
    if (outerW > nAvailableWidth) outerW = nAvailableWidth, bClipped = true;
    if (outerH > nAvailableHeight) outerH = nAvailableHeight, bClipped = true;
    if (bClipped || outerW < 0 || outerH < 0) {
        m_bNeedsClip = true;
        m_bUnclippedValid = true;
        // The size before any cut is kept, so ArrangeCore can lay the content out in full and clip
        // it rather than squeeze it.
        m_szUnclipped = {w, h};
    }
    // Negative margins can push the outer size below zero, but a desired size never is.
    return {static_cast<int>(std::max<int64_t>(0, outerW)), static_cast<int>(std::max<int64_t>(0, outerH))};
}

MarkupPointI CKitMarkupFrameworkElement::ComputeAlignmentOffset(int nClientWidth, int nClientHeight, int nInkWidth,
                                                                int nInkHeight) const {
    int horizontal = GetHorizontalAlignment();
    int vertical = GetVerticalAlignment();
    // Stretched content that is too large is aligned to the near edge, so its beginning stays
    // visible. Explicit centring keeps a negative offset instead: 120 in 100 gives -10.
    if (horizontal == 3 && nInkWidth > nClientWidth) horizontal = 0;
    if (vertical == 3 && nInkHeight > nClientHeight) vertical = 0;
    MarkupPointI offset;
    if (horizontal == 1 || horizontal == 3)
        offset.x = (nClientWidth - nInkWidth) / 2;
    else if (horizontal == 2)
        offset.x = nClientWidth - nInkWidth;
    if (vertical == 1 || vertical == 3)
        offset.y = (nClientHeight - nInkHeight) / 2;
    else if (vertical == 2)
        offset.y = nClientHeight - nInkHeight;
    return offset;
}

// Chooses the size handed to ArrangeOverride, then aligns the result within the slot. For a slot
// from 0 to 200 with margins of 10 and 10 and centred content of 100, the client width is 180, the
// alignment offset 40 and the visual offset 50.
void CKitMarkupFrameworkElement::ArrangeCore(const MarkupRect& rc) {
    MarginSums margin(GetMargin());
    int arrangeWidth = std::max(0, rc.right - rc.left - margin.horizontal);
    int arrangeHeight = std::max(0, rc.bottom - rc.top - margin.vertical);
    // Without a saved unclipped size, the desired size is used; it includes the margin, which is
    // taken off again.
    MarkupSize unclipped = m_bUnclippedValid
                               ? m_szUnclipped
                               : MarkupSize{m_szDesired.cx - margin.horizontal, m_szDesired.cy - margin.vertical};
    // Content never gets less than it measured; the excess is clipped instead.
    if (arrangeWidth < unclipped.cx) arrangeWidth = unclipped.cx, m_bNeedsClip = true;
    if (arrangeHeight < unclipped.cy) arrangeHeight = unclipped.cy, m_bNeedsClip = true;
    // Only alignment 3 fills the slot. Any other value falls back to the measured size.
    if (GetHorizontalAlignment() != 3) arrangeWidth = unclipped.cx;
    if (GetVerticalAlignment() != 3) arrangeHeight = unclipped.cy;
    // The maximum is raised to the unclipped size, so larger content is still arranged in full and
    // cut by the layout clip.
    int effectiveMaxWidth = std::max(m_minMax.maxWidth, unclipped.cx);
    if (effectiveMaxWidth < arrangeWidth) arrangeWidth = effectiveMaxWidth, m_bNeedsClip = true;
    int effectiveMaxHeight = std::max(m_minMax.maxHeight, unclipped.cy);
    if (effectiveMaxHeight < arrangeHeight) arrangeHeight = effectiveMaxHeight, m_bNeedsClip = true;
    MarkupSize render = ArrangeOverride(arrangeWidth, arrangeHeight);
    SetRenderSize(render.cx, render.cy);
    // Alignment uses the part that stays visible under the maximum, not the full render size.
    int clippedWidth = std::min(render.cx, m_minMax.maxWidth);
    int clippedHeight = std::min(render.cy, m_minMax.maxHeight);
    if (clippedWidth < render.cx || clippedHeight < render.cy) m_bNeedsClip = true;
    int clientWidth = std::max(0, rc.right - rc.left - margin.horizontal);
    int clientHeight = std::max(0, rc.bottom - rc.top - margin.vertical);
    if (clientWidth < clippedWidth || clientHeight < clippedHeight) m_bNeedsClip = true;
    MarkupPointI offset = ComputeAlignmentOffset(clientWidth, clientHeight, clippedWidth, clippedHeight);
    SetVisualOffset(rc.left + margin.left + offset.x, rc.top + margin.top + offset.y);
}

// Works out the visible part in local coordinates from two limits: the element's maximum size and
// the slot left after the margin. False means that nothing has to be cut.
bool CKitMarkupFrameworkElement::GetLayoutClip(MarkupRect& rc) {
    if (CKitMarkupUIElement::GetLayoutClip(rc)) return true;
    bool bClipToBounds = GetClipToBounds();
    if (!bClipToBounds && !m_bNeedsClip) return false;
    // An infinite maximum is replaced by the render size, so the limit rectangle always has usable
    // edges.
    int limitWidth = m_minMax.maxWidth == kMarkupInfinity ? m_szRender.cx : m_minMax.maxWidth;
    int limitHeight = m_minMax.maxHeight == kMarkupInfinity ? m_szRender.cy : m_minMax.maxHeight;
    bool bMaxClip = bClipToBounds || limitWidth < m_szRender.cx || limitHeight < m_szRender.cy;
    int clippedWidth = std::min(m_szRender.cx, m_minMax.maxWidth);
    int clippedHeight = std::min(m_szRender.cy, m_minMax.maxHeight);
    MarginSums margin(GetMargin());
    int clientWidth = std::max(0, m_rcFinal.Width() - margin.horizontal);
    int clientHeight = std::max(0, m_rcFinal.Height() - margin.vertical);
    bool bSlotClip = bClipToBounds || clientWidth < clippedWidth || clientHeight < clippedHeight;
    // m_bNeedsClip is only a hint from measure and arrange; if neither limit cuts anything now, no
    // clip is reported.
    if (!bMaxClip && !bSlotClip) return false;
    MarkupRect rcLimit{0, 0, limitWidth, limitHeight};
    if (!bSlotClip) {
        rc = rcLimit;
        return true;
    }
    MarkupPointI offset = ComputeAlignmentOffset(clientWidth, clientHeight, clippedWidth, clippedHeight);
    // The slot is expressed relative to the element's origin. Content of 120 centred in 100 has
    // offset -10, so the visible part runs from 10 to 110.
    rc = {-offset.x, -offset.y, clientWidth - offset.x, clientHeight - offset.y};
    if (bMaxClip) IntersectMarkupRect(rc, rc, rcLimit);
    return true;
}

void CKitMarkupFrameworkElement::OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                                                   CKitMarkupObject* pNewValue) {
    CKitMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
    ApplyTriggers(pProperty, pNewValue);
    // The flags are tested independently, so one property may ask for several kinds of update.
    // They come after the base's change callback and the triggers, so the layout sees what those
    // have set.
    unsigned flags = pProperty->GetFlags();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsMeasure) InvalidateMeasure();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsArrange) InvalidateArrange();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsRender) InvalidateVisual();
}
