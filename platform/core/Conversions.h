// Conversions.h: text conversions between UTF-16 and a narrow code page
// (CP_ACP, CP_OEMCP, 936, CP_UTF8 ...): CW2A and CA2W with their T aliases.
#pragma once

#include <windows.h>

#include <string>

// MultiByteToWideChar / WideCharToMultiByte over a whole text (length -1:
// up to the terminating zero). Characters the code page cannot hold become
// what the platform makes of them (the default char '?' or a best fit).
std::wstring AfxAnsiToWide(const char* text, int length, UINT codePage = CP_ACP);
std::string AfxWideToAnsi(const wchar_t* text, int length, UINT codePage = CP_ACP);

// Wide text converted to a narrow code page, alive as long as the object.
// A null text gives a null pointer.
class CW2A {
public:
    explicit CW2A(LPCWSTR text, UINT codePage = CP_ACP)
        : m_null(text == nullptr), m_text(AfxWideToAnsi(text, -1, codePage)) {}
    CW2A(const CW2A&) = delete;
    CW2A& operator=(const CW2A&) = delete;

    operator LPSTR() { return m_null ? nullptr : m_text.data(); }
    operator LPCSTR() const { return m_null ? nullptr : m_text.c_str(); }

private:
    bool m_null;
    std::string m_text;
};

// Narrow text in a code page converted to UTF-16, alive as long as the object.
class CA2W {
public:
    explicit CA2W(LPCSTR text, UINT codePage = CP_ACP)
        : m_null(text == nullptr), m_text(AfxAnsiToWide(text, -1, codePage)) {}
    CA2W(const CA2W&) = delete;
    CA2W& operator=(const CA2W&) = delete;

    operator LPWSTR() { return m_null ? nullptr : m_text.data(); }
    operator LPCWSTR() const { return m_null ? nullptr : m_text.c_str(); }

private:
    bool m_null;
    std::wstring m_text;
};

// Wide to wide: nothing to convert, a writable copy of the text.
class CW2W {
public:
    explicit CW2W(LPCWSTR text, UINT /*codePage*/ = CP_ACP) : m_null(text == nullptr), m_text(text ? text : L"") {}
    CW2W(const CW2W&) = delete;
    CW2W& operator=(const CW2W&) = delete;

    operator LPWSTR() { return m_null ? nullptr : m_text.data(); }
    operator LPCWSTR() const { return m_null ? nullptr : m_text.c_str(); }

private:
    bool m_null;
    std::wstring m_text;
};

// TCHAR is wchar_t in this Unicode program.
using CT2A = CW2A;
using CA2T = CA2W;
using CW2T = CW2W;
using CT2W = CW2W;
