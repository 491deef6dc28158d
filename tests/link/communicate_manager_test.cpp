// Tests of the communication manager against the emulated processor over
// real TCP: the frames each sender puts on the wire, how replies read back,
// failures (no link, dropped link, frames and replies too long for their
// buffers) and eight threads sharing one link.
#include "link/CommunicateManagerDevice.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using linktest::LinkTest;

namespace {

class CommunicateManager : public LinkTest {};

TEST_F(CommunicateManager, ReplyInTwoSegmentsIsAssembled)
{
    ConnectTcp();
    m_device.Misbehave("GETR", Misbehaviour().Pieces({"<1X,GE", "TR,1920,1080,60>"}));
    UINT values[CCommunicateCore::kValueCapacity] = {};
    int result = Manager()->SendCommand("GETR", values, 0, 2, 1);
    EXPECT_EQ("<1X,GETR>", LastRequest());
    ASSERT_EQ(3, result);
    EXPECT_EQ(1920u, values[0]);
    EXPECT_EQ(1080u, values[1]);
    EXPECT_EQ(60u, values[2]);
    // Both lines of the exchange are in the log.
    EXPECT_NE(std::string::npos, LogText().find("<1X,GETR>\r\n"));
    EXPECT_NE(std::string::npos, LogText().find("<1X,GETR,1920,1080,60>\r\n"));
}

struct NumericRow {
    const char* word;
    int frameType;
    UINT address;
    std::vector<UINT> parameters;
    std::string reply;  // what the device answers
    std::string frame;  // what must go on the wire
    int result;
    std::vector<UINT> values;
};

// Head forms, "n.m" addresses and parameters, the plain-parameter words,
// value encodings, the plain last field and the status words.
TEST_F(CommunicateManager, FrameAndReplyTable)
{
    ConnectTcp();
    const NumericRow rows[] = {
        {"GETR", 2, 0x20003, {}, "<3.2X,GETR,1,2>", "<3.2X,GETR>", 2, {1, 2}},
        {"GETR", 2, 0x1000003, {}, "<16777219X,GETR,5>", "<16777219X,GETR>", 1, {5}},
        {"GETR", 2, 0xFFFFFFFF, {}, "<GETR,5>", "<65535.65535X,GETR>", 1, {5}},
        {"GETR", 3, 0x20003, {}, "<GETR,5>", "<131075Y,GETR>", 1, {5}},
        {"RDID", 4, 7, {}, "<RDID,5>", "<7P,RDID>", 1, {5}},
        {"RDID", 5, 7, {}, "<RDID,5>", "<7Q,RDID>", 1, {5}},
        {"RDID", 6, 7, {}, "<RDID,5>", "<7R,RDID>", 1, {5}},
        {"RDID", 7, 7, {}, "<RDID,5>", "<7T,RDID>", 1, {5}},
        {"RDID", 8, 7, {}, "<RDID,5>", "<7G,RDID>", 1, {5}},
        {"RDID", 9, 0x20003, {}, "<RDID,5>", "<131075,RDID>", 1, {5}},
        {"RDID", 1, 22530, {}, "<RDID,5>", "<RDID>", 1, {5}},
        {"SWCH", 1, 0, {0x10004, 7, 0x80000000u, 0x1000005}, "<SWCH,RTOK>", "<SWCH,4.1,7,-2147483648,16777221>", 0, {}},
        {"SLGR", 1, 0, {0x10004}, "<SLGR,RTOK>", "<SLGR,65540>", 0, {}},
        {"WEDI", 1, 0, {0x10004}, "<WEDI,RTOK>", "<WEDI,65540>", 0, {}},
        {"WCN1", 1, 0, {0x10004}, "<WCN1,RTOK>", "<WCN1,65540>", 0, {}},
        {"WCN6", 1, 0, {0x10004}, "<WCN6,RTOK>", "<WCN6,65540>", 0, {}},
        {"WCN7", 1, 0, {0x10004}, "<WCN7,RTOK>", "<WCN7,4.1>", 0, {}},
        {"GSTA", 1, 0, {}, "<GSTA,256>", "<GSTA>", 1, {256}},
        {"GSTA", 1, 0, {}, "<GSTA>", "<GSTA>", 0, {}},
        {"SWCH", 1, 0, {}, "<SWCH,RTER,5>", "<SWCH>", 0x10001, {5}},
        {"SWCH", 1, 0, {}, "<SWCH,RTER>", "<SWCH>", 0x10000, {}},
        {"SWCH", 1, 0, {}, "<SWCH,RTNS>", "<SWCH>", -2, {}},
        {"SWCH", 1, 0, {}, "<1X,SWCH,RTOK,7>", "<SWCH>", 0, {}},
        {"GFNS", 2, 1, {}, "<1X,GFNS,12A,3.2,7>", "<1X,GFNS>", 3, {0xA000C, 0x20003, 7}},
        {"GFNS", 2, 1, {}, "<1X,GFNS,3.2>", "<1X,GFNS>", 1, {3}},
        {"GFNS", 2, 1, {}, "<1X,GFNS,5B,1.25,1.05,x,-1,>", "<1X,GFNS>", 6,
         {0xB0005, 0x190001, 0x50001, 0, 0xFFFFFFFF, 0}},
    };
    for (const NumericRow& row : rows) {
        SCOPED_TRACE(row.frame + " answered " + row.reply);
        m_device.Misbehave(row.word, Misbehaviour().Reply(row.reply));
        UINT values[CCommunicateCore::kValueCapacity] = {};
        std::copy(row.parameters.begin(), row.parameters.end(), values);
        int result = Manager()->SendCommand(row.word, values, static_cast<int>(row.parameters.size()), row.frameType,
                                            row.address);
        EXPECT_EQ(row.frame, LastRequest());
        EXPECT_EQ(row.result, result);
        for (size_t i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(row.values[i], values[i]) << "value " << i;
    }
    EXPECT_EQ(1, LinkState.load());
}

// The senders that differ from SendCommand: their own head and parameter
// rules and reply readings.
TEST_F(CommunicateManager, OtherSendersFramesAndReplies)
{
    ConnectTcp();
    UINT values[CCommunicateCore::kValueCapacity] = {};

    // The discovery link: types up to 7, only WEDI plain.
    CDeviceSocket& discovery = Manager()->GetDiscoveryLink();
    discovery.SetAddress(CString(m_address.c_str()));
    ASSERT_TRUE(discovery.Connect());
    values[0] = 0x10004;
    m_device.Misbehave("SLGR", Misbehaviour().Reply("<9,SLGR,1,2>"));
    EXPECT_EQ(2, Manager()->SendCommandOnLink("SLGR", values, discovery, 1, 8, 9));
    EXPECT_EQ("<9,SLGR,4.1>", LastRequest());
    EXPECT_EQ(2, m_device.ConnectionsAccepted());

    // Plain: every parameter plain, types 1, 2, 3 and 6 only.
    values[0] = 0x10004;
    m_device.Misbehave("GETR", Misbehaviour().Reply("<GETR,-5,7>"));
    EXPECT_EQ(2, Manager()->SendCommandPlain("GETR", values, 1, 4, 7));
    EXPECT_EQ("<7,GETR,65540>", LastRequest());
    EXPECT_EQ(static_cast<UINT>(-5), values[0]);
    m_device.Misbehave("GETR", Misbehaviour().Reply("<GETR,1>"));
    EXPECT_EQ(1, Manager()->SendCommandPlain("GETR", values, 0, 6, 7));
    EXPECT_EQ("<7R,GETR>", LastRequest());

    // Text: the text appended; replies one byte per value.
    char buffer[devicelink::kTextBufferSize] = "rtsp://10.0.0.9/main";
    m_device.Misbehave("WIIP", Misbehaviour().Reply("<1X,WIIP,NOLK>"));
    EXPECT_EQ(-3, Manager()->SendCommandWithText("WIIP", buffer, 1, 2, 1));
    EXPECT_EQ("<1X,WIIP,rtsp://10.0.0.9/main>", LastRequest());
    m_device.Misbehave("WIIP", Misbehaviour().Reply("<1X,WIIP,NOPW>"));
    EXPECT_EQ(-4, Manager()->SendCommandWithText("WIIP", buffer, 1, 2, 1));
    m_device.Misbehave("WIIP", Misbehaviour().Reply("<1X,WIIP,RTER,-3>"));
    EXPECT_EQ(0x10001, Manager()->SendCommandWithText("WIIP", buffer, 0, 2, 1));
    EXPECT_EQ("<1X,WIIP>", LastRequest());
    EXPECT_EQ(0xFD, static_cast<unsigned char>(buffer[0]));
    m_device.Misbehave("GXXX", Misbehaviour().Reply("<GXXX,12A,3.7,-1,300>"));
    EXPECT_EQ(4, Manager()->SendCommandWithText("GXXX", buffer, 0, 4, 5));
    EXPECT_EQ("<5,GXXX>", LastRequest());
    EXPECT_EQ(std::string("\xFF\x03\xFF\x2C", 4), std::string(buffer, 4));
    m_device.Misbehave("RIIP", Misbehaviour().Reply("<1X,RIIP,1,10.0.0.9>"));
    EXPECT_EQ(9, Manager()->SendCommandWithText("RIIP", buffer, 0, 2, 1));
    EXPECT_EQ(std::string("\x01" "10.0.0.9", 9), std::string(buffer, 9));

    // Text fields: one text per field, cut to 31 characters.
    devicelink::TextSlot slots[8] = {};
    m_device.Misbehave("GOPS", Misbehaviour().Reply("<GOPS,2,A,5B,7>"));
    EXPECT_EQ(4, Manager()->SendCommandTextFields("GOPS", "1A", slots, 8, 1, 0));
    EXPECT_EQ("<GOPS,1A>", LastRequest());
    EXPECT_STREQ("2", slots[0]);
    EXPECT_STREQ("65536", slots[1]);
    EXPECT_STREQ("131077", slots[2]);
    EXPECT_STREQ("7", slots[3]);
    std::string longField(40, 'x');
    m_device.Misbehave("GOPS", Misbehaviour().Reply("<GOPS," + longField + ",1.25,9>"));
    EXPECT_EQ(2, Manager()->SendCommandTextFields("GOPS", "1A", slots, 2, 1, 0));
    EXPECT_EQ(std::string(31, 'x'), slots[0]);
    EXPECT_STREQ("1638401", slots[1]);
    m_device.Misbehave("GOPS", Misbehaviour().Reply("<GOPS,RTER,12>"));
    EXPECT_EQ(0x10001, Manager()->SendCommandTextFields("GOPS", "1A", slots, 8, 1, 0));
    EXPECT_STREQ("12", slots[0]);

    // Raw: the reply's bytes come back with their count; types 7 and 8 plain.
    std::strcpy(buffer, "abc");
    std::string raw = "<1X,RAWW,\"3\"a>b>";
    m_device.Misbehave("RAWW", Misbehaviour().Reply(raw));
    EXPECT_EQ(static_cast<int>(raw.size()), Manager()->SendCommandRaw("RAWW", buffer, 3, 2, 1));
    EXPECT_EQ("<1X,RAWW,abc>", LastRequest());
    EXPECT_EQ(raw, std::string(buffer));
    m_device.Misbehave("RAWW", Misbehaviour().Reply("<RAWW,RTOK>"));
    Manager()->SendCommandRaw("RAWW", buffer, 0, 7, 4);
    EXPECT_EQ("<4,RAWW>", LastRequest());

    // Raw strings: the frame as it is, the reply as it came.
    m_device.Misbehave("RSTN", Misbehaviour().Reply("<3Y,RSTN,0,50>"));
    std::string frame = "<3Y,RSTN,0>";
    std::vector<char> reply = Manager()->SendRawString(frame.data(), static_cast<int>(frame.size()));
    EXPECT_EQ("<3Y,RSTN,0,50>", std::string(reply.begin(), reply.end()));
    EXPECT_EQ(frame, LastRequest());
}

TEST_F(CommunicateManager, WithoutLinkStateNothingIsSent)
{
    ConnectTcp();
    size_t before = m_device.RequestCount();
    LinkState = 0;  // the link is open, but no sender may use it
    UINT values[16] = {};
    char buffer[devicelink::kTextBufferSize] = "x";
    devicelink::TextSlot slots[4];
    EXPECT_EQ(0x10000, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ(0x10000, Manager()->SendCommandPlain("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ(0x10000, Manager()->SendCommandWithText("STLT", buffer, 1, 1, 0));
    EXPECT_EQ(0x10000, Manager()->SendCommandTextFields("GOPS", "1A", slots, 4, 1, 0));
    EXPECT_EQ(0x10000, Manager()->SendCommandRaw("GSTA", buffer, 0, 1, 0));
    EXPECT_TRUE(Manager()->SendRawString("<GSTA>", 6).empty());
    EXPECT_FALSE(Manager()->IsConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(before, m_device.RequestCount());
    EXPECT_EQ(0u, m_boxes.Count());
}

// The device drops the link half-way through its reply: the exchange fails,
// the link goes down, the log says so and the user is told — and the box is
// raised only after the link lock was let go, so other threads can go on.
TEST_F(CommunicateManager, DroppedMidReplyTakesTheLinkDown)
{
    ConnectTcp();
    std::atomic<bool> lockFreeDuringBox{false};
    std::vector<std::pair<CString, UINT>> boxes;
    MessageBoxSink previous = AfxSetMessageBoxSink([&](HWND, const CString& text, const CString&, UINT type) {
        boxes.emplace_back(text, type);
        lockFreeDuringBox = !IsLinkHeldByThisThread();
        return IDOK;
    });
    m_device.Misbehave("GETR", Misbehaviour().DropAfter(6));
    UINT values[16] = {};
    int result = Manager()->SendCommand("GETR", values, 0, 2, 1, 16);
    AfxSetMessageBoxSink(previous);

    EXPECT_EQ(0x10000, result);
    EXPECT_EQ(0, LinkState.load());
    EXPECT_FALSE(Manager()->GetNetworkLink().IsOpen());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ(linktest::kUnreachableText, boxes[0].first);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), boxes[0].second);
    EXPECT_TRUE(lockFreeDuringBox);
    std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find(linktest::kTimeoutLine + "\r\n"));
    EXPECT_NE(std::string::npos, log.find("<1X,GETR>\r\n"));
    // Every later sender fails at once.
    EXPECT_EQ(0x10000, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
}

// Frames that do not fit their sender's buffer are refused (and logged),
// never written past it; a reply longer than the buffer fails the exchange.
TEST_F(CommunicateManager, FramesAndRepliesLongerThanTheirBuffers)
{
    ConnectTcp();
    static char buffer[devicelink::kTextBufferSize];
    std::memset(buffer, 'a', sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    EXPECT_EQ(0x10000, Manager()->SendCommandWithText("WTXT", buffer, 1, 1, 0));
    EXPECT_EQ(0x10000, Manager()->SendCommandRaw("WRAW", buffer, 100, 1, 0));
    std::string tooLong(devicelink::kRawStringBufferSize, 'b');
    EXPECT_TRUE(Manager()->SendRawString(tooLong.data(), static_cast<int>(tooLong.size())).empty());
    static UINT many[CCommunicateCore::kValueCapacity];
    std::fill(std::begin(many), std::end(many), 0x7FFFFFFFu);
    EXPECT_EQ(0x10000, Manager()->SendCommand("WMNY", many, 300, 1, 0));
    EXPECT_EQ(0u, m_device.RequestCount());
    EXPECT_NE(std::string::npos, LogText().find("frame too long for its buffer, not sent: WTXT"));
    EXPECT_EQ(1, LinkState.load());

    // Exactly 8191 characters still fit the text sender's buffer.
    std::string text(8191 - std::strlen("<WTXT,>"), 'c');
    std::strcpy(buffer, text.c_str());
    m_device.Misbehave("WTXT", Misbehaviour().Reply("<WTXT,RTOK>"));
    EXPECT_EQ(0, Manager()->SendCommandWithText("WTXT", buffer, 1, 1, 0));
    EXPECT_EQ(8191u, LastRequest().size());

    // A reply of more than 2047 bytes cannot be held: the exchange fails.
    std::string reply = "<GETR";
    while (reply.size() < 2100)
        reply += ",1";
    m_device.Misbehave("GETR", Misbehaviour().Reply(reply + ">"));
    UINT values[16] = {};
    EXPECT_EQ(0x10000, Manager()->SendCommand("GETR", values, 0, 1, 0, 16));
    EXPECT_EQ(0, LinkState.load());
}

// A caller's array smaller than the reply is filled, never passed.
TEST_F(CommunicateManager, ValueCapacityBoundsTheReply)
{
    ConnectTcp();
    m_device.Misbehave("GETR", Misbehaviour().Reply("<GETR,1,2,3,4,5,6>"));
    UINT values[4] = {0, 0, 0, 0xDEADBEEF};
    EXPECT_EQ(3, Manager()->SendCommand("GETR", values, 0, 1, 0, 3));
    EXPECT_EQ(3u, values[2]);
    EXPECT_EQ(0xDEADBEEF, values[3]);
}

// Eight threads share one TCP link: the link lock keeps every request and
// its reply together, so each thread gets its own answers and the device
// never sees a request before it finished the previous reply.
TEST_F(CommunicateManager, EightThreadsShareOneLink)
{
    ConnectTcp();
    constexpr int kThreads = 8, kCommands = 1000;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCommands; ++i) {
                UINT code = static_cast<UINT>(t * kCommands + i + 1);
                std::string text = std::to_string(code);
                bool ok = false;
                switch (i % 4) {
                case 0: {
                    UINT values[16] = {code};
                    ok = Manager()->SendCommand("GFNS", values, 1, 2, 1, 16) == 2 && values[0] == code;
                    break;
                }
                case 1: {
                    UINT values[16] = {code};
                    ok = Manager()->SendCommandPlain("GFNS", values, 1, 3, 1, 16) == 2 && values[0] == code;
                    break;
                }
                case 2: {
                    std::string frame = "<1X,GFNS," + text + ">";
                    std::vector<char> reply = Manager()->SendRawString(frame.data(), static_cast<int>(frame.size()));
                    ok = std::string(reply.begin(), reply.end()).find("GFNS," + text + ",") != std::string::npos;
                    break;
                }
                default: {
                    char buffer[devicelink::kTextBufferSize] = {};
                    std::strcpy(buffer, text.c_str());
                    int length = Manager()->SendCommandRaw("GFNS", buffer, 1, 2, 1);
                    ok = length > 0 && std::string(buffer).find("GFNS," + text + ",") != std::string::npos;
                    break;
                }
                }
                if (!ok)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(static_cast<size_t>(kThreads * kCommands), m_device.RequestCount());
    EXPECT_TRUE(m_device.Violations().empty());
    EXPECT_EQ(1, LinkState.load());
}

TEST_F(CommunicateManager, TheLinkCheckAnswersOneAndSendsNothing)
{
    ConnectTcp();
    m_device.ClearLog();
    EXPECT_EQ(1, Manager()->CheckLink());
    // Not even a processor that has stopped answering is probed.
    m_device.Misbehave("RQZT", emulator::Misbehaviour().NoReply());
    EXPECT_EQ(1, Manager()->CheckLink());
    EXPECT_EQ(0u, m_device.RequestCount());
    EXPECT_TRUE(Manager()->IsConnected());
}

TEST_F(CommunicateManager, DisconnectClosesTheLinkAndTellsTheReadOut)
{
    ConnectTcp();
    static std::atomic<int> dropped{0};
    dropped = 0;
    SetLinkDroppedListener([] { ++dropped; });
    Manager()->Disconnect();
    SetLinkDroppedListener(nullptr);
    EXPECT_EQ(1, dropped.load());
    EXPECT_EQ(0, LinkState.load());
    EXPECT_FALSE(Manager()->GetNetworkLink().IsOpen());
    EXPECT_EQ(1, Manager()->CheckLink()) << "no link: still 1";
    for (int i = 0; i < 100 && m_device.OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, m_device.OpenConnections());
}

} // namespace
