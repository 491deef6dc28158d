// Tests of the dialogs' command helpers against the emulated processor: the
// colour parameters of an output, the subtitle segment and group commands,
// and the 3D modes of a port.
#include "link/CommandHelpers.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using emulator::Misbehaviour;
using linktest::LinkTest;

namespace {

using ColorMap = std::map<int, std::tuple<int, int, int>>;

// Turns the entries into standard tuples that EXPECT_EQ can compare as a whole map. The flag in
// params.first is dropped here, so the tests check it separately.
ColorMap Plain(const CCommandHandleToUI::ColorParams& params)
{
    ColorMap map;
    for (const auto& [index, values] : params.second)
        map[index] = {values.get<0>(), values.get<1>(), values.get<2>()};
    return map;
}

class CommandHelpers : public LinkTest {};

TEST_F(CommandHelpers, ColourParametersWrittenAndReadBack)
{
    ConnectTcp();
    CCommandHandleToUI& ui = CCommandHandleToUI::Instance();
    EXPECT_TRUE(ui.WriteOutputParam(1, "WCMS", {"1"}));
    EXPECT_TRUE(ui.WriteOutputParam(1, "WSTN", {"1", "40"}));
    EXPECT_TRUE(ui.WriteOutputParam(1, "WHUE", {"1", "7"}));
    EXPECT_TRUE(ui.WriteOutputParam(1, "WCTP", {"6", "6500"}));
    EXPECT_FALSE(ui.WriteOutputParam(9, "WSTN", {"1", "40"}));  // no output 9: refused

    // Drops the writes from the log, so that Requests() below holds only what ReadColorParams
    // sends.
    m_device.ClearLog();
    CCommandHandleToUI::ColorParams params = ui.ReadColorParams(1);
    EXPECT_TRUE(params.first);
    // Each entry is saturation, hue, temperature. The writes of 40 and 7 to index 1 give {40, 7,
    // 0}, and 6500 at index 6 gives {0, 0, 6500}; values never written read as 0.
    EXPECT_EQ((ColorMap{{0, {0, 0, 0}}, {1, {40, 7, 0}}, {2, {0, 0, 0}}, {6, {0, 0, 6500}}}), Plain(params));
    // The order matters: the flag is asked first, then three values for each of the four indexes,
    // 13 requests in all.
    std::vector<std::string> expected{"<1Y,RCMS>"};
    for (int index : {0, 1, 2, 6})
        for (const char* word : {"RSTN", "RHUE", "RCTP"})
            expected.push_back("<1Y," + std::string(word) + "," + std::to_string(index) + ">");
    EXPECT_EQ(expected, Requests());
}

TEST_F(CommandHelpers, ColourParametersThatFail)
{
    ConnectTcp();
    CCommandHandleToUI& ui = CCommandHandleToUI::Instance();
    ASSERT_TRUE(ui.WriteOutputParam(1, "WHUE", {"2", "9"}));

    // Saturation refused: hue and temperature make their own entries.
    m_device.Misbehave("RSTN", Misbehaviour().NotSupported(), 0);
    CCommandHandleToUI::ColorParams params = ui.ReadColorParams(1);
    EXPECT_FALSE(params.first);
    // A refused saturation leaves 0 in its place and does not drop the entry: index 2 still
    // carries the hue 9 written above.
    EXPECT_EQ((ColorMap{{0, {0, 0, 0}}, {1, {0, 0, 0}}, {2, {0, 9, 0}}, {6, {0, 0, 0}}}), Plain(params));

    // Every colour request refused: the flag as read, no entries.
    ASSERT_TRUE(ui.WriteOutputParam(1, "WCMS", {"1"}));
    // The RSTN refusal set earlier must still hold here. With any one of the three words answered,
    // entries would appear and the map would not be empty.
    m_device.Misbehave("RHUE", Misbehaviour().NotSupported(), 0);
    m_device.Misbehave("RCTP", Misbehaviour().NotSupported(), 0);
    params = ui.ReadColorParams(1);
    // The flag comes from its own RCMS request, so it survives when every colour value is refused.
    EXPECT_TRUE(params.first);
    EXPECT_TRUE(params.second.empty());

    // A write answered with data is no acknowledgement.
    m_device.Misbehave("WSTN", Misbehaviour().Reply("<1Y,WSTN,1,40>"));
    EXPECT_FALSE(ui.WriteOutputParam(1, "WSTN", {"1", "40"}));
}

TEST_F(CommandHelpers, SubtitleSegmentsAndGroups)
{
    ConnectTcp();
    CCommandHandleToUI::SubTitle& subtitle = CCommandHandleToUI::SubTitle::Instance();
    EXPECT_TRUE(subtitle.SetSegmentCount({"1A", "3"}));
    EXPECT_EQ(3, subtitle.GetSegmentCount("1A").value_or(-1));
    EXPECT_TRUE(subtitle.SetSegmentList({"1A", "5", "6"}));
    // Only 5 and 6 were sent, but the list read back has eight places: the two follow a leading 1,
    // and the rest are 0.
    EXPECT_EQ((std::vector<uint32_t>{1, 5, 6, 0, 0, 0, 0, 0}), subtitle.GetSegmentList({"1A"}).value_or(std::vector<uint32_t>{}));
    EXPECT_TRUE(subtitle.SetGroupState("1A", true));
    EXPECT_TRUE(subtitle.GetGroupState("1A"));
    EXPECT_TRUE(subtitle.SetGroupState("1A", false));
    EXPECT_FALSE(subtitle.GetGroupState("1A"));
    // The log was not cleared after connecting, so this also shows that each call above sends
    // exactly one request and that connecting adds none to the list.
    EXPECT_EQ((std::vector<std::string>{"<STLQ,1A,3>", "<GTLQ,1A>", "<STLL,1A,5,6>", "<GTLL,1A>", "<STLG,1A,1>",
                                        "<GTLG,1A>", "<STLG,1A,0>", "<GTLG,1A>"}),
              Requests());

    // Replies of the wrong shape give nothing; the group state must be exactly "1".
    m_device.Misbehave("GTLQ", Misbehaviour().Reply("<GTLQ,1A,3,4>"));
    // Two values where one count is expected give no result; the first is not taken as the count.
    EXPECT_FALSE(subtitle.GetSegmentCount("1A"));
    m_device.Misbehave("GTLL", Misbehaviour().Reply("<GTLL,1A,1,2>"));
    // A list of two values is refused as well, unlike the eight-place list accepted above.
    EXPECT_FALSE(subtitle.GetSegmentList({"1A"}));
    m_device.Misbehave("GTLG", Misbehaviour().Reply("<GTLG,1A,01>"));
    EXPECT_FALSE(subtitle.GetGroupState("1A"));
    m_device.Misbehave("STLQ", Misbehaviour().NotSupported());
    EXPECT_FALSE(subtitle.SetSegmentCount({"1A", "3"}));
}

TEST_F(CommandHelpers, ThreeDModes)
{
    ConnectTcp();
    // The state is set in the emulator directly: feature 774 of port 2X is turned off, and the
    // first input gets the modes that Get3DInputMode(1) must return. The array counts from 0, the
    // helper's ports from 1.
    m_device.Modify([](emulator::DeviceState& s) {
        s.portFeatures["2X"][774] = 0;
        s.inputs[0].inputMode3d = {1, 2};
    });
    C3DModeCommandHelper helper;
    EXPECT_TRUE(helper.Write3DOutputMode(1, 2));
    EXPECT_TRUE(helper.Is3DModeSupported(1));
    EXPECT_EQ(2, helper.Read3DOutputMode(1).value_or(-1));
    m_device.ClearLog();
    // The checked read probes feature 774 first and asks for the mode only if the port supports
    // it, hence two requests where Read3DOutputMode needs no probe result from its caller.
    EXPECT_EQ(2, helper.Get3DModeChecked(1).value_or(-1));
    EXPECT_EQ((std::vector<std::string>{"<1X,GFNS,774>", "<1X,RO3D>"}), Requests());
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), helper.Get3DInputMode(1).value_or(std::vector<uint32_t>{}));

    // A port whose probe answers "0": only the probe goes out.
    m_device.ClearLog();
    // The empty result comes from the probe alone, so a caller cannot mistake an unsupported port
    // for one whose mode is 0.
    EXPECT_FALSE(helper.Get3DModeChecked(2));
    EXPECT_EQ((std::vector<std::string>{"<2X,GFNS,774>"}), Requests());
    EXPECT_FALSE(helper.Write3DOutputMode(2, 1));  // refused
    EXPECT_FALSE(helper.Get3DInputMode(2));        // "RTNS" is no number
}

} // namespace
