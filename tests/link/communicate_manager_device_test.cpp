// Tests of the command methods for the processor, its cards, the link
// settings, feature probes and resets: every method against the emulated
// processor, with the frame it sends, its result rule and its outs.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

// Runs the commands for the processor, its cards, its network and its serial port against the
// emulated processor and compares the frames sent, the result and the outs of a call. The helpers
// flatten result and outs into one Outcome, so that a table row can state them as a plain list of
// ints, with kUntouched marking an out the method left alone. The large test hands its table to
// RunRows over one connection and then reads the device's state to see what the settings left
// there; the small one calls without connecting. kFixed is passed where the frame carries no
// address, as in <RQZT>.
constexpr UINT kFixed = 22530;
// Must equal the network block the emulated processor starts with, since the unscripted RNET row
// expects exactly these values. They travel in decimal, so 0x1C goes over the wire as 28.
const std::array<int, 18> kDeviceNetwork{0x00, 0x1C, 0x2A, 0x30, 0x40, 0x50, 192, 168, 1, 100,
                                         255,  255,  255,  0,    192,  168,  1,  1};

// The result comes first, then the 18 values in order, which gives the 19 ints that Untouched18
// and DeviceBlock are compared with.
Outcome WithBlock(int result, const int (&block)[18])
{
    Outcome outcome{result};
    outcome.insert(outcome.end(), std::begin(block), std::end(block));
    return outcome;
}

// Takes the method as a member pointer with the (address, frame type, block) signature.
// ReadCardNetworkSettings has one more parameter, so its row fills and reads its block by itself.
Outcome ReadBlock(M& m, int (M::*read)(UINT, int, int (&)[18]), UINT address, int frameType)
{
    int block[18];
    // Filled before the call, so that a reply of the wrong length can be seen to leave all 18
    // values alone, not just some of them.
    std::fill(std::begin(block), std::end(block), kUntouched);
    int result = (m.*read)(address, frameType, block);
    return WithBlock(result, block);
}

// The expected outcome of a rejected block: 19 entries of kUntouched, with the first replaced by
// the result.
Outcome Untouched18(int result)
{
    Outcome outcome(19, kUntouched);
    outcome[0] = result;
    return outcome;
}

// The expected outcome when the block read is the device's own.
Outcome DeviceBlock(int result)
{
    Outcome outcome{result};
    outcome.insert(outcome.end(), kDeviceNetwork.begin(), kDeviceNetwork.end());
    return outcome;
}

// Starts with a comma, so the text can follow a command word directly: "<1R,RNET" plus this plus
// ">" is a complete reply.
std::string Joined(const std::array<int, 18>& values)
{
    std::string text;
    for (int value : values)
        text += "," + std::to_string(value);
    return text;
}

// Flattens two counts and two lists of varying length by writing each list's size before its
// items. The reply <GCMG,2,1,5,6,7> gives 0, 2, 1, then 2, 5, 6 for the first list and 1, 7 for
// the second. With <GCMG,9,9,5> the counts stay 9 and 9, but the lists hold only what arrived: 1,
// 5 and then 0.
Outcome CardInfo(M& m)
{
    int countA = kUntouched, countB = kUntouched;
    // One marker item in each list tells a list left alone (size 1, kUntouched) from one that was
    // emptied (size 0).
    std::vector<int> a{kUntouched}, b{kUntouched};
    // Only 176 shows up in the frame, <GCMG,176>; the two nines before it leave no trace there.
    int result = m.GetCardInfo(9, 9, 176, countA, countB, a, b);
    Outcome outcome{result, countA, countB, static_cast<int>(a.size())};
    outcome.insert(outcome.end(), a.begin(), a.end());
    outcome.push_back(static_cast<int>(b.size()));
    outcome.insert(outcome.end(), b.begin(), b.end());
    return outcome;
}

class DeviceCommands : public CommandSetTest {};

TEST_F(DeviceCommands, EveryMethodFrameResultAndOuts)
{
    ConnectTcp();
    // Has to be kept in step with newNetworkText, which is the same block in decimal: 0x51 here is
    // 81 there. The WNET lambdas capture the array by reference, which works because RunRows
    // finishes while it is still in scope.
    const int newNetwork[18] = {0, 0x1C, 0x2A, 0x30, 0x40, 0x51, 10, 0, 0, 7, 255, 0, 0, 0, 10, 0, 0, 1};
    const std::string newNetworkText = ",0,28,42,48,64,81,10,0,0,7,255,0,0,0,10,0,0,1";
    // The order of the rows matters, because they share one device and its state carries over.
    // GCOM has to read 7 before SCOM stores 3, and GBYP has to read 9600, 2, 1 before SBYP stores
    // its own values.
    const std::vector<MethodRow> rows = {
        // Identity and health (rule V): the model code 1408 from the device.
        {"RQZT", "", [](M& m) { return Outcome{m.ReadModelCode(kFixed, 1)}; }, {"<RQZT>"}, {1408}},
        {"RQZT on link", "",
         [](M& m) { return Outcome{m.ReadModelCodeOnLink(kFixed, 1, m.GetNetworkLink())}; }, {"<RQZT>"}, {1408}},
        {"RQZT RTNS passes as the cleared value", "<RQZT,RTNS>",
         [](M& m) { return Outcome{m.ReadModelCode(kFixed, 1)}; }, {"<RQZT>"}, {0}},
        {"RDFN", "", [](M& m) { return Outcome{m.ReadDeviceInfo(kFixed, 1)}; }, {"<RDFN,186>"},
         {static_cast<int>(0xBA000001u)}},
        {"RDFN on link", "",
         [](M& m) { return Outcome{m.ReadDeviceInfoOnLink(kFixed, 1, m.GetNetworkLink())}; }, {"<RDFN,192>"},
         {static_cast<int>(0xBA000001u)}},
        {"GSTA", "<GSTA,256>", [](M& m) { return Outcome{m.GetDeviceStatus(kFixed, 1)}; }, {"<GSTA>"}, {256}},
        {"RCOD", "",
         [](M& m) {
             int code[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
             int r = m.ReadDeviceCode(kFixed, 1, code);
             return Outcome{r, code[0], code[1], code[2], code[3]};
         },
         {"<RCOD>"}, {0, 1, 4, 0, 8}},
        {"RCOD error leaves the record", "<RCOD,RTER,3>",
         [](M& m) {
             // RTER is an error reply, so besides the -1 all four values must still hold the
             // marker.
             int code[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
             int r = m.ReadDeviceCode(kFixed, 1, code);
             return Outcome{r, code[0], code[1], code[2], code[3]};
         },
         {"<RCOD>"}, {-1, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"UDPS", "", [](M& m) { return Outcome{m.SetUdpMode(kFixed, 1)}; }, {"<UDPS>"}, {1}},
        {"UDPS with two values", "<UDPS,1,2>", [](M& m) { return Outcome{m.SetUdpMode(kFixed, 1)}; }, {"<UDPS>"},
         {-1}},
        {"UDPS RTNS", "<UDPS,RTNS>", [](M& m) { return Outcome{m.SetUdpMode(kFixed, 1)}; }, {"<UDPS>"}, {-1}},
        // Serial settings (fixed, rule F).
        {"GCOM", "",
         [](M& m) {
             int rate = kUntouched;
             int r = m.GetComRate(rate);
             return Outcome{r, rate};
         },
         {"<GCOM>"}, {0, 7}},
        {"SCOM", "", [](M& m) { return Outcome{m.SetComRate(3)}; }, {"<SCOM,3>"}, {0}},
        {"SCOM RTNS is success under F", "<SCOM,RTNS>", [](M& m) { return Outcome{m.SetComRate(3)}; },
         {"<SCOM,3>"}, {0}},
        // Network settings: exactly 18 values.
        {"RNET", "", [](M& m) { return ReadBlock(m, &M::ReadNetworkSettings, kFixed, 1); }, {"<RNET>"},
         DeviceBlock(0)},
        {"RNET with 17 values", "<RNET,0,28,42,48,64,80,192,168,1,100,255,255,255,0,192,168,1>",
         [](M& m) { return ReadBlock(m, &M::ReadNetworkSettings, kFixed, 1); }, {"<RNET>"}, Untouched18(-1)},
        {"RNET of a preview card", "<1R,RNET" + Joined(kDeviceNetwork) + ">",
         [](M& m) {
             // The first argument is a marker that must not influence the frame: the address 1R
             // comes from the 6 and the 1 alone.
             int block[18];
             std::fill(std::begin(block), std::end(block), kUntouched);
             int r = m.ReadCardNetworkSettings(kUntouched, 6, 1, block);
             return WithBlock(r, block);
         },
         {"<1R,RNET>"}, DeviceBlock(0)},
        {"WNET", "", [&](M& m) { return Outcome{m.WriteNetworkSettings(kFixed, 1, newNetwork)}; },
         {"<WNET" + newNetworkText + ">"}, {0}},
        {"WNET of an IP input card", "",
         [&](M& m) { return Outcome{m.WriteCardNetworkSettings(kUntouched, 4, 3, newNetwork)}; },
         {"<3P,WNET" + newNetworkText + ">"}, {0}},
        {"WNET refused", "<WNET,RTNS>", [&](M& m) { return Outcome{m.WriteNetworkSettings(kFixed, 1, newNetwork)}; },
         {"<WNET" + newNetworkText + ">"}, {-1}},
        // Chassis and cards.
        {"GBMG", "<GBMG,656640,2,5>",
         [](M& m) {
             // The code comes out as the first reply value divided by 256: 656640 / 256 = 2565.
             // The reply holds three values, so the optional fourth out stays as it was.
             int code = kUntouched, a = kUntouched, b = kUntouched, fourth = kUntouched;
             int r = m.GetChassisInfo(code, a, b, &fourth);
             return Outcome{r, code, a, b, fourth};
         },
         {"<GBMG>"}, {0, 2565, 2, 5, kUntouched}},
        {"GBMG Ex", "<GBMG,656640,2,5,1,3>",
         [](M& m) {
             // The outs are not in reply order: the third value, 5, is delivered before the
             // second, 2. Swapping these two arguments would go unnoticed by the compiler, as all
             // are ints.
             int code = kUntouched, v3 = kUntouched, v2 = kUntouched, v4 = kUntouched, v5 = kUntouched;
             int r = m.GetChassisInfoEx(code, v3, v2, v4, v5);
             return Outcome{r, code, v3, v2, v4, v5};
         },
         {"<GBMG>"}, {0, 2565, 5, 2, 1, 3}},
        {"RSMG", "<RSMG,3,1,2>",
         [](M& m) {
             // The first reply value repeats the slot asked for, 3, and is not delivered; type and
             // value are the 1 and 2 after it.
             int type = kUntouched, value = kUntouched;
             int r = m.ReadSlotInfo(3, type, value);
             return Outcome{r, type, value};
         },
         {"<RSMG,3>"}, {0, 1, 2}},
        {"RSMG Ex", "<RSMG,3,1,2,9>",
         [](M& m) {
             // As in the shorter form the slot number is skipped, and the last reply value, 9,
             // arrives in the extra out.
             int type = kUntouched, v3 = kUntouched, v4 = kUntouched;
             int r = m.ReadSlotInfoEx(3, type, v3, v4);
             return Outcome{r, type, v3, v4};
         },
         {"<RSMG,3>"}, {0, 1, 2, 9}},
        {"GCMG", "<GCMG,2,1,5,6,7>", CardInfo, {"<GCMG,176>"}, {0, 2, 1, 2, 5, 6, 1, 7}},
        {"GCMG counts beyond the reply", "<GCMG,9,9,5>", CardInfo, {"<GCMG,176>"}, {0, 9, 9, 1, 5, 0}},
        {"GCMG failed", "<GCMG,RTER,1>", CardInfo, {"<GCMG,176>"},
         {-1, kUntouched, kUntouched, 1, kUntouched, 1, kUntouched}},
        {"GCTP", "<3X,GCTP,6>",
         [](M& m) {
             int type = kUntouched;
             int r = m.GetCardType(3, 2, type);
             return Outcome{r, type};
         },
         {"<3X,GCTP>"}, {0, 6}},
        {"RDID", "", [](M& m) { return Outcome{m.ReadCardId(2, 4)}; }, {"<2P,RDID>"}, {0x7011}},
        {"RDID of a missing card", "", [](M& m) { return Outcome{m.ReadCardId(9, 4)}; }, {"<9P,RDID>"}, {-1}},
        {"GVER", "",
         [](M& m) {
             // The third out is expected as 0, not kUntouched, so the method writes all three.
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetCardVersion(1, 5, a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<1Q,GVER>"}, {0, 0x105, 0x203, 0}},
        {"GFWD", "",
         [](M& m) {
             int a = kUntouched, b = kUntouched;
             int r = m.GetFirmwareDate(1, 5, a, b);
             return Outcome{r, a, b};
         },
         {"<1Q,GFWD>"}, {0, 2023, 612}},
        {"GRDY", "", [](M& m) { return Outcome{m.GetReadyState(1, 5)}; }, {"<1Q,GRDY>"}, {1}},
        {"GRUN", "", [](M& m) { return Outcome{m.GetRunState(1, 5)}; }, {"<1Q,GRUN>"}, {1}},
        {"GTMP", "", [](M& m) { return Outcome{m.GetTemperature(1, 5)}; }, {"<1Q,GTMP,0>"}, {415}},
        {"GTMP failed", "<1Q,GTMP,RTER,1>", [](M& m) { return Outcome{m.GetTemperature(1, 5)}; }, {"<1Q,GTMP,0>"},
         {-1}},
        {"GYNC of a card", "", [](M& m) { return Outcome{m.GetSyncState(1, 5)}; }, {"<1Q,GYNC,0>"}, {1}},
        // Feature probes: only 1 means supported; the scene probe wants 2.
        {"GFNS supported", "", [](M& m) { return Outcome{m.GetFeature(3, 2, 513)}; }, {"<3X,GFNS,513>"}, {0}},
        {"GFNS answered 2", "<3X,GFNS,513,2>", [](M& m) { return Outcome{m.GetFeature(3, 2, 513)}; },
         {"<3X,GFNS,513>"}, {-2}},
        {"GFNS failed", "<3X,GFNS,RTER,2>", [](M& m) { return Outcome{m.GetFeature(3, 2, 513)}; },
         {"<3X,GFNS,513>"}, {0x10000}},
        {"GFNS 256 answered 2", "<GFNS,256,2>", [](M& m) { return Outcome{m.ProbeSceneFeature(kFixed, 1)}; },
         {"<GFNS,256>"}, {0}},
        {"GFNS 256 answered 1", "<GFNS,256,1>", [](M& m) { return Outcome{m.ProbeSceneFeature(kFixed, 1)}; },
         {"<GFNS,256>"}, {0xFE}},
        {"GFNS 256 unanswered", "<GFNS,RTER,1>", [](M& m) { return Outcome{m.ProbeSceneFeature(kFixed, 1)}; },
         {"<GFNS,256>"}, {0xFF}},
        // Resets (rule N).
        {"RSTF", "", [](M& m) { return Outcome{m.ResetPort(1, 3)}; }, {"<1Y,RSTF>"}, {0}},
        {"RSTF RTNS", "<1Y,RSTF,RTNS>", [](M& m) { return Outcome{m.ResetPort(1, 3)}; }, {"<1Y,RSTF>"}, {-1}},
        // The processor's own serial port.
        {"GBYP", "",
         [](M& m) {
             // These are the settings the device starts with, so this row has to stay ahead of the
             // SBYP rows.
             int a = kUntouched, b = kUntouched, c = kUntouched;
             int r = m.GetBypassPortSettings(a, b, c);
             return Outcome{r, a, b, c};
         },
         {"<GBYP>"}, {0, 9600, 2, 1}},
        {"SBYP", "", [](M& m) { return Outcome{m.SetBypassPort(115200, 1, 2, 8)}; }, {"<SBYP,115200,1,2,8>"}, {0}},
        {"SBYP refused", "", [](M& m) { return Outcome{m.SetBypassPort(300, 1, 2, 8)}; }, {"<SBYP,300,1,2,8>"},
         {-1}},
        {"WBYP", "", [](M& m) { return Outcome{m.SendBypassData(1, L"A5 01 FF")}; }, {"<WBYP,1,A5 01 FF>"}, {0}},
    };
    RunRows(rows);

    // Looks at the device itself, since a matching frame and result do not show that a setting was
    // stored.
    emulator::DeviceState state = m_device.State();
    EXPECT_EQ(3, state.comRate);
    // The refused rate of 300 is sent after 115200, so this also shows that the refusal left the
    // stored settings alone.
    EXPECT_EQ((std::array<int, 4>{115200, 1, 2, 8}), state.bypassPort);
    EXPECT_EQ((std::vector<std::string>{"A5 01 FF"}), state.bypassData);
    // Index 6 is the first value that differs clearly between the blocks: 192 in the old one, 10
    // in the new. A written block is looked for in networkAfterRestart, apart from the current
    // one.
    EXPECT_EQ(10, state.networkAfterRestart[6]);
    EXPECT_EQ(10, state.chassis.cards[3].network[6]);  // the IP input card in slot 4
    // Two RSTF rows ran, but the one with the scripted RTNS must not count: a scripted reply takes
    // the place of the device's own handling.
    EXPECT_EQ(1, state.resets);
}

// The device listens but ConnectTcp is never called, so each method must report its failure value
// without sending.
TEST_F(DeviceCommands, WithoutLinkNothingIsSent)
{
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    int code[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    int rate = kUntouched;
    EXPECT_EQ(-1, Manager()->ReadModelCode(kFixed, 1));                // V
    EXPECT_EQ(-1, Manager()->ReadDeviceCode(kFixed, 1, code));         // F
    EXPECT_EQ(-1, Manager()->GetComRate(rate));
    EXPECT_EQ(-1, Manager()->ResetPort(1, 3));                         // N
    // The probes return the same values here as for an error reply in the table above, 0x10000 and
    // 0xFF, so a caller cannot tell the two cases apart by the result.
    EXPECT_EQ(0x10000, Manager()->GetFeature(3, 2, 513));
    EXPECT_EQ(0xFF, Manager()->ProbeSceneFeature(kFixed, 1));
    EXPECT_EQ(kUntouched, code[0]);
    EXPECT_EQ(kUntouched, rate);
    // Asked of the device rather than the manager: nothing may have arrived there.
    EXPECT_TRUE(m_device.Requests().empty());
}

} // namespace
