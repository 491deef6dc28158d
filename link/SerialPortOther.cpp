// SerialPortOther.cpp: CSerialPortOther, the write-only serial port, its
// queue of lines and its writer thread.
//
// Every queued line is written, in order, with one write of its own. The
// queue is bounded (kMaxQueuedLines) and a caller who finds it full waits
// only while the writer makes progress, so a port that no longer drains
// costs a caller at most one stall time, not a hang.
//
// Both overlapped operations of the writer (the comm-event wait and the
// write) are finished before the port closes and the thread ends: the wait
// otherwise completes after the thread is gone, into memory that is no
// longer its own.
#include "link/SerialPortOther.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Thread.h"

#include <cstring>

namespace {

constexpr DWORD kAllPurge = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// Before a write only the input is dropped (it is never read): purging the
// output would drop the tail of the previous line when the line has not
// drained yet, as a write completes once the driver holds the bytes.
constexpr DWORD kPurgeBeforeWrite = PURGE_RXCLEAR;
// Bits a byte takes on the wire at most (start, 8 data, parity, 2 stop).
constexpr DWORD kBitsPerByte = 12;

void MakeOrReset(HANDLE& event)
{
    if (event)
        ResetEvent(event);
    else
        event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

} // namespace

CSerialPortOther::CSerialPortOther()
    : m_thread(nullptr), m_bRunning(0), m_hPort(nullptr), m_commOverlap{}, m_commMask(0), m_commPending(false),
      m_writeOverlap{}, m_hWriteEvent(nullptr), m_hShutdownEvent(nullptr), m_events{}, m_room{},
      m_lockMade(false), m_nPort(0), m_bufferSize(0), m_stallDeadline(0), m_closeDeadline(0), m_eventMask(0),
      m_timeouts{}, m_dcb{}
{
}

CSerialPortOther::~CSerialPortOther()
{
    StopWorker();
    if (m_hPort)
        CloseHandle(m_hPort);  // opened, writer never started: nothing is pending
    for (HANDLE event : {m_commOverlap.hEvent, m_writeOverlap.hEvent, m_hWriteEvent, m_hShutdownEvent})
        if (event)
            CloseHandle(event);
    if (m_lockMade)
        DeleteCriticalSection(&m_lock);
}

// Sets the shutdown event until the writer thread has ended.
void CSerialPortOther::StopWorker()
{
    while (m_bRunning.load()) {
        SetEvent(m_hShutdownEvent);
        Sleep(1);
    }
}

void CSerialPortOther::SignalShutdown()
{
    if (m_hShutdownEvent)
        SetEvent(m_hShutdownEvent);
}

BOOL CSerialPortOther::Open(CWnd* /*owner*/, UINT portNumber, UINT baud, char parity, UINT dataBits, UINT stopBits,
                            DWORD eventMask, UINT writeBufferSize)
{
    StopWorker();
    MakeOrReset(m_commOverlap.hEvent);
    MakeOrReset(m_writeOverlap.hEvent);
    MakeOrReset(m_hWriteEvent);
    MakeOrReset(m_hShutdownEvent);
    m_events[0] = m_hShutdownEvent;
    m_events[1] = m_commOverlap.hEvent;
    m_events[2] = m_hWriteEvent;
    m_commPending = false;
    m_closeDeadline = 0;
    if (!m_lockMade) {
        InitializeCriticalSection(&m_lock);
        m_lockMade = true;
    }

    EnterCriticalSection(&m_lock);
    m_nPort = portNumber;
    m_eventMask = eventMask;
    m_bufferSize = writeBufferSize;
    m_lines.clear();
    if (m_hPort) {
        CloseHandle(m_hPort);
        m_hPort = nullptr;
    }
    // The device form of the name: a bare "COM10" and above is a file name.
    CString path;
    path.Format(L"\\\\.\\COM%d", portNumber);
    HANDLE port = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        LeaveCriticalSection(&m_lock);
        return 0;
    }
    m_hPort = port;

    m_timeouts.ReadIntervalTimeout = 1000;
    m_timeouts.ReadTotalTimeoutMultiplier = 1000;
    m_timeouts.ReadTotalTimeoutConstant = 1000;
    m_timeouts.WriteTotalTimeoutMultiplier = 1000;
    m_timeouts.WriteTotalTimeoutConstant = 1000;
    wchar_t settings[64];
    swprintf(settings, 64, L"baud=%u parity=%c data=%u stop=%u", baud, static_cast<wchar_t>(parity), dataBits,
             stopBits);
    m_dcb.DCBlength = sizeof m_dcb;
    if (!SetCommTimeouts(m_hPort, &m_timeouts)) {
        ShowError(L"SetCommTimeouts()");
    } else if (!SetCommMask(m_hPort, m_eventMask)) {
        ShowError(L"SetCommMask()");
    } else if (!GetCommState(m_hPort, &m_dcb)) {
        ShowError(L"GetCommState()");
    } else {
        m_dcb.EvtChar = 'q';
        m_dcb.fRtsControl = RTS_CONTROL_ENABLE;
        if (!BuildCommDCBW(settings, &m_dcb))
            ShowError(L"BuildCommDCB()");
        else if (!SetCommState(m_hPort, &m_dcb))
            ShowError(L"SetCommState()");
    }
    PurgeComm(m_hPort, kAllPurge);
    LeaveCriticalSection(&m_lock);
    return 1;
}

bool CSerialPortOther::StartWorker()
{
    if (!m_hPort || m_bRunning.load())
        return false;
    // Running from now: a close or a new open waits for the thread even
    // when it has not reached its first line yet.
    m_bRunning = 1;
    if (!AfxBeginThread(WorkerThread, this)) {
        m_bRunning = 0;
        return false;
    }
    return true;
}

UINT __cdecl CSerialPortOther::WorkerThread(LPVOID param)
{
    auto* self = static_cast<CSerialPortOther*>(param);
    self->m_bRunning = 1;
    self->RunWorker();
    return 100;
}

void CSerialPortOther::RunWorker()
{
    PurgeComm(m_hPort, kAllPurge);
    for (;;) {
        ArmCommWait();
        switch (WaitForMultipleObjects(3, m_events, FALSE, INFINITE)) {
        case WAIT_OBJECT_0:
            ClosePortAndEnd();
            return;
        case WAIT_OBJECT_0 + 1:
            EndCommWait();  // received bytes are not read
            // The comm event comes first in the wait: lines queued meanwhile
            // are not left waiting behind a port that keeps receiving.
            if (WaitForSingleObject(m_hWriteEvent, 0) == WAIT_OBJECT_0)
                WriteQueued();
            break;
        case WAIT_OBJECT_0 + 2:
            WriteQueued();
            break;
        default:
            break;
        }
    }
}

// Arms the overlapped comm-event wait unless one is pending already (a
// second wait on the same OVERLAPPED would overwrite the first's).
void CSerialPortOther::ArmCommWait()
{
    while (!m_commPending) {
        if (WaitCommEvent(m_hPort, &m_commMask, &m_commOverlap)) {
            DWORD errors = 0;
            COMSTAT status = {};
            ClearCommError(m_hPort, &errors, &status);
            if (status.cbInQue == 0)
                continue;
            return;
        }
        DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING)
            m_commPending = true;
        else if (error != ERROR_INVALID_PARAMETER)
            ShowError(L"WaitCommEvent()");
        return;
    }
}

// The comm event is set: a pending wait has completed (its result is not
// needed), or a wait that completed at once left it set.
void CSerialPortOther::EndCommWait()
{
    DWORD unused = 0;
    if (!m_commPending)
        ResetEvent(m_commOverlap.hEvent);
    else if (GetOverlappedResult(m_hPort, &m_commOverlap, &unused, FALSE) || GetLastError() != ERROR_IO_INCOMPLETE)
        m_commPending = false;
}

// Sends the queued lines in order until the queue is empty or shutdown is
// asked for (the closing path sends the rest).
void CSerialPortOther::WriteQueued()
{
    ResetEvent(m_hWriteEvent);  // before taking: a line queued later sets it again
    std::string line;
    while (WaitForSingleObject(m_hShutdownEvent, 0) != WAIT_OBJECT_0 && TakeLine(line))
        WriteLine(line);
}

// The first queued line, out of the queue; false when there is none. Room
// was made: callers waiting for it are woken and the writer's clock starts
// again for this line.
bool CSerialPortOther::TakeLine(std::string& line)
{
    EnterCriticalSection(&m_lock);
    bool taken = !m_lines.empty();
    if (taken) {
        line = std::move(m_lines.front());
        m_lines.pop_front();
        m_stallDeadline = GetTickCount64() + LineBudgetMs(line.size());
    }
    LeaveCriticalSection(&m_lock);
    if (taken)
        WakeAllConditionVariable(&m_room);
    return taken;
}

void CSerialPortOther::WriteLine(const std::string& line)
{
    PurgeComm(m_hPort, kPurgeBeforeWrite);
    m_writeOverlap.Offset = 0;
    m_writeOverlap.OffsetHigh = 0;
    DWORD written = 0;
    if (WriteFile(m_hPort, line.data(), static_cast<DWORD>(line.size()), &written, &m_writeOverlap))
        return;
    if (GetLastError() == ERROR_IO_PENDING)
        FinishIo(m_writeOverlap, written);
    else
        ShowError(L"WriteFile()");
}

// Waits for a pending operation of this thread to finish. Once shutdown is
// asked for it gets what is left of the closing grace, then it is cancelled;
// either way it has finished when this returns, so its OVERLAPPED and
// buffer may go.
bool CSerialPortOther::FinishIo(OVERLAPPED& overlap, DWORD& transferred)
{
    HANDLE waits[2] = {overlap.hEvent, m_hShutdownEvent};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 &&
        WaitForSingleObject(overlap.hEvent, CloseGraceLeft()) != WAIT_OBJECT_0)
        CancelIo(m_hPort);
    return GetOverlappedResult(m_hPort, &overlap, &transferred, TRUE) != FALSE;
}

// Milliseconds left of the closing grace, which starts at the first call.
DWORD CSerialPortOther::CloseGraceLeft()
{
    ULONGLONG now = GetTickCount64();
    if (!m_closeDeadline)
        m_closeDeadline = now + kCloseGraceMs;
    return now < m_closeDeadline ? static_cast<DWORD>(m_closeDeadline - now) : 0;
}

// Shutdown: lines still queued go out while the grace lasts, the comm wait
// is ended, the port closes and callers waiting for room are let go.
void CSerialPortOther::ClosePortAndEnd()
{
    std::string line;
    while (CloseGraceLeft() > 0 && TakeLine(line))
        WriteLine(line);
    if (m_commPending) {
        // Closing the handle does not finish the wait at once: it completes
        // a little later, writing into its OVERLAPPED and mask, by then
        // perhaps freed. Cancelled and waited for, it is over here.
        CancelIo(m_hPort);
        DWORD unused = 0;
        GetOverlappedResult(m_hPort, &m_commOverlap, &unused, TRUE);
        m_commPending = false;
    }
    EnterCriticalSection(&m_lock);
    CloseHandle(m_hPort);
    m_hPort = nullptr;
    m_lines.clear();
    LeaveCriticalSection(&m_lock);
    WakeAllConditionVariable(&m_room);
    m_bRunning = 0;  // last: the object may be destroyed from here on
}

bool CSerialPortOther::Queue(const char* bytes, int count, int sentCount)
{
    if (!m_lockMade || count < 0)
        return false;
    // Checked under the lock: a new Open may change the buffer size.
    EnterCriticalSection(&m_lock);
    bool queued = static_cast<UINT>(count) <= m_bufferSize && WaitForRoom();
    if (queued) {
        if (m_lines.empty())  // the writer's clock starts with its first line
            m_stallDeadline = GetTickCount64() + LineBudgetMs(static_cast<size_t>(sentCount));
        m_lines.emplace_back(bytes, static_cast<size_t>(sentCount));
    }
    LeaveCriticalSection(&m_lock);
    if (queued)
        SetEvent(m_hWriteEvent);
    return queued;
}

// Under the lock: true when the port is open and the queue has room. A full
// queue is waited for while the writer keeps taking lines; a writer that
// has not taken one within its line's budget is stuck, and the line is
// refused.
bool CSerialPortOther::WaitForRoom()
{
    for (;;) {
        if (!m_hPort)
            return false;
        if (m_lines.size() < kMaxQueuedLines)
            return true;
        ULONGLONG now = GetTickCount64();
        if (now >= m_stallDeadline)
            return false;
        SleepConditionVariableCS(&m_room, &m_lock, static_cast<DWORD>(m_stallDeadline - now));
    }
}

// How long the writer may take over a line of this many bytes: its time on
// the wire at the port's speed plus the stall time.
DWORD CSerialPortOther::LineBudgetMs(size_t bytes) const
{
    DWORD baud = m_dcb.BaudRate >= 300 ? m_dcb.BaudRate : 300;
    return kStallMs + static_cast<DWORD>(bytes * kBitsPerByte * 1000 / baud);
}

bool CSerialPortOther::QueueBytes(const char* bytes, int count)
{
    return Queue(bytes, count, count);
}

bool CSerialPortOther::QueueText(const wchar_t* text)
{
    int length = WideCharToMultiByte(CP_OEMCP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    std::string oem(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_OEMCP, 0, text, -1, oem.data(), length, nullptr, nullptr);
    return Queue(oem.data(), length, length - 1);  // fits with its zero, sent without
}

bool CSerialPortOther::IsOpen()
{
    if (!m_lockMade)
        return false;
    EnterCriticalSection(&m_lock);
    bool open = m_hPort != nullptr;
    LeaveCriticalSection(&m_lock);
    return open;
}

void CSerialPortOther::ShowError(const wchar_t* step)
{
    wchar_t* system = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&system), 0, nullptr);
    CString text;
    text.Format(L"WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", step, system ? system : L"",
                static_cast<int>(m_nPort));
    if (system)
        LocalFree(system);
    AfxShowMessageBox(nullptr, text, L"Application Error", MB_ICONERROR);
}
