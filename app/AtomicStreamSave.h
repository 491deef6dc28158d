// AtomicStreamSave.h: saving a stored file that is written through a wide
// text stream (the XML archives) so that a failed or killed save leaves the
// old file: the stream goes to a temporary file beside the target, which is
// then moved over it.
#pragma once

#include <windows.h>

#include <functional>
#include <iosfwd>

// Opens a temporary file beside "target" as a wide text stream (text mode),
// lets "write" fill it and commits it. FALSE, with the old file untouched,
// when the file cannot be created (for example its folder is missing), when
// "write" throws or the stream fails.
BOOL SaveWideStreamAtomically(LPCWSTR target, const std::function<void(std::wostream&)>& write);
