// PaintRecord.h: the process-wide appearance count, which every change of
// what the looks draw with (paint managers, their metrics, fonts and
// colours, the skin set, icons) moves on; and CKitLookValue, a look's plain
// member that moves the count itself when set.
#pragma once
#include <windows.h>

#include <cstdint>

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
