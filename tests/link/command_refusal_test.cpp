// Tests of the commands whose callers must tell a refusal from an answer:
// a processor answering "RTNS" has neither read nor taken anything, so these
// reads leave their outs as they were and these settings report failure
// (a refused card type is not card type 0, a refused blend mapping is not
// done). Beside them, the reads and settings for which "RTNS" passes stay
// as they are.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

constexpr int kX = 2, kY = 3, kT = 7, kR = 6;
constexpr UINT kFixed = 22530;

Outcome Four(M& m, int (M::*read)(UINT, int, int (&)[4]))
{
    int values[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    int result = (m.*read)(1, kX, values);
    return {result, values[0], values[1], values[2], values[3]};
}

Outcome Two(M& m, int (M::*read)(UINT, int, int&, int&))
{
    int a = kUntouched, b = kUntouched;
    int result = (m.*read)(1, kX, a, b);
    return {result, a, b};
}

Outcome One(M& m, int (M::*read)(UINT, int, int&), UINT port, int frameType)
{
    int a = kUntouched;
    int result = (m.*read)(port, frameType, a);
    return {result, a};
}

// A row whose one request is answered "RTNS", the reply echoing the
// request's address and word ("<3X,GCTP>" is answered "<3X,GCTP,RTNS>").
MethodRow Refused(const char* name, const std::string& frame, std::function<Outcome(M&)> call, Outcome expected)
{
    const bool addressed = frame[1] >= '0' && frame[1] <= '9';
    const size_t word = addressed ? frame.find(',') + 1 : 1;
    return {name, frame.substr(0, word + 4) + ",RTNS>", std::move(call), {frame}, std::move(expected)};
}

class CommandRefusal : public CommandSetTest {};

TEST_F(CommandRefusal, RefusedReadsLeaveTheirOutsAndRefusedSettingsFail)
{
    ConnectTcp();
    const std::vector<MethodRow> rows = {
        Refused("GCTP", "<3X,GCTP>", [](M& m) { return One(m, &M::GetCardType, 3, kX); }, {-1, kUntouched}),
        Refused("RCUT", "<1X,RCUT>",
                [](M& m) {
                    int x = kUntouched, y = kUntouched, w = kUntouched, h = kUntouched;
                    int r = m.ReadInputCut(1, kX, x, y, w, h);
                    return Outcome{r, x, y, w, h};
                },
                {-1, kUntouched, kUntouched, kUntouched, kUntouched}),
        Refused("RST2", "<1X,RST2>", [](M& m) { return Two(m, &M::ReadSourceParams2); }, {-1, kUntouched, kUntouched}),
        Refused("RPM2", "<1X,RPM2>", [](M& m) { return Two(m, &M::ReadPositionParams2); },
                {-1, kUntouched, kUntouched}),
        Refused("RST1", "<1X,RST1>", [](M& m) { return Four(m, &M::ReadSourceParams1); },
                {-1, kUntouched, kUntouched, kUntouched, kUntouched}),
        Refused("RPM1", "<1X,RPM1>", [](M& m) { return Four(m, &M::ReadPositionParams1); },
                {-1, kUntouched, kUntouched, kUntouched, kUntouched}),
        Refused("ATO1", "<1X,ATO1>", [](M& m) { return Four(m, &M::AutoAdjustSource); },
                {-1, kUntouched, kUntouched, kUntouched, kUntouched}),
        Refused("RICS", "<1X,RICS>", [](M& m) { return One(m, &M::ReadInputColorSpace, 1, kX); }, {-1, kUntouched}),
        Refused("RPHS", "<1X,RPHS>", [](M& m) { return One(m, &M::ReadPhase, 1, kX); }, {-1, kUntouched}),
        // Copied also after a failure, as always: the cleared values.
        Refused("GMNP", "<GMNP,2>",
                [](M& m) {
                    int rows = kUntouched, columns = kUntouched;
                    int r = m.GetMonitorPort(kFixed, 1, 2, rows, columns);
                    return Outcome{r, rows, columns};
                },
                {-1, 0, 0}),
        Refused("SBGC", "<1Y,SBGC,1,2,3,4>", [](M& m) { return Outcome{m.SetBackgroundColor(1, kY, 1, 2, 3, 4)}; },
                {-1}),
        Refused("SWDC", "<1Y,SWDC,255,1,2,3>", [](M& m) { return Outcome{m.SetWindowColor(1, kY, 255, 1, 2, 3)}; },
                {-1}),
        Refused("WRTN", "<1Y,WRTN,7>", [](M& m) { return Outcome{m.WriteResolution(1, kY, 7)}; }, {-1}),
        Refused("WGMP", "<WGMP,2,5>", [](M& m) { return Outcome{m.WriteBlendMap(kFixed, 1, 2, 5)}; }, {-1}),
        Refused("SSYM", "<1T,SSYM,2,1>", [](M& m) { return Outcome{m.Set3DSyncMode(1, kT, 2, 1)}; }, {-1}),
        Refused("SSYD", "<1T,SSYD,100>", [](M& m) { return Outcome{m.Set3DSyncDelay(1, kT, 100)}; }, {-1}),
        Refused("SSYW", "<1T,SSYW,50>", [](M& m) { return Outcome{m.Set3DSyncWidth(1, kT, 50)}; }, {-1}),
        Refused("SSYV", "<1T,SSYV,1>", [](M& m) { return Outcome{m.Set3DSyncV(1, kT, 1)}; }, {-1}),
        Refused("SSYG", "<1T,SSYG,1>", [](M& m) { return Outcome{m.Set3DSyncG(1, kT, 1)}; }, {-1}),
        Refused("SLGE", "<1X,SLGE,1>", [](M& m) { return Outcome{m.SetLogoEnable(1, kX, 1)}; }, {-1}),
        Refused("SLGB", "<1X,SLGB,50>", [](M& m) { return Outcome{m.SetLogoTransparency(1, kX, 50)}; }, {-1}),
        Refused("SLGP", "<1X,SLGP,10,20>", [](M& m) { return Outcome{m.SetLogoPosition(1, kX, 10, 20)}; }, {-1}),
        Refused("SLGZ", "<1X,SLGZ,100,40>", [](M& m) { return Outcome{m.SetLogoSize(1, kX, 100, 40)}; }, {-1}),
        Refused("SMNT", "<1R,SMNT,1,7>", [](M& m) { return Outcome{m.SetMonitorTable(1, kR, 1, 7, 8, 9)}; }, {-1}),
        // Where "RTNS" passes: the cleared values are read.
        Refused("GVER passes", "<1Q,GVER>",
                [](M& m) {
                    int a = kUntouched, b = kUntouched, c = kUntouched;
                    int r = m.GetCardVersion(1, 5, a, b, c);
                    return Outcome{r, a, b, c};
                },
                {0, 0, 0, 0}),
    };
    RunRows(rows);
}

} // namespace
