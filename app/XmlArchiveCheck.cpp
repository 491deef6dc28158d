// XmlArchiveCheck.cpp: the count check of an XML archive, made over the text
// the archive library decodes from the file's bytes and tokenised as it reads
// it, up to where its reading ends.
#include "app/XmlArchiveCheck.h"

#include "app/ArchiveTextBuffer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <string>
#include <vector>

namespace {

// Stands for every decoded character above 0x7F: no tag or number syntax
// uses one, so the check needs only to know it is none of them.
constexpr char kWideCharacter = '\x80';

// Ctrl-Z: the stores open their archives as text, and the text-mode read
// ends the file at this byte, before anything is decoded.
constexpr char kTextEnd = '\x1A';

// The archive's root element: the library reads nothing after its end tag.
constexpr std::string_view kArchiveRoot = "boost_serialization";

// The library's white space inside tags: space, tab, carriage return, line feed.
bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when an end tag of "name" starts at "at": "</name", optional white
// space, ">". The library checks end-tag names (its start tags it does not:
// "<anything>5</count>" is read as a count), so end tags are what counts.
bool IsEndTag(std::string_view xml, size_t at, std::string_view name)
{
    if (xml.compare(at, 2, "</") != 0 || xml.compare(at + 2, name.size(), name) != 0)
        return false;
    size_t next = at + 2 + name.size();
    while (next < xml.size() && IsTagSpace(xml[next]))
        ++next;
    return next < xml.size() && xml[next] == '>';
}

using archivetext::SequenceLength;

// The text the archive's reader hands its tag parser, decoded from the
// file's bytes part by part (a file is not held whole), up to where the
// reading ends. The UTF-8 reader takes a sequence of one to six bytes by
// its lead byte alone and adds up the continuation bits without asking for
// the shortest form, into the 16 bits of a Windows wchar_t: "\xC1\xA3" and
// "\xF0\x90\x81\xA3" are both "c" to it. A check over the raw bytes would
// miss such an end tag where the parser sees it. A lead byte of 0x80-0xBF,
// 0xFE or 0xFF, or a byte other than 0x80-0xBF where a continuation belongs,
// stops the reader (the archive fails there), and so does a sequence cut off
// by the end: the text ends before it. It ends too at a Ctrl-Z byte and at
// the end tag of the archive's root: nothing after either is read, and an
// item there must not back a count.
class ArchiveText {
public:
    // Decodes the next part of the file; false once the reading has ended.
    bool Feed(std::string_view bytes)
    {
        if (m_ended)
            return false;
        const size_t cut = bytes.find(kTextEnd);
        bytes = bytes.substr(0, cut);
        size_t at = 0;
        if (!m_partial.empty()) {
            size_t missing = SequenceLength(static_cast<unsigned char>(m_partial[0])) - m_partial.size();
            at = std::min(missing, bytes.size());
            m_partial.append(bytes.substr(0, at));
            if (at == missing && !Decode(m_partial))
                m_ended = true;
            if (at == missing)
                m_partial.clear();
        }
        while (!m_ended && at < bytes.size()) {
            size_t length = SequenceLength(static_cast<unsigned char>(bytes[at]));
            if (length == 0) {
                m_ended = true;
            } else if (at + length > bytes.size()) {
                m_partial.assign(bytes.substr(at));
                at = bytes.size();
            } else {
                m_ended = !Decode(bytes.substr(at, length));
                at += length;
            }
        }
        if (cut != std::string_view::npos)
            m_ended = true;
        return !m_ended;
    }

    std::string_view Text() const { return m_text; }

private:
    // One whole sequence; false when it stops the reading.
    bool Decode(std::string_view sequence)
    {
        uint16_t unit = 0;
        if (!archivetext::DecodeSequence(sequence.data(), sequence.size(), unit))
            return false;
        m_text.push_back(unit < 0x80 ? static_cast<char>(unit) : kWideCharacter);
        return unit != '>' || !EndRootAtTheClose();
    }

    // After a ">": when it closes the root's end tag, the text ends before
    // that tag and true is returned.
    bool EndRootAtTheClose()
    {
        size_t at = m_text.size() - 1;
        while (at > 0 && IsTagSpace(m_text[at - 1]))
            --at;
        const size_t length = 2 + kArchiveRoot.size();
        if (at < length || !IsEndTag(m_text, at - length, kArchiveRoot))
            return false;
        m_text.resize(at - length);
        return true;
    }

    std::string m_text;
    std::string m_partial;  // the start of a sequence the next part completes
    bool m_ended = false;
};

// Offsets of every "</name ... >" end tag, ascending.
std::vector<size_t> EndTagOffsets(std::string_view xml, std::string_view name)
{
    std::vector<size_t> offsets;
    for (size_t at = xml.find("</"); at != std::string_view::npos; at = xml.find("</", at + 2))
        if (IsEndTag(xml, at, name))
            offsets.push_back(at);
    return offsets;
}

// The count the library reads from the text between a start tag's ">" and
// the end tag: the stream reads a number with no leading white space (the
// tag parser leaves "noskipws" set), an optional sign and digits; white space
// may follow before the end tag. A minus sign turns into a huge unsigned
// value there, so it is refused here. False for anything else, or above max.
bool ReadCount(std::string_view text, unsigned long long maxCount, unsigned long long& value)
{
    size_t end = text.size();
    while (end > 0 && IsTagSpace(text[end - 1]))
        --end;
    size_t at = 0;
    if (at < end && text[at] == '+')
        ++at;
    if (at == end)
        return false;
    value = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        if (value > maxCount)
            return false;
    }
    return true;
}

// The check over the archive's text.
bool CountsAreSane(std::string_view xml, unsigned long long maxCount)
{
    const std::vector<size_t> items = EndTagOffsets(xml, "item");
    for (size_t end : EndTagOffsets(xml, "count")) {
        size_t open = xml.rfind('>', end);
        if (open == std::string_view::npos)
            return false;
        unsigned long long value = 0;
        if (!ReadCount(xml.substr(open + 1, end - open - 1), maxCount, value))
            return false;
        // Every item the library reads ends with its own "</item>" after the count.
        size_t following = static_cast<size_t>(items.end() - std::upper_bound(items.begin(), items.end(), end));
        if (value > following)
            return false;
    }
    return true;
}

} // namespace

bool ArchiveCountsAreSane(std::string_view bytes, unsigned long long maxCount)
{
    ArchiveText text;
    text.Feed(bytes);
    return CountsAreSane(text.Text(), maxCount);
}

constexpr size_t kFilePartBytes = 64 * 1024;

bool ArchiveFileCountsAreSane(const std::filesystem::path& path, unsigned long long maxCount)
{
    std::ifstream raw(path, std::ios::in | std::ios::binary);
    if (!raw.is_open())
        return false;
    // Read part by part: what follows the end of the archive (a file may
    // hold megabytes there) is never read.
    ArchiveText text;
    std::vector<char> part(kFilePartBytes);
    while (raw.read(part.data(), static_cast<std::streamsize>(part.size())) || raw.gcount() > 0) {
        if (!text.Feed(std::string_view(part.data(), static_cast<size_t>(raw.gcount()))))
            break;
    }
    return CountsAreSane(text.Text(), maxCount);
}
