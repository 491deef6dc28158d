// ReplyAssembler.h: turns the bytes a link reads into exactly one reply
// frame — ASCII frames up to ">" (with counted data blocks; the one that
// answers the request, others dropped as stale, also a stale frame cut off
// inside a data block that the reply ran into), binary "<" 0xC3 frames by
// their length field, and raw replies. No Windows header: it builds natively
// and can be fuzzed.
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
// ("<RTOK>", "<RTER,5>" ...). An empty word takes any frame. With an echo
// in a form the frames write numbers in (decimal, "n.m" with a sub-number,
// hexadecimal "0x329"), the frame's first value must be the echo's text or
// its value in any of those forms ("<1X,GFNS,777,1>" answers an earlier
// "<1X,GFNS,777>", not "<1X,GFNS,3000>"; "<1X,GFNS,"5"..." is a cut-off
// frame run into by another), or a status word, or missing.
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
        //
        // A "<" inside a data block may be data, or the start of the reply
        // after a stale frame cut off inside its block ("<1X,GETR,"16"" and
        // then the reply): both are followed, and a frame begun there that
        // answers wins over the frame around it. So a data block that holds
        // a whole answering frame (a name "<RSCN,5A>" in the reply to
        // "<RSCN,5A>") is read as that frame: names are not built so, stale
        // fragments are.
        RequestHead head;
        // ASCII: also take a bare status frame ("<RTOK>") as the answer.
        bool bareStatus = false;
        // ASCII: ,"n" starts a data block of n bytes in which ">" is data.
        bool dataBlocks = true;
        // ASCII: a second "<" outside a data block starts the frame anew
        // (what was stored is a cut-off stale frame). Off, every byte after
        // the first "<" is stored and the first ">" ends the reply: the
        // serial form, which has neither data blocks nor stale frames to
        // tell apart, and whose replies may carry "<" in a name.
        bool restartAtOpen = true;
        // Told each stale frame as it is dropped, with "staleContext" (may
        // be null). A plain function: the link makes these rules for every
        // exchange, and a stale frame is rare.
        void (*onStale)(std::string_view frame, void* context) = nullptr;
        void* staleContext = nullptr;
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
    // One frame being read: where its "<" is stored, and how many bytes of
    // its data block are still to come.
    struct OpenFrame {
        size_t start = 0;
        size_t blockLeft = 0;
    };
    // Frames begun inside the data blocks of frames around them: nested
    // blocks only, so a few; a "<" past this many starts no frame.
    static constexpr size_t kMostOpenFrames = 8;

    Progress FeedAscii(char c);
    // The byte just stored at "at", for one open frame: false when it ends
    // that frame (cut off, or complete without answering); "answered" set
    // when it completes the frame and the frame answers.
    bool StepFrame(OpenFrame& frame, char c, size_t at, bool& answered);
    Progress TakeReply(size_t start);
    void DropBefore(size_t start);
    Progress FeedBinary(char c);
    bool Store(char c);
    size_t DataBlockAt(size_t start) const;

    ReplyShape m_shape;
    char* m_buffer;
    size_t m_capacity;
    Rules m_rules;
    size_t m_length = 0;
    OpenFrame m_frames[kMostOpenFrames];  // by start, the outermost first
    size_t m_openFrames = 0;
    size_t m_staleFrames = 0;
};

} // namespace devicelink
