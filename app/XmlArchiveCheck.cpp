// XmlArchiveCheck.cpp: the count check over the raw bytes of an XML archive.
#include "app/XmlArchiveCheck.h"

#include <algorithm>
#include <vector>

namespace {

// Offsets of every item element: "<item>" or "<item " with attributes (not
// "<item_version>").
std::vector<size_t> ItemOffsets(std::string_view xml)
{
    std::vector<size_t> offsets;
    for (size_t at = xml.find("<item"); at != std::string_view::npos; at = xml.find("<item", at + 1)) {
        size_t next = at + 5;
        if (next < xml.size() && (xml[next] == '>' || xml[next] == ' '))
            offsets.push_back(at);
    }
    return offsets;
}

} // namespace

bool ArchiveCountsAreSane(std::string_view xml, unsigned long long maxCount)
{
    const std::vector<size_t> items = ItemOffsets(xml);
    const std::string_view tag = "<count>";
    for (size_t at = xml.find(tag); at != std::string_view::npos; at = xml.find(tag, at + 1)) {
        size_t digit = at + tag.size();
        unsigned long long value = 0;
        size_t end = digit;
        for (; end < xml.size() && xml[end] >= '0' && xml[end] <= '9'; ++end) {
            value = value * 10 + static_cast<unsigned>(xml[end] - '0');
            if (value > maxCount)
                return false;
        }
        if (end == digit || end >= xml.size() || xml[end] != '<')
            return false;
        size_t following = static_cast<size_t>(items.end() - std::upper_bound(items.begin(), items.end(), end));
        if (value > following)
            return false;
    }
    return true;
}
