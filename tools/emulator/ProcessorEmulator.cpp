// ProcessorEmulator.cpp: the TCP, UDP and serial transports of the emulated
// processor over Winsock and the Win32 comm API.
#include "tools/emulator/ProcessorEmulator.h"

#include "tools/emulator/DeviceDescription.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "platform/core/Wine.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace emulator {

namespace {

DeviceState DefaultDevice()
{
    DeviceState state;
    PresetDevice("wall2x2-blank", state);
    return state;
}

std::string SocketError(const char* what)
{
    return std::string(what) + " failed with " + std::to_string(WSAGetLastError());
}

bool ContainsFrameStart(const char* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        if (bytes[i] == '<')
            return true;
    return false;
}

// Threads wait in slices this long, so that Stop and DropConnections are
// noticed quickly without touching a socket another thread is using.
const int kSliceMs = 50;

// A receive on the datagram socket returns after at most one slice: the
// thread reads at once, without a select before each read (under Wine every socket
// call is a round trip to the wineserver), and still notices Stop.
void ReceiveInSlices(SOCKET socket)
{
    DWORD slice = kSliceMs;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&slice), sizeof slice);
}

bool ReadableWithin(SOCKET socket, int ms)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval timeout{ms / 1000, (ms % 1000) * 1000};
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

using Clock = std::chrono::steady_clock;

int MillisLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}


// Binds the listening socket. The UDP turn (a named mutex) is one Wine
// prefix's: a test on another seat, with a prefix of its own, may still
// hold the shared UDP address's TCP port for the moment its own test takes
// to end, so an emulator holding the turn waits up to a minute for it.
bool BindTcp(SOCKET tcp, const sockaddr_in& local, bool sharedAddress)
{
    const ULONGLONG giveUp = ::GetTickCount64() + (sharedAddress ? 60000 : 0);
    for (;;) {
        if (bind(tcp, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
            return true;
        if (WSAGetLastError() != WSAEADDRINUSE || ::GetTickCount64() >= giveUp)
            return false;
        ::Sleep(100);
    }
}

} // namespace

// Only the connection's own thread touches its socket; others ask it to
// drop the connection through the flag.
struct ProcessorEmulator::Connection {
    SOCKET socket = INVALID_SOCKET;
    int number = 0;
    std::thread thread;
    std::atomic<bool> dropRequested{false};
    std::atomic<bool> finished{false};
};

// Where one request's reply goes, and how the processor notices that the
// other side already sent its next request.
class ProcessorEmulator::Channel {
public:
    Channel(Transport transport, int number) : transport(transport), number(number) {}
    virtual ~Channel() = default;
    virtual bool Send(const std::string& bytes) = 0;
    // Waits at most waitMs; true as soon as another request is waiting to
    // be read (a "<" among the pending bytes).
    virtual bool RequestWaiting(int waitMs) = 0;

    const Transport transport;
    const int number;
};

// A connection's socket reports to an auto-reset event (WSAEventSelect:
// read, write, close), and its thread waits on that event, a slice at a
// time, before it reads: a wait and a read cost four wineserver round trips
// where a blocking receive on an accepted socket costs six under Wine.
class ProcessorEmulator::TcpChannel : public Channel {
public:
    TcpChannel(SOCKET socket, int number, HANDLE ready)
        : Channel(Transport::Tcp, number), m_socket(socket), m_ready(ready)
    {
    }

    bool Send(const std::string& bytes) override
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            int n = send(m_socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
                return false;
            // No room: wait until there is; the wait may take the signal of
            // bytes that arrive meanwhile, so the next read looks first.
            m_signalTaken = true;
            if (WaitForSingleObject(m_ready, kSendWaitMs) != WAIT_OBJECT_0)
                return false;
        }
        return true;
    }

    // Waits a slice for the socket to report; true when a read should be
    // tried (also when a send's wait may have taken the signal).
    bool ReadMayFindBytes()
    {
        if (m_signalTaken) {
            m_signalTaken = false;
            return true;
        }
        return WaitForSingleObject(m_ready, kSliceMs) == WAIT_OBJECT_0;
    }

    bool RequestWaiting(int waitMs) override
    {
        if (!ReadableWithin(m_socket, waitMs))
            return false;
        char peek[4096];
        int n = recv(m_socket, peek, sizeof peek, MSG_PEEK);
        if (n > 0 && ContainsFrameStart(peek, n))
            return true;
        Sleep(static_cast<DWORD>(waitMs));  // readable but no request: just wait
        return false;
    }

private:
    // A peer that reads nothing for this long is given up.
    static constexpr DWORD kSendWaitMs = 60000;

    SOCKET m_socket;
    HANDLE m_ready;
    bool m_signalTaken = true;  // bytes may have come before the event was set up
};

class ProcessorEmulator::UdpChannel : public Channel {
public:
    UdpChannel(SOCKET socket, const sockaddr_in& peer, int number)
        : Channel(Transport::Udp, number), m_socket(socket), m_peer(peer)
    {
    }

    bool Send(const std::string& bytes) override
    {
        return sendto(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0,
                      reinterpret_cast<const sockaddr*>(&m_peer), sizeof m_peer) == static_cast<int>(bytes.size());
    }

    bool RequestWaiting(int waitMs) override
    {
        if (!ReadableWithin(m_socket, waitMs))
            return false;
        static thread_local char peek[65536];
        sockaddr_in from{};
        int fromLength = sizeof from;
        int n = recvfrom(m_socket, peek, sizeof peek, MSG_PEEK, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n > 0 && from.sin_addr.s_addr == m_peer.sin_addr.s_addr && from.sin_port == m_peer.sin_port &&
            ContainsFrameStart(peek, n))
            return true;
        Sleep(static_cast<DWORD>(waitMs));
        return false;
    }

private:
    SOCKET m_socket;
    sockaddr_in m_peer;
};

class ProcessorEmulator::SerialChannel : public Channel {
public:
    SerialChannel(HANDLE handle, int number) : Channel(Transport::Serial, number), m_handle(handle) {}

    bool Send(const std::string& bytes) override
    {
        DWORD written = 0;
        return WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }

    // A serial line cannot be peeked: any byte waiting counts.
    bool RequestWaiting(int waitMs) override
    {
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            DWORD errors = 0;
            COMSTAT status{};
            if (ClearCommError(m_handle, &errors, &status) && status.cbInQue > 0)
                return true;
            int left = MillisLeft(deadline);
            if (left == 0)
                return false;
            Sleep(static_cast<DWORD>(left < 5 ? left : 5));
        }
    }

private:
    HANDLE m_handle;
};

ProcessorEmulator::ProcessorEmulator() : ProcessorEmulator(DefaultDevice()) {}

ProcessorEmulator::ProcessorEmulator(DeviceState initial)
    : DeviceEngine(std::move(initial)), m_listenSocket(INVALID_SOCKET)
{
    WSADATA data;
    m_winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

ProcessorEmulator::~ProcessorEmulator()
{
    Stop();
    if (m_winsock)
        WSACleanup();
}

void ProcessorEmulator::Fail(const std::string& why)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_lastError = why;
}

std::string ProcessorEmulator::LastError() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_lastError;
}

bool ProcessorEmulator::Listen(const std::string& address, ListenMode mode, unsigned short port)
{
    if (m_listenSocket != INVALID_SOCKET) {
        Fail("already listening");
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        Fail("not an IPv4 address: " + address);
        return false;
    }
    m_stopping = false;
    if (mode == ListenMode::TcpAndUdp) {
        // The UDP side first: under Wine it waits for the machine's turn,
        // which then covers the TCP port too (tests that need UDP share
        // one address, see kUdpDeviceAddress).
        std::promise<std::string> bound;
        std::future<std::string> outcome = bound.get_future();
        m_udpThread = std::thread(&ProcessorEmulator::UdpLoop, this, static_cast<uint32_t>(local.sin_addr.s_addr),
                                  port, &bound);
        std::string failure = outcome.get();
        if (!failure.empty()) {
            m_udpThread.join();
            Fail(failure + " on " + address + ":" + std::to_string(port));
            return false;
        }
    }
    SOCKET tcp = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const char* step = nullptr;
    if (tcp == INVALID_SOCKET)
        step = "socket";
    else if (!BindTcp(tcp, local, mode == ListenMode::TcpAndUdp))
        step = "TCP bind";
    else if (listen(tcp, SOMAXCONN) != 0)
        step = "listen";
    if (step) {
        Fail(SocketError(step) + " on " + address + ":" + std::to_string(port));
        if (tcp != INVALID_SOCKET)
            closesocket(tcp);
        if (m_udpThread.joinable()) {
            m_stopping = true;
            m_udpThread.join();
        }
        return false;
    }
    m_listenSocket = tcp;
    m_acceptThread = std::thread(&ProcessorEmulator::AcceptLoop, this);
    return true;
}

bool ProcessorEmulator::OpenSerial(const std::string& path, unsigned long baud)
{
    std::string device = path.rfind("\\\\.\\", 0) == 0 ? path : "\\\\.\\" + path;
    HANDLE handle = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Fail("cannot open " + device + " (error " + std::to_string(GetLastError()) + ")");
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 10;
    timeouts.ReadTotalTimeoutConstant = 50;
    bool ok = GetCommState(handle, &dcb);
    if (ok) {
        dcb.BaudRate = baud;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fOutX = dcb.fInX = FALSE;
        dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        ok = SetCommState(handle, &dcb) && SetCommTimeouts(handle, &timeouts);
    }
    if (!ok) {
        Fail("cannot set up " + device + " (error " + std::to_string(GetLastError()) + ")");
        CloseHandle(handle);
        return false;
    }
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    m_stopping = false;
    int number = NewConnectionNumber(Transport::Serial);
    m_serialHandles.push_back(handle);
    m_serialThreads.emplace_back(&ProcessorEmulator::SerialLoop, this, handle, number);
    return true;
}

void ProcessorEmulator::Stop()
{
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listenSocket != INVALID_SOCKET) {
        closesocket(m_listenSocket);
        m_listenSocket = INVALID_SOCKET;
    }
    if (m_udpThread.joinable())
        m_udpThread.join();  // it closes its socket and gives up its turn
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_connectionsMutex);
        connections.swap(m_connections);
    }
    for (auto& connection : connections)
        if (connection->thread.joinable())
            connection->thread.join();
    for (std::thread& thread : m_serialThreads)
        thread.join();
    m_serialThreads.clear();
    for (void* handle : m_serialHandles)
        CloseHandle(handle);
    m_serialHandles.clear();
}

void ProcessorEmulator::DropConnections()
{
    std::lock_guard<std::mutex> lock(m_connectionsMutex);
    for (auto& connection : m_connections)
        connection->dropRequested = true;
}

int ProcessorEmulator::OpenConnections() const
{
    std::lock_guard<std::mutex> lock(m_connectionsMutex);
    int open = 0;
    for (const auto& connection : m_connections)
        open += !connection->finished;
    return open;
}

void ProcessorEmulator::AcceptLoop()
{
    while (!m_stopping) {
        if (!ReadableWithin(m_listenSocket, kSliceMs))
            continue;
        SOCKET client = accept(m_listenSocket, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        BOOL noDelay = TRUE;  // reply pieces leave as separate segments
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        ++m_accepted;
        auto connection = std::make_unique<Connection>();
        connection->socket = client;
        connection->number = NewConnectionNumber(Transport::Tcp);
        Connection* raw = connection.get();
        std::lock_guard<std::mutex> lock(m_connectionsMutex);
        m_connections.push_back(std::move(connection));
        raw->thread = std::thread(&ProcessorEmulator::ConnectionLoop, this, raw);
    }
}

void ProcessorEmulator::ConnectionLoop(Connection* connection)
{
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    bool open = ready && WSAEventSelect(connection->socket, ready, FD_READ | FD_WRITE | FD_CLOSE) == 0;
    TcpChannel channel(connection->socket, connection->number, ready);
    std::string greeting = Greeting();
    open = open && (greeting.empty() || channel.Send(greeting));
    RequestScanner scanner;
    char buffer[8192];
    while (open && !m_stopping && !connection->dropRequested) {
        if (!channel.ReadMayFindBytes())
            continue;
        int n = recv(connection->socket, buffer, sizeof buffer, 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;  // woken by room to write
        if (n <= 0)
            break;
        std::vector<ScanEvent> events = scanner.Feed(std::string_view(buffer, static_cast<size_t>(n)));
        for (ScanEvent& event : scanner.EndOfRead(!scanner.InFrame()))
            events.push_back(std::move(event));
        open = Answer(channel, events, scanner);
    }
    shutdown(connection->socket, SD_BOTH);
    closesocket(connection->socket);
    if (ready)
        CloseHandle(ready);
    connection->finished = true;
}

void ProcessorEmulator::UdpLoop(uint32_t address, unsigned short port, std::promise<std::string>* bound)
{
    // Under Wine the UDP side is one machine-wide resource (see Listen); the
    // mutex is held by this thread for as long as it answers.
    HANDLE machineLock = nullptr;
    if (RunningUnderWine()) {
        std::wstring name = L"OrvantaEmulatorUdp" + std::to_wstring(port);
        machineLock = CreateMutexW(nullptr, FALSE, name.c_str());
        DWORD waited = machineLock ? WaitForSingleObject(machineLock, 120000) : WAIT_FAILED;
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            if (machineLock)
                CloseHandle(machineLock);
            bound->set_value("no turn for the UDP port within 120 s");
            return;
        }
    }
    auto release = [&] {
        if (machineLock) {
            ReleaseMutex(machineLock);
            CloseHandle(machineLock);
        }
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = address;
    SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (udp == INVALID_SOCKET || bind(udp, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::string failure = SocketError("UDP bind");
        if (udp != INVALID_SOCKET)
            closesocket(udp);
        release();
        bound->set_value(failure);
        return;
    }
    bound->set_value("");

    std::map<std::pair<ULONG, USHORT>, int> peers;
    std::vector<char> buffer(65536);
    ReceiveInSlices(udp);
    while (!m_stopping) {
        sockaddr_in from{};
        int fromLength = sizeof from;
        int n = recvfrom(udp, buffer.data(), static_cast<int>(buffer.size()), 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0)
            continue;  // the slice ended, or a port-unreachable report for an earlier reply
        m_udpPeerAddress = from.sin_addr.s_addr;
        m_udpPeerPort = ntohs(from.sin_port);
        auto key = std::make_pair(from.sin_addr.s_addr, from.sin_port);
        auto peer = peers.find(key);
        if (peer == peers.end())
            peer = peers.emplace(key, NewConnectionNumber(Transport::Udp)).first;
        UdpChannel channel(udp, from, peer->second);
        RequestScanner scanner;
        std::vector<ScanEvent> events = scanner.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
        for (ScanEvent& event : scanner.EndOfDatagram())
            events.push_back(std::move(event));
        Answer(channel, events, scanner);
    }
    closesocket(udp);
    release();
}

void ProcessorEmulator::SerialLoop(void* handle, int number)
{
    SerialChannel channel(handle, number);
    RequestScanner scanner;
    char buffer[4096];
    while (!m_stopping) {
        DWORD n = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) {
            Sleep(20);
            continue;
        }
        if (n == 0)
            continue;
        std::vector<ScanEvent> events = scanner.Feed(std::string_view(buffer, n));
        for (ScanEvent& event : scanner.EndOfRead(!scanner.InFrame()))
            events.push_back(std::move(event));
        Answer(channel, events, scanner);
    }
}

bool ProcessorEmulator::Answer(Channel& channel, std::vector<ScanEvent>& events, const RequestScanner& scanner)
{
    for (size_t i = 0; i < events.size(); ++i) {
        ScanEvent& event = events[i];
        if (event.kind != ScanEvent::Frame) {
            RecordUnanswered(event, channel.transport, channel.number);
            continue;
        }
        Response response = Process(event.frame, channel.transport, channel.number);
        bool flagged = false;
        auto flag = [&](const std::string& detail) {
            RecordInterleave(channel.transport, channel.number, event.frame.word, detail);
            flagged = true;
        };
        if (response.SendsSomething()) {
            for (size_t j = i + 1; j < events.size() && !flagged; ++j)
                if (events[j].kind != ScanEvent::Noise)
                    flag("the next request arrived with this one: " + events[j].bytes);
            if (!flagged && scanner.InFrame())
                flag("the next request had begun: " + scanner.Pending());
        }
        for (const Emission& piece : response.pieces) {
            if (piece.delayBeforeMs <= 0 && !m_stopping) {
                // Due at once: sent without looking for a request that came
                // since the read (a socket call per reply); a controller
                // that does not wait shows in the same read.
                if (!channel.Send(piece.bytes))
                    return false;
                ++m_piecesSent;
                continue;
            }
            Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(piece.delayBeforeMs);
            for (;;) {
                int slice = std::min(MillisLeft(deadline), kSliceMs);
                if (m_stopping)
                    return false;
                if (flagged)
                    Sleep(static_cast<DWORD>(slice));
                else if (channel.RequestWaiting(slice))
                    flag("a request arrived before the reply was sent");
                if (MillisLeft(deadline) == 0)
                    break;
            }
            if (!channel.Send(piece.bytes))
                return false;
            ++m_piecesSent;
        }
        if (response.close)
            return false;
    }
    return true;
}

} // namespace emulator
