// ArchiveTextBuffer.h: the wide characters a stored XML archive holds,
// decoded from its bytes by the archive library's own UTF-8 rules, for the
// library to read without a text conversion of its own. No Windows header.
//
// The stores opened their files as wide file streams, which the library
// gave its UTF-8 conversion: at an invalid byte (or a sequence cut off by the
// end) the file stream throws from inside its buffer refill, and the
// library's reader, reading the archive's closing tag in its destructor,
// turns that failure into an exception out of a destructor, which ends the
// process whatever the caller catches. This buffer never throws: it hands on
// the characters before the first undecodable byte and then ends, so a
// damaged file is an archive that ends early, a plain archive error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

class ArchiveTextBuffer : public std::wstreambuf {
public:
    // Reads "source" (the file's bytes, as a text-mode read gives them) part
    // by part, at most maxBytes of it: what lies beyond reads as the end.
    ArchiveTextBuffer(std::streambuf* source, std::size_t maxBytes);

    // Whether the text ended at an undecodable byte rather than at the end.
    bool Damaged() const { return m_damaged; }

protected:
    int_type underflow() override;

private:
    // Decodes the next part of the source into m_text; false at the end.
    bool Refill();

    std::streambuf* m_source;
    std::size_t m_left;            // bytes the source may still give
    std::string m_bytes;           // undecoded bytes: the start of a cut sequence
    std::wstring m_text;           // the decoded part handed out
    bool m_ended = false;
    bool m_damaged = false;
};

namespace archivetext {

// Bytes in a sequence by its lead byte, as the library's reader takes them:
// one to six, the continuation bytes never checked for the shortest form; 0
// for a byte that starts none (0x80-0xBF, 0xFE, 0xFF).
std::size_t SequenceLength(unsigned char lead);

// The 16-bit unit the library's reader makes of one whole sequence (its
// wchar_t is 16 bits on Windows: longer values are cut to their low 16
// bits); false when a continuation byte is not 0x80-0xBF.
bool DecodeSequence(const char* sequence, std::size_t length, uint16_t& unit);

} // namespace archivetext
