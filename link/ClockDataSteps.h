// ClockDataSteps.h: CClockDataDeviceSteps, the four device questions of the
// clock-data transfer — is this the device the file was made for, does it
// take data of this type, does it accept this type, version and block
// count, and what is its identifier. The transfer (an overlay) derives from
// it, so the steps are its members; they use none of its state.
#pragma once

#include <boost/optional.hpp>

#include <string>

class CClockDataDeviceSteps {
public:
    // "RDID" to the first address token: true when the reply's one field
    // contains the expected identifier.
    bool CheckDeviceId(std::string addressText, std::string expectedId);
    // "GHXS" type: true when the state (second field) contains "1".
    bool QueryHexState(std::string type, std::string addressToken);
    // "CHEX" type, version, block count: true when the second of exactly
    // two fields contains "1".
    bool CheckHexBlock(std::string type, std::string version, std::string blockCount, std::string addressToken);
    // "RDID" to the address text as it is: the identifier, or none.
    boost::optional<std::string> ReadDeviceId(std::string addressText);

protected:
    ~CClockDataDeviceSteps() = default;
};
