// MarkupBrushes.cpp: brushes and their text form, gradient stops and their
// order, the point value, the text rotation and keyboard navigation.
#include "toolkit/markup/MarkupBrushes.h"

#include <algorithm>
#include <cmath>

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Brushes

CKitMarkupObject* CKitMarkupBrush::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    uint32_t color = 0;
    // Null reports that the value is not text or that the text is not a colour.
    if (!pString || !ReadColor(pString->GetValue(), color)) return nullptr;
    // The top byte is alpha and the lower 24 bits the colour: 0x80112233 splits into alpha 0x80
    // and colour 0x112233.
    return new CKitMarkupSolidColorBrush(static_cast<uint8_t>(color >> 24), color & 0xFFFFFFu);
}

CKitMarkupSolidColorBrush::CKitMarkupSolidColorBrush(uint32_t colorRef) {
    SetValue(m_pColorProperty, new CKitMarkupColor(colorRef));
}

CKitMarkupSolidColorBrush::CKitMarkupSolidColorBrush(uint8_t alpha, uint32_t colorRef) {
    SetValue(m_pColorProperty, new CKitMarkupColor(alpha, colorRef));
}

// Compares what GetColor answers, so only the lower 24 bits count, and a brush without a colour
// equals one whose colour is 0.
bool CKitMarkupSolidColorBrush::IsEqual(const CKitMarkupObject* pOther) const {
    auto* p = MarkupCast<CKitMarkupSolidColorBrush>(const_cast<CKitMarkupObject*>(pOther));
    return p && p->GetColor() == GetColor();
}

uint32_t CKitMarkupSolidColorBrush::GetColor() const {
    auto* pColor = MarkupCast<CKitMarkupColor>(GetColorValue());
    // Drops the alpha byte, so 0xFF112233 gives 0x112233; code that needs alpha has to read
    // GetColorValue, as IsOpaqueSolidBrush does.
    return pColor ? pColor->GetValue() & 0xFFFFFFu : 0;
}

// Keeps the alpha byte, unlike the brushes' GetColor, because SortGradientStops splits all four
// bytes out of this value.
uint32_t CKitMarkupGradientStop::GetStopColor() const {
    auto* pColor = MarkupCast<CKitMarkupColor>(GetValue(m_pColorProperty));
    return pColor ? pColor->GetValue() : 0;
}

double CKitMarkupGradientStop::GetStopOffset() const {
    auto* pOffset = MarkupCast<CKitMarkupDouble>(GetValue(m_pOffsetProperty));
    return pOffset ? pOffset->GetValue() : 0.0;
}

CKitMarkupLinearGradientBrush::CKitMarkupLinearGradientBrush() {
    // Each brush starts with a collection of its own, so stops can be added at once and are not
    // shared between brushes.
    SetValue(m_pGradientStopsProperty, new CKitMarkupGradientStops());
}

CKitMarkupCollection* CKitMarkupLinearGradientBrush::GetGradientStops() const {
    return MarkupCast<CKitMarkupCollection>(GetValue(m_pGradientStopsProperty));
}

void CKitMarkupLinearGradientBrush::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (CKitMarkupCollection* pStops = GetGradientStops()) {
        pStops->SetContentObject(pBuilder, pContent);
    } else if (pContent) {
        // The call takes over the caller's reference to pContent; with no collection to pass it
        // to, it must be released here or it would leak.
        pContent->Release();
    }
}

uint32_t CKitMarkupLinearGradientBrush::GetColor() const {
    CKitMarkupCollection* pStops = GetGradientStops();
    // Takes the first stop in collection order, not the one with the lowest offset: stops listed
    // at 1.0 and then 0.0 give the colour of the one at 1.0.
    auto* pFirst = pStops ? MarkupCast<CKitMarkupGradientStop>(pStops->GetItem(0)) : nullptr;
    return pFirst ? pFirst->GetStopColor() & 0xFFFFFFu : 0;
}

CKitMarkupPoint CKitMarkupLinearGradientBrush::GetStartPoint() const {
    auto* p = MarkupCast<CKitMarkupPoint>(GetValue(m_pStartPointProperty));
    return p ? CKitMarkupPoint(p->X, p->Y) : CKitMarkupPoint(0, 0);
}

CKitMarkupPoint CKitMarkupLinearGradientBrush::GetEndPoint() const {
    auto* p = MarkupCast<CKitMarkupPoint>(GetValue(m_pEndPointProperty));
    // Together with the start point's default of (0, 0), this makes an unset gradient run along
    // the diagonal.
    return p ? CKitMarkupPoint(p->X, p->Y) : CKitMarkupPoint(1, 1);
}

// std::sort does not keep the order of equal elements, so the index settles ties: stops at the
// same offset stay in the order they were listed.
bool CompareGradientStops(const MarkupGradientStopRecord& a, const MarkupGradientStopRecord& b) {
    if (a.offset != b.offset) return a.offset < b.offset;
    return a.index < b.index;
}

std::vector<MarkupGradientStopRecord> SortGradientStops(const CKitMarkupLinearGradientBrush* pBrush) {
    std::vector<MarkupGradientStopRecord> stops;
    CKitMarkupCollection* pStops = pBrush ? pBrush->GetGradientStops() : nullptr;
    // i is the position in the collection and is stored as the index, so skipped items leave gaps
    // but the order holds. A null brush or collection gives an empty vector.
    for (int i = 0; pStops && i < pStops->GetCount(); ++i) {
        auto* pStop = MarkupCast<CKitMarkupGradientStop>(pStops->GetItem(i));
        if (!pStop) continue;
        uint32_t c = pStop->GetStopColor();
        stops.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24),
                         pStop->GetStopOffset(), i});
    }
    std::sort(stops.begin(), stops.end(), CompareGradientStops);
    return stops;
}

// stops must not be empty, because front and back are read at once, and must be sorted as
// SortGradientStops leaves them. The result has red in the low byte and carries no alpha;
// fractions are cut off, not rounded.
uint32_t GradientColorAt(const std::vector<MarkupGradientStopRecord>& stops, double t) {
    auto pack = [](double r, double g, double b) {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
    };
    const MarkupGradientStopRecord& first = stops.front();
    const MarkupGradientStopRecord& last = stops.back();
    // Outside the range of the stops the nearest end colour is used unblended.
    if (t <= first.offset) return pack(first.red, first.green, first.blue);
    if (t >= last.offset) return pack(last.red, last.green, last.blue);
    for (size_t k = 1; k < stops.size(); ++k) {
        double delta = stops[k].offset - stops[k - 1].offset;
        // The delta test prevents a division by zero. Two stops at 0.5 make a hard edge: just
        // below 0.5 the blend runs towards the first of them, and from 0.5 on it starts at the
        // second.
        if (t < stops[k].offset && delta != 0) {
            const MarkupGradientStopRecord& p = stops[k - 1];
            const MarkupGradientStopRecord& s = stops[k];
            // f is the weight of the earlier stop. With red 200 at 0 and red 100 at 0.5, t = 0.125
            // gives f = 0.375 / 0.5 = 0.75 and red 150 + 25 = 175.
            double f = (s.offset - t) / delta;
            return pack(p.red * f + s.red * (1 - f), p.green * f + s.green * (1 - f), p.blue * f + s.blue * (1 - f));
        }
    }
    // A NaN t fails every comparison above and ends here.
    return pack(last.red, last.green, last.blue);
}

bool IsSolidColorBrush(const CKitMarkupObject* p) { return p && p->IsKindOf(CKitMarkupSolidColorBrush::type); }
bool IsLinearGradientBrush(const CKitMarkupObject* p) { return p && p->IsKindOf(CKitMarkupLinearGradientBrush::type); }

// No brush, or a solid brush without a colour, counts as opaque. A gradient never does, even if
// all its stops are opaque.
bool IsOpaqueSolidBrush(const CKitMarkupObject* p) {
    if (!p) return true;
    if (!IsSolidColorBrush(p)) return false;
    auto* pColor = MarkupCast<CKitMarkupColor>(static_cast<const CKitMarkupSolidColorBrush*>(p)->GetColorValue());
    return !pColor || (pColor->GetValue() >> 24) == 0xFF;
}

// ---------------------------------------------------------------------------
// Point and transforms

bool CKitMarkupPoint::IsEqual(const CKitMarkupObject* pOther) const {
    auto* p = MarkupCast<CKitMarkupPoint>(const_cast<CKitMarkupObject*>(pOther));
    return p && p->X == X && p->Y == Y;
}

CKitMarkupObject* CKitMarkupPoint::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString || !pString->GetValue()) return nullptr;
    const wchar_t* p = pString->GetValue();
    double x = 0, y = 0;
    // Both reads share p, so y is read from where x ended, and only if x was read: "0.5,1" gives X
    // 0.5 and Y 1. Failure of either gives null and no half-filled point.
    if (!ReadNumber(p, L',', false, x) || !ReadNumber(p, 0, true, y)) return nullptr;
    return new CKitMarkupPoint(x, y);
}

int CKitMarkupRotateTransform::GetAngle() const {
    auto* p = MarkupCast<CKitMarkupInt>(GetValue(m_pAngleProperty));
    return p ? p->GetValue() : 0;
}

CKitMarkupRotateTransform* CKitMarkupRenderTransform::GetRotateTransform() const {
    return MarkupCast<CKitMarkupRotateTransform>(GetValue(m_pRotateTransformProperty));
}

void CKitMarkupRenderTransform::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (MarkupCast<CKitMarkupRotateTransform>(pContent)) {
        SetValue(m_pRotateTransformProperty, pContent);
        // Returning here keeps the transform from also being handed to the base class, which gets
        // only other content.
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

// ---------------------------------------------------------------------------
// Keyboard navigation

CKitMarkupKeyboardNavigation::~CKitMarkupKeyboardNavigation() = default;

// Handles no message: the answer is false whatever the arguments, and Focus likewise has no
// effect.
bool CKitMarkupKeyboardNavigation::OnWndMsg(CKitMarkupUIElement*, unsigned, uintptr_t, intptr_t) { return false; }

void CKitMarkupKeyboardNavigation::Focus(CKitMarkupInputElement*) {}

