// Misbehaviour.h: how the emulated processor can be told to answer badly —
// not at all, late, in pieces, cut short, for another word, after noise,
// with a status word, or by dropping the connection — and how a reply is
// turned into what goes on the wire under such an order; and how every reply
// travels whatever the orders (cut into segments, after noise). No Windows
// header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// One order, built fluently:
//   Misbehaviour().Pieces({"<1X,GE", "TR,1920,1080,60>"})
//   Misbehaviour().Error(5)                       "<...,SWCH,RTER,5>"
//   Misbehaviour().Delay(300).SplitAt({4}).PieceDelay(50)
//   Misbehaviour().DropAfter(6)                    half a reply, then the link drops
//   Misbehaviour().Twice()                         the answer, then the same again
//   Misbehaviour().Afterwards("<SWCH,RTOK>")       the answer, then a stale frame
//   Misbehaviour().Error(5).OnlyFor("40A")         only requests whose first parameter is "40A"
//   Misbehaviour().Counts(2147483647)              every count in the answer reads 2^31-1
//
// Orders that replace the answer (Reply, Pieces, Error, NotSupported, Status)
// and DropConnection refuse the command: its handler does not run and the
// state stays as it was. The others only disturb how the processor's own
// answer travels, so the command still takes effect.
struct Misbehaviour {
    // Replacing the answer.
    std::optional<std::string> exactReply;   // these bytes instead of the answer
    std::vector<std::string> exactPieces;    // these bytes, one send each
    std::string statusWord;                  // "<[addr,]WORD,status>", e.g. "RTNS", "RTER,5"
    bool dropBeforeReply = false;            // close the connection, answer nothing
    // Disturbing it.
    bool withhold = false;                   // no reply at all (the command takes effect)
    std::string foreignWord;                 // the answer carries this word instead
    std::optional<int> keepBytes;            // cut the answer: n >= 0 keeps n bytes, n < 0 drops -n
    std::string noise;                       // bytes sent before the answer
    std::vector<size_t> cuts;                // send the bytes in pieces, cut at these offsets
    int delayMs = 0;                         // wait before the first byte
    int pieceDelayMs = 30;                   // wait between pieces
    std::optional<size_t> dropAfterBytes;    // send this many bytes, then close
    bool duplicate = false;                  // send the answer a second time, a piece pause later
    std::string trailer;                     // bytes sent a piece pause after the answer (a stale frame)
    std::optional<long long> countValue;     // every count the answer carries becomes this
    // Matching: when set, only requests whose first parameter is this text
    // take the order (one scene of a read-out, one port of a sweep).
    std::string firstField;

    Misbehaviour& Reply(std::string bytes) { exactReply = std::move(bytes); return *this; }
    Misbehaviour& Pieces(std::vector<std::string> pieces) { exactPieces = std::move(pieces); return *this; }
    Misbehaviour& Error(int code) { statusWord = "RTER," + std::to_string(code); return *this; }
    Misbehaviour& NotSupported() { statusWord = "RTNS"; return *this; }
    Misbehaviour& Status(std::string word) { statusWord = std::move(word); return *this; }
    Misbehaviour& DropConnection() { dropBeforeReply = true; return *this; }
    Misbehaviour& NoReply() { withhold = true; return *this; }
    Misbehaviour& ForeignWord(std::string word) { foreignWord = std::move(word); return *this; }
    Misbehaviour& Truncate(int n) { keepBytes = n; return *this; }
    Misbehaviour& NoiseBefore(std::string bytes) { noise = std::move(bytes); return *this; }
    Misbehaviour& SplitAt(std::vector<size_t> offsets) { cuts = std::move(offsets); return *this; }
    Misbehaviour& Delay(int ms) { delayMs = ms; return *this; }
    Misbehaviour& PieceDelay(int ms) { pieceDelayMs = ms; return *this; }
    Misbehaviour& DropAfter(size_t bytes) { dropAfterBytes = bytes; return *this; }
    Misbehaviour& Twice() { duplicate = true; return *this; }
    Misbehaviour& Afterwards(std::string bytes) { trailer = std::move(bytes); return *this; }
    Misbehaviour& OnlyFor(std::string field) { firstField = std::move(field); return *this; }
    // A processor that claims absurd numbers: the fields of the answer that
    // count something the controller then reads item by item (windows of a
    // scene, slots, preview cells, subtitle items, 3D-sync ports, ...) carry
    // this value instead (see CountFields). Give it with the word "*" to
    // have every count query answered so.
    Misbehaviour& Counts(long long value) { countValue = value; return *this; }

    // True when the command's handler must not run.
    bool Refuses() const;
};

// The reply fields (counted from 0 after the word) of "word" that carry a
// count, for the Counts order; none for a word without counts.
std::vector<size_t> CountFields(std::string_view word);
// The reply with those fields of "word" set to "value"; a status reply, a
// reply of another word or one without such fields is returned unchanged.
std::string WithCounts(const std::string& reply, std::string_view word, long long value);

// What a transport sends for one request: pieces in order, each after its
// pause; then, when close is set, the connection is dropped.
struct Emission {
    std::string bytes;
    int delayBeforeMs = 0;
};
struct Response {
    std::vector<Emission> pieces;
    bool close = false;

    bool SendsSomething() const { return !pieces.empty(); }
    std::string AllBytes() const;
};

// The answer to send under an order. "reply" is the processor's own answer
// (or empty when it has none); address and word are the request's, for
// status replies. A null order sends the answer as it is.
Response ShapeResponse(const std::string& reply, const Misbehaviour* order,
                       std::string_view address, std::string_view word);

// How every reply travels, whatever the orders: each send cut into
// "segments" sends of near-equal size, "pauseMs" apart (the way a network or
// a serial-to-Ethernet converter may deliver it), after "noise" (bytes
// outside any frame, sent with the first segment).
struct ReplyPacing {
    int segments = 1;
    int pauseMs = 0;
    std::string noise;

    bool ChangesNothing() const { return segments <= 1 && noise.empty(); }
};

// The response with the pacing applied: the noise in front of its first
// send, and every send cut (the first segment keeps the send's own pause).
Response PaceResponse(Response response, const ReplyPacing& pacing);

} // namespace emulator
