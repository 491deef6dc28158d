// ReplyAssembler.cpp: reply assembly of the device links (see ReplyAssembler.h).
#include "link/ReplyAssembler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace devicelink {

ReplyShape ShapeOfRequest(const char* request, size_t count)
{
    if (count == 0 || request[0] != '<')
        return ReplyShape::Raw;
    if (count >= 2 && static_cast<unsigned char>(request[1]) == 0xC3)
        return ReplyShape::Binary;
    return ReplyShape::Ascii;
}

size_t BinaryFrameLength(unsigned char byte7, unsigned char byte8)
{
    return byte7 + (byte8 & 0x0Fu) * 256u + 11u;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text up to the first "," or ">" (or the end).
std::string_view FirstField(std::string_view text)
{
    return text.substr(0, std::min(text.find_first_of(",>"), text.size()));
}

// "text" begins with "word" followed by "," or ">".
bool BeginsWithWord(std::string_view text, std::string_view word)
{
    return text.size() > word.size() && text.substr(0, word.size()) == word
        && (text[word.size()] == ',' || text[word.size()] == '>');
}

constexpr std::string_view kStatusWords[] = {"RTOK", "RTNS", "RTER", "NOLK", "NOPW"};

bool BeginsWithStatus(std::string_view text)
{
    for (std::string_view status : kStatusWords)
        if (BeginsWithWord(text, status))
            return true;
    return false;
}

bool IsStatusWord(std::string_view text)
{
    return std::find(std::begin(kStatusWords), std::end(kStatusWords), text) != std::end(kStatusWords);
}

// The words whose replies repeat the request's first argument first.
bool RepeatsFirstArgument(std::string_view word)
{
    for (std::string_view echoing : {"GFNS", "RSTN", "GTLQ", "GTLL", "GHXS"})
        if (word == echoing)
            return true;
    return false;
}

// The first argument of the request whose text from the word on is "rest",
// when the word's reply repeats it.
std::string_view EchoAfterWord(std::string_view rest, std::string_view word)
{
    if (!RepeatsFirstArgument(word) || !BeginsWithWord(rest, word) || rest[word.size()] != ',')
        return {};
    return FirstField(rest.substr(word.size() + 1));
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Digits of "base" read as a number no larger than "most"; none when the
// text is empty, holds anything else, or is larger.
std::optional<uint64_t> Digits(std::string_view text, unsigned base, uint64_t most)
{
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (base == 16 ? !IsHexDigit(c) : !IsDigit(c))
            return std::nullopt;
        unsigned digit = IsDigit(c) ? static_cast<unsigned>(c - '0')
                                    : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        value = value * base + digit;
        if (value > most)
            return std::nullopt;
    }
    return value;
}

// The 32-bit value an argument stands for, in each form the frames write
// one: a decimal ("%d": signed, zeros in front read alike), "n.m" (a value
// with a sub-number: the low 16 bits, then the bits from 16 on) or
// hexadecimal ("0x329"). None for any other text.
std::optional<uint32_t> ArgumentValue(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::optional<uint64_t> hex = Digits(text.substr(2), 16, 0xFFFFFFFFu);
        return hex ? std::optional<uint32_t>(static_cast<uint32_t>(*hex)) : std::nullopt;
    }
    size_t point = text.find('.');
    if (point != std::string_view::npos) {
        std::optional<uint64_t> low = Digits(text.substr(0, point), 10, 0xFFFFu);
        std::optional<uint64_t> high = Digits(text.substr(point + 1), 10, 0xFFFFu);
        if (!low || !high)
            return std::nullopt;
        return static_cast<uint32_t>(*high << 16 | *low);
    }
    bool negative = !text.empty() && text[0] == '-';
    std::optional<uint64_t> number = Digits(text.substr(negative ? 1 : 0), 10, negative ? 0x80000000u : 0xFFFFFFFFu);
    if (!number)
        return std::nullopt;
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(*number)) : static_cast<uint32_t>(*number);
}

// The frame's first value after the word (the frame begins with the word
// or an address and the word) repeats the echo — the same text, or the same
// value in any form the frames write ("0769" and "769", "809" and "0x329",
// "5.1" and "65541") — or is a status word, or is missing. Any other text
// there is no reply to this request: a late reply to another argument, or
// a cut-off frame that another ran into ("<1X,GFNS,"5"<1X,GFNS,6010,1>").
// An echo in none of those forms is not compared.
bool RepeatsEcho(std::string_view body, std::string_view word, std::string_view echo)
{
    std::optional<uint32_t> expected = ArgumentValue(echo);
    if (!expected)
        return true;
    size_t at = BeginsWithWord(body, word) ? 0 : body.find(',') + 1;
    std::string_view rest = body.substr(at + word.size());
    if (rest.empty() || rest[0] != ',')
        return true;
    std::string_view value = FirstField(rest.substr(1));
    if (value == echo)
        return true;
    if (std::optional<uint32_t> got = ArgumentValue(value))
        return *got == *expected;
    return value.empty() || IsStatusWord(value);
}

} // namespace

RequestHead HeadOfRequest(const char* request, size_t count)
{
    std::string_view text(request, count);
    if (text.empty() || text[0] != '<')
        return {};
    text.remove_prefix(1);
    std::string_view first = FirstField(text);
    if (first.empty() || !IsDigit(first[0]))
        return {{}, first, EchoAfterWord(text, first)};
    if (first.size() >= text.size() || text[first.size()] != ',')
        return {};
    std::string_view rest = text.substr(first.size() + 1);
    std::string_view word = FirstField(rest);
    return {first, word, EchoAfterWord(rest, word)};
}

RequestHead HeadOfRequest(const char* request, size_t count, std::string_view word)
{
    std::string_view text(request, count);
    if (word.empty() || text.empty() || text[0] != '<')
        return {{}, word};
    text.remove_prefix(1);
    if (BeginsWithWord(text, word))
        return {{}, word, EchoAfterWord(text, word)};
    size_t comma = text.find(',');
    if (comma != std::string_view::npos && BeginsWithWord(text.substr(comma + 1), word))
        return {text.substr(0, comma), word, EchoAfterWord(text.substr(comma + 1), word)};
    return {{}, word};
}

bool FrameAnswers(std::string_view frame, RequestHead head, bool bareStatus)
{
    if (head.word.empty())
        return true;
    if (frame.empty() || frame[0] != '<')
        return false;
    std::string_view body = frame.substr(1);
    if (bareStatus && BeginsWithStatus(body))
        return true;
    if (BeginsWithWord(body, head.word))
        return RepeatsEcho(body, head.word, head.echo);
    size_t comma = body.find(',');
    if (comma == std::string_view::npos || comma == 0 || !BeginsWithWord(body.substr(comma + 1), head.word))
        return false;
    std::string_view address = body.substr(0, comma);
    bool sameAddress =
        head.address.empty() ? address.find('>') == std::string_view::npos : address == head.address;
    return sameAddress && RepeatsEcho(body, head.word, head.echo);
}

ReplyAssembler::ReplyAssembler(ReplyShape shape, char* buffer, size_t capacity, Rules rules)
    : m_shape(shape), m_buffer(buffer), m_capacity(capacity), m_rules(rules)
{
}

ReplyAssembler::Progress ReplyAssembler::Feed(const char* bytes, size_t count)
{
    if (m_shape == ReplyShape::Raw) {
        // One byte alone is line noise; anything longer is the reply.
        if (count < 2)
            return Progress::More;
        if (count > m_capacity)
            return Progress::Overflow;
        std::memcpy(m_buffer, bytes, count);
        m_length = count;
        return Progress::Complete;
    }
    for (size_t i = 0; i < count; ++i) {
        Progress progress = m_shape == ReplyShape::Ascii ? FeedAscii(bytes[i]) : FeedBinary(bytes[i]);
        if (progress != Progress::More)
            return progress;
    }
    return Progress::More;
}

bool ReplyAssembler::Store(char c)
{
    if (m_length >= m_capacity)
        return false;
    m_buffer[m_length++] = c;
    return true;
}

ReplyAssembler::Progress ReplyAssembler::FeedAscii(char c)
{
    if (m_openFrames == 0 && c != '<')
        return Progress::More;  // noise (or a stale end) before the frame
    if (!Store(c))
        return Progress::Overflow;
    const size_t at = m_length - 1;
    bool inBlock = false;
    bool answered = false;
    size_t answering = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_openFrames; ++i) {
        OpenFrame frame = m_frames[i];
        if (frame.blockLeft > 0) {
            --frame.blockLeft;  // data: neither ">" nor "<" nor a quote counts
            inBlock = true;
            m_frames[kept++] = frame;
            continue;
        }
        bool answers = false;
        if (StepFrame(frame, c, at, answers))
            m_frames[kept++] = frame;
        if (answers) {
            answered = true;
            answering = frame.start;  // a frame begun later, inside, wins
        }
    }
    m_openFrames = kept;
    if (answered)
        return TakeReply(answering);
    // A "<" starts a frame: the first, one after a cut-off stale frame, or
    // one that may be the reply inside a stale frame's data block.
    if (c == '<' && (kept == 0 || (m_rules.restartAtOpen && inBlock)) && kept < kMostOpenFrames)
        m_frames[m_openFrames++] = OpenFrame{at, 0};
    DropBefore(m_openFrames == 0 ? m_length : m_frames[0].start);
    return Progress::More;
}

bool ReplyAssembler::StepFrame(OpenFrame& frame, char c, size_t at, bool& answered)
{
    // A frame holds no second "<" outside its data blocks: it is a cut-off
    // stale frame, and the "<" starts the next one. Taken whole,
    // "<1X,GFNS,77<1X,GFNS,3200,0>" would answer with the stale values.
    if (c == '<')
        return !m_rules.restartAtOpen;
    if (c == '"' && m_rules.dataBlocks && at > frame.start && m_buffer[at - 1] != ',')
        frame.blockLeft = DataBlockAt(frame.start);
    if (c != '>')
        return true;
    std::string_view whole(m_buffer + frame.start, at + 1 - frame.start);
    answered = FrameAnswers(whole, m_rules.head, m_rules.bareStatus);
    return false;  // the reply, or a stale frame to drop
}

// The frame that begins at "start" is the reply: whatever lies before it
// is stale.
ReplyAssembler::Progress ReplyAssembler::TakeReply(size_t start)
{
    m_openFrames = 0;
    DropBefore(start);
    return Progress::Complete;
}

// The bytes before "start" belong to no open frame: stale frames (whole or
// cut off), reported, then gone.
void ReplyAssembler::DropBefore(size_t start)
{
    if (start == 0)
        return;
    ++m_staleFrames;
    if (m_rules.onStale)
        m_rules.onStale(std::string_view(m_buffer, start), m_rules.staleContext);
    std::memmove(m_buffer, m_buffer + start, m_length - start);
    std::memset(m_buffer + m_length - start, 0, start);  // callers read the reply up to a zero
    m_length -= start;
    for (size_t i = 0; i < m_openFrames; ++i)
        m_frames[i].start -= start;
}

// At the closing quote of ,"n" in the frame that begins at "start": n, the
// bytes of data that follow (0 when the quote closes no count). A count
// that cannot fit is not refused here: a stale frame may announce it, and
// the reply that runs into it still fits; a reply that does not ends the
// exchange when the buffer is full.
size_t ReplyAssembler::DataBlockAt(size_t start) const
{
    std::string_view stored(m_buffer + start, m_length - start);
    size_t comma = stored.rfind(',');
    if (comma == std::string_view::npos || comma + 2 >= stored.size() || stored[comma + 1] != '"')
        return 0;
    size_t n = 0;
    for (size_t i = comma + 2; i < stored.size() && IsDigit(stored[i]); ++i)
        if (n <= m_capacity)  // anything larger cannot fit anyway
            n = n * 10 + static_cast<size_t>(stored[i] - '0');
    return n;
}

ReplyAssembler::Progress ReplyAssembler::FeedBinary(char c)
{
    if (!Store(c))
        return Progress::Overflow;
    if (m_length == 2 && !(m_buffer[0] == '<' && static_cast<unsigned char>(m_buffer[1]) == 0xC3)) {
        m_length = 0;  // not a frame start: drop both and look again
        return Progress::More;
    }
    if (m_length < 9)
        return Progress::More;
    size_t total = BinaryFrameLength(static_cast<unsigned char>(m_buffer[7]), static_cast<unsigned char>(m_buffer[8]));
    if (total > m_capacity)
        return Progress::Overflow;
    if (m_length >= 11 && c == '>' && m_length == total)
        return Progress::Complete;
    return Progress::More;
}

} // namespace devicelink
