// PaintRecord.h: CKitPaintRecord, a comparable record of everything a paint
// of a window reads, so a picture kept from an earlier paint can be shown
// again while the record made now equals the one made when it was drawn;
// the process-wide appearance count, which every change of what the looks
// draw with (paint managers, their metrics, fonts and colours, the skin set,
// icons) moves on, so a record that holds it goes stale with them; and
// CKitLookValue, a look's plain member that moves the count itself when set.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class CKitPaintRecord {
public:
    void Clear() { m_values.clear(); }
    // Appends one value; the order of the values is part of the record.
    void Add(uint64_t nValue) { m_values.push_back(nValue); }
    void AddPointer(const void* p) { m_values.push_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    // Two 32-bit values as one (a negative number as its 32 bits).
    void AddPair(uint32_t nHigh, uint32_t nLow) { m_values.push_back(static_cast<uint64_t>(nHigh) << 32 | nLow); }
    void AddRect(const RECT& rc)
    {
        m_values.push_back((static_cast<uint64_t>(static_cast<uint32_t>(rc.left)) << 32)
            | static_cast<uint32_t>(rc.top));
        m_values.push_back((static_cast<uint64_t>(static_cast<uint32_t>(rc.right)) << 32)
            | static_cast<uint32_t>(rc.bottom));
    }
    // A text by its length and characters, four to a value.
    void AddText(const wchar_t* psz, size_t nLength)
    {
        m_values.push_back(0x5445585400000000ull | nLength);
        for (size_t i = 0; i < nLength; i += 4) {
            uint64_t nPack = 0;
            std::memcpy(&nPack, psz + i, sizeof(wchar_t) * (nLength - i < 4 ? nLength - i : 4));
            m_values.push_back(nPack);
        }
    }
    bool operator==(const CKitPaintRecord& other) const { return m_values == other.m_values; }
    bool operator!=(const CKitPaintRecord& other) const { return !(*this == other); }
    void Swap(CKitPaintRecord& other) { m_values.swap(other.m_values); }

    // Up to 32 switches as bits, the first the highest, for Add or AddPair.
    static uint32_t Switches(std::initializer_list<int> switches)
    {
        uint32_t nBits = 0;
        for (const int n : switches)
            nBits = nBits << 1 | (n != 0 ? 1u : 0u);
        return nBits;
    }

private:
    std::vector<uint64_t> m_values;
};

// The appearance count: moved on by anything that changes how the toolkit
// draws without a window's own state changing.
uint64_t KitGetAppearanceCount();
void KitAppearanceChanged();

// A plain value of a look (a colour, a switch, a metric) kept in a public
// member that a program may set straight, with no refresh: setting it to
// another value moves the appearance count, so no record needs to list it
// and no picture kept from before the change is shown again. Reads as the
// value itself.
template <class T>
class CKitLookValue {
public:
    CKitLookValue() : m_value() {}
    explicit CKitLookValue(const T& value) : m_value(value) {}
    CKitLookValue(const CKitLookValue&) = default;
    CKitLookValue& operator=(const CKitLookValue& other) { return *this = other.m_value; }
    CKitLookValue& operator=(const T& value)
    {
        if (!(m_value == value)) {
            m_value = value;
            KitAppearanceChanged();
        }
        return *this;
    }
    operator const T&() const { return m_value; }
    const T* operator->() const { return &m_value; }
    const T& Get() const { return m_value; }

private:
    T m_value;
};
