// Conversions.cpp: whole-text code-page conversions over the Win32 calls.
#include "platform/core/Conversions.h"

#include <cstring>
#include <cwchar>

// Both conversions call the Win32 function twice: first without a buffer to get the length needed,
// then to fill a string of that length. Null or zero-length text, or a failed sizing call, gives
// an empty string.
std::wstring AfxAnsiToWide(const char* text, int length, UINT codePage)
{
    if (!text || length == 0)
        return {};
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::wstring result(needed > 0 ? needed : 0, L'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, 0, text, length, result.data(), needed);
    return result;
}

std::string AfxWideToAnsi(const wchar_t* text, int length, UINT codePage)
{
    if (!text || length == 0)
        return {};
    // wcslen leaves out the terminating zero, so the converted text does not carry one as an extra
    // character.
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    int needed = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(needed > 0 ? needed : 0, '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text, length, result.data(), needed, nullptr, nullptr);
    return result;
}
