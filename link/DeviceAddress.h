// DeviceAddress.h: ReadDeviceAddress, the processor's IPv4 address read from
// the text the operator or "sys.ini" gives.
#pragma once

#include <cwctype>
#include <string_view>

namespace devicelink {

// Four decimal numbers 0 to 255 joined by dots, with blanks around them
// allowed; also the same address in its IPv6-mapped form ("::ffff:a.b.c.d")
// and "localhost" (127.0.0.1), in any case. Such texts once reached the
// socket as they were and the link refused them all, the dialog with a
// blank address field. False for any other text.
inline bool ReadDeviceAddress(std::wstring_view text, unsigned char (&bytes)[4])
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    auto sameLetters = [](std::wstring_view a, std::wstring_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::towlower(a[i]) != std::towlower(b[i]))
                return false;
        return true;
    };
    if (sameLetters(text, L"localhost")) {
        bytes[0] = 127, bytes[1] = 0, bytes[2] = 0, bytes[3] = 1;
        return true;
    }
    constexpr std::wstring_view kMapped = L"::ffff:";
    if (text.size() > kMapped.size() && sameLetters(text.substr(0, kMapped.size()), kMapped))
        text.remove_prefix(kMapped.size());
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != L'.')
                return false;
            text.remove_prefix(1);
        }
        unsigned value = 0;
        size_t digits = 0;
        while (digits < text.size() && digits < 4 && text[digits] >= L'0' && text[digits] <= L'9')
            value = value * 10 + static_cast<unsigned>(text[digits++] - L'0');
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        bytes[part] = static_cast<unsigned char>(value);
        text.remove_prefix(digits);
    }
    return text.empty();
}

} // namespace devicelink
