// TextCommandFrames.h: the text command layer's frames and replies — a frame
// made of plain text parts, the reply cut at every comma, and the six reply
// classes. No Windows header: it builds natively and can be fuzzed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

// Reply classes of the text command layer.
enum TextReplyClass {
    kReplyData = 0,            // values: the data fields hold them
    kReplyNone = 1,            // no link, or nothing received
    kReplyUnrecognised = 2,    // empty or unrecognised
    kReplyRefused = 3,         // "RTNS" or "RTER", or a probe answered "0"
    kReplyFeaturePresent = 4,  // a probe answered "1" or "2"
    kReplyAcknowledged = 5,    // "RTOK"
};

// "<" [address ","] word ["," arg ["," arg]...] ">"; every text as it is.
std::string BuildTextFrame(const std::vector<std::string>& args, std::string_view word, std::string_view address);

// The reply cut at every "," (empty pieces kept, nothing trimmed); no
// pieces for an empty reply.
std::vector<std::string> SplitReply(std::string_view reply);

// The class of a reply ("ok" false: nothing came back). For the data class
// "pieces" loses its frame marks and the device's echo of address and word,
// and what is left are the data fields. "relaxed" leaves the checks for
// refusals, probe answers and acknowledgements out.
int ClassifyPieces(bool ok, std::vector<std::string>& pieces, std::string_view word, bool relaxed);

} // namespace devicelink
