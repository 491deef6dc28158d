// Tests of the emulated processor on real sockets, with plain Winsock
// clients: the greeting and the frame table over TCP, replies split, delayed,
// cut short, for another word, after noise, or refused on demand, dropped
// connections, the UDP mode switch, binary and counted-block requests, and
// the check that no two requests interleave on one connection.
#include "tools/emulator/ProcessorEmulator.h"

#include "tests/emulator/raw_client.h"
#include "platform/core/Wine.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace emulator;
using rawclient::TcpClient;
using rawclient::UdpClient;

namespace {

// Each test drives an emulator on a loopback address from the outside and then checks both the
// bytes on the wire and the emulator's own log. Most tests share a fixture that starts a fresh
// emulator and hands out clients whose greeting is already consumed. A fault is ordered with
// Misbehave under a command word before the request is sent, and the next request with that word
// uses it up. Afterwards Frames, Violations and the counters tell what the emulator saw. The UDP
// tests build their own emulators, because they need the listen mode that opens both transports.
class EmulatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_address = testsupport::OwnLoopbackAddress();
        ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    }

    // A connected client whose greeting has been read.
    std::unique_ptr<TcpClient> Connect()
    {
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        auto client = std::make_unique<TcpClient>(m_address);
        EXPECT_TRUE(client->Connected());
        // The greeting has no comma, unlike the answer to <RQZT>. Left unread, it would count as
        // the first frame of the next Ask and shift each later reply by one.
        EXPECT_EQ(client->ReadFrames(1), "<RQZT1408>");
        return client;
    }

    // Declared before the device on purpose: members are built in order and destroyed in reverse,
    // so Winsock is started before the emulator exists and cleaned up after it is gone.
    rawclient::Winsock m_winsock;
    std::string m_address;
    ProcessorEmulator m_device;
};

TEST_F(EmulatorTest, GreetsAndAnswersTheFrameTable)
{
    // Makes the WIIP row below answer NOPW. The result of FindInput is used directly, so input 9
    // has to exist in the default device.
    m_device.Modify([](DeviceState& s) { s.FindInput(9)->streamNeedsLogin = true; });
    auto client = Connect();
    // The rows run in order on one connection and share the device state, so a row that changes
    // something, such as SWCH, is visible to the rows and checks after it.
    const struct {
        const char* request;
        const char* reply;
    } table[] = {
        {"<RQZT>", "<RQZT,1408>"},
        {"<22530,RQZT>", "<22530,RQZT,1408>"},
        {"<RDFN,186>", "<RDFN,-1174405119>"},
        {"<1X,GETR>", "<1X,GETR,60,2200,1920,1125,1080>"},
        {"<3.2X,GETR>", "<3.2X,GETR,RTER,1>"},
        {"<16777219X,GETR>", "<16777219X,GETR,RTER,1>"},
        {"<2X,GFNS,774>", "<2X,GFNS,774,1>"},
        {"<1P,RDID>", "<1P,RDID,28689>"},
        {"<1Q,RDID>", "<1Q,RDID,29473>"},
        {"<1R,RDID>", "<1R,RDID,RTER,1>"},
        {"<1T,RDID>", "<1T,RDID,RTER,1>"},
        {"<1G,RDID>", "<1G,RDID,RTER,1>"},
        {"<2Y,RCMS>", "<2Y,RCMS,0>"},
        {"<SWCH,0,3,2>", "<SWCH,RTOK>"},
        {"<9X,WIIP,rtsp://cam/1>", "<9X,WIIP,NOPW>"},
        {"<GTLQ,1A>", "<GTLQ,1A,0>"},
        {"<ZZZZ>", "<ZZZZ,RTNS>"},
    };
    for (const auto& e : table)
        EXPECT_EQ(client->Ask(e.request), e.reply) << e.request;
    // Refused and unknown requests count too, while the greeting does not: 17 rows give 17.
    EXPECT_EQ(m_device.RequestCount(), std::size(table));
    // Routing is keyed by output: <SWCH,0,3,2> puts input 3 on output 2.
    EXPECT_EQ(m_device.State().routing.at(2), 3u);
    EXPECT_TRUE(m_device.Violations().empty());
}

TEST_F(EmulatorTest, SplitReplyArrivesInSeparatePieces)
{
    // The pause between the pieces matters: TCP keeps no message borders, and without it both
    // pieces could arrive in a single recv.
    m_device.Misbehave("GETR", Misbehaviour().Pieces({"<1X,GE", "TR,1920,1080,60>"}).PieceDelay(200));
    auto client = Connect();
    client->Send("<1X,GETR>");
    EXPECT_EQ(client->ReadOnce(2000), "<1X,GE");
    EXPECT_EQ(client->ReadOnce(2000), "TR,1920,1080,60>");
    // The order was for one request: the next one is whole again.
    EXPECT_EQ(client->Ask("<1X,GETR>"), "<1X,GETR,60,2200,1920,1125,1080>");
}

TEST_F(EmulatorTest, DelayedReplyComesLate)
{
    // The fixed reply keeps the test independent of what saving this scene would really answer.
    m_device.Misbehave("SAVE", Misbehaviour().Reply("<SAVE,RTOK>").Delay(400));
    auto client = Connect();
    // Taken before the send, so the measured time covers the whole delay.
    auto start = std::chrono::steady_clock::now();
    client->Send("<SAVE,1,1>");
    // The 150 ms wait ends well inside the 400 ms delay, so silence here shows the reply is being
    // held back.
    EXPECT_EQ(client->ReadOnce(150), "");
    EXPECT_EQ(client->ReadFrames(1), "<SAVE,RTOK>");
    // The bound is 20 ms below the ordered delay to allow for coarse timers. There is no upper
    // bound, so a slow machine does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(380));
}

TEST_F(EmulatorTest, BadRepliesOnDemand)
{
    // One connection serves all rows, so bytes left over from one row would show up in the next.
    // Truncate(-1) takes one byte off the end, which here removes the closing ">".
    const struct {
        const char* name;
        Misbehaviour order;
        const char* request;
        std::string bytes;
    } cases[] = {
        {"truncated", Misbehaviour().Truncate(-1), "<1X,GETR>", "<1X,GETR,60,2200,1920,1125,1080"},
        {"foreign word", Misbehaviour().ForeignWord("GSTA"), "<SWCH,0,1,1>", "<GSTA,RTOK>"},
        {"noise before <", Misbehaviour().NoiseBefore("\x05\xFF>junk"), "<GSTA>", "\x05\xFF>junk<GSTA,0>"},
        {"RTER", Misbehaviour().Error(7), "<SWCH,0,1,1>", "<SWCH,RTER,7>"},
        {"RTNS", Misbehaviour().NotSupported(), "<2X,GFNS,774>", "<2X,GFNS,RTNS>"},
        {"NOLK", Misbehaviour().Status("NOLK"), "<9X,WIIP,x>", "<9X,WIIP,NOLK>"},
        {"stale frame first", Misbehaviour().NoiseBefore("<SWCH,RTOK>"), "<GSTA>", "<SWCH,RTOK><GSTA,0>"},
    };
    auto client = Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.Misbehave(ParseAsciiFrame(c.request).word, c.order);
        client->Send(c.request);
        // Counts the ">" in the expected bytes, including those in the noise:
        // "\x05\xFF>junk<GSTA,0>" has two, the truncated reply none.
        int ends = 0;
        for (char ch : c.bytes)
            ends += ch == '>';
        // ReadFrames with a count of 0 would return at once without reading, so a reply without
        // any ">" needs a plain read.
        std::string got = ends ? client->ReadFrames(ends, 2000) : client->ReadOnce(2000);
        // Fetches a tail that came in a later segment. Complete replies skip this and do not pay
        // the extra 300 ms.
        if (got.size() < c.bytes.size())
            got += client->ReadOnce(300);
        EXPECT_EQ(got, c.bytes);
    }
}

TEST_F(EmulatorTest, WithheldReplyAndTheNextRequest)
{
    m_device.Misbehave("GSTA", Misbehaviour().NoReply());
    auto client = Connect();
    client->Send("<GSTA>");
    EXPECT_EQ(client->ReadOnce(300), "");
    // The next frame to arrive is the RQZT answer, which shows that the GSTA reply was dropped and
    // not just late.
    EXPECT_EQ(client->Ask("<RQZT>"), "<RQZT,1408>");
    EXPECT_TRUE(m_device.Violations().empty());  // the client gave up before asking again
}

TEST_F(EmulatorTest, DroppedConnections)
{
    {
        m_device.Misbehave("GSTA", Misbehaviour().DropConnection());
        auto client = Connect();
        // ReadFrames also returns "" on a timeout; only this flag tells a closed connection from a
        // silent one.
        bool closed = false;
        client->Send("<GSTA>");
        EXPECT_EQ(client->ReadFrames(1, 2000, &closed), "");
        EXPECT_TRUE(closed);
    }
    {
        // Five bytes of <RQZT,1408> are "<RQZT", so the client gets the start of a frame and then
        // the close.
        m_device.Misbehave("RQZT", Misbehaviour().DropAfter(5));
        auto client = Connect();
        bool closed = false;
        client->Send("<RQZT>");
        EXPECT_EQ(client->ReadFrames(1, 2000, &closed), "<RQZT");
        EXPECT_TRUE(closed);
    }
    {
        auto client = Connect();
        // Connect has already read the greeting, so the emulator is known to have accepted this
        // connection before it is told to drop it.
        m_device.DropConnections();
        bool closed = false;
        EXPECT_EQ(client->ReadOnce(2000, &closed), "");
        EXPECT_TRUE(closed);
    }
    // The processor still listens.
    auto client = Connect();
    EXPECT_EQ(client->Ask("<RQZT>"), "<RQZT,1408>");
    // Three dropped connections and the last one: the counter covers closed connections as well.
    EXPECT_EQ(m_device.ConnectionsAccepted(), 4);
}

TEST_F(EmulatorTest, RequestsBeforeTheReplyAreViolations)
{
    auto client = Connect();
    // Strict question and answer is the baseline: twenty rounds must leave no violation before the
    // test provokes one.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(client->Ask("<GSTA>"), "<GSTA,0>");
    EXPECT_TRUE(m_device.Violations().empty());

    // Two requests in one write: the second was sent before the first reply.
    client->Send("<RQZT><GSTA>");
    // Both requests are still answered, in order; a violation is recorded and does not change the
    // replies.
    EXPECT_EQ(client->ReadFrames(2), "<RQZT,1408><GSTA,0>");
    std::vector<Violation> violations = m_device.Violations();
    ASSERT_EQ(violations.size(), 1u);
    // pendingWord names the earlier request that was still unanswered, not the one that came too
    // soon. In the frame log it is the later frame that carries the interleaved mark.
    EXPECT_EQ(violations[0].pendingWord, "RQZT");
    EXPECT_EQ(violations[0].transport, Transport::Tcp);
    std::vector<LoggedFrame> log = m_device.Frames();
    ASSERT_GE(log.size(), 2u);
    EXPECT_FALSE(log[log.size() - 2].interleaved);
    EXPECT_TRUE(log.back().interleaved);

    // A request sent while a delayed reply is still due.
    m_device.ClearLog();
    m_device.Misbehave("RQZT", Misbehaviour().Delay(400));
    client->Send("<RQZT>");
    // Lets RQZT arrive in a read of its own, yet leaves about 300 ms before its reply is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client->Send("<GSTA>");
    EXPECT_EQ(client->ReadFrames(2), "<RQZT,1408><GSTA,0>");
    ASSERT_EQ(m_device.Violations().size(), 1u);
    EXPECT_EQ(m_device.Violations()[0].pendingWord, "RQZT");

    // Bytes of two requests mixed on the wire.
    m_device.ClearLog();
    client->Send("<1X,GE");
    // Keeps the two writes apart, so the emulator holds an unfinished frame when the next "<"
    // arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client->Send("<GSTA>");
    EXPECT_EQ(client->ReadFrames(1), "<GSTA,0>");
    ASSERT_EQ(m_device.Violations().size(), 1u);
    // The log was cleared above, so entry 0 is the cut-off "<1X,GE". It gets no reply, which is
    // why only one frame was read.
    EXPECT_EQ(m_device.Frames()[0].kind, LoggedFrame::Broken);
}

TEST_F(EmulatorTest, BinaryAndCountedBlockRequests)
{
    auto client = Connect();
    // A payload full of ">" would end a text frame at its first byte, so the echo is complete only
    // if the emulator goes by the length field.
    std::string binary = BuildBinaryFrame("\x10\x20\x30\x40\x50", std::string(300, '>'));
    client->Send(binary.substr(0, 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client->Send(binary.substr(100));
    std::string echo;
    // Collects by size, since counting ">" would stop inside the payload. An empty read ends the
    // loop, so a missing echo fails the comparison instead of hanging.
    while (echo.size() < binary.size()) {
        std::string more = client->ReadOnce(2000);
        if (more.empty())
            break;
        echo += more;
    }
    EXPECT_EQ(echo, binary);

    std::string answer = BuildBinaryFrame("ABCDE", "ok");
    // Binary frames carry no command word, so orders for them are filed under this constant.
    m_device.Misbehave(kBinaryWord, Misbehaviour().Reply(answer));
    client->Send(binary);
    EXPECT_EQ(client->ReadOnce(2000), answer);

    // The quoted 5 is the byte count of a>b<c, so the ">" inside the block does not end the
    // request.
    EXPECT_EQ(client->Ask(std::string("<3X,WLGD,1,\"5\"a>b<c>")), "<3X,WLGD,RTOK>");
    EXPECT_EQ(m_device.State().logos.at(3), "a>b<c");
    EXPECT_EQ(m_device.Frames().back().word, "WLGD");
}

TEST_F(EmulatorTest, UnframedBytesAreLoggedNotAnswered)
{
    auto client = Connect();
    client->Send("hello");
    EXPECT_EQ(client->ReadOnce(300), "");
    // Silence does not prove that the bytes were read. Waiting for the log entry, and stopping if
    // there is none, keeps back() off an empty vector.
    ASSERT_TRUE(m_device.WaitForRequests(1, 1000));
    LoggedFrame raw = m_device.Frames().back();
    EXPECT_EQ(raw.shape, FrameShape::Raw);
    EXPECT_EQ(raw.word, kRawWord);
    EXPECT_EQ(raw.bytes, "hello");
    m_device.Misbehave(kRawWord, Misbehaviour().Reply("OK"));
    client->Send("AT");
    // The reply has no ">", so Ask would sit out its full timeout here.
    EXPECT_EQ(client->ReadOnce(2000), "OK");
}

TEST_F(EmulatorTest, ListensAgainAfterStop)
{
    {
        auto early = Connect();  // closed by the processor: its side lingers in TIME_WAIT
        EXPECT_EQ(early->Ask("<RQZT>"), "<RQZT,1408>");
        m_device.Stop();
        bool closed = false;
        // Only the flag matters; the bytes read are ignored.
        early->ReadOnce(1000, &closed);
        EXPECT_TRUE(closed);
    }
    TcpClient refused(m_address);
    EXPECT_FALSE(refused.Connected());
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    auto client = Connect();
    EXPECT_EQ(client->Ask("<RQZT>"), "<RQZT,1408>");
}

TEST_F(EmulatorTest, ManyConnectionsAtOnce)
{
    const int threads = 8, requests = 250;
    // A copy taken before the threads start, so the workers compute expected replies without
    // touching the live device.
    const DeviceState state = m_device.State();
    std::vector<std::thread> workers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it. The references stay valid,
        // since the workers are joined before these locals go away.
        workers.emplace_back([&, t] {
            TcpClient client(m_address);
            if (client.ReadFrames(1) != "<RQZT1408>")
                ++wrong;
            for (int i = 0; i < requests; ++i) {
                // Ports cycle through 1 to 7, shifted by thread: t=3, i=5 gives port 2 and code
                // 705. Neighbouring threads thus ask different things at the same step, and a
                // reply sent to the wrong client is likely to be noticed.
                int port = 1 + (t + i) % 7;
                std::string address = std::to_string(port) + "X", code = std::to_string(700 + i);
                std::string request = "<" + address + ",GFNS," + code + ">";
                std::string expected =
                    "<" + address + ",GFNS," + code + "," + std::to_string(state.Feature(address, 700 + i)) + ">";
                if (client.Ask(request) != expected)
                    ++wrong;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(m_device.RequestCount(), static_cast<size_t>(threads * requests));
    EXPECT_EQ(m_device.ConnectionsAccepted(), threads);
    // Requests overlap freely between connections; the rule applies within each one.
    EXPECT_TRUE(m_device.Violations().empty());
}

TEST(EmulatorUdp, UnderWineEmulatorsTakeTurnsForUdp)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "only Wine binds loopback UDP to every address";
    rawclient::Winsock winsock;
    std::string first = testsupport::OwnLoopbackAddress();
    // Keeps the first three parts of the address and swaps the last: a.b.c.5 gives a.b.c.200, and
    // a.b.c.200 gives a.b.c.201, so the two always differ.
    std::string second = first.substr(0, first.rfind('.') + 1) + (first.substr(first.rfind('.') + 1) == "200" ? "201" : "200");
    auto device1 = std::make_unique<ProcessorEmulator>();
    ASSERT_TRUE(device1->Listen(first, ProcessorEmulator::ListenMode::TcpAndUdp)) << device1->LastError();
    ProcessorEmulator device2;
    std::atomic<bool> listening{false};
    // Listen blocks while the first emulator holds UDP, so it runs on its own thread.
    std::thread waiter([&] { listening = device2.Listen(second, ProcessorEmulator::ListenMode::TcpAndUdp); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Must not be an ASSERT: returning here would destroy a thread that is still joinable, which
    // terminates the program.
    EXPECT_FALSE(listening.load());
    device1.reset();
    // The join comes before the result and LastError are read, so the other thread is done with
    // device2.
    waiter.join();
    ASSERT_TRUE(listening.load()) << device2.LastError();
    UdpClient udp(second);
    EXPECT_EQ(udp.Ask("<RQZT>"), "<RQZT,1408>");
}

TEST(EmulatorUdp, ModeSwitchThenDatagramsBesideTheOpenTcpConnection)
{
    rawclient::Winsock winsock;
    std::string address = testsupport::OwnLoopbackAddress();
    ProcessorEmulator device;
    ASSERT_TRUE(device.Listen(address, ProcessorEmulator::ListenMode::TcpAndUdp)) << device.LastError();

    TcpClient tcp(address);
    ASSERT_TRUE(tcp.Connected());
    EXPECT_EQ(tcp.ReadFrames(1), "<RQZT1408>");
    EXPECT_EQ(tcp.Ask("<RQZT>"), "<RQZT,1408>");
    EXPECT_EQ(tcp.Ask("<UDPS>"), "<UDPS,1>");
    EXPECT_TRUE(device.State().udpMode);

    UdpClient udp(address);
    // UDP has no greeting, so the first datagram is already the reply.
    EXPECT_EQ(udp.Ask("<GSTA>"), "<GSTA,0>");
    EXPECT_EQ(udp.Ask("<1X,GETR>"), "<1X,GETR,60,2200,1920,1125,1080>");
    // UDP clients do not count as connections; the one counted is the TCP client, which keeps
    // working.
    EXPECT_EQ(device.OpenConnections(), 1);
    EXPECT_EQ(tcp.Ask("<RQZT>"), "<RQZT,1408>");

    EXPECT_EQ(device.Requests(Transport::Tcp), (std::vector<std::string>{"<RQZT>", "<UDPS>", "<RQZT>"}));
    EXPECT_EQ(device.Requests(Transport::Udp), (std::vector<std::string>{"<GSTA>", "<1X,GETR>"}));

    // Split replies over UDP come as one datagram per piece.
    device.Misbehave("GSTA", Misbehaviour().SplitAt({3}));
    // A cut after 3 bytes turns <GSTA,0> into "<GS" and "TA,0>".
    udp.Send("<GSTA>");
    EXPECT_EQ(udp.Receive(), "<GS");
    EXPECT_EQ(udp.Receive(), "TA,0>");

    // Another model, and a processor without UDP mode.
    device.Modify([](DeviceState& s) {
        // Set before the next client connects, because the greeting carries the model code too.
        s.modelCode = 1234;
        s.udpSupported = false;
    });
    TcpClient other(address);
    EXPECT_EQ(other.ReadFrames(1), "<RQZT1234>");
    EXPECT_EQ(other.Ask("<RQZT>"), "<RQZT,1234>");
    EXPECT_EQ(other.Ask("<UDPS>"), "<UDPS,RTNS>");
    EXPECT_TRUE(device.Violations().empty());
}

} // namespace
