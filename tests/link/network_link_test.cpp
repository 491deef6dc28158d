// Tests of the network link against the emulated processor: how a reply is
// assembled from what arrives (noise, stale replies and fragments, data
// blocks, binary frames, replies in segments, the long wait of "SAVE"), a
// trickle ending every path at its time-out, connecting, the UDP mode and
// closing.
#include <winsock2.h>  // before every other Windows header

#include "link/CommunicateManagerCore.h"
#include "link/DeviceSocket.h"
#include "tests/link/link_fixture.h"
#include "tests/support/thread_time.h"
#include "tests/support/work_timeout.h"
#include "tools/emulator/FrameCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using emulator::Transport;
using linktest::LinkTest;

namespace {

// While it lives, this program's datagram reads ("recvfrom") on a socket
// other than the emulator's go through it: armed, it ends the next such
// read at once as a socket time-out would, and counts the reads that
// follow on that socket. The link's code is linked into this program, so
// its calls go through this program's import table, where the hook
// replaces the entry.
class EarlyTimeOutOnRead {
public:
    EarlyTimeOutOnRead()
    {
        s_real = reinterpret_cast<RecvFrom>(::GetProcAddress(::GetModuleHandleW(L"ws2_32.dll"), "recvfrom"));
        m_slot = ImportSlot(reinterpret_cast<void*>(s_real));
        if (m_slot)
            Put(reinterpret_cast<void*>(&Read));
    }
    ~EarlyTimeOutOnRead()
    {
        if (m_slot)
            Put(reinterpret_cast<void*>(s_real));
        s_timedOut = INVALID_SOCKET;
    }
    EarlyTimeOutOnRead(const EarlyTimeOutOnRead&) = delete;
    EarlyTimeOutOnRead& operator=(const EarlyTimeOutOnRead&) = delete;

    bool Installed() const { return m_slot != nullptr; }
    void Arm() { s_armed = true; }
    bool TimedOut() const { return s_timedOut != INVALID_SOCKET; }
    int ReadsAfterTimeOut() const { return s_readsAfter; }

private:
    using RecvFrom = int(WSAAPI*)(SOCKET, char*, int, int, sockaddr*, int*);

    // The link's datagram socket: the emulator's is bound to the device port.
    static bool IsTheLinks(SOCKET s)
    {
        sockaddr_in local = {};
        int length = sizeof local;
        return getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET
            && ntohs(local.sin_port) != kDevicePort;
    }

    static int WSAAPI Read(SOCKET s, char* buffer, int size, int flags, sockaddr* from, int* fromLength)
    {
        if (s == s_timedOut) {
            ++s_readsAfter;
        } else if (s_armed && IsTheLinks(s) && s_armed.exchange(false)) {
            s_timedOut = s;
            WSASetLastError(WSAETIMEDOUT);
            return SOCKET_ERROR;
        }
        return s_real(s, buffer, size, flags, from, fromLength);
    }

    // This program's import table entry that holds "bound" (how it is
    // imported, by name or by number, does not matter).
    static void** ImportSlot(void* bound)
    {
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll)
            for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk); slot->u1.Function; ++slot)
                if (reinterpret_cast<void*>(slot->u1.Function) == bound)
                    return reinterpret_cast<void**>(&slot->u1.Function);
        return nullptr;
    }

    void Put(void* function)
    {
        DWORD was = 0;
        ::VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &was);
        *m_slot = function;
        ::VirtualProtect(m_slot, sizeof *m_slot, was, &was);
    }

    void** m_slot = nullptr;
    static inline RecvFrom s_real = nullptr;
    static inline std::atomic<bool> s_armed{false};
    static inline std::atomic<SOCKET> s_timedOut{INVALID_SOCKET};
    static inline std::atomic<int> s_readsAfter{0};
};

class NetworkLink : public LinkTest {
protected:
    // The assembled reply to "<1X,RAWW>" when the device sends "bytes".
    std::string RawReplyTo(const Misbehaviour& order)
    {
        m_device.Misbehave("RAWW", order);
        char buffer[devicelink::kTextBufferSize] = {};
        int length = Manager()->SendCommandRaw("RAWW", buffer, 0, 2, 1);
        if (length & 0x10000)
            return "failed";
        return std::string(buffer, static_cast<size_t>(length));
    }

    void WaitUntilNoConnection()
    {
        for (int i = 0; i < 100 && m_device.OpenConnections() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST_F(NetworkLink, ReplyAssembly)
{
    ConnectTcp();
    // Noise and a stale ">" before "<" are dropped.
    EXPECT_EQ("<1X,RAWW,1>", RawReplyTo(Misbehaviour().Reply("<1X,RAWW,1>").NoiseBefore("zz>\r\n")));
    // A stale reply for another command does not end the exchange, and is
    // dropped: the reply is the frame that carries the expected word.
    EXPECT_EQ("<1X,RAWW,2>", RawReplyTo(Misbehaviour().Reply("<1X,GSTA,1><1X,RAWW,2>")));
    // A ">" inside a counted data block is data.
    EXPECT_EQ("<1X,RAWW,\"5\"a>b<c>", RawReplyTo(Misbehaviour().Reply("<1X,RAWW,\"5\"a>b<c>")));
    // A reply in many small pieces.
    EXPECT_EQ("<1X,RAWW,\"3\">>>,9>",
              RawReplyTo(Misbehaviour().Reply("<1X,RAWW,\"3\">>>,9>").SplitAt({2, 9, 11, 12, 13}).PieceDelay(5)));
    // Nothing was left behind: the next exchange reads its own reply.
    UINT values[16] = {};
    EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    EXPECT_EQ(1, LinkState.load());
    EXPECT_EQ(0u, m_boxes.Count());
}

// A binary request gets a binary reply, complete by the length in bytes 7
// and 8; bytes before "<" 0xC3 are dropped two at a time.
TEST_F(NetworkLink, BinaryReplyByItsLength)
{
    ConnectTcp();
    std::string reply = std::string("<\xC3\x01\x02\x03\x04\x05", 7) + '\x90' + '\x01';
    reply += std::string(0x90 + 256 + 11 - reply.size() - 1, '>');  // ">" inside the payload is data
    reply += '>';
    ASSERT_EQ(411u, reply.size());
    m_device.Misbehave(emulator::kBinaryWord, Misbehaviour().Reply("xy" + reply).SplitAt({5, 200}));
    const std::string request("<\xC3\x01\x02\x03\x04\x05\x00\x00\x07>", 11);
    char buffer[devicelink::kNumericBufferSize] = {};
    int length;
    {
        CLinkTransaction hold(Manager()->GetLinkLock());
        length = Manager()->GetNetworkLink().ExchangeBytes(request.data(), static_cast<int>(request.size()), buffer,
                                                           sizeof buffer);
    }
    ASSERT_EQ(411, length);
    EXPECT_EQ(reply, std::string(buffer, 411));
    EXPECT_EQ(request, LastRequest());

    // The processor's own answer (the echo of a frame it was sent) has the
    // layout the link reads: the length in bytes 7 and 8 counts the payload.
    std::string frame = emulator::BuildBinaryFrame("\x01\x02\x03\x04\x05", std::string(0x190, '>'));
    ASSERT_EQ(411u, frame.size());
    std::memset(buffer, 0, sizeof buffer);
    {
        CLinkTransaction hold(Manager()->GetLinkLock());
        length = Manager()->GetNetworkLink().ExchangeBytes(frame.data(), static_cast<int>(frame.size()), buffer,
                                                           sizeof buffer);
    }
    ASSERT_EQ(411, length);
    EXPECT_EQ(frame, std::string(buffer, 411));
}

// A request that is no frame gets whatever one read of two or more bytes
// brings (a lone byte is dropped), copied to the caller with its count.
TEST_F(NetworkLink, RawReplyIsCopiedWithItsCount)
{
    ConnectTcp();
    m_device.Misbehave(emulator::kRawWord, Misbehaviour().Pieces({"x", "OK 1408"}).PieceDelay(100));
    const std::string request = "AT+MODEL?";
    char buffer[devicelink::kNumericBufferSize] = {};
    int length;
    {
        CLinkTransaction hold(Manager()->GetLinkLock());
        length = Manager()->GetNetworkLink().ExchangeBytes(request.data(), static_cast<int>(request.size()), buffer,
                                                           sizeof buffer);
    }
    EXPECT_EQ(7, length);
    EXPECT_STREQ("OK 1408", buffer);
    EXPECT_EQ(request, LastRequest());
    EXPECT_EQ(1, LinkState.load());
}

// The discovery form of connecting waits for the greeting and hands it over;
// the block exchange logs its request in hex before sending it.
TEST_F(NetworkLink, QuickConnectAndBlockExchange)
{
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    CDeviceSocket link;
    link.SetAddress(CString(m_address.c_str()));
    char greeting[1024] = {};
    ASSERT_EQ(1, link.ConnectQuick(greeting));
    EXPECT_EQ(m_device.Greeting(), std::string(greeting));
    EXPECT_NE(std::string::npos, LogText().find("connect success\r\n"));
    EXPECT_NE(std::string::npos, LogText().find("connect over\r\n"));

    const std::string request = "<1X,WLGD,1,\"2\">>>";
    m_device.Misbehave("WLGD", Misbehaviour().Reply("<1X,WLGD,RTOK>"));
    char reply[devicelink::kNumericBufferSize] = {};
    EXPECT_EQ(14, link.ExchangeBlock(request.data(), static_cast<int>(request.size()), reply, sizeof reply));
    EXPECT_STREQ("<1X,WLGD,RTOK>", reply);
    EXPECT_EQ(request, LastRequest());
    EXPECT_NE(std::string::npos, LogText().find("0x3C,0x31,0x58,0x2C,0x57,0x4C,0x47,0x44,0x2C,0x31,0x2C,0x22,"
                                                "0x32,0x22,0x3E,0x3E,0x3E,\r\n"));
}

// A trickle that starts a frame held the raw path for up to four time-outs
// ("<", then "#" every 3 s, came back as "<##" after 10 s): every path ends
// at its time-out counted from the request, whatever trickles in. The
// framed path closes the link; the raw one (the text layer's, and the send
// queue's) leaves it open.
TEST_F(NetworkLink, ATrickleEndsEveryPathAtItsTimeOut)
{
    ConnectTcp();
    const long long timeout = CDeviceSocket::kReplyTimeout;
    struct Row {
        const char* name;
        const char* word;  // the emulator's word for the request
        std::string request;
        bool framed;
    } const rows[] = {
        {"raw string, a frame", "GETR", "<1X,GETR>", false},
        {"raw string, no frame", emulator::kRawWord, "GETR?", false},
        {"framed", "GETR", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_device.Misbehave(row.word, Misbehaviour().Pieces({"<", "#", "#", "#"}).PieceDelay(2500));
        auto start = std::chrono::steady_clock::now();
        if (row.framed) {
            UINT values[16] = {};
            EXPECT_EQ(0x10000, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
        } else {
            Manager()->SendRawString(row.request.data(), static_cast<int>(row.request.size()));
        }
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_GE(took.count(), timeout - 100);
        EXPECT_LT(took.count(), timeout + 500);
        m_device.Stop();  // the rest of the trickle goes nowhere
        m_device.ClearMisbehaviour();
        ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
        ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
    }
}

// Windows leaves a socket whose blocking read timed out in an undefined
// state: the datagram read the socket's time-out ended is the exchange's
// last, and the link goes down with it, whenever it came. (The stream is
// read by overlapped reads, cancelled at their deadline.)
TEST_F(NetworkLink, NoReadFollowsATimedOutRead)
{
    m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp))
        << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), true));
    ASSERT_TRUE(Manager()->GetNetworkLink().IsUdp());
    EarlyTimeOutOnRead hook;
    ASSERT_TRUE(hook.Installed());
    hook.Arm();
    UINT values[16] = {};
    EXPECT_EQ(0x10000, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    EXPECT_TRUE(hook.TimedOut());
    EXPECT_EQ(0, hook.ReadsAfterTimeOut());
    EXPECT_EQ(0, LinkState.load());
}

// The read that waits for a late reply sleeps on its event: the event the
// last exchange's read left signalled must not make the wait spin.
TEST_F(NetworkLink, WaitingForALateReplyCostsNoProcessorTime)
{
    ConnectTcp();
    UINT values[16] = {};
    ASSERT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));  // leaves the read's event set
    m_device.Misbehave("GETR", Misbehaviour().Delay(1500));
    const ULONGLONG before = testsupport::ThreadCpuMilliseconds();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const ULONGLONG used = testsupport::ThreadCpuMilliseconds() - before;
    EXPECT_GE(took.count(), 1400);
    EXPECT_LT(used, 200u) << "processor time spent waiting (ms): " << used;
}

// Exchanges made by threads that end at once after them (one timing out,
// one whose duplicate reply waits) leave no read behind: another thread's
// exchanges then read their own replies.
TEST_F(NetworkLink, ExchangesFromThreadsThatEndLeaveTheLinkUsable)
{
    ConnectTcp();
    m_device.Misbehave("GETR", Misbehaviour().Delay(static_cast<int>(CDeviceSocket::kReplyTimeout) + 300));
    std::thread([&] {
        std::string frame = "<1X,GETR>";
        EXPECT_TRUE(Manager()->SendRawString(frame.data(), static_cast<int>(frame.size())).empty());
    }).join();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    m_device.Misbehave("GETR", Misbehaviour().Twice().PieceDelay(0));
    std::thread([&] {
        UINT values[16] = {};
        EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    }).join();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 3; ++i) {
        UINT values[16] = {769};
        EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
        EXPECT_EQ(769u, values[0]);
    }
    EXPECT_EQ(1, LinkState.load());
    EXPECT_NE(std::string::npos, LogText().find("stale reply dropped before the request"));
}

// "SAVE" may take the device long: its reply is waited for 30 s, not 6 s.
TEST_F(NetworkLink, SaveWaitsLongerThanOtherWords)
{
    ConnectTcp();
    m_device.Misbehave("SAVE", Misbehaviour().Reply("<SAVE,RTOK>").Delay(6500));
    UINT values[16] = {1};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, Manager()->SendCommand("SAVE", values, 1, 1, 0, 16));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6400));
    EXPECT_EQ(1, LinkState.load());
}

TEST_F(NetworkLink, ConnectWithoutDeviceFails)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(0, LinkState.load());
    EXPECT_FALSE(Manager()->GetNetworkLink().IsOpen());
    UINT values[16] = {};
    EXPECT_EQ(0x10000, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
}

// UDP mode: the model code is read over TCP, "UDPS" switches a 1408 device,
// and commands then travel as datagrams while the TCP connection stays open;
// closing the link closes both.
TEST_F(NetworkLink, UdpMode)
{
    m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp))
        << m_device.LastError();
    CString address(m_address.c_str());
    UINT values[16] = {};

    ASSERT_TRUE(Manager()->ConnectNetwork(address, true));
    EXPECT_EQ(1, LinkState.load());
    EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<UDPS>"}), m_device.Requests(Transport::Tcp));
    EXPECT_EQ(1, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ((std::vector<std::string>{"<GSTA>"}), m_device.Requests(Transport::Udp));
    EXPECT_EQ(1, m_device.OpenConnections());
    std::string frame = "<RDID>";
    EXPECT_FALSE(Manager()->SendRawString(frame.data(), static_cast<int>(frame.size())).empty());
    EXPECT_EQ(2u, m_device.Requests(Transport::Udp).size());
    Manager()->Disconnect();
    WaitUntilNoConnection();
    EXPECT_EQ(0, m_device.OpenConnections());

    // Another model: no "UDPS", straight to datagrams.
    m_device.ClearLog();
    m_device.Modify([](emulator::DeviceState& state) { state.modelCode = 1234; });
    ASSERT_TRUE(Manager()->ConnectNetwork(address, true));
    EXPECT_EQ((std::vector<std::string>{"<RQZT>"}), m_device.Requests(Transport::Tcp));
    EXPECT_EQ(1, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ(1u, m_device.Requests(Transport::Udp).size());
    Manager()->Disconnect();
    EXPECT_EQ(0u, m_boxes.Count());

    // A 1408 device that refuses "UDPS": the user is told, no link.
    m_device.Modify([](emulator::DeviceState& state) {
        state.modelCode = 1408;
        state.udpSupported = false;
    });
    EXPECT_FALSE(Manager()->ConnectNetwork(address, true));
    EXPECT_EQ(0, LinkState.load());
    EXPECT_FALSE(Manager()->GetNetworkLink().IsOpen());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(linktest::kNoUdpText, m_boxes.Boxes()[0].text);
    WaitUntilNoConnection();
    EXPECT_EQ(0, m_device.OpenConnections());
}

// Datagrams that are no answer of the processor, sent without a pause
// while exchanges wait for their replies: a stranger's (another host, or
// another port) carrying the very frame the request waits for, one larger
// than a read, from the stranger and from the processor itself. A
// stranger's frame once passed as the processor's answer (a feature value
// of 31337), a datagram of 3,000 bytes took the link down with its box,
// and every stranger's frame went to the log (megabytes a second). Each is
// dropped and counted, the log hears of them at most about once a second,
// and every exchange gets its own reply.
TEST_F(NetworkLink, DatagramsThatAreNoAnswerAreDroppedAndLeaveTheLinkUp)
{
    m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp))
        << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), true));
    UINT values[16] = {769};
    ASSERT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 1, 16));  // the link's port is known now
    const UINT truth = values[1];
    ASSERT_NE(31337u, truth);
    sockaddr_in link = {};
    link.sin_family = AF_INET;
    link.sin_addr.s_addr = m_device.LastUdpPeerAddress();
    link.sin_port = htons(m_device.LastUdpPeerPort());

    // Bound to another host's address (under Wine its datagrams leave from
    // the loopback's first address, but from a port of their own).
    SOCKET stranger = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(INVALID_SOCKET, stranger);
    sockaddr_in own = {};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = inet_addr("127.0.0.99");
    ASSERT_EQ(0, bind(stranger, reinterpret_cast<sockaddr*>(&own), sizeof own));
    const std::string forged = "<1X,GFNS,769,31337>";
    const std::string oversized = forged + std::string(3000 - forged.size(), 'x');
    auto send = [&](const std::string& bytes) {
        sendto(stranger, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&link),
               sizeof link);
    };

    const int kExchanges = 8, kBurst = 48;
    const std::string reply = "<1X,GFNS,769," + std::to_string(truth) + ">";
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kExchanges; ++i) {
        SCOPED_TRACE(i);
        // The reply comes late enough for the burst to be there first; one
        // exchange also gets an oversized datagram from the processor.
        if (i == kExchanges / 2)
            m_device.Misbehave("GFNS", Misbehaviour().Pieces({oversized, reply}).Delay(200).PieceDelay(0));
        else
            m_device.Misbehave("GFNS", Misbehaviour().Delay(200));
        const size_t before = m_device.RequestCount();
        std::thread burst([&] {
            if (!m_device.WaitForRequests(before + 1, 5000))
                return;
            for (int k = 0; k < kBurst; ++k)
                send(k == kBurst / 2 ? oversized : forged);
        });
        values[0] = 769;
        EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 1, 16));
        EXPECT_EQ(769u, values[0]);
        EXPECT_EQ(truth, values[1]);
        burst.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    closesocket(stranger);
    UINT timing[16] = {};
    EXPECT_EQ(5, Manager()->SendCommand("GETR", timing, 0, 2, 9, 16));
    EXPECT_EQ(30u, timing[0]);
    EXPECT_EQ(1, LinkState.load());
    EXPECT_EQ(0u, m_boxes.Count());
    // Those of the last burst that came after its reply went before "GETR".
    EXPECT_EQ(static_cast<unsigned long long>(kExchanges * kBurst + 1),
              Manager()->GetNetworkLink().DroppedDatagrams());

    const std::string log = LogText();
    size_t lines = 0;
    for (size_t at = log.find("datagram dropped"); at != std::string::npos; at = log.find("datagram dropped", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, static_cast<size_t>(seconds) + 2) << seconds << " s";
    EXPECT_EQ(std::string::npos, log.find("31337"));
}

// A processor that answers from another address or port (behind a
// translating router) failed every exchange at its time-out with the box
// that blames the cables and a rate-limited log line. The answers are still
// not read as its replies, but the failure names where they came from.
TEST_F(NetworkLink, AnswersFromAnotherPortAreNamedInTheLog)
{
    m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp))
        << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), true));
    UINT values[16] = {769};
    ASSERT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 1, 16));  // the link's port is known now
    sockaddr_in link = {};
    link.sin_family = AF_INET;
    link.sin_addr.s_addr = m_device.LastUdpPeerAddress();
    link.sin_port = htons(m_device.LastUdpPeerPort());
    SOCKET other = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(INVALID_SOCKET, other);
    sockaddr_in own = {};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = inet_addr(emulator::kUdpDeviceAddress);
    ASSERT_EQ(0, bind(other, reinterpret_cast<sockaddr*>(&own), sizeof own));
    int ownLength = sizeof own;
    ASSERT_EQ(0, getsockname(other, reinterpret_cast<sockaddr*>(&own), &ownLength));

    // The processor takes the request; its answer leaves from the other port.
    m_device.Misbehave("GFNS", Misbehaviour().NoReply());
    const size_t before = m_device.RequestCount();
    std::thread answer([&] {
        if (!m_device.WaitForRequests(before + 1, 5000))
            return;
        const std::string reply = "<1X,GFNS,769,5>";
        sendto(other, reply.data(), static_cast<int>(reply.size()), 0, reinterpret_cast<const sockaddr*>(&link),
               sizeof link);
    });
    values[0] = 769;
    EXPECT_EQ(0x10000, Manager()->SendCommand("GFNS", values, 1, 2, 1, 16) & 0x10000);
    answer.join();
    closesocket(other);
    EXPECT_EQ(0, LinkState.load());
    // The box is the link's usual one; the log names where the answers came from.
    ASSERT_EQ(1u, m_boxes.Count());
    const std::wstring text = static_cast<LPCWSTR>(m_boxes.Boxes()[0].text);
    EXPECT_EQ(std::wstring(linktest::kUnreachableText), text) << CStringA(text.c_str()).GetString();
    const std::string from = "Datagrams came from 127.0.0.1:" + std::to_string(ntohs(own.sin_port));
    EXPECT_NE(std::string::npos, LogText().find(from)) << LogText();
}

// The address is the processor's in dotted text, as the connection dialog's
// address field gives it; a name or an IPv6 form reaches no processor.
TEST_F(NetworkLink, TheAddressIsDottedText)
{
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
    EXPECT_EQ(1408, Manager()->ReadModelCode());
    Manager()->Disconnect();
    for (const std::string& text : {std::string("localhost"), "::ffff:" + m_address}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Manager()->ConnectNetwork(CString(text.c_str()), false));
        EXPECT_EQ(0, LinkState.load());
    }
}

// How many start-ups of Windows sockets the process holds: gives them all
// back, counting, then takes the same number again. Giving the last one
// back closes every socket of the process, so only call it while none is open.
int WinsockStartUps()
{
    int count = 0;
    while (WSACleanup() == 0)
        ++count;
    WSADATA data;
    for (int i = 0; i < count; ++i)
        WSAStartup(MAKEWORD(2, 2), &data);
    return count;
}

// Every start-up of Windows sockets a link made is undone when it closes,
// also for UDP mode (two sockets) and for connections that failed.
TEST_F(NetworkLink, SocketStartUpsStayBalanced)
{
    int before = WinsockStartUps();
    m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp))
        << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), true));
    Manager()->Disconnect();
    CDeviceSocket twice;
    twice.SetAddress(CString(m_address.c_str()));
    EXPECT_EQ(1, twice.Connect());
    EXPECT_EQ(1, twice.Connect());  // replaces the first connection
    twice.Close();
    CDeviceSocket nowhere;
    // Nothing listens on the test's own address (the device is on the UDP one).
    nowhere.SetAddress(CString(testsupport::OwnLoopbackAddress().c_str()));
    EXPECT_EQ(0, nowhere.Connect());
    m_device.Stop();
    EXPECT_EQ(before, WinsockStartUps());
}


// A device that sends more than one answer, or answers too late, must not
// put the link out of step: a frame that does not answer the request (by
// its word and address) is dropped, so each of the next three exchanges
// gets its own reply. Inputs 1 and 9 of the preset differ in refresh (60
// and 30 Hz), so a reply taken one exchange late shows.
class NetworkLinkInStep : public NetworkLink, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        NetworkLink::SetUp();
        bool udp = GetParam();
        if (udp)
            m_address = emulator::kUdpDeviceAddress;
        ASSERT_TRUE(m_device.Listen(m_address, udp ? emulator::ProcessorEmulator::ListenMode::TcpAndUdp
                                                   : emulator::ProcessorEmulator::ListenMode::Tcp))
            << m_device.LastError();
        ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), udp));
    }

    // The extra frames follow the answer at once, but the test's next
    // request may be quicker still: give them time to be waiting.
    static void LetExtraFramesArrive() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

    void ExpectNextThreeInStep()
    {
        UINT values[16] = {};
        EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 9, 16));
        EXPECT_EQ(30u, values[0]);
        EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
        EXPECT_EQ(60u, values[0]);
        std::string frame = "<9X,GETR>";
        std::vector<char> raw = Manager()->SendRawString(frame.data(), static_cast<int>(frame.size()));
        EXPECT_EQ("<9X,GETR,30,2150,1920,1123,1080>", std::string(raw.begin(), raw.end()));
        EXPECT_EQ(1, LinkState.load());
        EXPECT_EQ(0u, m_boxes.Count());
    }
};

TEST_P(NetworkLinkInStep, DuplicatedReply)
{
    m_device.Misbehave("GETR", Misbehaviour().Twice());
    UINT values[16] = {};
    EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    LetExtraFramesArrive();
    ExpectNextThreeInStep();
}

// A stale status that still waits would otherwise be "found" in the next
// reply (status words count anywhere in it).
TEST_P(NetworkLinkInStep, StaleStatusAheadOfTheReply)
{
    UINT values[16] = {};
    m_device.Misbehave("CTMP", Misbehaviour().Afterwards("<SWCH,RTOK>"));
    EXPECT_EQ(0, Manager()->SendCommand("CTMP", values, 0, 1, 0, 16));
    LetExtraFramesArrive();
    ExpectNextThreeInStep();
    m_device.Misbehave("CTMP", Misbehaviour().Afterwards("<1X,GETR,RTER,5>"));
    EXPECT_EQ(0, Manager()->SendCommand("CTMP", values, 0, 1, 0, 16));
    LetExtraFramesArrive();
    ExpectNextThreeInStep();
}

// A raw exchange that times out keeps the link up; its reply, when it
// comes, is dropped before the next request.
TEST_P(NetworkLinkInStep, LateReplyToARawExchange)
{
    m_device.Misbehave("GETR", Misbehaviour().Delay(static_cast<int>(CDeviceSocket::kReplyTimeout) + 300));
    std::string frame = "<1X,GETR>";
    EXPECT_TRUE(Manager()->SendRawString(frame.data(), static_cast<int>(frame.size())).empty());
    EXPECT_EQ(1, LinkState.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the late reply arrives
    ExpectNextThreeInStep();
}

// The same with no pause on the controller's side: each stale frame comes
// in the reply's own segment (in front of it or after it), a moment after
// the reply (so it arrives during the next exchange), or as a segment of
// its own right before the reply; the exchange and the next three read
// their own replies. None of the stale frames carries both the word and
// the address of a request that follows: such a duplicate cannot be told
// from the reply on a protocol without sequence numbers.
TEST_P(NetworkLinkInStep, StaleFramesWithoutPause)
{
    const std::string reply = "<9X,GETR,30,2150,1920,1123,1080>";
    const std::string staleFrames[] = {"<1X,SWCH,RTOK>", "<1X,SWCH,RTER,3>", "<1X,GFNS,RTER,7>",
                                       "<1X,GETR,60,2200,1920,1125,1080>", "<RTOK>"};
    struct Where {
        const char* name;
        Misbehaviour (*order)(const std::string& reply, const std::string& stale);
    } const places[] = {
        {"in front, same segment",
         [](const std::string&, const std::string& stale) { return Misbehaviour().NoiseBefore(stale); }},
        {"after it, same segment",
         [](const std::string& reply, const std::string& stale) { return Misbehaviour().Reply(reply + stale); }},
        {"30 ms after it",
         [](const std::string&, const std::string& stale) { return Misbehaviour().Afterwards(stale).PieceDelay(30); }},
        {"right before it",
         [](const std::string& reply, const std::string& stale) {
             return Misbehaviour().Pieces({stale, reply}).PieceDelay(0);
         }},
    };
    for (const Where& where : places) {
        for (const std::string& stale : staleFrames) {
            SCOPED_TRACE(std::string(where.name) + ": " + stale);
            m_device.Misbehave("GETR", where.order(reply, stale));
            UINT values[16] = {};
            EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 9, 16));
            EXPECT_EQ(30u, values[0]);
            ExpectNextThreeInStep();
        }
    }
    // The log names the first stale frame; those that follow within a
    // second are counted in the next line.
    EXPECT_NE(std::string::npos, LogText().find("stale reply dropped: <1X,SWCH,RTOK>"));
}

// A hundred stale frames in front of every reply, and a hundred after it
// (waiting before the next request), with no pause: each frame was one log
// line (13 MB in ten seconds). The log hears of stale frames at most about
// once a second, with their count, and every exchange reads its own reply.
TEST_P(NetworkLinkInStep, StaleFramesWithoutPauseAreLoggedAtMostOnceASecond)
{
    const std::string reply = "<9X,GETR,30,2150,1920,1123,1080>";
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "<1X,SWCH,RTER," + std::to_string(i) + ">";
    const size_t logBefore = LogText().size();
    const int kExchanges = 30;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kExchanges; ++i) {
        SCOPED_TRACE(i);
        m_device.Misbehave("GETR", Misbehaviour().NoiseBefore(hundred).Afterwards(hundred).PieceDelay(0));
        UINT values[16] = {};
        EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 9, 16));
        EXPECT_EQ(30u, values[0]);
    }
    ExpectNextThreeInStep();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = LogText().substr(logBefore);
    size_t lines = 0;
    for (size_t at = log.find("stale reply dropped"); at != std::string::npos;
         at = log.find("stale reply dropped", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, static_cast<size_t>(seconds) + 2) << seconds << " s, " << log.size() << " bytes of log";
    EXPECT_NE(std::string::npos, log.find(" dropped since the last such line"));
}

// A byte of noise every second held an exchange as long as it came (each
// one restarted the wait): the exchange ends at its time-out counted from
// the request, the link going down with its box.
TEST_P(NetworkLinkInStep, ATrickleOfNoiseEndsTheExchangeAtItsTimeOut)
{
    m_device.Misbehave("GETR", linktest::NoiseTrickle(1000, 12));
    UINT values[16] = {};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0x10000, Manager()->SendCommand("GETR", values, 0, 2, 9, 16));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(took.count(), static_cast<long long>(CDeviceSocket::kReplyTimeout) - 100);
    EXPECT_LT(took.count(), static_cast<long long>(CDeviceSocket::kReplyTimeout) + 2000);
    EXPECT_EQ(0, LinkState.load());
    EXPECT_EQ(1u, m_boxes.Count());
}

// A duplicate that arrives while the next request (another input) waits.
TEST_P(NetworkLinkInStep, DuplicatedReplyWithoutPause)
{
    m_device.Misbehave("GETR", Misbehaviour().Twice().PieceDelay(30));
    UINT values[16] = {};
    EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
    EXPECT_EQ(60u, values[0]);
    ExpectNextThreeInStep();
}

// A reply sent twice, and the controller asks on at once: the duplicate
// costs at most the one exchange it arrives in. A probe's reply repeats its
// feature code, which tells a duplicate from the reply also when it arrives
// during the next probe; a word whose reply repeats nothing ("GETR") is
// helped by dropping what waits as the request goes out, so there the
// duplicate is let reach the link first (on a loaded machine the peer's
// second send may come after the next request). Each of the six exchanges
// after the duplicated one asks for another value, so a reply taken one
// exchange late shows (it once did for all six: 777, 3000 ...).
TEST_P(NetworkLinkInStep, ADuplicatedReplyCostsNoLaterExchange)
{
    struct Row {
        const char* name;
        bool probe;
        int duplicateAfterMs;
        UINT codeBase;  // 65536 and more travel as "n.m"
    } const rows[] = {
        {"probe, duplicate at once", true, 0, 0},
        {"probe, duplicate during the next probe", true, 30, 0},
        {"probe of a code with a sub-number, duplicate during the next probe", true, 30, 0x10000},
        {"timing, duplicate at once", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_device.Misbehave(row.probe ? "GFNS" : "GETR", Misbehaviour().Twice().PieceDelay(row.duplicateAfterMs));
        for (int i = 0; i <= 6; ++i) {
            SCOPED_TRACE(i);
            const size_t sent = m_device.PiecesSent();
            UINT values[16] = {};
            if (row.probe) {
                const UINT code = row.codeBase + (i == 0 ? 777 : 2999 + static_cast<UINT>(i));
                values[0] = code;
                EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 1, 16));
                EXPECT_EQ(code, values[0]);
            } else {
                const int refresh = 50 + i;
                m_device.Modify([refresh](emulator::DeviceState& state) { state.FindInput(1)->timing.refresh = refresh; });
                EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 1, 16));
                EXPECT_EQ(static_cast<UINT>(refresh), values[0]);
                if (i == 0) {
                    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_device.PiecesSent() >= sent + 2; }, 5000));
                }
            }
        }
        EXPECT_EQ(1, LinkState.load());
        EXPECT_EQ(0u, m_boxes.Count());
    }
}

// A raw exchange answered after its time-out: the next command, sent at
// once, reads past the late reply to its own.
TEST_P(NetworkLinkInStep, LateRawReplyWithoutPause)
{
    m_device.Misbehave("GETR", Misbehaviour().Delay(static_cast<int>(CDeviceSocket::kReplyTimeout) + 300));
    std::string frame = "<1X,GETR>";
    EXPECT_TRUE(Manager()->SendRawString(frame.data(), static_cast<int>(frame.size())).empty());
    ExpectNextThreeInStep();
}

// A queued subtitle frame answered after the queue's worker gave up: the
// feature probe that waited for the link gets its own answer, not the late
// "RTOK".
TEST_P(NetworkLinkInStep, LateQueuedReplyWithoutPause)
{
    std::string probe = "<1X,GFNS,769>";
    std::vector<char> truth = Manager()->SendRawString(probe.data(), static_cast<int>(probe.size()));
    ASSERT_EQ(std::string::npos, std::string(truth.begin(), truth.end()).find("RTOK"));
    m_device.Misbehave("STLT", Misbehaviour().Reply("<STLT,RTOK>").Delay(static_cast<int>(CDeviceSocket::kReplyTimeout) + 300));
    size_t before = m_device.RequestCount();
    char text[devicelink::kTextBufferSize] = "1A,64,16,1";
    EXPECT_EQ(0, Manager()->SendCommandWithText("STLT", text, 1, 1, 0));
    ASSERT_TRUE(m_device.WaitForRequests(before + 1, 5000));  // the worker now holds the link
    std::vector<char> answer = Manager()->SendRawString(probe.data(), static_cast<int>(probe.size()));
    EXPECT_EQ(std::string(truth.begin(), truth.end()), std::string(answer.begin(), answer.end()));
    ExpectNextThreeInStep();
}

// A probe's stale answer for another input, read in front of the right one,
// decides neither the numeric sender's values nor the raw exchange's reply.
TEST_P(NetworkLinkInStep, StaleFeatureValueAheadOfTheReply)
{
    UINT values[16] = {769};
    ASSERT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
    UINT truth = values[1];
    std::string probe = "<9X,GFNS,769>";
    std::vector<char> rawTruth = Manager()->SendRawString(probe.data(), static_cast<int>(probe.size()));

    m_device.Misbehave("GFNS", Misbehaviour().NoiseBefore("<1X,GFNS,555,1>"), 2);
    values[0] = 769;
    EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
    EXPECT_EQ(769u, values[0]);
    EXPECT_EQ(truth, values[1]);
    std::vector<char> raw = Manager()->SendRawString(probe.data(), static_cast<int>(probe.size()));
    EXPECT_EQ(std::string(rawTruth.begin(), rawTruth.end()), std::string(raw.begin(), raw.end()));
    ExpectNextThreeInStep();
}

// A reply cut into segments (as a network or a serial-to-Ethernet converter
// delivers it) is whole as soon as its last segment is in, on the framed
// path and on the raw one (the text layer's, where a pause between reads
// once cost a second a segment), with noise in front of it too.
TEST_P(NetworkLinkInStep, RepliesInSegmentsAreWholeWithTheirLastSegment)
{
    UINT values[16] = {769};
    ASSERT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
    const UINT feature = values[1];
    const int pauseMs = 50;
    struct Pace {
        int segments;
        const char* noise;
    } const paces[] = {{2, ""}, {3, ""}, {8, ""}, {2, "\r\n#>"}};
    for (const Pace& pace : paces) {
        SCOPED_TRACE(std::to_string(pace.segments) + " segments" + (*pace.noise ? " after noise" : ""));
        m_device.SetReplyPacing({pace.segments, pauseMs, pace.noise});
        // The last segment comes (segments - 1) pauses after the first.
        const auto budget = std::chrono::milliseconds((pace.segments - 1) * pauseMs + 400);
        auto start = std::chrono::steady_clock::now();
        values[0] = 769;
        EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
        EXPECT_EQ(feature, values[1]);
        EXPECT_LT(std::chrono::steady_clock::now() - start, budget);
        start = std::chrono::steady_clock::now();
        std::string frame = "<9X,GETR>";
        std::vector<char> raw = Manager()->SendRawString(frame.data(), static_cast<int>(frame.size()));
        EXPECT_EQ("<9X,GETR,30,2150,1920,1123,1080>", std::string(raw.begin(), raw.end()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, budget);
    }
    m_device.SetReplyPacing({});
    ExpectNextThreeInStep();
    EXPECT_TRUE(m_device.Violations().empty());
}

// A stale frame cut off inside a data block it opened, just ahead of the
// reply (in its segment or one of its own): the reply was swallowed by the
// block (a time-out, the link dropped) or glued to it (a probe answered
// with four values, the first 0, as success). Each exchange reads its own
// reply, and the next three theirs.
TEST_P(NetworkLinkInStep, StaleFragmentsOpeningADataBlock)
{
    UINT values[16] = {769};
    ASSERT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
    const UINT feature = values[1];
    const std::string fragments[] = {"<9X,GFNS,\"5\"", "<9X,GFNS,\"16\"", "<9X,GFNS,\"900\"", "<9X,GETR,\"1\"",
                                     "<9X,GETR,\"3\"ab", "<9X,GFNS,\"1", "<9X,GFNS,RTE"};
    for (const std::string& fragment : fragments) {
        for (bool ownSegment : {false, true}) {
            SCOPED_TRACE(fragment + (ownSegment ? ", a segment of its own" : ", in the reply's segment"));
            Misbehaviour order = Misbehaviour().NoiseBefore(fragment);
            if (ownSegment)
                order.SplitAt({fragment.size()}).PieceDelay(0);
            m_device.Misbehave("GFNS", order);
            values[0] = 769;
            EXPECT_EQ(2, Manager()->SendCommand("GFNS", values, 1, 2, 9, 16));
            EXPECT_EQ(769u, values[0]);
            EXPECT_EQ(feature, values[1]);
            m_device.Misbehave("GETR", order);
            EXPECT_EQ(5, Manager()->SendCommand("GETR", values, 0, 2, 9, 16));
            EXPECT_EQ(30u, values[0]);
            ExpectNextThreeInStep();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TcpAndUdp, NetworkLinkInStep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Tcp"; });

} // namespace
