// ReplyAssembler.cpp: reply assembly of the device links (see ReplyAssembler.h).
#include "link/ReplyAssembler.h"

#include <algorithm>
#include <cstring>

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

bool BeginsWithStatus(std::string_view text)
{
    for (std::string_view status : {"RTOK", "RTNS", "RTER", "NOLK", "NOPW"})
        if (BeginsWithWord(text, status))
            return true;
    return false;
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

// A plain decimal number: digits only, at least one.
bool IsDecimal(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Two plain decimal numbers of the same value ("0769" is "769").
bool SameNumber(std::string_view a, std::string_view b)
{
    auto significant = [](std::string_view text) {
        size_t first = text.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : text.substr(first);
    };
    return significant(a) == significant(b);
}

// The frame's first value after the word (the frame begins with the word
// or an address and the word) repeats the echo, or says nothing against it.
bool RepeatsEcho(std::string_view body, std::string_view word, std::string_view echo)
{
    if (!IsDecimal(echo))
        return true;
    size_t at = BeginsWithWord(body, word) ? 0 : body.find(',') + 1;
    std::string_view rest = body.substr(at + word.size());
    if (rest.empty() || rest[0] != ',')
        return true;
    std::string_view value = FirstField(rest.substr(1));
    return !IsDecimal(value) || SameNumber(value, echo);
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
    if (m_length == 0 && c != '<')
        return Progress::More;  // noise (or a stale end) before the frame
    // A frame holds no second "<" outside its data blocks: what is stored is
    // a cut-off stale frame, and this "<" starts the next one. Taken whole,
    // "<1X,GFNS,77<1X,GFNS,3200,0>" would answer with the stale values.
    if (c == '<' && m_length > 0 && m_blockLeft == 0)
        DropStale();
    if (!Store(c))
        return Progress::Overflow;
    if (m_blockLeft > 0) {
        --m_blockLeft;
        return Progress::More;
    }
    if (c == '"' && m_rules.dataBlocks && m_length >= 2 && m_buffer[m_length - 2] != ',') {
        CheckDataBlockStart();
        if (m_blockLeft > m_capacity - m_length)
            return Progress::Overflow;
    }
    if (c != '>')
        return Progress::More;
    return EndOfFrame();
}

// A whole frame is stored: the reply, or a stale frame to drop.
ReplyAssembler::Progress ReplyAssembler::EndOfFrame()
{
    std::string_view frame(m_buffer, m_length);
    if (FrameAnswers(frame, m_rules.head, m_rules.bareStatus))
        return Progress::Complete;
    DropStale();
    return Progress::More;
}

// The stored bytes are a stale frame (whole or cut off): reported, then gone.
void ReplyAssembler::DropStale()
{
    ++m_staleFrames;
    if (m_rules.onStale)
        m_rules.onStale(std::string_view(m_buffer, m_length));
    std::memset(m_buffer, 0, m_length);  // callers read the reply up to a zero
    m_length = 0;
}

// The closing quote of ,"n": the n bytes after it are data.
void ReplyAssembler::CheckDataBlockStart()
{
    std::string_view stored(m_buffer, m_length);
    size_t comma = stored.rfind(',');
    if (comma == std::string_view::npos || comma + 2 >= stored.size() || stored[comma + 1] != '"')
        return;
    size_t n = 0;
    bool digits = false;
    for (size_t i = comma + 2; i < stored.size() && stored[i] >= '0' && stored[i] <= '9'; ++i) {
        digits = true;
        if (n <= m_capacity)  // anything larger overflows anyway
            n = n * 10 + static_cast<size_t>(stored[i] - '0');
    }
    if (digits)
        m_blockLeft = n;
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
