// CommunicateManagerPort.cpp: what belongs to one input or output port — video timing,
// signal and switch modes, crop, EDID, colour space, analogue sampling,
// brightness and phase, test patterns and on-screen display, background and
// window colours, and the stream address of IP inputs.
#include "link/CommunicateManagerPort.h"

#include "link/CommandValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace commandset;

namespace {

// A full timing in the processor's order.
void PutTiming(CommandValues& values, const tagTiming& t)
{
    // PutTiming and TakeTiming walk the same list, so a change to kWireOrder alters the input and
    // output timing commands, reads and writes alike.
    for (auto field : timing::kWireOrder)
        values.Put(t.*field);
}

// Reply values from "first" on, in the processor's order of a full timing.
void TakeTiming(const CommandValues& values, int first, tagTiming& t)
{
    // Consecutive reply values fill consecutive fields: with first = 2 the first field in the
    // order gets value 2, the next value 3, and so on.
    for (auto field : timing::kWireOrder)
        t.*field = values.Reply(first++);
}

// The clock counts in units of 10 kHz, so a pixelClock of 14850 with totals 2200 x 1125 gives
// 148500000 / 2475000 = 60. Both totals must be non-zero, which callers check first.
double FrameRate(const tagTiming& t)
{
    // The clock and one total are widened before multiplying, so large values from a reply cannot
    // overflow an int.
    return static_cast<double>(t.pixelClock) * 10000.0 / (static_cast<double>(t.hTotal) * t.vTotal);
}

// A rate as an int when it is one: a clock and totals from a damaged reply
// can make a quotient no int holds (converting it would be undefined).
bool RateFits(double rate)
{
    // Infinity and NaN are refused first; the bounds are exclusive. Callers pass the value exactly
    // as they will convert it, after rounding or after adding 0.05.
    return std::isfinite(rate) && rate > static_cast<double>(INT32_MIN) && rate < static_cast<double>(INT32_MAX);
}

// The blanks from the totals, worked out wide so that no reply overflows them.
void DeriveBlanks(tagTiming& t)
{
    // Totals of 2200 with 1920 active give a blank of 280.
    t.hBlank = static_cast<int32_t>(int64_t{t.hTotal} - t.hActive);
    t.vBlank = static_cast<int32_t>(int64_t{t.vTotal} - t.vActive);
}

// Refresh from the clock and the totals (rounded), blanks from the totals.
// Without both totals, or with a rate no int holds, there is no rate to work
// out: the refresh the device sent stays.
void DeriveRounded(tagTiming& t)
{
    // Rounding to nearest turns 59.94 into 60, whereas ReadOutputEdid truncates and shows 59 for
    // the same signal. The zero tests come first, so FrameRate never divides by zero.
    if (t.hTotal != 0 && t.vTotal != 0 && RateFits(std::round(FrameRate(t))))
        t.refresh = static_cast<int32_t>(std::lround(FrameRate(t)));
    DeriveBlanks(t);
}

// Before a timing goes out its totals follow its actives and blanks.
void SetTotals(tagTiming& t)
{
    // Totals the caller filled in are overwritten: 1920 active plus 280 blank sends 2200, whatever
    // hTotal held. A caller who wants another total has to change the blank.
    t.hTotal = t.hActive + t.hBlank;
    t.vTotal = t.vActive + t.vBlank;
}

// Shared by the commands that answer with the four analogue sampling values, so they all keep one
// array order.
int ReadFour(CCommunicateCore& link, const char* word, int frameType, UINT address, int (&out)[4])
{
    return ReadValues(link, word, frameType, address, {}, {&out[0], &out[1], &out[2], &out[3]}, 1, Refusal::Fails);
}

} // namespace

int CPortCommandSet::GetPortTiming(UINT address, int frameType, tagTiming& timing)
{
    // Only these five fields are filled. Refresh is the device's own figure here, and neither the
    // blanks nor the pixel clock are touched, so the result is not a full timing for
    // WriteInputTiming.
    return ReadValues(*this, "GETR", frameType, address, {},
                      {&timing.refresh, &timing.hTotal, &timing.hActive, &timing.vTotal, &timing.vActive});
}

int CPortCommandSet::ReadInputTiming(UINT address, int frameType, int first, tagTiming& timing)
{
    CommandValues values({first});
    // Returning before TakeTiming leaves the caller's timing as it was when the command fails.
    if (Failed(values.Send(*this, "RINT", frameType, address)))
        return -1;
    TakeTiming(values, 1, timing);
    // Has to follow TakeTiming, since the rate and blanks are worked out from the clock, totals
    // and actives just read.
    DeriveRounded(timing);
    return 0;
}

int CPortCommandSet::WriteInputTiming(UINT address, int frameType, int first, tagTiming& timing)
{
    // Totals are settled before PutTiming reads the fields. The caller's own timing is changed,
    // and stays changed even when the command then fails.
    SetTotals(timing);
    CommandValues values({first});
    PutTiming(values, timing);
    return RuleN(values.Send(*this, "WINT", frameType, address));
}

int CPortCommandSet::ReadOutputParams(UINT address, int frameType, tagTiming& timing)
{
    CommandValues values;
    if (Failed(values.Send(*this, "ROUT", frameType, address)))
        return -1;
    // The timing starts at the second value of this reply, not at the first as in ReadInputTiming;
    // WriteOutputParams likewise puts one value, a 1, ahead of it.
    TakeTiming(values, 2, timing);
    DeriveRounded(timing);
    return 0;
}

int CPortCommandSet::WriteOutputParams(UINT address, int frameType, tagTiming& timing)
{
    SetTotals(timing);
    CommandValues values({1});
    PutTiming(values, timing);
    return RuleN(values.Send(*this, "WOUT", frameType, address));
}

int CPortCommandSet::ReadOutputEdid(UINT address, int frameType, tagTiming& timing)
{
    CommandValues values;
    if (Failed(values.Send(*this, "REDN", frameType, address)))
        return -1;
    // This reply has its own order, so kWireOrder cannot be used: five horizontal values, the same
    // five vertically, then the pixel clock as value 11. Reordering the list would store values in
    // the wrong fields.
    int32_t* fields[] = {&timing.hTotal,       &timing.hActive,    &timing.hFrontPorch, &timing.hSyncWidth,
                         &timing.hSyncPolarity, &timing.vTotal,    &timing.vActive,     &timing.vFrontPorch,
                         &timing.vSyncWidth,    &timing.vSyncPolarity, &timing.pixelClock};
    int n = 1;
    for (int32_t* field : fields)
        *field = values.Reply(n++);
    // The downstream device's rate, truncated after adding 0.05 (59.94 Hz
    // shows as 59); 0 when the totals give no rate.
    // 0 when the totals give no rate (or one no int holds).
    const bool rated = timing.hTotal != 0 && timing.vTotal != 0 && RateFits(FrameRate(timing) + 0.05);
    // A rate of 59.96 becomes 60.01 and shows as 60. The cast runs only when the range test
    // passed, and the test includes the same 0.05.
    timing.refresh = rated ? static_cast<int32_t>(FrameRate(timing) + 0.05) : 0;
    DeriveBlanks(timing);
    return 0;
}

int CPortCommandSet::ReadResolution(UINT address, int frameType, int& first, int& second)
{
    return ReadValues(*this, "RRTN", frameType, address, {}, {&first, &second});
}

int CPortCommandSet::WriteResolution(UINT address, int frameType, int code)
{
    return RuleFR(SendValues(*this, "WRTN", frameType, address, {code}));
}

int CPortCommandSet::GetPortMode(UINT address, int frameType, int& mode)
{
    return ReadValues(*this, "GPMD", frameType, address, {}, {&mode});
}

int CPortCommandSet::SetPortMode(UINT address, int frameType, const int& mode)
{
    // The result of SendValues goes back unmapped, unlike WritePortMode3, which puts it through
    // RuleN.
    return SendValues(*this, "SPMD", frameType, address, {mode});
}

int CPortCommandSet::GetPortMode3(UINT address, int frameType, int& mode)
{
    return ReadValues(*this, "GPM3", frameType, address, {}, {&mode});
}

int CPortCommandSet::ReadPortMode3(UINT address, int frameType, int& mode)
{
    return ReadValues(*this, "RPM3", frameType, address, {}, {&mode});
}

int CPortCommandSet::WritePortMode3(UINT address, int frameType, int mode)
{
    return RuleN(SendValues(*this, "WPM3", frameType, address, {mode}));
}

int CPortCommandSet::ReadInputMode(UINT address, int frameType, int& first, std::vector<int>& further,
                                       int& furtherCount)
{
    CommandValues values;
    int result = values.Send(*this, "RIMD", frameType, address);
    // A reply without values is told apart from the other failures: it returns kFailure, they
    // return -1. In both cases the outs keep their old contents.
    if (result == 0)
        return kFailure;
    if (Failed(result))
        return -1;
    // The result counts the reply's values: with 4, value 1 goes into first and values 2 to 4 into
    // further, so furtherCount is 3.
    first = values.Reply(1);
    // "RTNS" carries no values at all.
    furtherCount = std::max(result - 1, 0);
    // Cleared so that a vector reused between calls does not keep earlier entries.
    further.clear();
    for (int i = 0; i < furtherCount; ++i)
        further.push_back(values.Reply(2 + i));
    return 0;
}

int CPortCommandSet::GetRates(UINT address, int frameType, int& rates)
{
    return ReadValues(*this, "GRTS", frameType, address, {}, {&rates});
}

int CPortCommandSet::GetOutputFunction(UINT address, int frameType, int output, int& function)
{
    return ReadValues(*this, "GOFN", frameType, address, {output}, {&function}, 2);
}

int CPortCommandSet::ReadInputCut(UINT address, int frameType, int& startX, int& startY, int& width,
                                      int& height)
{
    return ReadValues(*this, "RCUT", frameType, address, {}, {&startX, &startY, &width, &height}, 1,
                      Refusal::Fails);
}

int CPortCommandSet::WriteInputCut(UINT address, int frameType, int startX, int startY, int width, int height)
{
    return RuleN(SendValues(*this, "WCUT", frameType, address, {startX, startY, width, height}));
}

int CPortCommandSet::WriteEdid(UINT address, int frameType, const int* values, int count)
{
    CommandValues out;
    // A null pointer or a count of 0 or less still sends the command, just without values; at most
    // kCapacity values are put in.
    for (int i = 0; values && i < count && i < CommandValues::kCapacity; ++i)
        out.Put(values[i]);
    return RuleN(out.Send(*this, "WEDI", frameType, address));
}

int CPortCommandSet::ReadInputColorSpace(UINT address, int frameType, int& colorSpace)
{
    return ReadValues(*this, "RICS", frameType, address, {}, {&colorSpace}, 1, Refusal::Fails);
}

int CPortCommandSet::WriteInputColorSpace(UINT address, int frameType, int colorSpace)
{
    return RuleS(SendValues(*this, "WICS", frameType, address, {colorSpace}));
}

int CPortCommandSet::AutoAdjustSource(UINT address, int frameType, int (&sampling)[4])
{
    // The adjusted values come back in the reply to the adjust command itself, so no separate read
    // is needed.
    return ReadFour(*this, "ATO1", frameType, address, sampling);
}

int CPortCommandSet::ReadPositionParams1(UINT address, int frameType, int (&sampling)[4])
{
    return ReadFour(*this, "RPM1", frameType, address, sampling);
}

int CPortCommandSet::WritePositionParams1(UINT address, int frameType, const int (&sampling)[4])
{
    // Sent in the order ReadFour fills the array, so what ReadPositionParams1 returned can be
    // edited and written back.
    return RuleS(SendValues(*this, "WPM1", frameType, address, {sampling[0], sampling[1], sampling[2], sampling[3]}));
}

int CPortCommandSet::ReadSourceParams1(UINT address, int frameType, int (&sampling)[4])
{
    return ReadFour(*this, "RST1", frameType, address, sampling);
}

int CPortCommandSet::ReadPositionParams2(UINT address, int frameType, int& brightness, int& contrast)
{
    return ReadValues(*this, "RPM2", frameType, address, {}, {&brightness, &contrast}, 1, Refusal::Fails);
}

int CPortCommandSet::WritePositionParams2(UINT address, int frameType, int brightness, int contrast)
{
    return RuleS(SendValues(*this, "WPM2", frameType, address, {brightness, contrast}));
}

int CPortCommandSet::ReadSourceParams2(UINT address, int frameType, int& brightness, int& contrast)
{
    return ReadValues(*this, "RST2", frameType, address, {}, {&brightness, &contrast}, 1, Refusal::Fails);
}

int CPortCommandSet::ReadPhase(UINT address, int frameType, int& phase)
{
    return ReadValues(*this, "RPHS", frameType, address, {}, {&phase}, 1, Refusal::Fails);
}

int CPortCommandSet::WritePhase(UINT address, int frameType, int& phase)
{
    // phase is both input and output: the requested value goes out, and on success the value in
    // the device's reply replaces it.
    CommandValues values({phase});
    int result = values.Send(*this, "WPHS", frameType, address);
    if (Failed(result))
        return -1;
    // Tested apart from Failed so the caller can tell "not supported" (-2) from a failure (-1).
    // Either way phase keeps the requested value.
    if (result == kNotSupported)
        return -2;
    phase = values.Reply(1);
    return 0;
}

int CPortCommandSet::ReadInputSwitchMode(UINT address, int frameType, int& out1, int& out2, int& out3,
                                             int& out4)
{
    CommandValues values;
    if (Failed(values.Send(*this, "RBKP", frameType, address)))
        return -1;
    // For any first value but 2 the call still returns 0, with out1 at -1 and the other outs
    // untouched, so callers must check out1 before using them.
    if (values.Reply(1) != 2) {
        out1 = -1;
        return 0;
    }
    // The outs are not in reply order: a reply of 2, 5, 7, 9 gives out1 = 5, out2 = 2, out3 = 9,
    // out4 = 7.
    out1 = values.Reply(2);
    out2 = values.Reply(1);
    out3 = values.Reply(4);
    out4 = values.Reply(3);
    return 0;
}

int CPortCommandSet::WriteInputSwitchMode(UINT address, int frameType, int setting1, int setting2,
                                              int setting3, int mode)
{
    return RuleF(SendValues(*this, "WBKP", frameType, address, {setting1, setting2, setting3, mode}));
}

int CPortCommandSet::SetTestPattern(UINT address, int frameType, const tagTestPattern& pattern)
{
    int mode = pattern.mode;
    if (mode != 0 && mode != 2 && mode != 3 && mode != 4)
        return -1;  // no pattern of that kind: nothing is sent
    // Modes 3 and 4 send 255 in place of the mode. The colour follows as three bytes, lowest
    // first: 0x332211 goes out as 17, 34, 51.
    CommandValues values({mode == 3 || mode == 4 ? 255 : mode, static_cast<int>(pattern.colour & 0xFF),
                          static_cast<int>((pattern.colour >> 8) & 0xFF),
                          static_cast<int>((pattern.colour >> 16) & 0xFF)});
    // Only mode 2 carries the pattern's extra values after the colour.
    if (mode == 2)
        for (int value : pattern.values)
            values.Put(value);
    // Modes 0 and 3 use TST0, modes 2 and 4 use TST2; since 3 and 4 both send 255, the command
    // word is what separates them.
    const char* word = mode == 0 || mode == 3 ? "TST0" : "TST2";
    // Only a result of 0 counts as success; any other, positive ones included, becomes -1.
    return values.Send(*this, word, frameType, address) != 0 ? -1 : 0;
}

int CPortCommandSet::CloseOsd(UINT address, int frameType)
{
    return RuleN(SendValues(*this, "COSD", frameType, address, {}));
}

int CPortCommandSet::SetOsd(UINT address, int frameType, int value)
{
    return RuleN(SendValues(*this, "YOSD", frameType, address, {16, value}));
}

int CPortCommandSet::SetBackgroundColor(UINT address, int frameType, int value1, int value2, int value3,
                                            int value4)
{
    return RuleFR(SendValues(*this, "SBGC", frameType, address, {value1, value2, value3, value4}));
}

int CPortCommandSet::SetWindowColor(UINT address, int frameType, int first, int value2, int value3, int value4)
{
    return RuleFR(SendValues(*this, "SWDC", frameType, address, {first, value2, value3, value4}));
}

int CPortCommandSet::ReadCameraIp(UINT address, int frameType, CString& streamAddress)
{
    TextBuffer buffer;
    int result = SendCommandWithText("RIIP", buffer.Data(), 0, frameType, address);
    // On kFailure the caller's text stays as it was; any other result replaces it, possibly with
    // an empty string.
    if (result != kFailure) {
        // The reply's values, one byte each, up to the first zero byte.
        std::string text(buffer.Data(), strnlen(buffer.Data(), devicelink::kTextBufferSize));
        // The std::string copy ends in a zero even when the buffer held none, which the CStringA
        // constructor relies on; CString then converts from the ANSI code page.
        streamAddress = CString(CStringA(text.c_str()));
    }
    return result;
}

int CPortCommandSet::WriteCameraIp(UINT address, int frameType, const CString& streamAddress)
{
    // Held in a local because GetString returns a pointer into it, which must stay valid during
    // SendText. Characters the ANSI code page lacks do not survive the conversion.
    CStringA ansi(streamAddress);
    return SendText(*this, "WIIP", ansi.GetString(), frameType, address);
}
