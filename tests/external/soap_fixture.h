// soap_fixture.h: the fixture of the web-service tests — the processor
// emulator and the web service on the test's own loopback address (ports
// 62452 and kTestPort), the link connected to the emulator, and a real SOAP
// client outside the program: soap_client.py, run by Debian's python3.
#pragma once

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "external/SoapServer.h"
#include "link/CommunicateManagerCore.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/unix_program.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace soaptest {

// One answer of the service as the client saw it (status 0: none came).
struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
};

// Percent-encodes a value for a job line (the client decodes it).
inline std::string Encoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A job step: "call OPERATION child=value ...", a child without a value is
// an empty element (see soap_client.py for every step).
inline std::string Call(const std::string& operation, const std::vector<std::pair<std::string, std::string>>& children,
                        const std::string& kind = "call")
{
    std::string step = kind + "\t" + operation;
    for (const auto& [name, value] : children)
        step += "\t" + name + "=" + Encoded(value);
    return step;
}

// The service's port in these tests. Not the program's own 8087: tests of
// the start-up read-out, running beside these, start the service as the
// program does, on 8087 of every interface, and a socket listening there
// keeps any other from binding 8087 on one address.
constexpr int kTestPort = 18087;

class SoapServiceTest : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseLanguage(L"ENG");
        SetCurrentDirectoryW(m_root.c_str());  // where the service looks for "ns.wsdl"
        m_address = testsupport::OwnLoopbackAddress();
        LinkState = 0;
        g_inputManager.Delete();
    }

    void TearDown() override
    {
        DeleteCommunicateManager();
        if (m_device)
            m_device->Stop();
        g_inputManager.Delete();
        AppTest::TearDown();
    }

    // The "wall2x2" processor with further description lines, and the link
    // connected to it.
    void StartDevice(const std::string& description = "")
    {
        emulator::DeviceState state;
        ASSERT_TRUE(emulator::PresetDevice("wall2x2", state));
        std::string error;
        ASSERT_TRUE(emulator::DescribeDevice(description, state, &error)) << error;
        m_device = std::make_unique<emulator::ProcessorEmulator>(state);
        ASSERT_TRUE(m_device->Listen(m_address)) << m_device->LastError();
        ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(m_address.c_str()), false));
        m_device->ClearLog();
    }

    // The service on the test's address with the default settings but those
    // the test changes.
    SoapServerSettings Settings() const
    {
        SoapServerSettings settings;
        settings.host = m_address;
        settings.port = kTestPort;
        return settings;
    }
    // A run of the same test just before (ctest --repeat) may still hold
    // the port while its process ends: the start is tried again until it is
    // let go, as long as a loaded machine may take to end a process.
    void StartService(const SoapServerSettings& settings)
    {
        SetSoapServerSettings(settings);
        DWORD start = GetTickCount();
        for (;;) {
            ASSERT_TRUE(StartSoapServer());
            if (WaitForSoapServer(10000))
                return;
            ASSERT_EQ(WSAEADDRINUSE, SoapServerBindError()) << "the service did not start";
            ASSERT_LT(GetTickCount() - start, 60000u) << "the port stayed taken";
            Sleep(200);
        }
    }
    void StartService() { StartService(Settings()); }

    // Runs the client's steps against the service; one answer per step.
    std::vector<Answer> Run(const std::vector<std::string>& steps, DWORD timeoutMs = 60000)
    {
        std::wstring job = m_root + L"job.txt", result = m_root + L"result.txt";
        std::string text;
        for (const std::string& step : steps)
            text += step + "\n";
        apptest::WriteBytes(job, text);
        std::optional<std::string> output = testsupport::RunUnixProgram(
            {"/usr/bin/python3", "-I", ORVANTA_SOAP_CLIENT, testsupport::UnixPath(job), testsupport::UnixPath(result),
             m_address, std::to_string(GetSoapServerSettings().port)},
            result, timeoutMs);
        EXPECT_TRUE(output) << "the SOAP client wrote no result";
        return output ? ParseAnswers(*output) : std::vector<Answer>(steps.size());
    }
    Answer RunOne(const std::string& step) { return Run({step}).at(0); }

    std::vector<std::string> Requests() const { return m_device->Requests(); }

    static std::vector<Answer> ParseAnswers(const std::string& output)
    {
        std::vector<Answer> answers;
        size_t at = 0;
        while (at < output.size()) {
            size_t end = output.find('\n', at);
            std::string head = output.substr(at, end - at);
            size_t tab1 = head.find('\t'), tab2 = head.find('\t', tab1 + 1);
            Answer answer;
            answer.status = std::stoi(head.substr(0, tab1));
            answer.contentType = head.substr(tab1 + 1, tab2 - tab1 - 1);
            size_t length = std::stoul(head.substr(tab2 + 1));
            answer.body = output.substr(end + 1, length);
            answers.push_back(answer);
            at = end + 1 + length + 1;
        }
        return answers;
    }

    std::string m_address;
    MessageBoxRecorder m_boxes;
    std::unique_ptr<emulator::ProcessorEmulator> m_device;
};

} // namespace soaptest
