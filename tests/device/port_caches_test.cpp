// Tests of the blend tables and the 3D-sync port table: the fixed default
// tables and their out-of-range answers, and the 3D-sync read against an
// emulated processor (its requests in order, failures, a later empty read,
// a count beyond any chassis).
#include "device/PortCaches.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

class PortCaches : public DeviceTest {};

TEST_F(PortCaches, BlendTablesAfterStartUp)
{
    CBlendInputManager* inputs = GetBlendInputManager();
    CBlendOutputManager* outputs = GetBlendOutputManager();
    inputs->FillDefaultPorts();
    ASSERT_EQ(15, inputs->GetCount());
    ASSERT_EQ(17, outputs->GetCount());
    EXPECT_EQ(1, inputs->GetPort(0));
    EXPECT_EQ(15, inputs->GetPort(14));
    EXPECT_EQ(-1, inputs->GetPort(15));
    EXPECT_EQ(-1, inputs->GetPort(-1));
    EXPECT_EQ(17, outputs->GetPort(16));
    EXPECT_EQ(-1, outputs->GetPort(17));
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(0, outputs->GetPortValue(i));
    EXPECT_EQ(-1, outputs->GetPortValue(17));

    outputs->SetPortValue(4, 2);
    EXPECT_EQ(4, outputs->GetPortValue(2));
    outputs->SetPortValue(9, 17);
    outputs->SetPortValue(9, -1);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(i == 2 ? 4 : 0, outputs->GetPortValue(i));

    // Filling again appends; it does not empty first.
    inputs->FillDefaultPorts();
    EXPECT_EQ(30, inputs->GetCount());
    EXPECT_EQ(34, outputs->GetCount());
}

TEST_F(PortCaches, ThreeDSyncPorts)
{
    Connect("chassis 1x3\n"
            "card slot=1 type=system\n"
            "card slot=2 type=3dsync\n"
            "card slot=3 type=3dsync\n");
    m_device->Modify([](emulator::DeviceState& state) {
        state.chassis.cards[2].sync3d.version = 0x21;
        state.chassis.cards[2].sync3d.syncEdge = 1;
        state.chassis.cards[2].sync3d.pulseWidth = 50;
    });
    C3dSyncPortManager* sync = Get3dSyncPortManager();
    EXPECT_EQ(0, sync->m_nPortCount);
    sync->ReadPorts();
    EXPECT_EQ((std::vector<std::string>{"<GSYN>", "<1T,GSYS>", "<1T,GSYP>", "<2T,GSYS>", "<2T,GSYP>"}), Requests());
    ASSERT_EQ(2, sync->m_nPortCount);
    ASSERT_EQ(2, sync->m_ports.GetSize());
    EXPECT_EQ(0x10, sync->m_ports[0].version);
    EXPECT_EQ(833, sync->m_ports[0].highDuration);
    EXPECT_EQ(0x21, sync->m_ports[1].version);
    EXPECT_EQ(50, sync->m_ports[1].pulseWidth);
    EXPECT_EQ(1, sync->m_ports[1].syncEdge);

    // A port whose reads fail is appended with zeros.
    m_device->ClearLog();
    m_device->Misbehave("GSYS", Misbehaviour().Error(1), 1);
    m_device->Misbehave("GSYP", Misbehaviour().NotSupported(), 1);
    sync->ReadPorts();
    ASSERT_EQ(2, sync->m_ports.GetSize());
    EXPECT_EQ(0, sync->m_ports[0].version);
    EXPECT_EQ(0, sync->m_ports[0].highDuration);
    EXPECT_EQ(0x21, sync->m_ports[1].version);

    // "GSYN" answering 0, or failing, leaves the table as it was.
    m_device->Misbehave("GSYN", Misbehaviour().Reply("<GSYN,0>"), 1);
    sync->ReadPorts();
    EXPECT_EQ(0, sync->m_nPortCount);
    EXPECT_EQ(2, sync->m_ports.GetSize());
    m_device->Misbehave("GSYN", Misbehaviour().Error(1), 1);
    sync->ReadPorts();
    EXPECT_EQ(0, sync->m_nPortCount);
    EXPECT_EQ(2, sync->m_ports.GetSize());

    // A count of more ports than a chassis has slots is taken as a failed
    // "GSYN": nothing more is asked and the table stays.
    m_device->Misbehave("GSYN", Misbehaviour().Counts(257), 1);
    m_device->ClearLog();
    sync->ReadPorts();
    EXPECT_EQ((std::vector<std::string>{"<GSYN>"}), Requests());
    EXPECT_EQ(0, sync->m_nPortCount);
    EXPECT_EQ(2, sync->m_ports.GetSize());
}

} // namespace
