// Fuzz target: the count check of the wide XML archives reads any bytes
// without fault, a lower cap never accepts what a higher cap refuses, and
// the verdict is the same for every spelling of the text that the archive's
// UTF-8 reader decodes alike: its ASCII characters spelled again in the
// overlong forms the reader takes, so the check cannot see other tags than
// the parser. Ctrl-Z keeps its one byte: the text-mode read ends at that
// byte, before any decoding, and not at a longer form of it.
#include "app/XmlArchiveCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// "c" (below 0x80) in one of the longer forms the reader decodes to it;
// form 3 is the four-byte form of c + 0x10000, which 16 bits cut back to c.
std::string Respelled(unsigned char c, int form)
{
    const unsigned char low = static_cast<unsigned char>(0x80 | (c & 0x3F));
    const unsigned char high = static_cast<unsigned char>(0x80 | (c >> 6));
    switch (form) {
    case 0: return {char(0xC0 | (c >> 6)), char(low)};
    case 1: return {char(0xE0), char(high), char(low)};
    case 2: return {char(0xF0), char(0x80), char(high), char(low)};
    case 3: return {char(0xF0), char(0x90), char(high), char(low)};
    case 4: return {char(0xF8), char(0x80), char(0x80), char(high), char(low)};
    default: return {char(0xFC), char(0x80), char(0x80), char(0x80), char(high), char(low)};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned long long cap = data[0];
    const unsigned seed = data[1];
    std::string_view xml(reinterpret_cast<const char*>(data + 2), size - 2);
    bool low = ArchiveCountsAreSane(xml, cap);
    bool high = ArchiveCountsAreSane(xml, cap + 1000);
    bool standard = ArchiveCountsAreSane(xml);
    if ((low && !high) || (high && !standard))
        __builtin_trap();
    // Respell every ASCII character the seed picks (a pattern of the seed's
    // low bits, the form from its high bits, varied along the text).
    std::string respelled;
    respelled.reserve(xml.size() * 2);
    for (size_t i = 0; i < xml.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(xml[i]);
        if (c < 0x80 && c != 0x1A && ((seed >> (i % 4)) & 1))
            respelled += Respelled(c, static_cast<int>((seed >> 4) + i) % 6);
        else
            respelled += xml[i];
    }
    if (ArchiveCountsAreSane(respelled) != standard)
        __builtin_trap();
    return 0;
}
