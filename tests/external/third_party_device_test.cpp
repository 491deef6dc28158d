// Tests of the external device list: its archive bytes, round trips, a
// damaged file, the list read anew at every call, the address check, and a
// command sent on the caller's thread: to a TCP device that accepts
// nothing, and one sent before the call returns.
#include "external/ThirdPartyDevice.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/damaged_archives.h"
#include "tests/support/hostile_archive_counts.h"
#include "tests/support/process_memory.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

namespace {

class ThirdPartyDevices : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CreateDirectoryW((m_root + L"Program\\plans").c_str(), nullptr);
    }
    std::wstring ListPath() const { return m_root + L"Program\\plans\\ThirdPartydevices.xml"; }

    static CThirdPartyDevice Device(const std::wstring& name, const std::wstring& way)
    {
        CThirdPartyDevice device;
        device.SetDevice(name, way, L"10.1.1.10", L"4001", L"COM3", L"115200", L"", L"");
        return device;
    }
};

const char kGoldenList[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
    "<!DOCTYPE boost_serialization>\r\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"15\">\r\n"
    "<devs class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
    "\t<count>2</count>\r\n"
    "\t<item_version>0</item_version>\r\n"
    "\t<item class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
    "\t\t<m_devName>\xE6\x8A\x95\xE5\xBD\xB1</m_devName>\r\n"
    "\t\t<m_conectWay>1</m_conectWay>\r\n"
    "\t\t<m_ip>10.1.1.10</m_ip>\r\n"
    "\t\t<m_port>4001</m_port>\r\n"
    "\t\t<m_com_port>COM3</m_com_port>\r\n"
    "\t\t<m_baud_rate>115200</m_baud_rate>\r\n"
    "\t\t<m_data_bit></m_data_bit>\r\n"
    "\t\t<m_stop_bit></m_stop_bit>\r\n"
    "\t</item>\r\n"
    "\t<item>\r\n"
    "\t\t<m_devName>A&amp;B</m_devName>\r\n"
    "\t\t<m_conectWay>3</m_conectWay>\r\n"
    "\t\t<m_ip>10.1.1.10</m_ip>\r\n"
    "\t\t<m_port>4001</m_port>\r\n"
    "\t\t<m_com_port>COM3</m_com_port>\r\n"
    "\t\t<m_baud_rate>115200</m_baud_rate>\r\n"
    "\t\t<m_data_bit></m_data_bit>\r\n"
    "\t\t<m_stop_bit></m_stop_bit>\r\n"
    "\t</item>\r\n"
    "</devs>\r\n"
    "</boost_serialization>\r\n";

TEST_F(ThirdPartyDevices, ListFileBytesAndRoundTrip)
{
    ThirdPartyDeviceList devices = {Device(L"投影", L"1"), Device(L"A&B", L"3")};
    SaveThirdPartyDevices(devices, kThirdPartyListName);
    EXPECT_EQ(kGoldenList, apptest::ReadBytes(ListPath()));
    EXPECT_EQ(devices, LoadThirdPartyDevices(kThirdPartyListName));

    // An empty list: "count" 0, loads empty.
    SaveThirdPartyDevices({}, kThirdPartyListName);
    EXPECT_NE(std::string::npos, apptest::ReadBytes(ListPath()).find("<count>0</count>"));
    EXPECT_TRUE(LoadThirdPartyDevices(kThirdPartyListName).empty());

    // A new record's defaults.
    CThirdPartyDevice fresh;
    EXPECT_EQ(L"62452", fresh.GetPort());
    EXPECT_EQ(L"COM1", fresh.GetComPort());
    EXPECT_EQ(L"9600", fresh.GetBaudRate());
    EXPECT_EQ(L"8", fresh.GetDataBit());
    EXPECT_EQ(L"1", fresh.GetStopBit());
}

// The file is read at every call: changed behind the program's back, also
// with its size and write time as they were (a cache keyed on them kept the
// old list), the next load has the new list.
TEST_F(ThirdPartyDevices, TheFileIsReadAnewAtEveryCall)
{
    SaveThirdPartyDevices({Device(L"One", L"2")}, kThirdPartyListName);
    ASSERT_EQ(1u, LoadThirdPartyDevices(kThirdPartyListName).size());
    std::string bytes = apptest::ReadBytes(ListPath());
    HANDLE file = CreateFileW(ListPath().c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME written = {};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    bytes.replace(bytes.find("One"), 3, "Two");
    apptest::WriteBytes(ListPath(), bytes);
    file = CreateFileW(ListPath().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    ThirdPartyDeviceList read = LoadThirdPartyDevices(kThirdPartyListName);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(L"Two", read[0].GetDevName());
    // Removed: empty.
    DeleteFileW(ListPath().c_str());
    EXPECT_TRUE(LoadThirdPartyDevices(kThirdPartyListName).empty());
}

TEST_F(ThirdPartyDevices, DamagedFilesReadAsEmptyWithoutThrowing)
{
    SaveThirdPartyDevices({Device(L"One", L"2"), Device(L"Two", L"2")}, kThirdPartyListName);
    std::string bytes = apptest::ReadBytes(ListPath());
    apptest::WriteBytes(ListPath(), bytes.substr(0, bytes.find("Two")));
    EXPECT_TRUE(LoadThirdPartyDevices(kThirdPartyListName).empty());
    // A count of billions allocates nothing.
    std::string huge = bytes;
    huge.replace(huge.find("<count>2</count>"), 16, "<count>4000000000</count>");
    apptest::WriteBytes(ListPath(), huge);
    EXPECT_TRUE(LoadThirdPartyDevices(kThirdPartyListName).empty());
    EXPECT_NE(std::string::npos, apptest::ReadBytes(SharedLogPath()).find("ThirdPartydevices.xml is damaged"));
    // No "plans" folder: saving writes nothing.
    DeleteFileW(ListPath().c_str());
    RemoveDirectoryW((m_root + L"Program\\plans").c_str());
    SaveThirdPartyDevices({Device(L"One", L"2")}, kThirdPartyListName);
    EXPECT_FALSE(apptest::Exists(ListPath()));
}

// Cut into its closing tag, or with an undecodable byte near its end, the
// list ended the process; anywhere in the file such damage is an empty list.
TEST_F(ThirdPartyDevices, CutOrUndecodableFilesReadAsEmpty)
{
    for (const testsupport::DamagedArchive& copy : testsupport::DamagedCopies(kGoldenList)) {
        SCOPED_TRACE(copy.what);
        apptest::WriteBytes(ListPath(), copy.bytes);
        const ThirdPartyDeviceList read = LoadThirdPartyDevices(kThirdPartyListName);
        if (copy.damaged)
            EXPECT_TRUE(read.empty());
        else
            EXPECT_EQ(2u, read.size());
    }
}

TEST_F(ThirdPartyDevices, HostileCountsReadAsEmptyAndCostNoMemory)
{
    SaveThirdPartyDevices({Device(L"One", L"2"), Device(L"Two", L"2")}, kThirdPartyListName);
    for (const std::string& bytes : testsupport::WithHostileCounts(apptest::ReadBytes(ListPath()))) {
        SCOPED_TRACE(testsupport::AroundTheCount(bytes));
        apptest::WriteBytes(ListPath(), bytes);
        ThirdPartyDeviceList read{Device(L"stale", L"1")};
        size_t growth = testsupport::MemoryGrowthDuring([&] { read = LoadThirdPartyDevices(kThirdPartyListName); });
        EXPECT_LE(growth, 20 * testsupport::kMegabyte);
        EXPECT_TRUE(read.empty());
    }
}

TEST(ThirdPartyAddress, WholeTextIsChecked)
{
    for (const char* good : {"10.1.1.10", "1.0.0.1", "254.255.255.254", "192.168.1.200"})
        EXPECT_TRUE(IsValidIPv4Text(good)) << good;
    for (const char* bad : {"0.0.0.0", "255.255.255.255", "10.1.001.10", "10.1.1", "10.1.1.10 ", "a.b.c.d", "",
                            "10.1.1.255", "10.256.1.1"})
        EXPECT_FALSE(IsValidIPv4Text(bad)) << bad;
}

// A TCP device whose listener never accepts and whose queue is full: the
// connect hangs until its 3-s deadline and nothing is sent; the call runs on
// the caller's thread and returns then (it returned at once, the send left
// to a thread of its own, before). How much later than the deadline is
// judged against a send to a device that takes the connection.
TEST_F(ThirdPartyDevices, ATcpDeviceThatAcceptsNothingHoldsTheCallerForItsDeadline)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    std::string address = testsupport::OwnLoopbackAddress();
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at));
    ASSERT_EQ(0, listen(listener, 0));
    int length = sizeof at;
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
    // Fill the accept queue.
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nonBlocking = 1;
        ioctlsocket(filler, FIONBIO, &nonBlocking);
        connect(filler, reinterpret_cast<sockaddr*>(&at), sizeof at);
        fillers.push_back(filler);
    }
    Sleep(200);

    // The reference, in the same run: a send to a device that takes the
    // connection (one more listener), which costs the list's read and a
    // connection on this machine as loaded as it is now.
    SOCKET taker = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in takerAt = at;
    takerAt.sin_port = 0;
    ASSERT_EQ(0, bind(taker, reinterpret_cast<sockaddr*>(&takerAt), sizeof takerAt));
    ASSERT_EQ(0, listen(taker, 4));
    length = sizeof takerAt;
    getsockname(taker, reinterpret_cast<sockaddr*>(&takerAt), &length);
    const std::wstring ip(address.begin(), address.end());
    CThirdPartyDevice device, quick;
    device.SetDevice(L"Slow", L"1", ip, std::to_wstring(ntohs(at.sin_port)), L"COM1", L"9600", L"", L"");
    quick.SetDevice(L"Quick", L"1", ip, std::to_wstring(ntohs(takerAt.sin_port)), L"COM1", L"9600", L"", L"");
    SaveThirdPartyDevices({device, quick}, kThirdPartyListName);
    auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    ExecuteThirdPartyCommand(L"Quick", "\x01\x02", 2);
    const long long reference = since();
    start = std::chrono::steady_clock::now();
    ExecuteThirdPartyCommand(L"Slow", "\x01\x02", 2);
    const long long slow = since();
    std::cout << "a device that takes the connection: " << reference << " ms; one that does not: " << slow << " ms\n";
    EXPECT_GE(slow, 2500) << "the call returned before the connect's deadline";
    EXPECT_LT(slow, 2 * static_cast<long long>(kTcpConnectTimeoutMs) + 5 * reference) << "the deadline did not end it";
    closesocket(taker);
    for (SOCKET filler : fillers)
        closesocket(filler);
    closesocket(listener);
}

// The datagrams are out when the call returns, so a plan's next command
// follows them: two devices of the name (and two that get nothing) on one
// UDP receiver, and both datagrams are waiting the moment the call returns.
// They were sent by a thread of their own, after the call had returned.
TEST_F(ThirdPartyDevices, ACommandIsSentWhenTheCallReturns)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    std::string address = testsupport::OwnLoopbackAddress();
    SOCKET receiver = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    ASSERT_EQ(0, bind(receiver, reinterpret_cast<sockaddr*>(&at), sizeof at));
    int length = sizeof at;
    getsockname(receiver, reinterpret_cast<sockaddr*>(&at), &length);
    const std::wstring ip(address.begin(), address.end()), port = std::to_wstring(ntohs(at.sin_port));
    CThirdPartyDevice udp, other, none;
    udp.SetDevice(L"Screen", L"2", ip, port, L"COM1", L"9600", L"", L"");
    other.SetDevice(L"Other", L"2", ip, port, L"COM1", L"9600", L"", L"");
    none.SetDevice(L"Screen", L"", ip, port, L"COM1", L"9600", L"", L"");
    SaveThirdPartyDevices({udp, other, none, udp}, kThirdPartyListName);

    for (const char* text : {"ON\0\r", "OFF"}) {
        const std::string command(text, text == std::string("OFF") ? 3 : 4);
        ExecuteThirdPartyCommand(L"Screen", command.data(), static_cast<int>(command.size()));
        // Both datagrams are waiting now; none more.
        for (int copy = 0; copy < 3; ++copy) {
            u_long waiting = 0;
            ASSERT_EQ(0, ioctlsocket(receiver, FIONREAD, &waiting));
            if (copy == 2) {
                EXPECT_EQ(0u, waiting) << "a datagram of a device of another name or no connection";
                break;
            }
            ASSERT_NE(0u, waiting) << "sent after the call returned";
            char buffer[64];
            int got = recv(receiver, buffer, sizeof buffer, 0);
            EXPECT_EQ(command, std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0));
        }
    }
    closesocket(receiver);
}

} // namespace
