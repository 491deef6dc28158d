// LogManager.h: CLogManager, the communication log "rezuvez.log": one
// time-stamped line per frame, reply, link event or file failure, appended
// to the log of the current device (or the shared one without a device).
// The lines reach the disk on one writer thread, in the order they were
// written; DrainLog waits for them. What waits for the writer is bounded:
// a sender that finds it full waits for room.
#pragma once

#include "app/BaseFileManager.h"

#include <memory>
#include <string>

class CLogManager : public CBaseFileManager {
public:
    // The log starts at the device-independent file.
    CLogManager();

    BOOL ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag) override;
    BOOL Load(LPCWSTR path, BOOL flag) override;
    BOOL WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag) override;
    BOOL Save(LPCWSTR path, BOOL flag) override;

    // Appends "[y-m-d h:m:s] text" and a line end (CR LF on disk; a LF
    // inside the text becomes CR LF too). "text" is narrow (ANSI code page),
    // taken up to "length" bytes or its first zero byte. Nothing happens
    // for a length below 1; every failure is silent. Lines of different
    // threads never interleave. The line is stamped and its file chosen now;
    // the writer thread opens, appends and closes the file for it later, so
    // the caller never waits for the disk.
    void WriteLog(const char* text, int length);
    // Two lines, as WriteLog of each in turn writes them, handed to the
    // writer at once (an exchange's request and reply); a line whose text
    // WriteLog would skip is skipped.
    void WriteLogLines(const char* first, int firstLength, const char* second, int secondLength);

    // The base's path setting, and the log's shared copy of the path that
    // each line takes (no copy of the path per line).
    BOOL SetFilePath(LPCWSTR path);

    // Points the log at "<DeviceInfo>\<current device>\Log\rezuvez.log"
    // (when a device has been identified) ...
    void FollowCurrentDevice();
    // ... or back at "<DeviceInfo>\rezuvez.log" (when the link closes).
    void UseDeviceIndependentFile();

    // The two paths for the current device name.
    static CString DeviceIndependentPath();
    static CString CurrentDevicePath();

protected:
    // The log's own file failures are silent; a refused path is noted in the
    // device-independent log.
    void LogFailure(const CString& message) override;

private:
    std::shared_ptr<const std::wstring> SharedFilePath() const;

    // The path as set last; set under the exclusive lock, read under the shared one.
    mutable SRWLOCK m_sharedPathLock = SRWLOCK_INIT;
    std::shared_ptr<const std::wstring> m_sharedPath;
};

// Waits until every log line handed over so far is on disk. Runs by itself
// when the program exits; the crash handler calls DrainLogWithin.
void DrainLog();
// The same, giving up after "milliseconds"; false then.
bool DrainLogWithin(DWORD milliseconds);
// The most bytes of lines that have waited for the writer at once. They
// are bounded (a few megabytes): a sender that finds no room waits for the
// writer, so lines that come faster than the disk takes them slow their
// senders down; only a writer that makes no room for seconds costs lines,
// and the next line written says how many.
size_t LogPeakPendingBytes();
