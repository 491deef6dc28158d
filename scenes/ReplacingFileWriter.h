// ReplacingFileWriter.h: writes a whole file so that readers only ever see
// the old content or the new one — bytes go to "<path>.new" in the same
// folder, are flushed, and the temporary file is moved over the old one.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// TRUE when the file now holds the bytes. On FALSE the old file is as it
// was and the temporary file is removed; GetLastError tells why.
BOOL WriteFileReplacing(LPCWSTR path, const uint8_t* bytes, size_t length);

// Tests inject a write failure: the hook runs after the first half of the
// bytes reached the temporary file; FALSE from it fails the write there.
// An empty function removes the hook.
void SetReplacingWriteFault(std::function<BOOL()> hook);
