// ArchiveTextBuffer.cpp: the decoding stream buffer of the stored XML
// archives (see ArchiveTextBuffer.h).
#include "app/ArchiveTextBuffer.h"

#include <algorithm>

namespace archivetext {

// Turns the UTF-8 bytes of a source stream into wide characters, part by part, for a reader that
// pulls them through underflow. Each refill appends new bytes to whatever the last one left
// undecoded, decodes every whole sequence and keeps a cut tail for the next. Bad bytes and the end
// both set m_ended, after which refills give nothing more; only bad or cut-off bytes also set
// m_damaged.
std::size_t SequenceLength(unsigned char lead)
{
    if ((lead >= 0x80 && lead <= 0xBF) || lead >= 0xFE)
        return 0;
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
}

bool DecodeSequence(const char* sequence, std::size_t length, uint16_t& unit)
{
    static constexpr unsigned char kLeadMarks[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // Needs a length from 1 to 6, as it indexes the table. For E4 B8 AD: E4 - E0 = 4, 4 * 64 + 38h
    // = 312, 312 * 64 + 2Dh = 4E2Dh.
    unit = static_cast<uint16_t>(static_cast<unsigned char>(sequence[0]) - kLeadMarks[length]);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(sequence[i]);
        if (next < 0x80 || next > 0xBF)
            return false;
        unit = static_cast<uint16_t>(unit * 64 + (next - 0x80));
    }
    return true;
}

} // namespace archivetext

namespace {
constexpr std::size_t kPartBytes = 16 * 1024;
}

ArchiveTextBuffer::ArchiveTextBuffer(std::streambuf* source, std::size_t maxBytes)
    : m_source(source), m_left(maxBytes)
{
    setg(nullptr, nullptr, nullptr);
}

std::wstreambuf::int_type ArchiveTextBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // A part may hold only the start of a sequence, so true with no text means reading on, not the
    // end.
    while (Refill()) {
        if (!m_text.empty()) {
            setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
            return traits_type::to_int_type(*gptr());
        }
    }
    setg(nullptr, nullptr, nullptr);
    return traits_type::eof();
}

bool ArchiveTextBuffer::Refill()
{
    m_text.clear();
    if (m_ended)
        return false;
    const std::size_t kept = m_bytes.size();
    const std::size_t wanted = std::min(kPartBytes, m_left);
    m_bytes.resize(kept + wanted);
    const std::streamsize got =
        wanted == 0 || m_source == nullptr ? 0 : m_source->sgetn(m_bytes.data() + kept, static_cast<std::streamsize>(wanted));
    m_bytes.resize(kept + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
    m_left -= m_bytes.size() - kept;
    const bool atEnd = got <= 0;
    std::size_t at = 0;
    while (at < m_bytes.size()) {
        const std::size_t length = archivetext::SequenceLength(static_cast<unsigned char>(m_bytes[at]));
        uint16_t unit = 0;
        if (length == 0) {
            m_damaged = m_ended = true;
            break;
        }
        if (at + length > m_bytes.size())
            break;  // completed by the next part
        if (!archivetext::DecodeSequence(m_bytes.data() + at, length, unit)) {
            m_damaged = m_ended = true;
            break;
        }
        m_text.push_back(static_cast<wchar_t>(unit));
        at += length;
    }
    // Without damage the tail left here is at most five bytes, a sequence still missing its last
    // ones.
    m_bytes.erase(0, m_ended ? m_bytes.size() : at);
    if (atEnd) {
        // A sequence the end cuts off is as undecodable as a bad byte.
        m_damaged = m_damaged || !m_bytes.empty();
        m_ended = true;
        m_bytes.clear();
    }
    // Text decoded before a bad byte or the end is still handed out; the next call then returns
    // false.
    return !m_text.empty() || !m_ended;
}
