// Tests of the clock-data device checks against the emulated processor:
// identifier, data state and block checks per address token, and the
// identifier read.
#include "link/ClockDataSteps.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using emulator::Misbehaviour;
using linktest::LinkTest;

namespace {

// The transfer that owns the steps, as far as these tests need it.
struct Transfer : CClockDataDeviceSteps {};

class ClockData : public LinkTest {
protected:
    Transfer m_transfer;
};

// The processor answers "RDID" with 23041 (0x5A01); input 2's card with
// 28689 (0x7011).
TEST_F(ClockData, DeviceIdentifierByFirstToken)
{
    ConnectTcp();
    struct Row {
        const char* addressText;
        const char* expectedId;
        bool passes;
        const char* frame;
    } rows[] = {
        {"-1", "23041", true, "<RDID>"},
        {"2X 3X", "28689", true, "<2X,RDID>"},     // only the first token is asked
        {"2X   3X", "8689", true, "<2X,RDID>"},    // inside a longer text passes
        {"2X", "2868", true, "<2X,RDID>"},
        {"2X", "23041", false, "<2X,RDID>"},
        {"", "23041", true, "<RDID>"},             // empty first token: no address
        {" 2X", "23041", true, "<RDID>"},
        {"99X", "", false, "<99X,RDID>"},          // refused: no value
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.addressText);
        m_device.ClearLog();
        EXPECT_EQ(row.passes, m_transfer.CheckDeviceId(row.addressText, row.expectedId));
        EXPECT_EQ(std::vector<std::string>{row.frame}, Requests());
    }
}

TEST_F(ClockData, ChecksOfADeviceWithoutAddress)
{
    ConnectTcp();
    EXPECT_TRUE(m_transfer.CheckDeviceId("-1", "23041"));
    EXPECT_TRUE(m_transfer.QueryHexState("T1", "-1"));
    EXPECT_TRUE(m_transfer.CheckHexBlock("T1", "2", "16", "-1"));
    EXPECT_EQ((std::vector<std::string>{"<RDID>", "<GHXS,T1>", "<CHEX,T1,2,16>"}), Requests());
}

TEST_F(ClockData, StateAndBlockAnswers)
{
    ConnectTcp();
    struct Row {
        int state;
        bool passes;
    } states[] = {{1, true}, {10, true}, {21, true}, {0, false}, {2, false}};
    for (const Row& row : states) {
        m_device.Modify([&](emulator::DeviceState& s) { s.hexTargets["3X"].stateByType["T1"] = row.state; });
        EXPECT_EQ(row.passes, m_transfer.QueryHexState("T1", "3X")) << row.state;
    }
    m_device.Modify([](emulator::DeviceState& s) { s.hexTargets["3X"].acceptByType["T1"] = 0; });
    EXPECT_FALSE(m_transfer.CheckHexBlock("T1", "2", "16", "3X"));
    EXPECT_TRUE(m_transfer.CheckHexBlock("T2", "2", "16", "3X"));
    EXPECT_EQ("<3X,CHEX,T2,2,16>", LastRequest());

    // A reply that repeats all three arguments has four fields: not accepted.
    m_device.Misbehave("CHEX", Misbehaviour().Reply("<3X,CHEX,T2,2,16,1>"));
    EXPECT_FALSE(m_transfer.CheckHexBlock("T2", "2", "16", "3X"));
    m_device.Misbehave("GHXS", Misbehaviour().NotSupported());
    EXPECT_FALSE(m_transfer.QueryHexState("T1", "3X"));
}

TEST_F(ClockData, ReadDeviceIdentifier)
{
    ConnectTcp();
    EXPECT_EQ("28689", m_transfer.ReadDeviceId("2X").value_or("none"));
    EXPECT_EQ("23041", m_transfer.ReadDeviceId("").value_or("none"));
    EXPECT_FALSE(m_transfer.ReadDeviceId("99X"));
    EXPECT_EQ((std::vector<std::string>{"<2X,RDID>", "<RDID>", "<99X,RDID>"}), Requests());
}

} // namespace
