// PaintManagerColor.cpp: changes and archive forms of the overridable
// colour values.
#include "toolkit/drawing/PaintManagerColor.h"

#include "platform/core/Archive.h"

// Holds the writes and the archive form of theme colours. Setters, assignment and loading of a
// colour all go through Change, and a gradient serializes its two colours before its own factor.
void CKitPaintManagerColor::Change(COLORREF& clrValue, COLORREF clr)
{
    clrValue = clr;
}

CKitPaintManagerColor& CKitPaintManagerColor::operator=(const CKitPaintManagerColor& other)
{
    // Both values are copied, so an override in the source stays an override here.
    Change(m_clrStandardValue, other.m_clrStandardValue);
    Change(m_clrCustomValue, other.m_clrCustomValue);
    return *this;
}

void CKitPaintManagerColorGradient::SetGradientFactor(float f)
{
    m_fGradientFactor = f;
}

void CKitPaintManagerColor::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // An unset value travels as 0xFFFFFFFF, so a colour without an override comes back without
        // one.
        DWORD standard = 0, custom = 0;
        ar >> standard >> custom;
        Change(m_clrStandardValue, standard);
        Change(m_clrCustomValue, custom);
    } else {
        ar << static_cast<DWORD>(m_clrStandardValue) << static_cast<DWORD>(m_clrCustomValue);
    }
}

void CKitPaintManagerColorGradient::Serialize(CArchive& ar)
{
    clrLight.Serialize(ar);
    clrDark.Serialize(ar);
    if (ar.IsLoading()) {
        float f = 0;
        ar >> f;
        SetGradientFactor(f);
    } else {
        ar << m_fGradientFactor;
    }
}
