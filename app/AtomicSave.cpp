// AtomicSave.cpp: temporary file, flush, then one rename over the old file.
#include "app/AtomicSave.h"

#include "platform/core/ScopedHandle.h"

#include <cwchar>

namespace {

// Paths past MAX_PATH need the long-path prefix; only drive paths get it.
CString LongPathForm(const CString& path)
{
    if (path.GetLength() < MAX_PATH || path.GetLength() < 3 || path[1] != L':' || path[2] != L'\\')
        return path;
    return L"\\\\?\\" + path;
}

// Keeps the error of a failed step while the clean-up makes calls of its own.
BOOL FailAndRemove(LPCWSTR temporary)
{
    DWORD error = ::GetLastError();
    ::DeleteFileW(LongPathForm(temporary));
    ::SetLastError(error ? error : ERROR_WRITE_FAULT);
    return FALSE;
}

} // namespace

CString TemporaryPathBeside(LPCWSTR target)
{
    CString path = target ? target : L"";
    CString suffix;
    suffix.Format(L".%lx-%lx.tmp", ::GetCurrentProcessId(), ::GetCurrentThreadId());
    return path + suffix;
}

BOOL CommitTemporaryFile(LPCWSTR temporary, LPCWSTR target)
{
    CString from = LongPathForm(temporary), to = LongPathForm(target);
    {
        CScopedHandle file(::CreateFileW(from, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid() || !::FlushFileBuffers(file.Get()))
            return FailAndRemove(temporary);
    }
    if (!::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return FailAndRemove(temporary);
    return TRUE;
}

BOOL SaveFileAtomically(LPCWSTR target, const void* bytes, DWORD length)
{
    if (!target || !*target) {
        ::SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    CString temporary = TemporaryPathBeside(target);
    {
        CScopedHandle file(::CreateFileW(LongPathForm(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return FALSE;
        DWORD written = 0;
        if (length > 0 && (!bytes || !::WriteFile(file.Get(), bytes, length, &written, nullptr) || written != length))
            return FailAndRemove(temporary);
        if (!::FlushFileBuffers(file.Get()))
            return FailAndRemove(temporary);
    }
    if (!::MoveFileExW(LongPathForm(temporary), LongPathForm(target),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return FailAndRemove(temporary);
    return TRUE;
}
