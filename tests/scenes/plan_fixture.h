// plan_fixture.h: the fixture of the plan runner and plan dialog tests — the
// device fixture (folders, English texts, message boxes, emulator) with the
// program's "plans" folder, a host window for the runner's page, helpers
// that write the tree file and the device list, and small loopback
// listeners (UDP, TCP) that stand for external devices.
#pragma once

#include "external/ThirdPartyDevice.h"
#include "scenes/PlanFiles.h"
#include "scenes/SystemPlanDialog.h"
#include "tests/device/device_fixture.h"
#include "tests/support/message_pump.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace plantest {

// One item of a tree file: attributes in the order written; children inside.
struct TreeItem {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<TreeItem> children;
};

// A plan item with the attributes the settings dialog writes.
inline TreeItem Plan(int id, const std::string& title, const std::string& timepoll = "::",
                     const std::string& autoPoll = "0", const std::string& timecall = "::",
                     const std::string& isTimeCall = "0", int vK = 0, int wM = 0, const std::string& isGroup = "0")
{
    return TreeItem{{{"Title", title},
                     {"ID", std::to_string(id)},
                     {"autoPoll", autoPoll},
                     {"iconIndex", "0"},
                     {"isGroup", isGroup},
                     {"isTimeCall", isTimeCall},
                     {"timecall", timecall},
                     {"timepoll", timepoll},
                     {"vK", std::to_string(vK)},
                     {"wM", std::to_string(wM)}},
                    {}};
}

// What a listener received: the bytes and when.
struct Arrival {
    std::string bytes;
    std::chrono::steady_clock::time_point at;
    std::string from;  // "udp" or "tcp"
};

class PlanTest : public devicetest::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring PlansFolder() const { return m_root + L"Program\\plans\\"; }
    // Writes "plans\tree.xml" with these top-level items.
    void WriteTree(const std::vector<TreeItem>& items);
    // Writes one plan file of commands (content, target, delay) all enabled.
    struct Command {
        std::wstring content;
        std::wstring target;
        int delay = 0;
        int enable = 1;
    };
    void WritePlan(int id, const std::vector<Command>& commands);
    void WriteDevices(const ThirdPartyDeviceList& devices) { SaveThirdPartyDevices(devices, kThirdPartyListName); }
    static CThirdPartyDevice Device(const std::wstring& name, const std::wstring& way, const std::string& ip,
                                    int port, const std::wstring& com = L"COM1", const std::wstring& baud = L"9600");

    // The runner's page on a shown host window.
    void StartRunner();
    CSystemPlanDialog& Runner() { return *m_runner; }

    // Listeners on the test's own address, on a port the system picks.
    int OpenUdpListener();
    int OpenTcpListener();
    // Collects what arrives on both listeners for "ms" (a TCP connection is
    // read until the peer closes it), in the order it was seen; the TCP
    // socket is looked at first, so bytes written before a datagram come first.
    std::vector<Arrival> Collect(DWORD ms, size_t stopAfter = SIZE_MAX);

    void UseRealClock();

    HWND m_host = nullptr;
    std::unique_ptr<CSystemPlanDialog> m_runner;
    SOCKET m_udp = INVALID_SOCKET;
    SOCKET m_tcp = INVALID_SOCKET;
    std::string m_address;
};

inline std::string Hex(const std::string& bytes)
{
    std::string text;
    char part[4];
    for (unsigned char ch : bytes) {
        snprintf(part, sizeof part, "%02X ", ch);
        text += part;
    }
    return text;
}

} // namespace plantest
