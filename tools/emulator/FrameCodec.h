// FrameCodec.h: the processor's side of the frame protocol — cutting the
// request frames out of a byte stream, taking a frame's head apart, and the
// value encodings of reply fields. No Windows header: it builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// Pseudo-words under which frames without a command word are logged and
// scripted: binary frames ("<" 0xC3 ...) and raw bytes outside any frame.
inline constexpr const char* kBinaryWord = "#BIN";
inline constexpr const char* kRawWord = "#RAW";

// The address in front of a command word: "3X", "3.2X", "7Y", "2P", "22530",
// or any token a caller put there. The letter is 0 when the token has none.
struct FrameAddress {
    std::string text;      // as received, empty when the frame has no address
    char letter = 0;       // 'X', 'Y', 'P', 'Q', 'R', 'T', 'G', ... or 0
    long long number = 0;  // the decimal number at the start
    uint32_t sub = 0;      // the number after ".", 0 when none
    bool hasSub = false;
    bool tooLarge = false; // a number beyond 32 bits (kept at kNumberLimit + 1)

    bool Empty() const { return text.empty(); }
    // The port value the controller meant: number in the low 16 bits and the
    // sub-number in bits 16 and up for "n.m", else the whole number.
    uint32_t PortValue() const;
};

enum class FrameShape { Ascii, Binary, Raw };

struct RequestFrame {
    FrameShape shape = FrameShape::Ascii;
    std::string bytes;                // the whole frame as received
    FrameAddress address;             // ASCII only
    std::string word;                 // the command word, or kBinaryWord / kRawWord
    std::vector<std::string> fields;  // the texts after the word, split at commas
    std::string dataBlock;            // the n bytes of a ,"n" block (ASCII only)
    bool hasDataBlock = false;
    bool malformed = false;           // a binary frame whose last byte is not ">"
    bool tooLarge = false;            // the address or a field holds a number beyond 32 bits
};

// The largest magnitude a number on the wire may have (32 bits, signed or
// not); longer numbers are read as kNumberLimit + 1 and refused.
inline constexpr long long kNumberLimit = 0xFFFFFFFFLL;

// Takes an ASCII frame ("<" ... ">") apart: address, word, fields, data block.
RequestFrame ParseAsciiFrame(std::string_view frame);
// Reads an address token ("3.2X", "16777219X", "22530", "1A" ...).
FrameAddress ParseAddress(std::string_view token);

// What the scanner finds in the incoming bytes, in order.
struct ScanEvent {
    enum Kind {
        Frame,   // a complete request (ASCII, binary, or raw bytes)
        Noise,   // bytes outside any frame, dropped
        Broken,  // the start of a frame that a new "<" (or its size) cut off
    } kind = Frame;
    RequestFrame frame;  // for Frame
    std::string bytes;   // for Noise and Broken (and Frame: frame.bytes)
};

// Cuts request frames out of a byte stream, the way the processor reads its
// port: bytes before "<" are noise; "<" 0xC3 starts a binary frame that ends
// by its length field; any other "<" starts an ASCII frame that ends at the
// first ">" outside a counted data block (,"n" then n bytes). A "<" inside an
// unfinished ASCII frame breaks it off and starts a new one.
class RequestScanner {
public:
    // Frames larger than this are broken off (a runaway or garbage stream).
    static constexpr size_t kMaxFrame = 65536;

    // Feeds one read's bytes; complete frames and noise come back in order.
    std::vector<ScanEvent> Feed(std::string_view bytes);
    // The read ended: noise still held becomes a raw request when
    // rawAtEnd is set (a chunk of unframed bytes) and is dropped as noise
    // otherwise; a frame still unfinished stays (a stream continues).
    std::vector<ScanEvent> EndOfRead(bool rawAtEnd);
    // The datagram ended: what is unfinished is broken off.
    std::vector<ScanEvent> EndOfDatagram();

    bool InFrame() const { return m_state != State::Idle; }
    const std::string& Pending() const { return m_buffer; }

private:
    enum class State { Idle, AfterOpen, Ascii, Block, Binary };
    void Emit(std::vector<ScanEvent>& out, ScanEvent::Kind kind);
    void FlushNoise(std::vector<ScanEvent>& out, bool asRaw);

    State m_state = State::Idle;
    std::string m_buffer;      // the frame being collected
    std::string m_noise;       // bytes outside frames not yet reported
    size_t m_blockLeft = 0;    // data-block bytes still to come
    size_t m_binaryTotal = 0;  // length of the binary frame, once known
};

// Value encodings of reply fields (the controller's parsing reversed).
// A port value as "n" or, when any of bits 16 to 23 is set, "n.m".
std::string FormatPortValue(uint32_t value);
// A signed decimal.
std::string FormatNumber(long long value);
// A wall index 0 to 5 as its letter "A" to "F" after a number: 3, 0 -> "3A".
std::string FormatWallRef(int number, int wallIndex);
// Reads "3A" / "12F" into a number and a wall index; false when malformed.
bool ParseWallRef(std::string_view text, int& number, int& wallIndex);
// The leading signed decimal of a field (white space skipped, 0 without
// digits) — how the processor reads numeric parameters. A magnitude beyond
// kNumberLimit reads as kNumberLimit + 1 (with its sign).
long long ParseLeadingNumber(std::string_view field);
// True when the field's leading decimal is beyond kNumberLimit.
bool LeadingNumberTooLarge(std::string_view field);
// A port value written "n" or "n.m".
uint32_t ParsePortValue(std::string_view field);

// A reply frame: "<" [address ","] word ("," field)* ">".
std::string BuildReply(std::string_view address, std::string_view word,
                       const std::vector<std::string>& fields);
// A counted data block as the processor sends it: ,"n" then the n bytes.
std::string DataBlock(std::string_view bytes);
// A binary frame: "<" 0xC3, five header bytes, the length in bytes 7 and 8,
// the payload, a check byte (sum of the bytes between) and ">"; the payload
// is at most 4095 bytes (the length field's size).
std::string BuildBinaryFrame(std::string_view header5, std::string_view payload);
// The total length a binary frame announces in bytes 7 and 8, or 0 when
// fewer than 9 bytes are given.
size_t BinaryFrameLength(std::string_view bytes);

} // namespace emulator
