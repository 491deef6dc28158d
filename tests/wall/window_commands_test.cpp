// Tests of window creation, the wall rebuild (with crops read beforehand by
// the list's sender), layers, ids and the commands a window sends when a
// gesture ends, against the emulated processor.
#include "tests/wall/wall_fixture.h"

#include <algorithm>
#include <iterator>

namespace {

using walltest::WallTest;

// Drives the page model of a wall through its public calls and checks two results side by side:
// the windows the page holds and the frames the emulated processor received. SetUp runs the base
// fixture first, then connects, so every test starts with a live link. Requests() accumulates
// until ClearLog(), so tests clear it after preparing windows and then compare exact frames. Some
// tests also put windows into the emulator's state, because a list rebuild changes only the page
// while crop, layer and close requests act on what the processor holds.
class WindowTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect(walltest::kWallDevice);
    }
};

TEST_F(WindowTest, OpenWindowAtOpensOneCellCentredOnThePoint)
{
    // The wall is 1920 x 1080 wall pixels drawn 960 view pixels wide: a cell
    // is 960 x 540 wall pixels, 480 x 270 view pixels.
    m_page->OpenWindowAt(480, 270);
    ASSERT_EQ(1, m_page->GetWindowCount(0));
    CDrawWndObj* window = m_page->GetWindowAt(0, 0);
    // View pixels are half of wall pixels: the point (480, 270) is wall (960, 540), and half a
    // cell (480, 270) on either side gives 480..1440 by 270..810.
    EXPECT_EQ(CRect(480, 270, 1440, 810), window->wallRect);
    EXPECT_EQ(CRect(240, 135, 720, 405), window->viewRect);
    EXPECT_EQ(1, window->id);
    EXPECT_EQ(1, window->layer);
    EXPECT_TRUE(window->selected);
    EXPECT_EQ(std::wstring(L"Source[1]"), window->name);
    // The rectangle is exclusive at its right and bottom, while the frame carries inclusive
    // corners, so 1440 and 810 go out as 1439 and 809. In 1A the digit is the window id and the
    // letter is the wall.
    EXPECT_EQ((std::vector<std::string>{"<OPEN,1A,1,0,480,270,1439,809>"}), Requests());
    auto windows = m_device->State().walls[0].windows;
    ASSERT_EQ(1u, windows.size());
    // The processor holds the cell with inclusive corners: 960 x 540 pixels.
    EXPECT_EQ(480, windows[0].left);
    EXPECT_EQ(270, windows[0].top);
    EXPECT_EQ(960, windows[0].right - windows[0].left + 1);
    EXPECT_EQ(540, windows[0].bottom - windows[0].top + 1);
}

TEST_F(WindowTest, OpenWindowAtWhilePreviewHoldsSendsNothing)
{
    SetPreviewHoldQuery([] { return true; });
    m_page->OpenWindowAt(480, 270);
    // The hold suppresses only the sending: the window still joins the page's own list.
    EXPECT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowTest, OpenWindowAtWithoutSourceShowsTheMessage)
{
    CurrentSourceNumber = -1;
    m_page->OpenWindowAt(480, 270);
    EXPECT_EQ(0, m_page->GetWindowCount(0));
    // The boxes are counted before the band call below, so the single message belongs to
    // OpenWindowAt.
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Select a source from list and retry!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(nullptr, m_page->CreateWindowFromBand(0, 0, 100, 100));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowTest, BandsBelowTwentyPixelsMakeNoWindow)
{
    // The limit applies to each side by itself: this band is 200 high but only 29 - 10 = 19 wide.
    // The next one is exactly 20 x 20 and passes.
    EXPECT_EQ(nullptr, m_page->CreateWindowFromBand(10, 10, 29, 210));
    CDrawWndObj* window = m_page->CreateWindowFromBand(10, 10, 30, 30);
    ASSERT_NE(nullptr, window);
    // The band is in view pixels, so its corners double: (10, 10, 30, 30) becomes (20, 20, 60,
    // 60).
    EXPECT_EQ(CRect(20, 20, 60, 60), window->wallRect);
    // Creating from a band only adds to the page; unlike OpenWindowAt, it opens nothing on the
    // processor.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowTest, RebuildFromTheDeviceListKeepsLayersAndReadsCrops)
{
    // Two records, then a third whose layer (3) is taken, then a 4-value tail.
    const int list[] = {1, 4, 2, 3, 0, 0, 0, 959, 539, 1, 7, 0xB0003, 5, 0, 960, 0, 1919, 539,
                        1, 9, 1, 3, 0, 0, 540, 959, 1079, 1, 2, 3, 4};
    // 18 values are exactly the first two records, so the third is not reached yet.
    m_page->RebuildWallFromList(list, 18, 0);
    ASSERT_EQ(2, m_page->GetWindowCount(0));
    EXPECT_EQ(4, m_page->GetWindowAt(0, 0)->id);
    EXPECT_EQ(CRect(0, 0, 960, 540), m_page->GetWindowAt(0, 0)->wallRect);
    // 0xB0003 is source 3 in the low 16 bits with 11 in the high ones, shown as 3.1.1.
    EXPECT_EQ(std::wstring(L"Source[3.1.1]"), m_page->GetWindowAt(1, 0)->name);
    EXPECT_TRUE(m_page->GetWindowAt(1, 0)->selected);
    // Each accepted record costs one RICT exchange, in list order, to fetch that window's crop.
    EXPECT_EQ((std::vector<std::string>{"<RICT,4A>", "<RICT,7A>"}), Requests());

    m_device->ClearLog();
    m_page->RebuildWallFromList(list, static_cast<int>(std::size(list)), 0);
    EXPECT_EQ(2, m_page->GetWindowCount(0));
    // The tail of four values is shorter than a record and causes no request, hence three and not
    // four.
    EXPECT_EQ(3u, Requests().size());  // the third record is asked for, then dropped
    // One value short of two records: the second is incomplete and dropped whole, leaving one
    // window.
    m_page->RebuildWallFromList(list, 17, 0);
    EXPECT_EQ(1, m_page->GetWindowCount(0));
}

// A worker reads the crops of a list on its own thread and hands them over
// with it: the rebuild then asks the processor nothing, and the windows hold
// the same crops as if it had asked. Crops read for other windows (another
// list, another order) are not taken: those windows are asked for as before.
TEST_F(WindowTest, CropsReadWithTheListReachTheRebuiltWindowsWithoutAnExchange)
{
    const int list[] = {1, 4, 2, 3, 0, 0, 0, 959, 539, 1, 7, 1, 5, 0, 960, 0, 1919, 539};
    m_device->Modify([](emulator::DeviceState& s) {
        for (int id : {4, 7}) {
            emulator::Window w;
            w.id = id;
            w.source = 1;
            w.layer = id;
            w.right = w.bottom = 99;
            // Each crop value is derived from the id, so a crop given to the wrong window shows
            // up: id 4 has {4, 40, 104, 204}, id 7 has {7, 70, 107, 207}.
            w.cut = {id, 10 * id, 100 + id, 200 + id};
            s.walls[0].windows.push_back(w);
        }
    });
    const int count = 18;
    // The list is identified by the addresses of its values and of its count, not by its content.
    // Both must therefore stay the same variables from the reading to the rebuild.
    const WindowListRead read{list, &count};
    const WindowCropList crops = CDrawWndPage::ReadWindowCrops(list, count, 0);
    ASSERT_EQ(2u, crops.size());
    EXPECT_EQ((std::vector<std::string>{"<RICT,4A>", "<RICT,7A>"}), Requests());

    m_device->ClearLog();
    // The crops must be handed over before the rebuild, and with the same read, or the rebuild
    // asks the processor itself.
    m_page->SetReadCrops(0, crops, read);
    m_page->RebuildWallFromList(list, count, 0, read);
    ASSERT_EQ(2, m_page->GetWindowCount(0));
    EXPECT_TRUE(Requests().empty()) << Requests().front();
    const int expected[2][4] = {{4, 40, 104, 204}, {7, 70, 107, 207}};
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::equal(std::begin(expected[i]), std::end(expected[i]), m_page->GetWindowAt(i, 0)->crop)) << i;

    // The read crops served that rebuild only; crops of other ids are asked again.
    m_page->RebuildWallFromList(list, count, 0, read);
    // The read is the same as before, yet both windows are asked for again: the first rebuild used
    // the crops up.
    EXPECT_EQ(2u, Requests("RICT").size());
    m_device->ClearLog();
    // The ids are right but in the order 7, 4, while the list has 4, 7. Crops are matched to
    // records by position as well, so neither is taken.
    m_page->SetReadCrops(0, {{7, {1, 1, 1, 1}}, {4, {2, 2, 2, 2}}}, read);
    m_page->RebuildWallFromList(list, count, 0, read);
    EXPECT_EQ((std::vector<std::string>{"<RICT,4A>", "<RICT,7A>"}), Requests());
    // 104 is the processor's value for window 4; the rejected crop would have given 2.
    EXPECT_EQ(104, m_page->GetWindowAt(0, 0)->crop[2]);
}

// A worker hands the view its crops and then its list; a rebuild the
// window's thread makes in between (a scene call's list, with the same
// window ids at the same places) takes none of them: its windows get the
// crops the processor has now, and the worker's rebuild still gets its own
// without asking. A list of the same content elsewhere is another list.
TEST_F(WindowTest, CropsReadWithAListServeThatListAloneWhateverRebuildComesBetween)
{
    auto setCut = [this](int cut) {
        m_device->Modify([cut](emulator::DeviceState& s) {
            // Clearing first leaves exactly one window 4, so a second call replaces the crop
            // instead of adding a duplicate id.
            s.walls[0].windows.clear();
            emulator::Window w;
            w.id = 4;
            w.source = 1;
            w.layer = 1;
            w.right = w.bottom = 99;
            w.cut = {cut, cut, cut, cut};
            s.walls[0].windows.push_back(w);
        });
    };
    const int workerList[] = {1, 4, 2, 1, 0, 0, 0, 959, 539};
    const int workerCount = 9;
    const WindowListRead read{workerList, &workerCount};
    setCut(11);
    m_page->SetReadCrops(0, CDrawWndPage::ReadWindowCrops(workerList, workerCount, 0), read);

    // The scene call on the window's thread: the processor's windows changed.
    setCut(22);
    m_device->ClearLog();
    // Differs from the worker's list only in its source, 3 instead of 2. Matching crops by id or
    // place would wrongly hand this window the value 11.
    const int sceneList[] = {1, 4, 3, 1, 0, 0, 0, 959, 539};
    m_page->LoadWindowsFromBuffer(sceneList, 9, 0);
    ASSERT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_EQ(22, m_page->GetWindowAt(0, 0)->crop[0]) << "the scene's window has the processor's crop";
    EXPECT_EQ((std::vector<std::string>{"<RICT,4A>"}), Requests());

    // The worker's list: its own crops, no exchange.
    m_device->ClearLog();
    m_page->RebuildWallFromList(workerList, workerCount, 0, read);
    ASSERT_EQ(1, m_page->GetWindowCount(0));
    // Still 11 although the processor now says 22: the scene's rebuild neither used nor discarded
    // the waiting crops.
    EXPECT_EQ(11, m_page->GetWindowAt(0, 0)->crop[0]);
    EXPECT_TRUE(Requests().empty());

    // Crops for one list, a list of the same content sent from elsewhere.
    m_page->SetReadCrops(0, {{4, {33, 33, 33, 33}}}, read);
    // Equal values at another address make another list, so the waiting 33 must not appear and the
    // processor is asked, giving 22.
    const int copy[] = {1, 4, 2, 1, 0, 0, 0, 959, 539};
    const int copyCount = 9;
    m_page->RebuildWallFromList(copy, copyCount, 0, WindowListRead{copy, &copyCount});
    EXPECT_EQ(22, m_page->GetWindowAt(0, 0)->crop[0]);
    EXPECT_EQ((std::vector<std::string>{"<RICT,4A>"}), Requests());
}

TEST_F(WindowTest, DeviceRecordCaptions)
{
    struct Case {
        int source;
        const wchar_t* caption;
    };
    // The part sits above bit 16. 11 reads as 1.1, 10 and 20 drop their zero and read as 1 and 2,
    // 5 stays 5, and a part of 0 adds nothing to the source number.
    const Case cases[] = {{3 | (11 << 16), L"Source[3.1.1]"}, {3 | (10 << 16), L"Source[3.1]"},
                          {3 | (20 << 16), L"Source[3.2]"},   {3 | (5 << 16), L"Source[3.5]"},
                          {7, L"Source[7]"}};
    for (const Case& c : cases) {
        const int list[] = {1, 1, c.source, 1, 0, 0, 0, 9, 9};
        CDrawWndObj window(m_page.get(), 0, 0);
        int offset = 0;
        // The return value is the number of values consumed, one whole record.
        ASSERT_EQ(9, window.ReadDeviceRecord(list, 9, offset));
        EXPECT_EQ(std::wstring(c.caption), window.name);
        // Inclusive corners 0..9 become an exclusive rectangle of 10 x 10.
        EXPECT_EQ(CRect(0, 0, 10, 10), window.wallRect);
    }
    // The first value is 0 instead of the marker 1: the record is refused with -1 and the offset
    // stays where it was.
    const int unmarked[] = {0, 1, 1, 1, 0, 0, 0, 9, 9};
    CDrawWndObj window(m_page.get(), 0, 0);
    int offset = 0;
    EXPECT_EQ(-1, window.ReadDeviceRecord(unmarked, 9, offset));
    EXPECT_EQ(0, offset);
}

TEST_F(WindowTest, LayerChangesSendOneMovzForTheMovedWindow)
{
    const int list[] = {1, 1, 1, 1, 0, 0, 0, 99, 99, 1, 2, 2, 2, 0, 0, 0, 99, 99, 1, 3, 3, 3, 0, 0, 0, 99, 99};
    m_page->RebuildWallFromList(list, 27, 0);
    // The rebuild filled only the page; the emulator needs the same three windows for MOVZ to have
    // something to reorder.
    for (int id = 1; id <= 3; ++id)
        m_device->Modify([id](emulator::DeviceState& s) {
            emulator::Window w;
            w.id = id;
            w.source = id;
            w.layer = id;
            w.right = w.bottom = 99;
            s.walls[0].windows.push_back(w);
        });
    m_device->ClearLog();
    CDrawWndObj* bottom = m_page->GetWindowAt(0, 0);
    m_page->LayerUp(bottom);
    EXPECT_EQ((std::vector<std::string>{"<MOVZ,1A,2>"}), Requests());
    // A window's index follows its layer: the moved window now sits at index 1, and the one it
    // passed has dropped to layer 1.
    EXPECT_EQ(bottom, m_page->GetWindowAt(1, 0));
    EXPECT_EQ(1, m_page->GetWindowAt(0, 0)->layer);
    EXPECT_EQ(2, bottom->layer);
    // The processor shifted the other window itself.
    emulator::DeviceState state = m_device->State();
    for (const emulator::Window& w : state.walls[0].windows)
        EXPECT_EQ(w.id == 1 ? 2 : w.id == 2 ? 1 : 3, w.layer) << w.id;

    m_device->ClearLog();
    m_page->LayerUp(m_page->GetWindowAt(2, 0));       // already on top
    m_page->LayerDown(m_page->GetWindowAt(0, 0));     // already at the bottom
    EXPECT_TRUE(Requests().empty());
    // The order is now ids 2, 1, 3 from the bottom. Window 3 goes down to layer 1, which puts it
    // at index 0, so the next call lifts the same window back to layer 3.
    m_page->SendToBottom(m_page->GetWindowAt(2, 0));
    m_page->BringToTop(m_page->GetWindowAt(0, 0));
    EXPECT_EQ((std::vector<std::string>{"<MOVZ,3A,1>", "<MOVZ,3A,3>"}), Requests());
}

TEST_F(WindowTest, NextWindowIdReusesTheSmallestFreeId)
{
    struct Case {
        std::vector<int> ids;
        int next;
    };
    // Neither order nor a large id matters, only the first gap from 1: {1, 7, 2} gives 3 and {5}
    // gives 1.
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{2, 3}, 1}, {{1, 3}, 2}, {{5}, 1}, {{1, 7, 2}, 3}};
    for (const Case& c : cases) {
        // Ids left from the previous case would count as taken.
        m_page->DeleteAllWindows(0);
        for (int id : c.ids)
            AddWindow(0, id, 1, CRect(0, 0, 100, 100));
        EXPECT_EQ(c.next, m_page->NextWindowId());
    }
}

TEST_F(WindowTest, CloseAndCloseAll)
{
    m_page->OpenWindowAt(480, 270);
    m_page->OpenWindowAt(100, 100);
    m_device->ClearLog();
    m_page->GetWindowAt(0, 0)->Close();
    EXPECT_EQ((std::vector<UINT>{32915}), m_view.commands);
    ASSERT_EQ(1, m_page->GetWindowCount(0));
    // The first window was selected by Close; the one left is now selected.
    EXPECT_TRUE(m_page->GetWindowAt(0, 0)->selected);
    // The remaining window holds layer 1, so closing leaves no gap beneath it.
    EXPECT_EQ(1, m_page->GetWindowAt(0, 0)->layer);
    m_page->CloseAllWindows();
    EXPECT_EQ(0, m_page->GetWindowCount(0));
    // Closing everything takes a single frame with id 0, not one SHUT per window.
    EXPECT_EQ((std::vector<std::string>{"<SHUT,1A>", "<SHUT,0A>"}), Requests());
    EXPECT_TRUE(m_device->State().walls[0].windows.empty());
}

class WindowGestureTest : public WindowTest {
protected:
    // A window at wall (0, 0, 960, 540), view (0, 0, 480, 270), opened on the processor.
    CDrawWndObj* OpenedWindow()
    {
        // The centre (240, 135) is wall (480, 270), half a cell from the corner, so the window
        // fits the top left cell exactly. Clearing the log then removes its OPEN frame, leaving
        // only what the gesture sends.
        m_page->OpenWindowAt(240, 135);
        m_device->ClearLog();
        return m_page->GetWindowAt(0, 0);
    }
    // Runs a whole gesture in view pixels. The frame, if one is due, is sent when the track ends.
    void Drag(CDrawWndObj* window, CPoint from, CPoint to)
    {
        window->BeginTrack(from.x, from.y);
        window->TrackMove(to.x, to.y);
        window->EndTrack(to.x, to.y);
    }
};

TEST_F(WindowGestureTest, MoveSendsMoveWithInclusiveEdges)
{
    CDrawWndObj* window = OpenedWindow();
    ASSERT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    Drag(window, CPoint(100, 60), CPoint(110, 70));
    // 10 view pixels are 20 wall pixels on each axis; the size stays 960 x 540.
    EXPECT_EQ(CRect(20, 20, 980, 560), window->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<MOVE,1A,1,0,20,20,979,559>"}), Requests());
    EXPECT_EQ(kDragIdle, window->dragMode);
    // A drag that ends where it started sends nothing.
    m_device->ClearLog();
    Drag(window, CPoint(100, 60), CPoint(100, 60));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowGestureTest, MoveOutsideTheActiveAreaIsPutBack)
{
    CDrawWndObj* window = OpenedWindow();
    m_view.areaOn[0] = true;
    m_view.area[0] = CRect(0, 0, 1920, 1080);
    m_view.areaView[0] = CRect(0, 0, 960, 540);
    // 10 view pixels to the left would put the left edge at wall -20, outside the area that starts
    // at 0.
    Drag(window, CPoint(100, 60), CPoint(90, 60));
    EXPECT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    // Both rectangles must return together, or the window would be drawn away from its wall
    // position.
    EXPECT_EQ(CRect(0, 0, 480, 270), window->viewRect);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Error! Window outside active area!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(kDragIdle, window->dragMode);
}

TEST_F(WindowGestureTest, ProcessorRefusesWhatLeavesItsActiveArea)
{
    CDrawWndObj* window = OpenedWindow();
    m_device->Modify([](emulator::DeviceState& s) { s.walls[0].activeArea = {0, 0, 999, 999}; });
    // Calling SendMove directly lets the frame reach the processor, where the right edge 1099
    // exceeds 999.
    window->SetWallRect(CRect(100, 100, 1100, 600));
    EXPECT_EQ(-1, window->SendMove());
    EXPECT_NE(std::string::npos, m_device->Frames().back().reply.find("RTER"));
    // After a refusal the processor keeps the old right edge, 959, from the opening.
    EXPECT_EQ(959, m_device->State().walls[0].windows[0].right);
}

TEST_F(WindowGestureTest, MaximizeButtonActsOnlyWhenReleasedOnIt)
{
    CDrawWndObj* window = OpenedWindow();
    CPoint button = window->maximizeButton.CenterPoint();
    window->BeginTrack(button.x, button.y);
    EXPECT_EQ(kDragMaximizeButton, window->dragMode);
    // Released 30 pixels left of the button's centre, which cancels the press.
    window->EndTrack(button.x - 30, button.y);
    EXPECT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    EXPECT_TRUE(Requests().empty());
    window->BeginTrack(button.x, button.y);
    window->EndTrack(button.x, button.y);
    EXPECT_EQ(CRect(0, 0, 1920, 1080), window->wallRect);
    // Maximizing changes the size, so it goes out as SIZE, not MOVE, with the wall's inclusive
    // corners.
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,0,0,1919,1079>"}), Requests());
    EXPECT_TRUE(window->maximized);
}

TEST_F(WindowGestureTest, LockedWindowIgnoresGestures)
{
    CDrawWndObj* window = OpenedWindow();
    window->locked = 1;
    Drag(window, CPoint(100, 60), CPoint(150, 90));
    CPoint button = window->maximizeButton.CenterPoint();
    window->BeginTrack(button.x, button.y);
    window->EndTrack(button.x, button.y);
    EXPECT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    EXPECT_TRUE(Requests().empty());
    // The menu's lock item unlocks without a word to the processor.
    window->OnContextCommand(32924);
    EXPECT_FALSE(window->locked);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowGestureTest, ResizeStopsTwentyViewPixelsFromTheOppositeEdge)
{
    CDrawWndObj* window = OpenedWindow();
    window->BeginTrack(2, 60);  // left edge strip
    ASSERT_EQ(kDragLeft, window->dragMode);
    window->TrackMove(470, 60);
    // The right edge is at view 480, so the left one stops at 460, which is wall 920, although the
    // pointer went on to 470.
    EXPECT_EQ(960 - 40, window->wallRect.left);
    window->EndTrack(470, 60);
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,920,0,959,539>"}), Requests());
}

TEST_F(WindowGestureTest, HitTestRegions)
{
    CDrawWndObj* window = OpenedWindow();  // view (0, 0, 480, 270)
    struct Case {
        int x, y, mode;
    };
    // Modes are bit flags: a corner is the OR of its two edges.
    const Case cases[] = {{2, 60, kDragLeft},     {60, 2, kDragTop},          {477, 60, kDragRight},
                          {60, 267, kDragBottom}, {2, 2, kDragLeft | kDragTop}, {477, 267, kDragRight | kDragBottom},
                          {2, 5, kDragMove},      {120, 60, kDragMove},       {470, 10, kDragCloseButton},
                          {436, 10, kDragMaximizeButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.mode, window->HitTest(c.x, c.y, TRUE));
        // With the last argument FALSE, the same points all give idle.
        EXPECT_EQ(kDragIdle, window->HitTest(c.x, c.y, FALSE));
    }
}

TEST_F(WindowGestureTest, TitleBarButtonsGoLeftmostFirst)
{
    CDrawWndObj window(m_page.get(), 1, 0);
    struct Case {
        int width;
        bool restore, maximize, fit;
    };
    // As the title bar narrows, fit disappears first, then maximize, then restore; the close
    // button remains even at 40.
    const Case cases[] = {{40, false, false, false}, {60, true, false, false}, {70, true, true, false},
                          {90, true, true, true}};
    for (const Case& c : cases) {
        window.SetViewRect(CRect(100, 50, 100 + c.width, 150));
        EXPECT_FALSE(window.closeButton.IsRectEmpty()) << c.width;
        EXPECT_EQ(c.restore, !window.restoreButton.IsRectEmpty()) << c.width;
        EXPECT_EQ(c.maximize, !window.maximizeButton.IsRectEmpty()) << c.width;
        EXPECT_EQ(c.fit, !window.fitButton.IsRectEmpty()) << c.width;
    }
    window.SetViewRect(CRect(0, 0, 60, 100));
    EXPECT_EQ(25, window.restoreButton.left);
}

TEST_F(WindowGestureTest, NamesAreCutAt63Characters)
{
    CDrawWndObj window(m_page.get(), 1, 0);
    std::wstring longName(100, L'n');
    window.SetName(longName.c_str());
    // The buffer holds 63 characters plus the terminator, so the last element, index 63, must stay
    // 0 after a short name too.
    EXPECT_EQ(std::wstring(63, L'n'), std::wstring(window.name));
    window.SetName(L"short");
    EXPECT_EQ(std::wstring(L"short"), window.name);
    EXPECT_EQ(0, window.name[63]);
    EXPECT_TRUE(window.CheckMinSize(CRect(0, 0, 20, 20)));
    // 20 is still accepted; 19 in one direction is enough to fail and show the message.
    EXPECT_FALSE(window.CheckMinSize(CRect(0, 0, 19, 20)));
    EXPECT_EQ(L"Error!Too small window size!", std::wstring(m_boxes.Boxes().back().text));
}

TEST_F(WindowGestureTest, SourceTextWithAPart)
{
    CDrawWndObj* window = OpenedWindow();
    m_view.curWall = 1;
    window->id = 3;
    window->source = 4 | (2 << 16);
    window->SetWallRect(CRect(0, 0, 1920, 1080));
    window->SendMove();
    // The letter comes from the view's current wall, here 1 and so B, although the window was
    // opened on wall 0. The source 4 with part 2 is written as 4.2.
    EXPECT_EQ((std::vector<std::string>{"<MOVE,3B,4.2,0,0,0,1919,1079>"}), Requests());
}

} // namespace
