// Table tests of the peripheral settings' texts (no Windows header, so they
// also run natively): hexadecimal commands, the command-list file bytes, the
// script import and the IP card cells.
#include "ports/NetworkSettingsText.h"
#include "ports/ScreenPowerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buffer starts at full capacity and shrinks to the count HexTextToBytes returns, so comparing
// the vectors checks the count and the bytes together.
std::vector<uint8_t> HexBytes(std::u16string_view text, size_t capacity = 512)
{
    std::vector<uint8_t> out(capacity);
    out.resize(static_cast<size_t>(HexTextToBytes(text, out.data(), capacity)));
    return out;
}

// Digits are taken in pairs, and blanks count only between pairs: reading stops at the first pair
// that is incomplete or holds a bad digit, keeping the bytes before it. In the last row U+4E31 and
// U+4E32 have low bytes 0x31 and 0x32, the digits 1 and 2, which give 0x12.
TEST(ScreenPowerText, HexTextToBytes)
{
    struct Case {
        std::u16string text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {u"A0 01 FF", {0xA0, 0x01, 0xFF}},
        {u"A0B1ff", {0xA0, 0xB1, 0xFF}},
        {u"A0 1", {0xA0}},            // a lone last digit is dropped
        {u"A0G1", {0xA0}},            // a bad digit ends the line
        {u" A0", {0xA0}},             // a leading blank is skipped
        {u"A 0", {}},                 // a blank inside a pair is a bad digit
        {u"", {}},
        {u"   ", {}},
        {u"\u4E31\u4E32", {0x12}},    // only the low byte of a character counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, HexBytes(c.text)) << std::string(c.text.begin(), c.text.end());
    // A line longer than the buffer is cut at the buffer's end.
    std::u16string longLine;
    // 600 pairs stand for 600 bytes, more than the default capacity of 512.
    for (int i = 0; i < 600; ++i)
        longLine += u"5A";
    EXPECT_EQ(512u, HexBytes(longLine).size());
    EXPECT_EQ(std::vector<uint8_t>({0x5A, 0x5A}), HexBytes(longLine, 2));
}

// 16 is one past the largest digit value and marks a character that is no hexadecimal digit. Both
// letter cases are accepted.
TEST(ScreenPowerText, HexDigitValue)
{
    EXPECT_EQ(0, HexDigitValue(L'0'));
    EXPECT_EQ(9, HexDigitValue(L'9'));
    EXPECT_EQ(10, HexDigitValue(L'a'));
    EXPECT_EQ(15, HexDigitValue(L'F'));
    EXPECT_EQ(16, HexDigitValue(L'g'));
    EXPECT_EQ(16, HexDigitValue(L' '));
}

TEST(ScreenPowerText, CommandListBytesAreUtf16WithoutMark)
{
    // Two commands, CR LF between them, none after the last.
    std::string bytes = EncodeCommandList(RemoveBlanks(u"A0 01\r\nFF EE"));
    // Low byte first, ten characters make 20 bytes: four digits, CR LF, four digits. The length is
    // passed because the text holds zero bytes, and the literals are split so that a zero escape
    // followed by a digit is not read as one longer octal escape.
    EXPECT_EQ(std::string("A\0" "0\0" "0\0" "1\0" "\r\0\n\0" "F\0" "F\0" "E\0" "E\0", 20), bytes);
    // Text mode keeps blanks; a character outside ASCII takes its two bytes.
    EXPECT_EQ(std::string("a\0 \0\x2D\x4E", 6), EncodeCommandList(u"a \u4E2D"));
}

// Each text goes through EncodeCommandList first. An empty line between CR LF pairs survives as an
// empty command, while one between bare line feeds stops the reading, so B is lost in that row.
TEST(ScreenPowerText, CommandListReadsBackAsTheSenderSeesIt)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> commands;
    };
    const Case cases[] = {
        {u"A001\r\nFFEE", {u"A001", u"FFEE"}},
        {u"A001\r\nFFEE\r\n", {u"A001", u"FFEE"}},        // a last line end adds nothing
        {u"POWR ON\r\n\r\nPOWR OFF", {u"POWR ON", u"", u"POWR OFF"}},  // a blank command stays
        {u"A\nB", {u"A", u"B"}},
        {u"A\n\nB", {u"A"}},                              // a bare line feed ends the read
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.commands, DecodeCommandList(EncodeCommandList(c.text)));
    // Three bytes are one whole character and half of another; the half is dropped and the command
    // before it is kept.
    EXPECT_EQ(std::vector<std::u16string>{u"A"}, DecodeCommandList(std::string("A\0\n", 3)));  // odd byte
}

TEST(ScreenPowerText, ScriptImport)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool header;
        // 0 for the 4001 setting, 1 for 4002, and -1 when no settings line gave either.
        int power;
        bool hex;
        // Empty unless a number stands between parentheses in the right order, so a missing delay
        // differs from a delay of 0.
        std::optional<int> interval;
        std::string commands;
    };
    // With the marker on the first line, the second line is read as settings and a code= line
    // after it is left out of the commands. Without the marker those same lines are commands.
    // Cutting a comment keeps the blank before it, hence "A0 01 " in the first row.
    const Case cases[] = {
        {"header, power off, hex, delay",
         {"0044615368691408", "4002 HEX delay(500)", "code=GBK", "A0 01 // power", "FF"},
         true, 1, true, 500, "A0 01 \r\nFF\r\n"},
        {"header, power on, ASCII, no code line",
         {"xx0044615368691408xx // marker", "4001 ASCII", "PWR ON", "", "  // only a comment", "PWR ON2"},
         true, 0, false, std::nullopt, "PWR ON\r\n\r\nPWR ON2\r\n"},
        {"header, no power, comment hides the settings",
         {"0044615368691408", "// 4001 HEX delay(9)", "code=1"},
         true, -1, false, std::nullopt, ""},
        {"no marker: everything is a command",
         {"A0 01", "4001 HEX delay(300)", "code=x"},
         false, -1, false, std::nullopt, "A0 01\r\n4001 HEX delay(300)\r\ncode=x\r\n"},
        {"no marker, comments only", {"// one", "//two"}, false, -1, false, std::nullopt, ""},
        {"delay without parentheses keeps the interval",
         {"0044615368691408", "4001 delay 500", "A"}, true, 0, false, std::nullopt, "A\r\n"},
        {"delay with reversed parentheses", {"0044615368691408", "4002 delay)5(", "A"}, true, 1, false,
         std::nullopt, "A\r\n"},
        {"the marker after a comment does not count", {"// 0044615368691408", "B"}, false, -1, false,
         std::nullopt, "B\r\n"},
    };
    for (const Case& c : cases) {
        ScreenPowerScript script = ParseScreenPowerScript(c.lines);
        EXPECT_EQ(c.header, script.hasHeader) << c.name;
        EXPECT_EQ(c.power, script.power) << c.name;
        EXPECT_EQ(c.hex, script.hex) << c.name;
        EXPECT_EQ(c.interval, script.interval) << c.name;
        EXPECT_EQ(c.commands, script.commandText) << c.name;
    }
}

TEST(NetworkSettingsText, DottedAddresses)
{
    struct Case {
        const char* text;
        // Empty means the text was refused, which differs from four zeros: an empty cell is
        // accepted as 0.0.0.0. The numbers are int because 256 passes through unchanged.
        std::optional<std::array<int, 4>> bytes;
    };
    // Missing numbers at the end become 0, but an empty place next to a dot is refused, so
    // "192.168.1" passes and "192.168.1." does not. A number has at most three digits and is
    // decimal even with a leading zero: "010" is 10, "0020" is refused.
    const Case cases[] = {
        {"192.168.1.20", std::array<int, 4>{192, 168, 1, 20}},
        {"0.0.0.0", std::array<int, 4>{0, 0, 0, 0}},
        {"255.255.255.255", std::array<int, 4>{255, 255, 255, 255}},
        {"010.1.1.1", std::array<int, 4>{10, 1, 1, 1}},
        {"192.168.1", std::array<int, 4>{192, 168, 1, 0}},  // up to four numbers
        {"10", std::array<int, 4>{10, 0, 0, 0}},
        {"", std::array<int, 4>{0, 0, 0, 0}},
        {"192.168.1.256", std::array<int, 4>{192, 168, 1, 256}},  // the processor judges it
        {"192.168.1.20.5", std::nullopt},
        {"192.168.1.0020", std::nullopt},
        {"192..1.20", std::nullopt},
        {"192.168.1.", std::nullopt},
        {"192.168.1.2x", std::nullopt},
        {" 192.168.1.20", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ParseDottedAddress(c.text)) << c.text;
}

TEST(NetworkSettingsText, MacAddresses)
{
    struct Case {
        const char* text;
        std::optional<std::array<int, 6>> bytes;
    };
    // Groups are hexadecimal with at most two digits, and missing groups at the end become 0. A
    // third digit is refused even when the value would fit, as in "001".
    const Case cases[] = {
        {"00-1A-2B-3C-4D-5E", std::array<int, 6>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"ff-ee-dd-cc-bb-aa", std::array<int, 6>{0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA}},
        {"0G-1A", std::array<int, 6>{0x00, 0x1A, 0, 0, 0, 0}},   // a non-digit counts as 0
        {"1-2-3", std::array<int, 6>{1, 2, 3, 0, 0, 0}},
        {"00-1A-2B-3C-4D-5E-6F", std::nullopt},
        {"001-1A", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ParseMacAddress(c.text)) << c.text;
}

TEST(NetworkSettingsText, RecordRoundTripsThroughTheCells)
{
    // The order is six MAC bytes, then four numbers each for address, mask and gateway, 18 in all.
    // The IP card dialog's WNET frame carries its values in the same order.
    NetworkSettings record{0x00, 0x1C, 0x2A, 0x31, 0x41, 0x51, 192, 168, 1, 110, 255, 255, 255, 0, 192, 168, 1, 1};
    EXPECT_EQ("192.168.1.110", FormatDottedAddress(record, kNetworkAddressAt));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(record, kNetworkMaskAt));
    EXPECT_EQ("192.168.1.1", FormatDottedAddress(record, kNetworkGatewayAt));
    EXPECT_EQ("00-1C-2A-31-41-51", FormatMacAddress(record));
    // The cells are passed as address, gateway, mask, MAC, while the record holds the mask before
    // the gateway. Swapping the two would still parse, and only the comparison with the record
    // would show it.
    auto parsed = ParseNetworkSettings("192.168.1.110", "192.168.1.1", "255.255.255.0", "00-1C-2A-31-41-51");
    // A fatal check, because the next line dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(record, *parsed);
    // One bad cell, here the gateway, refuses the whole record even though the other three are
    // valid.
    EXPECT_FALSE(ParseNetworkSettings("192.168.1.110", "192..1", "255.255.255.0", "00-1C-2A-31-41-51"));
    // Seven MAC groups are one too many.
    EXPECT_FALSE(ParseNetworkSettings("192.168.1.110", "192.168.1.1", "255.255.255.0", "00-1C-2A-31-41-51-00"));
}

} // namespace
