// SerialPortOther.cpp: CSerialPortOther, the write-only serial port and its
// writer thread.
#include "link/SerialPortOther.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Thread.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD kAllPurge = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

void MakeOrReset(HANDLE& event)
{
    if (event)
        ResetEvent(event);
    else
        event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

} // namespace

CSerialPortOther::CSerialPortOther()
    : m_thread(nullptr), m_bRunning(0), m_hPort(nullptr), m_commOverlap{}, m_hWriteEvent(nullptr),
      m_hShutdownEvent(nullptr), m_events{}, m_lockMade(false), m_nPort(0), m_writeBuffer(nullptr),
      m_bufferSize(0), m_eventMask(0), m_queued(0), m_timeouts{}, m_dcb{}
{
}

CSerialPortOther::~CSerialPortOther()
{
    StopWorker();
    if (m_hPort)
        CloseHandle(m_hPort);
    for (HANDLE event : {m_commOverlap.hEvent, m_hWriteEvent, m_hShutdownEvent})
        if (event)
            CloseHandle(event);
    if (m_lockMade)
        DeleteCriticalSection(&m_lock);
    delete[] m_writeBuffer;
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
    MakeOrReset(m_hWriteEvent);
    MakeOrReset(m_hShutdownEvent);
    m_events[0] = m_hShutdownEvent;
    m_events[1] = m_commOverlap.hEvent;
    m_events[2] = m_hWriteEvent;
    if (!m_lockMade) {
        InitializeCriticalSection(&m_lock);
        m_lockMade = true;
    }

    EnterCriticalSection(&m_lock);
    m_nPort = portNumber;
    m_eventMask = eventMask;
    delete[] m_writeBuffer;
    m_writeBuffer = new char[writeBufferSize ? writeBufferSize : 1]();
    m_bufferSize = writeBufferSize;
    m_queued = 0;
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
    PurgeComm(self->m_hPort, kAllPurge);
    for (;;) {
        DWORD mask = 0;
        if (WaitCommEvent(self->m_hPort, &mask, &self->m_commOverlap)) {
            DWORD errors = 0;
            COMSTAT status = {};
            ClearCommError(self->m_hPort, &errors, &status);
            if (status.cbInQue == 0)
                continue;
        } else {
            DWORD error = GetLastError();
            if (error != ERROR_IO_PENDING && error != ERROR_INVALID_PARAMETER)
                self->ShowError(L"WaitCommEvent()");
        }
        switch (WaitForMultipleObjects(3, self->m_events, FALSE, INFINITE)) {
        case WAIT_OBJECT_0: {
            EnterCriticalSection(&self->m_lock);
            CloseHandle(self->m_hPort);
            self->m_hPort = nullptr;
            LeaveCriticalSection(&self->m_lock);
            self->m_bRunning = 0;
            return 100;
        }
        case WAIT_OBJECT_0 + 2:
            self->WriteQueued();
            break;
        default:
            break;  // received bytes are not read
        }
    }
}

void CSerialPortOther::WriteQueued()
{
    ResetEvent(m_hWriteEvent);
    EnterCriticalSection(&m_lock);
    PurgeComm(m_hPort, kAllPurge);
    OVERLAPPED overlap = {};
    overlap.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD written = 0;
    if (!WriteFile(m_hPort, m_writeBuffer, m_queued, &written, &overlap)) {
        if (GetLastError() == ERROR_IO_PENDING)
            GetOverlappedResult(m_hPort, &overlap, &written, TRUE);
        else
            ShowError(L"WriteFile()");
    }
    CloseHandle(overlap.hEvent);
    LeaveCriticalSection(&m_lock);
}

bool CSerialPortOther::Queue(const char* bytes, int count, int queuedCount)
{
    if (!m_lockMade || count < 0)
        return false;
    // Checked under the lock too: a new Open may replace the buffer.
    EnterCriticalSection(&m_lock);
    bool fits = m_writeBuffer && static_cast<UINT>(count) <= m_bufferSize;
    if (fits) {
        std::memcpy(m_writeBuffer, bytes, static_cast<size_t>(count));
        m_queued = static_cast<DWORD>(queuedCount);
    }
    LeaveCriticalSection(&m_lock);
    if (fits)
        SetEvent(m_hWriteEvent);
    return fits;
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
    return Queue(oem.data(), length, length - 1);  // copied with its zero, sent without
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
