// ReplacingFileWriter.cpp: temporary file, flush, move over the old file.
#include "scenes/ReplacingFileWriter.h"

#include "platform/core/CString.h"

#include <mutex>

namespace {

// Guards g_fault. FaultAllows runs the hook while holding this non-recursive lock, so a hook must
// not call SetReplacingWriteFault.
std::mutex g_faultLock;
std::function<BOOL()> g_fault;

BOOL FaultAllows()
{
    std::lock_guard<std::mutex> hold(g_faultLock);
    return g_fault ? g_fault() : TRUE;
}

// Writes at most 1 MiB per call, as a size_t length may not fit a DWORD. A call that writes
// nothing counts as failure, or the loop could run forever; zero length succeeds at once.
BOOL WriteAll(HANDLE file, const uint8_t* bytes, size_t length)
{
    while (length > 0) {
        DWORD chunk = length > 0x100000 ? 0x100000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr) || written == 0)
            return FALSE;
        bytes += written;
        length -= written;
    }
    return TRUE;
}

} // namespace

void SetReplacingWriteFault(std::function<BOOL()> hook)
{
    std::lock_guard<std::mutex> hold(g_faultLock);
    g_fault = std::move(hook);
}

BOOL WriteFileReplacing(LPCWSTR path, const uint8_t* bytes, size_t length)
{
    CString temporary = CString(path) + L".new";
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    // A length of 5 is written as 2 and 3 bytes, with the hook between them.
    const size_t half = length / 2;
    BOOL ok = WriteAll(file, bytes, half);
    if (ok && !FaultAllows()) {
        ok = FALSE;
        SetLastError(ERROR_WRITE_FAULT);
    }
    ok = ok && WriteAll(file, bytes + half, length - half) && FlushFileBuffers(file);
    // The error is saved before the cleanup calls can overwrite it. The handle, opened without
    // sharing, must be closed before the move.
    DWORD error = GetLastError();
    CloseHandle(file);
    if (ok && MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    if (ok)
        error = GetLastError();
    DeleteFileW(temporary);
    SetLastError(error);
    return FALSE;
}
