// DeviceFrames.cpp: request frame writing and reply reading of the device
// protocol (see DeviceFrames.h).
#include "link/DeviceFrames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace devicelink {

namespace {

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool Contains(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

// Words whose values are counts or raw data and never travel as "n.m".
bool IsPlainParameterWord(std::string_view word, ParameterRule rule)
{
    if (word == "WEDI")
        return true;
    if (rule != ParameterRule::SplitExceptCountedWords)
        return false;
    if (word == "SLGR")
        return true;
    return word.size() == 4 && word.substr(0, 3) == "WCN" && word[3] >= '1' && word[3] <= '6';
}

bool TypeHasOwnHead(int frameType, HeadTypes types)
{
    switch (types) {
    case HeadTypes::UpTo8:
        return frameType >= 1 && frameType <= 8;
    case HeadTypes::UpTo7:
        return frameType >= 1 && frameType <= 7;
    case HeadTypes::UpTo6:
        return frameType >= 1 && frameType <= 6;
    case HeadTypes::Types1236:
        return frameType == 1 || frameType == 2 || frameType == 3 || frameType == 6;
    }
    return false;
}

// The address letter of frame types 2 to 8.
char AddressLetter(int frameType)
{
    static const char letters[] = "??XYPQRTG";
    return letters[frameType];
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Sign and magnitude of the leading decimal; the magnitude stops growing
// past 2^40, which is beyond every 32-bit limit.
void LeadingNumber(std::string_view field, bool& negative, unsigned long long& magnitude)
{
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i]))
        ++i;
    negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    magnitude = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        if (magnitude < (1ull << 40))
            magnitude = magnitude * 10 + static_cast<unsigned>(field[i] - '0');
}

int Digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The field read as a floating-point number, rounded down, in 32 bits.
int32_t FloorOfField(std::string_view field)
{
    char text[64];
    size_t length = std::min(field.size(), sizeof text - 1);
    std::memcpy(text, field.data(), length);
    text[length] = '\0';
    double value = std::floor(std::strtod(text, nullptr));
    if (!(value > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The code of "RTER,code>": the text between the character after "RTER"
// and the next ">". False when ">" follows at once or never comes.
bool ErrorCodeText(std::string_view reply, std::string_view& code)
{
    size_t at = reply.find("RTER");
    size_t p = at + 4;
    size_t q = reply.find('>', p);
    if (q == std::string_view::npos || q <= p) {
        code = {};
        return false;
    }
    code = reply.substr(p + 1, q - p - 1);
    return true;
}

// The status word of a reply, looked for anywhere in it in the senders'
// order: "RTOK", "RTNS", then ("NOLK", "NOPW" where textWords is set) and
// "RTER", whose code storeCode(code text) keeps. True with the sender's
// result when the reply carries one; false for a reply of values.
template <class StoreCode>
bool StatusResult(std::string_view reply, bool textWords, StoreCode&& storeCode, int& result)
{
    if (Contains(reply, "RTOK"))
        result = kReplyOk;
    else if (Contains(reply, "RTNS"))
        result = kReplyNotSupported;
    else if (textWords && Contains(reply, "NOLK"))
        result = kReplyNolk;
    else if (textWords && Contains(reply, "NOPW"))
        result = kReplyNopw;
    else if (Contains(reply, "RTER")) {
        std::string_view code;
        result = ErrorCodeText(reply, code) ? kReplyDeviceError : kLinkFailure;
        if (result == kReplyDeviceError)
            storeCode(code);
    } else {
        return false;
    }
    return true;
}

// The frame of the reply that carries the command word, from its "<" to
// the first ">" after the word: status words and values count only there,
// never in a stale frame read with it. The whole reply when the word is
// missing (the sender has refused such a reply before parsing).
std::string_view FrameWithWord(std::string_view reply, std::string_view word)
{
    size_t at = word.empty() ? std::string_view::npos : reply.find(word);
    if (at == std::string_view::npos)
        return reply;
    size_t start = reply.rfind('<', at);
    if (start == std::string_view::npos)
        start = 0;
    size_t end = reply.find('>', at);
    end = end == std::string_view::npos ? reply.size() : end + 1;
    return reply.substr(start, end - start);
}

// Calls field(text, isLast) for each reply field: the texts between commas
// after the command word and its comma, then the text up to the next ">".
template <class F> void ForEachField(std::string_view reply, std::string_view word, F&& field)
{
    size_t at = reply.find(word);
    if (at == std::string_view::npos)
        return;
    size_t pos = at + word.size() + 1;
    if (pos > reply.size())
        return;
    for (;;) {
        size_t comma = reply.find(',', pos);
        if (comma == std::string_view::npos)
            break;
        if (!field(reply.substr(pos, comma - pos), false))
            return;
        pos = comma + 1;
    }
    size_t end = reply.find('>', pos);
    if (end != std::string_view::npos)
        field(reply.substr(pos, end - pos), true);
}

void CopyToSlot(TextSlot& slot, std::string_view text)
{
    size_t length = std::min(text.size(), kTextSlotSize - 1);
    std::memcpy(slot, text.data(), length);
    slot[length] = '\0';
}

std::string TextFieldValue(std::string_view field)
{
    if (Contains(field, 'A'))
        return std::to_string(static_cast<long long>(LeadingSigned(field)) + 0x10000);
    if (Contains(field, 'B'))
        return std::to_string(static_cast<long long>(LeadingSigned(field)) + 0x20000);
    if (Contains(field, '.'))
        return std::to_string(static_cast<int32_t>(DecodePointField(field)));
    return std::string(field);
}

} // namespace

FrameBuilder::FrameBuilder(char* buffer, size_t size)
    : m_buffer(buffer), m_size(size), m_fits(size > 0)
{
    if (m_fits)
        m_buffer[0] = '\0';
}

FrameBuilder& FrameBuilder::Append(std::string_view bytes)
{
    if (!m_fits)
        return *this;
    if (bytes.size() >= m_size - m_length) {
        m_fits = false;
        return *this;
    }
    std::memcpy(m_buffer + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
    m_buffer[m_length] = '\0';
    return *this;
}

FrameBuilder& FrameBuilder::Number(long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    return Append(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

FrameBuilder& FrameBuilder::SubNumber(uint32_t value)
{
    return Number(value & 0xFFFF).Append(".").Number(value >> 16);
}

FrameBuilder& FrameBuilder::Head(int frameType, uint32_t address, std::string_view word, HeadTypes types)
{
    Append("<");
    if (frameType == 1 && TypeHasOwnHead(frameType, types))
        return Append(word);
    if (TypeHasOwnHead(frameType, types)) {
        if (frameType == 2 && HasSubNumber(address))
            SubNumber(address);
        else
            Number(static_cast<int32_t>(address));
        char letter[2] = {AddressLetter(frameType), ','};
        Append(std::string_view(letter, 2));
    } else {
        Number(static_cast<int32_t>(address)).Append(",");
    }
    return Append(word);
}

FrameBuilder& FrameBuilder::Numbers(const uint32_t* values, int count, std::string_view word, ParameterRule rule)
{
    bool plainWord = rule == ParameterRule::Plain || IsPlainParameterWord(word, rule);
    for (int i = 0; i < count; ++i) {
        Append(",");
        if (!plainWord && HasSubNumber(values[i]))
            SubNumber(values[i]);
        else
            Number(static_cast<int32_t>(values[i]));
    }
    return *this;
}

FrameBuilder& FrameBuilder::Text(std::string_view text)
{
    return Append(",").Append(text);
}

std::string AddressText(uint32_t port, std::string_view mark)
{
    std::string text = HasSubNumber(port) ? std::to_string(port & 0xFFFF) + "." + std::to_string(port >> 16)
                                          : std::to_string(static_cast<int32_t>(port));
    text += mark;
    return text;
}

std::string_view ReplyText(const char* reply, size_t length)
{
    const void* zero = std::memchr(reply, '\0', length);
    return {reply, zero ? static_cast<size_t>(static_cast<const char*>(zero) - reply) : length};
}

int32_t LeadingSigned(std::string_view field)
{
    bool negative;
    unsigned long long magnitude;
    LeadingNumber(field, negative, magnitude);
    if (negative)
        return magnitude >= 0x80000000ull ? std::numeric_limits<int32_t>::min()
                                          : -static_cast<int32_t>(magnitude);
    return magnitude >= 0x7FFFFFFFull ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

uint32_t LeadingUnsigned(std::string_view field)
{
    bool negative;
    unsigned long long magnitude;
    LeadingNumber(field, negative, magnitude);
    if (magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

uint32_t DecodePointField(std::string_view field)
{
    uint32_t whole = static_cast<uint32_t>(FloorOfField(field));
    std::string_view after = field.substr(field.find('.') + 1);
    int decimals = 0;
    if (after.size() == 1)
        decimals = Digit(after[0]);
    else if (after.size() >= 2)
        decimals = 10 * Digit(after[0]) + Digit(after[1]);
    return whole | (static_cast<uint32_t>(decimals) << 16);
}

uint32_t DecodeField(std::string_view field, bool signedPlain)
{
    if (Contains(field, 'A'))
        return static_cast<uint32_t>(LeadingSigned(field)) | 0xA0000u;
    if (Contains(field, 'B'))
        return static_cast<uint32_t>(LeadingSigned(field)) | 0xB0000u;
    if (Contains(field, '.'))
        return DecodePointField(field);
    return signedPlain ? static_cast<uint32_t>(LeadingSigned(field)) : LeadingUnsigned(field);
}

int ParseNumericReply(std::string_view reply, std::string_view word, uint32_t* values, size_t capacity,
                      bool signedFields)
{
    reply = FrameWithWord(reply, word);
    int status;
    auto storeCode = [&](std::string_view code) {
        if (capacity > 0)
            values[0] = signedFields ? static_cast<uint32_t>(LeadingSigned(code)) : LeadingUnsigned(code);
    };
    if (StatusResult(reply, false, storeCode, status))
        return status;
    size_t count = 0;
    ForEachField(reply, word, [&](std::string_view field, bool last) {
        if (count >= capacity)
            return false;
        values[count++] = last ? LeadingUnsigned(field) : DecodeField(field, signedFields);
        return true;
    });
    return static_cast<int>(count);
}

int ParseByteReply(std::string_view reply, std::string_view word, unsigned char* bytes, size_t capacity)
{
    reply = FrameWithWord(reply, word);
    int status;
    auto storeCode = [&](std::string_view code) {
        if (capacity > 0)
            bytes[0] = static_cast<unsigned char>(LeadingSigned(code));
    };
    if (StatusResult(reply, true, storeCode, status))
        return status;
    size_t count = 0;
    bool characters = word == "RIIP";
    ForEachField(reply, word, [&](std::string_view field, bool last) {
        if (last && characters) {
            for (char c : field) {
                if (count >= capacity)
                    return false;
                bytes[count++] = static_cast<unsigned char>(c);
            }
            return true;
        }
        if (count >= capacity)
            return false;
        uint32_t value;
        if (last)
            value = LeadingUnsigned(field);
        else if (Contains(field, 'A') || Contains(field, 'B'))
            value = 0xFF;
        else if (Contains(field, '.'))
            value = static_cast<uint32_t>(FloorOfField(field));
        else
            value = static_cast<uint32_t>(LeadingSigned(field));
        bytes[count++] = static_cast<unsigned char>(value);
        return true;
    });
    return static_cast<int>(count);
}

int ParseTextFieldReply(std::string_view reply, std::string_view word, TextSlot* slots, size_t slotCount)
{
    reply = FrameWithWord(reply, word);
    int status;
    auto storeCode = [&](std::string_view code) {
        if (slotCount > 0)
            CopyToSlot(slots[0], code);
    };
    if (StatusResult(reply, false, storeCode, status))
        return status;
    size_t count = 0;
    ForEachField(reply, word, [&](std::string_view field, bool) {
        if (count >= slotCount)
            return false;
        CopyToSlot(slots[count++], TextFieldValue(field));
        return true;
    });
    return static_cast<int>(count);
}

} // namespace devicelink
