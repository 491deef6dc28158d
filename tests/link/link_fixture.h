// link_fixture.h: the fixture of the device-link tests — the application
// core's own folders (so the communication log lands in the test's folder),
// the built-in English language file, a recording message-box sink, the
// processor emulator on the test's own loopback address, and a trickle of
// noise from it.
#pragma once

#include "link/CommunicateManagerCore.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_paths.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace linktest {

inline const wchar_t kUnreachableText[] = L"Error! Device unreachable, check network setting and cables!";
inline const wchar_t kNoUdpText[] = L"The equipment to be connected doesn't support UDP mode, use TCP or UART to connect!";
// "超时跳出" in GBK: the log line of a reply that never completed.
inline const std::string kTimeoutLine = "\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6";

// A processor that answers a request with nothing but a noise byte every
// "periodMs", "count" times.
inline emulator::Misbehaviour NoiseTrickle(int periodMs, size_t count)
{
    return emulator::Misbehaviour().Pieces(std::vector<std::string>(count, "z")).PieceDelay(periodMs);
}

class LinkTest : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseLanguage(L"ENG");
        m_address = testsupport::OwnLoopbackAddress();
        LinkState = 0;
    }

    void TearDown() override
    {
        DeleteCommunicateManager();
        m_device.Stop();
        AppTest::TearDown();
    }

    // The emulator on the test's address, and the link connected to it.
    void ConnectTcp()
    {
        ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
        ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
        ASSERT_EQ(1, LinkState.load());
    }

    CCommunicateCore* Manager() { return GetCommunicateCore(); }

    // The request frames the emulator received, in order.
    std::vector<std::string> Requests() const { return m_device.Requests(); }
    std::string LastRequest() const
    {
        std::vector<std::string> all = m_device.Requests();
        return all.empty() ? std::string() : all.back();
    }

    // The shared communication log (no device name is set in these tests).
    std::string LogText() const { return apptest::ReadBytes(SharedLogPath()); }

    std::string m_address;
    MessageBoxRecorder m_boxes;
    emulator::ProcessorEmulator m_device;
};

} // namespace linktest
