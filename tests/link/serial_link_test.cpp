// Tests of the serial links: a socat pty pair mapped into the Wine prefix as
// two COM ports, the emulated processor on one end and the link on the other
// (a missing socat is a failure: the set-up installs it); the port list from
// the registry.
#include "link/CommunicateManagerCore.h"
#include "link/CommunicateManagerScene.h"
#include "link/SerialPort.h"
#include "link/SerialPortOther.h"
#include "tests/link/link_fixture.h"
#include "tests/support/serial_peer.h"
#include "tools/emulator/SerialPair.h"
#include "platform/core/Wine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

using emulator::Misbehaviour;
using emulator::Transport;
using linktest::LinkTest;

namespace {

class SerialLink : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        if (!RunningUnderWine())
            GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
        // The set-up installs socat: a pair that cannot be made is a fault.
        ASSERT_TRUE(m_line.Ready()) << m_line.Error();
    }

    // Opens the write-only port on the pair's first end (8N1).
    bool OpenWriteOnly(CSerialPortOther& port, UINT baud, DWORD events, UINT bufferSize)
    {
        return port.Open(nullptr, static_cast<UINT>(m_line.IndexA() + 1), baud, 'N', 8, 1, events, bufferSize) != FALSE;
    }

    emulator::SerialPair m_line;
};

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(SerialLink, CommandsRoundTripOnTheSerialLine)
{
    ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
    ASSERT_TRUE(Manager()->OpenSerial(m_line.IndexA(), 115200));
    EXPECT_EQ(2, LinkState.load());
    EXPECT_EQ(115200u, Manager()->GetSerialLink().GetDcb().BaudRate);
    EXPECT_EQ(1408, Manager()->ReadModelCode());
    EXPECT_EQ((std::vector<std::string>{"<RQZT>"}), m_device.Requests(Transport::Serial));

    UINT values[16] = {};
    // Noise before "<" is dropped; the reply ends at its first ">".
    m_device.Misbehave("GSTA", Misbehaviour().Reply("<GSTA,7>").NoiseBefore("\r\n>x"));
    EXPECT_EQ(1, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ(7u, values[0]);
    // A frame for another word is no reply: it is dropped, and the exchange
    // gives up after its polling rounds.
    Manager()->SetFastPoll(1);
    m_device.Misbehave("SWCH", Misbehaviour().Reply("<RTOK>"));
    EXPECT_EQ(0x10000, Manager()->SendCommand("SWCH", values, 0, 1, 0, 16));
    Manager()->SetFastPoll(0);
    // Raw strings and the text layer's frames travel the same way.
    m_device.Misbehave("GFNS", Misbehaviour().Reply("<1X,GFNS,774,2>"));
    std::string frame = "<1X,GFNS,774>";
    std::vector<char> reply = Manager()->SendRawString(frame.data(), static_cast<int>(frame.size()));
    EXPECT_EQ("<1X,GFNS,774,2>", std::string(reply.begin(), reply.end()));
    EXPECT_EQ(2, LinkState.load());
}

// A serial reply is every byte from its first "<" to its first ">": a
// scene name holding a "<" once lost what came before it (the name read
// as missing, shown as "Scene N"), whole or in pieces.
TEST_F(SerialLink, ASceneNameWithAnOpeningBracketKeepsItsText)
{
    ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
    ASSERT_TRUE(Manager()->OpenSerial(m_line.IndexA(), 115200));
    m_device.Modify([](emulator::DeviceState& state) {
        state.scenes[{0, 5}].name = "a<b";
        state.scenes[{0, 5}].nameKind = 4;
    });
    for (int segments : {1, 3}) {
        SCOPED_TRACE(segments);
        m_device.SetReplyPacing({segments, 30, ""});
        CString name;
        EXPECT_EQ(0, GetSceneCommandSet()->ReadSceneName(22530, 1, 5, 0, name));
        EXPECT_EQ(CString(L"a<b"), name);
    }
    EXPECT_EQ(2, LinkState.load());
}

// A reply that comes after its exchange gave up, or twice, arrives during
// a later exchange, the next request following at once: there it is no
// reply (its repeated argument or its address differs) and is dropped, and
// every exchange reads its own reply. Probes for 831 and 832 once returned
// the answers to 830 and 831, and so on down the line.
TEST_F(SerialLink, ALateOrDuplicatedReplyCostsNoLaterExchange)
{
    ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
    ASSERT_TRUE(Manager()->OpenSerial(m_line.IndexA(), 115200));
    struct Row {
        const char* name;
        bool probe;
        Misbehaviour order;
        bool late;      // the first exchange gives up (fast polling) before its reply comes
        UINT codeBase;  // probes: 65536 and more travel as "n.m"
    } const rows[] = {
        {"probe answered late", true, Misbehaviour().Delay(600), true, 0},
        {"probe of a code with a sub-number answered late", true, Misbehaviour().Delay(600), true, 0x10000},
        {"probe answered twice", true, Misbehaviour().Twice().PieceDelay(30), false, 0},
        {"timing answered late", false, Misbehaviour().Delay(600), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_device.Misbehave(row.probe ? "GFNS" : "GETR", row.order);
        for (int i = 0; i <= 4; ++i) {
            SCOPED_TRACE(i);
            const bool givesUp = row.late && i == 0;
            Manager()->SetFastPoll(givesUp ? 1 : 0);
            UINT values[16] = {};
            if (row.probe) {
                const UINT code = row.codeBase + 830 + static_cast<UINT>(i);
                values[0] = code;
                const int result = Manager()->SendCommand("GFNS", values, 1, 2, 1, 16);
                if (givesUp)
                    EXPECT_EQ(0x10000, result);
                else {
                    EXPECT_EQ(2, result);
                    EXPECT_EQ(code, values[0]);
                }
            } else {
                // Inputs 1 and 9 differ in refresh (60 and 30 Hz).
                const UINT input = i % 2 ? 9 : 1;
                const int result = Manager()->SendCommand("GETR", values, 0, 2, input, 16);
                if (givesUp)
                    EXPECT_EQ(0x10000, result);
                else {
                    EXPECT_EQ(5, result);
                    EXPECT_EQ(input == 9 ? 30u : 60u, values[0]);
                }
            }
        }
    }
    Manager()->SetFastPoll(0);
    EXPECT_EQ(2, LinkState.load());
    EXPECT_EQ(0u, m_boxes.Count());
    EXPECT_NE(std::string::npos, LogText().find("stale reply dropped: <1X,GFNS,830,"));
}

// The serial link wins while a network link is open too.
TEST_F(SerialLink, SerialLinkWinsOverTheNetworkLink)
{
    ConnectTcp();
    ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
    ASSERT_TRUE(Manager()->OpenSerial(m_line.IndexA(), 115200));
    UINT values[16] = {};
    EXPECT_EQ(1, Manager()->SendCommand("GSTA", values, 0, 1, 0, 16));
    EXPECT_EQ((std::vector<std::string>{"<GSTA>"}), m_device.Requests(Transport::Serial));
    EXPECT_TRUE(m_device.Requests(Transport::Tcp).empty());
}

// Nobody answers: the exchange gives up after its polling rounds, silently,
// and the port stays open.
TEST_F(SerialLink, SilentDeviceGivesUpAfterThePollingRounds)
{
    ASSERT_TRUE(Manager()->OpenSerial(m_line.IndexA(), 115200));
    UINT values[16] = {};

    Manager()->SetFastPoll(1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0x10000, Manager()->SendCommand("RQZT", values, 0, 1, 22530, 16));
    EXPECT_GE(Since(start).count(), 200);
    EXPECT_LT(Since(start).count(), 2000);

    Manager()->SetFastPoll(0);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(0x10000, Manager()->SendCommand("RQZT", values, 0, 1, 22530, 16));
    EXPECT_GE(Since(start).count(), 5000);
    EXPECT_LT(Since(start).count(), 12000);

    EXPECT_EQ(2, LinkState.load());
    EXPECT_TRUE(Manager()->GetSerialLink().IsOpen());
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(SerialLink, PortThatDoesNotExistDoesNotOpen)
{
    EXPECT_STREQ(L"\\\\.\\COM1 ", CSerialPort::DevicePath(0));
    LinkState = 1;
    EXPECT_FALSE(Manager()->OpenSerial(249, 115200));  // COM250: never mapped here
    EXPECT_EQ(0, LinkState.load());
    EXPECT_EQ(0u, m_boxes.Count());
}

// The write-only port: its writer thread sends what is queued; more than its
// buffer is refused.
TEST_F(SerialLink, WriteOnlyPortSendsQueuedBytes)
{
    testsupport::SerialPeer other(m_line.PortB(), 2000);
    ASSERT_TRUE(other.Ok());
    {
        CSerialPortOther port;
        ASSERT_TRUE(OpenWriteOnly(port, 9600, EV_RXCHAR | EV_RXFLAG, 512));
        ASSERT_TRUE(port.StartWorker());
        EXPECT_TRUE(port.QueueText(L"ABC"));
        EXPECT_EQ("ABC", other.Read(3));
        std::string tooLong(513, 'x');
        EXPECT_FALSE(port.QueueBytes(tooLong.data(), static_cast<int>(tooLong.size())));
        EXPECT_TRUE(port.QueueBytes("\x01\x02\xFF", 3));
        EXPECT_EQ("\x01\x02\xFF", other.Read(3));
        // A second open stops the running writer first.
        ASSERT_TRUE(OpenWriteOnly(port, 9600, EV_RXCHAR, 16));
        EXPECT_FALSE(port.IsRunning());
        ASSERT_TRUE(port.StartWorker());
        EXPECT_TRUE(port.QueueText(L"XYZ"));
        EXPECT_EQ("XYZ", other.Read(3));
    }  // destruction ends the thread and closes the port
    EXPECT_EQ(0u, m_boxes.Count());
}

// Lines queued back to back, faster than the writer sends them, all arrive,
// in order, each byte as queued: none replaces one not yet written, and none
// is cut off by the next write.
TEST_F(SerialLink, WriteOnlyPortSendsEveryLineQueuedWithoutPause)
{
    testsupport::SerialPeer other(m_line.PortB(), 500);
    ASSERT_TRUE(other.Ok());
    CSerialPortOther port;
    ASSERT_TRUE(OpenWriteOnly(port, 115200, EV_RXCHAR | EV_RXFLAG, 512));
    ASSERT_TRUE(port.StartWorker());

    std::string all256;
    for (int value = 0; value < 256; ++value)
        all256 += static_cast<char>(value);
    std::string expected;
    for (int i = 0; i < 60; ++i) {
        switch (i % 4) {
        case 0: {  // text, up to the buffer with its terminating zero
            std::wstring text = L"LINE " + std::to_wstring(i) + L" " + std::wstring(i * 8, L'a' + i % 26);
            if (i == 56)
                text.resize(511, L'z');
            ASSERT_TRUE(port.QueueText(text.c_str())) << i;
            expected += std::string(text.begin(), text.end());
            break;
        }
        case 1:  // every byte value
            ASSERT_TRUE(port.QueueBytes(all256.data(), 256)) << i;
            expected += all256;
            break;
        case 2: {  // short hex-like lines, the power lists' usual content
            char bytes[] = {'\xA0', static_cast<char>(i), '\xFF'};
            ASSERT_TRUE(port.QueueBytes(bytes, 3)) << i;
            expected.append(bytes, 3);
            break;
        }
        default: {  // the whole buffer
            std::string full(512, static_cast<char>('0' + i % 10));
            ASSERT_TRUE(port.QueueBytes(full.data(), 512)) << i;
            expected += full;
            break;
        }
        }
    }
    std::string received = other.Read(expected.size());
    EXPECT_EQ(expected.size(), received.size());
    EXPECT_TRUE(expected == received) << "first difference at byte "
                                      << std::mismatch(expected.begin(), expected.end(), received.begin(),
                                                       received.end()).first - expected.begin();
    EXPECT_EQ(0u, m_boxes.Count());
}

// A port whose peer stops reading fills the line, then the queue; a caller
// then waits no longer than the writer's stall time before its line is
// refused, the next caller is refused at once, and a shutdown cancels the
// write that hangs and ends the writer within its grace.
TEST_F(SerialLink, WriteOnlyPortThatStopsDrainingRefusesLinesAndCloses)
{
    testsupport::SerialPeer other(m_line.PortB(), 500);  // open, never read
    ASSERT_TRUE(other.Ok());
    CSerialPortOther port;
    ASSERT_TRUE(OpenWriteOnly(port, 115200, EV_RXCHAR | EV_RXFLAG, 512));
    ASSERT_TRUE(port.StartWorker());

    std::string line(512, 'x');
    const long long budget = CSerialPortOther::kStallMs + 512 * 12 * 1000 / 115200;
    long long refusedAfter = 0;
    int queued = 0;
    // The ptys and socat between the ends hold some hundred kilobytes.
    while (queued < 4000) {
        auto call = std::chrono::steady_clock::now();
        if (!port.QueueBytes(line.data(), 512)) {
            refusedAfter = Since(call).count();
            break;
        }
        ++queued;
    }
    ASSERT_LT(queued, 4000) << "the line never filled";
    EXPECT_GE(queued, static_cast<int>(CSerialPortOther::kMaxQueuedLines));
    EXPECT_LE(refusedAfter, budget + 3000);
    auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.QueueText(L"LATE"));
    EXPECT_LT(Since(again).count(), 1000);
    EXPECT_TRUE(port.IsRunning());

    auto close = std::chrono::steady_clock::now();
    port.SignalShutdown();
    while (port.IsRunning() && Since(close).count() < 20000)
        Sleep(5);
    EXPECT_FALSE(port.IsRunning());
    EXPECT_LT(Since(close).count(), static_cast<long long>(CSerialPortOther::kCloseGraceMs) + 3000);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.QueueText(L"CLOSED"));
    EXPECT_EQ(0u, m_boxes.Count());
}

// The port list reads the key's values in order; a name too long for its
// 6 bytes ends it.
TEST(SerialPortList, ListsThePortsUpToTheFirstLongName)
{
    std::wstring path = L"Software\\OrvantaTests\\SerialPortList";
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr));
    auto set = [&](const wchar_t* name, const wchar_t* data) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                       static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
    };
    set(L"\\Device\\Serial0", L"COM1");
    set(L"\\Device\\Serial1", L"COM10");
    set(L"\\Device\\Serial2", L"COM100");
    set(L"\\Device\\Serial3", L"COM3");
    CString list = L"start";
    CCommunicateCore::EnumerateComPortsFrom(key, list);
    RegCloseKey(key);
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    EXPECT_STREQ(L"start,COM1,COM10", list);
}

} // namespace
