// Table tests of the switch page's arithmetic and the source menu's rules:
// layout, paging, scroll and wheel steps, hit tests, the channel-map reply,
// the rename suffix, and which menu entries each input gets. No window, no
// Windows header: built natively too.
#include "switchview/SourceMenuDecision.h"
#include "switchview/SwitchLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace switchview;

namespace {

// The page as the program's pictures make it: title 18, bottom bar 18, head
// strip 30, margin unit 12 (margin 60), border 3, cells of the zoom level.
SwitchLayoutInputs Page(int width, int height, int outputs, int inputs, int zoom = 3)
{
    SwitchLayoutInputs in;
    in.pageWidth = width;
    in.pageHeight = height;
    in.titleImageHeight = 18;
    in.bottomImageHeight = 18;
    in.headImageHeight = 30;
    in.marginUnitWidth = 12;
    in.borderWidth = 3;
    in.cellImageWidth = in.cellImageHeight = zoom == 3 ? 24 : zoom == 2 ? 20 : 16;
    in.zoomLevel = zoom;
    in.outputs = outputs;
    in.inputs = inputs;
    return in;
}

} // namespace

TEST(SwitchLayout, ColumnsRowsAndTheShrunkAreaWhenAllOutputsFit)
{
    // Room for 10 columns of 34 pixels: 240 + 60 + 10 x 34 + 2 x 3 + 4 = 650.
    tagSwitchLayout l;
    ComputeSwitchLayout(l, Page(650, 600, 40, 40));
    EXPECT_EQ(34, l.columnWidth);
    EXPECT_EQ(10, l.columns);
    EXPECT_EQ(350, l.outputAreaWidth);
    EXPECT_EQ(60, l.rightMargin);

    // 3 outputs: the all-outputs column and three, the area shrinks, the margin takes the rest.
    ComputeSwitchLayout(l, Page(650, 600, 3, 40));
    EXPECT_EQ(4, l.columns);
    EXPECT_EQ(4, l.selectColumns);
    EXPECT_EQ(4 * 34 + 2 * 3 + 4, l.outputAreaWidth);
    EXPECT_EQ(650 - 240 - l.outputAreaWidth, l.rightMargin);
    EXPECT_EQ(l.outputAreaWidth + l.rightMargin, l.selectStripWidth);

    // Rows: (600 - 18 - 18 - 30 - 120) / 34 = 12; fewer inputs make fewer rows.
    ComputeSwitchLayout(l, Page(650, 600, 40, 40));
    EXPECT_EQ(414, l.selectStripHeight);
    EXPECT_EQ(12, l.rows);
    EXPECT_EQ(12, l.visibleRows);
    ComputeSwitchLayout(l, Page(650, 600, 40, 5));
    EXPECT_EQ(5, l.rows);
    EXPECT_EQ(5, l.visibleRows);
}

TEST(SwitchLayout, ZoomTableFallbacksAndRowMinimum)
{
    struct Row {
        int zoom, mark, columnWidth, font;
    };
    for (const Row& row : {Row{3, 24, 34, 16}, Row{2, 20, 28, 12}, Row{1, 16, 23, 10}}) {
        tagSwitchLayout l;
        ComputeSwitchLayout(l, Page(1000, 700, 64, 64, row.zoom));
        EXPECT_EQ(row.mark, l.markSize) << row.zoom;
        EXPECT_EQ(row.columnWidth, l.columnWidth) << row.zoom;
        EXPECT_EQ(row.font, l.fontSize) << row.zoom;
        EXPECT_EQ(240, l.sourceStripWidth);
        EXPECT_GE(l.rowHeight, 21);
    }
    // No pictures: 18, 18, 30, margin 5 x 12, border 3, the mark size for the cell.
    tagSwitchLayout l;
    SwitchLayoutInputs bare = Page(800, 600, 64, 64, 1);
    bare.titleImageHeight = bare.bottomImageHeight = bare.headImageHeight = 0;
    bare.marginUnitWidth = bare.borderWidth = bare.cellImageWidth = bare.cellImageHeight = 0;
    ComputeSwitchLayout(l, bare);
    EXPECT_EQ(18, l.titleHeight);
    EXPECT_EQ(18, l.bottomBarHeight);
    EXPECT_EQ(30, l.headStripHeight);
    EXPECT_EQ(60, l.rightMargin);
    EXPECT_EQ(16 + 7, l.columnWidth);
    EXPECT_EQ(23, l.rowHeight);  // 16 + 7
    // Another zoom level keeps the zoom record as it was.
    SwitchLayoutInputs other = bare;
    other.zoomLevel = 7;
    ComputeSwitchLayout(l, other);
    EXPECT_EQ(16, l.markSize);
    EXPECT_EQ(23, l.columnWidth);
}

TEST(SwitchPaging, OutputsByColumnsInputsByRows)
{
    // 40 outputs, 9 columns.
    EXPECT_EQ(9, NextOutputPage(0, 9, 40));
    EXPECT_EQ(32, NextOutputPage(30, 9, 40));
    EXPECT_EQ(32, LastOutputPage(0, 9, 40));
    EXPECT_EQ(32, OutputScrollMax(9, 40));
    EXPECT_EQ(21, PreviousPage(30, 9));
    EXPECT_EQ(0, PreviousPage(5, 9));
    // 12 inputs, 5 rows: 0, 5, 7, then stays 7.
    std::vector<int> seen;
    for (int p = 0, i = 0; i < 4; ++i, p = NextInputPage(p, 5, 12))
        seen.push_back(p);
    EXPECT_EQ((std::vector<int>{0, 5, 7, 7}), seen);
    EXPECT_EQ(7, LastInputPage(0, 5, 12));
    EXPECT_EQ(7, LastInputPage(7, 5, 12));
    // Every output fits (columns = outputs + 1): nothing to page to.
    EXPECT_EQ(0, NextOutputPage(0, 4, 3));
    EXPECT_EQ(0, OutputScrollMax(4, 3));
}

TEST(SwitchPaging, RelayoutClampsAndScrollSteps)
{
    EXPECT_EQ(32, ClampFirstOutput(35, 9, 40));  // the view grew
    EXPECT_EQ(0, ClampFirstOutput(2, 9, 3));
    EXPECT_EQ(20, ClampFirstOutput(20, 9, 40));
    EXPECT_EQ(7, ClampFirstInputToFullPage(10, 5, 12));
    EXPECT_EQ(0, ClampFirstInputToFullPage(3, 0, 0));

    struct Row {
        int code, position, thumb, expected;
        bool moved;
    };
    const Row rows[] = {
        {kLineUp, 0, 0, 0, true},     {kLineUp, 5, 0, 4, true},     {kPageDown, 32, 0, 32, true},
        {kLineDown, 3, 0, 4, true},   {kThumbTrack, 3, 17, 17, true}, {kThumbPosition, 3, 17, 17, false},
        {kTop, 9, 0, 0, false},       {kBottom, 9, 0, 32, false},
    };
    for (const Row& row : rows) {
        ScrollStep step = ScrollBarStep(row.code, row.position, row.thumb, 0, 32);
        EXPECT_EQ(row.expected, step.position) << row.code;
        EXPECT_EQ(row.moved, step.moveBox) << row.code;
    }
}

TEST(SwitchPaging, WheelSteps)
{
    // 20 outputs, 9 columns: one notch towards the user moves 0 to 1, never beyond 11.
    EXPECT_EQ(1, HeadWheelStep(0, -120, 9, 20));
    EXPECT_EQ(11, HeadWheelStep(10, -360, 9, 20));
    EXPECT_EQ(0, HeadWheelStep(1, 240, 9, 20));
    // Every output fits: the wheel does nothing.
    EXPECT_EQ(0, HeadWheelStep(0, -120, 4, 3));
    // Inputs: within 0 and the last full page.
    EXPECT_EQ(7, SourceWheelStep(6, -240, 5, 12));
    EXPECT_EQ(0, SourceWheelStep(0, 120, 5, 12));
}

TEST(SwitchHitTests, MarkSquaresOnlyAndHeadColumns)
{
    tagSwitchLayout l;
    ComputeSwitchLayout(l, Page(650, 600, 40, 40));  // cells 34 x 34, marks 24
    struct Row {
        int x, y;
        Cell cell;
    };
    const Row rows[] = {
        {5 + 5, 5, {0, 0}},             // top left of column 0's mark
        {5 + 34 * 3 + 17, 34 * 2 + 17, {3, 2}},
        {5 + 4, 5, {}},                 // between marks
        {5 + 34 + 29, 17, {}},          // right edge of the mark is outside
        {2, 5, {}},                     // left of the grid
        {5 + 34 * 10 + 10, 10, {}},     // right of the last column
        {10, 34 * 12 + 10, {}},         // below the visible rows
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.cell, SelectStripHitTest(l, row.x, row.y)) << row.x << "," << row.y;

    EXPECT_EQ(0, HeadStripColumnAt(l, 240 + 6, 5, 30));
    EXPECT_EQ(3, HeadStripColumnAt(l, 240 + 6 + 3 * 34 + 1, 5, 30));
    EXPECT_EQ(-1, HeadStripColumnAt(l, 240 + 5, 5, 30));
    EXPECT_EQ(-1, HeadStripColumnAt(l, 240 + 6 + l.outputAreaWidth - 10, 5, 30));
}

TEST(SwitchTexts, ChannelListsAddressesSuffixesAndVerticalText)
{
    using Values = std::optional<std::vector<uint32_t>>;
    EXPECT_EQ((std::vector<uint32_t>{9, 10}), ChannelListFromReply(Values{{0, 3, 2, 9, 10}}));
    EXPECT_TRUE(ChannelListFromReply(Values{{0, 3, 1, 9}}).empty());  // exactly four values
    EXPECT_TRUE(ChannelListFromReply(std::nullopt).empty());

    EXPECT_EQ("3", ChannelPortText(3));
    EXPECT_EQ("3.1", ChannelPortText(0x10003));
    EXPECT_EQ("3X", InputVolumeAddress(3));
    EXPECT_EQ("3.2X", InputVolumeAddress(0x20003));
    EXPECT_EQ("5Y", OutputVolumeAddress(5));

    EXPECT_EQ(L"(Port3)", RenameSuffix(0, L"Port", 3, 0, 0));
    EXPECT_EQ(L"(Port3.2)", RenameSuffix(1, L"Port", 0x10003, 1, 0));
    EXPECT_EQ(L"(Port3.2.1)", RenameSuffix(2, L"Port", 3, 1, 0));
    EXPECT_EQ(L"", RenameSuffix(3, L"Port", 3, 0, 0));

    EXPECT_EQ(L"O\nu\nt", MakeVerticalText(L"Out"));
    EXPECT_EQ(L"", MakeVerticalText(L""));
}

namespace {

// "key" per entry, "*" for the default, "-" disabled, a submenu in brackets,
// "|" a separator; ids for the fixed texts.
std::string Describe(const std::vector<SourceMenuItem>& items)
{
    std::string text;
    for (const SourceMenuItem& item : items) {
        if (!text.empty())
            text += " ";
        if (item.IsSeparator()) {
            text += "|";
            continue;
        }
        text += item.textKey.empty() ? std::to_string(item.id) : item.textKey;
        if (item.isDefault)
            text += "*";
        if (!item.enabled)
            text += "-";
        if (item.id == 0)
            text += "[" + Describe(item.items) + "]";
    }
    return text;
}

SourceMenuValues Input(int signal, int cardType, int mode = -1)
{
    SourceMenuValues v;
    v.signalType = signal;
    v.cardType = cardType;
    if (mode >= 0)
        v.modeCode = mode;
    v.namingLevel = 0;
    v.portTypeCode = 6;
    return v;
}

} // namespace

TEST(SourceMenu, EntriesByCardTypeSignalKindAndLevel)
{
    const std::string head = "strMenu1 strMenu2 ";
    const std::string tail = " | strMenu15";
    struct Row {
        SourceMenuValues values;
        std::string expected;
    };
    SourceMenuValues whole = Input(2, 6);
    whole.portKind = 0x40000;
    SourceMenuValues noSignal = Input(255, 6);
    noSignal.portTypeCode = 10;
    SourceMenuValues noSignalHdmi = Input(255, 6);
    SourceMenuValues sub = Input(6, 10);
    sub.namingLevel = 1;
    SourceMenuValues subOpen = sub;
    subOpen.portKind = 1;
    SourceMenuValues failed = Input(6, 0);
    failed.cardType.reset();
    const Row rows[] = {
        {Input(6, 128, 6), head + "strMenu3[strMenu4 strMenu5* strMenu6 strMenu7 strMenu8] strMenu14" + tail},
        {Input(6, 23, 23), head + "strMenu3[strMenu9 strMenu10*] strMenu14" + tail},
        {Input(2, 6), head + "strMenu11 strMenu14" + tail},    // VGA property
        {Input(33, 6), head + "strMenu12" + tail},             // composite: no EDID
        {Input(1, 6), head + "strMenu13 strMenu14" + tail},
        {Input(3, 6), head.substr(0, head.size() - 1) + tail}, // SDI: nothing but the fixed entries
        {whole, head + "strMenu14" + tail},                    // never the property of a whole split port
        {noSignal, head.substr(0, head.size() - 1) + tail},
        {noSignalHdmi, head + "strMenu14" + tail},
        {sub, head + "strMenu14 strMenu24" + tail},
        {subOpen, head + "strMenu14 strMenu25" + tail},
        {failed, head + "strMenu14" + tail},                    // no card type: no card entries
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, Describe(DecideSourceMenu(row.values, CardModelNames())));
}

TEST(SourceMenu, ChannelsAndDoubleInput)
{
    SourceMenuValues v = Input(38, 254);
    v.channelMode = 38;
    // Nine codes: only the first eight count; codes outside the table are skipped.
    v.channels = {27, 999, 38, 283, 539, 294, 550, 5, 27};
    std::vector<SourceMenuItem> menu = DecideSourceMenu(v, CardModelNames());
    ASSERT_EQ(0u, menu[2].id);
    EXPECT_EQ("strMenu11", menu[2].textKey);
    EXPECT_EQ(kTreeSection, std::string(menu[2].section));
    std::vector<unsigned> ids;
    for (const SourceMenuItem& item : menu[2].items)
        ids.push_back(item.id);
    EXPECT_EQ((std::vector<unsigned>{35199, 35200, 35201, 35202, 35203, 35204}), ids);
    EXPECT_TRUE(menu[2].items[1].isDefault);

    SourceMenuValues d = Input(6, 6);
    d.feature848 = true;
    d.subPortState = {1, 0};
    EXPECT_EQ("strMenu1 strMenu2 strCloseDoubleInput strMenu14 | strMenu15", Describe(DecideSourceMenu(d, CardModelNames())));
    d.subPortState = {0, 0};
    EXPECT_EQ("strMenu1 strMenu2 strOpenDoubleInput strMenu14 | strMenu15", Describe(DecideSourceMenu(d, CardModelNames())));
    d.subPortState = {1};
    EXPECT_EQ("strMenu1 strMenu2 strMenu14 | strMenu15", Describe(DecideSourceMenu(d, CardModelNames())));

    int code = -1;
    EXPECT_TRUE(ForcedModeCode(kCmdForce4kHdbaset, code));
    EXPECT_EQ(23, code);
    EXPECT_TRUE(ForcedModeCode(kCmdForceCvbs, code));
    EXPECT_EQ(0, code);
    EXPECT_FALSE(ForcedModeCode(kCmdRename, code));
}
