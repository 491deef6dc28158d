// plan_fixture.cpp: the plan tests' fixture (see plan_fixture.h).
#include "tests/scenes/plan_fixture.h"

#include "app/AppEnvironment.h"

#include <fstream>

namespace plantest {

namespace {

// Recurses depth first, so each child is written between its parent's tags, one level deeper:
// depth 2 indents by 8 spaces, its children by 12. Names and values go in as they stand, so a
// caller passes text that is already valid inside double quotes.
void WriteItem(std::string& xml, const TreeItem& item, int depth)
{
    xml += std::string(static_cast<size_t>(depth) * 4, ' ') + "<Item";
    for (const auto& [name, value] : item.attributes)
        xml += " " + name + "=\"" + value + "\"";
    if (item.children.empty()) {
        xml += " />\n";
        return;
    }
    xml += ">\n";
    for (const TreeItem& child : item.children)
        WriteItem(xml, child, depth + 1);
    xml += std::string(static_cast<size_t>(depth) * 4, ' ') + "</Item>\n";
}

} // namespace

void PlanTest::SetUp()
{
    DeviceTest::SetUp();
    CreateDirectoryW(PlansFolder().c_str(), nullptr);
    WSADATA data;
    // The listeners' socket calls fail until Winsock is started.
    WSAStartup(MAKEWORD(2, 2), &data);
    m_address = testsupport::OwnLoopbackAddress();
}

void PlanTest::TearDown()
{
    // The page goes while its parent window still exists, and its window before the object that
    // owns it. Each check covers a test that never started a runner or opened a listener.
    if (m_runner && m_runner->m_hWnd)
        m_runner->DestroyWindow();
    m_runner.reset();
    if (m_host)
        ::DestroyWindow(m_host);
    if (m_udp != INVALID_SOCKET)
        closesocket(m_udp);
    if (m_tcp != INVALID_SOCKET)
        closesocket(m_tcp);
    DeviceTest::TearDown();
}

void PlanTest::WriteTree(const std::vector<TreeItem>& items)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML>\n    <Items>\n";
    for (const TreeItem& item : items)
        WriteItem(xml, item, 2);
    xml += "    </Items>\n</XML>\n";
    apptest::WriteBytes(PlansFolder() + L"tree.xml", xml);
}

void PlanTest::WritePlan(int id, const std::vector<Command>& commands)
{
    PlanCommandList records;
    for (const Command& command : commands) {
        CPlanCommdInfo record;
        record.SetInfo(id, L"cmd", kCustomCommandKind, command.enable, command.content, command.target);
        record.SetDelayTime(command.delay);
        records.push_back(record);
    }
    WritePlanFile(id, records);
}

CThirdPartyDevice PlanTest::Device(const std::wstring& name, const std::wstring& way, const std::string& ip, int port,
                                   const std::wstring& com, const std::wstring& baud)
{
    CThirdPartyDevice device;
    device.SetDevice(name, way, std::wstring(ip.begin(), ip.end()), std::to_wstring(port), com, baud, L"8", L"1");
    return device;
}

void PlanTest::StartRunner()
{
    m_host = ::CreateWindowExW(0, L"STATIC", L"plan host", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, 300, 420,
                               nullptr, nullptr, nullptr, nullptr);
    // A failed ASSERT returns from this method only; the calling test runs on, with m_runner still
    // empty if the host window failed.
    ASSERT_TRUE(m_host);
    m_runner = std::make_unique<CSystemPlanDialog>();
    ASSERT_TRUE(m_runner->CreatePage(CWnd::FromHandle(m_host)));
    m_runner->ShowWindow(SW_SHOW);
    ::MoveWindow(m_runner->m_hWnd, 0, 0, 296, 416, TRUE);
    testsupport::PumpMessages();
}

namespace {

// Gives the port that bind picked, in host order: port 8080 is stored as bytes 1F 90, which a
// little-endian machine would read as 36895 without ntohs.
int BoundPort(SOCKET socket)
{
    sockaddr_in bound = {};
    int length = sizeof bound;
    getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

// The port stays 0 from the zeroed struct, which makes bind choose a free one.
sockaddr_in Address(const std::string& ip)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, ip.c_str(), &address.sin_addr);
    return address;
}

} // namespace

int PlanTest::OpenUdpListener()
{
    m_udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = Address(m_address);
    EXPECT_EQ(0, bind(m_udp, reinterpret_cast<sockaddr*>(&address), sizeof address));
    return BoundPort(m_udp);
}

int PlanTest::OpenTcpListener()
{
    m_tcp = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Address(m_address);
    EXPECT_EQ(0, bind(m_tcp, reinterpret_cast<sockaddr*>(&address), sizeof address));
    // From here on the system completes connections by itself, so a peer can connect and send
    // before Collect accepts it.
    EXPECT_EQ(0, listen(m_tcp, 4));
    return BoundPort(m_tcp);
}

// Both limits are tested only between rounds: a round that finds both sockets readable adds two
// arrivals even with stopAfter 1, and a slow TCP peer can hold the call past the deadline.
std::vector<Arrival> PlanTest::Collect(DWORD ms, size_t stopAfter)
{
    std::vector<Arrival> arrivals;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (arrivals.size() < stopAfter && std::chrono::steady_clock::now() < end) {
        // Windows of this thread get their messages only here, so the wait below is kept to 20 ms.
        testsupport::PumpMessages();
        fd_set readable;
        // select overwrites the set with the ready sockets, so it is refilled each round.
        FD_ZERO(&readable);
        if (m_tcp != INVALID_SOCKET)
            FD_SET(m_tcp, &readable);
        if (m_udp != INVALID_SOCKET)
            FD_SET(m_udp, &readable);
        timeval wait = {0, 20000};
        // With no listener open the set is empty and select fails at once; the loop then just
        // pumps messages until the deadline.
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            continue;
        if (m_tcp != INVALID_SOCKET && FD_ISSET(m_tcp, &readable)) {
            SOCKET peer = accept(m_tcp, nullptr, nullptr);
            std::string bytes;
            char buffer[4096];
            DWORD timeout = 3000;
            // The limit holds for each recv, not the whole connection; on a timeout the bytes read
            // so far still count as an arrival.
            setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
            for (int got; (got = recv(peer, buffer, sizeof buffer, 0)) > 0;)
                bytes.append(buffer, static_cast<size_t>(got));
            closesocket(peer);
            arrivals.push_back({bytes, std::chrono::steady_clock::now(), "tcp"});
        }
        if (m_udp != INVALID_SOCKET && FD_ISSET(m_udp, &readable)) {
            char buffer[65536];
            int got = recv(m_udp, buffer, sizeof buffer, 0);
            // An empty datagram gives 0 and is recorded; only an error is dropped.
            if (got >= 0)
                arrivals.push_back({std::string(buffer, static_cast<size_t>(got)), std::chrono::steady_clock::now(), "udp"});
        }
    }
    return arrivals;
}

void PlanTest::UseRealClock()
{
    // The call returns a set of overrides, in which only the clock is changed before it is
    // installed again.
    AppEnvironmentOverrides overrides = SetAppEnvironmentOverrides({});
    overrides.clock = [] {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return now;
    };
    SetAppEnvironmentOverrides(overrides);
}

} // namespace plantest
