// Tests of the device engine without sockets: each command word's reply and
// state change, scripted misbehaviour (what is sent, and that a refused
// command leaves the state alone), the frame log and its file.
#include "tests/support/test_paths.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/DeviceEngine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace emulator;

namespace {

// EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not compile
// in a function that returns one. After a failed preset the caller still gets the state as it
// stands.
DeviceState Wall2x2()
{
    DeviceState state;
    EXPECT_TRUE(PresetDevice("wall2x2-blank", state));
    return state;
}

// Sends one ASCII request through the engine and returns all reply bytes.
std::string Ask(DeviceEngine& engine, const std::string& request)
{
    // AllBytes joins the pieces of the response, so splits and delays do not show here; tests that
    // care about them look at the pieces. An empty result means that nothing was answered.
    return engine.Process(ParseAsciiFrame(request), Transport::Tcp, 1).AllBytes();
}

struct Exchange {
    const char* request;
    const char* reply;
};

// Rows run in order on one engine, so a row sees what earlier rows changed and its place in the
// table matters. EXPECT lets the rest run after a mismatch.
void RunTable(DeviceEngine& engine, const std::vector<Exchange>& table)
{
    for (const Exchange& e : table)
        EXPECT_EQ(Ask(engine, e.request), e.reply) << e.request;
}

// The refusals follow a pattern: RTER,2 answers missing or malformed parameters, RTER,1 a
// well-formed request that names something absent, such as input 99, and RTNS a word that is
// unknown or does not apply at that address. An address ahead of the word is repeated in the
// reply.
TEST(DeviceEngine, IdentityLinkAndProbeWords)
{
    DeviceEngine engine(Wall2x2());
    RunTable(engine, {
        {"<RQZT>", "<RQZT,1408>"},
        {"<RDFN,186>", "<RDFN,-1174405119>"},  // 0xBA000001, signed as the device sends it
        {"<RCOD>", "<RCOD,1,4,0,8>"},
        {"<GSTA>", "<GSTA,0>"},
        {"<CTMP>", "<CTMP,RTOK>"},
        {"<RNET>", "<RNET,0,28,42,48,64,80,192,168,1,100,255,255,255,0,192,168,1,1>"},
        {"<4R,RNET>", "<4R,RNET,RTNS>"},
        {"<WNET,1,2,3>", "<WNET,RTER,2>"},
        {"<RDID>", "<RDID,23041>"},
        {"<1P,RDID>", "<1P,RDID,28689>"},
        {"<9X,RDID>", "<9X,RDID,28753>"},  // the IP input card
        {"<7P,RDID>", "<7P,RDID,RTER,1>"},
        {"<GFNS,256>", "<GFNS,256,2>"},
        {"<2X,GFNS,774>", "<2X,GFNS,774,1>"},
        {"<3Y,GFNS,832>", "<3Y,GFNS,832,0>"},
        {"<GFNS>", "<GFNS,RTER,2>"},
        // A number no 32-bit field holds is refused, whatever the word.
        {"<99999999999999999999X,GETR>", "<99999999999999999999X,GETR,RTER,2>"},
        {"<1X,SWCH,99999999999999999999>", "<1X,SWCH,RTER,2>"},
        {"<1X,GETR>", "<1X,GETR,60,2200,1920,1125,1080>"},
        {"<8X,GETR>", "<8X,GETR,0,0,0,0,0>"},  // no signal
        {"<3.2X,GETR>", "<3.2X,GETR,60,2200,1920,1125,1080>"},  // a part answers from its port
        {"<99X,GETR>", "<99X,GETR,RTER,1>"},
        {"<GOPS,4A>", "<GOPS,4,4,1920,1080,3839,2159>"},  // right and bottom inclusive
        {"<GOPS,5A>", "<GOPS,RTER,1>"},
        {"<GOPS,1B>", "<GOPS,RTER,1>"},
        {"<9X,RIIP>", "<9X,RIIP,rtsp://127.0.0.1:8554/main>"},
        {"<1X,RIIP>", "<1X,RIIP,RTNS>"},
        {"<ABCD,1>", "<ABCD,RTNS>"},  // a word the processor does not know
        {"<>", ""},                    // no word: nothing to answer
    });
    // The reply is just RTOK, so the counter is the one visible trace of the "<CTMP>" row.
    EXPECT_EQ(engine.State().temperatureAlarmsCleared, 1);
}

// A read that checks a write must stay below it in the table, as "<1Y,RSTN,2>" does below
// "<1Y,WSTN,2,55>". Other effects, and the absence of any from a refused switch, are checked on
// the state afterwards.
TEST(DeviceEngine, WordsChangeTheState)
{
    DeviceEngine engine(Wall2x2());
    RunTable(engine, {
        {"<UDPS>", "<UDPS,1>"},
        {"<WNET,0,1,2,3,4,5,10,0,0,7,255,0,0,0,10,0,0,1>", "<WNET,RTOK>"},
        {"<SWCH,0,3,2>", "<SWCH,RTOK>"},
        {"<SWCH,0,0,4>", "<SWCH,RTOK>"},
        {"<SWCH,0,3,9>", "<SWCH,RTER,1>"},
        {"<SWCH,0,42,1>", "<SWCH,RTER,1>"},
        {"<SWCH,7,1>", "<SWCH,RTER,2>"},
        {"<9X,WIIP,rtsp://10.0.0.9/a,b>", "<9X,WIIP,RTOK>"},
        {"<1Y,WCMS,1>", "<1Y,WCMS,RTOK>"},
        {"<1Y,WSTN,2,55>", "<1Y,WSTN,RTOK>"},
        {"<1Y,WHUE,2,7>", "<1Y,WHUE,RTOK>"},
        {"<1Y,RCMS>", "<1Y,RCMS,1>"},
        {"<1Y,RSTN,2>", "<1Y,RSTN,2,55>"},
        {"<1Y,RHUE,2>", "<1Y,RHUE,2,7>"},
        {"<1Y,RCTP,2>", "<1Y,RCTP,2,0>"},
        {"<5Y,RCMS>", "<5Y,RCMS,RTER,1>"},
        {"<2X,WO3D,3>", "<2X,WO3D,RTOK>"},
        {"<2X,RO3D>", "<2X,RO3D,3>"},
        {"<2X,G3DM>", "<2X,G3DM,0>"},
        {"<GTLQ,1A>", "<GTLQ,1A,0>"},
        {"<STLQ,1A,4>", "<STLQ,RTOK>"},
        {"<GTLQ,1A>", "<GTLQ,1A,4>"},
        {"<STLL,1A,5,6,7>", "<STLL,RTOK>"},
        {"<GTLL,1A,0>", "<GTLL,1A,0,5,6,7,0,0,0>"},
        {"<STLG,1A,1>", "<STLG,RTOK>"},
        {"<GTLG,1A>", "<GTLG,1A,1>"},
        {"<STLT,2C,640,32,1>", "<STLT,RTOK>"},
        {"<STLZ,2C,16,32>", "<STLZ,RTOK>"},
        {"<STLC,2C,255,0>", "<STLC,RTOK>"},
        {"<STLT,2G,640,32,1>", "<STLT,RTER,2>"},
        {"<GHXS,7>", "<GHXS,7,1>"},
        {"<2X,CHEX,7,3,12>", "<2X,CHEX,7,1>"},
    });
    DeviceState state = engine.State();
    EXPECT_TRUE(state.udpMode);
    EXPECT_TRUE(state.networkChanged);
    EXPECT_EQ(state.networkAfterRestart[6], 10);
    EXPECT_EQ(state.network[6], 192);  // taken over only at a restart
    // SWCH takes a mode, an input and an output, while routing maps output to input: "0,3,2"
    // becomes routing[2] = 3.
    EXPECT_EQ(state.routing.at(2), 3u);
    // Switching input 0 stores an entry of 0 and does not erase the output's entry; at() would
    // throw without one.
    EXPECT_EQ(state.routing.at(4), 0u);
    EXPECT_EQ(state.routing.count(9), 0u);
    // The comma is data: the word takes the remainder of the request, not just one field.
    EXPECT_EQ(state.FindInput(9)->streamUrl, "rtsp://10.0.0.9/a,b");
    EXPECT_EQ(state.subtitles.at("2C").width, 640);
    EXPECT_EQ(state.subtitles.at("2C").fontHeight, 32);
    EXPECT_EQ(state.subtitles.at("2C").colour1, 255);

    // Mode 2 routes every output; a lettered dual-input sub-port is N + A/B.
    engine.Modify([](DeviceState& s) { s.inputs.push_back(InputPort{0x10003}); });
    EXPECT_EQ(Ask(engine, "<SWCH,2,3A>"), "<SWCH,RTOK>");
    for (uint32_t output = 1; output <= 4; ++output)
        EXPECT_EQ(engine.State().routing.at(output), 0x10003u);
}

// A screen's rectangle goes out with "SOPS" and comes back with "GOPS" with
// the same inclusive edges; a laid-out grid answers the same way.
TEST(DeviceEngine, ScreenRectanglesKeepInclusiveEdgesBothWays)
{
    DeviceEngine engine(Wall2x2());
    // "2A,3,1930,0,3849,1079" puts screen 2 of wall A on output port 3, ten pixels right of its
    // grid place. The two extra values in the "3A" row are accepted and do not come back from
    // GOPS.
    RunTable(engine, {
        {"<GOPS,1A>", "<GOPS,1,1,0,0,1919,1079>"},
        {"<SOPS,2A,3,1930,0,3849,1079>", "<SOPS,RTOK>"},
        {"<GOPS,2A>", "<GOPS,2,3,1930,0,3849,1079>"},
        {"<SOPS,3A,2,0,1080,1919,2159,1,1>", "<SOPS,RTOK>"},
        {"<GOPS,3A>", "<GOPS,3,2,0,1080,1919,2159>"},
    });
    // A copy: a reference into State()'s temporary would dangle.
    const DeviceState state = engine.State();
    const Screen& second = state.walls[0].screens[1];
    EXPECT_EQ(3850, second.right) << "kept exclusive inside, as the grid builds it";
    EXPECT_EQ(1080, second.bottom);
}

TEST(DeviceEngine, IpInputStreamRefusals)
{
    DeviceEngine engine(Wall2x2());
    // Each flag selects one refusal: a needed login gives NOPW, an unreachable stream NOLK. Input
    // 1 is not an IP input and answers RTNS without either.
    engine.Modify([](DeviceState& s) {
        s.FindInput(9)->streamNeedsLogin = true;
        s.FindInput(10)->streamUnreachable = true;
    });
    RunTable(engine, {
        {"<9X,WIIP,rtsp://x>", "<9X,WIIP,NOPW>"},
        {"<10X,WIIP,rtsp://x>", "<10X,WIIP,NOLK>"},
        {"<1X,WIIP,rtsp://x>", "<1X,WIIP,RTNS>"},
        {"<9X,WIIP>", "<9X,WIIP,RTER,2>"},
    });
    EXPECT_EQ(engine.State().FindInput(9)->streamUrl, "rtsp://127.0.0.1:8554/main");
}

TEST(DeviceEngine, ThreeDimensionalWordsNeedTheFeature)
{
    DeviceEngine engine(Wall2x2());
    // Port 4X gets its own value of 0 for feature 774, which both words depend on. Input 3 keeps
    // the preset's value and still answers, so the check is made per port.
    engine.Modify([](DeviceState& s) { s.portFeatures["4X"][774] = 0; });
    RunTable(engine, {
        {"<4X,RO3D>", "<4X,RO3D,RTNS>"},
        {"<4X,WO3D,1>", "<4X,WO3D,RTNS>"},
        {"<3X,RO3D>", "<3X,RO3D,0>"},
    });
}

// The quoted number counts the bytes of the block, so "<" and ">" inside it are data. In the first
// request "4" covers a>b< and the ">" after it ends the frame; stopping at the first ">" would cut
// the block after two bytes.
TEST(DeviceEngine, CountedBlocksAreAssembled)
{
    DeviceEngine engine(Wall2x2());
    EXPECT_EQ(Ask(engine, std::string("<2X,WLGD,1,\"4\"a>b<>")), "<2X,WLGD,RTOK>");
    // The number before the block is a position counted from 1: 5 appends right behind the four
    // bytes stored above, and 0 is refused.
    EXPECT_EQ(Ask(engine, std::string("<2X,WLGD,5,\"2\"cd>")), "<2X,WLGD,RTOK>");
    EXPECT_EQ(Ask(engine, std::string("<2X,WLGD,0,\"2\"cd>")), "<2X,WLGD,RTER,2>");
    EXPECT_EQ(Ask(engine, std::string("<2X,WLGD,1>")), "<2X,WLGD,RTER,2>");
    // Four ">" in a row: three of data, then the end of the frame.
    EXPECT_EQ(Ask(engine, std::string("<WTLD,1B,1,\"3\">>>>")), "<WTLD,RTOK>");
    DeviceState state = engine.State();
    EXPECT_EQ(state.logos.at(2), "a>b<cd");
    EXPECT_EQ(state.subtitles.at("1B").bitmap, ">>>");
}

TEST(DeviceEngine, BinaryFramesAreAcknowledgedByTheirEcho)
{
    DeviceEngine engine(Wall2x2());
    // The frame goes through the scanner, as bytes from a link would, rather than straight into
    // Process; a single event shows that it was recognised whole.
    std::string frame = BuildBinaryFrame("HEAD1", "payload");
    RequestScanner scanner;
    std::vector<ScanEvent> events = scanner.Feed(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(engine.Process(events[0].frame, Transport::Tcp, 1).AllBytes(), frame);
}

// An order, the sends it must produce from one fixed reply, and whether the connection closes
// after them. The order is held by value, so its address stays good while the case lives.
struct ShapeCase {
    const char* name;
    Misbehaviour order;
    std::vector<std::string> pieces;
    bool close;
};

TEST(Misbehaviour, ShapesTheReply)
{
    const std::string reply = "<1X,GETR,60,2200,1920,1125,1080>";
    // Offsets count bytes from the start of the reply: SplitAt({6, 10}) cuts after "<1X,GE" and
    // again after "TR,6". A negative Truncate counts from the end, so -1 loses the closing ">". In
    // the last row the split leaves "<1X," and DropAfter(6) lets two more bytes out before the
    // close.
    const ShapeCase cases[] = {
        {"none", Misbehaviour(), {reply}, false},
        {"no reply", Misbehaviour().NoReply(), {}, false},
        {"exact pieces", Misbehaviour().Pieces({"<1X,GE", "TR,1920,1080,60>"}), {"<1X,GE", "TR,1920,1080,60>"}, false},
        {"split", Misbehaviour().SplitAt({6, 10}), {"<1X,GE", "TR,6", "0,2200,1920,1125,1080>"}, false},
        {"truncated", Misbehaviour().Truncate(-1), {"<1X,GETR,60,2200,1920,1125,1080"}, false},
        {"cut to 6", Misbehaviour().Truncate(6), {"<1X,GE"}, false},
        {"foreign word", Misbehaviour().ForeignWord("GSTA"), {"<1X,GSTA,60,2200,1920,1125,1080>"}, false},
        {"noise before", Misbehaviour().NoiseBefore("\x01>xx"), {"\x01>xx" + reply}, false},
        {"error", Misbehaviour().Error(5), {"<1X,GETR,RTER,5>"}, false},
        {"not supported", Misbehaviour().NotSupported(), {"<1X,GETR,RTNS>"}, false},
        {"status word", Misbehaviour().Status("NOPW"), {"<1X,GETR,NOPW>"}, false},
        {"exact reply", Misbehaviour().Reply("<RTOK>"), {"<RTOK>"}, false},
        {"drop before reply", Misbehaviour().DropConnection(), {}, true},
        {"drop mid-reply", Misbehaviour().SplitAt({4}).DropAfter(6), {"<1X,", "GE"}, true},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Response response = ShapeResponse(reply, &c.order, "1X", "GETR");
        std::vector<std::string> pieces;
        for (const Emission& piece : response.pieces)
            pieces.push_back(piece.bytes);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(response.close, c.close);
    }
    // The temporary order lives until the end of this statement, long enough for the call, and the
    // response is read after it is gone. Delay falls before the first piece, PieceDelay before the
    // later one.
    Response delayed = ShapeResponse(reply, &Misbehaviour().Delay(300).SplitAt({6}).PieceDelay(50), "1X", "GETR");
    ASSERT_EQ(delayed.pieces.size(), 2u);
    EXPECT_EQ(delayed.pieces[0].delayBeforeMs, 300);
    EXPECT_EQ(delayed.pieces[1].delayBeforeMs, 50);
}

// Every reply cut into segments, after noise, on top of any order: the
// bytes stay those of the reply, only the sends and pauses change.
TEST(Misbehaviour, PacingCutsEveryReply)
{
    const std::string reply = "<1X,GETR,60,2200>";  // 17 bytes
    // A null order means an untouched reply. ReplyPacing holds the number of segments, the pause
    // before each later segment and the noise put in front.
    struct PaceCase {
        const char* name;
        ReplyPacing pacing;
        const Misbehaviour* order;
        std::vector<std::string> pieces;
        std::vector<int> pauses;
    };
    // Named objects, since the cases keep pointers to them; a temporary would be gone once the
    // array is built.
    const Misbehaviour delayed = Misbehaviour().Delay(300);
    const Misbehaviour twice = Misbehaviour().Twice().PieceDelay(20);
    // Cut i of n falls at length * i / n, rounded down: 17 bytes in three give cuts at 5 and 11,
    // in two a cut at 8. Noise counts towards the length, so "zz>" makes 20 bytes and halves of
    // 10. In the last row the 20 is the order's pause between its two sends and each 7 is the
    // pacing's pause inside one.
    const PaceCase cases[] = {
        {"whole", ReplyPacing{}, nullptr, {reply}, {0}},
        {"two", ReplyPacing{2, 50, ""}, nullptr, {"<1X,GETR", ",60,2200>"}, {0, 50}},
        {"four", ReplyPacing{4, 5, ""}, nullptr, {"<1X,", "GETR", ",60,", "2200>"}, {0, 5, 5, 5}},
        {"three", ReplyPacing{3, 1, ""}, nullptr, {"<1X,G", "ETR,60", ",2200>"}, {0, 1, 1}},
        {"noise", ReplyPacing{1, 0, "\r\n#"}, nullptr, {"\r\n#" + reply}, {0}},
        {"noise, two", ReplyPacing{2, 9, "zz>"}, nullptr, {"zz><1X,GET", "R,60,2200>"}, {0, 9}},
        {"an order's delay kept", ReplyPacing{2, 50, ""}, &delayed, {"<1X,GETR", ",60,2200>"}, {300, 50}},
        {"each send cut", ReplyPacing{2, 7, ""}, &twice, {"<1X,GETR", ",60,2200>", "<1X,GETR", ",60,2200>"},
         {0, 7, 20, 7}},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Response response = PaceResponse(ShapeResponse(reply, c.order, "1X", "GETR"), c.pacing);
        std::vector<std::string> pieces;
        std::vector<int> pauses;
        for (const Emission& piece : response.pieces) {
            pieces.push_back(piece.bytes);
            pauses.push_back(piece.delayBeforeMs);
        }
        EXPECT_EQ(c.pieces, pieces);
        EXPECT_EQ(c.pauses, pauses);
    }
    EXPECT_TRUE(PaceResponse(Response{}, ReplyPacing{2, 50, "x"}).pieces.empty());  // no reply, no noise
}

TEST(Misbehaviour, RefusalsLeaveTheStateAloneAndOrdersRunOut)
{
    DeviceEngine engine(Wall2x2());
    // The word's own order is used before the "*" one and is good for two requests.
    engine.Misbehave("SWCH", Misbehaviour().Error(5), 2);
    engine.Misbehave("*", Misbehaviour().Delay(1));
    EXPECT_EQ(Ask(engine, "<SWCH,0,3,1>"), "<SWCH,RTER,5>");
    EXPECT_EQ(Ask(engine, "<SWCH,0,3,1>"), "<SWCH,RTER,5>");
    // Error is a refusal, so neither switch was carried out and output 1 has no entry.
    EXPECT_EQ(engine.State().routing.count(1), 0u);
    // The third request falls to the wildcard: only delayed, so it takes effect.
    Response third = engine.Process(ParseAsciiFrame("<SWCH,0,3,1>"), Transport::Tcp, 1);
    EXPECT_EQ(third.AllBytes(), "<SWCH,RTOK>");
    EXPECT_EQ(third.pieces[0].delayBeforeMs, 1);
    EXPECT_EQ(engine.State().routing.at(1), 3u);
    // A withheld reply still changes the state (the reply was lost, not the command).
    engine.ClearMisbehaviour();
    // A count of 0 sets no limit: both requests below go unanswered.
    engine.Misbehave("SWCH", Misbehaviour().NoReply(), 0);
    EXPECT_EQ(Ask(engine, "<SWCH,0,4,1>"), "");
    EXPECT_EQ(Ask(engine, "<SWCH,0,5,1>"), "");
    EXPECT_EQ(engine.State().routing.at(1), 5u);
}

TEST(Misbehaviour, AnOrderForOneFirstParameterPassesTheOthers)
{
    DeviceEngine engine(Wall2x2());
    // OnlyFor compares the first parameter: "39A" gets its ordinary answer, "40A" the error, and
    // again the second time.
    engine.Misbehave("RSCN", Misbehaviour().Error(5).OnlyFor("40A"), 0);
    EXPECT_EQ(Ask(engine, "<RSCN,39A>"), "<RSCN,39A,0>");
    EXPECT_EQ(Ask(engine, "<RSCN,40A>"), "<RSCN,RTER,5>");
    EXPECT_EQ(Ask(engine, "<RSCN>"), "<RSCN,RTER,2>");  // no first parameter: not the one meant
    EXPECT_EQ(Ask(engine, "<RSCN,40A>"), "<RSCN,RTER,5>");
}

// Every count an answer carries reads as the order's value; the other
// fields, status replies and words without counts pass unchanged.
TEST(Misbehaviour, CountsReplaceOnlyTheCountFields)
{
    DeviceEngine engine(Wall2x2());
    // The largest signed 32-bit number. The wildcard applies it to each word below, so the rows
    // show which fields are treated as counts: in the GTLN reply the echoed 1 is not one.
    engine.Misbehave("*", Misbehaviour().Counts(2147483647), 0);
    RunTable(engine, {
        {"<GSYN>", "<GSYN,2147483647>"},
        {"<GTLN,1>", "<GTLN,1,2147483647>"},
        {"<RQZT>", "<RQZT,1408>"},              // no count in it
        {"<GMNP,1>", "<GMNP,RTER,1>"},          // a refusal stays one (no preview card)
    });
    std::string chassis = Ask(engine, "<GBMG>");
    EXPECT_NE(std::string::npos, chassis.find(",2147483647,2147483647,")) << chassis;
    EXPECT_EQ(0u, chassis.find("<GBMG,")) << chassis;
    std::string windows = Ask(engine, "<GWNN,0A>");
    EXPECT_EQ("<GWNN,0A,2147483647>", windows);
    std::string layout = Ask(engine, "<RCN1>");
    EXPECT_NE(std::string::npos, layout.find(",2147483647,2147483647,")) << layout;
}

TEST(DeviceEngine, LogRecordsEveryFrameWithItsReply)
{
    DeviceEngine engine(Wall2x2());
    engine.Process(ParseAsciiFrame("<RQZT>"), Transport::Tcp, 1);
    ScanEvent noise;
    noise.kind = ScanEvent::Noise;
    noise.bytes = "zz";
    engine.RecordUnanswered(noise, Transport::Tcp, 1);
    // This adds a violation and marks the next request. It is no frame itself, which is why the
    // log below holds four entries and not five.
    engine.RecordInterleave(Transport::Udp, 2, "GSTA", "test");
    engine.Process(ParseAsciiFrame("<GSTA>"), Transport::Udp, 2);
    engine.Process(ParseAsciiFrame("<1X,GETR>"), Transport::Udp, 2);

    std::vector<LoggedFrame> log = engine.Frames();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].word, "RQZT");
    EXPECT_EQ(log[0].reply, "<RQZT,1408>");
    EXPECT_EQ(log[1].kind, LoggedFrame::Noise);
    EXPECT_EQ(log[2].transport, Transport::Udp);
    EXPECT_TRUE(log[2].interleaved);
    EXPECT_FALSE(log[3].interleaved);  // the mark is for the next request only
    EXPECT_EQ(log[3].address, "1X");
    EXPECT_EQ(engine.Requests(), (std::vector<std::string>{"<RQZT>", "<GSTA>", "<1X,GETR>"}));
    EXPECT_EQ(engine.Requests(Transport::Udp), (std::vector<std::string>{"<GSTA>", "<1X,GETR>"}));
    EXPECT_EQ(engine.Violations().size(), 1u);
    // Three requests are already in, so even a wait of 0 succeeds; a fourth does not come and the
    // wait runs out.
    EXPECT_TRUE(engine.WaitForRequests(3, 0));
    EXPECT_FALSE(engine.WaitForRequests(4, 10));
    engine.ClearLog();
    EXPECT_TRUE(engine.Frames().empty());
    EXPECT_TRUE(engine.Violations().empty());
}

TEST(DeviceEngine, FrameLogLinesAndFileNames)
{
    // A line holds time, transport, connection, kind and bytes. A backslash is itself written as
    // \x5C, so a "\x01" in the log stands for one escaped byte and cannot be mistaken for four
    // characters that came in.
    LoggedFrame frame;
    frame.millis = 12;
    frame.transport = Transport::Udp;
    frame.connection = 3;
    frame.bytes = "<1X,T\\X,\x01\xFF\r>";
    EXPECT_EQ(FrameLogLine(frame), "12 UDP 3 request <1X,T\\x5CX,\\x01\\xFF\\x0D>\n");
    frame.kind = LoggedFrame::Broken;
    frame.bytes = "<GE";
    EXPECT_EQ(FrameLogLine(frame), "12 UDP 3 broken <GE\n");

    // The process id and the engine's number follow the label, keeping apart the engines of one
    // test and those of different processes.
    EXPECT_EQ(FrameLogFileName("Suite.Case", 42, 1), "Suite.Case.42.1.frames");
    // A parameterised test's name holds a "/".
    EXPECT_EQ(FrameLogFileName("Rows/Suite.Case/3", 7, 2), "Rows_Suite.Case_3.7.2.frames");
    EXPECT_EQ(FrameLogFileName("a:b*c?\"d<e>f|g\\h", 1, 1), "a_b_c__d_e_f_g_h.1.1.frames");
    // Names of devices (a file of that name is the device, and the log went
    // nowhere), in any case, with an extension or trailing spaces.
    const std::pair<const char*, const char*> devices[] = {
        {"CON", "_CON.1.1.frames"},           {"nul.Case", "_nul.Case.1.1.frames"},
        {"COM1.Case", "_COM1.Case.1.1.frames"}, {"lpt9", "_lpt9.1.1.frames"},
        {"AUX .x", "_AUX .x.1.1.frames"},       {"PRN", "_PRN.1.1.frames"},
        {"COM0", "COM0.1.1.frames"},          {"CONSOLE.Case", "CONSOLE.Case.1.1.frames"},
        {"Suite.NUL", "Suite.NUL.1.1.frames"},  {"CONIN$", "_CONIN$.1.1.frames"},
        {"conout$.Case", "_conout$.Case.1.1.frames"}, {"CONOUT$x", "CONOUT$x.1.1.frames"},
    };
    // What counts is the text before the first dot, without trailing spaces and in either case:
    // "nul.Case" and "AUX .x" get a leading underscore, "Suite.NUL" and "CONSOLE.Case" do not.
    for (const auto& [label, name] : devices)
        EXPECT_EQ(name, FrameLogFileName(label, 1, 1)) << label;
    // A label too long for a file name is cut; two that differ only past
    // the cut keep apart.
    const std::string a = "Suite." + std::string(300, 'a') + "1", b = "Suite." + std::string(300, 'a') + "2";
    // Both labels are 307 characters long and differ in the last one, so a plain cut would give
    // them the same name. 255 is the longest file name NTFS takes.
    const std::string nameA = FrameLogFileName(a, 1, 1), nameB = FrameLogFileName(b, 1, 1);
    EXPECT_LE(nameA.size(), 255u);
    EXPECT_NE(nameA, nameB);
    EXPECT_EQ(0u, nameA.find("Suite.aaa"));
}

// Sets an environment variable for one scope and puts the earlier value back
// (a whole run may log frames while this program's tests run).
class ScopedSetting {
public:
    ScopedSetting(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // Copied into a string at once, since _putenv may change the text getenv points to.
        m_old = old ? old : "";
        _putenv((m_name + "=" + value).c_str());
    }
    // With nothing after the "=", _putenv removes the variable, so one that was unset before ends
    // up unset again.
    ~ScopedSetting() { _putenv((m_name + "=" + m_old).c_str()); }

private:
    std::string m_name;
    std::string m_old;
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// Each line without its time.
std::vector<std::string> FrameFileLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    // The time changes from run to run, so the text up to the first space is dropped. Without a
    // space find gives npos, npos + 1 is 0 and the whole line is kept.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST(DeviceEngine, FrameLogFileHoldsEveryFrameOfItsEngine)
{
    const std::filesystem::path folder = testsupport::FreshTestFolder();
    {
        // The inner scope ends the engine before the folder is checked, so a file written as late
        // as its destructor would be seen.
        ScopedSetting off("ORVANTA_EMULATOR_FRAME_LOG", "");
        DeviceEngine quiet(Wall2x2());
        Ask(quiet, "<RQZT>");
    }
    EXPECT_TRUE(FilesIn(folder).empty());

    // Declared before the engines and so destroyed after them: the setting holds for their whole
    // life.
    ScopedSetting on("ORVANTA_EMULATOR_FRAME_LOG", folder.string());
    auto first = std::make_unique<DeviceEngine>(Wall2x2());
    DeviceEngine second(Wall2x2());
    Ask(*first, "<RQZT>");
    ScanEvent noise;
    noise.kind = ScanEvent::Noise;
    // The line break must be escaped in the file, or one frame would fill two lines.
    noise.bytes = "zz\n";
    first->RecordUnanswered(noise, Transport::Serial, 2);
    first->Process(ParseAsciiFrame("<1X,GETR>"), Transport::Udp, 4);
    first->ClearLog();  // the file keeps what came in
    Ask(second, "<GSTA>");
    // Written as the frames arrive: readable while the engine still runs.
    std::vector<std::filesystem::path> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 2u);
    const std::string stem = "DeviceEngine.FrameLogFileHoldsEveryFrameOfItsEngine." +
                             std::to_string(::GetCurrentProcessId()) + ".";
    int numbers[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string name = files[i].filename().string();
        ASSERT_EQ(name.rfind(stem, 0), 0u) << name;
        numbers[i] = std::stoi(name.substr(stem.size()));
    }
    // The directory promises no order, and sorted as text "10." comes ahead of "9."; the numbers
    // tell which file belongs to the first engine.
    if (numbers[0] > numbers[1]) {
        std::swap(numbers[0], numbers[1]);
        std::swap(files[0], files[1]);
    }
    // The numbers themselves depend on how many engines this process made earlier, so just their
    // distance is fixed.
    EXPECT_EQ(numbers[1], numbers[0] + 1);  // the engines' numbers in the process
    EXPECT_EQ(FrameFileLines(files[0]), (std::vector<std::string>{"TCP 1 request <RQZT>", "serial 2 noise zz\\x0A",
                                                                  "UDP 4 request <1X,GETR>"}));
    EXPECT_EQ(FrameFileLines(files[1]), (std::vector<std::string>{"TCP 1 request <GSTA>"}));
    // Ending one engine must not disturb the other's file, which gains a second line below.
    first.reset();
    Ask(second, "<RQZT>");
    EXPECT_EQ(FrameFileLines(files[1]).size(), 2u);
}

// A test named like a device, or too long for a file name, still gets its
// log: the file was the null device, or was never made, and nothing said so.
TEST(DeviceEngine, FrameLogOfAnyTestNameIsAFile)
{
    for (const std::string& test : {std::string("NUL"), std::string("com1.Case"), "Suite." + std::string(300, 'x')}) {
        SCOPED_TRACE(test.substr(0, 20));
        const std::filesystem::path folder = testsupport::FreshTestFolder();
        ScopedSetting on("ORVANTA_EMULATOR_FRAME_LOG", folder.string());
        // Takes the place of the running test's own name in the file name, so names that could not
        // be test names can be tried.
        ScopedSetting name("ORVANTA_TEST_NAME", test);
        {
            DeviceEngine engine(Wall2x2());
            Ask(engine, "<RQZT>");
        }
        const std::vector<std::filesystem::path> files = FilesIn(folder);
        // A log sent to a device leaves no entry in the folder, so the count alone would expose
        // it.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(FrameFileLines(files[0]), std::vector<std::string>{"TCP 1 request <RQZT>"});
    }
}

} // namespace
