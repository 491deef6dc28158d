// Tests of the port and signal commands against the emulated processor:
// every method with its frame, result and outs, the timing derivations, and
// settings written and read back.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

// The frames carry these as the letter after the port number: port 1 with kX goes out as "1X",
// with kY as "1Y". The rows use kX for input methods and kY for output methods.
constexpr int kX = 2, kY = 3;
// Passed where a method addresses the processor as a whole. The expected GOFN frame holds neither
// this value nor the 1 after it, just the output number.
constexpr UINT kFixed = 22530;

// The timing fields a read writes, in record order.
Outcome TimingOutcome(int result, const tagTiming& t)
{
    // Expected lists must follow this order: the result, then 14 fields. The record has 19, so the
    // other five are not compared, and a change to them goes unnoticed here.
    return {result,       t.pixelClock,  t.hActive,    t.hBlank,        t.vActive,      t.vBlank,
            t.hFrontPorch, t.hSyncWidth, t.vFrontPorch, t.vSyncWidth,   t.hSyncPolarity, t.vSyncPolarity,
            t.refresh,     t.hTotal,     t.vTotal};
}

tagTiming Untouched()
{
    // Every field starts at the marker value, so a read that fails but still writes something
    // shows up as a difference. "RINT failed" depends on this: it expects -1 and a record still
    // full of markers.
    tagTiming t;
    int32_t* fields = reinterpret_cast<int32_t*>(&t);
    // The count must match the number of 32-bit fields in tagTiming. A smaller one would leave
    // fields uninitialised, a larger one would write past the record.
    for (int i = 0; i < 19; ++i)
        fields[i] = kUntouched;
    return t;
}

template <class Read> Outcome ReadTiming(Read read)
{
    // The record is turned into an outcome whatever the result was, so failed reads have their
    // fields checked too.
    tagTiming t = Untouched();
    int result = read(t);
    return TimingOutcome(result, t);
}

// 1920 x 1080 at 60 Hz as the emulated ports have it.
const Outcome kFullHd = {0, 14850, 1920, 280, 1080, 45, 88, 44, 4, 5, 1, 1, 60, 2200, 1125};

Outcome Four(M& m, int (M::*read)(UINT, int, int (&)[4]))
{
    // The method takes a reference to an array of exactly four, so the size is checked at compile
    // time. All four start at the marker, which is how the failed ATO1 row proves that nothing was
    // handed out.
    int values[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    int result = (m.*read)(1, kX, values);
    return {result, values[0], values[1], values[2], values[3]};
}

Outcome Two(M& m, int (M::*read)(UINT, int, int&, int&), UINT port, int frameType)
{
    // Both outs are listed in the order of the method's parameters, so a method that swapped them
    // would fail its row.
    int a = kUntouched, b = kUntouched;
    int result = (m.*read)(port, frameType, a, b);
    return {result, a, b};
}

Outcome One(M& m, int (M::*read)(UINT, int, int&), UINT port, int frameType)
{
    // The marker tells a value the method really wrote from one it left alone, which a start value
    // of 0 could not do for a reply of 0.
    int a = kUntouched;
    int result = (m.*read)(port, frameType, a);
    return {result, a};
}

Outcome SwitchMode(M& m)
{
    // The outs do not follow the order of the reply: "2,1,3,4" is expected as 1, 2, 4, 3. For the
    // automatic reply "1,5,6,7" just the first out is set, to -1, and the other three keep the
    // marker.
    int a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
    int result = m.ReadInputSwitchMode(1, kX, a, b, c, d);
    return {result, a, b, c, d};
}

Outcome InputMode(M& m)
{
    int first = kUntouched, count = kUntouched;
    std::vector<int> further;
    int result = m.ReadInputMode(1, kX, first, further, count);
    // The further modes go last because their number varies. {0, 2, 2, 3, 1} therefore reads as
    // result 0, first mode 2, count 2, further modes 3 and 1. After a bare RTOK the list ends at
    // the two markers, which also proves that the vector stayed empty.
    Outcome outcome{result, first, count};
    outcome.insert(outcome.end(), further.begin(), further.end());
    return outcome;
}

Outcome Pattern(M& m, int frameType, tagTestPattern pattern)
{
    // The colour has red in its low byte: 0x030201 goes out as 1,2,3. Modes 0 and 3 are expected
    // as TST0, modes 2 and 4 as TST2, and 3 and 4 send 255 in place of the mode number. The five
    // extra values appear in the frame for mode 2 but not for mode 0, and mode 5 gives -1 with no
    // frame.
    return {m.SetTestPattern(1, frameType, pattern)};
}

// EDID bytes as the signed values the import makes of them (0xFF as -1),
// so the frame shows negative values going out as plain decimals.
std::vector<int> Edid(size_t size)
{
    std::vector<int> values(size);
    // The cast wraps values above 127: i = 18 gives 126, i = 19 gives 133 and so -123, and i = 73
    // gives 511 and so -1. A block of 128 thus covers both signs.
    for (size_t i = 0; i < size; ++i)
        values[i] = static_cast<signed char>(i * 7);
    return values;
}

std::string EdidFrame(const std::vector<int>& values)
{
    // Port 1 and the letter X are fixed here, so the calls compared with this frame must use port
    // 1 and kX. The values 0, 7, 14 give "<1X,WEDI,0,7,14>".
    std::string frame = "<1X,WEDI";
    for (int value : values)
        frame += "," + std::to_string(value);
    return frame + ">";
}

class PortCommands : public CommandSetTest {};

TEST_F(PortCommands, EveryMethodFrameResultAndOuts)
{
    ConnectTcp();
    // The WEDI rows capture this by reference, so it must live until RunRows has finished.
    const std::vector<int> edid = Edid(128);
    // Rows share one device and their order matters: reads such as RCUT, RPM1 and RPHS expect what
    // an earlier row wrote. The refresh is expected as clock x 10000 / (hTotal x vTotal), rounded
    // down: 14850 with 2200 x 1125 gives 60 although the reply says 59, and 2700 with 858 x 525
    // gives 59. With zero totals, or a rate too big for an int, RINT keeps the reported 33, while
    // REDN, whose reply has no refresh field, gives 0. Blanking is total less active, hence -1920
    // when the total is 0.
    const std::vector<MethodRow> rows = {
        // Timings.
        {"GETR", "",
         [](M& m) {
             // This read fills five fields and leaves the pixel clock alone, so the marker is
             // expected in the last place.
             tagTiming t = Untouched();
             int r = m.GetPortTiming(1, kX, t);
             return Outcome{r, t.refresh, t.hTotal, t.hActive, t.vTotal, t.vActive, t.pixelClock};
         },
         {"<1X,GETR>"}, {0, 60, 2200, 1920, 1125, 1080, kUntouched}},
        {"RINT", "", [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadInputTiming(1, kX, 0, t); }); },
         {"<1X,RINT,0>"}, kFullHd},
        {"RINT refresh from the clock", "<1X,RINT,59,2200,1920,88,44,1,1125,1080,4,5,1,14850>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadInputTiming(1, kX, 0, t); }); },
         {"<1X,RINT,0>"}, kFullHd},
        {"RINT without totals keeps the refresh", "<1X,RINT,33,0,1920,88,44,1,0,1080,4,5,1,14850>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadInputTiming(1, kX, 0, t); }); },
         {"<1X,RINT,0>"}, {0, 14850, 1920, -1920, 1080, -1080, 88, 44, 4, 5, 1, 1, 33, 0, 0}},
        // A clock and totals whose rate no int holds: no rate is worked out.
        {"RINT rate beyond an int keeps the refresh", "<1X,RINT,33,1,0,0,0,0,1,0,0,0,0,2147483647>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadInputTiming(1, kX, 0, t); }); },
         {"<1X,RINT,0>"}, {0, 2147483647, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 33, 1, 1}},
        {"RINT failed", "<1X,RINT,RTER,1>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadInputTiming(1, kX, 0, t); }); },
         {"<1X,RINT,0>"}, TimingOutcome(-1, Untouched())},
        {"WINT sets the totals first", "",
         [](M& m) {
             // The totals are active plus blanking: 1280 + 370 = 1650 and 720 + 30 = 750. They
             // must appear both in the frame and in the caller's record.
             tagTiming t{7425, 1280, 370, 720, 30, 110, 40, 5, 5, 1280, 720, 1, 1, 0, 0, 60, 0, 0, 0};
             int r = m.WriteInputTiming(1, kX, 0, t);
             return Outcome{r, t.hTotal, t.vTotal};
         },
         {"<1X,WINT,0,60,1650,1280,110,40,1,750,720,5,5,1,7425>"}, {0, 1650, 750}},
        {"ROUT", "", [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadOutputParams(1, kY, t); }); },
         {"<1Y,ROUT>"}, kFullHd},
        {"WOUT", "",
         [](M& m) {
             tagTiming t{14850, 1920, 280, 1080, 45, 88, 44, 4, 5, 1920, 1080, 1, 1, 0, 0, 60, 0, 0, 0};
             int r = m.WriteOutputParams(1, kY, t);
             return Outcome{r, t.hTotal, t.vTotal};
         },
         {"<1Y,WOUT,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850>"}, {0, 2200, 1125}},
        {"WOUT refused", "<1Y,WOUT,RTNS>",
         [](M& m) {
             // The totals are expected in the record even though the device refuses, so a caller
             // cannot take a changed record as a sign of success.
             tagTiming t{14850, 1920, 280, 1080, 45, 88, 44, 4, 5, 1920, 1080, 1, 1, 0, 0, 60, 0, 0, 0};
             int r = m.WriteOutputParams(1, kY, t);
             return Outcome{r, t.hTotal, t.vTotal};
         },
         {"<1Y,WOUT,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850>"}, {-1, 2200, 1125}},
        {"REDN", "<1Y,REDN,858,720,16,62,0,525,480,9,6,0,2700>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadOutputEdid(1, kY, t); }); }, {"<1Y,REDN>"},
         {0, 2700, 720, 138, 480, 45, 16, 62, 9, 6, 0, 0, 59, 858, 525}},
        {"REDN rate beyond an int", "<1Y,REDN,1,0,0,0,0,1,0,0,0,0,2147483647>",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadOutputEdid(1, kY, t); }); }, {"<1Y,REDN>"},
         {0, 2147483647, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"REDN from the display", "",
         [](M& m) { return ReadTiming([&](tagTiming& t) { return m.ReadOutputEdid(1, kY, t); }); }, {"<1Y,REDN>"},
         kFullHd},
        {"RRTN", "<1Y,RRTN,7,90>", [](M& m) { return Two(m, &M::ReadResolution, 1, kY); }, {"<1Y,RRTN>"},
         {0, 7, 90}},
        {"WRTN", "", [](M& m) { return Outcome{m.WriteResolution(1, kY, 7)}; }, {"<1Y,WRTN,7>"}, {0}},
        // Modes.
        {"GPMD", "<1X,GPMD,2>", [](M& m) { return One(m, &M::GetPortMode, 1, kX); }, {"<1X,GPMD>"}, {0, 2}},
        {"SPMD", "", [](M& m) { return Outcome{m.SetPortMode(1, kX, 2)}; }, {"<1X,SPMD,2>"}, {0}},
        {"SPMD raw", "<1X,SPMD,RTNS>", [](M& m) { return Outcome{m.SetPortMode(1, kX, 2)}; }, {"<1X,SPMD,2>"},
         {-2}},
        {"GPM3", "<1X,GPM3,3>", [](M& m) { return One(m, &M::GetPortMode3, 1, kX); }, {"<1X,GPM3>"}, {0, 3}},
        {"RPM3", "<1X,RPM3,255>", [](M& m) { return One(m, &M::ReadPortMode3, 1, kX); }, {"<1X,RPM3>"},
         {0, 255}},
        {"WPM3", "", [](M& m) { return Outcome{m.WritePortMode3(1, kX, 3)}; }, {"<1X,WPM3,3>"}, {0}},
        {"RIMD", "", InputMode, {"<1X,RIMD>"}, {0, 2, 2, 3, 1}},
        {"RIMD acknowledged only", "<1X,RIMD,RTOK>", InputMode, {"<1X,RIMD>"}, {0x10000, kUntouched, kUntouched}},
        {"RIMD RTNS", "<1X,RIMD,RTNS>", InputMode, {"<1X,RIMD>"}, {0, 0, 0}},
        {"GRTS", "<1Y,GRTS,5>", [](M& m) { return One(m, &M::GetRates, 1, kY); }, {"<1Y,GRTS>"}, {0, 5}},
        {"GOFN", "<GOFN,3,6>",
         [](M& m) {
             int function = kUntouched;
             int r = m.GetOutputFunction(kFixed, 1, 3, function);
             return Outcome{r, function};
         },
         {"<GOFN,3>"}, {0, 6}},
        {"RBKP forced", "<1X,RBKP,2,1,3,4>", SwitchMode, {"<1X,RBKP>"}, {0, 1, 2, 4, 3}},
        {"RBKP automatic", "<1X,RBKP,1,5,6,7>", SwitchMode, {"<1X,RBKP>"},
         {0, -1, kUntouched, kUntouched, kUntouched}},
        {"WBKP", "", [](M& m) { return Outcome{m.WriteInputSwitchMode(1, kX, 0, 1, 2, 1)}; },
         {"<1X,WBKP,0,1,2,1>"}, {0}},
        // Crop, EDID, colour space, sampling, picture, phase.
        {"WCUT", "", [](M& m) { return Outcome{m.WriteInputCut(1, kX, 10, 20, 1900, 1060)}; },
         {"<1X,WCUT,10,20,1900,1060>"}, {0}},
        {"RCUT", "",
         [](M& m) {
             // Expects the rectangle the WCUT row above has just stored, so the two rows must stay
             // in this order.
             int x = kUntouched, y = kUntouched, w = kUntouched, h = kUntouched;
             int r = m.ReadInputCut(1, kX, x, y, w, h);
             return Outcome{r, x, y, w, h};
         },
         {"<1X,RCUT>"}, {0, 10, 20, 1900, 1060}},
        {"WEDI", "", [&](M& m) { return Outcome{m.WriteEdid(1, kX, edid.data(), 128)}; }, {EdidFrame(edid)}, {0}},
        {"WEDI of the wrong size", "",
         [&](M& m) { return Outcome{m.WriteEdid(1, kX, edid.data(), 100)}; },
         {EdidFrame(std::vector<int>(edid.begin(), edid.begin() + 100))}, {-1}},
        {"WICS", "", [](M& m) { return Outcome{m.WriteInputColorSpace(1, kX, 2)}; }, {"<1X,WICS,2>"}, {0}},
        {"WICS RTNS", "<1X,WICS,RTNS>", [](M& m) { return Outcome{m.WriteInputColorSpace(1, kX, 2)}; },
         {"<1X,WICS,2>"}, {-2}},
        {"RICS", "", [](M& m) { return One(m, &M::ReadInputColorSpace, 1, kX); }, {"<1X,RICS>"}, {0, 2}},
        {"WPM1", "",
         [](M& m) {
             const int sampling[4] = {2100, 3, 4, 5};
             return Outcome{m.WritePositionParams1(1, kX, sampling)};
         },
         {"<1X,WPM1,2100,3,4,5>"}, {0}},
        {"WPM1 RTNS", "<1X,WPM1,RTNS>",
         [](M& m) {
             // The same RTNS reply gives -2 here but -1 for WOUT, TST0 and SBGC. The result
             // depends on the method, so an expected value cannot be copied from one row to
             // another.
             const int sampling[4] = {2100, 3, 4, 5};
             return Outcome{m.WritePositionParams1(1, kX, sampling)};
         },
         {"<1X,WPM1,2100,3,4,5>"}, {-2}},
        {"RPM1", "", [](M& m) { return Four(m, &M::ReadPositionParams1); }, {"<1X,RPM1>"}, {0, 2100, 3, 4, 5}},
        {"RST1", "", [](M& m) { return Four(m, &M::ReadSourceParams1); }, {"<1X,RST1>"}, {0, 2200, 0, 0, 0}},
        {"ATO1", "", [](M& m) { return Four(m, &M::AutoAdjustSource); }, {"<1X,ATO1>"}, {0, 2200, 0, 0, 0}},
        {"ATO1 failed", "<1X,ATO1,RTER,3>", [](M& m) { return Four(m, &M::AutoAdjustSource); }, {"<1X,ATO1>"},
         {-1, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"WPM2", "", [](M& m) { return Outcome{m.WritePositionParams2(1, kX, 60, 40)}; }, {"<1X,WPM2,60,40>"},
         {0}},
        {"WPM2 RTNS", "<1X,WPM2,RTNS>", [](M& m) { return Outcome{m.WritePositionParams2(1, kX, 60, 40)}; },
         {"<1X,WPM2,60,40>"}, {-2}},
        {"RPM2", "", [](M& m) { return Two(m, &M::ReadPositionParams2, 1, kX); }, {"<1X,RPM2>"}, {0, 60, 40}},
        {"RST2", "", [](M& m) { return Two(m, &M::ReadSourceParams2, 1, kX); }, {"<1X,RST2>"}, {0, 50, 50}},
        {"WPHS takes the device's value", "",
         [](M& m) {
             // The phase is both sent and returned: 40 goes out, the device settles on 31, and the
             // caller's variable must follow it.
             int phase = 40;
             int r = m.WritePhase(1, kX, phase);
             return Outcome{r, phase};
         },
         {"<1X,WPHS,40>"}, {0, 31}},
        {"WPHS RTNS", "<1X,WPHS,RTNS>",
         [](M& m) {
             // With no value in the reply the caller's 40 must stay. The same holds for the RTER
             // row below, which differs in its result, -1 instead of -2.
             int phase = 40;
             int r = m.WritePhase(1, kX, phase);
             return Outcome{r, phase};
         },
         {"<1X,WPHS,40>"}, {-2, 40}},
        {"WPHS failed", "<1X,WPHS,RTER,1>",
         [](M& m) {
             int phase = 40;
             int r = m.WritePhase(1, kX, phase);
             return Outcome{r, phase};
         },
         {"<1X,WPHS,40>"}, {-1, 40}},
        {"RPHS", "", [](M& m) { return One(m, &M::ReadPhase, 1, kX); }, {"<1X,RPHS>"}, {0, 31}},
        // Test patterns and on-screen display.
        {"TST2 mode 4 pure red", "", [](M& m) { return Pattern(m, kY, {4, 0x0000FF, {}}); }, {"<1Y,TST2,255,255,0,0>"},
         {0}},
        {"TST2 mode 2", "", [](M& m) { return Pattern(m, kX, {2, 0x00FF00, {1, 2, 3, 4, 5}}); },
         {"<1X,TST2,2,0,255,0,1,2,3,4,5>"}, {0}},
        {"TST0 mode 0", "", [](M& m) { return Pattern(m, kY, {0, 0x030201, {9, 9, 9, 9, 9}}); },
         {"<1Y,TST0,0,1,2,3>"}, {0}},
        {"TST0 mode 3", "", [](M& m) { return Pattern(m, kY, {3, 0xFF0000, {}}); }, {"<1Y,TST0,255,0,0,255>"},
         {0}},
        {"TST0 RTNS", "<1Y,TST0,RTNS>", [](M& m) { return Pattern(m, kY, {0, 0, {}}); }, {"<1Y,TST0,0,0,0,0>"},
         {-1}},
        {"unknown pattern mode sends nothing", "", [](M& m) { return Pattern(m, kY, {5, 0, {}}); }, {}, {-1}},
        {"COSD", "", [](M& m) { return Outcome{m.CloseOsd(1, kY)}; }, {"<1Y,COSD>"}, {0}},
        {"YOSD", "", [](M& m) { return Outcome{m.SetOsd(1, kY, 7)}; }, {"<1Y,YOSD,16,7>"}, {0}},
        // Colours.
        {"SBGC", "", [](M& m) { return Outcome{m.SetBackgroundColor(1, kY, 1, 2, 3, 4)}; }, {"<1Y,SBGC,1,2,3,4>"},
         {0}},
        {"SBGC RTNS fails", "<1Y,SBGC,RTNS>", [](M& m) { return Outcome{m.SetBackgroundColor(1, kY, 1, 2, 3, 4)}; },
         {"<1Y,SBGC,1,2,3,4>"}, {-1}},
        {"SWDC", "", [](M& m) { return Outcome{m.SetWindowColor(1, kY, 255, 1, 2, 3)}; }, {"<1Y,SWDC,255,1,2,3>"},
         {0}},
        // The stream address of an IP input (raw results).
        {"RIIP", "",
         [](M& m) {
             // On success the result is the length of the address, here 26 characters, not 0. The
             // "?" start value makes sure that a string left alone cannot compare equal.
             CString url = L"?";
             int r = m.ReadCameraIp(9, kX, url);
             return Outcome{r, url == L"rtsp://127.0.0.1:8554/main"};
         },
         {"<9X,RIIP>"}, {26, 1}},
        {"WIIP", "", [](M& m) { return Outcome{m.WriteCameraIp(9, kX, L"rtsp://10.0.0.5/live")}; },
         {"<9X,WIIP,rtsp://10.0.0.5/live>"}, {0}},
        {"RIIP after WIIP", "",
         [](M& m) {
             CString url;
             int r = m.ReadCameraIp(9, kX, url);
             return Outcome{r, url == L"rtsp://10.0.0.5/live"};
         },
         {"<9X,RIIP>"}, {20, 1}},
        {"WIIP to a port that is no IP input", "",
         [](M& m) { return Outcome{m.WriteCameraIp(1, kX, L"rtsp://10.0.0.5/live")}; },
         {"<1X,WIIP,rtsp://10.0.0.5/live>"}, {-2}},
    };
    // The device state checked below is what all the rows leave behind together, so a row added or
    // moved above can change these values.
    RunRows(rows);

    emulator::DeviceState state = m_device.State();
    // Port 1 is index 0. The reference points into the local copy of the state, which therefore
    // has to be a named variable that outlives it.
    const emulator::InputPort& input = state.inputs[0];
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((std::array<int, 4>{10, 20, 1900, 1060}), input.cut);
    EXPECT_EQ(2, input.colourSpace);
    EXPECT_EQ((std::array<int, 4>{2200, 0, 0, 0}), input.sampling);  // "ATO1" put the defaults back
    EXPECT_EQ(60, input.brightness);
    // The limited value, not the 40 that was sent.
    EXPECT_EQ(31, input.phase);
    EXPECT_EQ(2, input.portMode);
    EXPECT_EQ(3, input.forcedMode);
    EXPECT_EQ((std::array<int, 4>{0, 1, 2, 1}), input.switchMode);
    // The 100-value WEDI came after the full one and was refused, so the 128 bytes stored first
    // must still be there.
    EXPECT_EQ(128u, input.edid.size());
    EXPECT_EQ(1280, input.timing.hActive);  // "WINT"
    EXPECT_EQ("TST2", input.pattern.word);
    const emulator::OutputPort& output = state.outputs[0];
    // Comes from WRTN. The RRTN row shows a 7 too, but in a scripted reply, not from the port's
    // own state.
    EXPECT_EQ(7, output.resolutionCode);
    // The second number of the YOSD frame. The 16 before it is added by the method, as the call
    // passes just the 7.
    EXPECT_EQ(7, output.pattern.osd);
    EXPECT_EQ((std::array<int, 4>{1, 2, 3, 4}), output.background);
    EXPECT_EQ((std::array<int, 4>{255, 1, 2, 3}), output.windowColour);
}

// What the port dialogs write, the read-out's reads give back.
TEST_F(PortCommands, SettingsWrittenAreReadBack)
{
    ConnectTcp();
    M& m = *Manager();
    // The writes use ASSERT because the reads below mean nothing once a write has failed. Each
    // setting gets its own value (3, 4, 7, 9), so a read that fetched the wrong one would show.
    ASSERT_EQ(0, m.SetPortMode(2, kX, 3));
    ASSERT_EQ(0, m.WritePortMode3(2, kX, 4));
    ASSERT_EQ(0, m.WriteResolution(2, kY, 7));
    ASSERT_EQ(0, m.WriteResolutionBlock(kFixed, 1, 3, 0, 9));
    EXPECT_EQ((Outcome{0, 3}), One(m, &M::GetPortMode, 2, kX));
    EXPECT_EQ((Outcome{0, 4}), One(m, &M::ReadPortMode3, 2, kX));
    EXPECT_EQ((Outcome{0, 4}), One(m, &M::ReadPortMode3, 2, kX));
    // WriteResolution sends the code alone, and the second value is expected to read as 0.
    EXPECT_EQ((Outcome{0, 7, 0}), Two(m, &M::ReadResolution, 2, kY));
    int code = kUntouched;
    // The 1, 3, 0 must match those of the write above, since they say which block is meant. The
    // result and the code are checked apart, so a read that reports 0 without filling in the code
    // still fails.
    EXPECT_EQ(0, m.ReadResolutionBlock(kFixed, 1, 3, 0, code));
    EXPECT_EQ(9, code);
}

} // namespace
