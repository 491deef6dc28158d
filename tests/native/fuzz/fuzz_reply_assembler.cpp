// Fuzz target: the reply assembler fed arbitrary bytes in arbitrary pieces,
// for each reply shape, with and without reply matching, data blocks and
// the second-"<" rule, into a small buffer; the reply must stay inside it,
// an ASCII reply must be one frame "<...>", and the buffer must hold
// nothing past the reply.
#include "link/ReplyAssembler.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    auto shape = static_cast<devicelink::ReplyShape>(data[0] % 3);
    size_t capacity = 1 + data[1] % 64;
    std::vector<char> buffer(capacity + 1, '\0');
    devicelink::ReplyAssembler::Rules rules;
    if (data[0] & 4)
        rules.head = {(data[0] & 16) ? "1X" : "", "GETR"};
    rules.bareStatus = (data[0] & 32) != 0;
    rules.dataBlocks = (data[0] & 8) == 0;
    rules.restartAtOpen = (data[0] & 64) == 0;
    devicelink::ReplyAssembler assembler(shape, buffer.data(), capacity, rules);
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    size_t left = size - 2;
    while (left > 0) {
        size_t piece = 1 + static_cast<unsigned char>(bytes[0]) % 7;
        if (piece > left)
            piece = left;
        auto progress = assembler.Feed(bytes, piece);
        if (assembler.Length() > capacity)
            __builtin_trap();
        if (progress == devicelink::ReplyAssembler::Progress::Complete
            && shape == devicelink::ReplyShape::Ascii) {
            size_t length = assembler.Length();
            if (length < 2 || buffer[0] != '<' || buffer[length - 1] != '>')
                __builtin_trap();
            for (size_t i = length; i < buffer.size(); ++i)
                if (buffer[i] != '\0')
                    __builtin_trap();
        }
        if (progress != devicelink::ReplyAssembler::Progress::More)
            break;
        bytes += piece;
        left -= piece;
    }
    return 0;
}
