// MarkupBrushes.h: the small value classes elements refer to: the brushes
// (solid colour and linear gradient with its stops), the point, the text
// rotation, and the per-context keyboard navigation with its attached
// properties. No Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/markup/MarkupElementBase.h"

class CKitMarkupContext;
class CKitMarkupUIElement;

// The value type of every brush property; its text form makes a solid brush.
class CKitMarkupBrush : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupBrush)
public:
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    // One colour reference (0x00BBGGRR) for drawing that cannot paint the brush.
    virtual uint32_t GetColor() const { return 0; }
};

class CKitMarkupSolidColorBrush : public CKitMarkupBrush {
    DECLARE_MARKUPTYPE(CKitMarkupSolidColorBrush)
public:
    CKitMarkupSolidColorBrush() = default;
    // Opaque (alpha 255).
    explicit CKitMarkupSolidColorBrush(uint32_t colorRef);
    CKitMarkupSolidColorBrush(uint8_t alpha, uint32_t colorRef);
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    uint32_t GetColor() const override;
    // The "Color" value object (a CKitMarkupColor, 0xAABBGGRR), or null.
    CKitMarkupObject* GetColorValue() const { return GetValue(m_pColorProperty); }
    static inline MarkupProperty m_pColorProperty = nullptr;
};

class CKitMarkupGradientStop : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupGradientStop)
public:
    // 0xAABBGGRR, 0 when unset.
    uint32_t GetStopColor() const;
    double GetStopOffset() const;
    static inline MarkupProperty m_pColorProperty = nullptr, m_pOffsetProperty = nullptr;
};

class CKitMarkupPoint : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupPoint)
public:
    CKitMarkupPoint(double x = 0, double y = 0) : X(x), Y(y) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    double X, Y;
};

class CKitMarkupLinearGradientBrush : public CKitMarkupBrush {
    DECLARE_MARKUPTYPE(CKitMarkupLinearGradientBrush)
public:
    CKitMarkupLinearGradientBrush();
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    uint32_t GetColor() const override;
    CKitMarkupCollection* GetGradientStops() const;
    // (0, 0) and (1, 1) when unset.
    CKitMarkupPoint GetStartPoint() const;
    CKitMarkupPoint GetEndPoint() const;
    static inline MarkupProperty m_pStartPointProperty = nullptr, m_pEndPointProperty = nullptr,
                                 m_pGradientStopsProperty = nullptr;
};

// A gradient stop as the rasterisers use it.
struct MarkupGradientStopRecord {
    uint8_t blue, green, red, reserved;
    double offset;
    int index;
};
// The brush's stops, sorted by offset (equal offsets keep their order).
std::vector<MarkupGradientStopRecord> SortGradientStops(const CKitMarkupLinearGradientBrush* pBrush);
// Offset ascending, then collection index.
bool CompareGradientStops(const MarkupGradientStopRecord& a, const MarkupGradientStopRecord& b);
// The colour at parameter t (0x00BBGGRR) of sorted stops (at least one).
uint32_t GradientColorAt(const std::vector<MarkupGradientStopRecord>& stops, double t);

bool IsSolidColorBrush(const CKitMarkupObject* pBrush);
bool IsLinearGradientBrush(const CKitMarkupObject* pBrush);
// True for no brush and for a solid brush without colour or with alpha 255.
bool IsOpaqueSolidBrush(const CKitMarkupObject* pBrush);

class CKitMarkupRotateTransform : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupRotateTransform)
public:
    int GetAngle() const;
    static inline MarkupProperty m_pAngleProperty = nullptr;
};

class CKitMarkupRenderTransform : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupRenderTransform)
public:
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    CKitMarkupRotateTransform* GetRotateTransform() const;
    static inline MarkupProperty m_pRotateTransformProperty = nullptr;
};

// The keyboard navigation of one context. It is offered the host's focus and
// key messages and leaves each unhandled; its attached properties
// ("IsTabStop", "TabNavigation", "TabIndex") are kept in markup and read by
// nothing, so "IsKeyboardFocused" changes only when markup or code sets it.
class CKitMarkupKeyboardNavigation : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupKeyboardNavigation)
public:
    explicit CKitMarkupKeyboardNavigation(CKitMarkupContext* pContext = nullptr) : m_pContext(pContext) {}
    ~CKitMarkupKeyboardNavigation() override;
    // WM_SETFOCUS, WM_KILLFOCUS and WM_KEYDOWN of the host; always answers
    // false (unhandled), so the host's own handling goes on.
    bool OnWndMsg(CKitMarkupUIElement* pRoot, unsigned message, uintptr_t wParam, intptr_t lParam);
    // An element's request to take the keyboard focus: kept as it was
    // (nothing happens), so a pressed button does not take the focus mark.
    void Focus(CKitMarkupInputElement* pElement);

    CKitMarkupContext* m_pContext;
    static inline MarkupProperty m_pIsTabStopProperty = nullptr, m_pTabNavigationProperty = nullptr,
                                 m_pTabIndexProperty = nullptr;
};
