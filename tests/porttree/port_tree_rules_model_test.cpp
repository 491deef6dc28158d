// Tests of the port trees' rules: captions, card tags, pictures, the output
// group a drop checks, the pop-up's value texts, and which entries the port
// menus offer for the values read.
#include "device/CardModels.h"
#include "porttree/PortMenuDecision.h"
#include "porttree/PortTreeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace porttree;

namespace {

// Checks the rules behind the trees and their menus with plain values, without a window or a
// device. The text tests compare captions, tags, pictures and drop groups with fixed results at
// the edges of each range. The menu tests fill an InputMenuValues, mostly through Plain, let the
// decision function build the entries and flatten these with Describe into one line, so order,
// nesting, defaults and disabled entries are compared together.
TEST(PortTreeText, CardTagsCountFourPortsPerCard)
{
    // The card is (port - 1) / 4 + 1 in whole numbers: port 4 gives 3 / 4 + 1 = 1, port 5 gives 2,
    // port 8 still 2 and port 9 gives 3. Inputs and outputs count alike and differ only in the
    // letter.
    struct Row {
        int port;
        const wchar_t* input;
        const wchar_t* output;
    } rows[] = {{1, L"(I-1)", L"(O-1)"}, {4, L"(I-1)", L"(O-1)"}, {5, L"(I-2)", L"(O-2)"},
                {6, L"(I-2)", L"(O-2)"}, {8, L"(I-2)", L"(O-2)"}, {9, L"(I-3)", L"(O-3)"}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.input, InputCardTag(row.port)) << row.port;
        EXPECT_EQ(row.output, OutputCardTag(row.port)) << row.port;
    }
}

TEST(PortTreeText, Captions)
{
    EXPECT_EQ(L"HDMI-1(HDMI)", InputCaption(L"HDMI-1", L"HDMI"));
    EXPECT_EQ(L"(矩阵输出Cam A)", FrontMatrixSuffix(L"Cam A"));
    // The wall index starts at 0 while the caption counts from 1, so index 2 reads Screen3.
    EXPECT_EQ(L"Out(Screen3)", OutputCaption(L"Out", 2, L"Screen", L"None"));
    EXPECT_EQ(L"Out(None)", OutputCaption(L"Out", -1, L"Screen", L"None"));
    // Index 6 is just past the last wall, 5, and is captioned like -1.
    EXPECT_EQ(L"Out(None)", OutputCaption(L"Out", 6, L"Screen", L"None"));
    EXPECT_EQ(L"(DVI_D Port7)", OutputPortSuffix(L"DVI_D Port", 7));
    EXPECT_EQ(L"5", PlainPortAddress(5));
    // The low 16 bits hold the port and the bits above them the sub-port: 0x20005 is port 5,
    // sub-port 2. With nothing in the upper bits only the port is shown, as in the line before.
    EXPECT_EQ(L"5.2", PlainPortAddress(0x20005));
    // The title takes an index and shows it plus one. A one-digit number is followed by a space so
    // that it is as wide as a two-digit one; output titles, below, put the space after the dot
    // instead.
    EXPECT_EQ(L"3 .HDMI-3", InputTitle(2, L"HDMI-3"));
    EXPECT_EQ(L"12.HDMI-12", InputTitle(11, L"HDMI-12"));
    EXPECT_EQ(L"4. Out", OutputTitle(3, L"Out"));
}

TEST(PortTreeText, Pictures)
{
    EXPECT_EQ(0, SourcePicture(6));
    EXPECT_EQ(1, SourcePicture(255));
    // Walls 0 to 5 take pictures 3 to 8. Anything outside that range, on either side, falls to
    // picture 9.
    for (int wall = 0; wall <= 5; ++wall)
        EXPECT_EQ(3 + wall, OutputPicture(wall));
    EXPECT_EQ(9, OutputPicture(-1));
    EXPECT_EQ(9, OutputPicture(6));
}

TEST(PortTreeText, OutputGroupOfFour)
{
    // A group begins at (port - 1) / 4 * 4 + 1: port 8 gives 7 / 4 = 1, so 5 to 8, while port 9
    // gives 2, so 9 to 12. The rows take both ends of each group, where an error of one would
    // show.
    struct Row {
        int port, first, last;
    } rows[] = {{8, 5, 8}, {9, 9, 12}, {5, 5, 8}, {4, 1, 4}, {1, 1, 4}, {12, 9, 12}};
    for (const Row& row : rows) {
        OutputGroup group = OutputGroupOf(row.port);
        EXPECT_EQ(row.first, group.first) << row.port;
        EXPECT_EQ(row.last, group.last) << row.port;
    }
}

TEST(PortTreeText, InputSignalValues)
{
    // Type 160 reads as audio even with no timing at all, so it is decided ahead of the timing.
    // Otherwise a zero width or refresh rate means no signal, and so does type 255 even with a
    // full timing. Kind 0x40000 shows the type name alone, without size or rate.
    struct Row {
        int w, h, r, type, kind;
        const wchar_t* text;
        bool noSignal;
    } rows[] = {
        {1920, 1080, 60, 6, 0, L" 1920x1080 @ 60Hz (HDMI)", false},
        {1920, 1080, 60, 160, 0, L"audio", false},
        {0, 0, 0, 160, 0, L"audio", false},
        {1920, 1080, 0, 6, 0, L"NO SIGNAL", true},
        {0, 1080, 60, 6, 0, L"NO SIGNAL", true},
        {1920, 1080, 60, 255, 0, L"NO SIGNAL", true},
        {3840, 2160, 30, 6, 0x40000, L"  HDMI", false},
    };
    for (const Row& row : rows) {
        SignalText value = InputSignalText(row.w, row.h, row.r, row.type, row.kind, L"HDMI", L"NO SIGNAL");
        EXPECT_EQ(row.text, value.text);
        EXPECT_EQ(row.noSignal, value.noSignal) << row.type;
    }
}

TEST(PortTreeText, OutputTypeNamesOnlyTheFirstOption)
{
    // With several flags set the order is 0x4, then 0x8, then 0x10, and the first one found
    // supplies the only option text. Without a flag the name keeps its trailing space.
    auto text = [](int flags) { return OutputTypeText(L"HDMI Port", flags, L"blend", L"any angle", L"vertical"); };
    EXPECT_EQ(L"HDMI Port ", text(0));
    EXPECT_EQ(L"HDMI Port blend", text(0x4 | 0x8));
    EXPECT_EQ(L"HDMI Port any angle", text(0x8 | 0x10));
    EXPECT_EQ(L"HDMI Port vertical", text(0x10));
}

// ---- The menus ------------------------------------------------------------------------

// "key" or "key*" (default) or "key-" (disabled) per entry; a submenu as
// "key[...]".
std::string Describe(const std::vector<PortMenuItem>& items)
{
    std::string text;
    for (const PortMenuItem& item : items) {
        if (!text.empty())
            text += " ";
        // Entries with a fixed text have no key, so their id stands in for it, as 35193 does for
        // the camera list. Their text has to be checked separately.
        text += item.textKey.empty() ? std::to_string(item.id) : item.textKey;
        // Id 0 marks a submenu, whose entries are described by the same function inside the
        // brackets.
        if (item.id == 0)
            text += "[" + Describe(item.items) + "]";
        if (item.isDefault)
            text += "*";
        if (!item.enabled)
            text += "-";
    }
    return text;
}

// Gives a whole port (naming level 0) with the three codes that vary most; the values not set here
// keep the defaults of InputMenuValues, and tests change them one by one.
InputMenuValues Plain(int cardType, int mode, int signal)
{
    InputMenuValues values;
    values.cardType = cardType;
    values.modeCode = mode;
    values.signalCode = signal;
    values.cardId = 0x7011;
    values.namingLevel = 0;
    return values;
}

TEST(PortMenus, ForcedFormatsOfACard128)
{
    EXPECT_EQ("strMenu1 strMenu2 strMenu3[strMenu4 strMenu5* strMenu6 strMenu7 strMenu8] strMenu21 strMenu26",
              Describe(DecideInputPortMenu(Plain(128, 6, 6), CardModelNames())));
    // Mode 5 is none of the five: no default.
    EXPECT_EQ("strMenu1 strMenu2 strMenu3[strMenu4 strMenu5 strMenu6 strMenu7 strMenu8] strMenu21 strMenu26",
              Describe(DecideInputPortMenu(Plain(128, 5, 6), CardModelNames())));
    InputMenuValues failed = Plain(128, 8, 6);
    failed.modeCode.reset();  // "GPM3" unanswered: no default either
    EXPECT_EQ("strMenu1 strMenu2 strMenu3[strMenu4 strMenu5 strMenu6 strMenu7 strMenu8] strMenu21 strMenu26",
              Describe(DecideInputPortMenu(failed, CardModelNames())));
}

TEST(PortMenus, CardTypesWithTheirSubmenus)
{
    // The mode read from the port picks the default entry: 23 marks strMenu10 and 26 marks
    // strMenu13.1. The third row is the same card type at naming level 1, where the submenu
    // disappears.
    struct Row {
        int cardType, mode, level;
        const char* menu;
    } rows[] = {
        {23, 23, 0, "strMenu1 strMenu2 strMenu3[strMenu9 strMenu10*] strMenu21 strMenu26"},
        {38, 26, 0, "strMenu1 strMenu2 strMenu11[strMenu12 strMenu13 strMenu13.1*] strMenu21 strMenu26"},
        {38, 25, 1, "strMenu1 strMenu2 strMenu21 strMenu26"},  // channels only on a whole port
        {6, 6, 0, "strMenu1 strMenu2 strMenu21 strMenu26"},
    };
    for (const Row& row : rows) {
        InputMenuValues values = Plain(row.cardType, row.mode, 6);
        values.namingLevel = row.level;
        EXPECT_EQ(row.menu, Describe(DecideInputPortMenu(values, CardModelNames()))) << row.cardType;
    }
}

TEST(PortMenus, ChannelsOfACard254AreTheFirstEightKnownCodes)
{
    // The mode 283 must equal one of the channel codes below for an entry to become the default.
    InputMenuValues values = Plain(254, 283, 6);
    // Ten codes: 294 and 550 come ninth and tenth and are left out; 1 to 4
    // are not in the table.
    values.channels = {1, 27, 2, 38, 3, 283, 4, 539, 294, 550};
    std::vector<PortMenuItem> menu = DecideInputPortMenu(values, CardModelNames());
    ASSERT_EQ("strMenu11", menu[2].textKey);
    std::vector<std::wstring> texts;
    std::vector<unsigned> ids;
    for (const PortMenuItem& item : menu[2].items) {
        texts.push_back(item.fixedText);
        ids.push_back(item.id);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"DP-4K60", L"HDMI-4K60", L"DP-4K60-1", L"DP-4K60-2"}), texts);
    // Ids are numbered over the offered entries, so the dropped codes leave no gaps.
    EXPECT_EQ((std::vector<unsigned>{35199, 35200, 35201, 35202}), ids);
    // 283 is the third code offered, hence index 2.
    EXPECT_TRUE(menu[2].items[2].isDefault);
    EXPECT_FALSE(menu[2].items[0].isDefault);
}

TEST(PortMenus, StreamCardsOfferTheAddressAndCamerasButNoEdidOrVideo)
{
    // Both card ids must give the same menu although the card type, mode and signal are equal and
    // ordinary.
    for (int cardId : {28753, 29137}) {
        InputMenuValues values = Plain(10, 10, 10);
        values.cardId = cardId;
        std::vector<PortMenuItem> menu = DecideInputPortMenu(values, CardModelNames());
        EXPECT_EQ("strMenu1 strMenu2 strMenu23 35193", Describe(menu));
        EXPECT_EQ(L"网络摄像头列表", menu[3].fixedText);
        values.portKind = 0x40000;  // the whole of a split port: no address
        EXPECT_EQ("strMenu1 strMenu2", Describe(DecideInputPortMenu(values, CardModelNames())));
    }
}

TEST(PortMenus, DoubleInputSubPortsAndSwitchMode)
{
    // The double input entry needs feature848 and exactly two sub-port values. With {1, 2} both
    // are set and the entry closes the double input; a 0 among them, as in {0, 2}, makes it the
    // opening entry.
    InputMenuValues values = Plain(10, 6, 6);
    values.feature848 = true;
    values.subPortState = {1, 2};
    EXPECT_EQ("strMenu1 strMenu2 strCloseDoubleInput strMenu21 strMenu26",
              Describe(DecideInputPortMenu(values, CardModelNames())));
    values.subPortState = {0, 2};
    EXPECT_EQ("strMenu1 strMenu2 strOpenDoubleInput strMenu21 strMenu26",
              Describe(DecideInputPortMenu(values, CardModelNames())));
    values.subPortState = {1, 2, 3};  // not exactly two values
    EXPECT_EQ("strMenu1 strMenu2 strMenu21 strMenu26", Describe(DecideInputPortMenu(values, CardModelNames())));

    InputMenuValues sub = Plain(10, 6, 6);
    sub.namingLevel = 1;
    sub.feature848 = true;
    sub.subPortState = {1, 2};  // a sub-port never offers the double input
    EXPECT_EQ("strMenu1 strMenu2 strMenu24 strMenu21 strMenu26", Describe(DecideInputPortMenu(sub, CardModelNames())));
    // On a sub-port the port kind chooses between two entries: kind 2 gives strMenu25 in the place
    // of strMenu24.
    sub.portKind = 2;
    EXPECT_EQ("strMenu1 strMenu2 strMenu25 strMenu21 strMenu26", Describe(DecideInputPortMenu(sub, CardModelNames())));

    InputMenuValues backup = Plain(6, 6, 6);
    backup.backupValue2 = 2;
    // The switch mode counts from 0 within the submenu, so 1 makes the second entry, strMenu16,
    // the default.
    backup.switchMode = 1;
    EXPECT_EQ("strMenu1 strMenu2 strMenu14[strMenu15 strMenu16* strMenu17] strMenu21 strMenu26",
              Describe(DecideInputPortMenu(backup, CardModelNames())));
}

TEST(PortMenus, SignalPropertiesByTheSignalCode)
{
    // The signal code chooses the properties entry and also whether the last two entries appear:
    // codes 0, 33 and 3 lose them, while 8 keeps them without any properties entry.
    struct Row {
        int signal;
        const char* menu;
    } rows[] = {
        {2, "strMenu1 strMenu2 strMenu18 strMenu21 strMenu26"},
        {0, "strMenu1 strMenu2 strMenu19"},
        {33, "strMenu1 strMenu2 strMenu19"},
        {1, "strMenu1 strMenu2 strMenu20 strMenu21 strMenu26"},
        {3, "strMenu1 strMenu2"},
        {8, "strMenu1 strMenu2 strMenu21 strMenu26"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.menu, Describe(DecideInputPortMenu(Plain(6, 6, row.signal), CardModelNames()))) << row.signal;
    InputMenuValues unread = Plain(6, 6, 6);
    // A signal code that could not be read gives the same short menu as code 3, so a failed read
    // offers nothing that depends on the signal.
    unread.signalCode.reset();
    EXPECT_EQ("strMenu1 strMenu2", Describe(DecideInputPortMenu(unread, CardModelNames())));
}

TEST(PortMenus, OutputMenu)
{
    EXPECT_EQ("strMenu2 strMenu22", Describe(DecideOutputPortMenu({0, false})));
    // The extra entries come at the end, so the first two keep their places. The last has a fixed
    // text and shows as its id.
    std::vector<PortMenuItem> full = DecideOutputPortMenu({1, true});
    EXPECT_EQ("strMenu2 strMenu22 strMenu27 35198", Describe(full));
    EXPECT_EQ(L"音量调节", full[3].fixedText);
}

TEST(PortMenus, ForcedFormatCodes)
{
    // Written and recorded codes are the same except for the last command, which writes 23 but
    // records 7; that row is why the function has two results.
    struct Row {
        unsigned command;
        int written, recorded;
    } rows[] = {{32777, 8, 8}, {32778, 6, 6}, {32779, 2, 2}, {32780, 1, 1},
                {32781, 0, 0}, {32782, 22, 22}, {32783, 23, 7}};
    for (const Row& row : rows) {
        // -1 is not among the expected codes, so a result the function failed to set would be
        // noticed.
        int written = -1, recorded = -1;
        ASSERT_TRUE(ForcedFormatCode(row.command, written, recorded));
        EXPECT_EQ(row.written, written);
        EXPECT_EQ(row.recorded, recorded);
    }
    int w, r;
    // Only the refusal is checked for a command outside the table; the two results are not read.
    EXPECT_FALSE(ForcedFormatCode(32774, w, r));
}

} // namespace
