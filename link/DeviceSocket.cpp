// DeviceSocket.cpp: CDeviceSocket, the network form of the device link.
#include <winsock2.h>  // before every other Windows header

#include "link/DeviceSocket.h"

#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "link/LinkLock.h"
#include "link/LinkState.h"
#include "link/PeerLogLimit.h"
#include "link/ReplyAssembler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr DWORD kConnectWaitMs = 300;
constexpr DWORD kGreetingPauseMs = 500;
constexpr int kGreetingSize = 1024;
// "超时跳出" (timed out, gave up) in GBK, as the log has always carried it.
constexpr char kTimeoutLogLine[] = "\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6";
constexpr char kOverflowLogLine[] = "reply longer than its buffer, link closed";
// At most this much that waits before a request is dropped unread; a peer
// that sends without end is left to the exchange's own time-out.
constexpr int kMostDroppedBeforeRequest = 64 * 1024;
// At most this many datagrams are dropped before a request (a sender that
// never stops is left to the exchange's own time-out).
constexpr int kMostDatagramsDroppedBeforeRequest = 64;

void WriteLog(std::string_view text)
{
    GetLogManager()->WriteLog(text.data(), static_cast<int>(text.size()));
}

// "a.b.c.d:port" of an IPv4 socket address.
std::string AddressOf(const sockaddr_in& address)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&address.sin_addr.s_addr);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3],
                  static_cast<unsigned>(ntohs(address.sin_port)));
    return text;
}

bool RequestContains(const char* request, int count, std::string_view word)
{
    return std::string_view(request, static_cast<size_t>(count)).find(word) != std::string_view::npos;
}

void SetSocketTimeout(SOCKET s, int option, DWORD milliseconds, bool& ok)
{
    if (setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds) != 0)
        ok = false;
}

// The reply is the frame that carries the request's address and word: the
// sender's word, or the word at the head of the request (which may then be
// answered by a bare status frame); where the word's reply repeats the
// request's first argument, that too. A stale frame of the same word,
// address and argument that arrives after the request went out cannot be
// told from the reply: the protocol carries no sequence numbers (what
// arrived before is dropped unread, see DropWaitingBytes). Stale frames
// are logged through "staleLog": the peer decides how many come.
devicelink::ReplyAssembler::Rules ReplyRules(const char* request, int count, const char* word,
                                             devicelink::PeerLogLimit* staleLog)
{
    devicelink::ReplyAssembler::Rules rules;
    size_t length = static_cast<size_t>(count);
    if (word && *word) {
        rules.head = devicelink::HeadOfRequest(request, length, word);
    } else {
        rules.head = devicelink::HeadOfRequest(request, length);
        rules.bareStatus = true;
    }
    rules.onStale = [](std::string_view frame, void* context) {
        auto* log = static_cast<devicelink::PeerLogLimit*>(context);
        if (log->Note())
            WriteLog(log->Line("stale reply dropped: ", frame));
    };
    rules.staleContext = staleLog;
    return rules;
}

} // namespace

CDeviceSocket::CDeviceSocket()
    : m_socket(INVALID_SOCKET), m_peer{}, m_bOpen(0), m_bUdp(0), m_streamBesideUdp(INVALID_SOCKET),
      m_winsockStarts(0), m_receiveTimeout(0)
{
}

CDeviceSocket::~CDeviceSocket()
{
    Close();
    if (m_readDone)
        ::CloseHandle(m_readDone);
}

bool CDeviceSocket::StartWinsock()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    if (data.wVersion != MAKEWORD(2, 2)) {
        WSACleanup();
        return false;
    }
    ++m_winsockStarts;
    return true;
}

void CDeviceSocket::StopWinsock()
{
    if (m_winsockStarts > 0) {
        --m_winsockStarts;
        WSACleanup();
    }
}

void CDeviceSocket::FillPeer()
{
    m_peer = {};
    m_peer.sin_family = AF_INET;
    m_peer.sin_port = htons(kDevicePort);
    m_peer.sin_addr.s_addr = inet_addr(CStringA(m_address));
}

void CDeviceSocket::SetReceiveTimeout(DWORD milliseconds)
{
    // Every exchange asks for its time-out; only a change costs a call.
    if (m_receiveTimeout == milliseconds)
        return;
    bool ok = true;
    SetSocketTimeout(m_socket, SO_RCVTIMEO, milliseconds, ok);
    m_receiveTimeout = ok ? milliseconds : 0;
}

int CDeviceSocket::Connect()
{
    return ConnectWith(kSocketTimeout, nullptr);
}

int CDeviceSocket::ConnectQuick(char* greeting)
{
    return ConnectWith(200, greeting);
}

void CDeviceSocket::SetBlocking(SOCKET s, bool blocking)
{
    u_long nonBlocking = blocking ? 0 : 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
}

SOCKET CDeviceSocket::ConnectStream(const sockaddr_in& peer, DWORD timeoutMs)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return INVALID_SOCKET;
    bool ok = true;
    SetSocketTimeout(s, SO_SNDTIMEO, timeoutMs, ok);
    SetSocketTimeout(s, SO_RCVTIMEO, timeoutMs, ok);
    bool connected = false;
    if (ok) {
        SetBlocking(s, false);
        connected = connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
        if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
            fd_set writable;
            FD_ZERO(&writable);
            FD_SET(s, &writable);
            timeval wait = {0, static_cast<long>(kConnectWaitMs * 1000)};
            if (select(0, nullptr, &writable, nullptr, &wait) == 1) {
                int error = -1;
                int length = sizeof error;
                connected = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0
                    && error == 0;
            }
        }
    }
    if (!connected) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// The connect of both forms: "greeting" null is the main link's form.
int CDeviceSocket::ConnectWith(DWORD socketTimeout, char* greeting)
{
    Close();  // a new connection replaces the old one rather than leaking it
    if (!StartWinsock())
        return 0;
    FillPeer();
    m_socket = ConnectStream(m_peer, socketTimeout);
    m_receiveTimeout = socketTimeout;
    if (m_socket != INVALID_SOCKET) {
        m_bOpen = 1;
        WriteLog("connect success");
        if (greeting) {
            SetReceiveTimeout(kReplyTimeout);
            SetBlocking(m_socket, true);
            recv(m_socket, greeting, kGreetingSize, 0);
            WriteLog("connect over");
        } else {
            Sleep(kGreetingPauseMs);
            char discarded[kGreetingSize];
            recv(m_socket, discarded, sizeof discarded, 0);
        }
        SetBlocking(m_socket, true);
    }
    if (!m_bOpen)
        Close();  // a connection that was not made keeps no socket and no start-up
    return m_bOpen;
}

int CDeviceSocket::OpenUdp()
{
    if (!StartWinsock())
        return 0;
    SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (udp == INVALID_SOCKET) {
        StopWinsock();
        return 0;
    }
    if (m_socket != INVALID_SOCKET) {
        if (m_streamBesideUdp != INVALID_SOCKET)
            closesocket(m_streamBesideUdp);
        m_streamBesideUdp = m_socket;
    }
    ForgetStreamRead();  // what the stream took in is no reply to a datagram
    m_socket = udp;
    m_datagramSocket = true;
    m_receiveTimeout = 0;  // none set on the new socket yet
    FillPeer();
    m_bOpen = 1;
    return 1;
}

int CDeviceSocket::Close()
{
    ForgetStreamRead();
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    if (m_streamBesideUdp != INVALID_SOCKET)
        closesocket(m_streamBesideUdp);
    m_socket = INVALID_SOCKET;
    m_datagramSocket = false;
    m_streamBesideUdp = INVALID_SOCKET;
    m_bOpen = 0;
    while (m_winsockStarts > 0)
        StopWinsock();
    return 1;
}

// Whatever waits on the socket before a request goes out answers nothing
// still to come: a duplicated, late or foreign reply. Read with the next
// reply, a duplicate of the same word and address was taken for it, and
// every later exchange of that word stayed one reply behind; dropped here,
// a duplicate costs at most the one exchange it arrives in. On the stream
// the read that is to carry the reply is posted first: one that completes
// at once found waiting bytes, and one that waits costs the exchange no
// call of its own (its read was to be made anyway), where any question of
// what waits would cost one more trip to the system (under Wine a round
// trip to the server, some fifteen per cent of an exchange). A datagram
// socket asks select, which also sees an empty datagram (read, it ends
// the drop).
bool CDeviceSocket::BytesWait()
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_socket, &readable);
    timeval now = {0, 0};
    return select(0, &readable, nullptr, nullptr, &now) == 1;
}

void CDeviceSocket::DropWaitingBytes()
{
    if (!m_bUdp) {
        DropWaitingStreamBytes();
        return;
    }
    char chunk[kReadSize];
    int datagrams = 0;
    for (int dropped = 0; dropped < kMostDroppedBeforeRequest && datagrams < kMostDatagramsDroppedBeforeRequest;
         ++datagrams) {
        if (!BytesWait())
            return;
        int received = ReceiveDatagram(chunk, sizeof chunk);
        if (received == kDatagramDropped)
            continue;  // no answer of the processor: counted and dropped
        if (received <= 0)
            return;  // a failed link: the exchange finds out
        NoteStaleBytes(std::string_view(chunk, static_cast<size_t>(received)));
        dropped += received;
    }
}

// The stream's drop: bytes a read took in and nobody took (after a reply,
// or after a deadline) go first; then reads are posted until one waits.
// A closed or failed stream is left for the exchange to find out.
void CDeviceSocket::DropWaitingStreamBytes()
{
    for (int dropped = 0; dropped < kMostDroppedBeforeRequest;) {
        if (m_readState == ReadState::Idle)
            PostStreamRead();
        if (m_readState != ReadState::Bytes)
            return;
        dropped += m_readEnd - m_readStart;
        DropReadBytes();
    }
}

void CDeviceSocket::DropReadBytes()
{
    NoteStaleBytes(std::string_view(m_readBuffer + m_readStart, static_cast<size_t>(m_readEnd - m_readStart)));
    m_readState = ReadState::Idle;
}

// Posts a read of the stream into m_readBuffer: Posted while it waits for
// bytes, else what it completed with at once.
void CDeviceSocket::PostStreamRead()
{
    // The event is made at the first read, not with the link object (made
    // at start-up, often never connected).
    if (!m_readDone)
        m_readDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_readDone) {  // no event to wait on: no read can end by its deadline
        m_readState = ReadState::Failed;
        return;
    }
    m_read = {};
    m_read.hEvent = m_readDone;
    m_read.Internal = STATUS_PENDING;
    WSABUF buffer = {static_cast<ULONG>(kReadSize), m_readBuffer};
    DWORD flags = 0;
    if (WSARecv(m_socket, &buffer, 1, nullptr, &flags, &m_read, nullptr) == 0 || WSAGetLastError() == WSA_IO_PENDING) {
        m_readState = ReadState::Posted;
        TakeStreamRead();
        return;
    }
    m_readState = ReadState::Failed;
}

// A posted read that has completed becomes its bytes, or the stream's end.
void CDeviceSocket::TakeStreamRead()
{
    if (m_readState != ReadState::Posted || !HasOverlappedIoCompleted(&m_read))
        return;
    DWORD got = 0;
    DWORD flags = 0;
    if (!WSAGetOverlappedResult(m_socket, reinterpret_cast<LPWSAOVERLAPPED>(&m_read), &got, FALSE, &flags)) {
        // A read cancelled at its deadline took nothing in; any other
        // failure is the stream's.
        m_readState = WSAGetLastError() == WSA_OPERATION_ABORTED ? ReadState::Idle : ReadState::Failed;
        return;
    }
    m_readStart = 0;
    m_readEnd = static_cast<int>(got);
    m_readState = got > 0 ? ReadState::Bytes : ReadState::Closed;
}

// Waits for the posted read until the deadline; one still under way then
// is cancelled (bytes it took in meanwhile are kept, and dropped before the
// next request).
void CDeviceSocket::EndStreamRead(ULONGLONG deadline)
{
    for (;;) {
        TakeStreamRead();
        if (m_readState != ReadState::Posted)
            return;
        ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        ::WaitForSingleObject(m_readDone, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1)));
    }
    CancelStreamRead();
    TakeStreamRead();
}

// Cancels the posted read and waits until it has ended: the kernel writes
// into this object's buffer until then.
void CDeviceSocket::CancelStreamRead()
{
    ::CancelIoEx(reinterpret_cast<HANDLE>(m_socket), &m_read);
    DWORD got = 0;
    DWORD flags = 0;
    WSAGetOverlappedResult(m_socket, reinterpret_cast<LPWSAOVERLAPPED>(&m_read), &got, TRUE, &flags);
}

// A read still posted when the stream goes (it cannot be, between
// exchanges) is cancelled; kept bytes go with the stream.
void CDeviceSocket::ForgetStreamRead()
{
    if (m_readState == ReadState::Posted && m_socket != INVALID_SOCKET)
        CancelStreamRead();
    m_readState = ReadState::Idle;
}

// One read of the stream that ends by the deadline: bytes kept from the
// last read first, else the posted read's (posted now if none is); 0 once
// the deadline has passed or the peer closed the stream, -1 on a failure.
int CDeviceSocket::ReceiveStream(ULONGLONG deadline, char* buffer, int size)
{
    if (GetTickCount64() >= deadline) {
        EndStreamRead(deadline);  // a read still posted is cancelled: none outlives its exchange
        return 0;
    }
    if (m_readState == ReadState::Idle)
        PostStreamRead();
    if (m_readState == ReadState::Posted)
        EndStreamRead(deadline);
    switch (m_readState) {
    case ReadState::Bytes: {
        int count = std::min(size, m_readEnd - m_readStart);
        std::memcpy(buffer, m_readBuffer + m_readStart, static_cast<size_t>(count));
        m_readStart += count;
        if (m_readStart == m_readEnd)
            m_readState = ReadState::Idle;
        return count;
    }
    case ReadState::Closed:
        return 0;
    case ReadState::Failed:
        return -1;
    default:
        return 0;  // the deadline passed
    }
}

bool CDeviceSocket::SendRequest(const char* request, int count, SendMode mode)
{
    DropWaitingBytes();
    m_strangerAnswered = false;  // counts from this request on
    if (SendBytes(request, count, mode))
        return true;
    ForgetStreamRead();  // the read posted for the reply waits for nothing
    return false;
}

bool CDeviceSocket::SendBytes(const char* request, int count, SendMode mode)
{
    if (m_bUdp)
        return sendto(m_socket, request, count, 0, reinterpret_cast<const sockaddr*>(&m_peer), sizeof m_peer)
            != SOCKET_ERROR;
    if (mode == SendMode::Once)
        return send(m_socket, request, count, 0) != SOCKET_ERROR;
    int sent = 0;
    while (sent < count) {
        if (mode == SendMode::WholeLogged) {
            std::string hex;
            hex.reserve(static_cast<size_t>(count) * 5);
            char item[8];
            for (int i = 0; i < count; ++i) {
                std::snprintf(item, sizeof item, "0x%02X,", static_cast<unsigned char>(request[i]));
                hex += item;
            }
            WriteLog(hex);
        }
        int result = send(m_socket, request + sent, count - sent, 0);
        if (result == SOCKET_ERROR)
            return false;
        sent += result;
    }
    return true;
}

// One datagram: its length when the processor sent it (from its address
// and port), kDatagramDropped for one that is no answer, -1 when the read
// failed (its time-out too). A datagram from anywhere else (another host,
// another port) is dropped: taken as the reply, a stranger's datagram once
// passed as the processor's answer. One larger than the read (the rest of
// it is lost) or empty is one bad datagram, not a failed link.
int CDeviceSocket::ReceiveDatagram(char* buffer, int size)
{
    // The UDP flag outlives the datagram socket: a later TCP connection
    // reads its stream by the same calls.
    if (!m_datagramSocket)
        return recv(m_socket, buffer, size, 0);
    sockaddr_in from = {};
    int fromLength = sizeof from;
    int received = recvfrom(m_socket, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEMSGSIZE)
            return -1;
        NoteDroppedDatagram(from, "larger than a read");
        return kDatagramDropped;
    }
    if (fromLength < static_cast<int>(sizeof from) || from.sin_family != AF_INET
        || from.sin_addr.s_addr != m_peer.sin_addr.s_addr || from.sin_port != m_peer.sin_port) {
        NoteDroppedDatagram(from, "not from the processor");
        if (fromLength >= static_cast<int>(sizeof from) && from.sin_family == AF_INET) {
            m_strangerAnswered = true;
            m_stranger = from;
        }
        return kDatagramDropped;
    }
    if (received == 0) {
        NoteDroppedDatagram(from, "empty");
        return kDatagramDropped;
    }
    return received;
}

// Bytes that waited before a request (stale frames, late replies): the
// log hears of them as of stale frames in a reply.
void CDeviceSocket::NoteStaleBytes(std::string_view bytes)
{
    if (m_staleLog.Note())
        WriteLog(m_staleLog.Line("stale reply dropped before the request: ", bytes));
}

// Counts a dropped datagram; the log hears of one at most once per
// interval, with what was dropped since the last line.
void CDeviceSocket::NoteDroppedDatagram(const sockaddr_in& from, const char* why)
{
    if (!m_datagramLog.Note())
        return;
    const unsigned char* address = reinterpret_cast<const unsigned char*>(&from.sin_addr.s_addr);
    char line[160];
    int length = std::snprintf(line, sizeof line,
                               "datagram dropped (%s): from %u.%u.%u.%u:%u; %llu dropped since the last such line",
                               why, address[0], address[1], address[2], address[3],
                               static_cast<unsigned>(ntohs(from.sin_port)),
                               m_datagramLog.TakeSinceLastLine());
    WriteLog(std::string_view(line, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1))));
}

// One read that ends by the deadline: 0 once it has passed, else what the
// read gives. A datagram read's socket time-out never ends it before the
// deadline (a timed-out blocking read leaves a Windows socket in an
// undefined state: the exchange reads no more after one), and at most
// kTimeoutSlackMs after it. Within that slack the time-out the socket has
// is kept, so an exchange's first read mostly costs no socket call of its
// own: setting it is one more trip to the system per exchange.
int CDeviceSocket::ReceiveBefore(ULONGLONG deadline, char* buffer, int size)
{
    if (!m_bUdp)
        return ReceiveStream(deadline, buffer, size);
    for (;;) {
        ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return 0;
        DWORD left = static_cast<DWORD>(deadline - now);
        if (m_receiveTimeout == 0 || m_receiveTimeout < left || m_receiveTimeout > left + kTimeoutSlackMs)
            SetReceiveTimeout(left);
        int received = ReceiveDatagram(buffer, size);
        if (received != kDatagramDropped)
            return received;
    }
}

// A reply that did not come (or did not fit): the link goes down. Where
// datagrams came from another address or port meanwhile (a processor that
// answers from another address, behind a translating router), the log
// names it: dropped unread, they are why the exchange failed. The box is
// the link's usual one.
int CDeviceSocket::FailExchange(const char* logLine)
{
    WriteLog(logLine);
    if (m_bUdp && m_strangerAnswered)
        WriteLog("Datagrams came from " + AddressOf(m_stranger) + ", not from the processor's " + AddressOf(m_peer)
                 + ": they are not read as its replies.");
    m_strangerAnswered = false;
    Close();
    if (!m_bDeviceLink)
        return 0x10000;
    LinkState = 0;
    ShowLinkMessageBox(GetLinkOwnerWindow(), GetLanguageText("ConnectConfigDlg", "strMessBox9"), nullptr,
                       MB_ICONERROR);
    return 0x10000;
}

int CDeviceSocket::ExchangeFramed(const char* request, int count, char* reply, int replySize, const char* word,
                                  SendMode mode, bool boxOnSendFailure)
{
    if (!m_bOpen || replySize < 2)
        return 0x10000;
    devicelink::ReplyShape shape = devicelink::ShapeOfRequest(request, static_cast<size_t>(count));
    if (!SendRequest(request, count, mode)) {
        if (boxOnSendFailure && m_bDeviceLink)
            ShowLinkMessageBox(GetLinkOwnerWindow(), GetLanguageText("ConnectConfigDlg", "strMessBox9"), nullptr,
                               MB_OK);
        return 0x10000;
    }
    DWORD timeout = RequestContains(request, count, "SAVE") ? kSaveTimeout : kReplyTimeout;
    devicelink::ReplyAssembler assembler(shape, reply, static_cast<size_t>(replySize - 1),
                                         ReplyRules(request, count, word, &m_staleLog));
    // The exchange ends at its time-out counted from the request, whatever
    // arrives meanwhile: a peer that sends a noise byte every few seconds
    // (or stale frames) once held it, and the read-out behind it, for minutes.
    ULONGLONG deadline = GetTickCount64() + timeout;
    char chunk[kReadSize];
    for (;;) {
        int received = ReceiveBefore(deadline, chunk, std::min(kReadSize, replySize - 1));
        if (received <= 0)
            return FailExchange(kTimeoutLogLine);
        switch (assembler.Feed(chunk, static_cast<size_t>(received))) {
        case devicelink::ReplyAssembler::Progress::Complete:
            return static_cast<int>(assembler.Length());
        case devicelink::ReplyAssembler::Progress::Overflow:
            return FailExchange(kOverflowLogLine);
        case devicelink::ReplyAssembler::Progress::More:
            break;
        }
    }
}

int CDeviceSocket::Exchange(const char* request, int count, char* reply, int replySize, const char* word)
{
    return ExchangeFramed(request, count, reply, replySize, word, SendMode::Once, true);
}

int CDeviceSocket::ExchangeBytes(const char* request, int count, char* reply, int replySize)
{
    return ExchangeFramed(request, count, reply, replySize, nullptr, SendMode::Whole, false);
}

int CDeviceSocket::ExchangeBlock(const char* request, int count, char* reply, int replySize)
{
    return ExchangeFramed(request, count, reply, replySize, nullptr, SendMode::WholeLogged, false);
}

int CDeviceSocket::ExchangeSimple(const char* request, int count, char* reply, int replySize)
{
    if (!m_bOpen || replySize < 2)
        return 0;
    if (!SendRequest(request, count, SendMode::Once))
        return 0;
    bool longWait = RequestContains(request, count, "SAVE") || RequestContains(request, count, "SVBG");
    // Like the framed exchanges it ends at its time-out counted from the
    // request, whatever trickles in; and it reads on as soon as bytes come,
    // so a reply in several pieces is whole when its last piece is (a pause
    // between reads once cost a second per piece, and let a trickle hold
    // the link for four time-outs).
    ULONGLONG deadline = GetTickCount64() + (longWait ? kSaveTimeout : kReplyTimeout);
    if (devicelink::ShapeOfRequest(request, static_cast<size_t>(count)) != devicelink::ReplyShape::Ascii)
        return ReceiveSimple(deadline, reply, replySize);
    // A frame request: its reply is the frame that answers it (stale frames
    // read before it are dropped).
    devicelink::ReplyAssembler::Rules rules = ReplyRules(request, count, nullptr, &m_staleLog);
    rules.dataBlocks = false;
    devicelink::ReplyAssembler assembler(devicelink::ReplyShape::Ascii, reply, static_cast<size_t>(replySize - 1),
                                         std::move(rules));
    char chunk[kReadSize];
    for (;;) {
        int received = ReceiveBefore(deadline, chunk, std::min(kReadSize, replySize - 1));
        if (received <= 0)
            break;
        if (assembler.Feed(chunk, static_cast<size_t>(received)) != devicelink::ReplyAssembler::Progress::More)
            break;  // the reply, or as much of it as fits
    }
    return static_cast<int>(assembler.Length());
}

// The simple exchange of a request that is no ASCII frame: the reads are
// appended until a ">" is among the first 2048 bytes, 2048 bytes are
// stored, or the deadline has passed.
int CDeviceSocket::ReceiveSimple(ULONGLONG deadline, char* reply, int replySize)
{
    int stored = 0;
    int room = replySize - 1;
    for (;;) {
        int want = std::min(kReadSize, room - stored);
        if (want <= 0)
            break;
        int received = ReceiveBefore(deadline, reply + stored, want);
        if (received <= 0)
            break;
        stored += received;
        int head = std::min(stored, kReadSize);
        if (stored >= kReadSize || std::memchr(reply, '>', static_cast<size_t>(head)))
            break;
    }
    return stored;
}
