// MarkupValues.cpp: the basic value classes, their conversions from text,
// the shared instances and the number and colour readers.
#include "toolkit/markup/MarkupValues.h"

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupProperty.h"

#include <cwchar>
#include <cwctype>

namespace {

// Implements the markup's basic values: comparing them, reading them from text and sharing the
// common ones. Each ConvertFrom accepts only a string object, passes its text to one of the
// readers at the end or compares it with fixed words, and returns null when that fails. The
// IsEqual methods first require the same exact type through this helper, which also turns away a
// null argument, and then compare the stored values. Objects are reference counted, and the Create
// functions hand the caller a reference to release, whether the object is shared or new.
bool SameClass(const CKitMarkupObject* a, const CKitMarkupObject* b) { return b && a->GetType() == b->GetType(); }


}  // namespace

// ---------------------------------------------------------------------------
// Value classes

IMPLEMENT_MARKUPTYPE(CKitMarkupBool, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupInt, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupDouble, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupEnum, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupString, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupColor, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupDoubleCollection, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupBrushKey, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupColorKey, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupObjectProperty, CKitMarkupObject)

bool CKitMarkupBool::IsEqual(const CKitMarkupObject* pOther) const {
    return SameClass(this, pOther) && static_cast<const CKitMarkupBool*>(pOther)->m_bValue == m_bValue;
}

// Ignoring case, only the words True and False are accepted; text such as "1" gives null. The
// result is a shared instance with a reference added for the caller, so it must not be modified.
CKitMarkupObject* CKitMarkupBool::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    if (MarkupEqualsNoCase(pString->GetValue(), L"True")) return CreateTrueValue();
    if (MarkupEqualsNoCase(pString->GetValue(), L"False")) return CreateFalseValue();
    return nullptr;
}

bool CKitMarkupInt::IsEqual(const CKitMarkupObject* pOther) const {
    return SameClass(this, pOther) && static_cast<const CKitMarkupInt*>(pOther)->m_nValue == m_nValue;
}

CKitMarkupObject* CKitMarkupInt::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    // Any string converts, because the reader stops at the first non-digit: "12px" gives 12 and
    // "abc" gives 0. The double conversion below refuses both.
    return new CKitMarkupInt(ReadLeadingInteger(pString->GetValue()));
}

bool CKitMarkupDouble::IsEqual(const CKitMarkupObject* pOther) const {
    return SameClass(this, pOther) && static_cast<const CKitMarkupDouble*>(pOther)->m_dValue == m_dValue;
}

CKitMarkupObject* CKitMarkupDouble::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    const wchar_t* cursor = pString->GetValue();
    double d = 0;
    // With no separator and the whole text required, "1.5 " is accepted but "1.5 2" is refused.
    if (!ReadNumber(cursor, 0, true, d)) return nullptr;
    return new CKitMarkupDouble(d);
}

bool CKitMarkupEnum::IsEqual(const CKitMarkupObject* pOther) const {
    return SameClass(this, pOther) && static_cast<const CKitMarkupEnum*>(pOther)->m_nValue == m_nValue;
}

// Even the empty string owns a one-character buffer, so m_lpszValue is never null and the
// destructor needs no special case.
CKitMarkupString::CKitMarkupString() : m_lpszValue(new wchar_t[1]{0}), m_nLength(0) {}

CKitMarkupString::CKitMarkupString(const wchar_t* lpszValue, int nLength) {
    // Must come before the length test: a null text with length -1 becomes length 0 and never
    // reaches wcslen.
    if (!lpszValue) nLength = 0;
    // A negative length means the text runs to its terminator. An explicit length is trusted as
    // given and may include null characters.
    if (nLength < 0) nLength = static_cast<int>(wcslen(lpszValue));
    m_lpszValue = new wchar_t[static_cast<size_t>(nLength) + 1];
    if (nLength) wmemcpy(m_lpszValue, lpszValue, static_cast<size_t>(nLength));
    m_lpszValue[nLength] = 0;
    m_nLength = nLength;
}

CKitMarkupString::~CKitMarkupString() { delete[] m_lpszValue; }

// Multiplies by 33 and adds each character, wrapping at 32 bits: "ab" gives 97 * 33 + 98 = 3299.
// It covers the same m_nLength characters that IsEqual compares, so equal strings have equal
// hashes.
uintptr_t CKitMarkupString::GetHashCode() const {
    uint32_t h = 0;
    for (int i = 0; i < m_nLength; ++i) h = h * 33 + static_cast<uint32_t>(m_lpszValue[i]);
    return h;
}

bool CKitMarkupString::IsEqual(const CKitMarkupObject* pOther) const {
    if (!SameClass(this, pOther)) return false;
    auto* p = static_cast<const CKitMarkupString*>(pOther);
    return p->m_nLength == m_nLength && wmemcmp(p->m_lpszValue, m_lpszValue, static_cast<size_t>(m_nLength)) == 0;
}

bool CKitMarkupColor::IsEqual(const CKitMarkupObject* pOther) const {
    return SameClass(this, pOther) && static_cast<const CKitMarkupColor*>(pOther)->m_nValue == m_nValue;
}

CKitMarkupObject* CKitMarkupColor::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    uint32_t color = 0;
    if (!pString || !ReadColor(pString->GetValue(), color)) return nullptr;
    auto* pColor = new CKitMarkupColor();
    pColor->m_nValue = color;
    return pColor;
}

// Takes over the caller's reference to pContent. When the text is a colour, only the number is
// kept and the string is released; otherwise the still unreleased object goes to the base method.
void CKitMarkupColor::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pContent);
    uint32_t color = 0;
    if (pString && ReadColor(pString->GetValue(), color)) {
        m_nValue = color;
        pContent->Release();
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

CKitMarkupObject* CKitMarkupDoubleCollection::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    std::vector<float> values;
    if (!pString || !ReadFloatList(pString->GetValue(), values)) return nullptr;
    auto* pCollection = new CKitMarkupDoubleCollection();
    pCollection->m_values = std::move(values);
    return pCollection;
}

CKitMarkupObjectProperty::~CKitMarkupObjectProperty() {
    if (m_pValue) m_pValue->Release();
    // SetContentObject leaves this set only when the nested call exits by an exception; after a
    // normal return it is null and the object belongs to m_pValue.
    if (m_pValueUnderConstruction) m_pValueUnderConstruction->Release();
}

// Content takes one of three routes: it becomes the value itself, it is passed into the existing
// value, or it is passed into a value object newly made for the property's type.
void CKitMarkupObjectProperty::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (!pContent) return;
    CKitMarkupType* pValueType = m_pProperty ? m_pProperty->GetPropertyType() : nullptr;
    // A string is kept whatever the property's type is, and is not converted here.
    if (pContent->IsKindOf(pValueType) || pContent->IsKindOf(CKitMarkupString::type)) {
        if (m_pValue) m_pValue->Release();
        // The caller's reference moves into m_pValue, so there is no AddRef. A second fitting
        // content replaces the first.
        m_pValue = pContent;
        return;
    }
    if (m_pValue) {
        m_pValue->SetContentObject(pBuilder, pContent);
        return;
    }
    CKitMarkupContext* pContext = pBuilder ? pBuilder->GetContext() : nullptr;
    CKitMarkupObject* pNew = pContext ? pContext->CreateMarkupObject(pValueType)
                                      : (pValueType ? pValueType->CreateObject() : nullptr);
    if (!pNew) {
        // No value object can be made for the property: refuse as the base does.
        CKitMarkupObject::SetContentObject(pBuilder, pContent);
        return;
    }
    // Held here while it receives the content, so a refusal does not leak it.
    m_pValueUnderConstruction = pNew;
    pNew->SetContentObject(pBuilder, pContent);
    m_pValueUnderConstruction = nullptr;
    // Stored only after the content was accepted. Content of another type that follows then goes
    // into this same object through the branch above.
    m_pValue = pNew;
}

// ---------------------------------------------------------------------------
// Shared instances

namespace {

// Holds one reference on each shared value and drops it at exit; objects
// still referenced elsewhere (property defaults) live on until released.
struct SharedValues {
    CKitMarkupBool* pTrue = nullptr;
    CKitMarkupBool* pFalse = nullptr;
    // Indexed by the enum's number, so the eight slots serve the values 0 to 7.
    CKitMarkupEnum* enums[8] = {};
    CKitMarkupString* pEmpty = nullptr;
    CKitMarkupString* pSpace = nullptr;
    CKitMarkupString* pLineFeed = nullptr;
    ~SharedValues() {
        CKitMarkupObject* all[] = {pTrue, pFalse, pEmpty, pSpace, pLineFeed};
        for (CKitMarkupObject* p : all) {
            if (p) p->Release();
        }
        for (CKitMarkupEnum* p : enums) {
            if (p) p->Release();
        }
    }
};

// A static local is constructed at first use, so the Create functions also work when called from
// static initialisers of other source files.
SharedValues& Shared() {
    static SharedValues values;
    return values;
}

// The slot keeps the reference the new object starts with, and AddRef adds one for the caller.
// After the first call the count is therefore two, and the caller's Release cannot destroy the
// shared object.
template <class T>
T* Share(T*& slot, T* (*make)()) {
    if (!slot) slot = make();
    slot->AddRef();
    return slot;
}

}  // namespace

CKitMarkupBool* CreateTrueValue() {
    // The template argument is spelled out because T cannot be deduced from a lambda; once it is
    // known, the lambda converts to the plain function pointer.
    return Share<CKitMarkupBool>(Shared().pTrue, [] { return new CKitMarkupBool(true); });
}

CKitMarkupBool* CreateFalseValue() {
    return Share<CKitMarkupBool>(Shared().pFalse, [] { return new CKitMarkupBool(false); });
}

CKitMarkupEnum* CreateEnumValue(int nValue) {
    // Numbers outside the table get a fresh object on each call, so enum values must be compared
    // with IsEqual and not by pointer.
    if (nValue < 0 || nValue > 7) return new CKitMarkupEnum(nValue);
    CKitMarkupEnum*& slot = Shared().enums[nValue];
    if (!slot) slot = new CKitMarkupEnum(nValue);
    slot->AddRef();
    return slot;
}

CKitMarkupString* CreateStringValue(const wchar_t* lpszText, int nLength) {
    // Text that starts with a null character counts as empty even with a longer explicit length.
    // This test also makes reading lpszText[1] below valid, as the first character is then known
    // not to be the terminator.
    if (!lpszText || nLength == 0 || *lpszText == 0) {
        return Share<CKitMarkupString>(Shared().pEmpty, [] { return new CKitMarkupString(); });
    }
    if (nLength == 1 || (nLength < 0 && lpszText[1] == 0)) {
        if (*lpszText == L' ') {
            return Share<CKitMarkupString>(Shared().pSpace, [] { return new CKitMarkupString(L" ", 1); });
        }
        if (*lpszText == L'\n') {
            return Share<CKitMarkupString>(Shared().pLineFeed, [] { return new CKitMarkupString(L"\n", 1); });
        }
    }
    return new CKitMarkupString(lpszText, nLength);
}

// ---------------------------------------------------------------------------
// Readers

int ReadLeadingInteger(const wchar_t* lpszText) {
    if (!lpszText) return 0;
    const wchar_t* p = lpszText;
    while (iswspace(*p)) ++p;
    bool negative = false;
    // The comparison uses the character before the increment, so either sign is skipped but only a
    // minus sets the flag.
    if (*p == L'-' || *p == L'+') negative = (*p++ == L'-');
    // Accumulated unsigned so that out-of-range text wraps instead of being
    // undefined; the runtime's own reading of such text is not relied upon.
    uint32_t value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - L'0');
    // Negating while unsigned also handles the smallest integer: "-2147483648" gives the right
    // result without signed overflow.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

// Reads one number and moves p past it, past following spaces and past at most one separator, so
// repeated calls walk a list. For "1.5, 2" with a comma as separator, the first call gives 1.5 and
// leaves p at the 2. On failure dResult is unchanged, but p may already have moved.
bool ReadNumber(const wchar_t*& p, wchar_t chSeparator, bool bWholeText, double& dResult) {
    if (!p) return false;
    while (*p == L' ') ++p;
    bool negative = false;
    if (*p == L'-') {
        negative = true;
        ++p;
    } else if (*p == L'+') {
        ++p;
    }
    if (!*p) return false;
    double value = 0, scale = 0.1;
    bool fraction = false, consumed = false;
    for (; *p && *p != L' ' && !(chSeparator && *p == chSeparator); ++p) {
        if (*p >= L'0' && *p <= L'9') {
            if (fraction) {
                // Each fraction digit counts a tenth of the one before: "12.25" builds 12, then
                // adds 2 * 0.1 and 5 * 0.01. A second point or an exponent letter falls through to
                // the refusal below.
                value += (*p - L'0') * scale;
                scale /= 10;
            } else {
                value = value * 10 + (*p - L'0');
            }
        } else if (*p == L'.' && !fraction) {
            fraction = true;
        } else {
            return false;
        }
        consumed = true;
    }
    if (*p) {
        // Reached without a digit or point when a space or separator comes first, as in "- 5" or
        // ",5".
        if (!consumed) return false;
        if (*p == L' ') {
            while (*p == L' ') ++p;
            // Allows spaces before the separator, so "1 , 2" steps over the comma as "1,2" does.
            if (chSeparator && *p == chSeparator) ++p;
        } else {
            ++p;
        }
    }
    while (*p == L' ') ++p;
    if (bWholeText && *p) return false;
    dResult = negative ? -value : value;
    return true;
}

// Empty text succeeds with an empty list. One bad item fails the whole call, and the vector may
// then hold the numbers read before it. The syntax is narrower than ReadNumber's: a leading plus
// is refused, and so is "1 , 2", because the space already ends the number and the comma then
// stands where a number must begin.
bool ReadFloatList(const wchar_t* lpszText, std::vector<float>& values) {
    values.clear();
    if (!lpszText) return false;
    const wchar_t* p = lpszText;
    while (*p) {
        while (*p == L' ') ++p;
        bool negative = false;
        if (*p == L'-') {
            negative = true;
            ++p;
        }
        // Fails for text of spaces alone or a lone minus. Spaces after the last number do no harm,
        // as the end of the loop skips them.
        if (!*p) return false;
        float value = 0, scale = 0.1f;
        bool fraction = false, consumed = false;
        for (; *p && *p != L' ' && *p != L','; ++p) {
            if (*p >= L'0' && *p <= L'9') {
                if (fraction) {
                    value += static_cast<float>(*p - L'0') * scale;
                    scale /= 10;
                } else {
                    value = value * 10 + static_cast<float>(*p - L'0');
                }
            } else if (*p == L'.' && !fraction) {
                fraction = true;
            } else {
                return false;
            }
            consumed = true;
        }
        if (!consumed) return false;
        if (*p) ++p;  // the space or ',' that ended the number
        values.push_back(negative ? -value : value);
        while (*p == L' ') ++p;
    }
    return true;
}

bool ReadColor(const wchar_t* lpszText, uint32_t& nColor) {
    if (!lpszText) return false;
    if (lpszText[0] == L'#') {
        size_t n = wcslen(lpszText);
        // Alpha starts at 255, so the six-digit form is opaque; only the eight-digit form, which
        // puts alpha first, replaces it.
        unsigned a = 255, r = 0, g = 0, b = 0;
        if (n == 7) {
            if (swscanf(lpszText, L"#%2x%2x%2x", &r, &g, &b) != 3) return false;
        } else if (n == 9) {
            if (swscanf(lpszText, L"#%2x%2x%2x%2x", &a, &r, &g, &b) != 4) return false;
        } else {
            return false;
        }
        // Red goes into the lowest byte and blue into the third, the byte order of a Windows
        // COLORREF, with alpha on top. "#FF8000" therefore becomes 0xFF0080FF.
        nColor = ((a & 0xFFu) << 24) | ((b & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (r & 0xFFu);
        return true;
    }
    wchar_t first = lpszText[0];
    // Only text starting with an ASCII letter is looked up as a name; empty text, digits and
    // leading spaces are refused here.
    if (!((first >= L'A' && first <= L'Z') || (first >= L'a' && first <= L'z'))) return false;
    return LookupNamedColor(lpszText, nColor);
}
