// LogManager.cpp: appending time-stamped lines to the communication log.
#include "app/LogManager.h"

#include "app/AppEnvironment.h"
#include "app/ProcessGlobals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>

namespace {

// One line on its way to a log file. The path is shared, never changed,
// by every line written while the log pointed there: a line copies no path.
struct PendingLine {
    std::shared_ptr<const std::wstring> path;
    std::string bytes;
};

bool SamePath(const std::shared_ptr<const std::wstring>& a, const std::shared_ptr<const std::wstring>& b)
{
    return a == b || (a && b && *a == *b);
}

// The log file the writer has open, kept open while lines keep coming: under
// Wine every open and close is a round trip to the wineserver, which the
// device link's own socket calls wait behind. Others may read and write it
// meanwhile; a deletion is refused while it is open (under Wine a file
// deleted while open lives on until closed, and the lines written to it
// would be lost), so it is closed once the log is idle, and by every drain.
class OpenLogFile {
public:
    ~OpenLogFile() { Close(); }

    // Appends "line" to its file; silent on every failure.
    void Append(const PendingLine& line)
    {
        if (!line.path || line.path->empty())
            return;
        if (m_file != INVALID_HANDLE_VALUE && !SamePath(m_path, line.path))
            Close();
        if (m_file == INVALID_HANDLE_VALUE) {
            m_file = CreateFileW(line.path->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_file == INVALID_HANDLE_VALUE)
                return;
            m_path = line.path;
        }
        DWORD written = 0;
        if (!WriteFile(m_file, line.bytes.data(), static_cast<DWORD>(line.bytes.size()), &written, nullptr))
            Close();  // the next line opens the file afresh
    }

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }

    void Close()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        m_path.reset();
    }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::shared_ptr<const std::wstring> m_path;
};

// How long the file stays open after the last line was written.
constexpr DWORD kKeepOpenMs = 200;
// How long the writer, woken by the first line of a burst, gathers the
// lines that follow before it writes them. A busy link hands over two lines
// an exchange; waking the writer for each (and meeting it at the lock the
// moment it woke) cost the sender more than making its line.
constexpr DWORD kGatherMs = 10;
// The most bytes of lines handed over and not yet written (queued, or in
// the batch being written). A sender that finds them full waits for the
// writer to make room: lines that come faster than the disk takes them
// (a peer's flood of stale frames once queued 245 MB in 15 s) slow their
// senders down instead of filling the memory, and none is lost. Only when
// the writer makes no room for kMostRoomWaitMs (the disk stalls) is the
// line dropped; the next line that goes in says how many were.
constexpr size_t kMostPendingBytes = 8 * 1024 * 1024;
// The most bytes of lines the writer takes for one batch (a line may pass it).
constexpr size_t kMostBatchBytes = 512 * 1024;
constexpr DWORD kMostRoomWaitMs = 5000;

// The one thread that writes log lines, in the order they were handed
// over. Opening and closing the file costs far more than an exchange with
// the device under Wine; the sender hands its line over and goes on. Never
// destroyed: lines may still come while the process ends.
class LogWriter {
public:
    static LogWriter& Instance()
    {
        static LogWriter* writer = new LogWriter;
        return *writer;
    }

    // Hands over "count" lines, in order, under one taking of the lock (an
    // exchange with the device hands over its two lines at once).
    void Push(PendingLine* lines, size_t count)
    {
        AcquireSRWLockExclusive(&m_lock);
        if (!m_started) {
            m_started = true;
            std::thread(&LogWriter::Run, this).detach();
            // Lines still queued when the program returns or calls exit
            // reach the disk first.
            std::atexit([] { DrainLog(); });
        }
        // Only a writer that sleeps on an empty queue is woken; while it
        // gathers or writes it finds the new lines itself.
        bool wake = false;
        for (size_t i = 0; i < count; ++i) {
            PendingLine& line = lines[i];
            if (!MakeRoom(line.bytes.size())) {
                ++m_dropped;
                continue;
            }
            if (m_dropped > 0) {
                // The line that says what was lost goes first, into the same file.
                PendingLine note{line.path, "(" + std::to_string(m_dropped)
                                                + " log lines dropped: the log's writer made no room for them)\r\n"};
                m_dropped = 0;
                m_pendingBytes += note.bytes.size();
                m_queue.push_back(std::move(note));
                ++m_handedOver;
            }
            wake = wake || m_idle;
            m_idle = false;
            m_pendingBytes += line.bytes.size();
            m_peakPendingBytes = std::max(m_peakPendingBytes, m_pendingBytes);
            m_queue.push_back(std::move(line));
            ++m_handedOver;
        }
        ReleaseSRWLockExclusive(&m_lock);
        if (wake)
            WakeConditionVariable(&m_wake);
    }

    // The most bytes of lines that waited for the writer at once.
    size_t PeakPendingBytes()
    {
        AcquireSRWLockShared(&m_lock);
        size_t peak = m_peakPendingBytes;
        ReleaseSRWLockShared(&m_lock);
        return peak;
    }

    // True once every line handed over before the call is written; false
    // when "limit" passed first.
    bool Drain(std::chrono::milliseconds limit)
    {
        AcquireSRWLockExclusive(&m_lock);
        bool drained = true;
        if (std::this_thread::get_id() == m_writerId) {
            // The writer itself asks (its own crash): nobody else will
            // write, so the rest goes out here, its unfinished batch first.
            WriteBatch(m_batch);
            while (!m_queue.empty()) {
                PendingLine line = std::move(m_queue.front());
                m_queue.pop_front();
                m_file.Append(line);
            }
            m_pendingBytes = 0;
            m_writtenLines = m_handedOver;
            WakeAllConditionVariable(&m_room);
        } else {
            // Only the lines handed over so far are waited for: senders that
            // keep writing meanwhile keep the queue from ever running empty.
            const unsigned long long target = m_handedOver;
            ++m_drains;
            if (!m_queue.empty())
                WakeConditionVariable(&m_wake);  // a gathering writer writes at once
            auto deadline = std::chrono::steady_clock::now() + limit;
            while (m_writtenLines < target) {
                auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    drained = false;
                    break;
                }
                SleepConditionVariableSRW(&m_written, &m_lock, static_cast<DWORD>(left.count()), 0);
            }
            --m_drains;
        }
        // Drained, the file is closed too: whoever drains may then move or
        // delete it and its folder. (The writer uses the file only while
        // m_writing, outside the lock.)
        if (drained && !m_writing)
            m_file.Close();
        ReleaseSRWLockExclusive(&m_lock);
        return drained;
    }

private:
    // Under m_lock: true once "bytes" more fit the pending lines, waiting
    // for the writer up to kMostRoomWaitMs (a line larger than the whole
    // room goes in once nothing else waits). The writer itself never waits.
    bool MakeRoom(size_t bytes)
    {
        auto fits = [&] {
            return m_pendingBytes == 0 || m_pendingBytes + bytes <= kMostPendingBytes;
        };
        if (fits())
            return true;
        if (std::this_thread::get_id() == m_writerId)
            return false;
        ULONGLONG deadline = GetTickCount64() + kMostRoomWaitMs;
        while (!fits()) {
            ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                return false;
            SleepConditionVariableSRW(&m_room, &m_lock, static_cast<DWORD>(deadline - now), 0);
        }
        return true;
    }

    void Run()
    {
        AcquireSRWLockExclusive(&m_lock);
        m_writerId = std::this_thread::get_id();
        for (;;) {
            bool woken = false;  // the queue was empty: this is a burst's first line
            while (m_queue.empty()) {
                woken = true;
                m_idle = true;
                if (!m_file.IsOpen()) {
                    SleepConditionVariableSRW(&m_wake, &m_lock, INFINITE, 0);
                } else if (!SleepConditionVariableSRW(&m_wake, &m_lock, kKeepOpenMs, 0) && m_queue.empty()) {
                    m_file.Close();  // idle
                }
                m_idle = false;
            }
            if (woken && m_drains == 0)
                SleepConditionVariableSRW(&m_wake, &m_lock, kGatherMs, 0);
            // A batch of a bounded size, so that room is made (and senders
            // waiting for it go on) as the writing proceeds.
            size_t batchBytes = 0;
            unsigned long long batchLines = 0;
            while (!m_queue.empty() && batchBytes < kMostBatchBytes) {
                ++batchLines;
                batchBytes += m_queue.front().bytes.size();
                m_batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            m_writing = true;
            ReleaseSRWLockExclusive(&m_lock);
            WriteBatch(m_batch);
            AcquireSRWLockExclusive(&m_lock);
            m_writing = false;
            m_pendingBytes -= std::min(m_pendingBytes, batchBytes);
            m_writtenLines = std::min(m_handedOver, m_writtenLines + batchLines);
            WakeAllConditionVariable(&m_room);
            if (m_drains > 0)
                WakeAllConditionVariable(&m_written);
        }
    }

    // Lines for one file that follow each other go out in one write: a
    // busy link queues two lines an exchange. The bytes and their order stay
    // those of the lines one by one.
    void WriteBatch(std::deque<PendingLine>& batch)
    {
        while (!batch.empty()) {
            PendingLine joined = std::move(batch.front());
            batch.pop_front();
            while (!batch.empty() && SamePath(batch.front().path, joined.path)) {
                joined.bytes += batch.front().bytes;
                batch.pop_front();
            }
            m_file.Append(joined);
        }
    }

    // A slim lock and condition variables rather than std::mutex and
    // std::condition_variable: the senders hand over two lines per exchange
    // with the device, and under Wine these wait and wake on a futex where
    // the standard ones cost a wineserver round trip each.
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_wake = CONDITION_VARIABLE_INIT;     // the writer's
    CONDITION_VARIABLE m_written = CONDITION_VARIABLE_INIT;  // the drains': a batch is written
    CONDITION_VARIABLE m_room = CONDITION_VARIABLE_INIT;     // the senders': a batch is written

    std::deque<PendingLine> m_queue;
    std::deque<PendingLine> m_batch;  // taken from the queue, being written (the writer's own)
    OpenLogFile m_file;  // the writer's while m_writing; otherwise used under m_lock
    bool m_started = false;
    bool m_writing = false;
    bool m_idle = false;  // the writer sleeps on an empty queue: a new line wakes it
    int m_drains = 0;     // drains waiting: the writer does not gather
    size_t m_pendingBytes = 0;      // of lines queued or in the batch being written
    size_t m_peakPendingBytes = 0;
    size_t m_dropped = 0;           // lines dropped for want of room, not yet told
    unsigned long long m_handedOver = 0;   // lines queued since the start
    unsigned long long m_writtenLines = 0; // of them, lines written (in order)
    std::thread::id m_writerId;
};

// The last stamp a thread made, for the second it shows: a busy link logs
// many lines a second, and each would format the same stamp again. Plain
// data: MinGW may free a thread's storage before a destructor would run.
struct StampMemo {
    WORD year, month, day, hour, minute, second;
    int length;  // 0: none made yet
    char text[72];
};
thread_local StampMemo t_stamp = {};

// "[y-m-d h:m:s] " for the time of the call, no leading zeros.
const StampMemo& StampNow()
{
    const SYSTEMTIME now = GetCurrentLocalTime();
    StampMemo& memo = t_stamp;
    if (memo.length > 0 && memo.second == now.wSecond && memo.minute == now.wMinute && memo.hour == now.wHour &&
        memo.day == now.wDay && memo.month == now.wMonth && memo.year == now.wYear)
        return memo;
    int length = snprintf(memo.text, sizeof memo.text, "[%d-%d-%d %d:%d:%d] ", now.wYear, now.wMonth, now.wDay,
                          now.wHour, now.wMinute, now.wSecond);
    memo.length = length > 0 ? std::min(length, static_cast<int>(sizeof memo.text) - 1) : 0;
    memo.year = now.wYear, memo.month = now.wMonth, memo.day = now.wDay;
    memo.hour = now.wHour, memo.minute = now.wMinute, memo.second = now.wSecond;
    return memo;
}

// One time-stamped line for "path"; the stamp is the time of the call.
PendingLine MakeLine(std::shared_ptr<const std::wstring> path, const char* text, size_t textLength)
{
    const StampMemo& stamp = StampNow();
    PendingLine line{std::move(path), std::string()};
    line.bytes.reserve(static_cast<size_t>(stamp.length) + textLength + 8);
    line.bytes.append(stamp.text, static_cast<size_t>(stamp.length));
    // Text mode: every "\n" reaches the disk as "\r\n".
    for (size_t i = 0; i < textLength; ++i) {
        if (text[i] == '\n')
            line.bytes += '\r';
        line.bytes += text[i];
    }
    line.bytes += "\r\n";
    return line;
}

std::shared_ptr<const std::wstring> SharedPath(const CString& path)
{
    return std::make_shared<const std::wstring>(static_cast<LPCWSTR>(path));
}

} // namespace

CLogManager::CLogManager()
{
    SetFilePath(DeviceIndependentPath());
}

BOOL CLogManager::ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag)
{
    return CBaseFileManager::ReadFile(path, buffer, length, flag);
}

BOOL CLogManager::Load(LPCWSTR, BOOL)
{
    return TRUE;
}

BOOL CLogManager::WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag)
{
    return CBaseFileManager::WriteFile(path, buffer, length, flag);
}

BOOL CLogManager::Save(LPCWSTR, BOOL)
{
    return TRUE;
}

CString CLogManager::DeviceIndependentPath()
{
    return GetDeviceInfoFolder() + L"rezuvez.log";
}

CString CLogManager::CurrentDevicePath()
{
    CString name = GetCurrentDeviceName();
    if (name.IsEmpty())
        return DeviceIndependentPath();
    return GetDeviceInfoFolder() + name + L"\\Log\\rezuvez.log";
}

void CLogManager::FollowCurrentDevice()
{
    SetFilePath(CurrentDevicePath());
}

void CLogManager::UseDeviceIndependentFile()
{
    SetFilePath(DeviceIndependentPath());
}

BOOL CLogManager::SetFilePath(LPCWSTR path)
{
    AcquireSRWLockExclusive(&m_sharedPathLock);
    const BOOL set = CBaseFileManager::SetFilePath(path);
    m_sharedPath = SharedPath(GetFilePath());
    ReleaseSRWLockExclusive(&m_sharedPathLock);
    return set;
}

std::shared_ptr<const std::wstring> CLogManager::SharedFilePath() const
{
    AcquireSRWLockShared(&m_sharedPathLock);
    std::shared_ptr<const std::wstring> path = m_sharedPath;
    ReleaseSRWLockShared(&m_sharedPathLock);
    return path;
}

void CLogManager::WriteLog(const char* text, int length)
{
    WriteLogLines(text, length, nullptr, 0);
}

void CLogManager::WriteLogLines(const char* first, int firstLength, const char* second, int secondLength)
{
    std::shared_ptr<const std::wstring> path = SharedFilePath();
    if (!path || path->empty())
        return;
    PendingLine lines[2];
    size_t count = 0;
    if (first && firstLength >= 1)
        lines[count++] = MakeLine(path, first, strnlen(first, static_cast<size_t>(firstLength)));
    if (second && secondLength >= 1)
        lines[count++] = MakeLine(path, second, strnlen(second, static_cast<size_t>(secondLength)));
    if (count > 0)
        LogWriter::Instance().Push(lines, count);
}

void CLogManager::LogFailure(const CString& message)
{
    // Only a refused path comes here: the log has no file of its own then,
    // so the refusal goes to the device-independent log.
    CStringA text(message);
    PendingLine line = MakeLine(SharedPath(DeviceIndependentPath()), text, static_cast<size_t>(text.GetLength()));
    if (!line.path->empty())
        LogWriter::Instance().Push(&line, 1);
}

void DrainLog()
{
    LogWriter::Instance().Drain(std::chrono::hours(24));
}

bool DrainLogWithin(DWORD milliseconds)
{
    return LogWriter::Instance().Drain(std::chrono::milliseconds(milliseconds));
}

size_t LogPeakPendingBytes()
{
    return LogWriter::Instance().PeakPendingBytes();
}
