// Tests of the emulated processor's frame codec: how request heads are taken
// apart (every head form and address letter, "n.m" sub-ports), how the
// scanner cuts frames out of a stream (noise, pieces, data blocks, binary
// lengths, broken frames, raw bytes) and the reply encodings.
#include "tools/emulator/FrameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace emulator;

namespace {

// Strings go straight into the codec here, without sockets or a device. ParseAsciiFrame takes one
// complete frame apart, while RequestScanner keeps unfinished bytes between Feed calls and has to
// be told where a read or datagram ends before it can settle what is left over. The scanner tables
// turn events into short strings, so a whole sequence is compared at once. The last test checks
// the number, port and wall encodings in both directions, with their limits.
struct HeadCase {
    const char* frame;
    const char* address;
    char letter;
    // For "n.m" the sub-port sits in the upper 16 bits: 3.2 is 2 * 65536 + 3 = 0x20003, the same
    // value as a plain 131075.
    uint32_t portValue;
    const char* word;
    std::vector<std::string> fields;
};

TEST(FrameCodec, ParsesEveryHeadForm)
{
    // A leading number is an address even without a letter, as in <22530,RQZT>, but after the word
    // the same form is a field, as 1A in <GTLQ,1A>. Empty fields are kept: "1A,,7" gives three.
    const HeadCase cases[] = {
        {"<RQZT>", "", 0, 0, "RQZT", {}},
        {"<RDFN,186>", "", 0, 0, "RDFN", {"186"}},
        {"<1X,GETR>", "1X", 'X', 1, "GETR", {}},
        {"<3.2X,GETR>", "3.2X", 'X', 0x20003, "GETR", {}},
        {"<3.12X,GETR>", "3.12X", 'X', 0xC0003, "GETR", {}},
        {"<16777219X,GETR>", "16777219X", 'X', 16777219, "GETR", {}},
        {"<131075Y,ROUT>", "131075Y", 'Y', 131075, "ROUT", {}},
        {"<2P,RSTF>", "2P", 'P', 2, "RSTF", {}},
        {"<1Q,RSTF>", "1Q", 'Q', 1, "RSTF", {}},
        {"<4R,RNET>", "4R", 'R', 4, "RNET", {}},
        {"<1T,GSYN>", "1T", 'T', 1, "GSYN", {}},
        {"<2G,RDID>", "2G", 'G', 2, "RDID", {}},
        {"<22530,RQZT>", "22530", 0, 22530, "RQZT", {}},
        {"<3Y,RSTN,0>", "3Y", 'Y', 3, "RSTN", {"0"}},
        {"<GTLQ,1A>", "", 0, 0, "GTLQ", {"1A"}},
        {"<SWCH,0,3.2,5>", "", 0, 0, "SWCH", {"0", "3.2", "5"}},
        {"<1.2X,WO3D,1>", "1.2X", 'X', 0x20001, "WO3D", {"1"}},
        {"<2X,STLT,1A,,7>", "2X", 'X', 2, "STLT", {"1A", "", "7"}},
        {"<MOVE,3B,5.2,0,10,20,1929,1099>", "", 0, 0, "MOVE", {"3B", "5.2", "0", "10", "20", "1929", "1099"}},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.frame);
        RequestFrame frame = ParseAsciiFrame(c.frame);
        EXPECT_EQ(frame.address.text, c.address);
        EXPECT_EQ(frame.address.letter, c.letter);
        // Rows without an address have no port to compare; their portValue is just a filler.
        if (*c.address) {
            EXPECT_EQ(frame.address.PortValue(), c.portValue);
        }
        EXPECT_EQ(frame.word, c.word);
        EXPECT_EQ(frame.fields, c.fields);
        EXPECT_FALSE(frame.hasDataBlock);
    }
}

TEST(FrameCodec, DataBlockIsSeparatedFromTheFields)
{
    RequestFrame frame = ParseAsciiFrame(std::string("<3X,WLGD,385,\"5\"a>b<c>"));
    EXPECT_EQ(frame.word, "WLGD");
    // The quoted count belongs to the block and must not appear as a second field.
    EXPECT_EQ(frame.fields, (std::vector<std::string>{"385"}));
    ASSERT_TRUE(frame.hasDataBlock);
    EXPECT_EQ(frame.dataBlock, "a>b<c");
}

// Writes each event as kind, word and bytes, such as "frame GSTA <GSTA>". Noise and broken events
// are written without a word.
std::vector<std::string> Describe(const std::vector<ScanEvent>& events)
{
    std::vector<std::string> out;
    for (const ScanEvent& e : events) {
        const char* kind = e.kind == ScanEvent::Frame ? "frame" : e.kind == ScanEvent::Noise ? "noise" : "broken";
        std::string word = e.kind == ScanEvent::Frame ? " " + e.frame.word : "";
        out.push_back(std::string(kind) + word + " " + e.bytes);
    }
    return out;
}

std::vector<ScanEvent> ScanReads(const std::vector<std::string>& reads, bool rawAtEnd = true)
{
    // One scanner serves all the reads, so a frame begun in one can be finished by the next.
    RequestScanner scanner;
    std::vector<ScanEvent> all;
    for (const std::string& read : reads) {
        for (ScanEvent& e : scanner.Feed(read))
            all.push_back(std::move(e));
        // Leftover bytes may become a raw request only outside a frame. For "<1X,GE" then "TR>"
        // the first call passes false, and the start waits for its end.
        for (ScanEvent& e : scanner.EndOfRead(rawAtEnd && !scanner.InFrame()))
            all.push_back(std::move(e));
    }
    return all;
}

// Each entry of reads stands for one chunk off the wire, and events holds the expected result in
// the form Describe writes.
struct ScanCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> events;
};

TEST(RequestScanner, CutsFramesOutOfTheStream)
{
    // The same bytes can end differently by context: "TR>" completes a waiting frame, but after
    // <GSTA> has broken that frame it is a raw request. A lone line end stays noise, and quotes
    // open a data block only around a number, so "ab" does not.
    const ScanCase cases[] = {
        {"one frame", {"<RQZT>"}, {"frame RQZT <RQZT>"}},
        {"two frames in one read", {"<RQZT><GSTA>"}, {"frame RQZT <RQZT>", "frame GSTA <GSTA>"}},
        {"a frame in pieces", {"<1X,GE", "TR>"}, {"frame GETR <1X,GETR>"}},
        {"noise before the frame", {"xx\r\n<GSTA>"}, {"noise xx\r\n", "frame GSTA <GSTA>"}},
        {"a stale > is noise", {"><GSTA>"}, {"noise >", "frame GSTA <GSTA>"}},
        {"a new < breaks the unfinished frame", {"<GE<GSTA>"}, {"broken <GE", "frame GSTA <GSTA>"}},
        {"interleaved pieces of two requests", {"<1X,GE", "<GSTA>TR>"},
         {"broken <1X,GE", "frame GSTA <GSTA>", "frame #RAW TR>"}},
        {"a line end after a frame is not a request", {"<GSTA>\r\n"}, {"frame GSTA <GSTA>", "noise \r\n"}},
        {"unframed bytes form a raw request", {"AA 55 01"}, {"frame #RAW AA 55 01"}},
        {"data block with > and < inside", {"<3X,WLGD,1,\"5\"a>b<c>"}, {"frame WLGD <3X,WLGD,1,\"5\"a>b<c>"}},
        {"data block across reads", {"<3X,WLGD,1,\"5\"a>", "b<c", ">"}, {"frame WLGD <3X,WLGD,1,\"5\"a>b<c>"}},
        {"a quoted text is no block", {"<STLT,\"ab\">"}, {"frame STLT <STLT,\"ab\">"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(ScanReads(c.reads)), c.events);
    }
}

TEST(RequestScanner, BinaryFrameEndsByItsLengthField)
{
    // Byte 7 = 0x90, byte 8 = 0x01: 0x90 + 256 + 11 = 411 bytes, ">" inside too.
    std::string frame = BuildBinaryFrame(std::string("\x01\x02\x03\x04\x05", 5), std::string(0x190, '>'));
    ASSERT_EQ(frame.size(), 411u);
    // The cast is needed where char is signed: 0x90 would otherwise compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(frame[7]), 0x90);
    EXPECT_EQ(static_cast<unsigned char>(frame[8]), 0x01);
    EXPECT_EQ(BinaryFrameLength(frame), 411u);

    RequestScanner scanner;
    // The first 200 bytes include the length field and many ">" of the payload, yet no event may
    // come before all 411 bytes are in.
    EXPECT_TRUE(scanner.Feed(frame.substr(0, 200)).empty());
    // The remaining 211 bytes share a read with a text frame, so the scanner must stop exactly at
    // the binary end to find it.
    std::vector<ScanEvent> events = scanner.Feed(frame.substr(200) + "<GSTA>");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].frame.shape, FrameShape::Binary);
    EXPECT_EQ(events[0].frame.word, kBinaryWord);
    EXPECT_EQ(events[0].bytes, frame);
    EXPECT_FALSE(events[0].frame.malformed);
    EXPECT_EQ(events[1].frame.word, "GSTA");
}

TEST(RequestScanner, DatagramEndBreaksAnUnfinishedFrame)
{
    RequestScanner scanner;
    EXPECT_TRUE(scanner.Feed("<GSTA><1X,GE").size() == 1);
    // Unlike the end of a TCP read, the end of a datagram is final: the unfinished part is
    // reported broken and the scanner is left outside any frame, ready for the next datagram.
    std::vector<ScanEvent> tail = scanner.EndOfDatagram();
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0].kind, ScanEvent::Broken);
    EXPECT_EQ(tail[0].bytes, "<1X,GE");
    EXPECT_FALSE(scanner.InFrame());
}

TEST(RequestScanner, RunawayFrameIsBrokenOff)
{
    RequestScanner scanner;
    // There is no ">" at all, so only the size limit can end this frame. Just the first event is
    // checked, as the excess may produce others.
    std::vector<ScanEvent> events = scanner.Feed("<STLT," + std::string(RequestScanner::kMaxFrame + 10, 'x'));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, ScanEvent::Broken);
}

TEST(FrameCodec, ValueEncodings)
{
    EXPECT_EQ(FormatPortValue(0x20003), "3.2");
    EXPECT_EQ(FormatPortValue(0x1000003), "16777219");  // only bits 24 and up: whole
    EXPECT_EQ(FormatPortValue(7), "7");
    // Bits 16 to 23 are set here, so the dotted form is used, with both halves at their maximum.
    EXPECT_EQ(FormatPortValue(0xFFFFFFFF), "65535.65535");
    // Walls count from 0, so wall 1 is B and wall 5 is F.
    EXPECT_EQ(FormatWallRef(3, 1), "3B");
    // 1 * 65536 + 4 equals 65540, so both spellings lead to one value.
    EXPECT_EQ(ParsePortValue("4.1"), 0x10004u);
    EXPECT_EQ(ParsePortValue("65540"), 65540u);
    // Leading blanks are skipped, the sign is kept and reading stops at the first other character.
    // Text without a number gives 0.
    EXPECT_EQ(ParseLeadingNumber("  -12abc"), -12);
    EXPECT_EQ(ParseLeadingNumber("x"), 0);

    int number = 0, wall = 0;
    EXPECT_TRUE(ParseWallRef("12F", number, wall));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(wall, 5);
    // Over-long numbers stop just past 32 bits instead of overflowing.
    EXPECT_EQ(ParseLeadingNumber("99999999999999999999999"), kNumberLimit + 1);
    EXPECT_EQ(ParseLeadingNumber("-99999999999999999999999"), -(kNumberLimit + 1));
    // The limit is the largest unsigned 32-bit value; one more is too large.
    EXPECT_FALSE(LeadingNumberTooLarge("4294967295"));
    EXPECT_TRUE(LeadingNumberTooLarge("4294967296"));
    EXPECT_TRUE(ParseAsciiFrame("<99999999999999999999X,GETR>").tooLarge);
    EXPECT_TRUE(ParseAsciiFrame("<1.99999999999999999999X,GETR>").tooLarge);
    // Fields are checked like the port and sub-port, so a single oversized number anywhere marks
    // the frame.
    EXPECT_TRUE(ParseAsciiFrame("<1X,SWCH,1,99999999999999999999>").tooLarge);
    EXPECT_FALSE(ParseAsciiFrame("<65535.65535X,SWCH,4294967295,-2147483648>").tooLarge);
    // In order: nothing, no number, a letter past F, two letters, a lower-case letter, and a
    // number that is too large.
    for (const char* bad : {"", "A", "3G", "3AB", "3a", "99999999999A"})
        EXPECT_FALSE(ParseWallRef(bad, number, wall)) << bad;

    EXPECT_EQ(BuildReply("1X", "GETR", {"60", "2200"}), "<1X,GETR,60,2200>");
    // An empty address leaves out its comma as well, so the reply starts with the word.
    EXPECT_EQ(BuildReply("", "SWCH", {"RTOK"}), "<SWCH,RTOK>");
    // The result brings its own leading comma and can be appended directly to a frame head.
    EXPECT_EQ(DataBlock("a>b"), ",\"3\"a>b");
}

} // namespace
