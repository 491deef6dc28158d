// ReplyAssembler.cpp: reply assembly of the device links (see ReplyAssembler.h).
#include "link/ReplyAssembler.h"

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
    if (m_rules.word.empty() || std::string_view(m_buffer, m_length).find(m_rules.word) != std::string_view::npos)
        return Progress::Complete;
    return Progress::More;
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
