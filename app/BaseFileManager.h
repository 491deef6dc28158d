// BaseFileManager.h: CBaseFileManager, the base of every manager that keeps
// its data in one file (path, whole-file binary reads and writes, failures
// logged to the communication log, batches that hold back saves).
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <mutex>

class CBaseFileManager {
public:
    CBaseFileManager();
    virtual ~CBaseFileManager();
    CBaseFileManager(const CBaseFileManager&) = delete;
    CBaseFileManager& operator=(const CBaseFileManager&) = delete;

    // Reads the file "path" (null: the manager's path): at most *length bytes
    // into "buffer", then sets *length to the file's full size (so length 0
    // asks for the size). On failure logs "Open File：<path> Failed!！" and
    // answers FALSE. "flag" is for the subclasses' formats. Temporaries that
    // killed saves of the file left beside it are removed first.
    virtual BOOL ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag);
    virtual BOOL Load(LPCWSTR path, BOOL flag) = 0;
    // Replaces the file with "length" bytes (written to a temporary file
    // beside it, flushed, then moved over it: a kill leaves the old file or
    // the new one). On failure logs "Create File [：<path> Failed!" and
    // answers FALSE.
    virtual BOOL WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag);
    virtual BOOL Save(LPCWSTR path, BOOL flag) = 0;
    // While a batch runs the subclasses' Save writes nothing; EndBatch
    // clears the flag and saves once.
    virtual void BeginBatch();
    virtual void EndBatch();

    // Takes "path" as the manager's file and creates its missing folders.
    // A path of MAX_PATH characters or more does not fit the field: it is
    // refused (the manager is left without a file, so reads and writes fail
    // and log) and the refusal is logged. FALSE when refused.
    BOOL SetFilePath(LPCWSTR path);
    // A copy of the manager's path (empty until set).
    CString GetFilePath() const;

    int IsInBatch() const { return m_bBatch; }

protected:
    // Writes one failure line to the communication log.
    virtual void LogFailure(const CString& message);

    int m_bBatch;

private:
    mutable std::mutex m_pathLock;  // the path is set on one thread and read on others
    WCHAR m_szFilePath[MAX_PATH];
};
