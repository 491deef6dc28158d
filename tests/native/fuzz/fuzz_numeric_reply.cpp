// Fuzz target: the three reply readers and the field decoders on arbitrary
// reply texts; the counts returned never exceed the room given.
#include "link/DeviceFrames.h"

#include <cstdint>
#include <string_view>

namespace {

// A count of values stored, as opposed to a status result.
bool TooMany(int result, int room)
{
    return result > room && result != devicelink::kLinkFailure && result != devicelink::kReplyDeviceError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    uint32_t values[16];
    int n = devicelink::ParseNumericReply(reply, "GETR", values, 16, size % 2 == 0);
    if (TooMany(n, 16))
        __builtin_trap();
    unsigned char bytes[16];
    if (TooMany(devicelink::ParseByteReply(reply, "RIIP", bytes, sizeof bytes), 16))
        __builtin_trap();
    devicelink::TextSlot slots[8];
    if (TooMany(devicelink::ParseTextFieldReply(reply, "GOPS", slots, 8), 8))
        __builtin_trap();
    devicelink::DecodeField(reply, true);
    devicelink::DecodePointField(reply);
    devicelink::LeadingSigned(reply);
    devicelink::LeadingUnsigned(reply);
    return 0;
}
