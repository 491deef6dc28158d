// XmlArchiveCheck.cpp: the count check over the raw bytes of an XML archive,
// tokenised as the archive library reads them.
#include "app/XmlArchiveCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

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

bool ArchiveCountsAreSane(std::string_view xml, unsigned long long maxCount)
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

bool ArchiveFileCountsAreSane(const std::filesystem::path& path, unsigned long long maxCount)
{
    std::ifstream raw(path, std::ios::in | std::ios::binary);
    if (!raw.is_open())
        return false;
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    return ArchiveCountsAreSane(bytes, maxCount);
}
