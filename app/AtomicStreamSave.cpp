// AtomicStreamSave.cpp: wide-stream files saved through a temporary file
// (see AtomicStreamSave.h).
#include "app/AtomicStreamSave.h"

#include "app/AtomicSave.h"

#include <exception>
#include <filesystem>
#include <fstream>

// Lets the caller fill a temporary file beside the target, then passes the closed file to
// CommitTemporaryFile for the move.
BOOL SaveWideStreamAtomically(LPCWSTR target, const std::function<void(std::wostream&)>& write)
{
    CString temporary = TemporaryPathBeside(target);
    {
        std::wofstream stream(std::filesystem::path(temporary.GetString()), std::ios::out | std::ios::trunc);
        if (!stream.is_open())
            return FALSE;
        bool ok = true;
        try {
            write(stream);
        } catch (const std::exception&) {
            ok = false;
        }
        // Closing writes out what the stream still buffers, so a full disk may show only now;
        // fail() is therefore asked afterwards.
        stream.close();
        if (!ok || stream.fail()) {
            DeleteFileW(temporary);
            return FALSE;
        }
    }
    return CommitTemporaryFile(temporary, target);
}
