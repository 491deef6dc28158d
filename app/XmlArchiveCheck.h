// XmlArchiveCheck.h: a check of the element counts in a stored wide XML
// archive before the archive library reads it. The library sizes a list from
// its "count" element before reading the items, so a damaged count (-1, or
// billions) would allocate without limit or overflow the stack. The check
// reads the bytes the way the library's tag parser does. No Windows calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// The most items any one stored list may hold.
inline constexpr unsigned long long kMaxArchiveCount = 100000;

// True when the text before every "</count>" end tag of the text decoded
// from "bytes" (the file's; "</count >" and other white space before ">"
// alike, in any spelling the reader decodes to it, whatever the start tag
// is called) is a number the library reads as at most "maxCount"
// — digits with an optional "+", white space after them — and no more than
// the "</item>" end tags that follow it in the archive: before the end tag
// of its root element and before a Ctrl-Z byte (where a text-mode read of the
// file ends).
bool ArchiveCountsAreSane(std::string_view bytes, unsigned long long maxCount = kMaxArchiveCount);
// The same check over the bytes of a file; false when it cannot be opened.
bool ArchiveFileCountsAreSane(const std::filesystem::path& path, unsigned long long maxCount = kMaxArchiveCount);
