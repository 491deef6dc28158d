// Tests of LAN discovery: the "RNET" reply's fields (the "RDFN" reply's
// reading: rdfn_reply_test.cpp), the ARP sweep with a prober
// that answers chosen loopback hosts (the emulator playing the processors),
// the real SendARP path, and the UDP broadcast and unicast exchanges.
#include "link/CommunicateManagerDevice.h"
#include "link/DeviceDiscovery.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace {

using emulator::ProcessorEmulator;
using emulator::Misbehaviour;

TEST(RnetReply, FieldsFormat)
{
    std::vector<std::string> fields =
        SplitRnetReply("<RNET,0,17,170,255,1,2,192,168,1,100,255,255,255,0,192,168,1,1>");
    ASSERT_EQ(19u, fields.size());
    EXPECT_EQ("00-11-AA-FF-01-02", FormatMacAddress(fields));
    EXPECT_EQ("192.168.1.100", FormatRnetIpAddress(fields));
    EXPECT_EQ("255.255.255.0", FormatRnetNetmask(fields));
    EXPECT_EQ("192.168.1.1>", FormatRnetGateway(fields));  // the fields as they stand

    std::vector<std::string> notNumber = fields;
    notNumber[3] = "AA";
    EXPECT_EQ("", FormatMacAddress(notNumber));
    EXPECT_EQ("192.168.1.100", FormatRnetIpAddress(notNumber));

    for (const char* wrongCount : {"<RNET,0,17,170,255,1,2,192,168,1,100,255,255,255,0,192,168,1>",
                                   "<RNET,0,17,170,255,1,2,192,168,1,100,255,255,255,0,192,168,1,1,9>", "<RNET>"}) {
        std::vector<std::string> f = SplitRnetReply(wrongCount);
        EXPECT_EQ("", FormatMacAddress(f)) << wrongCount;
        EXPECT_EQ("", FormatRnetIpAddress(f)) << wrongCount;
        EXPECT_EQ("", FormatRnetNetmask(f)) << wrongCount;
        EXPECT_EQ("", FormatRnetGateway(f)) << wrongCount;
    }
    EXPECT_EQ("10.0.5.", NetworkPrefix("10.0.5.23"));
}

TEST(UdpReplyRule, EndsAtCloseOrSizeOrFourthRead)
{
    char buffer[UdpReplyRule::kBufferSize] = "<RNET,1";
    EXPECT_FALSE(UdpReplyRule::Done(buffer, 7, 1));
    EXPECT_TRUE(UdpReplyRule::Done(buffer, 7, 4));
    buffer[7] = '>';
    EXPECT_TRUE(UdpReplyRule::Done(buffer, 8, 1));
    std::string big(2048, 'x');
    EXPECT_TRUE(UdpReplyRule::Done(big.data(), big.size(), 1));
    EXPECT_EQ(2048u, UdpReplyRule::NextReadSize(0));
    EXPECT_EQ(UdpReplyRule::kBufferSize - 1 - 2000, UdpReplyRule::NextReadSize(2000));
}

// Answers ARP for chosen hosts with a MAC made of their last byte; records
// every address probed.
class TestProber : public CArpProber {
public:
    explicit TestProber(std::set<std::string> hosts) : m_hosts(std::move(hosts)) {}
    bool Probe(ULONG destination, ULONG source, unsigned char (&mac)[6]) override
    {
        in_addr a{};
        a.s_addr = destination;
        std::string text = inet_ntoa(a);
        std::lock_guard<std::mutex> hold(m_lock);
        m_probed.insert(text);
        m_source = source;
        if (!m_hosts.count(text))
            return false;
        unsigned char last = static_cast<unsigned char>(destination >> 24);
        unsigned char bytes[6] = {0x00, 0x1C, 0x2A, 0xF0, 0x00, last};
        std::memcpy(mac, bytes, sizeof bytes);
        return true;
    }
    std::set<std::string> Probed()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_probed;
    }
    ULONG Source()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_source;
    }

private:
    std::mutex m_lock;
    std::set<std::string> m_hosts;
    std::set<std::string> m_probed;
    ULONG m_source = 0;
};

class Discovery : public linktest::LinkTest {
protected:
    void TearDown() override
    {
        SetArpProber(nullptr);
        SetDiscoveryLocalAddress("");
        SetBroadcastAddress("");
        LinkTest::TearDown();
    }

    std::vector<tagLanDevice> Discover(int& count)
    {
        std::vector<tagLanDevice> devices(kLanDeviceCapacity);
        GetDeviceCommandSet()->DiscoverDevices(devices.data(), count);
        return devices;
    }
};

// Hosts of 127.0.0.0/24 (no other test's own address lies there): .2 the
// processor, .3 greets as one but reports another model, .4 greets as
// another model, .5 answers ARP but takes no connection.
TEST_F(Discovery, SweepIdentifiesOnlyTheSupportedProcessor)
{
    ProcessorEmulator processor, otherModel, otherGreeting;
    processor.Modify([](emulator::DeviceState& s) { s.functionCode = 0xB5000007u; });
    otherModel.Modify([](emulator::DeviceState& s) {
        s.greeting = "<RQZT1408>";
        s.modelCode = 1409;
    });
    otherGreeting.Modify([](emulator::DeviceState& s) { s.modelCode = 1500; });
    ASSERT_TRUE(processor.Listen("127.0.0.2")) << processor.LastError();
    ASSERT_TRUE(otherModel.Listen("127.0.0.3")) << otherModel.LastError();
    ASSERT_TRUE(otherGreeting.Listen("127.0.0.4")) << otherGreeting.LastError();

    TestProber prober({"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"});
    SetArpProber(&prober);
    SetDiscoveryLocalAddress("127.0.0.9");
    int count = -1;
    std::vector<tagLanDevice> found = Discover(count);

    std::set<std::string> probed = prober.Probed();
    EXPECT_EQ(254u, probed.size());
    EXPECT_TRUE(probed.count("127.0.0.1") && probed.count("127.0.0.254") && probed.count("127.0.0.9"));
    EXPECT_EQ(inet_addr("127.0.0.9"), prober.Source());

    ASSERT_EQ(1, count);
    EXPECT_STREQ("127.0.0.2", found[0].ip);
    const unsigned char mac[6] = {0x00, 0x1C, 0x2A, 0xF0, 0x00, 2};
    EXPECT_EQ(0, std::memcmp(mac, found[0].mac, 6));
    EXPECT_EQ(0xB5, found[0].type);
    EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<RDFN,192>"}), processor.Requests());
    EXPECT_EQ((std::vector<std::string>{"<RQZT>"}), otherModel.Requests());
    EXPECT_TRUE(otherGreeting.Requests().empty());
    // Nothing left open, nothing shown, the link state untouched.
    // The emulators notice a closed connection on their own threads.
    auto open = [&] { return processor.OpenConnections() + otherModel.OpenConnections() + otherGreeting.OpenConnections(); };
    for (int wait = 0; wait < 40 && open() != 0; ++wait)
        ::Sleep(50);
    EXPECT_EQ(0, open());
    EXPECT_FALSE(Manager()->GetDiscoveryLink().IsOpen());
    EXPECT_EQ(0, LinkState.load());
    EXPECT_EQ(0u, m_boxes.Count());
}

// While a sweep identifies hosts, the open device link keeps working for
// other threads and keeps its state.
TEST_F(Discovery, DeviceLinkWorksDuringSweep)
{
    ConnectTcp();
    ProcessorEmulator silent;  // greets nothing: identification waits for it
    silent.Modify([](emulator::DeviceState& s) { s.greeting.clear(); });
    std::string prefix = NetworkPrefix(m_address);
    std::string host = prefix + (m_address == prefix + "7" ? "8" : "7");
    ASSERT_TRUE(silent.Listen(host)) << silent.LastError();
    TestProber prober({host});
    SetArpProber(&prober);
    SetDiscoveryLocalAddress(m_address);

    std::atomic<bool> done{false};
    int count = -1;
    std::thread sweep([&] {
        Discover(count);
        done = true;
    });
    int commands = 0, failures = 0;
    while (!done) {
        if (Manager()->ReadModelCode() != 1408)
            ++failures;
        ++commands;
        EXPECT_EQ(1, LinkState.load());
    }
    sweep.join();
    EXPECT_EQ(0, count);
    EXPECT_GT(commands, 5);
    EXPECT_EQ(0, failures);
    EXPECT_EQ(1, LinkState.load());
    EXPECT_TRUE(Manager()->GetNetworkLink().IsOpen());
    EXPECT_EQ(0u, m_boxes.Count());
}

// The system's SendARP (not supported under Wine) finds no host: no result,
// no identification, no box.
TEST_F(Discovery, RealArpFindsNothingUnderWine)
{
    SetDiscoveryLocalAddress(m_address);
    int count = -1;
    Discover(count);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(Discovery, NoLocalAddressTellsAndLeavesTheOutput)
{
    SetDiscoveryLocalAddress("no address");
    int count = -1;
    Discover(count);
    EXPECT_EQ(-1, count);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Error! Failed in reading device IP address!", m_boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), m_boxes.Boxes()[0].type & MB_ICONMASK);
}

// The broadcast goes to the emulator's own address here; its "RNET" reply
// is collected until the 500 ms silence, and "<RDFN>" goes to it directly.
TEST_F(Discovery, UdpBroadcastAndUnicast)
{
    ASSERT_TRUE(m_device.Listen(m_address, ProcessorEmulator::ListenMode::TcpAndUdp)) << m_device.LastError();
    SetDiscoveryLocalAddress("127.0.0.1");
    SetBroadcastAddress(m_address);
    std::vector<std::string> replies = UdpBroadcastExchange("<RNET>");
    ASSERT_EQ(1u, replies.size());
    std::vector<std::string> fields = SplitRnetReply(replies[0]);
    EXPECT_EQ("00-1C-2A-30-40-50", FormatMacAddress(fields));
    EXPECT_EQ("192.168.1.100", FormatRnetIpAddress(fields));

    EXPECT_EQ((std::vector<int>{-1174405119}), ParseRdfnReply(UdpUnicastExchange(m_address, "<RDFN>")));
    EXPECT_EQ((std::vector<std::string>{"<RNET>", "<RDFN>"}), m_device.Requests());

    // Nobody answers: an empty text, no box. The emulator keeps the UDP
    // port and withholds its reply: stopped, it would hand the port to
    // another test's emulator waiting for its turn, which would answer.
    m_device.Misbehave("RDFN", Misbehaviour().NoReply());
    EXPECT_EQ("", UdpUnicastExchange(m_address, "<RDFN>"));
    EXPECT_EQ(0u, m_boxes.Count());
}

// A host that never stops sending to the broadcast's port: the replies end
// after one per host of a /24, where the exchange waited for a silence that
// never came (and the connection dialog with it).
TEST_F(Discovery, AnEndlessSenderCannotHoldTheBroadcast)
{
    ASSERT_TRUE(m_device.Listen(m_address, ProcessorEmulator::ListenMode::TcpAndUdp)) << m_device.LastError();
    SetDiscoveryLocalAddress("127.0.0.1");
    SetBroadcastAddress(m_address);
    std::atomic<bool> stop{false};
    std::thread sender([&stop] {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            return;
        SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kUdpDevicePort + 1);
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        const char frame[] = "<RNET,0,1,2,3,4,5,10,0,0,9,255,255,255,0,10,0,0,1>";
        while (!stop.load()) {
            sendto(s, frame, static_cast<int>(sizeof frame - 1), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            ::Sleep(2);
        }
        closesocket(s);
        WSACleanup();
    });
    std::future<std::vector<std::string>> broadcast =
        std::async(std::launch::async, [] { return UdpBroadcastExchange("<RNET>"); });
    const bool ended = broadcast.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    stop = true;
    sender.join();
    EXPECT_TRUE(ended) << "the broadcast waited for the sender to stop";
    std::vector<std::string> replies = broadcast.get();
    EXPECT_EQ(static_cast<size_t>(kLanDeviceCapacity), replies.size());
    EXPECT_EQ(0u, m_boxes.Count());
}

} // namespace
