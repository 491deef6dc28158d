// Tests of the overlay, preview, camera and 3D-sync commands against the
// emulated processor: every method with its frame, result and outs; the
// chunked logo and subtitle uploads; the subtitle words that go out through
// the send queue, in order.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using emulator::Misbehaviour;
using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

// Checks the logo, subtitle, preview card, camera and 3D-sync commands against the emulated
// processor. The helpers turn a method's result and outs into one Outcome, and the big table runs
// through RunRows on a device to which AddCards has added cards and cameras; afterwards the
// device's state and the recorded message boxes are inspected. The other tests cover what a single
// row cannot: uploads split into chunks, an upload that stops half way, settings read back through
// another command, and frames that leave through the send queue, where a test has to wait before
// it compares.
constexpr UINT kFixed = 22530;
// Frame types, which show up as the letter after the card number: with card 1 they give 1X, 1R and
// 1T.
constexpr int kX = 2, kR = 6, kT = 7;

// Bytes 0 to 255 over and over: zeros, "<", ">" and "," travel raw.
std::vector<BYTE> Bitmap(size_t size)
{
    std::vector<BYTE> bytes(size);
    // As 13 is odd, 256 steps in a row hit each byte value once, in the order 1, 14, 27 and so on,
    // wrapping at 256. Chunks that start at different offsets also start differently: byte 0 is 1,
    // byte 384 is 129, so a chunk sent from the wrong place would not match.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 13 + 1);
    return bytes;
}

// Builds the frame expected for one chunk. The offset here counts from 0, while the one written in
// the head counts from 1, so at = 384 goes with a head saying 385.
std::string Chunk(const std::string& head, const std::vector<BYTE>& bytes, size_t at, size_t count)
{
    // The string is built from pointer and length, because the bitmap contains zeros that would
    // end a C string early.
    return head + std::string(reinterpret_cast<const char*>(bytes.data()) + at, count) + ">";
}

Outcome Logo(M& m)
{
    // The seven values are the enable flag, the transparency, the position, the size and last the
    // number of bitmap bytes. After the SLG rows they read 1, 50, 10, 20, 100, 40 and 0, as no
    // bitmap has been sent by then.
    int logo[7];
    // Marked beforehand, so the zeros expected after a failed read prove that the method cleared
    // the record.
    std::fill(std::begin(logo), std::end(logo), kUntouched);
    int result = m.GetLogoParams(1, kX, logo);
    Outcome outcome{result};
    outcome.insert(outcome.end(), std::begin(logo), std::end(logo));
    return outcome;
}

Outcome SubtitleParams(M& m)
{
    // The record follows the reply except for the fourth value, which moves to the end: a reply of
    // 1 to 12 after the layer name is stored as 1, 2, 3, 5 up to 12, then 4. That is why the 3 of
    // STLM 3,4 shows up last in the GTLP row and the 4 in the fourth place.
    int record[12];
    std::fill(std::begin(record), std::end(record), kUntouched);
    int result = m.GetSubtitleParams(kFixed, 1, 0, 0, record);
    Outcome outcome{result};
    outcome.insert(outcome.end(), std::begin(record), std::end(record));
    return outcome;
}

Outcome MonitorState(M& m)
{
    // The GMNN rows all expect this starting value to be replaced: by the number of cards, even
    // when five are too many and the result is 0x10000, or by 0 when the read fails, where the
    // result is still 0.
    int cards = static_cast<int>(kFixed);
    int result = m.GetMonitorState(kUntouched, 1, cards);
    return {result, cards};
}

Outcome MonitorInfo(M& m)
{
    // The markers show how many values each kind delivers: kind 18 fills two of the four, kind 20
    // all four, and another kind only the first.
    int first = kUntouched, kind = kUntouched, a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
    int result = m.GetMonitorInfo(1, kR, 1, 2, first, kind, a, b, c, d);
    return {result, first, kind, a, b, c, d};
}

Outcome MonitorRegion(M& m)
{
    // A region is taken whole or not at all. The rows accept -1638400 and 1638400, but a single
    // value one step lower, -1638401, gives -1 and leaves all four outs alone.
    int a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
    int r = m.GetMonitorRegion(kFixed, 1, 2, a, b, c, d);
    return {r, a, b, c, d};
}

Outcome Streams(M& m, int camera)
{
    int count = kUntouched;
    std::vector<CString> streams;
    int result = m.GetCameraStream(kFixed, 1, camera, count, streams);
    Outcome outcome{result, count, static_cast<int>(streams.size())};
    for (const CString& stream : streams)
        outcome.push_back(stream.GetLength());
    return outcome;
}

// Adds to the common fixture the hardware these commands address.
class OverlayCommands : public CommandSetTest {
protected:
    // The order of the cards counts: the tests find the 3D-sync card as the last one and the first
    // preview card as the third from the end. A card added after these would break those lookups.
    // The two preview cards are also the 2 that GMNN reports.
    void AddCards()
    {
        m_device.Modify([](emulator::DeviceState& s) {
            s.chassis.cards.push_back({7, emulator::kCardPreview, 1});
            s.chassis.cards.push_back({8, emulator::kCardPreview, 2});
            s.chassis.cards.push_back({9, emulator::kCard3dSync, 1});
            // The commands count cameras from 1, so this is camera 1 there and cameras[0] in the
            // state. Its two streams and the three of the next one serve the two different OVRP
            // rows.
            s.cameras.push_back({"192.168.1.64", {"rtsp://192.168.1.64/main", "rtsp://192.168.1.64/sub"}});
            s.cameras.push_back({"192.168.1.65", {"a", "b", "c"}});
        });
    }
};

TEST_F(OverlayCommands, EveryMethodFrameResultAndOuts)
{
    ConnectTcp();
    AddCards();
    // The rows build on each other: GLGP first reads zeros, then reads what the SLG rows stored,
    // and GTLP, GMNT, GMNP and GMNR likewise read back earlier settings. Moving a setting behind
    // its read changes the expected values. The setters reach layer 1A with the arguments 0, 1,
    // while GetSubtitleParams gets there with 0, 0.
    const std::vector<MethodRow> rows = {
        // Input logos.
        {"GLGP before any logo", "", Logo, {"<1X,GLGP>"}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"SLGE", "", [](M& m) { return Outcome{m.SetLogoEnable(1, kX, 1)}; }, {"<1X,SLGE,1>"}, {0}},
        {"SLGB", "", [](M& m) { return Outcome{m.SetLogoTransparency(1, kX, 50)}; }, {"<1X,SLGB,50>"}, {0}},
        {"SLGP", "", [](M& m) { return Outcome{m.SetLogoPosition(1, kX, 10, 20)}; }, {"<1X,SLGP,10,20>"}, {0}},
        {"SLGZ", "", [](M& m) { return Outcome{m.SetLogoSize(1, kX, 100, 40)}; }, {"<1X,SLGZ,100,40>"}, {0}},
        {"SLGZ RTNS fails", "<1X,SLGZ,RTNS>", [](M& m) { return Outcome{m.SetLogoSize(1, kX, 100, 40)}; },
         {"<1X,SLGZ,100,40>"}, {-1}},
        {"GLGP", "", Logo, {"<1X,GLGP>"}, {0, 1, 50, 10, 20, 100, 40, 0}},
        {"GLGP failed clears the record", "<1X,GLGP,RTER,1>", Logo, {"<1X,GLGP>"}, {0x10000, 0, 0, 0, 0, 0, 0, 0}},
        // Subtitle layers of wall 1 (layer 1 is "1A").
        {"GTLN", "",
         [](M& m) {
             int count = kUntouched;
             int r = m.GetSubtitleLayerCount(kFixed, 1, 0, count);
             return Outcome{r, count};
         },
         {"<GTLN,1>"}, {0, 2}},
        {"GTLN failed reads 0", "<GTLN,RTER,1>",
         [](M& m) {
             // After a failed read the result is 0 and the count is 0, so a caller sees a wall
             // without layers rather than an error.
             int count = kUntouched;
             int r = m.GetSubtitleLayerCount(kFixed, 1, 0, count);
             return Outcome{r, count};
         },
         {"<GTLN,1>"}, {0, 0}},
        {"STLE", "", [](M& m) { return Outcome{m.SetSubtitleEnable(kFixed, 1, 0, 1, 1)}; }, {"<STLE,1A,1>"}, {0}},
        {"STLP", "", [](M& m) { return Outcome{m.SetSubtitlePosition(kFixed, 1, 0, 1, -1, 9)}; },
         {"<STLP,1A,-1,9>"}, {0}},
        {"STLM", "", [](M& m) { return Outcome{m.SetSubtitleMove(kFixed, 1, 0, 1, 3, 4)}; }, {"<STLM,1A,3,4>"},
         {0}},
        {"STLR", "", [](M& m) { return Outcome{m.SetSubtitleRoll(kFixed, 1, 0, 1, 2)}; }, {"<STLR,1A,2>"}, {0}},
        {"STLB", "", [](M& m) { return Outcome{m.SetSubtitleBackground(kFixed, 1, 0, 1, 1, 255)}; },
         {"<STLB,1A,1,255>"}, {0}},
        {"STLB RTNS under B", "<STLB,RTNS>",
         [](M& m) { return Outcome{m.SetSubtitleBackground(kFixed, 1, 0, 1, 1, 255)}; }, {"<STLB,1A,1,255>"},
         {0x10000}},
        {"STLE failed", "<STLE,RTER,2>", [](M& m) { return Outcome{m.SetSubtitleEnable(kFixed, 1, 0, 1, 1)}; },
         {"<STLE,1A,1>"}, {0x10000}},
        {"GTLP", "", SubtitleParams, {"<GTLP,1A>"}, {0, 1, -1, 9, 4, 2, 1, 255, 0, 0, 0, 0, 3}},
        {"GTLP field order", "<GTLP,1A,1,2,3,4,5,6,7,8,9,10,11,12>", SubtitleParams, {"<GTLP,1A>"},
         {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 4}},
        {"GTLP failed clears the record", "<GTLP,RTER,1>", SubtitleParams, {"<GTLP,1A>"},
         {0x10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"GBGN", "",
         [](M& m) {
             int state = kUntouched;
             int r = m.GetBackgroundState(kFixed, 1, 0, state);
             return Outcome{r, state};
         },
         {"<GBGN,1>"}, {0, 0}},
        // Preview cards.
        {"GMNN", "", MonitorState, {"<GMNN>"}, {0, 2}},
        {"GMNN four cards", "<GMNN,4>", MonitorState, {"<GMNN>"}, {0, 4}},
        {"GMNN five cards", "<GMNN,5>", MonitorState, {"<GMNN>"}, {0x10000, 5}},
        {"GMNN failed", "<GMNN,RTER,7>", MonitorState, {"<GMNN>"}, {0, 0}},
        {"SMNT kind 1", "", [](M& m) { return Outcome{m.SetMonitorTable(1, kR, 1, 7, 8, 9)}; }, {"<1R,SMNT,1,7>"},
         {0}},
        {"SMNT kind 4", "", [](M& m) { return Outcome{m.SetMonitorTable(1, kR, 4, 1, 2, 3)}; },
         {"<1R,SMNT,4,1,2,3>"}, {0}},
        {"SMNT other kind", "", [](M& m) { return Outcome{m.SetMonitorTable(1, kR, 9, 1, 2, 3)}; }, {"<1R,SMNT,9>"},
         {-1}},
        {"GMNT", "",
         [](M& m) {
             // Reads back the 1, 2, 3 stored by the SMNT kind 4 row; the row with kind 9 sends
             // only the kind and must not have disturbed them.
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetMonitorTable(1, kR, 4, a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<1R,GMNT,4>"}, {0, 1, 2, 3}},
        {"GMNT failed still copies", "<1R,GMNT,RTER,1>",
         [](M& m) {
             // Unlike most reads that fail, this one overwrites its outs: with zeros, next to the
             // -1.
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetMonitorTable(1, kR, 4, a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<1R,GMNT,4>"}, {-1, 0, 0, 0}},
        {"SMNP", "", [](M& m) { return Outcome{m.SetMonitorPort(kFixed, 1, 2, 3, 4)}; }, {"<SMNP,2,3,4>"}, {0}},
        {"GMNP", "",
         [](M& m) {
             int a = kUntouched, b = kUntouched;
             int r = m.GetMonitorPort(kFixed, 1, 2, a, b);
             return Outcome{r, a, b};
         },
         {"<GMNP,2>"}, {0, 3, 4}},
        {"GMNP failed still copies", "<GMNP,RTER,1>",
         [](M& m) {
             int a = kUntouched, b = kUntouched;
             int r = m.GetMonitorPort(kFixed, 1, 2, a, b);
             return Outcome{r, a, b};
         },
         {"<GMNP,2>"}, {-1, 0, 0}},
        {"GMNI kind 18", "", MonitorInfo, {"<1R,GMNI,1,2>"}, {0, 1, 18, 1920, 1080, kUntouched, kUntouched}},
        {"GMNI kind 20", "<1R,GMNI,1,2,1,20,5,6,7,8>", MonitorInfo, {"<1R,GMNI,1,2>"}, {0, 1, 20, 5, 6, 7, 8}},
        {"GMNI other kind", "<1R,GMNI,1,2,3,9,5,6>", MonitorInfo, {"<1R,GMNI,1,2>"},
         {0, 3, 9, 5, kUntouched, kUntouched, kUntouched}},
        {"SMNR", "", [](M& m) { return Outcome{m.SetMonitorRegion(kFixed, 1, 2, 0, 0, 960, 540)}; },
         {"<SMNR,2,0,0,960,540>"}, {0}},
        {"GMNR", "", MonitorRegion, {"<GMNR,2>"}, {0, 0, 0, 960, 540}},
        {"GMNR region of the widest wall", "<GMNR,2,-1638400,0,1638400,1638400>", MonitorRegion, {"<GMNR,2>"},
         {0, -1638400, 0, 1638400, 1638400}},
        {"GMNR region past any wall", "<GMNR,2,0,0,2147483647,2147483647>", MonitorRegion, {"<GMNR,2>"},
         {-1, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"GMNR region below any wall", "<GMNR,2,-1638401,0,960,540>", MonitorRegion, {"<GMNR,2>"},
         {-1, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"GMNR failed", "<GMNR,RTER,1>", MonitorRegion, {"<GMNR,2>"},
         {-1, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"SMNM", "", [](M& m) { return Outcome{m.SetMonitorMode(1, kR, 1, 2, 3)}; }, {"<1R,SMNM,1,2,3>"}, {0}},
        {"SMNM RTNS", "<1R,SMNM,RTNS>", [](M& m) { return Outcome{m.SetMonitorMode(1, kR, 1, 2, 3)}; },
         {"<1R,SMNM,1,2,3>"}, {-1}},
        // Network cameras.
        {"OVNM", "",
         [](M& m) {
             int count = kUntouched;
             int r = m.GetCameraName(kFixed, 1, count);
             return Outcome{r, count};
         },
         {"<OVNM>"}, {0, 2}},
        {"OVIP", "",
         [](M& m) {
             // The question mark plays the part of kUntouched for text, and the comparison puts a
             // 1 into the Outcome when the text is as expected.
             CString text = L"?";
             int r = m.GetCameraAddress(kFixed, 1, 1, text);
             return Outcome{r, text == L"192.168.1.64"};
         },
         {"<OVIP,1>"}, {-1, 1}},
        {"OVIP answered RTOK", "<OVIP,RTOK>",
         [](M& m) {
             // An acknowledgement carries no address, so the text must stay as it was.
             CString text = L"?";
             int r = m.GetCameraAddress(kFixed, 1, 1, text);
             return Outcome{r, text == L"?"};
         },
         {"<OVIP,1>"}, {0, 1}},
        {"OVIP of a missing camera", "",
         [](M& m) {
             CString text = L"?";
             int r = m.GetCameraAddress(kFixed, 1, 9, text);
             return Outcome{r, text == L"?"};
         },
         {"<OVIP,9>"}, {-1, 1}},
        {"OVRP two streams", "", [](M& m) { return Streams(m, 1); }, {"<OVRP,1>"}, {-1, 2, 2, 24, 23}},
        {"OVRP three streams are unnamed", "", [](M& m) { return Streams(m, 2); }, {"<OVRP,2>"},
         {-1, 3, 3, 0, 0, 0}},
        {"OVRP negative count", "<OVRP,1,-4>", [](M& m) { return Streams(m, 1); }, {"<OVRP,1>"}, {-1, 0, 0}},
        {"OVRP count beyond the 8192 slots", "<OVRP,1,2147483647>",
         [](M& m) {
             // Keeps the result, the count and the list size. Without the cut the expected outcome
             // would need 8192 more entries, one length for each slot. The announced 2147483647 is
             // limited to 8192 before the list is sized.
             Outcome o = Streams(m, 1);
             o.resize(3);
             return o;
         },
         {"<OVRP,1>"}, {-1, 8192, 8192}},
        {"OVRP answered RTOK", "<OVRP,RTOK>", [](M& m) { return Streams(m, 1); }, {"<OVRP,1>"}, {0, kUntouched, 0}},
        {"OVTM", "",
         [](M& m) {
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetCameraTiming(kFixed, 1, 1, 1, a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<OVTM,1,1>"}, {0, 1920, 1080, 25}},
        {"OVMD", "<OVMD,1,2,4,5,6>",
         [](M& m) {
             // The first two reply values repeat the camera and the stream asked for; the outs
             // start at the third, 4.
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetCameraMode(kFixed, 1, 1, 2, a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<OVMD,1,2>"}, {0, 4, 5, 6}},
        {"OVPW", "", [](M& m) { return Outcome{m.SetCameraLogin(kFixed, 1, 1, L"admin", L"12345")}; },
         {"<OVPW,1,admin,12345>"}, {0}},
        // 3D sync.
        {"GSYN", "<GSYN,2>",
         [](M& m) {
             int count = kUntouched;
             int r = m.Get3DSyncCount(kFixed, 1, count);
             return Outcome{r, count};
         },
         {"<GSYN>"}, {0, 2}},
        {"GSYS", "<1T,GSYS,16,1,833,834>",
         [](M& m) {
             int a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
             int r = m.Get3DSyncSettings(1, kT, a, b, c, d);
             return Outcome{r, a, b, c, d};
         },
         {"<1T,GSYS>"}, {0, 16, 1, 833, 834}},
        {"GSYP", "<1T,GSYP,1,2,3,4,5,6>",
         [](M& m) {
             // The six reply values land in record[4] to record[9], and the first four entries are
             // not written, which the markers make visible.
             int record[10];
             std::fill(std::begin(record), std::end(record), kUntouched);
             int r = m.Get3DSyncPort(1, kT, record);
             Outcome o{r};
             o.insert(o.end(), std::begin(record), std::end(record));
             return o;
         },
         {"<1T,GSYP>"}, {0, kUntouched, kUntouched, kUntouched, kUntouched, 1, 2, 3, 4, 5, 6}},
        {"SSYM", "", [](M& m) { return Outcome{m.Set3DSyncMode(1, kT, 2, 1)}; }, {"<1T,SSYM,2,1>"}, {0}},
        {"SSYD", "", [](M& m) { return Outcome{m.Set3DSyncDelay(1, kT, 100)}; }, {"<1T,SSYD,100>"}, {0}},
        {"SSYW", "", [](M& m) { return Outcome{m.Set3DSyncWidth(1, kT, 50)}; }, {"<1T,SSYW,50>"}, {0}},
        {"SSYV", "", [](M& m) { return Outcome{m.Set3DSyncV(1, kT, 1)}; }, {"<1T,SSYV,1>"}, {0}},
        {"SSYG", "", [](M& m) { return Outcome{m.Set3DSyncG(1, kT, 1)}; }, {"<1T,SSYG,1>"}, {0}},
        {"SSYG of a missing card", "", [](M& m) { return Outcome{m.Set3DSyncG(2, kT, 1)}; }, {"<2T,SSYG,1>"},
         {-1}},
    };
    RunRows(rows);

    // More than four preview cards: the failure box (once).
    ASSERT_EQ(1u, m_boxes.Count());
    // The count is asserted first, so that indexing the first box cannot run past the end. That
    // single box comes from the row with five cards; two, four or a failed read show none.
    EXPECT_EQ(CString(L"错误，预监卡启动失败！"), m_boxes.Boxes()[0].text);
    // The type also carries bits for buttons and other options, so the icon is masked out before
    // comparing.
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), m_boxes.Boxes()[0].type & MB_ICONMASK);

    emulator::DeviceState state = m_device.State();
    // Looked up with at(), which throws when the layer does not exist, so the STL rows must have
    // created or found it under this name.
    const emulator::SubtitleLayer& layer = state.subtitles.at("1A");
    EXPECT_EQ(1, layer.enabled);
    EXPECT_EQ((std::array<int, 2>{3, 4}), layer.move);
    EXPECT_EQ("admin", state.cameras[0].user);
    // Three cards were added last, so size() - 3 is the first preview card, the one SMNM addressed
    // as 1R.
    EXPECT_EQ((std::array<int, 3>{1, 2, 3}), state.chassis.cards[state.chassis.cards.size() - 3].monitorMode);
    const emulator::Sync3dPort& sync = state.chassis.cards.back().sync3d;
    // SSYM 2,1 carries two settings in one frame: the input source 2 and the output mode 1.
    EXPECT_EQ(2, sync.inputSource);
    EXPECT_EQ(1, sync.outputMode);
    EXPECT_EQ(100, sync.outputDelay);
    EXPECT_EQ(50, sync.pulseWidth);
    EXPECT_EQ(1, sync.outputInverted);
    EXPECT_EQ(1, sync.syncEdge);
}

TEST_F(OverlayCommands, LogoGoesOutInChunksOf384Bytes)
{
    ConnectTcp();
    // 1000 bytes split into 384 + 384 + 232, so the upload has two full chunks and a shorter last
    // one.
    std::vector<BYTE> logo = Bitmap(1000);
    // The marker passed as second argument must not reach the frames, which carry only the port.
    ASSERT_EQ(0, Manager()->UploadLogo(1, kUntouched, logo.data(), 1000));
    EXPECT_EQ((std::vector<std::string>{Chunk("<1X,WLGD,1,\"384\"", logo, 0, 384),
                                        Chunk("<1X,WLGD,385,\"384\"", logo, 384, 384),
                                        Chunk("<1X,WLGD,769,\"232\"", logo, 768, 232)}),
              Requests());
    // The device joins the chunks again, so a lost, repeated or misplaced byte would show here.
    EXPECT_EQ(std::string(logo.begin(), logo.end()), m_device.State().logos.at(1));
    // Nothing but the bitmap was set in this test, so the last value, its 1000 bytes, is the only
    // one that is not 0.
    EXPECT_EQ((Outcome{0, 0, 0, 0, 0, 0, 0, 1000}), Logo(*Manager()));
    // Each chunk is logged whole, as one hex line, before it goes out; the
    // raw bytes never land in the log as text.
    std::string log = LogText();
    std::string lastChunk = Chunk("<1X,WLGD,769,\"232\"", logo, 768, 232);
    std::string hex;
    // One item is five characters, such as 0x3C, with its comma, plus the ending zero, so eight
    // bytes are enough.
    char item[8];
    // Read as unsigned char because a signed one would be widened with its sign: byte 0x81 would
    // then print as 0xFFFFFF81.
    for (unsigned char byte : lastChunk) {
        std::snprintf(item, sizeof item, "0x%02X,", byte);
        hex += item;
    }
    // The line break directly after the hex shows that the entry ends with the chunk's last byte.
    EXPECT_NE(std::string::npos, log.find(hex + "\r\n"));
    // Searches for the head together with the first raw byte, here 0x01, so a log entry that names
    // only the head would not fail the test.
    EXPECT_EQ(std::string::npos, log.find("<1X,WLGD,769,\"232\"" + std::string(1, static_cast<char>(logo[768]))));

    // A sub-port travels as "n.m"; a short bitmap is one chunk.
    m_device.ClearLog();
    // The reply is scripted with the address 3.2X, the one the next call is expected to send.
    m_device.Misbehave("WLGD", Misbehaviour().Reply("<3.2X,WLGD,RTOK>"));
    // The upper 16 bits hold the sub-port and the lower 16 the port: 0x20003 is port 3, sub-port
    // 2, written as 3.2.
    ASSERT_EQ(0, Manager()->UploadLogo(0x20003, 0, logo.data(), 10));
    EXPECT_EQ((std::vector<std::string>{Chunk("<3.2X,WLGD,1,\"10\"", logo, 0, 10)}), Requests());
}

TEST_F(OverlayCommands, LogoUploadStopsAtAChunkNotAcknowledged)
{
    ConnectTcp();
    std::vector<BYTE> logo = Bitmap(1000);
    m_device.Misbehave("WLGD", Misbehaviour().Delay(0));  // the first chunk goes through
    // Misbehaviours for one word are used up in order, one per request, so this refusal meets the
    // second chunk.
    m_device.Misbehave("WLGD", Misbehaviour().Reply("<1X,WLGD,RTNS>"));
    EXPECT_EQ(-2, Manager()->UploadLogo(1, 0, logo.data(), 1000));
    // The third chunk, 232 bytes, must not follow a refused one.
    EXPECT_EQ(2u, Requests().size());
    EXPECT_EQ(384u, m_device.State().logos.at(1).size());  // the first chunk stays

    Manager()->Disconnect();
    // Cleared after the disconnect, so that the empty log at the end speaks only for the three
    // calls made without a link.
    m_device.ClearLog();
    // A missing link gives 0x10000, distinct from the -2 of a chunk that was sent but refused.
    EXPECT_EQ(0x10000, Manager()->UploadLogo(1, 0, logo.data(), 1000));
    EXPECT_EQ(0x10000, Manager()->UploadSubtitle(0, 0, 1, 0, logo.data(), 1000));
    EXPECT_EQ(0x10000, Manager()->SetSubtitleText(kFixed, 1, 1, 0, 864, 192));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OverlayCommands, ThreeDSyncSettingsAreReadBack)
{
    ConnectTcp();
    AddCards();
    M& m = *Manager();
    // The output mode is 3 here, not 1 as in the table, so that it can be told from the input
    // source 2 and the flags when read back.
    ASSERT_EQ(0, m.Set3DSyncMode(1, kT, 2, 3));
    ASSERT_EQ(0, m.Set3DSyncDelay(1, kT, 100));
    ASSERT_EQ(0, m.Set3DSyncV(1, kT, 1));
    ASSERT_EQ(0, m.Set3DSyncWidth(1, kT, 50));
    ASSERT_EQ(0, m.Set3DSyncG(1, kT, 1));
    int record[10] = {};
    ASSERT_EQ(0, m.Get3DSyncPort(1, kT, record));
    // The first four entries keep the zeros they were initialised with. Then come source 2, mode
    // 3, delay 100, the V flag, width 50 and the G flag; the V flag precedes the width, although
    // it is not set next to it in the table above.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 2, 3, 100, 1, 50, 1}), std::vector<int>(record, record + 10));
    int count = kUntouched;
    ASSERT_EQ(0, m.Get3DSyncCount(kFixed, 1, count));
    // The device counts its 3D-sync cards, and AddCards adds one.
    EXPECT_EQ(1, count);
}

// The subtitle dialog's order — size, bitmap chunks, font, colours — is the
// order on the wire: all of it goes through the send queue.
TEST_F(OverlayCommands, SubtitleWordsAndChunksGoOutThroughTheQueueInOrder)
{
    ConnectTcp();
    std::vector<BYTE> bitmap = Bitmap(500);
    M& m = *Manager();
    // A 0 from these calls does not mean that the frame has reached the device, as they may return
    // while it is still queued. The arguments 1, 0 name layer 1B, and the 1, 1 of
    // SetSubtitleTextEx further down name 2B.
    EXPECT_EQ(0, m.SetSubtitleText(kFixed, 1, 1, 0, 864, 192));
    EXPECT_EQ(0, m.UploadSubtitle(kUntouched, kUntouched, 1, 0, bitmap.data(), 500));
    EXPECT_EQ(0, m.SetSubtitleFont(kFixed, 1, 1, 0, 24, 24));
    EXPECT_EQ(0, m.SetSubtitleColor(kFixed, 1, 1, 0, 0xFF0000, 0));
    // Sent last and to another layer, so it adds a sixth frame without changing the 1B values
    // checked below.
    EXPECT_EQ(0, m.SetSubtitleTextEx(kFixed, 1, 1, 1, 64, 32, 7, 8));
    // Waits for one text size, two chunks, font, colours and the extended text, six frames in all.
    // Comparing without the wait could find the list incomplete.
    ASSERT_TRUE(m_device.WaitForRequests(6, 10000));
    // Colours travel in decimal, so 0xFF0000 appears as 16711680, and both STLT forms end in a 1
    // that the caller did not pass.
    EXPECT_EQ((std::vector<std::string>{"<STLT,1B,864,192,1>", Chunk("<WTLD,1B,1,\"384\"", bitmap, 0, 384),
                                        Chunk("<WTLD,1B,385,\"116\"", bitmap, 384, 116), "<STLZ,1B,24,24>",
                                        "<STLC,1B,16711680,0>", "<STLT,2B,64,32,7,8,1>"}),
              Requests());
    // Taken after the wait, since only then have the queued settings arrived at the device.
    emulator::DeviceState state = m_device.State();
    const emulator::SubtitleLayer& layer = state.subtitles.at("1B");
    EXPECT_EQ(864, layer.width);
    EXPECT_EQ(24, layer.fontHeight);
    EXPECT_EQ(0xFF0000, layer.colour1);
    EXPECT_EQ(std::string(bitmap.begin(), bitmap.end()), layer.bitmap);
}

} // namespace
