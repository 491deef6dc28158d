// XmlArchiveCheck.h: a check of the element counts in a stored XML archive
// before the archive library reads it. The library sizes a list from its
// "count" element before reading the items, so a damaged count (-1, or
// billions) would allocate without limit. No Windows calls.
#pragma once

#include <cstddef>
#include <string_view>

// The most items any one stored list may hold.
inline constexpr unsigned long long kMaxArchiveCount = 100000;

// True when every "<count>" element of "xml" (the file's bytes) holds a
// plain decimal number of at most "maxCount" and no more than the number of
// "<item>" elements that follow it in the file.
bool ArchiveCountsAreSane(std::string_view xml, unsigned long long maxCount = kMaxArchiveCount);
