// NetworkSettingsText.h: the network settings record of an IP input card
// (18 values: MAC 6, address 4, subnet mask 4, gateway 4) as the IP card
// dialog shows and reads it — no Windows header.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

using NetworkSettings = std::array<int, 18>;

// Where the parts sit in the record.
inline constexpr size_t kNetworkMacAt = 0;
inline constexpr size_t kNetworkAddressAt = 6;
inline constexpr size_t kNetworkMaskAt = 10;
inline constexpr size_t kNetworkGatewayAt = 14;

// "%d.%d.%d.%d" of the four values at "at".
std::string FormatDottedAddress(const NetworkSettings& record, size_t at);
// "%02X-%02X-%02X-%02X-%02X-%02X" of the MAC.
std::string FormatMacAddress(const NetworkSettings& record);

// Up to four decimal numbers of one to three digits separated by ".", in
// the slots in order (missing ones 0; a number above 255 goes as it is, the
// processor judges it). Nothing for any other text (an empty number, a
// fifth, a longer one, a blank or another character): what a cell holds
// never spills into the next slots.
std::optional<std::array<int, 4>> ParseDottedAddress(std::string_view text);

// Up to six fields separated by "-", each read as hexadecimal in which a
// character other than 0-9, a-f, A-F counts as 0; missing fields are 0.
// Nothing when there are more than six fields or a field is longer than two
// characters (it would not fit its byte).
std::optional<std::array<int, 6>> ParseMacAddress(std::string_view text);

// The record a row's cells describe (address, gateway, mask, MAC); nothing
// when one of them does not parse.
std::optional<NetworkSettings> ParseNetworkSettings(std::string_view address, std::string_view gateway,
                                                    std::string_view mask, std::string_view mac);
