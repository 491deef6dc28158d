// DeviceSocket.h: CDeviceSocket, one network connection to a processor at
// TCP or UDP port 62452 — connect, send one request, assemble exactly one
// reply frame, close. A failed exchange takes the whole device link down.
// In UDP mode only datagrams from the processor's address and port are
// read as replies; any other datagram (another host, another port, larger
// than a read, empty) is dropped and counted, and leaves the link up.
// Lines the peer can cause (stale frames, dropped datagrams) reach the log
// at most once a second each, counted.
#pragma once

#include "link/PeerLogLimit.h"
#include "platform/core/CString.h"

#include <windows.h>  // also brings SOCKET and sockaddr_in (winsock.h)

#include <string_view>

inline constexpr unsigned short kDevicePort = 62452;

class CDeviceSocket {
public:
    // ---- Construction
    CDeviceSocket();
    ~CDeviceSocket();  // closes an open link
    CDeviceSocket(const CDeviceSocket&) = delete;
    CDeviceSocket& operator=(const CDeviceSocket&) = delete;

    // ---- Attributes
    // The device's IPv4 address in dotted text, set before connecting.
    void SetAddress(const CString& address) { m_address = address; }
    const CString& GetAddress() const { return m_address; }
    // 1 while the link is usable.
    int IsOpen() const { return m_bOpen; }
    // 1 when requests and replies travel as datagrams (set once the UDP
    // socket exists; kept, since a datagram call on a connected stream
    // behaves as a stream call).
    int IsUdp() const { return m_bUdp; }
    void SetUdp(int udp) { m_bUdp = udp; }
    // 1 (the default) for the device link, whose failed exchange takes the
    // whole link down and tells the operator; 0 for a link that probes
    // other hosts (discovery): its failure only closes it.
    void SetDeviceLink(int deviceLink) { m_bDeviceLink = deviceLink; }

    // ---- Operations
    // TCP connection within 300 ms; on success "connect success" is logged
    // and the greeting of the next 500 ms is read and dropped. 1 or 0.
    int Connect();
    // The same with 200 ms socket time-outs; the greeting (up to 1024
    // bytes) is waited for, up to 6 s, into "greeting". 1 or 0.
    int ConnectQuick(char* greeting);
    // A UDP socket to the same address beside the TCP connection. 1 or 0.
    int OpenUdp();
    // Closes every socket of the link (both in UDP mode); returns 1.
    int Close();

    // The link's own stream socket to "peer" (Winsock started): send and
    // receive time-outs of "timeoutMs", connected while non-blocking within
    // 300 ms, and left non-blocking (for the greeting read); INVALID_SOCKET
    // when it is not made or not connected in time.
    static SOCKET ConnectStream(const sockaddr_in& peer, DWORD timeoutMs);
    static void SetBlocking(SOCKET s, bool blocking);

    // One request and its reply, assembled into "reply" (replySize bytes,
    // cleared by the caller; its last byte stays zero). Whatever waits on
    // the link when the request goes out is dropped (logged). The ASCII
    // reply is the frame that carries "word" (after the request's address,
    // or none, and the argument its reply repeats, if any); other frames
    // read before it are stale and dropped (logged). Returns the
    // reply's length, or 0x10000 (not open, send failed, time-out, peer
    // closed, reply too long).
    int Exchange(const char* request, int count, char* reply, int replySize, const char* word);
    // As Exchange, but the ASCII reply is the first frame with the word (and
    // address) at the request's own head, or a bare status frame ("<RTOK>");
    // a TCP request is sent until every byte went; no box on a failed send.
    int ExchangeBytes(const char* request, int count, char* reply, int replySize);
    // As ExchangeBytes, logging the request in hex before each send attempt.
    int ExchangeBlock(const char* request, int count, char* reply, int replySize);
    // Sends once and reads until the frame that answers the request (as
    // ExchangeBytes matches it) came, or its time-out counted from the
    // request passed; returns its bytes' count (what came of it when it
    // stays incomplete). A request that is no ASCII frame gets whatever the
    // reads bring up to a ">". Shows nothing, logs only stale frames, and
    // leaves the link as it is.
    int ExchangeSimple(const char* request, int count, char* reply, int replySize);

    // Datagrams dropped as no answer since the link was made: from another
    // host or port, larger than a read, or empty.
    unsigned long long DroppedDatagrams() const { return m_datagramLog.Total(); }

    // The send and receive time-outs (ms) Connect gives the socket.
    static constexpr DWORD kSocketTimeout = 2000;
    // Receive time-outs (ms): every reply, a request containing "SAVE".
    static constexpr DWORD kReplyTimeout = 6000;
    static constexpr DWORD kSaveTimeout = 30000;
    // How far past its exchange's deadline a datagram read may still wait,
    // so the socket's time-out is not set anew for every exchange.
    static constexpr DWORD kTimeoutSlackMs = 50;

private:
    // The most one read takes in.
    static constexpr int kReadSize = 2048;
    enum class SendMode { Once, Whole, WholeLogged };
    int ConnectWith(DWORD socketTimeout, char* greeting);
    bool StartWinsock();
    void StopWinsock();
    void FillPeer();
    void SetReceiveTimeout(DWORD milliseconds);
    bool BytesWait();
    void DropWaitingBytes();
    void DropWaitingStreamBytes();
    void DropReadBytes();
    void PostStreamRead();
    void EndStreamRead(ULONGLONG deadline);
    void TakeStreamRead();
    void ForgetStreamRead();
    void CancelStreamRead();
    int ReceiveStream(ULONGLONG deadline, char* buffer, int size);
    bool SendRequest(const char* request, int count, SendMode mode);
    bool SendBytes(const char* request, int count, SendMode mode);
    static constexpr int kDatagramDropped = -2;
    int ReceiveDatagram(char* buffer, int size);
    void NoteDroppedDatagram(const sockaddr_in& from, const char* why);
    void NoteStaleBytes(std::string_view bytes);
    int ReceiveBefore(ULONGLONG deadline, char* buffer, int size);
    int ReceiveSimple(ULONGLONG deadline, char* reply, int replySize);
    int ExchangeFramed(const char* request, int count, char* reply, int replySize, const char* word,
                       SendMode mode, bool boxOnSendFailure);
    int FailExchange(const char* logLine);

    CString m_address;
    SOCKET m_socket;
    sockaddr_in m_peer;
    int m_bOpen;
    int m_bUdp;
    int m_bDeviceLink = 1;
    // m_socket is the datagram socket OpenUdp made (the UDP flag stays set
    // for a later TCP connection, whose stream is read by the same calls).
    bool m_datagramSocket = false;
    // The TCP connection kept open beside the UDP socket (closed with it).
    SOCKET m_streamBesideUdp;
    // Windows-sockets start-ups this link made and must stop again.
    int m_winsockStarts;
    // The receive time-out the socket has now (0: not known).
    DWORD m_receiveTimeout;
    // What the peer sends decides how often these happen, so the log hears
    // of them at most once a second each, counted: stale frames (in a reply
    // or waiting before a request), and datagrams dropped as no answer.
    devicelink::PeerLogLimit m_staleLog;
    devicelink::PeerLogLimit m_datagramLog;
    // Whether a datagram from another address or port came since the last
    // request went out, and the last such sender: a failed exchange names it.
    bool m_strangerAnswered = false;
    sockaddr_in m_stranger = {};

    // The stream is read by overlapped reads: one is posted before a
    // request goes out, so whether bytes waited is known without a call of
    // its own (a read that completes at once found them), and a read that
    // outlives its deadline is cancelled, which leaves the socket as it
    // was. No read stays posted after an exchange.
    enum class ReadState {
        Idle,     // none posted, none kept
        Posted,   // under way into m_readBuffer
        Bytes,    // m_readBuffer[m_readStart, m_readEnd) taken in, not yet handed out
        Closed,   // the peer closed the stream
        Failed,   // the stream failed
    };
    ReadState m_readState = ReadState::Idle;
    OVERLAPPED m_read = {};
    HANDLE m_readDone = nullptr;  // manual-reset event of m_read
    char m_readBuffer[kReadSize] = {};
    int m_readStart = 0;
    int m_readEnd = 0;
};
