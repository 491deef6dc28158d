// ReplyAssembler.h: turns the bytes a link reads into exactly one reply
// frame — ASCII frames up to ">" (with counted data blocks; the one that
// answers the request, others dropped as stale), binary "<" 0xC3 frames by
// their length field, and raw replies. No Windows header: it builds natively
// and can be fuzzed.
#pragma once

#include <cstddef>
#include <functional>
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

// The head of an ASCII request "<" [address ","] word ...: the address is
// the first field when it starts with a digit (the frame types' "1X",
// "3.2Y", "22530" ...). Both empty for any other request. "echo" is the
// request's first argument when its word's reply repeats it before its
// values ("GFNS" its feature code, "RSTN" its index, "GTLQ" and "GTLL" their
// identifier, "GHXS" its type); empty otherwise.
struct RequestHead {
    std::string_view address;
    std::string_view word;
    std::string_view echo;
};
RequestHead HeadOfRequest(const char* request, size_t count);
// The same when the sender knows its word: the address is what stands
// between "<" and "word,"/"word>" (empty when the word follows "<").
RequestHead HeadOfRequest(const char* request, size_t count, std::string_view word);

// True when the ASCII frame "<...>" answers a request with this head: it
// begins with the word, or with an address and the word (the request's
// address when it had one, any address when it had none), followed by ","
// or ">"; with "bareStatus", also a frame that begins with a status word
// ("<RTOK>", "<RTER,5>" ...). An empty word takes any frame. With an echo,
// a frame whose first value is another decimal number than the echo's
// answers an earlier request of the same word ("<1X,GFNS,777,1>" to
// "<1X,GFNS,3000>"); a status word or a value that is no plain decimal
// number there is not held against it.
bool FrameAnswers(std::string_view frame, RequestHead head, bool bareStatus);

class ReplyAssembler {
public:
    enum class Progress {
        More,      // keep reading
        Complete,  // Length() bytes hold the reply
        Overflow,  // the reply (or its data block) would not fit the buffer
    };

    struct Rules {
        // ASCII: the reply is the first frame that answers this head
        // (FrameAnswers); every complete frame before it is stale — a late,
        // duplicated or foreign reply — and is dropped, so none of its bytes
        // or status words reach the caller. An empty word: the first frame.
        // A stale frame with the request's own word and address (and echo)
        // cannot be told from the reply: the protocol has no sequence
        // numbers.
        RequestHead head;
        // ASCII: also take a bare status frame ("<RTOK>") as the answer.
        bool bareStatus = false;
        // ASCII: ,"n" starts a data block of n bytes in which ">" is data.
        bool dataBlocks = true;
        // Told each stale frame as it is dropped (may be empty).
        std::function<void(std::string_view frame)> onStale;
    };

    // "capacity" is the room for the reply: the caller keeps its buffer's
    // last byte as the terminating zero, so pass the buffer size minus one.
    ReplyAssembler(ReplyShape shape, char* buffer, size_t capacity, Rules rules);

    // Hands over the bytes of one read, in order. Bytes after the end of the
    // reply are dropped (they belong to nothing the caller asked for).
    Progress Feed(const char* bytes, size_t count);

    size_t Length() const { return m_length; }
    // Stale frames dropped so far.
    size_t StaleFrames() const { return m_staleFrames; }

private:
    Progress FeedAscii(char c);
    Progress EndOfFrame();
    void DropStale();
    Progress FeedBinary(char c);
    bool Store(char c);
    void CheckDataBlockStart();

    ReplyShape m_shape;
    char* m_buffer;
    size_t m_capacity;
    Rules m_rules;
    size_t m_length = 0;
    size_t m_blockLeft = 0;  // data-block bytes still to come
    size_t m_staleFrames = 0;
};

} // namespace devicelink
