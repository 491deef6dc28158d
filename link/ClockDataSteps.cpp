// ClockDataSteps.cpp: the device checks of the clock-data transfer.
#include "link/ClockDataSteps.h"

#include "link/CommandHandleToUI.h"

#include <boost/any.hpp>

#include <vector>

namespace {

// An address token of the port list: "-1" is a device without an address.
std::string TokenAddress(const std::string& token)
{
    return token == "-1" ? std::string() : token;
}

// The text up to the first space; an empty text, or one that begins with a
// space, gives an empty token.
std::string FirstToken(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

} // namespace

bool CClockDataDeviceSteps::CheckDeviceId(std::string addressText, std::string expectedId)
{
    auto fields = ReadFields<1>(TokenAddress(FirstToken(addressText)), "RDID", {});
    return fields && (*fields)[0].find(expectedId) != std::string::npos;
}

bool CClockDataDeviceSteps::QueryHexState(std::string type, std::string addressToken)
{
    auto fields = ReadFields<2>(TokenAddress(addressToken), "GHXS", {std::move(type)});
    return fields && (*fields)[1].find('1') != std::string::npos;
}

bool CClockDataDeviceSteps::CheckHexBlock(std::string type, std::string version, std::string blockCount,
                                          std::string addressToken)
{
    auto fields = ReadFields<2>(TokenAddress(addressToken), "CHEX", {std::move(type), std::move(version),
                                                                 std::move(blockCount)});
    return fields && (*fields)[1].find('1') != std::string::npos;
}

boost::optional<std::string> CClockDataDeviceSteps::ReadDeviceId(std::string addressText)
{
    auto fields = ReadFields<1>(std::move(addressText), "RDID", {});
    if (!fields)
        return boost::none;
    return (*fields)[0];
}
