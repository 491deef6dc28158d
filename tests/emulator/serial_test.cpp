// Tests of the emulated processor on a serial line: a socat pty pair mapped
// into the Wine prefix as two COM ports, the emulator on one end and a plain
// Win32 comm client on the other (a missing socat is a failure: the set-up
// installs it).
#include "tools/emulator/ProcessorEmulator.h"
#include "tools/emulator/SerialPair.h"
#include "platform/core/Wine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace emulator;

namespace {

// The other end of the line, opened as the controller opens its port.
class CommClient {
public:
    explicit CommClient(const std::string& port)
    {
        std::string path = "\\\\.\\" + port;
        m_handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            return;
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        GetCommState(m_handle, &dcb);
        dcb.BaudRate = 115200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = 20;
        timeouts.ReadTotalTimeoutConstant = 100;
        m_ready = SetCommState(m_handle, &dcb) && SetCommTimeouts(m_handle, &timeouts);
    }
    ~CommClient()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    bool Ready() const { return m_ready; }

    // Writes the request and reads until ">" or ms passed.
    std::string Ask(const std::string& request, int ms = 3000)
    {
        DWORD written = 0;
        if (!WriteFile(m_handle, request.data(), static_cast<DWORD>(request.size()), &written, nullptr))
            return "write failed";
        std::string reply;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (reply.find('>') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            char buffer[256];
            DWORD n = 0;
            if (ReadFile(m_handle, buffer, sizeof buffer, &n, nullptr) && n > 0)
                reply.append(buffer, n);
        }
        return reply;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_ready = false;
};

TEST(EmulatorSerial, RoundTripThroughAPtyPair)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
    SerialPair line;
    // The set-up installs socat: a pair that cannot be made is a fault.
    ASSERT_TRUE(line.Ready()) << "no serial pair: " << line.Error();
    ProcessorEmulator device;
    ASSERT_TRUE(device.OpenSerial(line.PortB())) << device.LastError();
    CommClient client(line.PortA());
    ASSERT_TRUE(client.Ready());

    EXPECT_EQ(client.Ask("<RQZT>"), "<RQZT,1408>");
    EXPECT_EQ(client.Ask("<1X,GETR>"), "<1X,GETR,60,2200,1920,1125,1080>");
    device.Misbehave("GSTA", Misbehaviour().NoiseBefore("\xFE\x01").Error(3));
    EXPECT_EQ(client.Ask("<GSTA>"), "\xFE\x01<GSTA,RTER,3>");

    std::vector<LoggedFrame> log = device.Frames();
    ASSERT_EQ(log.size(), 3u);
    for (const LoggedFrame& frame : log)
        EXPECT_EQ(frame.transport, Transport::Serial);
    EXPECT_TRUE(device.Violations().empty());
}

} // namespace
