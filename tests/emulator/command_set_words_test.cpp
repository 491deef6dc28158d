// Tests of the emulated processor's command table as the device link's
// command set needs it: every word has one handler, the command set's words
// are known, and the description options the command set's state uses.
#include "tools/emulator/CommandTable.h"
#include "tools/emulator/DeviceDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace emulator;

namespace {

TEST(CommandSetWords, EveryWordHasOneHandler)
{
    EXPECT_EQ(std::vector<std::string>{}, CommandTable::Standard().Duplicates());
}

TEST(CommandSetWords, TheCommandSetIsKnown)
{
    const char* words[] = {
        // Processor, cards, link settings, probes, resets.
        "RQZT", "RDFN", "GSTA", "RCOD", "UDPS", "GCOM", "SCOM", "RNET", "WNET", "RDID", "GVER", "GFWD", "GRDY",
        "GRUN", "GTMP", "GYNC", "GFNS", "RSTF", "GBYP", "SBYP", "WBYP", "GBMG", "RSMG", "GCMG", "GCTP",
        // Scenes.
        "CALL", "SAVE", "GWNN", "SWNN", "GWNM", "SWNM", "GWCT", "SWCT", "RSCN", "WSCN",
        // Walls and windows.
        "OPEN", "MOVE", "SIZE", "SHUT", "MOVS", "MOVZ", "WICT", "RICT", "RCN1", "RCN2", "RCN3", "RCN4", "RCN5",
        "RCN6", "WCN1", "WCN2", "WCN3", "WCN4", "WCN5", "WCN6", "GOPS", "SOPS", "GACT", "SACT", "SYNC", "WRTN",
        "WLGN", "RRPE", "WGMP", "SWCH",
        // Ports and signals.
        "GETR", "RINT", "WINT", "ROUT", "WOUT", "REDN", "SPMD", "WPM3", "RIMD", "RCUT", "WCUT", "WEDI", "RICS",
        "WICS", "ATO1", "RPM1", "WPM1", "RST1", "RPM2", "WPM2", "RST2", "RPHS", "WPHS", "WBKP", "TST2", "TST0",
        "COSD", "YOSD", "SBGC", "SWDC", "RIIP", "WIIP", "GPMD", "GPM3", "RPM3", "RBKP", "GRTS", "GOFN", "RRTN",
        // Overlays, preview cards, cameras, 3D sync.
        "GLGP", "SLGB", "SLGE", "SLGP", "SLGZ", "SLGT", "SLGR", "WLGD", "GTLN", "GTLP", "STLE", "STLP", "STLM", "STLR", "STLB",
        "STLT", "STLZ", "STLC", "WTLD", "GBGN", "GMNN", "GMNT", "GMNP", "GMNI", "GMNR", "SMNM", "SMNP", "SMNR",
        "SMNT", "OVNM", "OVIP", "OVRP", "OVTM", "OVMD", "OVPW", "GSYN", "GSYS", "GSYP", "SSYM", "SSYD",
        "SSYW", "SSYV", "SSYG",
        // The start-up read-out's words beyond the command set: volumes,
        // channel map, wall on/off flags.
        "RADV", "WADV", "GCHM", "RRPE", "WRPE",
        // The about box's run-state read-out.
        "GDRS",
    };
    for (const char* word : words)
        EXPECT_NE(nullptr, CommandTable::Standard().Find(word)) << word;
}

TEST(CommandSetWords, WallLayoutAndCameraDescriptions)
{
    DeviceState state;
    std::string error;
    ASSERT_TRUE(DescribeDevice("wall C 1x3 screen=1280x720 refresh=50 gap=8,-4 subtitles=3\n"
                               "camera 192.168.1.64 streams=rtsp://a/main,rtsp://a/sub\n",
                               state, &error))
        << error;
    const Wall& wall = state.walls[2];
    EXPECT_EQ(1, wall.layout.enabled);
    EXPECT_EQ(50, wall.layout.timing.refresh);
    EXPECT_EQ(1980, wall.layout.timing.hTotal);
    EXPECT_EQ(8, wall.layout.hGap);
    EXPECT_EQ(-4, wall.layout.vGap);
    EXPECT_EQ(6, wall.layout.alignLines1);
    EXPECT_EQ(2, wall.layout.alignLines2);
    EXPECT_EQ(3, wall.subtitleLayers);
    ASSERT_EQ(1u, state.cameras.size());
    EXPECT_EQ("192.168.1.64", state.cameras[0].address);
    EXPECT_EQ((std::vector<std::string>{"rtsp://a/main", "rtsp://a/sub"}), state.cameras[0].streams);
    EXPECT_FALSE(DescribeDevice("wall A 2x2 gap=1", state, &error));
}

} // namespace
