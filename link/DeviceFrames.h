// DeviceFrames.h: the controller's side of the device frame protocol —
// writing request frames into fixed buffers and reading the reply's status
// words and values. No Windows header: it builds natively and can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devicelink {

// Results every sender returns (callers test bit 16 for "no usable reply").
inline constexpr int kReplyOk = 0;                // "RTOK"
inline constexpr int kReplyNotSupported = -2;     // "RTNS"
inline constexpr int kReplyNolk = -3;             // "NOLK" (text sender only)
inline constexpr int kReplyNopw = -4;             // "NOPW" (text sender only)
inline constexpr int kLinkFailure = 0x10000;      // no link, no reply, wrong reply
inline constexpr int kReplyDeviceError = 0x10001; // "RTER,code"

// Bytes of the fixed frame and reply buffers of each sender.
inline constexpr size_t kNumericBufferSize = 2048;
inline constexpr size_t kTextBufferSize = 8192;
inline constexpr size_t kRawStringBufferSize = 3000;

// A text field of the text-fields sender: 31 characters and a zero.
inline constexpr size_t kTextSlotSize = 32;
using TextSlot = char[kTextSlotSize];

// Which frame types a sender writes with their own address letter; the
// others are written "<%d,word" with the whole address.
enum class HeadTypes {
    UpTo8,      // 1 to 8
    UpTo7,      // 1 to 7 (type 8 falls back to the plain head)
    UpTo6,      // 1 to 6
    Types1236,  // 1, 2, 3 and 6
};

// How numeric parameters are written.
enum class ParameterRule {
    SplitExceptCountedWords,  // "n.m" when bits 16-23 are set, but plain for WEDI, SLGR, WCN1-WCN6
    SplitExceptWedi,          // "n.m" when bits 16-23 are set, but plain for WEDI
    Plain,                    // always a signed decimal
};

// True when a value travels as "n.m" (any of bits 16 to 23 set).
constexpr bool HasSubNumber(uint32_t value) { return (value & 0x00FF0000u) != 0; }

// A port's address text, the mark ("X", "Y", ...) after it: "n.m" (low 16
// bits, then bits 16 to 31) when the value has a sub-number, else the whole
// value as a signed decimal.
std::string AddressText(uint32_t port, std::string_view mark);

// Writes one frame into a zero-filled buffer of "size" bytes, always keeping
// a terminating zero. A step that would not fit writes nothing and marks the
// frame as too long; later steps then do nothing either.
class FrameBuilder {
public:
    FrameBuilder(char* buffer, size_t size);

    // "<", the address in the form of the frame type, the command word.
    FrameBuilder& Head(int frameType, uint32_t address, std::string_view word, HeadTypes types);
    // "," and each value by the rule (the word decides the exceptions).
    FrameBuilder& Numbers(const uint32_t* values, int count, std::string_view word, ParameterRule rule);
    // "," and the text as it is.
    FrameBuilder& Text(std::string_view text);
    // The raw bytes as they are (no comma).
    FrameBuilder& Append(std::string_view bytes);
    FrameBuilder& Close() { return Append(">"); }

    bool Fits() const { return m_fits; }
    size_t Length() const { return m_length; }
    std::string_view Frame() const { return {m_buffer, m_length}; }

private:
    FrameBuilder& Number(long long value);
    FrameBuilder& SubNumber(uint32_t value);

    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
    bool m_fits;
};

// The reply as the senders read it: its bytes up to the first zero byte.
std::string_view ReplyText(const char* reply, size_t length);

// The leading decimal number of a field: white space skipped, an optional
// sign, digits up to the first other character; 0 without digits. The
// signed form saturates at the 32-bit limits (as strtol), the unsigned one
// wraps a minus sign and saturates at 0xFFFFFFFF (as strtoul).
int32_t LeadingSigned(std::string_view field);
uint32_t LeadingUnsigned(std::string_view field);

// A reply field with the "A", "B" and "." encodings; plain fields read
// signed or unsigned. "3.2" gives 0x20003, "12A" 0xA000C.
uint32_t DecodeField(std::string_view field, bool signedPlain);
// The "." encoding alone: integer part OR the (one or two) decimals << 16.
uint32_t DecodePointField(std::string_view field);

// Status words and values of a numeric reply (after the sender made sure
// the reply carries its command word), read in the frame that carries the
// word only. "signedFields" is the plain
// sender's reading (signed plain fields and error code). At most
// "capacity" values are stored; the count returned never exceeds it.
int ParseNumericReply(std::string_view reply, std::string_view word, uint32_t* values, size_t capacity,
                      bool signedFields);

// The same for the text sender: "NOLK" and "NOPW" too, one byte per value.
int ParseByteReply(std::string_view reply, std::string_view word, unsigned char* bytes, size_t capacity);

// The same for the text-fields sender: each field as text in its slot, cut
// to 31 characters; at most "slotCount" slots.
int ParseTextFieldReply(std::string_view reply, std::string_view word, TextSlot* slots, size_t slotCount);

} // namespace devicelink
