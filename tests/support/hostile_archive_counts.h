// The count spellings of a hostile wide XML archive: each is read by the
// archive library as a count of -1 (2^64 - 1) or 8,000,000, which it would
// size a list from before reading an item. Its UTF-8 reader takes overlong
// forms, so an end tag spelled with them still ends the count.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// "archive" with its first count element ("<count>N</count>") replaced by
// each hostile spelling in turn.
inline std::vector<std::string> WithHostileCounts(const std::string& archive)
{
    static const char* const kSpellings[] = {
        "<count>8000000</count>",
        "<count >-1</count>",
        "<count\t>8000000</count>",
        "<count\r\n>8000000</count >",
        "<count class_id=\"7\">8000000</count>",
        "<size>8000000</count>",  // the library does not compare start-tag names
        "<count>-1</\xC1\xA3ount>",
        "<count>8000000</\xE0\x81\xA3ount>",
        "<count>-1</\xF0\x80\x81\xA3ount>",
        "<count>-1</\xF0\x90\x81\xA3ount>",  // U+10063 in 16 bits is "c"
    };
    std::vector<std::string> damaged;
    size_t open = archive.find("<count>");
    size_t close = archive.find("</count>", open);
    if (open == std::string::npos || close == std::string::npos)
        return damaged;
    for (const char* spelling : kSpellings)
        damaged.push_back(archive.substr(0, open) + spelling + archive.substr(close + 8));
    return damaged;
}

// A trace of which spelling a hostile archive holds: the text around it.
inline std::string AroundTheCount(const std::string& bytes)
{
    size_t at = bytes.find("ount");
    if (at == std::string::npos)
        return bytes.substr(0, 60);
    return bytes.substr(at < 40 ? 0 : at - 40, 60);
}

} // namespace testsupport
