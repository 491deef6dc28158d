// Fuzz target: request frames from arbitrary frame types, addresses,
// values, words and texts into a buffer of arbitrary size; the frame never
// passes the buffer and keeps its terminating zero.
#include "link/DeviceFrames.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    size_t bufferSize = 1 + data[0] % 48;
    int frameType = static_cast<int8_t>(data[1]);
    uint32_t address;
    std::memcpy(&address, data + 2, 4);
    auto types = static_cast<devicelink::HeadTypes>(data[6] % 4);
    auto rule = static_cast<devicelink::ParameterRule>(data[7] % 3);
    static const char* const kWords[] = {"GETR", "SLGR", "WEDI", "WCN1", "SWCH"};
    const char* word = kWords[data[8] % 5];
    int count = data[9] % 4;
    std::string_view rest(reinterpret_cast<const char*>(data + 12), size - 12);
    uint32_t values[4] = {};
    for (int i = 0; i < count && rest.size() >= 4; ++i) {
        std::memcpy(&values[i], rest.data(), 4);
        rest.remove_prefix(4);
    }
    std::vector<char> buffer(bufferSize + 8, '\0');
    std::memset(buffer.data() + bufferSize, '#', 8);
    devicelink::FrameBuilder frame(buffer.data(), bufferSize);
    frame.Head(frameType, address, word, types).Numbers(values, count, word, rule).Text(rest).Close();
    if (frame.Length() >= bufferSize || buffer[bufferSize - 1] != '\0')
        __builtin_trap();
    for (size_t i = 0; i < 8; ++i)
        if (buffer[bufferSize + i] != '#')
            __builtin_trap();
    return 0;
}
