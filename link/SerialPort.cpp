// SerialPort.cpp: CSerialPort, the serial form of the device link.
#include "link/SerialPort.h"

#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "link/LinkLock.h"
#include "link/ReplyAssembler.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr DWORD kAllPurge = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr int kPollReadSize = 256;

// Waits for an overlapped operation; the bytes it moved, or -1.
int FinishOverlapped(HANDLE port, OVERLAPPED& overlap, BOOL started)
{
    DWORD moved = 0;
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return -1;
    if (!GetOverlappedResult(port, &overlap, &moved, TRUE))
        return -1;
    return static_cast<int>(moved);
}

} // namespace

CSerialPort::CSerialPort()
    : m_bOpen(0), m_dcb{}, m_nPort(0), m_readOverlap{}, m_writeOverlap{}, m_hPort(nullptr), m_fastPoll(nullptr)
{
    m_dcb.DCBlength = sizeof m_dcb;
    m_readOverlap.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_writeOverlap.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CSerialPort::~CSerialPort()
{
    if (m_hPort)
        Close();
    CloseHandle(m_readOverlap.hEvent);
    CloseHandle(m_writeOverlap.hEvent);
}

CString CSerialPort::DevicePath(int portIndex)
{
    CString path;
    path.Format(L"\\\\.\\COM%d ", portIndex + 1);
    return path;
}

DWORD CSerialPort::WriteMultiplierFor(DWORD baud)
{
    return baud ? 19200 / baud : 0;  // a zero rate must not divide
}

int CSerialPort::Open(int portIndex, DWORD baud, BYTE dataBits, BYTE stopBitsCode, BYTE parityCode)
{
    if (m_hPort)
        Close();
    HANDLE port = CreateFileW(DevicePath(portIndex), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    m_hPort = port;
    m_bOpen = 1;
    m_nPort = portIndex;
    SetCommMask(m_hPort, EV_RXCHAR);
    SetupComm(m_hPort, 4096, 4096);
    PurgeComm(m_hPort, kAllPurge);

    COMMTIMEOUTS timeouts = {};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 1000;
    timeouts.WriteTotalTimeoutMultiplier = WriteMultiplierFor(baud);
    timeouts.WriteTotalTimeoutConstant = 0;
    SetCommTimeouts(m_hPort, &timeouts);

    if (SetupDcb(baud, dataBits, stopBitsCode, parityCode)) {
        EscapeCommFunction(m_hPort, SETDTR);
        return 1;
    }
    ShowLinkMessageBox(nullptr, L"SetupPort失败!", nullptr, MB_OK);
    Close();
    return 0;
}

int CSerialPort::SetupDcb(DWORD baud, BYTE dataBits, BYTE stopBitsCode, BYTE parityCode)
{
    m_dcb.DCBlength = sizeof m_dcb;
    if (!GetCommState(m_hPort, &m_dcb))
        return 0;
    m_dcb.BaudRate = baud;
    m_dcb.ByteSize = dataBits;
    m_dcb.StopBits = stopBitsCode;
    m_dcb.Parity = parityCode;
    m_dcb.fOutX = FALSE;
    m_dcb.fInX = FALSE;
    m_dcb.XonLim = 100;
    m_dcb.XoffLim = 100;
    m_dcb.fBinary = TRUE;
    m_dcb.fParity = TRUE;
    return SetCommState(m_hPort, &m_dcb);
}

void CSerialPort::Close()
{
    m_bOpen = 0;
    if (!m_hPort)
        return;
    SetCommMask(m_hPort, 0);
    EscapeCommFunction(m_hPort, CLRDTR);
    PurgeComm(m_hPort, kAllPurge);
    CloseHandle(m_hPort);
    m_hPort = nullptr;
}

void CSerialPort::Purge()
{
    if (m_bOpen)
        PurgeComm(m_hPort, kAllPurge);
}

int CSerialPort::Read(char* buffer, int count)
{
    if (!m_bOpen || count <= 0)
        return 0;
    DWORD errors = 0;
    COMSTAT status = {};
    if (!ClearCommError(m_hPort, &errors, &status))
        return 0;
    DWORD wanted = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(count));
    if (wanted == 0)
        return 0;
    ResetEvent(m_readOverlap.hEvent);
    m_readOverlap.Offset = m_readOverlap.OffsetHigh = 0;
    DWORD read = 0;
    BOOL started = ReadFile(m_hPort, buffer, wanted, &read, &m_readOverlap);
    int moved = FinishOverlapped(m_hPort, m_readOverlap, started);
    return moved < 0 ? 0 : moved;
}

int CSerialPort::Write(const char* bytes, int count)
{
    if (!m_bOpen)
        return 0;
    PurgeComm(m_hPort, kAllPurge);
    ResetEvent(m_writeOverlap.hEvent);
    m_writeOverlap.Offset = m_writeOverlap.OffsetHigh = 0;
    DWORD written = 0;
    BOOL started = WriteFile(m_hPort, bytes, static_cast<DWORD>(count), &written, &m_writeOverlap);
    return FinishOverlapped(m_hPort, m_writeOverlap, started) == count ? 1 : 0;
}

int CSerialPort::Transact(const char* request, int count, char* reply, int replySize)
{
    return Transact(request, count, reply, replySize, nullptr);
}

int CSerialPort::Transact(const char* request, int count, char* reply, int replySize, const char* word)
{
    if (!m_bOpen || replySize < 2)
        return 0x10000;
    Purge();
    devicelink::ReplyShape shape = devicelink::ShapeOfRequest(request, static_cast<size_t>(count));
    devicelink::ReplyAssembler::Rules rules;
    // The serial reply is every byte of a frame from its "<" to its first
    // ">": no data blocks, and a later "<" (in a scene name) is kept.
    rules.dataBlocks = false;
    rules.restartAtOpen = false;
    // As on the network link, the reply is the frame that answers this
    // request: its word (the sender's, or the one at the request's head,
    // which a bare status frame may answer), its address and the argument
    // its word repeats. The purge above drops what waited; a reply that
    // comes late or twice arrives during a later exchange, and taken as
    // that exchange's reply it put every following one a reply behind.
    size_t length = static_cast<size_t>(count);
    if (word && *word) {
        rules.head = devicelink::HeadOfRequest(request, length, word);
    } else {
        rules.head = devicelink::HeadOfRequest(request, length);
        rules.bareStatus = true;
    }
    // The peer decides how many stale frames come: the log hears of them
    // at most once a second, counted.
    rules.onStale = [](std::string_view frame, void* context) {
        auto* log = static_cast<devicelink::PeerLogLimit*>(context);
        if (!log->Note())
            return;
        std::string line = log->Line("stale reply dropped: ", frame);
        GetLogManager()->WriteLog(line.data(), static_cast<int>(line.size()));
    };
    rules.staleContext = &m_staleLog;
    devicelink::ReplyAssembler assembler(shape, reply, static_cast<size_t>(replySize - 1), rules);
    Write(request, count);
    Sleep(2);
    int pauses = 0;
    for (;;) {
        char chunk[kPollReadSize];
        int received = Read(chunk, std::min(kPollReadSize, replySize - 1));
        if (received > 0) {
            auto progress = assembler.Feed(chunk, static_cast<size_t>(received));
            if (progress == devicelink::ReplyAssembler::Progress::Complete)
                return static_cast<int>(assembler.Length());
            if (progress == devicelink::ReplyAssembler::Progress::Overflow)
                return 0x10000;
        }
        bool fast = m_fastPoll && m_fastPoll->load() != 0;
        Sleep(fast ? 10 : 25);
        if (++pauses >= (fast ? 21 : 201))
            return 0x10000;
    }
}

int CSerialPort::TransactBinary(const char* request, int count, char* reply, int replySize)
{
    return Transact(request, count, reply, replySize);
}
