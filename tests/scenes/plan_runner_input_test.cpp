// The plan runner's page run by a double click on a plan: the page finds
// the plan under the real pointer, so this program runs alone and puts the
// pointer on the plan itself.
#include "tests/scenes/plan_fixture.h"
#include "tests/wall/wall_fixture.h"

#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plantest;

namespace {

class PlanRunnerInput : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        Connect(walltest::kWallDevice);
    }
};

TEST_F(PlanRunnerInput, DoubleClickRunsUndelayedCommandsFirst)
{
    int port = OpenUdpListener();
    WriteDevices({Device(L"Dev1", L"2", m_address, port)});
    WriteTree({Plan(0, "delays")});
    WritePlan(0, {{L"01", L"Dev1", 0}, {L"02", L"Dev1", 500}, {L"03", L"Dev1", 0}});
    StartRunner();
    HTREEITEM item = Runner().GetPlanTree().GetRootItem();
    ASSERT_TRUE(item);
    RECT rect;
    Runner().GetPlanTree().GetItemRect(item, &rect, TRUE);
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The page finds the item under the real pointer.
    testsupport::PlacePointer(Runner().GetPlanTree().m_hWnd, point);
    // The page sleeps through the delays: the datagrams are stamped on a
    // thread of their own.
    std::vector<Arrival> got;
    std::thread listener([&] {
        DWORD timeout = 3000;
        setsockopt(m_udp, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        char buffer[64];
        for (int i = 0; i < 3; ++i) {
            int length = recv(m_udp, buffer, sizeof buffer, 0);
            if (length < 0)
                break;
            got.push_back({std::string(buffer, static_cast<size_t>(length)), std::chrono::steady_clock::now(), "udp"});
        }
    });
    auto start = std::chrono::steady_clock::now();
    ::SendMessageW(Runner().GetPlanTree().m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    listener.join();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ("01 ", Hex(got[0].bytes));
    EXPECT_EQ("03 ", Hex(got[1].bytes));
    EXPECT_EQ("02 ", Hex(got[2].bytes));
    auto since = [&](const Arrival& arrival) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(arrival.at - start).count();
    };
    EXPECT_LT(since(got[1]), 400);
    EXPECT_GE(since(got[2]), 500);
}

} // namespace
