// SerialPortOther.h: CSerialPortOther, a write-only serial port with its own
// writer thread (the screens' power codes go out through it). Received bytes
// are never read.
#pragma once

#include <windows.h>

#include <atomic>

class CWinThread;
class CWnd;

class CSerialPortOther {
public:
    // ---- Construction
    CSerialPortOther();
    ~CSerialPortOther();  // stops the writer thread, closes the port
    CSerialPortOther(const CSerialPortOther&) = delete;
    CSerialPortOther& operator=(const CSerialPortOther&) = delete;

    // ---- Operations
    // Opens "\\.\COM<portNumber>" (not plus 1) with "baud=.. parity=.. data=..
    // stop=.."; a running writer thread is stopped first. 1 when the port
    // opened (a failed setting step shows its error and still gives 1), 0
    // when it could not be opened. The owner is not used.
    BOOL Open(CWnd* owner, UINT portNumber, UINT baud, char parity, UINT dataBits, UINT stopBits,
              DWORD eventMask, UINT writeBufferSize);
    // Starts the writer thread; true when it runs.
    bool StartWorker();
    // Hands bytes to the writer thread (a second call before it wrote
    // replaces the first). False, and nothing queued, when they do not fit
    // the write buffer.
    bool QueueBytes(const char* bytes, int count);
    // The text in the OEM code page, without its terminating zero.
    bool QueueText(const wchar_t* text);
    // Asks the writer thread to close the port and end.
    void SignalShutdown();

    // ---- Attributes
    bool IsRunning() const { return m_bRunning.load() != 0; }
    // True while the port holds a device handle (the writer thread closes
    // it on shutdown).
    bool IsOpen();
    UINT GetPortNumber() const { return m_nPort; }

private:
    static UINT __cdecl WorkerThread(LPVOID param);
    void WriteQueued();
    void ShowError(const wchar_t* step);
    void StopWorker();
    bool Queue(const char* bytes, int count, int queuedCount);

    CWinThread* m_thread;
    std::atomic<int> m_bRunning;
    HANDLE m_hPort;
    OVERLAPPED m_commOverlap;
    HANDLE m_hWriteEvent;
    HANDLE m_hShutdownEvent;
    HANDLE m_events[3];  // shutdown, comm, write: what the writer waits for
    CRITICAL_SECTION m_lock;
    bool m_lockMade;
    UINT m_nPort;
    char* m_writeBuffer;
    UINT m_bufferSize;
    DWORD m_eventMask;
    DWORD m_queued;
    COMMTIMEOUTS m_timeouts;
    DCB m_dcb;
};
