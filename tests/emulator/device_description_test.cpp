// Tests of the device descriptions: the "wall2x2" preset describes the
// processor ./run starts, a few lines describe another, and a bad line is
// reported with its number.
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/DeviceEngine.h"
#include "tools/emulator/WallRules.h"

#include <gtest/gtest.h>

using namespace emulator;

namespace {

// The engine tests start from this blank preset too, so a number changed here can change replies
// expected there, such as the 1408 in "<RQZT,1408>".
TEST(DeviceDescription, Wall2x2PresetIsAPlausibleProcessor)
{
    DeviceState state;
    ASSERT_TRUE(PresetDevice("wall2x2-blank", state));
    EXPECT_EQ(state.modelCode, 1408);
    EXPECT_EQ(state.functionCode >> 24, 0xBAu);
    EXPECT_EQ(state.GreetingText(), "<RQZT1408>");
    EXPECT_EQ(state.chassis.rows * state.chassis.columns, 10);

    // ASSERT stops the test here, since the lines below index the list and dereference what
    // FindInput returns.
    ASSERT_EQ(state.inputs.size(), 10u);
    EXPECT_EQ(state.inputs[0].timing.hActive, 1920);
    EXPECT_EQ(state.inputs[0].timing.hTotal, 2200);
    // In units of 10 kHz: 2200 pixels by 1125 lines by 60 frames is 148,500,000 a second, which
    // gives 14850.
    EXPECT_EQ(state.inputs[0].timing.pixelClock, 14850);
    EXPECT_FALSE(state.FindInput(8)->signal);
    EXPECT_TRUE(state.FindInput(9)->ipInput);
    EXPECT_FALSE(state.FindInput(9)->streamUrl.empty());
    ASSERT_EQ(state.outputs.size(), 4u);

    const Wall& wall = state.walls[0];
    ASSERT_EQ(wall.screens.size(), 4u);
    // Screens are numbered from 1 while the vector counts from 0, so screen 4 sits at index 3. Its
    // right and bottom edges are exclusive: 1920 + 1920 = 3840.
    const Screen& last = wall.screens[3];
    EXPECT_EQ(last.number, 4);
    EXPECT_EQ(last.outputPort, 4u);
    EXPECT_EQ(last.left, 1920);
    EXPECT_EQ(last.top, 1080);
    EXPECT_EQ(last.right, 3840);
    EXPECT_EQ(last.bottom, 2160);
    for (int w = 1; w < DeviceState::kWallCount; ++w)
        EXPECT_TRUE(state.walls[static_cast<size_t>(w)].screens.empty());

    EXPECT_EQ(state.Feature("", 256), 2);
    EXPECT_EQ(state.Feature("3X", 513), 1);
    EXPECT_EQ(state.Feature("", 832), 0);
}

// The full preset adds what a read-out walks: two more walls, windows,
// stored scenes and a routing kept as matrix scene 1.
TEST(DeviceDescription, Wall2x2PresetShowsWallsScenesAndRouting)
{
    DeviceState state;
    ASSERT_TRUE(PresetDevice("wall2x2", state));
    // Four more outputs than the blank preset, as many as the two added walls have screens.
    ASSERT_EQ(state.outputs.size(), 8u);
    EXPECT_EQ(state.walls[0].windows.size(), 3u);
    EXPECT_EQ(state.walls[1].screens.size(), 2u);
    EXPECT_EQ(state.walls[1].windows.size(), 1u);
    EXPECT_EQ(state.walls[2].screens.size(), 2u);
    // Scenes are keyed by a pair whose second number is the scene. The first is 0 for this window
    // scene and 20 for the matrix scene; at() throws, and so fails the test, if the key is absent.
    EXPECT_EQ(state.scenes.at({0, 1}).windows.size(), 3u);
    EXPECT_EQ(state.scenes.at({0, 1}).name, "Opening");
    EXPECT_EQ(state.scenes.at({20, 1}).routes.size(), 3u);

    DeviceState large;
    ASSERT_TRUE(PresetDevice("sixwalls64", large));
    EXPECT_EQ(large.inputs.size(), 64u);
    EXPECT_EQ(large.outputs.size(), 64u);
    for (const Wall& wall : large.walls)
        EXPECT_FALSE(wall.windows.empty());

    // The full walls: 64 windows each, side by side inside the wall, no two alike.
    DeviceState full;
    ASSERT_TRUE(PresetDevice("sixwalls64x64", full));
    for (const Wall& wall : full.walls) {
        ASSERT_EQ(wall.windows.size(), 64u);
        // Window edges are inclusive, unlike screen edges, hence width - 1. The 64 windows form 8
        // rows of 8, so index 9 is the second window of the second row: on a wall 7680 wide its
        // left edge is 960.
        const int width = wall.columns * 1920, height = wall.rows * 1080;
        EXPECT_EQ(wall.windows.back().right, width - 1);
        EXPECT_EQ(wall.windows.back().bottom, height - 1);
        EXPECT_EQ(wall.windows[9].left, width / 8);
        EXPECT_EQ(wall.windows[9].top, height / 8);
    }
    EXPECT_EQ(full.scenes.at({0, 1}).windows.size(), 64u);
}

// The full walls are walls the processor takes changes on: no output card
// carries more than it can show, and a window moved or resized within its
// screen, or a layer change, is accepted (with four screens to a card every
// change on them was refused as an overload).
TEST(DeviceDescription, FullWallsTakeWindowChanges)
{
    DeviceState full;
    ASSERT_TRUE(PresetDevice("sixwalls64x64", full));
    for (const auto& [card, load] : CardLoads(full))
        EXPECT_LE(load, kMaxOutputCardLoad) << "card in slot " << card;
    uint32_t fitted = 0;
    for (const OutputPort& output : full.outputs)
        fitted += output.status == 1;
    EXPECT_EQ(fitted, 64u) << "the controller still reads 64 outputs";

    DeviceEngine engine(full);
    // Edges are inclusive: 3400 to 4359 is 960 pixels and 1380 to 1919 is 540. "20A" names window
    // 20 on wall A.
    for (const char* request : {"<MOVE,20A,20,0,3400,1380,4359,1919>", "<MOVE,1F,1,0,10,10,969,279>",
                                "<SIZE,1D,1,0,0,0,900,269>", "<MOVZ,1B,64>"}) {
        const std::string reply = engine.Process(ParseAsciiFrame(request), Transport::Tcp, 1).AllBytes();
        EXPECT_NE(reply.find("RTOK"), std::string::npos) << request << " " << reply;
    }
}

TEST(DeviceDescription, AFewLinesDescribeAProcessor)
{
    DeviceState state;
    std::string error;
    // The literal begins with a line break and indented lines, so this also covers blank lines,
    // leading spaces and a trailing "#" comment. The card lines come before the input line, which
    // needs its input to exist.
    ASSERT_TRUE(DescribeDevice(R"(
        model 1234           # not a 1408: no UDP switch for this one
        greeting none
        udp off
        network 00-11-AA-FF-01-02 10.0.5.23 255.255.0.0 10.0.0.1
        chassis 1x4
        card slot=2 type=input ports=2 timing=1280x720@50
        card slot=3 type=input ports=1 id=28753 ip=rtsp://cam/1 login=1
        card slot=4 type=output ports=2
        input 2 signal=off
        wall B 1x2 screen=1280x720 outputs=2,1
        window B id=3 source=1.2 rect=10,20,1930,1100 layer=2
        route 2 3
        feature 774 1 at=1X
    )", state, &error)) << error;
    EXPECT_EQ(state.modelCode, 1234);
    EXPECT_EQ(state.GreetingText(), "");
    EXPECT_FALSE(state.udpSupported);
    // Eighteen bytes: MAC at 0 to 5, address at 6 to 9, mask at 10 to 13, gateway at 14 to 17.
    // Index 12 is the third mask byte, the first 0 of 255.255.0.0.
    EXPECT_EQ(state.network[1], 0x11);
    EXPECT_EQ(state.network[9], 23);
    EXPECT_EQ(state.network[12], 0);
    ASSERT_EQ(state.inputs.size(), 3u);
    EXPECT_EQ(state.inputs[0].timing.refresh, 50);
    // The text gives no line total; it follows from the mode, and 1280x720 at 50 Hz has 1980
    // pixels a line.
    EXPECT_EQ(state.inputs[0].timing.hTotal, 1980);
    EXPECT_FALSE(state.inputs[1].signal);
    EXPECT_TRUE(state.inputs[2].streamNeedsLogin);
    EXPECT_EQ(state.chassis.cards[1].number, 2);  // second input card
    const Wall& wall = state.walls[1];
    ASSERT_EQ(wall.screens.size(), 2u);
    EXPECT_EQ(wall.screens[0].outputPort, 2u);
    ASSERT_EQ(wall.windows.size(), 1u);
    // The part goes in the upper 16 bits and the input in the lower: 1.2 becomes 2 * 65536 + 1.
    EXPECT_EQ(wall.windows[0].source, 0x20001u);
    EXPECT_EQ(wall.windows[0].right, 1930);
    // Keyed by output: "route 2 3" shows input 3 on output 2.
    EXPECT_EQ(state.routing.at(2), 3u);
    EXPECT_EQ(state.Feature("1X", 774), 1);
    EXPECT_EQ(state.Feature("2X", 774), 0);
}

TEST(DeviceDescription, BadLinesAreReportedWithTheirNumber)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"model 1408\nfrobnicate 1", "line 2: unknown directive \"frobnicate\""},
        {"card type=input", "line 1: card needs slot=N"},
        {"card slot=1 type=input\ncard slot=1 type=output", "line 2: slot 1 is taken"},
        {"card slot=1 type=input ports=1 timing=1920x1080", "line 1: bad timing (expected WxH@R)"},
        {"input 3 signal=off", "line 1: no input 3"},
        {"wall G 2x2", "line 1: expected a wall letter A to F"},
        {"network 00-11 1.2.3.4 255.0.0.0 1.2.3.1", "line 1: expected MAC, address, mask and gateway"},
        {"window A id=1 rect=1,2,3", "line 1: window needs id=N and rect=l,t,r,b"},
        // Sizes far beyond any processor are refused at once, not built.
        {"card slot=1 type=input ports=100000", "line 1: ports= must be 0 to 64"},
        {"wall A 1000x1000", "line 1: a wall has 1 to 64 rows and columns"},
    };
    for (const auto& c : cases) {
        DeviceState state;
        std::string error;
        EXPECT_FALSE(DescribeDevice(c.text, state, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    DeviceState state;
    EXPECT_FALSE(PresetDevice("no-such-preset", state));
}

} // namespace
