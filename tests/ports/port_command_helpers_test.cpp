// Tests of the port command helpers against the emulated processor: the
// frames each sends, the replies each accepts, and the answers without a
// link.
#include "link/CommandHandleToUI.h"
#include "link/CommandHelpers.h"
#include "ports/PortCommandHelpers.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

// Inputs 5 to 7 each vary one condition of the double input check: 5 has feature 848 and two
// values, 6 has two values but no feature, 7 has the feature but three values. An "at=" line
// grants the feature only to the address it names.
const char kDevice[] = R"(card slot=2 type=input ports=8
input 5 text=1,7
input 6 text=0,2
input 7 text=1,2,3
feature 848 1 at=5X
feature 848 1 at=7X
feature 832 1 at=2Y
)";

class PortCommandHelpers : public devicetest::DeviceTest {};

TEST_F(PortCommandHelpers, SubPortStateAddressesTheSubPortAndTheFeatureThePort)
{
    Connect(kDevice);
    CPortCommandHelper& helper = GetPortCommandHelper();
    EXPECT_EQ((std::vector<uint32_t>{1, 7}), helper.QuerySubPortState(0x10005));
    // The low word of 0x10005 is the port, 5, and the high word the sub-port, 1, which gives the
    // address "5.1X".
    EXPECT_EQ((Frames{"<5.1X,GPTX>"}), Requests());

    m_device->ClearLog();
    EXPECT_TRUE(helper.IsDoubleInputOpen(0x10005));
    // Both frames go to "5X": the double input check drops the high word before it asks for the
    // state as well, not only for the feature.
    EXPECT_EQ((Frames{"<5X,GFNS,848>", "<5X,GPTX>"}), Requests());
}

TEST_F(PortCommandHelpers, DoubleInputNeedsTheFeatureAndExactlyTwoValues)
{
    Connect(kDevice);
    CPortCommandHelper& helper = GetPortCommandHelper();
    // Port 6 answers "GPTX" 0,2 but lacks the feature: "GPTX" is not asked.
    EXPECT_FALSE(helper.IsDoubleInputOpen(6));
    EXPECT_EQ((Frames{"<6X,GFNS,848>"}), Requests());
    // Port 7 has the feature but answers three values.
    EXPECT_TRUE(helper.QuerySubPortState(7).empty());
    // Three values make the state query come back empty, so the feature alone does not open the
    // double input.
    EXPECT_FALSE(helper.IsDoubleInputOpen(7));
}

TEST_F(PortCommandHelpers, SettingTheSubPortStateChangesWhatIsReadBack)
{
    Connect(kDevice);
    CPortCommandHelper& helper = GetPortCommandHelper();
    EXPECT_TRUE(helper.SetSubPortState(6, 1, 2));
    // Compared before the read-back below, which would add a "GPTX" frame to the log.
    EXPECT_EQ((Frames{"<6X,SPTX,1,2>"}), Requests());
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), helper.QuerySubPortState(6));
    EXPECT_FALSE(helper.SetSubPortState(40, 0, 2));  // no such input: refused
}

TEST_F(PortCommandHelpers, VolumeAndAudioFeatures)
{
    Connect(kDevice);
    CAudioCommandHelper& audio = GetAudioCommandHelper();
    EXPECT_TRUE(audio.SupportsFeature832("2Y"));
    EXPECT_FALSE(audio.SupportsFeature833("2Y"));
    EXPECT_TRUE(audio.WriteVolume("3X", 30));
    EXPECT_EQ(std::optional<int>(30), audio.ReadVolume("3X"));
    EXPECT_EQ((Frames{"<2Y,GFNS,832>", "<2Y,GFNS,833>", "<3X,WADV,30>", "<3X,RADV>"}), Requests());
    EXPECT_FALSE(audio.WriteVolume("3X", 300));  // out of range: refused
    // The answer is an optional, so a failed read stays distinct from a volume of 0.
    EXPECT_FALSE(audio.ReadVolume("40X"));
}

TEST_F(PortCommandHelpers, TimingLimitsKeepTheDefaultsUnlessSixNumbersCome)
{
    Connect(kDevice);
    // The processor answers "GFNS" 545 with its feature level, not six values.
    std::array<uint32_t, 4> defaults{300, 4096, 4096, 60000};
    EXPECT_EQ(defaults, GetTimingLimitCommandHelper().QueryTimingLimits());
    // The frame carries no port address, unlike the other "GFNS" probes.
    EXPECT_EQ((Frames{"<GFNS,545>"}), Requests());
}

TEST_F(PortCommandHelpers, WithoutALinkProbesAreFalseReadsEmptyWritesFalse)
{
    // Nothing has called Connect in this test, so every helper runs without a link.
    EXPECT_FALSE(GetPortCommandHelper().SupportsFeature848("5X"));
    EXPECT_TRUE(GetPortCommandHelper().QuerySubPortState(5).empty());
    EXPECT_FALSE(GetPortCommandHelper().SetSubPortState(5, 1, 2));
    EXPECT_FALSE(GetPortCommandHelper().IsDoubleInputOpen(5));
    EXPECT_FALSE(GetAudioCommandHelper().SupportsFeature832("1Y"));
    EXPECT_FALSE(GetAudioCommandHelper().ReadVolume("1Y"));
    EXPECT_FALSE(GetAudioCommandHelper().WriteVolume("1Y", 10));
    // The limits are the exception among the reads: they fall back to the defaults instead of
    // coming back empty.
    EXPECT_EQ((std::array<uint32_t, 4>{300, 4096, 4096, 60000}), GetTimingLimitCommandHelper().QueryTimingLimits());
    EXPECT_TRUE(CCommandHandleToUI::Instance().GetInputChannels(5).empty());
}

TEST_F(PortCommandHelpers, InputChannelsDropTheFirstValueAndNeedMoreThanTwo)
{
    // kDevice ends with a newline, so further script lines can be appended directly.
    Connect(std::string(kDevice) + "input 3 channels=10,27,38,283\ninput 4 channels=10,27\n");
    CCommandHandleToUI& ui = CCommandHandleToUI::Instance();
    EXPECT_EQ((std::vector<uint32_t>{27, 38, 283}), ui.GetInputChannels(3));
    // Two values, 10 and 27, are too few: the answer is empty rather than the 27 left after the
    // drop.
    EXPECT_TRUE(ui.GetInputChannels(4).empty());
    EXPECT_TRUE(ui.GetInputChannels(0x20004).empty());
    // The high word selects the sub-port here too: 0x20004 is asked as "4.2X".
    EXPECT_EQ((Frames{"<3X,GPTN>", "<4X,GPTN>", "<4.2X,GPTN>"}), Requests());
}

} // namespace
