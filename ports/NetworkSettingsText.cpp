// NetworkSettingsText.cpp: formatting and reading the cells of the IP card
// dialog (no Windows header).
#include "ports/NetworkSettingsText.h"

#include <cstdio>

// Turns the 18-number record into cell texts and cell texts back into a record.
// ParseNetworkSettings runs the cell parsers and builds a record only when all of them succeed, so
// a caller never receives a half-filled one. The formatters index the record directly, so an
// offset passed in must leave four values after it.
std::string FormatDottedAddress(const NetworkSettings& record, size_t at)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", record[at], record[at + 1], record[at + 2], record[at + 3]);
    return text;
}

std::string FormatMacAddress(const NetworkSettings& record)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", record[0], record[1], record[2], record[3],
                  record[4], record[5]);
    return text;
}

std::optional<std::array<int, 4>> ParseDottedAddress(std::string_view text)
{
    std::array<int, 4> bytes{};
    if (text.empty())
        return bytes;  // no number: the slots stay 0
    size_t part = 0;
    size_t digits = 0;
    for (char ch : text) {
        if (ch == '.') {
            // A dot needs digits before it and a free slot after it: "1..2" fails at the second
            // dot, "1.2.3.4." at the fourth.
            if (digits == 0 || part == 3)
                return std::nullopt;
            ++part;
            digits = 0;
            continue;
        }
        // Three digits at most keep a number at 999 or less, so the sum below cannot overflow.
        if (ch < '0' || ch > '9' || ++digits > 3)
            return std::nullopt;
        bytes[part] = bytes[part] * 10 + (ch - '0');
    }
    // Refuses a trailing dot: "10.1." fails, while "10.1" gives 10, 1, 0, 0.
    if (digits == 0)
        return std::nullopt;
    return bytes;
}

namespace {

int LenientHexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return 0;
}

} // namespace

std::optional<std::array<int, 6>> ParseMacAddress(std::string_view text)
{
    std::array<int, 6> bytes{};
    size_t field = 0;
    size_t length = 0;
    for (char ch : text) {
        if (ch == '-') {
            // Five dashes reach the last field; a sixth would index past the array.
            if (++field == bytes.size())
                return std::nullopt;
            length = 0;
            continue;
        }
        if (++length > 2)
            return std::nullopt;
        // "1F" gives 1 * 16 + 15 = 31, and "1G" gives 16.
        bytes[field] = bytes[field] * 16 + LenientHexDigit(ch);
    }
    return bytes;
}

std::optional<NetworkSettings> ParseNetworkSettings(std::string_view address, std::string_view gateway,
                                                    std::string_view mask, std::string_view mac)
{
    auto ip = ParseDottedAddress(address);
    auto subnet = ParseDottedAddress(mask);
    auto router = ParseDottedAddress(gateway);
    auto hardware = ParseMacAddress(mac);
    if (!ip || !subnet || !router || !hardware)
        return std::nullopt;
    NetworkSettings record{};
    for (size_t i = 0; i < 6; ++i)
        record[kNetworkMacAt + i] = (*hardware)[i];
    for (size_t i = 0; i < 4; ++i) {
        record[kNetworkAddressAt + i] = (*ip)[i];
        record[kNetworkMaskAt + i] = (*subnet)[i];
        record[kNetworkGatewayAt + i] = (*router)[i];
    }
    return record;
}
