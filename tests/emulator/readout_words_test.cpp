// Tests of the emulator's card inventory and port read-out words and the
// description options behind them, through the engine without sockets.
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/DeviceEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace emulator;

namespace {

DeviceState Described(const std::string& text)
{
    DeviceState state;
    EXPECT_TRUE(PresetDevice("bare", state));
    std::string error;
    EXPECT_TRUE(DescribeDevice(text, state, &error)) << error;
    return state;
}

std::string Ask(DeviceEngine& engine, const std::string& request)
{
    return engine.Process(ParseAsciiFrame(request), Transport::Tcp, 1).AllBytes();
}

TEST(ReadoutWords, ChassisStatusListsAndPorts)
{
    DeviceEngine engine(Described("chassis 2x3 code=0x0A05\n"
                                  "card slot=2 type=input ports=3 model=7 cardtype=38 mode3=8 gpm3=25\n"
                                  "card slot=4 type=output ports=2\n"
                                  "card slot=5 type=3dsync\n"
                                  "input 1 status=0x2C0000 matrix=2 gpmd=1 gpmd.2=0 gpmd.3=fail text=0,1 backup=2,5,6,7\n"
                                  "input 2 status=0\n"
                                  "output 2 status=2 matrix=0 function=6 rates=3 rotation=4,270 cardtype=8\n"));
    const struct {
        const char* request;
        const char* reply;
    } table[] = {
        {"<GBMG>", "<GBMG,656640,3,2,0,0>"},  // code 0x0A05 (2565) in bits 8-23
        {"<RSMG,2>", "<RSMG,2,1,1,7>"},
        {"<RSMG,1>", "<RSMG,1,0,0,0>"},
        {"<RSMG,7>", "<RSMG,RTER,2>"},
        {"<GCMG,176>", "<GCMG,3,2,2883584,0,1,1,2>"},
        {"<GCMG,160>", "<GCMG,3,2,2,1,1,1,0>"},
        {"<GCMG,1>", "<GCMG,RTER,2>"},
        {"<1X,GCTP>", "<1X,GCTP,38>"},
        {"<1.2X,GCTP>", "<1.2X,GCTP,38>"},
        {"<2Y,GCTP>", "<2Y,GCTP,8>"},
        {"<1X,GPTX>", "<1X,GPTX,0,1>"},
        {"<1.1X,GPMD>", "<1.1X,GPMD,1>"},
        {"<1.2X,GPMD>", "<1.2X,GPMD,0>"},
        {"<1.3X,GPMD>", "<1.3X,GPMD,RTER,1>"},
        // "GPM3" (the detected mode) and "RPM3" (the forced one) are
        // different values of a port.
        {"<2X,GPM3>", "<2X,GPM3,25>"},
        {"<2X,RPM3>", "<2X,RPM3,8>"},
        // Every word a part record is read with answers for a part and a
        // sub-part, from its port.
        {"<1.21X,GPM3>", "<1.21X,GPM3,25>"},
        {"<1.21X,RPM3>", "<1.21X,RPM3,8>"},
        {"<1.21X,GCTP>", "<1.21X,GCTP,38>"},
        {"<1.21X,RBKP>", "<1.21X,RBKP,2,5,6,7>"},
        {"<1.21X,GETR>", "<1.21X,GETR,60,2200,1920,1125,1080>"},
        {"<1.2X,GETR>", "<1.2X,GETR,60,2200,1920,1125,1080>"},
        {"<1.21X,GLGP>", "<1.21X,GLGP,0,0,0,0,0,0,0>"},
        {"<1.21X,RIIP>", "<1.21X,RIIP,RTNS>"},
        {"<1X,RBKP>", "<1X,RBKP,2,5,6,7>"},
        {"<GOFN,2>", "<GOFN,2,6>"},
        {"<GOFN,9>", "<GOFN,RTER,1>"},
        {"<2Y,GRTS>", "<2Y,GRTS,3>"},
        {"<2Y,RRTN>", "<2Y,RRTN,4,270>"},
        {"<GSYN>", "<GSYN,1>"},
        {"<1T,GSYS>", "<1T,GSYS,16,1,833,833>"},
        {"<1T,GSYP>", "<1T,GSYP,0,0,0,0,0,0>"},
        {"<2T,GSYS>", "<2T,GSYS,RTER,1>"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.reply, Ask(engine, row.request)) << row.request;
}

TEST(ReadoutWords, BadOptions)
{
    const char* lines[] = {
        "input 1 status=x",
        "input 1 gpmd.2=maybe",
        "input 1 backup=1,2,3",
        "output 1 rotation=90",
        "chassis 2x2 code=z",
    };
    for (const char* line : lines) {
        DeviceState state;
        ASSERT_TRUE(PresetDevice("bare", state));
        ASSERT_TRUE(DescribeDevice("chassis 1x2\ncard slot=1 type=input ports=1\ncard slot=2 type=output ports=1\n", state));
        std::string error;
        EXPECT_FALSE(DescribeDevice(line, state, &error)) << line;
        EXPECT_NE(std::string::npos, error.find("line 1")) << error;
    }
}

} // namespace

namespace {

// Scene 0 is no stored scene but what is shown now: the windows on a wall,
// or the current routing (the number of outputs, then the input on each).
TEST(ReadoutWords, SceneZeroIsWhatIsShownNow)
{
    DeviceEngine engine(Described("chassis 1x4\n"
                                  "card slot=1 type=input ports=4\n"
                                  "card slot=2 type=output ports=3\n"
                                  "wall A 1x2 screen=1920x1080 outputs=1,2\n"
                                  "window A id=1 source=3 rect=0,0,1920,1080\n"
                                  "window A id=2 source=4 rect=1920,0,3840,1080 layer=2\n"
                                  "route 1 3\n"
                                  "route 3 2\n"));
    const struct {
        const char* request;
        const char* reply;
    } table[] = {
        {"<CALL,0N>", "<CALL,0N,3,3,0,2>"},
        {"<CALL,0A,1>", "<CALL,0A,1,1A,3,0,0,0,0,1920,1080,1,2A,4,2,0,1920,0,3840,1080>"},
        {"<CALL,0B>", "<CALL,0B,0>"},  // a wall without windows
        {"<SAVE,4N>", "<SAVE,RTOK>"},
        {"<SWCH,0,1,1>", "<SWCH,RTOK>"},
        {"<CALL,0N>", "<CALL,0N,3,1,0,2>"},
        {"<CALL,4N>", "<CALL,4N,3,3,0,2>"},  // a stored scene applies its routing
        {"<CALL,0N>", "<CALL,0N,3,3,0,2>"},
        // The paged protocol reads scene 0 page by page.
        {"<GWNN,0A>", "<GWNN,0A,2>"},
        {"<GWNM,0A,2,1>", "<GWNM,0A,2,1,1,2A,4,2,0,1920,0,3840,1080>"},
        {"<GWNN,0C>", "<GWNN,0C,0>"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.reply, Ask(engine, row.request)) << row.request;
}

// The words the start-up read-out sends after the ports, with state: the
// volumes of the switch page, its channel map, and the walls' on/off flags.
TEST(ReadoutWords, VolumesChannelMapAndWallFlags)
{
    DeviceEngine engine(Described("chassis 1x4\n"
                                  "card slot=1 type=input ports=4\n"
                                  "card slot=2 type=output ports=3\n"
                                  "input 2 status=0x20000\n"
                                  "route 1 3\n"
                                  "route 2 3\n"
                                  "route 3 131074\n"));
    const struct {
        const char* request;
        const char* reply;
    } table[] = {
        {"<3X,RADV>", "<3X,RADV,50>"},
        {"<3X,WADV,70>", "<3X,WADV,RTOK>"},
        {"<3X,RADV>", "<3X,RADV,70>"},
        {"<2.1X,RADV>", "<2.1X,RADV,50>"},
        {"<2Y,WADV,5>", "<2Y,WADV,RTOK>"},
        {"<2Y,RADV>", "<2Y,RADV,5>"},
        {"<9Y,RADV>", "<9Y,RADV,RTER,1>"},
        {"<3X,WADV,101>", "<3X,WADV,RTER,2>"},
        {"<GCHM,0,3>", "<GCHM,0,3,2,1,2>"},
        {"<GCHM,0,2.2>", "<GCHM,0,2.2,1,3>"},
        {"<GCHM,0,1>", "<GCHM,0,1,0>"},
        {"<GCHM,0,9>", "<GCHM,RTER,1>"},
        {"<RRPE,2>", "<RRPE,2,1>"},
        {"<WRPE,2,0>", "<WRPE,RTOK>"},
        {"<RRPE,2>", "<RRPE,2,0>"},
        {"<WRPE,7,0>", "<WRPE,RTER,1>"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.reply, Ask(engine, row.request)) << row.request;
}

} // namespace
