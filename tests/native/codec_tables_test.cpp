// Table tests of the link's Windows-header-free codecs, built natively
// under the sanitizers: request frames, reply status words and values, the
// reply assembler, the text-command frames, the ready-text frames, stored-file scrambling and the
// timing record's wire order and validity.
#include "app/FileScrambling.h"
#include "link/DeviceFrames.h"
#include "link/RawFrames.h"
#include "link/ReplyAssembler.h"
#include "link/TextCommandFrames.h"
#include "link/TimingRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace devicelink;

namespace {

struct HeadRow {
    int frameType;
    uint32_t address;
    HeadTypes types;
    const char* frame;
};

TEST(NativeFrameBuilder, HeadsByFrameTypeAndAddress)
{
    const HeadRow rows[] = {
        {1, 22530, HeadTypes::UpTo8, "<GETR>"},
        {2, 3, HeadTypes::UpTo8, "<3X,GETR>"},
        {2, 0x20003, HeadTypes::UpTo8, "<3.2X,GETR>"},
        {2, 0x1000003, HeadTypes::UpTo8, "<16777219X,GETR>"},  // bits 24 and up only: whole
        {3, 0x20003, HeadTypes::UpTo8, "<131075Y,GETR>"},      // only type 2 splits
        {4, 2, HeadTypes::UpTo8, "<2P,GETR>"},
        {5, 2, HeadTypes::UpTo8, "<2Q,GETR>"},
        {6, 2, HeadTypes::UpTo8, "<2R,GETR>"},
        {7, 2, HeadTypes::UpTo8, "<2T,GETR>"},
        {8, 2, HeadTypes::UpTo8, "<2G,GETR>"},
        {9, 2, HeadTypes::UpTo8, "<2,GETR>"},
        {8, 2, HeadTypes::UpTo7, "<2,GETR>"},
        {7, 2, HeadTypes::UpTo6, "<2,GETR>"},
        {4, 2, HeadTypes::Types1236, "<2,GETR>"},
        {6, 2, HeadTypes::Types1236, "<2R,GETR>"},
        {0, 0xFFFFFFFF, HeadTypes::UpTo8, "<-1,GETR>"},
    };
    for (const HeadRow& row : rows) {
        char buffer[kNumericBufferSize] = {};
        FrameBuilder frame(buffer, sizeof buffer);
        frame.Head(row.frameType, row.address, "GETR", row.types).Close();
        EXPECT_EQ(row.frame, frame.Frame()) << row.frameType << " " << row.address;
        EXPECT_EQ(std::strlen(buffer), frame.Length());
    }
}

TEST(NativeFrameBuilder, ParameterRules)
{
    struct Row {
        const char* word;
        ParameterRule rule;
        uint32_t value;
        const char* frame;
    } rows[] = {
        {"SWCH", ParameterRule::SplitExceptCountedWords, 0x10004, "<SWCH,4.1>"},
        {"SLGR", ParameterRule::SplitExceptCountedWords, 0x10004, "<SLGR,65540>"},
        {"WCN3", ParameterRule::SplitExceptCountedWords, 0x10004, "<WCN3,65540>"},
        {"WEDI", ParameterRule::SplitExceptWedi, 0x10004, "<WEDI,65540>"},
        {"SLGR", ParameterRule::SplitExceptWedi, 0x10004, "<SLGR,4.1>"},
        {"SWCH", ParameterRule::Plain, 0x10004, "<SWCH,65540>"},
        {"SWCH", ParameterRule::SplitExceptCountedWords, 0xFFFFFFFF, "<SWCH,65535.65535>"},
        {"SWCH", ParameterRule::Plain, 0xFFFFFFFF, "<SWCH,-1>"},
        {"SWCH", ParameterRule::SplitExceptCountedWords, 0x1000000, "<SWCH,16777216>"},
    };
    for (const Row& row : rows) {
        char buffer[kNumericBufferSize] = {};
        FrameBuilder frame(buffer, sizeof buffer);
        frame.Head(1, 0, row.word, HeadTypes::UpTo8).Numbers(&row.value, 1, row.word, row.rule).Close();
        EXPECT_EQ(row.frame, frame.Frame()) << row.word << " " << row.value;
    }
}

// A frame that would not fit stops before the buffer's end, keeps the
// terminating zero and says so; nothing after it is written.
TEST(NativeFrameBuilder, TooLongFramesAreRefusedNotOverrun)
{
    for (size_t size = 1; size <= 24; ++size) {
        std::vector<char> buffer(size + 4, '#');
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), '\0');
        FrameBuilder frame(buffer.data(), size);
        frame.Head(2, 0x20003, "GETR", HeadTypes::UpTo8).Text("abcdef").Close();
        EXPECT_EQ(size > 18, frame.Fits()) << size;
        EXPECT_LT(frame.Length(), size);
        EXPECT_EQ('\0', buffer[size - 1]);
        EXPECT_EQ(std::string(4, '#'), std::string(buffer.end() - 4, buffer.end()));
    }
}

struct ReplyRow {
    const char* reply;
    const char* word;
    int result;
    std::vector<uint32_t> values;
};

TEST(NativeReplies, NumericStatusWordsAndValues)
{
    const ReplyRow rows[] = {
        {"<1X,GETR,1920,1080,60>", "GETR", 3, {1920, 1080, 60}},
        {"<GSTA,256>", "GSTA", 1, {256}},
        {"<SWCH,RTOK>", "SWCH", kReplyOk, {}},
        {"<SWCH,RTNS>", "SWCH", kReplyNotSupported, {}},
        {"<SWCH,RTER,5>", "SWCH", kReplyDeviceError, {5}},
        {"<SWCH,RTER>", "SWCH", kLinkFailure, {}},
        {"<SWCH,RTER,5", "SWCH", kLinkFailure, {}},
        {"<1X,GFNS,12A,3.2,7>", "GFNS", 3, {0xA000C, 0x20003, 7}},
        {"<1X,GFNS,7,3.2>", "GFNS", 2, {7, 3}},  // the last field reads plain
        {"<1X,GFNS,1.25,1.05,12B,x>", "GFNS", 4, {0x190001, 0x50001, 0xB000C, 0}},
        {"<GCMG,>", "GCMG", 1, {0}},
        // Status words count anywhere in the frame that carries the word,
        // never in a stale frame read with it.
        {"<SWCH,1,RTOK,2>", "SWCH", kReplyOk, {}},
        {"<1X,SWCH,RTOK><9X,GETR,30,2>", "GETR", 2, {30, 2}},
        {"<1X,GFNS,RTER,7><9X,GETR,30>", "GETR", 1, {30}},
        {"<9X,GETR,30><1X,SWCH,RTER,3>", "GETR", 1, {30}},
    };
    for (const ReplyRow& row : rows) {
        uint32_t values[8] = {};
        int result = ParseNumericReply(row.reply, row.word, values, 8, false);
        EXPECT_EQ(row.result, result) << row.reply;
        for (size_t i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(row.values[i], values[i]) << row.reply << " value " << i;
    }
    // Never more values than the caller has room for.
    uint32_t two[3] = {0, 0, 0xDEAD};
    EXPECT_EQ(2, ParseNumericReply("<GETR,1,2,3,4>", "GETR", two, 2, false));
    EXPECT_EQ(0xDEADu, two[2]);
}

TEST(NativeReplies, ByteAndTextFieldReplies)
{
    unsigned char bytes[16] = {};
    EXPECT_EQ(kReplyNolk, ParseByteReply("<WIIP,NOLK>", "WIIP", bytes, sizeof bytes));
    EXPECT_EQ(kReplyNopw, ParseByteReply("<WIIP,NOPW>", "WIIP", bytes, sizeof bytes));
    EXPECT_EQ(kReplyOk, ParseByteReply("<WIIP,RTOK>", "WIIP", bytes, sizeof bytes));

    TextSlot slots[8] = {};
    ASSERT_EQ(4, ParseTextFieldReply("<GOPS,2,A,5B,7>", "GOPS", slots, 8));
    EXPECT_STREQ("2", slots[0]);
    EXPECT_STREQ("65536", slots[1]);  // "A" carries no number
    EXPECT_STREQ("131077", slots[2]);
    EXPECT_STREQ("7", slots[3]);
    // A field longer than a slot is cut, never written past it.
    std::string longField = "<OVIP," + std::string(40, 'x') + ">";
    ASSERT_EQ(1, ParseTextFieldReply(longField, "OVIP", slots, 8));
    EXPECT_EQ(31u, std::strlen(slots[0]));
}

// Feeds the pieces in order; the assembled reply, or "more" / "overflow".
std::string Assemble(ReplyShape shape, const std::vector<std::string>& pieces, const char* word,
                     size_t capacity = 2047)
{
    std::vector<char> buffer(capacity + 1, '\0');
    ReplyAssembler::Rules rules;
    rules.head = {"1X", word ? std::string_view(word) : std::string_view()};
    ReplyAssembler assembler(shape, buffer.data(), capacity, rules);
    for (const std::string& piece : pieces) {
        switch (assembler.Feed(piece.data(), piece.size())) {
        case ReplyAssembler::Progress::Complete: return std::string(buffer.data(), assembler.Length());
        case ReplyAssembler::Progress::Overflow: return "overflow";
        case ReplyAssembler::Progress::More: break;
        }
    }
    return "more";
}

TEST(NativeReplyAssembler, AsciiBinaryAndRaw)
{
    EXPECT_EQ("<1X,GETR,1920,1080,60>", Assemble(ReplyShape::Ascii, {"<1X,GE", "TR,1920,1080,60>"}, "GETR"));
    EXPECT_EQ("<1X,GETR,1>", Assemble(ReplyShape::Ascii, {"zz>\r\n<1X,GETR,1>"}, "GETR"));
    EXPECT_EQ("<1X,GETR,2>", Assemble(ReplyShape::Ascii, {"<1X,GSTA,1>", "<1X,GETR,2>"}, "GETR"));
    EXPECT_EQ("<1X,GSTA,1>", Assemble(ReplyShape::Ascii, {"<1X,GSTA,1><1X,GETR,2>"}, nullptr));
    EXPECT_EQ("<1X,RAWW,\"5\"a>b<c>", Assemble(ReplyShape::Ascii, {"<1X,RAWW,\"5\"a>b<c>"}, "RAWW"));
    EXPECT_EQ("more", Assemble(ReplyShape::Ascii, {"<1X,GETR,1"}, "GETR"));
    EXPECT_EQ("overflow", Assemble(ReplyShape::Ascii, {"<1X,GETR,12345678"}, "GETR", 8));
    // A count past the buffer ends the exchange when the buffer is full, not
    // before: a stale frame may announce it, and the reply run into it fits.
    EXPECT_EQ("more", Assemble(ReplyShape::Ascii, {"<1X,RAWW,\"99999\"abc"}, "RAWW", 64));
    EXPECT_EQ("overflow", Assemble(ReplyShape::Ascii, {"<1X,RAWW,\"99999\"abc", std::string(64, 'x')}, "RAWW", 64));

    std::string binary = std::string("<\xC3\x01\x02\x03\x04\x05", 7) + '\x90' + '\x01';
    binary += std::string(0x90 + 256 + 11 - binary.size() - 1, '>');
    binary += '>';
    ASSERT_EQ(411u, binary.size());
    EXPECT_EQ(binary, Assemble(ReplyShape::Binary, {"xy" + binary.substr(0, 5), binary.substr(5)}, nullptr));
    EXPECT_EQ(411u, BinaryFrameLength(0x90, 0x01));
    EXPECT_EQ(11u + 0x0F * 256 + 0xFF, BinaryFrameLength(0xFF, 0xFF));  // only the low 4 bits of byte 8

    EXPECT_EQ(ReplyShape::Binary, ShapeOfRequest("<\xC3", 2));
    EXPECT_EQ(ReplyShape::Ascii, ShapeOfRequest("<G", 2));
    EXPECT_EQ(ReplyShape::Raw, ShapeOfRequest("AT", 2));
    EXPECT_EQ(ReplyShape::Raw, ShapeOfRequest("", 0));
    EXPECT_EQ("OK", Assemble(ReplyShape::Raw, {"x", "OK"}, nullptr));  // a one-byte read is dropped
}

// The reply is the first frame that answers the request; every frame before
// it is stale: dropped whole (its bytes and status words never reach the
// caller) and reported, in whatever pieces the bytes arrive.
TEST(NativeReplyAssembler, StaleFramesAreDropped)
{
    struct Row {
        const char* request;
        const char* word;  // the sender's word, or null: the request's own
        std::vector<std::string> pieces;
        const char* reply;  // or "more"
        std::vector<std::string> stale;
    } rows[] = {
        {"<9X,GETR>", "GETR", {"<1X,SWCH,RTOK><9X,GETR,30>"}, "<9X,GETR,30>", {"<1X,SWCH,RTOK>"}},
        {"<9X,GETR>", "GETR", {"<1X,GE", "TR,60><9X,G", "ETR,30>"}, "<9X,GETR,30>", {"<1X,GETR,60>"}},
        {"<9X,GETR>", "GETR", {"<9X,GETR,30><1X,SWCH,RTER,3>"}, "<9X,GETR,30>", {}},
        {"<9X,GETR>", "GETR", {"<GETR,30>"}, "<GETR,30>", {}},  // the device may leave its address out
        {"<9X,GETR>", "GETR", {"<RTOK><9X,GETRX,1>"}, "more", {"<RTOK>", "<9X,GETRX,1>"}},
        {"<9X,GFNS,769>", "GFNS", {"<1X,GFNS,555,1><9X,GFNS,769,1>"}, "<9X,GFNS,769,1>", {"<1X,GFNS,555,1>"}},
        {"<RQZT>", "RQZT", {"<RQZT,1408>"}, "<RQZT,1408>", {}},
        {"<RQZT>", "RQZT", {"<2X,RQZT,1408>"}, "<2X,RQZT,1408>", {}},  // no address asked: any
        // A cut-off stale frame running into the reply.
        {"<9X,GETR>", "GETR", {"<1X,SWCH,RT<9X,GETR,30>"}, "<9X,GETR,30>", {"<1X,SWCH,RT"}},
        // ... also when its head matches: it once read as the reply "77".
        {"<1X,GFNS,3200>", "GFNS", {"<1X,GFNS,77<1X,GFNS,3200,0>"}, "<1X,GFNS,3200,0>", {"<1X,GFNS,77"}},
        {"<1X,GFNS,3200>", "GFNS", {"<1X,GFNS,77", "<1X,G", "FNS,3200,0>"}, "<1X,GFNS,3200,0>", {"<1X,GFNS,77"}},
        {"<9X,GETR>", "GETR", {"<9X,GE<1X,SW<9X,GETR,30>"}, "<9X,GETR,30>", {"<9X,GE", "<1X,SW"}},
        // The request's own head decides where the sender names no word; a
        // bare status frame answers there.
        {"<3Y,RSTN,0>", nullptr, {"<1X,STLT,RTOK>", "<3Y,RSTN,0,50>"}, "<3Y,RSTN,0,50>", {"<1X,STLT,RTOK>"}},
        {"<3Y,WSTN,5>", nullptr, {"<RTOK>"}, "<RTOK>", {}},
        {"<1.2X,WO3D,1>", nullptr, {"<1X,WO3D,RTOK><1.2X,WO3D,RTOK>"}, "<1.2X,WO3D,RTOK>", {"<1X,WO3D,RTOK>"}},
        {"<GCHM,0,3.1>", nullptr, {"<1X,GETR,1><GCHM,0,3>"}, "<GCHM,0,3>", {"<1X,GETR,1>"}},
        // A reply that repeats the request's first argument answers only the
        // request with that argument: a duplicate of the previous probe's
        // answer is stale, however it arrives.
        {"<1X,GFNS,3000>", "GFNS", {"<1X,GFNS,777,1>", "<1X,GFNS,3000,0>"}, "<1X,GFNS,3000,0>", {"<1X,GFNS,777,1>"}},
        {"<1X,GFNS,3000>", nullptr, {"<1X,GFNS,777,1><1X,GFNS,3000,0>"}, "<1X,GFNS,3000,0>", {"<1X,GFNS,777,1>"}},
        {"<GFNS,3000>", "GFNS", {"<GFNS,777,1><2X,GFNS,777,1><GFNS,3000,2>"}, "<GFNS,3000,2>",
         {"<GFNS,777,1>", "<2X,GFNS,777,1>"}},
        {"<3Y,RSTN,2>", nullptr, {"<3Y,RSTN,0,50><3Y,RSTN,2,40>"}, "<3Y,RSTN,2,40>", {"<3Y,RSTN,0,50>"}},
        {"<GTLQ,5>", "GTLQ", {"<GTLQ,4,2><GTLQ,5,3>"}, "<GTLQ,5,3>", {"<GTLQ,4,2>"}},
        // ... written with other zeros in front, or refused with a status,
        // it still answers.
        {"<1X,GFNS,0769>", "GFNS", {"<1X,GFNS,769,1>"}, "<1X,GFNS,769,1>", {}},
        {"<1X,GFNS,3000>", "GFNS", {"<1X,GFNS,RTER,7>"}, "<1X,GFNS,RTER,7>", {}},
        {"<1X,GFNS,3000>", "GFNS", {"<1X,GFNS>"}, "<1X,GFNS>", {}},
        // Every form an argument travels in is compared: a value with a
        // sub-number ("n.m", from 65536 on), hexadecimal, negative; the
        // same value in another form answers. A late answer for another
        // argument once passed as the reply whenever the echo was not a
        // plain decimal.
        {"<GFNS,0x329>", "GFNS", {"<GFNS,809,1>"}, "<GFNS,809,1>", {}},
        {"<GFNS,0x329>", "GFNS", {"<GFNS,0x328,1><GFNS,0x329,0>"}, "<GFNS,0x329,0>", {"<GFNS,0x328,1>"}},
        {"<GFNS,0x329>", "GFNS", {"<GFNS,808,1><GFNS,0X329,0>"}, "<GFNS,0X329,0>", {"<GFNS,808,1>"}},
        {"<1X,GFNS,5.1>", "GFNS", {"<1X,GFNS,4.1,1>", "<1X,GFNS,5.2,1><1X,GFNS,5.1,0>"}, "<1X,GFNS,5.1,0>",
         {"<1X,GFNS,4.1,1>", "<1X,GFNS,5.2,1>"}},
        {"<1X,GFNS,5.1>", "GFNS", {"<1X,GFNS,65541,1>"}, "<1X,GFNS,65541,1>", {}},
        {"<1X,GFNS,65541>", "GFNS", {"<1X,GFNS,5.1,1>"}, "<1X,GFNS,5.1,1>", {}},
        {"<3Y,RSTN,-2>", nullptr, {"<3Y,RSTN,-3,1><3Y,RSTN,-2,4>"}, "<3Y,RSTN,-2,4>", {"<3Y,RSTN,-3,1>"}},
        {"<3Y,RSTN,-1>", nullptr, {"<3Y,RSTN,4294967295,4>"}, "<3Y,RSTN,4294967295,4>", {}},
        {"<1X,GFNS,5.1>", "GFNS", {"<1X,GFNS,RTER,7>"}, "<1X,GFNS,RTER,7>", {}},
        // An argument in no such form is not compared.
        {"<GTLQ,ab>", "GTLQ", {"<GTLQ,cd,1>"}, "<GTLQ,cd,1>", {}},
        // A word whose reply repeats nothing: the first value decides nothing.
        {"<1X,GETR>", "GETR", {"<1X,GETR,60,2200>"}, "<1X,GETR,60,2200>", {}},
        // A stale frame cut off inside a data block it opened: the reply
        // that runs into the block is found there, whether the block ends
        // inside it, with it, or past it, and whatever the stale head.
        {"<1X,GFNS,6010>", "GFNS", {"<1X,GFNS,\"5\"", "<1X,GFNS,6010,1>"}, "<1X,GFNS,6010,1>", {"<1X,GFNS,\"5\""}},
        {"<1X,GETR>", "GETR", {"<1X,GETR,\"1\"<1X,GETR,60,2200,1920>"}, "<1X,GETR,60,2200,1920>",
         {"<1X,GETR,\"1\""}},
        {"<1X,GFNS,6010>", "GFNS", {"<1X,GFNS,\"16\"", "<1X,GFNS,6010,1>"}, "<1X,GFNS,6010,1>",
         {"<1X,GFNS,\"16\""}},
        {"<1X,GWNM,5A,1,2>", nullptr, {"<1X,GWNM,\"3\"", "<1X,GWNM,5A,1,2,1,2>"}, "<1X,GWNM,5A,1,2,1,2>",
         {"<1X,GWNM,\"3\""}},
        {"<1X,GWNM,5A,1,2>", nullptr, {"<1X,GWNM,\"40\"<1X,GWNM,5A,1,2,1,2>"}, "<1X,GWNM,5A,1,2,1,2>",
         {"<1X,GWNM,\"40\""}},
        {"<RSCN,5A>", "RSCN", {"<2X,SWCH,\"9\"<RSCN,5A,4,\"3\"a<b>"}, "<RSCN,5A,4,\"3\"a<b>", {"<2X,SWCH,\"9\""}},
        {"<9X,GETR>", "GETR", {"<1X,SWCH,\"3\"ab", "<9X,GETR,30>"}, "<9X,GETR,30>", {"<1X,SWCH,\"3\"ab"}},
        // ... while a "<" in a data block of the reply itself is data.
        {"<RSCN,5A>", "RSCN", {"<RSCN,5A,4,\"5\"a<b>c>"}, "<RSCN,5A,4,\"5\"a<b>c>", {}},
        {"<RSCN,5A>", "RSCN", {"<RSCN,5A,4,\"9\"<1X,GE<c>>"}, "<RSCN,5A,4,\"9\"<1X,GE<c>>", {}},
        // A value in the echo's place that is no number: a cut-off frame.
        {"<1X,GFNS,6010>", "GFNS", {"<1X,GFNS,x1,1>", "<1X,GFNS,6010,1>"}, "<1X,GFNS,6010,1>", {"<1X,GFNS,x1,1>"}},
    };
    for (const Row& row : rows) {
        std::string request = row.request;
        std::vector<char> buffer(64, '\0');
        std::vector<std::string> stale;
        ReplyAssembler::Rules rules;
        rules.head = row.word ? HeadOfRequest(request.data(), request.size(), row.word)
                              : HeadOfRequest(request.data(), request.size());
        rules.bareStatus = row.word == nullptr;
        rules.onStale = [](std::string_view frame, void* context) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(frame);
        };
        rules.staleContext = &stale;
        ReplyAssembler assembler(ReplyShape::Ascii, buffer.data(), buffer.size() - 1, rules);
        std::string reply = "more";
        for (const std::string& piece : row.pieces)
            if (assembler.Feed(piece.data(), piece.size()) == ReplyAssembler::Progress::Complete) {
                reply = std::string(buffer.data(), assembler.Length());
                break;
            }
        EXPECT_EQ(row.reply, reply) << row.request;
        EXPECT_EQ(row.stale, stale) << row.request;
        // The buffer holds nothing of a dropped frame past the reply.
        if (reply != "more")
            EXPECT_EQ(reply, std::string(buffer.data())) << row.request;
    }
}

// The serial form: no data blocks, no second-"<" rule; every byte after
// the first "<" is kept up to the first ">", in whatever pieces it comes.
TEST(NativeReplyAssembler, SerialFormKeepsEveryByteToTheFirstClose)
{
    const std::vector<std::vector<std::string>> cases = {
        {"<RSCN,5A,4,\"3\"a<b>"},
        {"zz<RSCN,5A,4,", "\"3\"a", "<", "b>tail"},
        {"<RSCN,5A,4,\"3\"a<b", ">"},
    };
    for (const auto& pieces : cases) {
        std::vector<char> buffer(64, '\0');
        ReplyAssembler::Rules rules;
        rules.dataBlocks = false;
        rules.restartAtOpen = false;
        ReplyAssembler assembler(ReplyShape::Ascii, buffer.data(), buffer.size() - 1, rules);
        std::string reply = "more";
        for (const std::string& piece : pieces)
            if (assembler.Feed(piece.data(), piece.size()) == ReplyAssembler::Progress::Complete) {
                reply.assign(buffer.data(), assembler.Length());
                break;
            }
        EXPECT_EQ("<RSCN,5A,4,\"3\"a<b>", reply) << pieces[0];
    }
}

TEST(NativeTextCommandFrames, FramesAndReplyClasses)
{
    EXPECT_EQ("<GCHM,0,3.1>", BuildTextFrame({"0", "3.1"}, "GCHM", ""));
    EXPECT_EQ("<3X,GFNS,848>", BuildTextFrame({"848"}, "GFNS", "3X"));
    EXPECT_EQ((std::vector<std::string>{"<A", "", "B>"}), SplitReply("<A,,B>"));
    EXPECT_TRUE(SplitReply("").empty());

    struct Row {
        bool ok;
        const char* reply;
        const char* word;
        int replyClass;
        std::vector<std::string> data;
    } rows[] = {
        {false, "", "RADV", kReplyNone, {}},
        {true, "", "RADV", kReplyUnrecognised, {}},
        {true, "<RTOK>", "RADV", kReplyAcknowledged, {}},
        {true, "<5Y,WADV,RTOK>", "WADV", kReplyAcknowledged, {}},
        {true, "<5Y,RADV,RTNS>", "RADV", kReplyRefused, {}},
        {true, "<3X,GFNS,848,0>", "GFNS", kReplyRefused, {}},
        {true, "<3X,GFNS,848,1>", "GFNS", kReplyFeaturePresent, {}},
        {true, "<5Y,RADV,50>", "RADV", kReplyData, {"50"}},
        {true, "<GCHM,0,3,2,1,2>", "GCHM", kReplyData, {"0", "3", "2", "1", "2"}},
        {true, "<2X,ABCD,1>", "RCMS", kReplyData, {"2X", "ABCD", "1"}},  // no piece has the word: all kept
    };
    for (const Row& row : rows) {
        std::vector<std::string> pieces = SplitReply(row.reply);
        EXPECT_EQ(row.replyClass, ClassifyPieces(row.ok, pieces, row.word, false)) << row.reply;
        if (row.replyClass == kReplyData)
            EXPECT_EQ(row.data, pieces) << row.reply;
    }
}

// The frames sent as ready text, byte for byte as the processor reads them.
TEST(NativeRawFrames, ReadyTextFrames)
{
    const std::pair<std::string, const char*> rows[] = {
        {WallPowerFrame(1, 1), "<WRPE,1,1>"},
        {WallPowerFrame(6, 0), "<WRPE,6,0>"},
        {ClearOverTemperatureFrame(), "<CTMP>"},
        {SyncFeatureProbeFrame(), "<GFNS,0x329>"},
        {RunStateFrame("", 3), "<GDRS,3>"},
        {RunStateFrame("2.1X", 0), "<2.1X,GDRS,0>"},
        {LogoBoxFrame(3, 64, 64, 30, 16, 0x112233), "<3X,SLGT,64,64,30,16,1122867>"},
        {LogoBackgroundFrame(5 | (1u << 24), 0), "<5X,SLGR,0>"},
    };
    for (const auto& [frame, expected] : rows)
        EXPECT_EQ(frame, expected);
}

TEST(NativeScrambling, RoundTripsInPlaceAndBetweenBuffers)
{
    for (size_t length : {2u, 3u, 7u, 64u, 1000u}) {
        std::vector<uint8_t> plain(length);
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<uint8_t>(i * 37 + 5);
        std::vector<uint8_t> scrambled(length), back(length);
        ScrambleBuffer(plain.data(), scrambled.data(), length);
        EXPECT_NE(plain, scrambled) << length;
        std::vector<uint8_t> inPlace = plain;
        ScrambleBuffer(inPlace.data(), inPlace.data(), length);
        EXPECT_EQ(scrambled, inPlace) << length;
        UnscrambleBuffer(scrambled.data(), back.data(), length);
        EXPECT_EQ(plain, back) << length;
    }
    uint8_t block[] = {0x12, 0x34, 0x56};
    uint8_t check = 0;
    ComputeXorCheck(block, &check, sizeof block);
    EXPECT_EQ(0x12 ^ 0x34 ^ 0x56, check);
    EXPECT_EQ(1, VerifyXorCheck(block, &check, sizeof block));
    block[1] ^= 1;
    EXPECT_EQ(0, VerifyXorCheck(block, &check, sizeof block));
}

TEST(NativeTimingRecord, WireOrderRoundTrip)
{
    const int32_t wire[timing::kWireFieldCount] = {60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 14850};
    tagTiming t = timing::FromWireOrder(wire);
    EXPECT_EQ(1920, t.hActive);
    EXPECT_EQ(280, t.hBlank);
    EXPECT_EQ(45, t.vBlank);
    EXPECT_EQ(14850, t.pixelClock);
    EXPECT_EQ(1080, t.vSize);
    int32_t back[timing::kWireFieldCount] = {};
    timing::ToWireOrder(t, back);
    EXPECT_EQ(0, std::memcmp(wire, back, sizeof wire));
    tagTiming kept{};
    kept.reserved3 = 255;
    timing::AssignWireOrder(kept, wire);
    EXPECT_EQ(255, kept.reserved3);  // only the twelve sent fields change
    EXPECT_EQ(0, kept.hBlank);
    EXPECT_TRUE(timing::IsValid(t));
}

// What the processor reports is a timing as it is: progressive and
// interlaced modes, fast rates, a rounded refresh, no clock or a negative one.
TEST(NativeTimingRecord, ReportedTimingsPass)
{
    // Wire order: refresh, h-total, h-active, h-front, h-sync, h-pol,
    // v-total, v-active, v-front, v-sync, v-pol, clock.
    struct Mode {
        const char* name;
        int32_t wire[timing::kWireFieldCount];
    } modes[] = {
        {"1080p60", {60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 14850}},
        {"1080i60 (field rate)", {60, 2200, 1920, 88, 44, 1, 1125, 1080, 2, 5, 1, 7425}},
        {"1080p144", {144, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 35640}},
        {"2160p120", {120, 4400, 3840, 176, 88, 1, 2250, 2160, 8, 10, 1, 118800}},
        {"1080p60 without a clock", {60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 0}},
        // Read back as the processor reports them: the refresh rounded, or
        // truncated after adding 0.05 (720 x 480 at 59.94 Hz is 59).
        {"480p59.94", {59, 858, 720, 16, 62, 0, 525, 480, 9, 6, 0, 2700}},
        {"1080p23.976", {24, 2750, 1920, 638, 44, 1, 1125, 1080, 4, 5, 1, 7417}},
        // The signal report: refresh, totals and actives only.
        {"480p59 reported without a clock", {59, 858, 720, 0, 0, 0, 525, 480, 0, 0, 0, 0}},
    };
    for (const Mode& mode : modes) {
        tagTiming t = timing::FromWireOrder(mode.wire);
        EXPECT_TRUE(timing::IsValid(t)) << mode.name;
    }
    // What the processor may report beside them: an interlaced mode's
    // lines per field, a very wide total.
    const int32_t field[timing::kWireFieldCount] = {60, 2200, 1920, 88, 44, 1, 562, 540, 2, 5, 1, 7425};
    EXPECT_TRUE(timing::IsValid(timing::FromWireOrder(field)));
    const int32_t wide[timing::kWireFieldCount] = {24, 20000, 7680, 0, 0, 1, 4500, 4320, 0, 0, 1, 0};
    EXPECT_TRUE(timing::IsValid(timing::FromWireOrder(wide)));
    // The clock is none of the five conditions: a report with a negative
    // one is a timing.
    for (int32_t clock : {-1, -14850, INT32_MIN}) {
        int32_t negative[timing::kWireFieldCount] = {60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, clock};
        EXPECT_TRUE(timing::IsValid(timing::FromWireOrder(negative))) << clock;
    }
}

} // namespace
