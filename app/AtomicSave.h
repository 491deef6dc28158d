// AtomicSave.h: saving a stored file so that a crash or a kill at any moment
// leaves either the old file or the new one, never a cut or empty one; and
// a stored file that could not be read is kept aside before it is replaced.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

// A temporary file name in the folder of "target" (the same volume, so the
// final move is a rename), unique to this process and thread.
CString TemporaryPathBeside(LPCWSTR target);

// Flushes "temporary" to the disk and moves it over "target" (replacing it,
// write-through). A reader holding the old file open briefly delays the
// move (up to a second) instead of failing it. On failure "temporary" is
// removed, "target" is untouched and GetLastError tells why.
BOOL CommitTemporaryFile(LPCWSTR temporary, LPCWSTR target);

// Writes "length" bytes to a temporary file beside "target", then commits
// it as above. FALSE (with GetLastError) when any step failed; the old file
// then stands as it was.
BOOL SaveFileAtomically(LPCWSTR target, const void* bytes, DWORD length);

// Removes the temporaries that saves of "target" killed before their move
// left beside it ("<target>.<pid>-<tid>.tmp", each as large as the file):
// those of processes that have ended and of threads of this process that
// have ended or are the calling one. A save still running elsewhere keeps
// its temporary. Every successful save calls it; the stores' loads too.
void RemoveStaleTemporaries(LPCWSTR target);

// Tells the saves that the stored file at "path" exists but its load could
// not read it (damaged, cut, not the store's format). Before a save first
// replaces it, it is moved beside itself as
// "<path>.unreadable-YYYYMMDD-hhmmss" (local time); a save that cannot
// move it fails and leaves the file. Every store calls it where its
// load gives up on a file.
void NoteUnreadableStoredFile(LPCWSTR path);
