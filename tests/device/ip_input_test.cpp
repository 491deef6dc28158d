// Tests of the IP input's stream address: the address read before the
// dialog, the answers to "WIIP" (accepted, "NOLK", "NOPW", no reply) and
// what the record keeps in each case.
#include "device/InputManager.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

// A stream-address dialog that answers with a scripted text, and a login
// dialog that only records that it was opened.
class ScriptedStreamHost : public CDeviceModelHost {
public:
    // Fills `entered` even when `ok` is false, so a cancel can be tested with a usable text that
    // has to be ignored.
    bool RunStreamAddressDialog(const CString& address, int x, int y, CString& entered) override
    {
        shown = address;
        shownX = x;
        shownY = y;
        ++dialogs;
        entered = answer;
        return ok;
    }
    // Gives nothing back to the caller; a test learns from loginIndex and loginAddress whether the
    // login was asked for, and for which input.
    void RunStreamLoginDialog(int index, const CString& address) override
    {
        loginIndex = index;
        loginAddress = address;
    }
    bool ok = true;
    CString answer;
    CString shown;
    int shownX = 0, shownY = 0, dialogs = 0;
    // -1 stands for "not opened", since no input has that index.
    int loginIndex = -1;
    CString loginAddress;
};

// Gives each test one input card with three ports, of which port 2 is a stream. The tests reach it
// as index 1, and its requests start with "<2X".
class IpInput : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // TearDown takes this pointer out again, because m_host is destroyed together with the
        // fixture.
        SetDeviceModelHost(&m_host);
        Connect("chassis 1x1\n"
                "card slot=1 type=input ports=3\n"
                "input 2 ip=rtsp://10.0.0.7/main\n");
        // Fills the list that EditIpInputUrl works on. The log is cleared afterwards so that
        // Requests() starts with the test's own requests.
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        m_device->ClearLog();
    }
    void TearDown() override
    {
        SetDeviceModelHost(nullptr);
        DeviceTest::TearDown();
    }

    std::wstring Url(int index) { return std::wstring(GetInputManager()->GetIpInputUrl(index)); }

    ScriptedStreamHost m_host;
};

TEST_F(IpInput, AcceptedAddress)
{
    m_host.answer = L"rtsp://10.0.0.8/sub";
    GetInputManager()->EditIpInputUrl(1, 12, 34);
    EXPECT_EQ(L"rtsp://10.0.0.7/main", std::wstring(m_host.shown));
    EXPECT_EQ(12, m_host.shownX);
    EXPECT_EQ(34, m_host.shownY);
    // The read comes before the dialog so that the prompt can show the device's current address;
    // the write then carries the entered text.
    EXPECT_EQ((std::vector<std::string>{"<2X,RIIP>", "<2X,WIIP,rtsp://10.0.0.8/sub>"}), Requests());
    EXPECT_EQ(L"rtsp://10.0.0.8/sub", Url(1));
    // Checks the emulator's own state, so the address is known to have reached the device and not
    // just the local record.
    EXPECT_EQ("rtsp://10.0.0.8/sub", m_device->State().inputs[1].streamUrl);
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(IpInput, CancelledOrEmptySendsNothing)
{
    // Either condition alone stops the write: first an accepted but empty text, then a usable text
    // with the dialog cancelled.
    m_host.answer = L"";
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    m_host.ok = false;
    m_host.answer = L"rtsp://x";
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"<2X,RIIP>", "<2X,RIIP>"}), Requests());
    EXPECT_EQ(L"rtsp://10.0.0.7/main", Url(1));  // the address read stands

    // With three inputs, index 3 is the first past the end. Neither it nor -1 causes a request or
    // a dialog, so both counts stay at 2.
    GetInputManager()->EditIpInputUrl(3, 0, 0);
    GetInputManager()->EditIpInputUrl(-1, 0, 0);
    EXPECT_EQ(2u, Requests().size());
    EXPECT_EQ(2, m_host.dialogs);
}

TEST_F(IpInput, DeviceAnswers)
{
    struct Row {
        const char* description;   // the stream's state
        Misbehaviour order;        // or a scripted answer
        bool scripted;
        const wchar_t* box;        // text of the box; null: none
        bool login;
    };
    const Row rows[] = {
        {"unreachable=1", Misbehaviour(), false, L"The RTSP source connection failed!", false},
        {"login=1", Misbehaviour(), false, nullptr, true},
        {"", Misbehaviour().Error(4), true, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // Both flags are assigned for every row, so the "login=1" row also clears the unreachable
        // state left by the row before it.
        m_device->Modify([&](emulator::DeviceState& state) {
            state.inputs[1].streamUnreachable = std::string(row.description) == "unreachable=1";
            state.inputs[1].streamNeedsLogin = std::string(row.description) == "login=1";
        });
        if (row.scripted)
            m_device->Misbehave("WIIP", row.order, 1);
        // Boxes pile up over the rows, so each row compares with the count at its start;
        // loginIndex is reset for the same reason.
        size_t boxes = m_boxes.Count();
        m_host.loginIndex = -1;
        m_host.answer = L"rtsp://10.0.0.9/other";
        GetInputManager()->EditIpInputUrl(1, 0, 0);
        EXPECT_EQ(L"rtsp://10.0.0.7/main", Url(1));  // the address read before stays
        if (row.box) {
            ASSERT_EQ(boxes + 1, m_boxes.Count());
            RecordedMessageBox box = m_boxes.Boxes().back();
            EXPECT_EQ(row.box, std::wstring(box.text));
            EXPECT_EQ(L"RTSP address setting", std::wstring(box.caption));
            EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.type & MB_ICONMASK);
            EXPECT_EQ(nullptr, box.owner);
        } else {
            EXPECT_EQ(boxes, m_boxes.Count());
        }
        EXPECT_EQ(row.login ? 1 : -1, m_host.loginIndex);
        if (row.login) {
            // The login dialog gets the address just entered, although the record still holds the
            // one read from the device.
            EXPECT_EQ(L"rtsp://10.0.0.9/other", std::wstring(m_host.loginAddress));
        }
    }
}

TEST_F(IpInput, NoReplyAndLongAddresses)
{
    m_host.answer = L"rtsp://10.0.0.9/other";
    m_device->Misbehave("WIIP", Misbehaviour().NoReply(), 1);
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    ASSERT_GE(m_boxes.Count(), 1u);
    RecordedMessageBox box = m_boxes.Boxes().back();
    EXPECT_EQ(L"Unknow the RTSP source error", std::wstring(box.text));
    EXPECT_EQ(L"rtsp://10.0.0.7/main", Url(1));

    // An address of 200 characters or more that the device reports is
    // stored empty; a refused or unanswered "RIIP" empties the stored one,
    // also when the operator then cancels.
    ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(testsupport::OwnLoopbackAddress().c_str()), false));
    m_device->Modify([](emulator::DeviceState& state) { state.inputs[1].streamUrl = "rtsp://" + std::string(193, 'a'); });
    // Cancelled from here on, so a change in the stored address can come from the read alone.
    m_host.ok = false;
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ(L"", Url(1));
    m_device->Modify([](emulator::DeviceState& state) { state.inputs[1].streamUrl = "rtsp://" + std::string(192, 'a'); });
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ(199u, Url(1).size());
    m_device->Misbehave("RIIP", Misbehaviour().Error(1), 1);
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ(L"", Url(1));
    EXPECT_EQ(L"", std::wstring(m_host.shown));
    // The error was ordered for one request, so this read succeeds and brings the 199 characters
    // back.
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ(199u, Url(1).size());
    m_device->Misbehave("RIIP", Misbehaviour().NoReply(), 1);
    GetInputManager()->EditIpInputUrl(1, 0, 0);
    EXPECT_EQ(L"", Url(1));
    EXPECT_EQ(L"", std::wstring(m_host.shown));  // the prompt shows what was read: nothing
}

} // namespace
