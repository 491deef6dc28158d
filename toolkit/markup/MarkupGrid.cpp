// MarkupGrid.cpp: the grid: cells of columns and rows sized in pixels, to
// content ("Auto") or by weights ("*"), measured in four groups so that
// star sizes can depend on auto sizes, spans distributing their sizes over
// the definitions they cover, and the final sizes and offsets of arrange.
// No Windows header.
#include "toolkit/markup/MarkupGrid.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

// Sizes grid columns and rows with the same code for both axes, in two passes that share state
// through the definitions. Measure sorts the children into linked lists by the kinds of size they
// cover, then measures list after list, raising the minimum sizes of the definitions and turning
// star weights into pixels as soon as the sizes they depend on are known. Arrange reuses the cells
// and minimums left by that measure and turns them into final sizes and offsets. The field
// m_dSizeCache is scratch space whose meaning changes from step to step. This constant marks both
// a list's end and an unlimited size.
constexpr int kEnd = 0x7FFFFFFF;

// The index and the item's type are not checked; callers pass indexes already clamped to the
// collection.
CKitMarkupDefinitionBase* DefinitionAt(CKitMarkupCollection* pDefinitions, int nIndex) {
    return static_cast<CKitMarkupDefinitionBase*>(pDefinitions->GetItem(nIndex));
}

// The default also applies when the property holds something other than an integer.
int IntOr(const CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty, int nDefault) {
    auto* p = MarkupCast<CKitMarkupInt>(pObject->GetValue(pProperty));
    return p ? p->GetValue() : nDefault;
}

// A star's weight. The text may give a negative one ("-1*") or one too large
// for a double; either weighs as 0: it could bring the running sum a share is
// divided by to 0 or to infinity, and the share would be no number.
double StarValue(const CKitMarkupDefinitionBase* p) {
    const double v = p->GetUserSize()->m_dValue;
    return std::isfinite(v) && v > 0 ? v : 0;
}

// The maximum a star definition is weighed by: its user maximum when it is
// set and not below its minimum, else its minimum. A star without a maximum
// weighs as unlimited, so that capped stars take their share first and the
// others share what the caps leave (weighing it by its minimum would leave
// that space empty).
double StarMaximum(const CKitMarkupDefinitionBase* p) {
    int nMax = p->GetUserMaxSize();
    if (nMax == kEnd) return 1e300;
    // A maximum below the minimum loses: maximum 50 with minimum 80 weighs as 80.
    return nMax >= p->m_dMinSize ? nMax : p->m_dMinSize;
}

// Steps 2 and 3 of star resolution over sorted star definitions: each gets
// its share of what is left, within its maximum and minimum.
void ShareStars(std::vector<CKitMarkupDefinitionBase*>& stars, double dAvailable, double& dTaken, bool bIntoCache) {
    // Expects PrepareStar to have stored maximum divided by weight in m_dSizeCache. Ascending
    // order puts the stars that reach their cap soonest first, and the stable sort keeps equal
    // ones in grid order.
    std::stable_sort(stars.begin(), stars.end(), [](auto* a, auto* b) { return a->m_dSizeCache < b->m_dSizeCache; });
    double sum = 0;
    // Walking backwards leaves in each star the sum of its own weight and the weights after it.
    // That overwrites the sort key, so the list must not be sorted by it again.
    for (auto it = stars.rbegin(); it != stars.rend(); ++it) {
        sum += StarValue(*it);
        (*it)->m_dSizeCache = sum;
    }
    for (CKitMarkupDefinitionBase* p : stars) {
        const double v = StarValue(p);
        double size;
        // A zero weight must not reach the division below, as the running sum can be 0 too.
        if (v == 0) {
            size = p->m_dMinSize;
        } else {
            // The share is taken from what earlier stars left. With 300 pixels, a 1* capped at 50
            // and an uncapped 2*, the first is due 1/3 of 300 = 100 and is cut to 50; the second
            // then gets 2/2 of 250 = 250. Cutting to whole pixels also passes remainders on: two
            // 1* on 101 pixels get 50 and 51.
            size = static_cast<int>(v / p->m_dSizeCache * std::max(0.0, dAvailable - dTaken));
            if (size >= p->GetUserMaxSize()) size = p->GetUserMaxSize();
            // Applied after the maximum, so the minimum wins when the two conflict.
            size = std::max(size, p->m_dMinSize);
        }
        // Arrange needs the result in m_dSizeCache, where SumFinalSizes looks; measure needs it in
        // m_dMeasureSize. The star's own weight sum has been used by now and may be overwritten.
        if (bIntoCache) {
            p->m_dSizeCache = size;
        } else {
            p->m_dMeasureSize = size;
        }
        dTaken += size;
    }
}

void PrepareStar(CKitMarkupDefinitionBase* p) {
    const double v = StarValue(p);
    if (v == 0) {
        p->m_dMeasureSize = p->m_dSizeCache = 0;
    } else {
        p->m_dMeasureSize = v;
        // The key is the number of pixels per unit of weight at which the star meets its cap:
        // weight 2 with maximum 100 gives 50.
        p->m_dSizeCache = StarMaximum(p) / v;
    }
}

int SumMeasureSizes(CKitMarkupCollection* pDefinitions, int nFirst, int nCount) {
    double sum = 0;
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        // An Auto definition counts with the content size found so far, since its measure size
        // starts out at its maximum.
        sum += p->m_nSizeType == CKitMarkupDefinitionBase::SizeAuto ? p->m_dMinSize : p->m_dMeasureSize;
    }
    return static_cast<int>(sum);
}

int SumFinalSizes(CKitMarkupCollection* pDefinitions, int nFirst, int nCount) {
    int sum = 0;
    // Cuts each size to whole pixels before adding, just as ComputeFinalSizes does for offsets, so
    // that a span ends exactly where the next cell begins.
    for (int i = nFirst; i < nFirst + nCount; ++i) sum += static_cast<int>(DefinitionAt(pDefinitions, i)->m_dSizeCache);
    return sum;
}

// Joins the size types as bit flags, so a span over a pixel and a star column carries both bits.
int CombineSizeTypes(CKitMarkupCollection* pDefinitions, int nFirst, int nCount) {
    int types = 0;
    for (int i = nFirst; i < nFirst + nCount; ++i) types |= DefinitionAt(pDefinitions, i)->m_nSizeType;
    return types;
}

int SumMinSizes(CKitMarkupCollection* pDefinitions) {
    double sum = 0;
    for (int i = 0; i < pDefinitions->GetCount(); ++i) sum += DefinitionAt(pDefinitions, i)->m_dMinSize;
    return static_cast<int>(sum);
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid length and definitions

bool CKitMarkupGridLength::IsEqual(const CKitMarkupObject* pOther) const {
    auto* p = MarkupCast<CKitMarkupGridLength>(const_cast<CKitMarkupObject*>(pOther));
    return p && p->m_dValue == m_dValue && p->m_nUnit == m_nUnit;
}

// Turns text into a new length: "Auto" in any letter case, "*" as one star, "2.5*" as 2.5 stars,
// and a plain number such as "120" as pixels. Null is returned for a value that is not a string,
// for an empty string and for an unreadable number.
CKitMarkupObject* CKitMarkupGridLength::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString || pString->GetLength() == 0) return nullptr;
    std::wstring text(pString->GetValue(), static_cast<size_t>(pString->GetLength()));
    if (MarkupEqualsNoCase(text.c_str(), L"Auto")) return new CKitMarkupGridLength(1, Auto);
    int nUnit = Pixel;
    if (text.back() == L'*') {
        if (text.size() == 1) return new CKitMarkupGridLength(1, Star);
        text.pop_back();
        nUnit = Star;
    }
    const wchar_t* pCursor = text.c_str();
    double value = 0;
    if (!ReadNumber(pCursor, 0, true, value)) return nullptr;
    return new CKitMarkupGridLength(value, nUnit);
}

// A definition whose property holds no grid length counts as "1*". That default is one static
// object shared by rows and columns, so callers must neither keep nor release it.
const CKitMarkupGridLength* CKitMarkupDefinitionBase::GetUserSize() const {
    static CKitMarkupGridLength oneStar(1, CKitMarkupGridLength::Star);
    CKitMarkupDependencyProperty* pProperty =
        m_bIsColumn ? CKitMarkupColumnDefinition::m_pWidthProperty : CKitMarkupRowDefinition::m_pHeightProperty;
    auto* p = MarkupCast<CKitMarkupGridLength>(GetValue(pProperty));
    return p ? p : &oneStar;
}

int CKitMarkupDefinitionBase::GetUserMinSize() const {
    return IntOr(this, m_bIsColumn ? CKitMarkupColumnDefinition::m_pMinWidthProperty
                                   : CKitMarkupRowDefinition::m_pMinHeightProperty, 0);
}

int CKitMarkupDefinitionBase::GetUserMaxSize() const {
    // Without a set maximum the result is kEnd, which the sizing code compares against to mean
    // unlimited.
    return IntOr(this, m_bIsColumn ? CKitMarkupColumnDefinition::m_pMaxWidthProperty
                                   : CKitMarkupRowDefinition::m_pMaxHeightProperty, kEnd);
}

// For Auto the minimum already is the content size. Its measure size may still be the unlimited
// starting value and must not be used here.
double CKitMarkupDefinitionBase::GetPreferredSize() const {
    return m_nSizeType == SizeAuto ? m_dMinSize : std::max(m_dMinSize, m_dMeasureSize);
}

// A child's cell position is cached during measure, so a change to it has to make the parent grid
// measure again. Elements whose visual parent is not a grid are ignored.
void OnGridCellChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs&) {
    auto* pElement = MarkupCast<CKitMarkupUIElement>(pObject);
    auto* pGrid = pElement ? MarkupCast<CKitMarkupGrid>(pElement->GetVisualParent()) : nullptr;
    if (pGrid) pGrid->InvalidateMeasure();
}

// Climbs from the definition to its collection and on to the grid, and so depends on the logical
// parent links that the constructor and SetPropertyObject set.
void OnDefinitionChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs&) {
    CKitMarkupObject* pCollection = pObject ? pObject->GetLogicalParent() : nullptr;
    auto* pGrid = pCollection ? MarkupCast<CKitMarkupGrid>(pCollection->GetLogicalParent()) : nullptr;
    if (pGrid) pGrid->InvalidateMeasure();
}

// ---------------------------------------------------------------------------
// Grid

CKitMarkupGrid::CKitMarkupGrid()
    : m_pRowDefinitions(new CKitMarkupRowDefinitionCollection()),
      m_pColumnDefinitions(new CKitMarkupColumnDefinitionCollection()) {
    m_pRowDefinitions->SetLogicalParent(this);
    m_pColumnDefinitions->SetLogicalParent(this);
}

CKitMarkupGrid::~CKitMarkupGrid() {
    // An effective slot may point to the same collection as a markup slot. Each slot holds its own
    // reference, so releasing both is right, and the second visit finds the parent link already
    // cleared.
    for (CKitMarkupCollection* p : {m_pRowDefinitions, m_pColumnDefinitions, m_pEffectiveColumns, m_pEffectiveRows}) {
        if (!p) continue;
        if (p->GetLogicalParent() == this) p->SetLogicalParent(nullptr);
        p->Release();
    }
}

// Replaces a whole row or column collection and passes other properties to the base class. The
// grid takes over the caller's reference to the value: it is stored without AddRef, and released
// if its type is wrong.
void CKitMarkupGrid::SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                                       CKitMarkupObject* pValue) {
    const bool bColumns = pProperty == m_pColumnDefinitionsProperty;
    if (!bColumns && pProperty != m_pRowDefinitionsProperty) {
        CKitMarkupInputElement::SetPropertyObject(pBuilder, pProperty, pValue);
        return;
    }
    CKitMarkupType* pExpected =
        bColumns ? CKitMarkupColumnDefinitionCollection::type : CKitMarkupRowDefinitionCollection::type;
    if (!pValue || !pValue->IsKindOf(pExpected)) {
        // Released before the exception is thrown, because control does not come back here
        // afterwards.
        if (pValue) pValue->Release();
        CKitMarkupBuilder::ThrowBuilderException(bColumns ? L"CKitMarkupColumnDefinitionCollection class expected"
                                                          : L"CKitMarkupRowDefinitionCollection class expected");
    }
    CKitMarkupCollection*& pSlot = bColumns ? m_pColumnDefinitions : m_pRowDefinitions;
    // The old collection may live on in an effective slot until the next PrepareDefinitions, so it
    // is detached now and its definitions can no longer invalidate this grid.
    pSlot->SetLogicalParent(nullptr);
    pSlot->Release();
    pSlot = static_cast<CKitMarkupCollection*>(pValue);
    pSlot->SetLogicalParent(this);
}

// A negative index is raised to 0 here; the upper limit is applied in BuildCellCache, where the
// number of columns is known.
int CKitMarkupGrid::GetColumn(const CKitMarkupObject* pChild) { return std::max(IntOr(pChild, m_pColumnProperty, 0), 0); }
int CKitMarkupGrid::GetRow(const CKitMarkupObject* pChild) { return std::max(IntOr(pChild, m_pRowProperty, 0), 0); }

int CKitMarkupGrid::GetColumnSpan(const CKitMarkupObject* pChild) {
    // A span of 0 or less counts as 1, so a cell covers at least one definition.
    int n = IntOr(pChild, m_pColumnSpanProperty, 1);
    return n > 0 ? n : 1;
}

int CKitMarkupGrid::GetRowSpan(const CKitMarkupObject* pChild) {
    int n = IntOr(pChild, m_pRowSpanProperty, 1);
    return n > 0 ? n : 1;
}

// Chooses the collections that sizing works on: the ones from the markup, or a new one with a
// single definition for an axis that has none. There is thus at least one column and one row, and
// BuildCellCache can clamp to count - 1 without going below 0.
void CKitMarkupGrid::PrepareDefinitions() {
    auto effective = [](CKitMarkupCollection* pMarkup, CKitMarkupCollection*& pEffective, bool bColumns) {
        if (pEffective) pEffective->Release();
        if (pMarkup->GetCount() > 0) {
            // The effective slot needs its own reference, matching the Release above and the one
            // in the destructor.
            pMarkup->AddRef();
            pEffective = pMarkup;
            return;
        }
        if (bColumns) {
            pEffective = new CKitMarkupColumnDefinitionCollection();
            pEffective->Add(new CKitMarkupColumnDefinition());
        } else {
            pEffective = new CKitMarkupRowDefinitionCollection();
            pEffective->Add(new CKitMarkupRowDefinition());
        }
    };
    effective(m_pColumnDefinitions, m_pEffectiveColumns, true);
    effective(m_pRowDefinitions, m_pEffectiveRows, false);
}

// Gives each definition its starting sizes. With bStarAsAuto, used when the space is unlimited,
// stars are sized to content, because there is no finite remainder to share out.
void CKitMarkupGrid::ResetDefinitionsForMeasure(CKitMarkupCollection* pDefinitions, bool bStarAsAuto) {
    for (int i = 0; i < pDefinitions->GetCount(); ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        p->ClearMeasureData();
        double m = p->GetUserMinSize();
        const double M = p->GetUserMaxSize();
        double s = kEnd;
        const CKitMarkupGridLength* pSize = p->GetUserSize();
        if (pSize->m_nUnit == CKitMarkupGridLength::Auto) {
            p->m_nSizeType = CKitMarkupDefinitionBase::SizeAuto;
        } else if (pSize->m_nUnit == CKitMarkupGridLength::Pixel) {
            p->m_nSizeType = CKitMarkupDefinitionBase::SizePixel;
            s = static_cast<int>(pSize->m_dValue);
            // A pixel size becomes the minimum as well, within the maximum: width 100 with maximum
            // 60 starts with minimum 60 and measure size 60. That way the grid's desired size
            // includes it.
            m = std::max(m, std::min(s, M));
        } else {
            p->m_nSizeType = bStarAsAuto ? CKitMarkupDefinitionBase::SizeAuto : CKitMarkupDefinitionBase::SizeStar;
        }
        p->RaiseMinSize(m);
        // For Auto and star s is still kEnd, so the measure size starts at the maximum, or
        // unlimited without one, until star sizes are resolved.
        p->m_dMeasureSize = std::max(m, std::min(s, M));
    }
}

void CKitMarkupGrid::BuildCellCache() {
    const int nChildren = GetChildren()->GetCount();
    // Null children get a cell too, so that a cell's index equals its child's index; such a cell
    // is never linked into a group.
    m_cells.assign(static_cast<size_t>(nChildren), Cell());
    std::fill(std::begin(m_groups), std::end(m_groups), kEnd);
    m_bStarColumns = m_bStarRows = m_bGroup3InAutoRows = 0;
    const int nColumns = m_pEffectiveColumns->GetCount(), nRows = m_pEffectiveRows->GetCount();
    // Cells are put at the head of their list, so going backwards leaves each list in child order.
    for (int i = nChildren - 1; i >= 0; --i) {
        CKitMarkupUIElement* pChild = GetChildAt(i);
        if (!pChild) continue;
        Cell& cell = m_cells[static_cast<size_t>(i)];
        // Cells outside the grid are pulled in: with 3 columns, column 5 becomes 2 and its span is
        // cut to 1, while column 1 with span 5 keeps a span of 2.
        cell.column = std::min(GetColumn(pChild), nColumns - 1);
        cell.row = std::min(GetRow(pChild), nRows - 1);
        cell.columnSpan = std::min(GetColumnSpan(pChild), nColumns - cell.column);
        cell.rowSpan = std::min(GetRowSpan(pChild), nRows - cell.row);
        cell.columnTypes = CombineSizeTypes(m_pEffectiveColumns, cell.column, cell.columnSpan);
        cell.rowTypes = CombineSizeTypes(m_pEffectiveRows, cell.row, cell.rowSpan);
        const bool bStarColumns = cell.columnTypes & CKitMarkupDefinitionBase::SizeStar;
        const bool bStarRows = cell.rowTypes & CKitMarkupDefinitionBase::SizeStar;
        if (bStarColumns) m_bStarColumns = 1;
        if (bStarRows) m_bStarRows = 1;
        int group;
        if (!bStarRows) {
            // Group 0 has no star on either axis and group 2 has star columns but no star rows.
            // With star rows, a cell over Auto columns and no star column goes to group 1, the
            // rest to group 3.
            group = bStarColumns ? 2 : 0;
            // The height of an Auto row now depends on a width that is known only after star
            // columns are resolved, and MeasureOverride changes its order for that.
            if (bStarColumns && (cell.rowTypes & CKitMarkupDefinitionBase::SizeAuto)) m_bGroup3InAutoRows = 1;
        } else {
            group = (cell.columnTypes & CKitMarkupDefinitionBase::SizeAuto) && !bStarColumns ? 1 : 3;
        }
        cell.next = m_groups[group];
        m_groups[group] = i;
    }
}

// Offers the child the size of the definitions it covers. A span with an Auto and no star
// definition is offered unlimited space, so that the content states its own size; with a star in
// the span, the sum of the current sizes is the limit.
void CKitMarkupGrid::MeasureCell(CKitMarkupDrawingContext* pDC, int nCell, bool bUnlimitedRows) {
    const Cell& cell = m_cells[static_cast<size_t>(nCell)];
    auto autoOnly = [](int types) {
        return (types & CKitMarkupDefinitionBase::SizeAuto) && !(types & CKitMarkupDefinitionBase::SizeStar);
    };
    const int w = autoOnly(cell.columnTypes) ? kEnd : SumMeasureSizes(m_pEffectiveColumns, cell.column, cell.columnSpan);
    const int h = bUnlimitedRows || autoOnly(cell.rowTypes) ? kEnd
                                                             : SumMeasureSizes(m_pEffectiveRows, cell.row, cell.rowSpan);
    GetChildAt(nCell)->Measure(pDC, w, h);
}

// Measures one list and raises the minimums of the definitions its cells cover. With
// bIgnoreColumns the widths are not recorded; with bUnlimitedRows the children get unlimited
// height and their heights are not recorded.
void CKitMarkupGrid::MeasureCellGroup(CKitMarkupDrawingContext* pDC, int nFirst, bool bIgnoreColumns,
                                      bool bUnlimitedRows) {
    std::vector<SPANKEY> spans;
    for (int i = nFirst; i != kEnd; i = m_cells[static_cast<size_t>(i)].next) {
        MeasureCell(pDC, i, bUnlimitedRows);
        const Cell& cell = m_cells[static_cast<size_t>(i)];
        const MarkupSize desired = GetChildAt(i)->GetDesiredSize();
        if (!bIgnoreColumns) {
            if (cell.columnSpan == 1) DefinitionAt(m_pEffectiveColumns, cell.column)->RaiseMinSize(desired.cx);
            else spans.push_back({cell.columnSpan, cell.column, 1, desired.cx});
        }
        if (!bUnlimitedRows) {
            if (cell.rowSpan == 1) DefinitionAt(m_pEffectiveRows, cell.row)->RaiseMinSize(desired.cy);
            else spans.push_back({cell.rowSpan, cell.row, 0, desired.cy});
        }
    }
    // Spans wait until the single cells have raised their minimums, so that a span adds just what
    // is still lacking.
    for (const SPANKEY& span : spans) {
        DistributeSpanMinSize(span.onColumns ? m_pEffectiveColumns : m_pEffectiveRows, span.first, span.count,
                              span.requested);
    }
}

// Raises the minimums of a span's definitions until together they hold the requested size. There
// are three cases: the request fits the preferred sizes, it fits the maximums, or it exceeds both.
void CKitMarkupGrid::DistributeSpanMinSize(CKitMarkupCollection* pDefinitions, int nFirst, int nCount,
                                           double dRequested) {
    if (dRequested == 0) return;
    std::vector<CKitMarkupDefinitionBase*> range;
    double rangeMin = 0, rangePreferred = 0, rangeMax = 0, largestMax = 0;
    int nAuto = 0;
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        const int nUserMax = p->GetUserMaxSize();
        // Here the cache holds each definition's cap. A definition without a maximum is entered
        // with its current minimum, so growth beyond that falls to the last case.
        p->m_dSizeCache = nUserMax == kEnd ? p->m_dMinSize : std::max(p->m_dMinSize, static_cast<double>(nUserMax));
        rangeMin += p->m_dMinSize;
        rangePreferred += p->GetPreferredSize();
        rangeMax += p->m_dSizeCache;
        largestMax = std::max(largestMax, p->m_dSizeCache);
        if (p->GetUserSize()->m_nUnit == CKitMarkupGridLength::Auto) ++nAuto;
        range.push_back(p);
    }
    double R = dRequested;
    if (R <= rangeMin) return;
    auto isAuto = [](const CKitMarkupDefinitionBase* p) { return p->GetUserSize()->m_nUnit == CKitMarkupGridLength::Auto; };
    // Auto definitions keep their minimums and the others fill up, smallest preferred size first.
    // Take a request of 100, an Auto with minimum 20, and two stars with minimum 0 and measured
    // sizes 30 and 100: 80 remain, the first star takes min(80 / 2, 30) = 30 and the second the
    // last 50.
    if (R <= rangePreferred) {
        std::sort(range.begin(), range.end(), [&](auto* a, auto* b) {
            if (isAuto(a) != isAuto(b)) return isAuto(a);
            return isAuto(a) ? a->m_dMinSize < b->m_dMinSize : a->GetPreferredSize() < b->GetPreferredSize();
        });
        for (int i = 0; i < nAuto; ++i) R -= range[static_cast<size_t>(i)]->m_dMinSize;
        for (int i = nAuto; i < nCount; ++i) {
            CKitMarkupDefinitionBase* p = range[static_cast<size_t>(i)];
            const double value = std::min(R / (nCount - i), p->GetPreferredSize());
            if (value > p->m_dMinSize) p->RaiseMinSize(static_cast<int>(value));
            R -= value;
        }
    } else if (R <= rangeMax) {
        std::sort(range.begin(), range.end(), [&](auto* a, auto* b) {
            if (isAuto(a) != isAuto(b)) return !isAuto(a);
            return a->m_dSizeCache < b->m_dSizeCache;
        });
        R -= rangePreferred;
        const int nOthers = nCount - nAuto;
        for (int i = 0; i < nOthers; ++i) {
            CKitMarkupDefinitionBase* p = range[static_cast<size_t>(i)];
            const double preferred = p->GetPreferredSize();
            p->RaiseMinSize(static_cast<int>(std::min(R / (nOthers - i) + preferred, p->m_dSizeCache)));
            // Subtracts the growth that really took place, so what a cap or the cut to whole
            // pixels held back passes to the next definition.
            R -= p->m_dMinSize - preferred;
        }
        for (int i = nOthers; i < nCount; ++i) {
            CKitMarkupDefinitionBase* p = range[static_cast<size_t>(i)];
            const double old = p->m_dMinSize;
            p->RaiseMinSize(static_cast<int>(std::min(R / (nCount - i) + old, p->m_dSizeCache)));
            R -= p->m_dMinSize - old;
        }
    } else {
        // Beyond the caps the sizes are evened out. Two Auto columns with minimums 10 and 20 and
        // no maximum, asked for 50, get 25 each.
        const double e = R / nCount;
        for (CKitMarkupDefinitionBase* p : range) {
            if (e < largestMax) {
                // If an equal share would be below the largest cap, each cap is moved towards that
                // largest one instead. Minimums 10 and 20 asked for 36 give 10 * 6 / 10 + 10 = 16
                // and 20. The divisor is positive, since nCount * largestMax exceeds R here and R
                // exceeds rangeMax.
                p->RaiseMinSize(static_cast<int>((largestMax - p->m_dSizeCache) * (R - rangeMax) /
                                                     (nCount * largestMax - rangeMax) +
                                                 p->m_dSizeCache));
            } else {
                p->RaiseMinSize(static_cast<int>(e));
            }
        }
    }
}

// Gives stars the space that pixel and Auto definitions leave, so the Auto minimums must be
// settled first. Stars being sized to content have type SizeAuto and are counted as taken.
void CKitMarkupGrid::ResolveStarSizes(CKitMarkupCollection* pDefinitions, double dAvailable) {
    double taken = 0;
    std::vector<CKitMarkupDefinitionBase*> stars;
    for (int i = 0; i < pDefinitions->GetCount(); ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        if (p->m_nSizeType == CKitMarkupDefinitionBase::SizePixel) taken += p->m_dMeasureSize;
        else if (p->m_nSizeType == CKitMarkupDefinitionBase::SizeAuto) taken += p->m_dMinSize;
        else if (p->m_nSizeType == CKitMarkupDefinitionBase::SizeStar) {
            PrepareStar(p);
            stars.push_back(p);
        }
    }
    ShareStars(stars, dAvailable, taken, false);
}

// Computes final sizes and offsets for one axis from the types and minimums of the last measure. A
// star that was measured as Auto in unlimited space still has that type and keeps its content size
// here.
void CKitMarkupGrid::ComputeFinalSizes(CKitMarkupCollection* pDefinitions, int nFinal) {
    std::vector<CKitMarkupDefinitionBase*> stars, others;
    double taken = 0;
    const int nCount = pDefinitions->GetCount();
    for (int i = 0; i < nCount; ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        if (p->m_nSizeType == CKitMarkupDefinitionBase::SizeStar) {
            PrepareStar(p);
            stars.push_back(p);
        }
    }
    // Going backwards puts the last definitions first in the list, so they are the first of the
    // non-stars asked to shrink below.
    for (int i = nCount - 1; i >= 0; --i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        if (p->m_nSizeType == CKitMarkupDefinitionBase::SizeStar) continue;
        const CKitMarkupGridLength* pSize = p->GetUserSize();
        const double u = p->m_nSizeType == CKitMarkupDefinitionBase::SizePixel ? static_cast<int>(pSize->m_dValue)
                                                                               : p->m_dMinSize;
        p->m_dSizeCache = std::max(p->m_dMinSize, std::min(u, static_cast<double>(p->GetUserMaxSize())));
        taken += p->m_dSizeCache;
        others.push_back(p);
    }
    ShareStars(stars, nFinal, taken, true);
    // Minimums can push the total over the space. Two 1* columns on 100 pixels, the second with
    // minimum 80, first get 50 and 80.
    if (taken > nFinal) {
        // Stars with the least room above their minimum come first, so what they cannot give up is
        // asked of the later ones.
        std::stable_sort(stars.begin(), stars.end(), [](auto* a, auto* b) {
            return a->m_dSizeCache - a->m_dMinSize < b->m_dSizeCache - b->m_dMinSize;
        });
        std::vector<CKitMarkupDefinitionBase*> work = stars;
        work.insert(work.end(), others.begin(), others.end());
        for (size_t i = 0; i < work.size(); ++i) {
            CKitMarkupDefinitionBase* p = work[i];
            const double k = static_cast<double>(work.size() - i);
            // Each definition gives up an equal part of the remaining excess, but not below its
            // minimum. In the example above the second column cannot give its 15 and stays at 80,
            // then the first gives all 30 and ends at 20. The outer min keeps a size from growing.
            const double value = std::min(p->m_dSizeCache, std::max(p->m_dSizeCache + (nFinal - taken) / k, p->m_dMinSize));
            taken += value - p->m_dSizeCache;
            p->m_dSizeCache = value;
        }
    }
    int offset = 0;
    for (int i = 0; i < nCount; ++i) {
        CKitMarkupDefinitionBase* p = DefinitionAt(pDefinitions, i);
        // Each offset is the sum of the whole-pixel sizes before it: sizes 30, 50.5 and 20 give
        // the offsets 0, 30 and 80.
        p->m_nFinalOffset = offset;
        offset += static_cast<int>(p->m_dSizeCache);
    }
}

MarkupSize CKitMarkupGrid::MeasureOverride(CKitMarkupDrawingContext* pDC, int w, int h) {
    CKitMarkupUIElementCollection* pChildren = GetChildren();
    // Without definitions the children lie over each other in one area, and the largest width and
    // height asked for become the grid's size.
    if (m_pRowDefinitions->GetCount() == 0 && m_pColumnDefinitions->GetCount() == 0) {
        MarkupSize size;
        for (int i = 0; i < pChildren->GetCount(); ++i) {
            CKitMarkupUIElement* pChild = GetChildAt(i);
            if (!pChild) continue;
            pChild->Measure(pDC, w, h);
            size.cx = std::max(size.cx, pChild->GetDesiredSize().cx);
            size.cy = std::max(size.cy, pChild->GetDesiredSize().cy);
        }
        return size;
    }
    // Space above 32000 counts as unlimited. The kEnd that MeasureCell offers over Auto
    // definitions is above it, so a grid nested in such a cell sizes its stars to content.
    const bool bContentColumns = w > 32000, bContentRows = h > 32000;
    PrepareDefinitions();
    ResetDefinitionsForMeasure(m_pEffectiveColumns, bContentColumns);
    ResetDefinitionsForMeasure(m_pEffectiveRows, bContentRows);
    BuildCellCache();
    // These cells cover no star and need nothing resolved; their sizes feed the star resolution
    // below.
    MeasureCellGroup(pDC, m_groups[0], false, false);
    // No star-column cell affects an Auto row, so row heights are settled first. Group 1 then gets
    // real heights and fixes the Auto widths, after which star columns can be resolved for group
    // 2.
    if (!m_bGroup3InAutoRows) {
        if (m_bStarRows) ResolveStarSizes(m_pEffectiveRows, h);
        MeasureCellGroup(pDC, m_groups[1], false, false);
        if (m_bStarColumns) ResolveStarSizes(m_pEffectiveColumns, w);
        MeasureCellGroup(pDC, m_groups[2], false, false);
    } else if (m_groups[1] == kEnd) {
        if (m_bStarColumns) ResolveStarSizes(m_pEffectiveColumns, w);
        MeasureCellGroup(pDC, m_groups[2], false, false);
        if (m_bStarRows) ResolveStarSizes(m_pEffectiveRows, h);
    } else {
        // Here rows and columns depend on each other. Group 1 is first measured with unlimited
        // height just to get its widths, which makes columns, group 2 and star rows resolvable in
        // turn.
        MeasureCellGroup(pDC, m_groups[1], false, true);
        if (m_bStarColumns) ResolveStarSizes(m_pEffectiveColumns, w);
        MeasureCellGroup(pDC, m_groups[2], false, false);
        if (m_bStarRows) ResolveStarSizes(m_pEffectiveRows, h);
        // The second measure uses the real row heights. Widths are ignored this time, because the
        // star columns were already resolved from the earlier ones.
        MeasureCellGroup(pDC, m_groups[1], true, false);
    }
    // These cells need both axes resolved, so they come last whichever branch ran.
    MeasureCellGroup(pDC, m_groups[3], false, false);
    // The desired size is the sum of minimums, not of star shares, so a grid asks for what its
    // content needs even when it was offered more.
    return {SumMinSizes(m_pEffectiveColumns), SumMinSizes(m_pEffectiveRows)};
}

MarkupSize CKitMarkupGrid::ArrangeOverride(int w, int h) {
    CKitMarkupUIElementCollection* pChildren = GetChildren();
    const bool bDefinitions = m_pRowDefinitions->GetCount() > 0 || m_pColumnDefinitions->GetCount() > 0;
    // The cells date from the last measure. If the number of children has changed since, the
    // indexes would no longer match, and the plain layout below is used instead.
    if (bDefinitions && m_pEffectiveColumns && static_cast<int>(m_cells.size()) == pChildren->GetCount()) {
        ComputeFinalSizes(m_pEffectiveColumns, w);
        ComputeFinalSizes(m_pEffectiveRows, h);
        for (int i = 0; i < pChildren->GetCount(); ++i) {
            CKitMarkupUIElement* pChild = GetChildAt(i);
            if (!pChild) continue;
            const Cell& cell = m_cells[static_cast<size_t>(i)];
            const int x = DefinitionAt(m_pEffectiveColumns, cell.column)->m_nFinalOffset;
            const int y = DefinitionAt(m_pEffectiveRows, cell.row)->m_nFinalOffset;
            // The rectangle is left, top, right, bottom within the grid. A span's extent comes
            // from the same whole-pixel sizes as the offsets, so neighbouring cells leave no gap
            // and do not overlap.
            pChild->Arrange({x, y, x + SumFinalSizes(m_pEffectiveColumns, cell.column, cell.columnSpan),
                             y + SumFinalSizes(m_pEffectiveRows, cell.row, cell.rowSpan)});
        }
        return {w, h};
    }
    // Each child gets the whole area, the counterpart of the measure without definitions.
    for (int i = 0; i < pChildren->GetCount(); ++i) {
        if (CKitMarkupUIElement* pChild = GetChildAt(i)) pChild->Arrange({0, 0, w, h});
    }
    return {w, h};
}
