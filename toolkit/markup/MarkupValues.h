// MarkupValues.h: the basic markup value classes (boolean, integer, double,
// enumeration, string, colour, number list, system colour keys, the property
// element placeholder), the shared instances and the text readers.
// No Windows header.
#pragma once

#include "toolkit/markup/MarkupObject.h"

#include <cstdint>
#include <vector>

// Small value objects that carry one plain value each through the markup system behind the common
// CKitMarkupObject interface. Conversion from another markup value goes through the ConvertFrom
// overrides, and comparison through IsEqual, while typed code reads the value back through
// GetValue or an implicit operator. The functions at the end hand out shared instances and turn
// text into numbers, lists and colours. Callers own the reference that a shared instance comes
// with.
class CKitMarkupBool : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupBool)
public:
    using CKitMarkupObject::GetValue;
    explicit CKitMarkupBool(bool bValue = false) : m_bValue(bValue ? 1 : 0) {}
    // The flag is held as 0 or 1, so the hash has just these two values.
    uintptr_t GetHashCode() const override { return static_cast<uintptr_t>(m_bValue); }
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    bool GetValue() const { return m_bValue != 0; }
    operator bool() const { return m_bValue != 0; }

private:
    int m_bValue;
};

class CKitMarkupInt : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupInt)
public:
    using CKitMarkupObject::GetValue;
    // Explicit here, but the conversion back is implicit: an object can be read as an int, while
    // an int does not silently turn into an object.
    explicit CKitMarkupInt(int nValue = 0) : m_nValue(nValue) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    int GetValue() const { return m_nValue; }
    operator int() const { return m_nValue; }

private:
    int m_nValue;
};

class CKitMarkupDouble : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupDouble)
public:
    using CKitMarkupObject::GetValue;
    explicit CKitMarkupDouble(double dValue = 0) : m_dValue(dValue) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    double GetValue() const { return m_dValue; }
    operator double() const { return m_dValue; }

private:
    double m_dValue;
};

// Holds an int like CKitMarkupInt but is a type of its own, and it adds no ConvertFrom override,
// so conversion stays with the base class.
class CKitMarkupEnum : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupEnum)
public:
    using CKitMarkupObject::GetValue;
    explicit CKitMarkupEnum(int nValue = 0) : m_nValue(nValue) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    int GetValue() const { return m_nValue; }
    operator int() const { return m_nValue; }

private:
    int m_nValue;
};

class CKitMarkupString : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupString)
public:
    using CKitMarkupObject::GetValue;
    CKitMarkupString();
    // A copy of nLength units (-1: up to the terminating 0).
    CKitMarkupString(const wchar_t* lpszValue, int nLength = -1);
    ~CKitMarkupString() override;
    uintptr_t GetHashCode() const override;
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    // Hands out the object's own buffer, not a copy: the pointer must not be used after the string
    // object has gone.
    const wchar_t* GetValue() const { return m_lpszValue; }
    int GetLength() const { return m_nLength; }
    operator const wchar_t*() const { return m_lpszValue; }

private:
    wchar_t* m_lpszValue;
    int m_nLength;
};

// 0xAABBGGRR: a colour reference with alpha in the top byte.
class CKitMarkupColor : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupColor)
public:
    using CKitMarkupObject::GetValue;
    using CKitMarkupObject::SetValue;
    // The default is 0, which has alpha 0 and so is fully transparent, unlike the constructor
    // below that forces alpha to 0xFF.
    CKitMarkupColor() : m_nValue(0) {}
    // Opaque colour from a colour reference.
    explicit CKitMarkupColor(uint32_t colorRef) : m_nValue(0xFF000000u | (colorRef & 0xFFFFFFu)) {}
    // The top byte of colorRef is masked off, so only alpha decides the opacity: alpha 0x80 with
    // 0x00FF0000 gives 0x80FF0000.
    CKitMarkupColor(uint8_t alpha, uint32_t colorRef)
        : m_nValue((static_cast<uint32_t>(alpha) << 24) | (colorRef & 0xFFFFFFu)) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    uint32_t GetValue() const { return m_nValue; }
    // Stores all 32 bits as given. A bare colour reference such as 0x000000FF therefore ends up
    // with alpha 0; use the constructor when an opaque colour is wanted.
    void SetValue(uint32_t nValue) { m_nValue = nValue; }
    operator uint32_t() const { return m_nValue; }

private:
    uint32_t m_nValue;
};

// The numbers are kept as float, so a double loses precision when it is added.
class CKitMarkupDoubleCollection : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupDoubleCollection)
public:
    CKitMarkupDoubleCollection() = default;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    int GetCount() const { return static_cast<int>(m_values.size()); }
    // The index is not checked: it must lie between 0 and GetCount() - 1, and an empty list has no
    // valid index.
    float GetAt(int nIndex) const { return m_values[nIndex]; }
    void Add(float value) { m_values.push_back(value); }

private:
    std::vector<float> m_values;
};

// Carries an index and no brush, so a reader has to resolve the index itself.
class CKitMarkupBrushKey : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupBrushKey)
public:
    explicit CKitMarkupBrushKey(int nIndex = 0) : m_nIndex(nIndex) {}
    int GetIndex() const { return m_nIndex; }

private:
    int m_nIndex;
};

class CKitMarkupColorKey : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupColorKey)
public:
    explicit CKitMarkupColorKey(int nIndex = 0) : m_nIndex(nIndex) {}
    int GetIndex() const { return m_nIndex; }

private:
    int m_nIndex;
};

// Declared only, since the class below needs no more than a pointer to it.
class CKitMarkupDependencyProperty;

// What the builder makes for a property element (<Owner.Property>).
class CKitMarkupObjectProperty : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupObjectProperty)
public:
    // The property is fixed at construction, as there is no setter, and it may be null.
    explicit CKitMarkupObjectProperty(CKitMarkupDependencyProperty* pProperty = nullptr) : m_pProperty(pProperty) {}
    ~CKitMarkupObjectProperty() override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    CKitMarkupObject* GetValueObject() const { return m_pValue; }
    CKitMarkupDependencyProperty* GetProperty() const { return m_pProperty; }

private:
    // Null until a value has been set, so callers of GetValueObject must allow for null.
    CKitMarkupObject* m_pValue = nullptr;
    CKitMarkupObject* m_pValueUnderConstruction = nullptr;
    CKitMarkupDependencyProperty* m_pProperty;
};

// Shared instances; each call returns one more reference.
CKitMarkupBool* CreateTrueValue();
// The reference returned has to be released by the caller, even though the instance is shared.
CKitMarkupBool* CreateFalseValue();
CKitMarkupEnum* CreateEnumValue(int nValue);
CKitMarkupString* CreateStringValue(const wchar_t* lpszText, int nLength = -1);

// Text readers shared by the converters.
bool ReadNumber(const wchar_t*& lpszCursor, wchar_t chSeparator, bool bWholeText, double& dResult);
bool ReadFloatList(const wchar_t* lpszText, std::vector<float>& values);
// The result comes back through nColor, and the return value tells whether it may be used.
bool ReadColor(const wchar_t* lpszText, uint32_t& nColor);
// The named colours: 0xAABBGGRR of a name (any case), or false.
bool LookupNamedColor(const wchar_t* lpszName, uint32_t& nColor);
// The standard runtime's wide text-to-integer reading (leading integer, 0 when none).
int ReadLeadingInteger(const wchar_t* lpszText);
