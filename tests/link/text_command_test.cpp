// Tests of the text command layer against the emulated processor: frames
// made of plain texts, the six reply classes, feature probes answered 0, 1
// and 2, the fixed GBK reply texts, and the typed reads, set commands and
// probes built on them.
#include "link/AbstractCommandManager.h"
#include "link/CommandHandleToUI.h"
#include "link/CommandOnlySet.h"
#include "link/CommandSupportFunction.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using emulator::Misbehaviour;
using linktest::LinkTest;
using Texts = std::vector<std::string>;

namespace {

// Drives one exchange from both ends: a word, an address and arguments go in, and the tests check
// the request the device saw and what the answer was turned into. Ask covers the lower half,
// sending first because classifying needs the send's result. The later tests go through the
// reading, setting and probing singletons, which reduce an answer to values, a flag or nothing. A
// test that wants an answer calls ConnectTcp first, and a scripted reply has to be in place before
// the request it answers.
class TextCommandLayer : public LinkTest {
protected:
    // Sends and classifies, as every caller of the layer does.
    CAbstractCommandManager::ClassifiedReply Ask(const std::string& word, const std::string& address, Texts args,
                                                 bool relaxed = false)
    {
        CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
        CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, address);
        // ClassifyReply takes no address of its own, so the one carried in the send result has to
        // be the one asked for.
        EXPECT_EQ(address, sent.get<1>());
        return layer.ClassifyReply(sent, word, relaxed);
    }
};

// One exchange and its outcome. The fields are what is left of the reply once address and word are
// taken off: "<3Y,RSTN,0,50>" leaves "0" and "50". They stay empty for every class but 0.
struct ClassRow {
    const char* word;
    const char* address;
    Texts args;
    std::string reply;  // scripted; empty: the emulator's own answer
    bool relaxed;
    const char* frame;
    int replyClass;
    Texts fields;
};

TEST_F(TextCommandLayer, FramesAndReplyClasses)
{
    ConnectTcp();
    // The same word in a reply can mean different things by its place. A bare "<RTNS>" is class 2,
    // but after the address and word it is class 3, and with relaxed set it is plain data, class
    // 0. RTOK is class 5 when it stands alone, yet an ordinary field after "1,2". For GFNS the
    // last field decides: 1 and 2 give class 4, 0 and 10 give class 3, so "10" must not pass for a
    // 1.
    const ClassRow rows[] = {
        {"RSTN", "3Y", {"0"}, "<3Y,RSTN,0,50>", false, "<3Y,RSTN,0>", 0, {"0", "50"}},
        {"RSTN", "3Y", {"0"}, "<3Y,RSTN,0,50>\r\n", false, "<3Y,RSTN,0>", 0, {"0", "50"}},
        {"RSTN", "", {}, "<RTNS>", false, "<RSTN>", 2, {}},
        {"GTLQ", "", {"1A"}, "<RTOK>", false, "<GTLQ,1A>", 5, {}},
        {"WSTN", "3Y", {"0", "", "50"}, "<3Y,WSTN,RTOK>", false, "<3Y,WSTN,0,,50>", 5, {}},
        {"WSTN", "3Y", {"0"}, "<3Y,WSTN,RTER>", false, "<3Y,WSTN,0>", 3, {}},
        {"WSTN", "3Y", {"0"}, "<3Y,WSTN,RTNS>", false, "<3Y,WSTN,0>", 3, {}},
        {"GFNS", "2X", {"774"}, "<2X,GFNS,774,1>", false, "<2X,GFNS,774>", 4, {}},
        {"GFNS", "2X", {"774"}, "<2X,GFNS,774,2>", false, "<2X,GFNS,774>", 4, {}},
        {"GFNS", "2X", {"774"}, "<2X,GFNS,774,0>", false, "<2X,GFNS,774>", 3, {}},
        {"GFNS", "2X", {"774"}, "<2X,GFNS,774,10>", false, "<2X,GFNS,774>", 3, {}},
        {"RSTN", "3Y", {}, "<3Y,RSTN,1,2,RTOK>", false, "<3Y,RSTN>", 0, {"1", "2", "RTOK"}},
        {"G3DM", "2X", {}, "<2X,G3DM,RTNS>", true, "<2X,G3DM>", 0, {"RTNS"}},
        {"RCMS", "2X", {}, "<2X,RCMS>", false, "<2X,RCMS>", 0, {}},
        // A frame for another word is stale: dropped, the reply is the next.
        {"RCMS", "2X", {}, "<2X,ABCD,1><2X,RCMS,5>", false, "<2X,RCMS>", 0, {"5"}},
        {"WCMS", "1.2X", {"1"}, "<1.2X,WCMS,RTOK>", false, "<1.2X,WCMS,1>", 5, {}},
    };
    for (const ClassRow& row : rows) {
        SCOPED_TRACE(std::string(row.frame) + " answered " + row.reply);
        // A scripted reply serves a single request, so each row sets its own just before asking.
        m_device.Misbehave(row.word, Misbehaviour().Reply(row.reply));
        CAbstractCommandManager::ClassifiedReply reply = Ask(row.word, row.address, row.args, row.relaxed);
        // An empty address leaves out its place and comma, as in "<RSTN>", while an empty argument
        // keeps its comma, as in "0,,50".
        EXPECT_EQ(row.frame, LastRequest());
        EXPECT_EQ(row.replyClass, reply.get<0>());
        EXPECT_EQ(row.fields, reply.get<1>());
    }
}

TEST_F(TextCommandLayer, NoLinkIsClassOne)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    // ConnectTcp is not called here, so the send fails; its result must still be fit to classify.
    CAbstractCommandManager::SendResult sent = layer.SendCommand({"1"}, "RSTN", "3Y");
    EXPECT_FALSE(sent.get<0>());
    EXPECT_EQ(1, layer.ClassifyReply(sent, "RSTN", false).get<0>());
    EXPECT_FALSE(CCommandHandleToUI::Instance().ReadValues<1>("3Y", "RSTN", {}));
    EXPECT_FALSE(CCommandOnlySet::Instance().SetValues({"1"}, "WCMS", "3Y"));
    EXPECT_FALSE(CCommandSupportFunction::Instance().IsFeatureSupported("774", "2X"));
}

// Probes answered by the emulator's own feature flags: 0 absent, 1 and 2 present.
TEST_F(TextCommandLayer, FeatureProbesAgainstTheDevice)
{
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        state.portFeatures["2X"][774] = 1;
        state.portFeatures["3X"][774] = 2;
        state.portFeatures["4X"][774] = 0;
    });
    CCommandSupportFunction& probes = CCommandSupportFunction::Instance();
    EXPECT_TRUE(probes.IsFeatureSupported("774", "2X"));
    EXPECT_EQ("<2X,GFNS,774>", LastRequest());
    EXPECT_TRUE(probes.IsFeatureSupported("774", "3X"));
    EXPECT_FALSE(probes.IsFeatureSupported("774", "4X"));
    // The general form names the probe word itself and must agree with the GFNS shortcut above.
    EXPECT_TRUE(probes.IsSupported("GFNS", "774", "2X"));
    // Without the repeated address the answer is data, not a probe answer.
    m_device.Misbehave("GFNS", Misbehaviour().Reply("<GFNS,774,1>"));
    EXPECT_FALSE(probes.IsFeatureSupported("774", ""));
}

TEST_F(TextCommandLayer, TypedReadsAndSetCommands)
{
    ConnectTcp();
    CCommandHandleToUI& reads = CCommandHandleToUI::Instance();

    // GTLQ repeats its argument before the count: two fields.
    m_device.Modify([](emulator::DeviceState& state) { state.subtitleSegmentCounts["1A"] = 3; });
    // The template argument is the exact number of fields wanted: "1A,3" fits two, while "1A,3,4"
    // below yields nothing rather than its first two.
    boost::optional<boost::any> two = reads.ReadValues<2>("", "GTLQ", {"1A"});
    ASSERT_TRUE(two);
    EXPECT_EQ((Texts{"1A", "3"}), boost::any_cast<Texts>(*two));
    EXPECT_EQ("<GTLQ,1A>", LastRequest());
    m_device.Misbehave("GTLQ", Misbehaviour().Reply("<GTLQ,1A,3,4>"));
    EXPECT_FALSE(reads.ReadValues<2>("", "GTLQ", {"1A"}));
    m_device.Misbehave("RO3D", Misbehaviour().Reply("<2X,RO3D,RTNS>"));
    // RTNS would fit the wanted count of one, so the refusal has to be caught by its class and not
    // by counting.
    EXPECT_FALSE(reads.ReadValues<1>("2X", "RO3D", {}));

    // Unsigned lists: every field a number, or nothing.
    m_device.Misbehave("G3DM", Misbehaviour().Reply("<2X,G3DM,1,2>"));
    boost::optional<std::vector<uint32_t>> numbers = reads.ReadValuesUnsigned("2X", "G3DM", {}, true);
    ASSERT_TRUE(numbers);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), *numbers);
    m_device.Misbehave("G3DM", Misbehaviour().Reply("<2X,G3DM,RTNS>"));
    EXPECT_FALSE(reads.ReadValuesUnsigned("2X", "G3DM", {}, true));
    // A refusal must give no list with the last flag either way.
    m_device.Misbehave("G3DM", Misbehaviour().Reply("<2X,G3DM,RTNS>"));
    EXPECT_FALSE(reads.ReadValuesUnsigned("2X", "G3DM", {}, false));
    // Each reply spoils its first field and keeps a good 1 after it, so one bad field voids the
    // whole list. The cases are a leading space, a fraction, an empty field and 4294967296, one
    // more than 32 bits can hold.
    for (const char* reply : {"<2X,G3DM, 5,1>", "<2X,G3DM,1.5,1>", "<2X,G3DM,,1>", "<2X,G3DM,4294967296,1>"}) {
        m_device.Misbehave("G3DM", Misbehaviour().Reply(reply));
        EXPECT_FALSE(reads.ReadValuesUnsigned("2X", "G3DM", {}, true)) << reply;
    }

    // Set commands count only an acknowledgement.
    CCommandOnlySet& sets = CCommandOnlySet::Instance();
    // Nothing is scripted here, so the emulator itself acknowledges.
    EXPECT_TRUE(sets.SetValues({"1"}, "WCMS", "3Y"));
    EXPECT_EQ("<3Y,WCMS,1>", LastRequest());
    // RTOK between other fields is data, not an acknowledgement.
    m_device.Misbehave("WCMS", Misbehaviour().Reply("<3Y,WCMS,1,RTOK,0>"));
    EXPECT_FALSE(sets.SetValues({"1"}, "WCMS", "3Y"));
    m_device.Misbehave("WCMS", Misbehaviour().Reply("<3Y,WCMS,RTER,2>"));
    EXPECT_FALSE(sets.SetValues({"1"}, "WCMS", "3Y"));
}

// The texts the colour-parameter dialog builds its messages from, in GBK.
TEST(TextCommandReplyTexts, FixedGbkTexts)
{
    // Converts to code page 936 explicitly, so the expected bytes don't depend on the system's own
    // code page.
    auto gbk = [](const wchar_t* text) { return apptest::Ansi(text, 936); };
    CAbstractCommandManager::ReplyTexts expected = {
        {"SUCCESS", gbk(L"成功!")},
        {"FAIL", gbk(L"失败!")},
        {"GFNS,816", gbk(L"色差调试")},
        {"WCMS", gbk(L"使能颜色参数设置")},
        {"NETWORK_ERROR", gbk(L"网络错误!")},
        {"WSTN", gbk(L"设置饱和度")},
        {"WHUE", gbk(L"设置色调")},
        {"WCTP", gbk(L"设置色调")},
    };
    // Compares the whole collection, so an added or missing key fails as well as a changed text.
    // WHUE and WCTP share one text.
    EXPECT_EQ(expected, CAbstractCommandManager::Instance().GetReplyTexts());
}

} // namespace
