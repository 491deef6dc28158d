// SerialPortOther.h: CSerialPortOther, a write-only serial port with its own
// writer thread (the screens' power codes go out through it). Received bytes
// are never read.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <string>

class CWinThread;
class CWnd;

class CSerialPortOther {
public:
    // A line waits in the queue while at most this many are waiting; a
    // caller finding it full waits for the writer (see Queue).
    static constexpr size_t kMaxQueuedLines = 64;
    // How long a writer that makes no progress is waited for, on top of the
    // time its line takes on the wire: after it a queued line is refused.
    static constexpr DWORD kStallMs = 2000;
    // On shutdown, how long lines still queued may take to go out before the
    // port is closed (what is left then is dropped).
    static constexpr DWORD kCloseGraceMs = 1000;

    // ---- Construction
    CSerialPortOther();
    ~CSerialPortOther();  // stops the writer thread, closes the port
    CSerialPortOther(const CSerialPortOther&) = delete;
    CSerialPortOther& operator=(const CSerialPortOther&) = delete;

    // ---- Operations
    // Opens "\\.\COM<portNumber>" (not plus 1) with "baud=.. parity=.. data=..
    // stop=.."; a running writer thread is stopped first and lines queued for
    // the old port are dropped. 1 when the port opened (a failed setting step
    // shows its error and still gives 1), 0 when it could not be opened. The
    // owner is not used.
    BOOL Open(CWnd* owner, UINT portNumber, UINT baud, char parity, UINT dataBits, UINT stopBits,
              DWORD eventMask, UINT writeBufferSize);
    // Starts the writer thread; true when it runs.
    bool StartWorker();
    // Queues bytes for the writer thread, which sends each queued line with
    // one write, in order. False, and nothing queued, when they do not fit
    // the write buffer, when the port is not open, or when the queue stays
    // full because the writer has stopped making progress.
    bool QueueBytes(const char* bytes, int count);
    // The text in the OEM code page, without its terminating zero (which
    // must fit the write buffer too).
    bool QueueText(const wchar_t* text);
    // Asks the writer thread to send what is queued (for a short grace),
    // close the port and end.
    void SignalShutdown();

    // ---- Attributes
    bool IsRunning() const { return m_bRunning.load() != 0; }
    // True while the port holds a device handle (the writer thread closes
    // it on shutdown).
    bool IsOpen();
    UINT GetPortNumber() const { return m_nPort; }

private:
    static UINT __cdecl WorkerThread(LPVOID param);
    void RunWorker();
    void ArmCommWait();
    void EndCommWait();
    void WriteQueued();
    bool TakeLine(std::string& line);
    void WriteLine(const std::string& line);
    bool FinishIo(OVERLAPPED& overlap, DWORD& transferred);
    DWORD CloseGraceLeft();
    void ClosePortAndEnd();
    bool Queue(const char* bytes, int count, int sentCount);
    bool WaitForRoom();
    DWORD LineBudgetMs(size_t bytes) const;
    void ShowError(const wchar_t* step);
    void StopWorker();

    CWinThread* m_thread;
    std::atomic<int> m_bRunning;
    HANDLE m_hPort;
    // The comm-event wait and the write are overlapped: their OVERLAPPED and
    // the event mask the wait writes into are members, so they outlive any
    // completion, and the writer finishes both before it closes the port.
    OVERLAPPED m_commOverlap;
    DWORD m_commMask;
    bool m_commPending;  // writer thread only
    OVERLAPPED m_writeOverlap;
    HANDLE m_hWriteEvent;
    HANDLE m_hShutdownEvent;
    HANDLE m_events[3];  // shutdown, comm, write: what the writer waits for
    CRITICAL_SECTION m_lock;  // the handle's value, the queue and its clock
    CONDITION_VARIABLE m_room;  // a line left the queue, or the port closed
    bool m_lockMade;
    UINT m_nPort;
    UINT m_bufferSize;  // the largest line, its terminating zero included
    std::deque<std::string> m_lines;
    ULONGLONG m_stallDeadline;  // a full queue is waited for until then
    ULONGLONG m_closeDeadline;  // writer thread only: 0 until shutdown
    DWORD m_eventMask;
    COMMTIMEOUTS m_timeouts;
    DCB m_dcb;
};
