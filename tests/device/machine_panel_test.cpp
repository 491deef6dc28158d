// Tests of the chassis picture's description and geometry: slot rectangles
// per chassis kind and numbering order, window sizes, the picture table, and
// the read of chassis and slots from an emulated processor (a grid of more
// slots than a chassis holds reads none).
#include "device/MachinePanelLayout.h"
#include "device/MachinePanelTool.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

// Sets just the fields that the geometry depends on; slots and pictures stay at their defaults.
// Orientation 0 is horizontal and 1 vertical.
MachinePanelInfo Panel(int code, int columns, int rows, int order, int orientation)
{
    MachinePanelInfo panel;
    panel.chassisCode = code;
    panel.columns = columns;
    panel.rows = rows;
    panel.order = order;
    panel.orientation = orientation;
    return panel;
}

TEST(MachinePanelLayout, SlotRectanglesByKindAndOrder)
{
    struct Case {
        const char* what;
        MachinePanelInfo panel;
        PanelRect client;
        int slot;
        // Two separate answers: a slot can have a rectangle and still get no card drawn, as slots
        // 3 and 4 of the 2U chassis show.
        bool placed, drawn;
        PanelRect rect;
    };
    const PanelRect client600{0, 0, 600, 120};
    const PanelRect client400{0, 0, 400, 400};
    // A horizontal chassis is numbered down its columns: with 4 rows, slot 5 has column (5-1)/4 =
    // 1 and row (5-1)%4 = 0. A vertical one is numbered along its rows: with 4 columns, slot 6 has
    // column 5%4 = 1 and row 5/4 = 1, which order 2 counts from the bottom. Cell sizes are whole
    // pixels: the 3U area is 110 high, so four rows get 27 each and slot 6 spans 32 to 59.
    const Case cases[] = {
        // 2U, 2 x 4, order 1: area (85,10)-(535,110), cells 225 x 25.
        {"2U slot 5", Panel(20, 2, 4, 1, 0), client600, 5, true, true, {310, 10, 535, 35}},
        {"2U slot 1", Panel(20, 2, 4, 1, 0), client600, 1, true, true, {85, 10, 310, 35}},
        {"2U slot 3 undrawn", Panel(20, 2, 4, 1, 0), client600, 3, true, false, {85, 60, 310, 85}},
        {"2U slot 4 undrawn", Panel(20, 2, 4, 1, 0), client600, 4, true, false, {85, 85, 310, 110}},
        {"2U order 3 from the right", Panel(20, 2, 4, 3, 0), client600, 1, true, true, {310, 10, 535, 35}},
        {"3U code 32 slot 6 undrawn", Panel(32, 2, 4, 1, 0), client600, 6, true, false, {315, 32, 550, 59}},
        {"3U code 30 slot 6 drawn", Panel(30, 2, 4, 1, 0), client600, 6, true, true, {315, 32, 550, 59}},
        // Orders 2 and 4 of a horizontal chassis count from the bottom row.
        {"2U order 2 bottom-left", Panel(20, 2, 4, 2, 0), client600, 1, true, true, {85, 85, 310, 110}},
        {"2U order 4 bottom-right", Panel(20, 2, 4, 4, 0), client600, 2, true, true, {310, 60, 535, 85}},
        // Vertical, 4 columns x 2 rows on a plain client: cells 100 x 200,
        // cards 5 pixels inside top and bottom.
        {"vertical order 2 slot 1", Panel(0, 4, 2, 2, 1), client400, 1, true, true, {0, 205, 100, 395}},
        {"vertical order 2 slot 6", Panel(0, 4, 2, 2, 1), client400, 6, true, true, {100, 5, 200, 195}},
        {"vertical order 1 slot 1", Panel(0, 4, 2, 1, 1), client400, 1, true, true, {0, 5, 100, 195}},
        {"vertical order 3 slot 1", Panel(0, 4, 2, 3, 1), client400, 1, true, true, {300, 5, 400, 195}},
        {"vertical order 4 slot 1", Panel(0, 4, 2, 4, 1), client400, 1, true, true, {300, 205, 400, 395}},
        {"unknown order", Panel(20, 2, 4, 0, 0), client600, 1, false, false, {}},
        {"no grid", Panel(20, 0, 0, 1, 0), client600, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        // The chassis code picks the area inside the client, and the slot is then placed within
        // that area. Code 0 has no margins, so the vertical cases divide the full 400 x 400.
        const PanelRect area = MachinePanelSlotArea(c.panel.chassisCode, c.client);
        const SlotPlacement placement = PlaceMachineSlot(c.panel, area, c.slot);
        EXPECT_EQ(c.placed, placement.placed) << c.what;
        EXPECT_EQ(c.drawn, placement.drawCard) << c.what;
        // An unplaced slot has no rectangle to promise, so its rectangle is left unchecked.
        if (c.placed) {
            EXPECT_EQ(c.rect, placement.rect) << c.what << " got " << placement.rect.left << "," << placement.rect.top
                                              << "," << placement.rect.right << "," << placement.rect.bottom;
        }
    }
}

TEST(MachinePanelLayout, AreasAndWindowSizes)
{
    const PanelRect client{0, 0, 700, 800};
    struct Row {
        int code;
        PanelRect area;
        int width, height;  // 0: the template's size
    };
    // The margins are fixed and do not scale with the client: code 20 leaves 85 pixels on the left
    // and 65 on the right, so the right edge is 700 - 65 = 635 here and 600 - 65 = 535 in the test
    // above. Code 7 is unknown and gets the whole client.
    const Row rows[] = {
        {15, {85, 10, 635, 790}, 691, 113},  {20, {85, 10, 635, 790}, 692, 153},
        {30, {80, 5, 650, 795}, 692, 187},   {32, {80, 5, 650, 795}, 692, 187},
        {80, {57, 58, 643, 625}, 0, 0},      {120, {35, 3, 665, 670}, 664, 726},
        {180, {35, 3, 665, 680}, 657, 800},  {260, {35, 3, 665, 715}, 654, 800},
        {7, {0, 0, 700, 800}, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.area, MachinePanelSlotArea(row.code, client)) << row.code;
        // Starting from 0 lets one comparison serve both outcomes: where the call answers false,
        // the two values must still read 0.
        int width = 0, height = 0;
        EXPECT_EQ(row.width != 0, MachinePanelWindowSize(row.code, width, height)) << row.code;
        EXPECT_EQ(row.width, width) << row.code;
        EXPECT_EQ(row.height, height) << row.code;
    }
}

TEST(MachinePanelLayout, PictureTable)
{
    // The constructor's flag chooses the folder in front of the file name, so the same code leads
    // to a different picture for each orientation.
    MachinePictureTable horizontal(false), vertical(true);
    EXPECT_EQ(L"board_image\\2U.bmp", horizontal.Lookup(20));
    EXPECT_EQ(L"board_image\\3U.bmp", horizontal.Lookup(32));
    EXPECT_EQ(L"board_image\\blank_input.bmp", horizontal.Lookup(0));
    EXPECT_EQ(L"board_image\\HDMI input Card.bmp", horizontal.Lookup(0x7112));
    EXPECT_EQ(L"board_image\\Edge blending output card.bmp", horizontal.Lookup(0x75F1));
    EXPECT_EQ(L"vertical_board_image\\Audio_input output Card.bmp", vertical.Lookup(0x7801));
    // The vertical control card serves both orientations.
    EXPECT_EQ(L"vertical_board_image\\SYS_Control_Card.bmp", horizontal.Lookup(0x5817));
    EXPECT_EQ(L"board_image\\SYS_Control_Card.bmp", horizontal.Lookup(0x5815));
    // A code the table lacks is added with an empty path.
    const size_t size = horizontal.Size();
    // Lookup changes the table here, which is why the size is taken before the call and compared
    // after it.
    EXPECT_EQ(L"", horizontal.Lookup(0x1234));
    EXPECT_EQ(size + 1, horizontal.Size());
}

class MachinePanelRead : public DeviceTest {};

TEST_F(MachinePanelRead, ChassisAndSlotsWithTheirPictures)
{
    // The script gives rows before columns: "2x3" is read back as 2 rows and 3 columns, six slots
    // in all.
    Connect("chassis 2x3 code=20 order=3 orientation=1\n"
            "card slot=1 type=system model=0x5817\n"
            "card slot=2 type=input number=4 model=0x7011\n"
            "card slot=5 type=output model=0x9999\n");
    CMachinePanelTool* tool = GetMachinePanelTool();
    // ReadPanel returns the tool itself on success and null on failure.
    ASSERT_EQ(tool, tool->ReadPanel());
    // The chassis has to be read first, because its grid decides how many slots are asked for: 2 x
    // 3 gives slots 1 to 6, one request each.
    std::vector<std::string> expected{"<GBMG>"};
    for (int slot = 1; slot <= 6; ++slot)
        expected.push_back("<RSMG," + std::to_string(slot) + ">");
    EXPECT_EQ(expected, Requests());

    MachinePanelInfo panel = tool->GetPanelInfo();
    EXPECT_EQ(20, panel.chassisCode);
    EXPECT_EQ(3, panel.columns);
    EXPECT_EQ(2, panel.rows);
    EXPECT_EQ(3, panel.order);
    EXPECT_EQ(1, panel.orientation);
    // The orientation read from the device selects the vertical folder, for the chassis picture
    // and for the cards alike.
    EXPECT_EQ(L"vertical_board_image\\2U.bmp", panel.chassisPicture);
    ASSERT_EQ(6u, panel.slots.size());
    // The vector counts from 0 and the slots from 1, so slot n is found at n - 1.
    EXPECT_EQ(L"vertical_board_image\\SYS_Control_Card.bmp", panel.slots[0].picture);
    const MachineSlotInfo& input = panel.slots[1];
    EXPECT_EQ((std::vector<int>{1, 4, 2, 0x7011}), (std::vector<int>{input.type, input.number, input.slot, input.model}));
    EXPECT_EQ(L"vertical_board_image\\HDMI input Card.bmp", input.picture);
    // Slot 3 has no card and gets the blank picture, unlike slot 5 below, whose card has an
    // unknown model and gets an empty path.
    EXPECT_EQ(L"vertical_board_image\\blank_input.bmp", panel.slots[2].picture);
    EXPECT_EQ(L"", panel.slots[4].picture);  // a model the table lacks
}

TEST_F(MachinePanelRead, FailedReads)
{
    Connect("chassis 2x2 code=30 order=1\ncard slot=1 type=input model=0x7011\n");
    CMachinePanelTool* tool = GetMachinePanelTool();
    // This first read has to succeed: it stores the 2 x 2 grid and code 30 that the later failures
    // fall back on.
    ASSERT_NE(nullptr, tool->ReadPanel());

    // A failed slot read ends the read; the slots before it stay.
    m_device->Misbehave("RSMG", Misbehaviour().Delay(0), 2);
    // The two orders are used up in turn: two slot requests are answered normally and the third
    // fails, which leaves two slots in the list.
    m_device->Misbehave("RSMG", Misbehaviour().Error(2), 1);
    EXPECT_EQ(nullptr, tool->ReadPanel());
    EXPECT_EQ(2u, tool->GetPanelInfo().slots.size());

    // A failed chassis read keeps the previous chassis values.
    m_device->Misbehave("GBMG", Misbehaviour().Error(2), 1);
    // The device now has another code, so finding 30 afterwards proves that the stored value was
    // kept. The read as a whole still succeeds and asks for the four slots of the old grid.
    m_device->Modify([](emulator::DeviceState& state) { state.chassis.code = 80; });
    EXPECT_NE(nullptr, tool->ReadPanel());
    MachinePanelInfo panel = tool->GetPanelInfo();
    EXPECT_EQ(30, panel.chassisCode);
    EXPECT_EQ(4u, panel.slots.size());
    EXPECT_EQ(L"board_image\\3U.bmp", panel.chassisPicture);

    // A grid of more slots than a chassis holds reads no slot.
    m_device->Misbehave("GBMG", Misbehaviour().Counts(2147483647), 1);
    m_device->ClearLog();
    EXPECT_EQ(nullptr, tool->ReadPanel());
    // The four slots of the read before are gone too, unlike after a failed chassis read.
    EXPECT_TRUE(tool->GetPanelInfo().slots.empty());
    EXPECT_TRUE(Requests("RSMG").empty());
}

} // namespace
