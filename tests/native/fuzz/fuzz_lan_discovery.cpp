// Fuzz target: the readers of the UDP search's datagrams — the "RDFN" answer
// and the "RNET" answer's fields — on arbitrary texts. At most one value, and
// only for a text that starts with the frame's head and ends in ">".
#include "link/LanDiscovery.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::vector<int> values = ParseRdfnReply(reply);
    if (values.size() > 1)
        __builtin_trap();
    if (!values.empty()) {
        std::string kept;
        for (char c : reply)
            if (c != '\r' && c != '\n')
                kept += c;
        if (kept.rfind("<RDFN,", 0) != 0 || kept.back() != '>')
            __builtin_trap();
    }
    std::vector<std::string> fields = SplitRnetReply(reply);
    if (fields.empty())
        __builtin_trap();
    FormatMacAddress(fields);
    FormatRnetIpAddress(fields);
    FormatRnetNetmask(fields);
    FormatRnetGateway(fields);
    return 0;
}
