// Tests of the stored record layouts: the 1045-byte port record (the bytes
// a backup file carries per port), the 76-byte timing record, the timing
// rules and the built-in timing tables.
#include "device/PortRecord.h"
#include "device/Timing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the offset check. The label goes into the failure message, so a moved field is
// reported by name and not just as two numbers.
struct OffsetRow {
    const char* field;
    size_t actual;
    size_t expected;
};

TEST(PortRecord, FieldOffsetsAreTheStoredOnes)
{
    // The rows follow the stored order, which is not always the numeric one: switch settings lie
    // as 2, 1, 4, 3. Gaps between offsets fix the field sizes too: the name takes 284 - 28 = 256
    // bytes and the timing 360 - 284 = 76. Inserting, resizing or reordering a field shifts those
    // after it, and old backup files would then be read wrongly.
    const OffsetRow rows[] = {
        {"id", offsetof(tagBasePort, id), 0},
        {"port number", offsetof(tagBasePort, portNumber), 4},
        {"kind", offsetof(tagBasePort, kind), 8},
        {"switch setting 2", offsetof(tagBasePort, switchSetting2), 12},
        {"switch setting 1", offsetof(tagBasePort, switchSetting1), 16},
        {"switch setting 4", offsetof(tagBasePort, switchSetting4), 20},
        {"switch setting 3", offsetof(tagBasePort, switchSetting3), 24},
        {"name", offsetof(tagBasePort, name), 28},
        {"timing", offsetof(tagBasePort, timing), 284},
        {"card type", offsetof(tagBasePort, cardType), 360},
        {"rectangle", offsetof(tagBasePort, rect), 364},
        {"signal type", offsetof(tagBasePort, signalType), 380},
        {"signal h-active", offsetof(tagBasePort, signalHActive), 384},
        {"signal v-active", offsetof(tagBasePort, signalVActive), 388},
        {"signal refresh", offsetof(tagBasePort, signalRefresh), 392},
        {"routed input", offsetof(tagBasePort, routedInput), 396},
        {"assigned flag", offsetof(tagBasePort, assignedFlag), 400},
        {"wall index", offsetof(tagBasePort, wallIndex), 404},
        {"audio volume", offsetof(tagBasePort, audioVolume), 408},
        {"video attribute", offsetof(tagBasePort, videoAttribute), 412},
        {"preview channel", offsetof(tagBasePort, previewChannel), 416},
        {"preview card", offsetof(tagBasePort, previewCard), 420},
        {"display-area count", offsetof(tagBasePort, displayAreaCount), 424},
        {"display areas", offsetof(tagBasePort, displayAreas), 428},
        {"reserved 556", offsetof(tagBasePort, reserved556), 556},
        {"IP address", offsetof(tagBasePort, ipAddress), 564},
        {"naming level", offsetof(tagBasePort, namingLevel), 964},
        {"part index", offsetof(tagBasePort, partIndex), 968},
        {"sub-part index", offsetof(tagBasePort, subPartIndex), 972},
        {"lettered flag", offsetof(tagBasePort, letteredFlag), 976},
        {"reserved 980", offsetof(tagBasePort, reserved980), 980},
        {"output function", offsetof(tagBasePort, outputFunction), 984},
        {"crop flag", offsetof(tagBasePort, cropFlag), 988},
        {"output type", offsetof(tagBasePort, outputType), 992},
        {"rotation mode", offsetof(tagBasePort, rotationMode), 996},
        {"rotation", offsetof(tagBasePort, rotation), 1000},
        {"logo supported", offsetof(tagBasePort, logoSupported), 1004},
        {"logo parameters", offsetof(tagBasePort, logoParameters), 1008},
        {"output usable", offsetof(tagBasePort, outputUsable), 1036},
        {"feature 816", offsetof(tagBasePort, feature816), 1040},
        {"raw card type", offsetof(tagBasePort, rawCardType), 1041},
    };
    // EXPECT and not ASSERT, so one run lists each moved field; the first row that fails is where
    // the layout began to shift.
    for (const OffsetRow& row : rows)
        EXPECT_EQ(row.expected, row.actual) << row.field;
    // The last int starts at 1041 and ends at 1045, so the struct must stay packed. With natural
    // alignment that int would move to 1044 and the size would become 1048.
    EXPECT_EQ(1045u, sizeof(tagBasePort));
}

// A record's bytes as a backup file stores them: little-endian ints, UTF-16
// names, the unaligned tail (one byte at 1040, an int at 1041).
TEST(PortRecord, GoldenBytes)
{
    // Value-initialised, so fields left unset are zero. The check of the name below relies on it
    // for the two zero bytes after the second character.
    tagBasePort record{};
    record.id = 7;
    // Both 16-bit halves are nonzero, so the expected bytes 3, 0, 2, 0 show the low half stored
    // first.
    record.portNumber = 0x20003;
    record.name[0] = u'A';
    record.name[1] = u'\x4E2D';
    record.timing.hActive = 1920;
    record.ipAddress[0] = u'r';
    record.feature816 = 1;
    // Four different bytes, so a swapped or shifted int cannot match by chance.
    record.rawCardType = 0x11223344;
    record.outputUsable = -1;

    std::vector<unsigned char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    // Copies count bytes from offset without a range check, so offset + count must stay within the
    // 1045 bytes. The last call, 1040 + 5, ends exactly there.
    auto at = [&](size_t offset, size_t count) { return std::vector<unsigned char>(bytes.begin() + offset, bytes.begin() + offset + count); };
    using B = std::vector<unsigned char>;
    EXPECT_EQ((B{7, 0, 0, 0}), at(0, 4));
    EXPECT_EQ((B{3, 0, 2, 0}), at(4, 4));
    EXPECT_EQ((B{'A', 0, 0x2D, 0x4E, 0, 0}), at(28, 6));
    // The h-active is the second int of the timing, hence the + 4. 1920 is 0x0780, so 0x80 comes
    // before 0x07.
    EXPECT_EQ((B{0x80, 0x07, 0, 0}), at(284 + 4, 4));  // the timing's h-active
    EXPECT_EQ((B{'r', 0}), at(564, 2));
    EXPECT_EQ((B{0xFF, 0xFF, 0xFF, 0xFF}), at(1036, 4));
    // Reads the flag byte and the int in one piece, which proves that no padding lies between
    // them.
    EXPECT_EQ((B{1, 0x44, 0x33, 0x22, 0x11}), at(1040, 5));
}

TEST(TimingRecord, FieldOrderAndTheUnknownMarker)
{
    // The marker for an unknown timing is not all zeros: its last int is 255. That keeps it
    // distinct from the zeroed timing a failed table lookup gives.
    tagTiming timing = timing::UnknownTiming();
    // 19 ints of 4 bytes are the 76 bytes of the record. Comparing them as a plain list checks the
    // order of the fields without using their names.
    std::vector<int32_t> ints(19);
    std::memcpy(ints.data(), &timing, sizeof timing);
    std::vector<int32_t> expected(19, 0);
    expected[18] = 255;
    EXPECT_EQ(expected, ints);

    // The processor sends 12 values in an order of its own: refresh first, then the horizontal
    // values, the vertical values and the pixel clock. The clock counts units of 10 kHz: 2200 x
    // 1125 x 60 = 148500000 Hz gives 14850.
    const int32_t wire[12] = {60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 14850};
    tagTiming fromWire = timing::FromWireOrder(wire);
    std::memcpy(ints.data(), &fromWire, sizeof fromWire);
    // The conversion fills in what the wire lacks. The blanks are total minus active, 2200 - 1920
    // = 280 and 1125 - 1080 = 45; the two sizes repeat the actives, and the remaining fields are
    // 0.
    EXPECT_EQ((std::vector<int32_t>{14850, 1920, 280, 1080, 45, 88, 44, 4, 5, 1920, 1080, 1, 1, 0, 0, 60, 2200, 1125, 0}),
              ints);
    // A byte-wise match with the built-in row for 1920 x 1080 at 60 Hz, so even the reserved
    // fields must agree.
    EXPECT_EQ(0, std::memcmp(&fromWire, &StandardTimingTable[14], sizeof fromWire));
}

// A timing at all (every timing the processor reports), and when two are
// the same.
TEST(TimingRecord, ValidityAndSameness)
{
    tagTiming base = StandardTimingTable[14];
    EXPECT_TRUE(timing::IsValid(base));
    // One change to the base timing and the two answers expected for it. The lambdas capture
    // nothing, which lets them convert to the plain function pointer.
    struct Row {
        const char* change;
        void (*apply)(tagTiming&);
        bool valid;
        bool same;
    };
    // Taken together, the rows expect validity to need a nonzero refresh and h-active and actives
    // below their totals. Sameness ignores the clock, blanks, sizes and reserved tag, but compares
    // refresh, totals, actives, porches, syncs and polarities. A porch of 237 plus a sync of 44
    // makes 281, more than the blank of 280; that timing is still expected to be valid, only not
    // the same.
    const Row rows[] = {
        // 59.94 Hz read back from the processor: the whole refresh is the
        // rate rounded, and the clock is not the one of exactly 60 Hz.
        {"pixel clock of 59.94 Hz", [](tagTiming& t) { t.pixelClock = 14835; }, true, true},
        {"sizes and tag", [](tagTiming& t) { t.vSize = 7; t.reserved3 = 255; }, true, true},
        {"refresh 0", [](tagTiming& t) { t.refresh = 0; }, false, false},
        {"h-active = h-total", [](tagTiming& t) { t.hTotal = t.hActive; }, false, false},
        {"v-active = v-total", [](tagTiming& t) { t.vTotal = t.vActive; }, false, false},
        {"h-active 0", [](tagTiming& t) { t.hActive = 0; }, false, false},
        {"v sync polarity", [](tagTiming& t) { t.vSyncPolarity = 0; }, true, false},
        {"h front porch", [](tagTiming& t) { t.hFrontPorch = 1; }, true, false},
        {"porch and sync fill the blank", [](tagTiming& t) { t.hFrontPorch = 236; t.vFrontPorch = 40; }, true, false},
        // Real modes: interlaced (the refresh is the field rate), fast
        // rates, and a clock the processor leaves 0.
        {"1080i60", [](tagTiming& t) { t.pixelClock = 7425; }, true, true},
        {"1080p144", [](tagTiming& t) { t.refresh = 144; t.pixelClock = 35640; }, true, false},
        {"1080p240", [](tagTiming& t) { t.refresh = 240; t.pixelClock = 59400; }, true, false},
        {"no clock", [](tagTiming& t) { t.pixelClock = 0; }, true, true},
        // What bit flips made of stored timings: each stored one is refused.
        {"h polarity 257", [](tagTiming& t) { t.hSyncPolarity = 257; }, true, false},
        {"v polarity -1", [](tagTiming& t) { t.vSyncPolarity = -1; }, true, false},
        {"h sync negative", [](tagTiming& t) { t.hSyncWidth = -134217688; }, true, false},
        {"v front porch negative", [](tagTiming& t) { t.vFrontPorch = -4; }, true, false},
        {"h porch past the blank", [](tagTiming& t) { t.hFrontPorch = 237; }, true, false},
        {"v sync past the blank", [](tagTiming& t) { t.vSyncWidth = 0x40000005; }, true, false},
        {"h sync huge, sum wraps", [](tagTiming& t) { t.hFrontPorch = 0x7FFFFFFF; t.hSyncWidth = 0x7FFFFFFF; }, true, false},
        // A clock that agrees with totals x refresh neither progressive nor
        // interlaced, a blank that is not total minus active, and values
        // past any display mode, even when the rest agrees with them.
        {"pixel clock 1", [](tagTiming& t) { t.pixelClock = 1; }, true, true},
        {"pixel clock of 61 Hz", [](tagTiming& t) { t.pixelClock = 15098; }, true, true},
        {"h blank", [](tagTiming& t) { t.hBlank = 1; }, true, true},
        {"v blank", [](tagTiming& t) { t.vBlank = 46; }, true, true},
        {"refresh 1001 with its clock", [](tagTiming& t) { t.refresh = 1001; t.pixelClock = 247748; }, true, false},
        {"h-total 16385 with its clock",
         [](tagTiming& t) { t.hTotal = 16385; t.hBlank = 16385 - 1920; t.pixelClock = 110598; }, true, false},
    };
    for (const Row& row : rows) {
        // A fresh copy for each row, so that changes do not add up and each result comes from one
        // row's change alone.
        tagTiming changed = base;
        row.apply(changed);
        EXPECT_EQ(row.valid, timing::IsValid(changed)) << row.change;
        EXPECT_EQ(row.same, timing::IsSame(base, changed)) << row.change;
    }
}

TEST(TimingTables, StandardAndBasicRows)
{
    // Every row is a valid mode whose sizes equal its actives and whose
    // blanks are its totals minus its actives.
    for (const tagTiming& row : StandardTimingTable) {
        EXPECT_TRUE(timing::IsValid(row));
        EXPECT_EQ(row.hTotal - row.hActive, row.hBlank);
        EXPECT_EQ(row.vTotal - row.vActive, row.vBlank);
        EXPECT_EQ(row.hActive, row.hSize);
    }
    // Only validity is checked for this whole table; the label gives the mode because the loop has
    // no index to print.
    for (const tagTiming& row : BasicTimingTable)
        EXPECT_TRUE(timing::IsValid(row)) << row.hActive << "x" << row.vActive << "@" << row.refresh;
    EXPECT_EQ(720, StandardTimingTable[0].hActive);
    // The first standard row is a portrait mode, so the larger total is the vertical one.
    EXPECT_EQ(1650, StandardTimingTable[0].vTotal);
    EXPECT_EQ(3840, StandardTimingTable[17].hActive);
    // 29700 units of 10 kHz are 297 MHz.
    EXPECT_EQ(29700, StandardTimingTable[17].pixelClock);
    EXPECT_EQ(1280, BasicTimingTable[1].hActive);
    EXPECT_EQ(50, BasicTimingTable[1].refresh);
    // At 50 Hz the blank is wider than at 60 Hz: 1280 + 700 gives an h-total of 1980.
    EXPECT_EQ(700, BasicTimingTable[1].hBlank);
    EXPECT_EQ(24, BasicTimingTable[6].refresh);
    EXPECT_EQ(830, BasicTimingTable[6].hBlank);

    // Code elsewhere addresses rows by position, so the lookup must find exactly row 16, not
    // merely a mode of the same size.
    tagTiming row16 = FindStandardTiming(1920, 1080, 120);
    EXPECT_EQ(0, std::memcmp(&row16, &StandardTimingTable[16], sizeof row16));
    // The standard table has no 1920 x 1080 at 50 Hz. A miss returns a timing of zeros, not the
    // unknown marker, so a caller can tell it by an h-active of 0.
    tagTiming none = FindStandardTiming(1920, 1080, 50);
    tagTiming zero{};
    EXPECT_EQ(0, std::memcmp(&none, &zero, sizeof none));
}

} // namespace
