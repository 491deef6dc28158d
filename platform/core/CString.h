// CString.h: the text classes CString (wide, also named CStringW) and
// CStringA (narrow, in the ANSI code page), with printf-style Format.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <type_traits>

template <class Ch, class Derived> class CStringT;
class CString;
class CStringA;
using CStringW = CString;

// One argument of Format, captured together with its type. Format is a
// variadic template, so a CString can be passed directly for %s (as with the
// class library, where it works because of that class's layout) and a
// narrow text given for a wide %s is converted instead of misread.
struct CFormatArg {
    enum Kind { kNone, kSigned, kUnsigned, kFloat, kWideText, kNarrowText, kPointer };

    Kind kind = kNone;
    union {
        long long i;
        unsigned long long u;
        double d;
        const wchar_t* ws;
        const char* s;
        const void* p;
    };

    CFormatArg() : u(0) {}
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    CFormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            kind = kSigned;
            i = value;
        } else {
            kind = kUnsigned;
            u = value;
        }
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    CFormatArg(T value) : CFormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    CFormatArg(T value) : kind(kFloat), d(static_cast<double>(value)) {}
    CFormatArg(const wchar_t* text) : kind(kWideText), ws(text) {}
    CFormatArg(wchar_t* text) : kind(kWideText), ws(text) {}
    CFormatArg(const char* text) : kind(kNarrowText), s(text) {}
    CFormatArg(char* text) : kind(kNarrowText), s(text) {}
    template <class T> CFormatArg(T* pointer) : kind(kPointer), p(pointer) {}
    CFormatArg(std::nullptr_t) : kind(kPointer), p(nullptr) {}
    template <class Ch, class D> CFormatArg(const CStringT<Ch, D>& text) : CFormatArg(text.GetString()) {}
};

// Formatting engine shared by both string classes: printf semantics with the
// class library's widths — in the wide class %s and %c take wide text, %S
// and %C narrow; in the narrow class the other way round; h forces narrow,
// l and w force wide. The arguments come from "args", or, when "list" is
// not null, from that va_list read with the types the format names.
std::wstring AfxFormatString(const wchar_t* fmt, const CFormatArg* args, size_t count, va_list* list);
std::string AfxFormatString(const char* fmt, const CFormatArg* args, size_t count, va_list* list);

// Value-type string: the characters live in a std::basic_string, so copies
// are independent and may be handed between threads freely.
template <class Ch, class Derived> class CStringT {
public:
    using XCHAR = Ch;
    using PXSTR = Ch*;
    using PCXSTR = const Ch*;
    using YCHAR = std::conditional_t<std::is_same_v<Ch, wchar_t>, char, wchar_t>;
    using PCYSTR = const YCHAR*;

    // Construction
    CStringT() = default;
    CStringT(PCXSTR text) { Assign(text); }
    CStringT(PCYSTR text) { AssignOther(text, text ? -1 : 0); }
    CStringT(PCXSTR text, int length) : m_text(text ? text : EmptyText(), text && length > 0 ? length : 0) {}
    CStringT(PCYSTR text, int length) { AssignOther(text, text && length > 0 ? length : 0); }
    explicit CStringT(Ch ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
    template <class D2> CStringT(const CStringT<YCHAR, D2>& other) { AssignOther(other.GetString(), other.GetLength()); }

    Derived& operator=(PCXSTR text) { Assign(text); return Self(); }
    Derived& operator=(PCYSTR text) { AssignOther(text, text ? -1 : 0); return Self(); }
    Derived& operator=(Ch ch) { m_text.assign(1, ch); return Self(); }
    template <class D2> Derived& operator=(const CStringT<YCHAR, D2>& other)
    {
        AssignOther(other.GetString(), other.GetLength());
        return Self();
    }

    // Attributes
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    Ch GetAt(int index) const { return InRange(index) ? m_text[index] : Ch(0); }
    void SetAt(int index, Ch ch) { if (InRange(index)) m_text[index] = ch; }
    Ch operator[](int index) const { return GetAt(index); }
    PCXSTR GetString() const { return m_text.c_str(); }
    operator PCXSTR() const { return m_text.c_str(); }

    // Comparison
    int Compare(PCXSTR text) const;
    int CompareNoCase(PCXSTR text) const;

    // Search
    int Find(Ch ch, int start = 0) const;
    int Find(PCXSTR text, int start = 0) const;
    int ReverseFind(Ch ch) const;
    int FindOneOf(PCXSTR chars) const;

    // Extraction
    Derived Left(int count) const;
    Derived Mid(int first) const { return Mid(first, GetLength()); }
    Derived Mid(int first, int count) const;
    Derived Right(int count) const;
    Derived Tokenize(PCXSTR tokens, int& start) const;

    // Modification
    Derived& operator+=(const CStringT& text) { m_text += text.m_text; return Self(); }
    Derived& operator+=(PCXSTR text) { if (text) m_text += text; return Self(); }
    Derived& operator+=(Ch ch) { m_text += ch; return Self(); }
    Derived& MakeUpper();
    Derived& MakeLower();
    Derived& MakeReverse();
    int Replace(Ch oldChar, Ch newChar);
    int Replace(PCXSTR oldText, PCXSTR newText);
    int Remove(Ch ch);
    int Insert(int index, Ch ch) { return Insert(index, Derived(ch)); }
    int Insert(int index, PCXSTR text);
    int Delete(int index, int count = 1);
    Derived& Trim() { TrimRight(); return TrimLeft(); }
    Derived& Trim(Ch target) { TrimRight(target); return TrimLeft(target); }
    Derived& Trim(PCXSTR targets) { TrimRight(targets); return TrimLeft(targets); }
    Derived& TrimLeft();
    Derived& TrimLeft(Ch target);
    Derived& TrimLeft(PCXSTR targets);
    Derived& TrimRight();
    Derived& TrimRight(Ch target);
    Derived& TrimRight(PCXSTR targets);

    // Direct access: the buffer holds at least "minLength" characters plus a
    // terminating zero; ReleaseBuffer(-1) takes the length up to the first zero.
    PXSTR GetBuffer() { return m_text.data(); }
    PXSTR GetBuffer(int minLength);
    PXSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Formatting (see AfxFormatString)
    template <class... Args> void Format(PCXSTR fmt, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg()};
        m_text = AfxFormatString(fmt, list, sizeof...(Args), nullptr);
    }
    template <class... Args> void AppendFormat(PCXSTR fmt, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg()};
        m_text += AfxFormatString(fmt, list, sizeof...(Args), nullptr);
    }
    void FormatV(PCXSTR fmt, va_list args);
    void AppendFormatV(PCXSTR fmt, va_list args);

    // Loads string table entry "id" in the process's user-interface language
    // (see Resources.h); FALSE (and an empty string) when there is none.
    BOOL LoadString(UINT id);

    // Concatenation and comparison
    friend Derived operator+(const Derived& a, const Derived& b) { Derived r(a); r += b; return r; }
    friend Derived operator+(const Derived& a, PCXSTR b) { Derived r(a); r += b; return r; }
    friend Derived operator+(PCXSTR a, const Derived& b) { Derived r(a); r += b; return r; }
    friend Derived operator+(const Derived& a, Ch b) { Derived r(a); r += b; return r; }
    friend Derived operator+(Ch a, const Derived& b) { Derived r(a); r += b; return r; }

    friend bool operator==(const Derived& a, const Derived& b) { return a.m_text == b.m_text; }
    friend bool operator==(const Derived& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const Derived& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const Derived& a, const Derived& b) { return !(a == b); }
    friend bool operator!=(const Derived& a, PCXSTR b) { return a.Compare(b) != 0; }
    friend bool operator!=(PCXSTR a, const Derived& b) { return b.Compare(a) != 0; }
    friend bool operator<(const Derived& a, const Derived& b) { return a.Compare(b) < 0; }
    friend bool operator<(const Derived& a, PCXSTR b) { return a.Compare(b) < 0; }
    friend bool operator<(PCXSTR a, const Derived& b) { return b.Compare(a) > 0; }
    friend bool operator>(const Derived& a, const Derived& b) { return a.Compare(b) > 0; }
    friend bool operator>(const Derived& a, PCXSTR b) { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const Derived& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const Derived& a, const Derived& b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const Derived& a, PCXSTR b) { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const Derived& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const Derived& a, const Derived& b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const Derived& a, PCXSTR b) { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const Derived& b) { return b.Compare(a) <= 0; }

private:
    static PCXSTR EmptyText();
    bool InRange(int index) const { return index >= 0 && index < GetLength(); }
    Derived& Self() { return static_cast<Derived&>(*this); }
    void Assign(PCXSTR text);
    void AssignOther(PCYSTR text, int length);

    std::basic_string<Ch> m_text;
};

// The wide string of the program (UNICODE build).
class CString : public CStringT<wchar_t, CString> {
public:
    using CStringT::CStringT;
    using CStringT::operator=;
    CString() = default;
};

// Narrow string in the ANSI code page (936 on the target systems).
class CStringA : public CStringT<char, CStringA> {
public:
    using CStringT::CStringT;
    using CStringT::operator=;
    CStringA() = default;
};

extern template class CStringT<wchar_t, CString>;
extern template class CStringT<char, CStringA>;
