// PaintManagerColor.h: CKitPaintManagerColor and CKitPaintManagerColorGradient,
// the value types in which themes keep colours a user may override (a
// standard value, and a custom one that wins when set).
#pragma once
#include <windows.h>

class CArchive;

class CKitPaintManagerColor {
public:
    CKitPaintManagerColor() : m_clrStandardValue(COLORREF(-1)), m_clrCustomValue(COLORREF(-1)) {}
    CKitPaintManagerColor(COLORREF clr) : m_clrStandardValue(clr), m_clrCustomValue(COLORREF(-1)) {}
    virtual ~CKitPaintManagerColor() = default;
    CKitPaintManagerColor(const CKitPaintManagerColor&) = default;
    CKitPaintManagerColor& operator=(const CKitPaintManagerColor& other);

    // The custom value when set, else the standard one (-1 when neither).
    operator COLORREF() const { return GetEffectiveColor(); }
    COLORREF GetEffectiveColor() const
    {
        return m_clrCustomValue != COLORREF(-1) ? m_clrCustomValue : m_clrStandardValue;
    }
    BOOL IsDefaultValue() const { return m_clrCustomValue == COLORREF(-1); }
    COLORREF GetStandardColor() const { return m_clrStandardValue; }
    COLORREF GetCustomColor() const { return m_clrCustomValue; }
    void SetStandardValue(COLORREF clr) { Change(m_clrStandardValue, clr); }
    void SetCustomValue(COLORREF clr) { Change(m_clrCustomValue, clr); }
    void SetDefaultValue() { Change(m_clrCustomValue, COLORREF(-1)); }

    // Standard, then custom value, 32 bits each.
    virtual void Serialize(CArchive& ar);

protected:
    // Sets one of the two values.
    static void Change(COLORREF& clrValue, COLORREF clr);

    COLORREF m_clrStandardValue;
    COLORREF m_clrCustomValue;
};

class CKitPaintManagerColorGradient {
public:
    CKitPaintManagerColorGradient() : m_fGradientFactor(0.5f) {}
    CKitPaintManagerColorGradient(COLORREF clr) : m_fGradientFactor(0.5f) { SetStandardColor(clr); }
    virtual ~CKitPaintManagerColorGradient() = default;
    CKitPaintManagerColorGradient(const CKitPaintManagerColorGradient&) = default;
    // Through the colours' own assignment and SetGradientFactor.
    CKitPaintManagerColorGradient& operator=(const CKitPaintManagerColorGradient& other)
    {
        clrLight = other.clrLight;
        clrDark = other.clrDark;
        SetGradientFactor(other.m_fGradientFactor);
        return *this;
    }

    void SetStandardColor(COLORREF clr)
    {
        clrLight.SetStandardValue(clr);
        clrDark.SetStandardValue(clr);
        SetGradientFactor(0.5f);
    }
    void SetStandardColors(COLORREF clrLightValue, COLORREF clrDarkValue, float fGradientFactor = 0.5f)
    {
        clrLight.SetStandardValue(clrLightValue);
        clrDark.SetStandardValue(clrDarkValue);
        SetGradientFactor(fGradientFactor);
    }
    // Both standard values become the other gradient's effective colours.
    void SetStandardValue(const CKitPaintManagerColorGradient& other)
    {
        clrLight.SetStandardValue(other.clrLight.GetEffectiveColor());
        clrDark.SetStandardValue(other.clrDark.GetEffectiveColor());
        SetGradientFactor(other.m_fGradientFactor);
    }
    float GetGradientFactor() const { return m_fGradientFactor; }
    void SetGradientFactor(float f);
    BOOL IsNull() const { return clrLight.GetEffectiveColor() == COLORREF(-1); }

    // The light colour, the dark colour, then the factor (32 bits).
    virtual void Serialize(CArchive& ar);

    CKitPaintManagerColor clrLight;
    CKitPaintManagerColor clrDark;

protected:
    float m_fGradientFactor;
};
