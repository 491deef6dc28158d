// PaintManagerColor.cpp: archive forms of the overridable colour values.
#include "toolkit/drawing/PaintManagerColor.h"

#include "platform/core/Archive.h"

void CKitPaintManagerColor::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        DWORD standard = 0, custom = 0;
        ar >> standard >> custom;
        m_clrStandardValue = standard;
        m_clrCustomValue = custom;
    } else {
        ar << static_cast<DWORD>(m_clrStandardValue) << static_cast<DWORD>(m_clrCustomValue);
    }
}

void CKitPaintManagerColorGradient::Serialize(CArchive& ar)
{
    clrLight.Serialize(ar);
    clrDark.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_fGradientFactor;
    else
        ar << m_fGradientFactor;
}
