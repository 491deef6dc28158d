// Tests of the wall's screens: output ports chosen card by card for a new
// layout with their "SOPS", moved and rotated screens, screen numbers, the
// extent of rotated screens, a wall's bounding rectangle and the binding of
// an output to a screen.
#include "tests/wall/wall_fixture.h"

#include "app/ProcessGlobals.h"

namespace {

using walltest::WallTest;

// Each test starts from a connected device and eight free output ports, feeds layout records to
// the page and checks three results: the ports its screens hold, the port table, and the requests
// the device received. Grid builds the records and ScreenPorts reads the ports back in the wall's
// screen order, with -1 for a screen without output. A last argument of 1 to the creating calls
// keeps them from sending, so that a test's request log holds only what its later steps cause.
class ScreensTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect("card slot=3 type=output ports=4\ncard slot=4 type=output ports=4\n"
                "wall A 2x3 screen=960x540 outputs=0,0,0,0,0,0\n");
        // Two output cards of four ports, nothing bound.
        COutputManager* outputs = GetOutputManager();
        outputs->RemoveAllPorts();
        // A port's index in the manager is one less than its number: GetAssignedFlag(5) asks about
        // port 6. A wallIndex of -1 means that the port drives no wall.
        for (int port = 1; port <= 8; ++port) {
            tagBasePort record{};
            record.id = port - 1;
            record.portNumber = port;
            record.wallIndex = -1;
            outputs->AddPort(record);
        }
    }

    std::vector<tagSpliceScreen> Grid(int columns, int rows)
    {
        std::vector<tagSpliceScreen> records;
        // Right and bottom are exclusive here. With three columns, i = 5 is column 2, row 1, and
        // gives screen 6 the rectangle (1920, 540) - (2880, 1080). The port is -1 until one is
        // assigned.
        for (int i = 0; i < columns * rows; ++i)
            records.push_back({i + 1, -1, (i % columns) * 960, (i / columns) * 540, (i % columns + 1) * 960,
                               (i / columns + 1) * 540, 0});
        return records;
    }

    std::vector<int> ScreenPorts(int wall)
    {
        std::vector<int> ports;
        for (int i = 0; i < m_page->GetScreenCount(wall); ++i)
            ports.push_back(m_page->GetScreenAt(i, wall)->outputPort);
        return ports;
    }
};

TEST_F(ScreensTest, SixScreensTakeTheFreePortsCardByCard)
{
    std::vector<tagSpliceScreen> records = Grid(3, 2);
    m_page->AssignOutputsAndCreateScreens(records.data(), 6, 0);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), ScreenPorts(0));
    COutputManager* outputs = GetOutputManager();
    // Indexes 5, 6 and 7 are ports 6, 7 and 8: six screens use up the first card and two ports of
    // the second, and the rest must stay free.
    EXPECT_EQ(1, outputs->GetAssignedFlag(5));
    EXPECT_EQ(0, outputs->GetWallIndex(5));
    EXPECT_EQ(0, outputs->GetAssignedFlag(6));
    EXPECT_EQ(0, outputs->GetAssignedFlag(7));
    std::vector<std::string> sops = Requests("SOPS");
    ASSERT_EQ(6u, sops.size());
    // The request carries inclusive edges, so the record's right 960 and bottom 540 go out as 959
    // and 539.
    EXPECT_EQ("<SOPS,1A,1,0,0,959,539>", sops[0]);
    EXPECT_EQ("<SOPS,6A,6,1920,540,2879,1079>", sops[5]);
    EXPECT_EQ(6u, m_device->State().walls[0].screens.size());
    EXPECT_EQ(6u, m_device->State().walls[0].screens[5].outputPort);
    // The screen's view rectangle follows the wall-to-view scale.
    EXPECT_FLOAT_EQ(960.0f, m_page->GetScreenAt(5, 0)->viewRect.X);
    // 960 wall pixels become 480 in the view, a scale of 0.5; in the same way the left edge at
    // 1920 becomes 960.
    EXPECT_FLOAT_EQ(480.0f, m_page->GetScreenAt(5, 0)->viewRect.Width);
}

TEST_F(ScreensTest, ACardIsSharedOnlyWithTheSameScreenSize)
{
    COutputManager* outputs = GetOutputManager();
    outputs->SetAssignedFlag(0, 1);
    outputs->SetWallIndex(0, 1);  // port 1 drives wall 2
    // Wall 2's screens now differ in size from the 960 x 540 ones being placed. Port 1 therefore
    // closes ports 2 to 4 of its card too, and the choice moves on to 5 and 6.
    m_view.models[1] = walltest::Layout(2, 2, 1280, 720);
    std::vector<tagSpliceScreen> records = Grid(2, 1);
    m_page->AssignOutputsAndCreateScreens(records.data(), 2, 1);
    EXPECT_EQ((std::vector<int>{5, 6}), ScreenPorts(0));
    EXPECT_TRUE(Requests().empty());  // noSend

    // Ports 5 and 6 are given back, while port 1 stays with wall 2. Only the screen size then
    // differs between the two runs.
    outputs->SetAssignedFlag(4, 0);
    outputs->SetAssignedFlag(5, 0);
    m_view.models[1] = walltest::Layout(2, 2, 960, 540);
    m_page->AssignOutputsAndCreateScreens(records.data(), 2, 1);
    EXPECT_EQ((std::vector<int>{2, 3}), ScreenPorts(0));
}

TEST_F(ScreensTest, UnusableOutputsAreNeverChosen)
{
    tagBasePort record = GetOutputManager()->GetPortRecord(0);
    // Port 1 is still unassigned, so only this mark can make the choice start at port 2.
    record.outputUsable = -1;
    GetOutputManager()->SetPortRecord(record, 0);
    std::vector<tagSpliceScreen> records = Grid(3, 1);
    m_page->AssignOutputsAndCreateScreens(records.data(), 3, 1);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), ScreenPorts(0));
}

TEST_F(ScreensTest, MovedAndRotatedScreensSendOnlyWhatChanged)
{
    std::vector<tagSpliceScreen> records = Grid(2, 1);
    m_page->AssignOutputsAndCreateScreens(records.data(), 2, 1);
    records[1].left = 1000;
    records[1].right = 1960;
    m_page->ApplyScreenRects(records.data(), 2);
    // Screen 1 kept its rectangle and sends nothing.
    EXPECT_EQ((std::vector<std::string>{"<SOPS,2A,2,1000,0,1959,539,1,1>"}), Requests());
    m_device->ClearLog();
    const int rotations[] = {0, 90};
    m_page->ApplyScreenRotations(rotations, 2);
    // Repeating the same angles must add no second request; screen 1 sends none either, as 0 is no
    // change for it.
    m_page->ApplyScreenRotations(rotations, 2);
    EXPECT_EQ((std::vector<std::string>{"<WRTN,2A,90>"}), Requests());
    // Screen 2 is centred at (1480, 270). Half of 1101 is 550 in whole pixels, which gives 930 to
    // 2030 across and -280 to 820 down; screen 1 extends the left edge to 0.
    CRect bounds = m_page->GetScreenBounds(0);
    // The turned screen counts as the square of its diagonal (1101) about its centre.
    EXPECT_EQ(CRect(0, -280, 2030, 820), bounds);
}

TEST_F(ScreensTest, ScreenNumbersAndOrder)
{
    std::vector<tagSpliceScreen> records = Grid(2, 2);
    records[2].number = 4;
    records[3].number = 3;
    m_page->CreateScreensFromRecords(records.data(), 3, 1);  // numbers 1, 2, 4
    // The lowest gap is taken, not the highest number plus one.
    EXPECT_EQ(3, m_page->NextScreenNumber());
    CDrawScreenObj* three = new CDrawScreenObj(m_page.get());
    three->SetNumber(3);
    // AddScreen takes over the object. It goes in by number, between 2 and 4, hence index 2 below.
    m_page->AddScreen(three, 0);
    EXPECT_EQ(three, m_page->GetScreenAt(2, 0));
    // A number already there is refused (and the object destroyed).
    CDrawScreenObj* again = new CDrawScreenObj(m_page.get());
    again->SetNumber(2);
    // The pointer must not be used after this call, since a refused screen is gone.
    m_page->AddScreen(again, 0);
    EXPECT_EQ(4, m_page->GetScreenCount(0));
    // A full 2 x 2 layout has no free number.
    EXPECT_EQ(-1, m_page->NextScreenNumber());
    // Unknown output ports give screens without output.
    records[0].outputPort = 99;
    m_page->CreateScreensFromRecords(records.data(), 1, 1);
    EXPECT_EQ(-1, m_page->GetScreenAt(0, 0)->outputPort);
    EXPECT_TRUE(m_page->GetScreenAt(0, 0)->noOutput);
}

TEST_F(ScreensTest, BindingAnOutputMovesItFromItsOldScreen)
{
    std::vector<tagSpliceScreen> records = Grid(2, 1);
    m_page->AssignOutputsAndCreateScreens(records.data(), 2, 1);
    m_page->SelectScreen(m_page->GetScreenAt(1, 0));
    // Number -1 leaves the choice to the selection, here screen 2; port 1 belongs to screen 1 at
    // this point.
    tagSpliceScreen pick{-1, 1, 0, 0, 0, 0, 0};
    m_page->BindScreenOutput(pick);
    EXPECT_EQ((std::vector<int>{-1, 1}), ScreenPorts(0));
    // The screen that lost its port causes no request of its own.
    EXPECT_EQ((std::vector<std::string>{"<SOPS,2A,1,960,0,1919,539>"}), Requests());
}

// A binding record with a screen number binds screen (number - 1) of the
// current wall, whichever is selected; one without binds the selected one;
// a number naming no screen, or a negative port, binds nothing.
TEST_F(ScreensTest, ABindingRecordsNumberNamesItsScreen)
{
    std::vector<tagSpliceScreen> records = Grid(3, 1);
    m_page->AssignOutputsAndCreateScreens(records.data(), 3, 1);
    ASSERT_EQ((std::vector<int>{1, 2, 3}), ScreenPorts(0));
    m_page->SelectScreen(m_page->GetScreenAt(0, 0));
    struct Case {
        int number, port;
        std::vector<int> ports;
        std::vector<std::string> sent;
    };
    // The rows run in order on one wall, so each expected port list builds on the row before. Port
    // 3 is free after the first row, so the rows asking for it fail by their screen number alone.
    const Case cases[] = {
        {3, 1, {-1, 2, 1}, {"<SOPS,3A,1,1920,0,2879,539>"}},  // screen 3, not the selected screen 1
        {-1, 2, {2, -1, 1}, {"<SOPS,1A,2,0,0,959,539>"}},      // the selected screen
        {0, 3, {2, -1, 1}, {}},                                // no screen 0
        {4, 3, {2, -1, 1}, {}},                                // past the wall's screens
        {2, -1, {2, -1, 1}, {}},                               // no port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.number << ", port " << c.port);
        m_device->ClearLog();
        m_page->BindScreenOutput(tagSpliceScreen{c.number, c.port, 0, 0, 0, 0, 0});
        EXPECT_EQ(c.ports, ScreenPorts(0));
        EXPECT_EQ(c.sent, Requests());
    }
}

// The extent of a wall's layout records is kept as that wall's bounding
// rectangle: the current wall's, or the wall named.
TEST_F(ScreensTest, AWallsExtentIsKeptAsItsBoundingRectangle)
{
    // The rectangles are global and outlive a test, so they are emptied first.
    for (RECT& rect : g_wallBoundingRects)
        rect = RECT{};
    std::vector<tagSpliceScreen> records = {{1, -1, 0, 0, 1919, 1079, 0}, {2, -1, 1920, 0, 3839, 1079, 0}};
    // The last argument 1 says that the records' edges are inclusive: 3839 and 1079 become 3840
    // and 1080. With 0, as below, the edges are taken as they are.
    EXPECT_EQ(CRect(0, 0, 3840, 1080), m_page->UpdateWallExtent(records.data(), 2, 1));
    EXPECT_EQ(CRect(0, 0, 3840, 1080), CRect(g_wallBoundingRects[0]));
    m_view.curWall = 2;
    records = Grid(2, 3);
    m_page->UpdateWallExtent(records.data(), 6, 0);
    EXPECT_EQ(CRect(0, 0, 1920, 1620), CRect(g_wallBoundingRects[2]));
    // Wall index 5 is named while the current one is 2. Two records cover just the grid's first
    // row, hence a height of 540.
    m_page->UpdateWallExtent(records.data(), 2, 0, 5);
    EXPECT_EQ(CRect(0, 0, 1920, 540), CRect(g_wallBoundingRects[5]));
    EXPECT_EQ(CRect(0, 0, 3840, 1080), CRect(g_wallBoundingRects[0])) << "another wall's stays";
    EXPECT_EQ(CRect(), CRect(g_wallBoundingRects[1]));
}

} // namespace

namespace {

// These tests send command 35157 to a wall's first screen and follow it through the device, the
// wall's windows, the view's area and the message box. Without an area it ends in a repaint; with
// one, the device is asked first, and its answer decides whether the windows and the area go.
class ActiveAreaResetTest : public walltest::WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 3, 4});
    }
};

TEST_F(ActiveAreaResetTest, WithoutAnAreaOnlyRepaints)
{
    m_page->GetScreenAt(0, 0)->OnContextCommand(35157);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(1, m_view.refreshes);
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(ActiveAreaResetTest, ResetClearsTheAreaAndTheWallsWindows)
{
    // The device keeps inclusive edges and the view exclusive ones, so 1819 and 1029 here match
    // 1820 and 1030 below.
    m_device->Modify([](emulator::DeviceState& s) { s.walls[0].activeArea = {100, 50, 1819, 1029}; });
    m_view.areaOn[0] = true;
    m_view.area[0] = CRect(100, 50, 1820, 1030);
    AddWindow(0, 1, 1, CRect(200, 200, 400, 400));
    m_page->GetScreenAt(0, 0)->OnContextCommand(35157);
    // The order counts: the windows are shut only after the area request, which can still be
    // refused. An empty area with inclusive edges ends at -1.
    EXPECT_EQ((std::vector<std::string>{"<SACT,1,0,0,-1,-1>", "<SHUT,0A>", "<SHUT,0A>"}), Requests());
    EXPECT_EQ(0, m_page->GetWindowCount(0));
    EXPECT_FALSE(m_view.areaOn[0]);
    // Only the top left corner returns to zero; it is the cleared flag that says no area is set.
    EXPECT_EQ(CRect(0, 0, 1820, 1030), m_view.area[0]);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Set active area finished!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(L"Reset active area", std::wstring(m_boxes.Boxes()[0].caption));
    EXPECT_EQ((std::array<int, 4>{}), m_device->State().walls[0].activeArea);
    EXPECT_EQ(1, m_view.refreshes);
}

TEST_F(ActiveAreaResetTest, RefusedResetKeepsEverything)
{
    m_view.areaOn[0] = true;
    AddWindow(0, 1, 1, CRect(200, 200, 400, 400));
    // The device answers the area request with error 2, so the steps that follow a success must
    // not run.
    m_device->Misbehave("SACT", emulator::Misbehaviour().Error(2));
    m_page->GetScreenAt(0, 0)->OnContextCommand(35157);
    EXPECT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_TRUE(m_view.areaOn[0]);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Reset active area failed!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(UINT(MB_ICONERROR), m_boxes.Boxes()[0].type & MB_ICONMASK);
    // The view is repainted after a refusal as well.
    EXPECT_EQ(1, m_view.refreshes);
}

} // namespace
