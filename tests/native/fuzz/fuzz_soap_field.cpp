// Fuzz target: the web service's check of a request text that becomes one
// field of a device frame. A text it lets through holds no character that
// could end the frame, start another, split a field or open a data block,
// and the command text formed from it fits the buffer or is refused empty;
// nor does a scene group's letter it lets through.
#include "external/SoapRequestText.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at the first zero as C text
    if (soapservice::CheckFrameField(text.c_str()) == nullptr) {
        for (const char* p = text.c_str(); *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '<' || c == '>' || c == ',' || c == '"' || c < 0x20 || c == 0x7F)
                __builtin_trap();
        }
    }
    char buffer[soapservice::kCommandTextSize];
    if (soapservice::FormatCommandText(buffer, "<MOVE,%s,%s>", text.c_str(), text.c_str())) {
        if (std::strlen(buffer) >= sizeof(buffer) || std::strlen(buffer) != 2 * std::strlen(text.c_str()) + 8)
            __builtin_trap();
    } else if (buffer[0] != 0) {
        __builtin_trap();
    }
    if (size >= 4) {
        int group;
        std::memcpy(&group, data, sizeof group);
        const unsigned char letter = static_cast<unsigned char>(soapservice::SceneGroupLetter(group));
        if (soapservice::CheckSceneGroup(group) == nullptr &&
            (letter == '<' || letter == '>' || letter == ',' || letter == '"' || letter < 0x20 || letter == 0x7F))
            __builtin_trap();
    }
    // Signal ids from any port number and indices fit their text.
    if (size >= 12) {
        int values[3];
        std::memcpy(values, data, sizeof values);
        for (int level = -1; level <= 3; ++level) {
            if (soapservice::SignalIdText(values[0], level, values[1], values[2]).size() > 35)
                __builtin_trap();
        }
    }
    return 0;
}
