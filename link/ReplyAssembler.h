// ReplyAssembler.h: turns the bytes a link reads into exactly one reply
// frame — ASCII frames up to ">" (with counted data blocks, optionally
// needing the command word), binary "<" 0xC3 frames by their length field,
// and raw replies. No Windows header: it builds natively and can be fuzzed.
#pragma once

#include <cstddef>
#include <string_view>

namespace devicelink {

// The reply a request asks for, by its first two bytes.
enum class ReplyShape {
    Ascii,   // "<" and any other byte: up to ">"
    Binary,  // "<" and 0xC3: by the length in bytes 7 and 8
    Raw,     // anything else: whatever one read brings
};
ReplyShape ShapeOfRequest(const char* request, size_t count);

// The total length a binary frame announces: byte 7 + (byte 8 AND 0x0F) x 256 + 11.
size_t BinaryFrameLength(unsigned char byte7, unsigned char byte8);

class ReplyAssembler {
public:
    enum class Progress {
        More,      // keep reading
        Complete,  // Length() bytes hold the reply
        Overflow,  // the reply (or its data block) would not fit the buffer
    };

    struct Rules {
        // ASCII: the reply ends only at a ">" once the stored bytes contain
        // this word (empty: the first ">" that ends it).
        std::string_view word;
        // ASCII: ,"n" starts a data block of n bytes in which ">" is data.
        bool dataBlocks = true;
    };

    // "capacity" is the room for the reply: the caller keeps its buffer's
    // last byte as the terminating zero, so pass the buffer size minus one.
    ReplyAssembler(ReplyShape shape, char* buffer, size_t capacity, Rules rules);

    // Hands over the bytes of one read, in order. Bytes after the end of the
    // reply are dropped (they belong to nothing the caller asked for).
    Progress Feed(const char* bytes, size_t count);

    size_t Length() const { return m_length; }

private:
    Progress FeedAscii(char c);
    Progress FeedBinary(char c);
    bool Store(char c);
    void CheckDataBlockStart();

    ReplyShape m_shape;
    char* m_buffer;
    size_t m_capacity;
    Rules m_rules;
    size_t m_length = 0;
    size_t m_blockLeft = 0;  // data-block bytes still to come
};

} // namespace devicelink
