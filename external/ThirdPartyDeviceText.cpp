// ThirdPartyDeviceText.cpp: the device dialog's address check (see
// ThirdPartyDevice.h). No Windows header.
#include "external/ThirdPartyDevice.h"

#include <regex>

bool IsValidIPv4Text(const std::string& text)
{
    static const std::regex address(
        "(25[0-4]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[1-9])[.]"
        "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[.]"
        "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[.]"
        "(25[0-4]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[1-9])");
    return std::regex_match(text, address);
}
