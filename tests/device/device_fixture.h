// device_fixture.h: the fixture of the device-model tests — the application
// core's folders inside the test's own folder, the English language file, a
// recording message-box sink, a device name (so the per-device files land in
// the test's folder), fresh managers, and a processor emulator described in
// a few lines on the test's own loopback address.
#pragma once

#include "app/ProcessGlobals.h"
#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/OutputManager.h"
#include "device/PortCaches.h"
#include "link/CommunicateManagerCore.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_paths.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace devicetest {

inline void DeleteDeviceManagers()
{
    g_inputManager.Delete();
    g_outputManager.Delete();
    g_matrixInputManager.Delete();
    g_matrixOutputManager.Delete();
    g_ctrlCard.Delete();
    g_blendInputManager.Delete();
    g_blendOutputManager.Delete();
    g_3dSyncPortManager.Delete();
}

class DeviceTest : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseLanguage(L"ENG");
        SetCurrentDeviceName(L"1-4-0-8");
        DeleteDeviceManagers();
        LinkState = 0;
    }

    void TearDown() override
    {
        DeleteCommunicateManager();
        if (m_device)
            m_device->Stop();
        DeleteDeviceManagers();
        GetDeviceModelHost()->ReplaceOutputGroups({});
        AppTest::TearDown();
    }

    // A processor built from the "bare" preset (or another) and the
    // description lines, listening on the test's address, with the link
    // connected to it.
    void Connect(const std::string& description, const char* preset = "bare")
    {
        emulator::DeviceState state;
        ASSERT_TRUE(emulator::PresetDevice(preset, state));
        std::string error;
        ASSERT_TRUE(emulator::DescribeDevice(description, state, &error)) << error;
        m_device = std::make_unique<emulator::ProcessorEmulator>(state);
        std::string address = testsupport::OwnLoopbackAddress();
        ASSERT_TRUE(m_device->Listen(address)) << m_device->LastError();
        ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(address.c_str()), false));
        m_device->ClearLog();
    }

    // The request frames received, in order.
    std::vector<std::string> Requests() const { return m_device->Requests(); }
    // Those of one command word.
    std::vector<std::string> Requests(const std::string& word) const
    {
        std::vector<std::string> frames;
        for (const emulator::LoggedFrame& frame : m_device->Frames())
            if (frame.kind == emulator::LoggedFrame::Request && frame.word == word)
                frames.push_back(frame.bytes);
        return frames;
    }

    std::wstring DeviceFolder() const { return ConfigFolder() + L"DeviceInfo\\1-4-0-8\\"; }

    std::unique_ptr<emulator::ProcessorEmulator> m_device;
    MessageBoxRecorder m_boxes;
};

// The text of a wide name (null: "<null>").
inline std::wstring Text(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(L"<null>"); }

} // namespace devicetest
