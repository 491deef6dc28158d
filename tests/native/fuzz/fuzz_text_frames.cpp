// Fuzz target: the text command layer's reply splitting and classes on
// arbitrary replies, and its frames from arbitrary texts.
#include "link/TextCommandFrames.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool relaxed : {false, true}) {
        std::vector<std::string> pieces = devicelink::SplitReply(text);
        devicelink::ClassifyPieces(true, pieces, "GFNS", relaxed);
        pieces = devicelink::SplitReply(text);
        devicelink::ClassifyPieces(true, pieces, "", relaxed);
    }
    size_t cut = size / 2;
    devicelink::BuildTextFrame({std::string(text.substr(0, cut))}, "GCHM", text.substr(cut));
    return 0;
}
