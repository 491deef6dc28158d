// XmlArchiveCheck.cpp: the count check of an XML archive, made over the text
// the archive library decodes from the file's bytes and tokenised as it reads it.
#include "app/XmlArchiveCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stands for every decoded character above 0x7F: no tag or number syntax
// uses one, so the check needs only to know it is none of them.
constexpr char kWideCharacter = '\x80';

// The text the archive's UTF-8 reader hands the tag parser. It takes a
// sequence of one to six bytes by its lead byte alone and adds up the
// continuation bits without asking for the shortest form, into the 16 bits
// of a Windows wchar_t: "\xC1\xA3" and "\xF0\x90\x81\xA3" are both "c" to
// it. A check over the raw bytes would miss such an end tag where the
// parser sees it. A lead byte of 0x80-0xBF, 0xFE or 0xFF, or a byte other
// than 0x80-0xBF where a continuation belongs, stops the reader (the
// archive fails there), and so does a sequence cut off by the end: the
// text ends before it.
std::string DecodeAsTheArchiveReads(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[at]);
        if ((lead >= 0x80 && lead <= 0xBF) || lead >= 0xFE)
            break;
        const int continuations = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
        static constexpr unsigned char kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        if (at + continuations >= bytes.size())
            break;
        uint16_t unit = static_cast<uint16_t>(lead - kLeadMarks[continuations]);
        bool whole = true;
        for (int i = 1; i <= continuations; ++i) {
            const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
            if (next < 0x80 || next > 0xBF) {
                whole = false;
                break;
            }
            unit = static_cast<uint16_t>(unit * 64 + (next - 0x80));
        }
        if (!whole)
            break;
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : kWideCharacter);
        at += 1 + continuations;
    }
    return text;
}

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

} // namespace

bool ArchiveCountsAreSane(std::string_view bytes, unsigned long long maxCount)
{
    const std::string decoded = DecodeAsTheArchiveReads(bytes);
    const std::string_view xml = decoded;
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

bool ArchiveFileCountsAreSane(const std::filesystem::path& path, unsigned long long maxCount)
{
    std::ifstream raw(path, std::ios::in | std::ios::binary);
    if (!raw.is_open())
        return false;
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    return ArchiveCountsAreSane(bytes, maxCount);
}
