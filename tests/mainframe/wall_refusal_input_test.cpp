// Window changes the processor refuses, under real input (SendInput) against
// the emulator through real sockets, on the 2 x 2 wall and on the six full
// walls: after the read-out the processor gets an active area that ends at a
// window's right edge, which the program does not know of. A drag left is
// taken and stays; a drag right is refused ("RTER,3") and the window comes
// back where the processor has it, with no message (a screenshot of the
// view is saved); five right arrows in a row are five refused moves, the
// window where it was. It drives the shared pointer and the focus, so this
// program runs alone.
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PumpFor;
using testsupport::PumpUntil;

struct Preset {
    const char* name;
    int windows;   // on wall A after the read-out
    int windowId;  // the window the test moves, away from the others
};

class WallRefusalInputTest : public frametest::FrameTest {
protected:
    WallRefusalInputTest() : FrameTest("OrvantaRefusalInput.") {}

    void Open(const Preset& preset)
    {
        UseWallDevice();
        m_device.Modify([&](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice(preset.name, state);
        });
        // Connected once the frame is open, as the program connects after
        // its start: the view's first default screens stay off the processor.
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        ConnectTcp();
        ASSERT_TRUE(PlaceAndReadOut(frame));
        view = GetGridView();
        ASSERT_NE(nullptr, view);
        page = view->GetWallPage();
        ASSERT_TRUE(PumpUntil([&] { return page->GetCurWindowCount() == preset.windows; }, 20000));
        PumpFor(200);
        window = nullptr;
        for (int i = 0; i < page->GetCurWindowCount(); ++i)
            if (page->GetWindowAt(i, 0)->id == preset.windowId)
                window = page->GetWindowAt(i, 0);
        ASSERT_NE(nullptr, window);
    }

    void TearDown() override
    {
        testsupport::ParkPointer();
        FrameTest::TearDown();
    }

    // The window's centre in the view's client coordinates.
    CPoint Centre() const
    {
        CPoint centre = window->GetViewRect().CenterPoint();
        return centre - view->GetScrollPosition();
    }

    // The window as the processor has it (right and bottom exclusive).
    CRect OnProcessor() const
    {
        // State() gives a copy, which must outlive the loop over its
        // windows: a range over a member of the temporary read freed memory,
        // and crashed the test once the heap had handed those pages back.
        // The trap makes any such read fault every time.
        testsupport::FreedMemoryTrap trap;
        const emulator::DeviceState state = m_device.State();
        for (const emulator::Window& w : state.walls[0].windows)
            if (w.id == window->id)
                return CRect(w.left, w.top, w.right + 1, w.bottom + 1);
        return CRect();
    }

    // The replies of the processor to the requests of a word since the log was cleared.
    std::vector<std::string> Replies(const std::string& word) const
    {
        std::vector<std::string> replies;
        for (const emulator::LoggedFrame& f : m_device.Frames())
            if (f.word == word)
                replies.push_back(f.reply);
        return replies;
    }

    void Drag(int dx)
    {
        const CPoint from = Centre();
        testsupport::MouseDrag(view->m_hWnd, from, CPoint(from.x + dx, from.y), 6);
    }

    void Run(const Preset& preset);

    CMainFrame* frame = nullptr;
    CGridView* view = nullptr;
    CDrawWndPage* page = nullptr;
    CDrawWndObj* window = nullptr;
};

void WallRefusalInputTest::Run(const Preset& preset)
{
    Open(preset);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(window->wallRect, OnProcessor());
    // The processor's active area ends at the window's right edge; the
    // program read none.
    const CRect start = window->wallRect;
    m_device.Modify([&](emulator::DeviceState& state) {
        emulator::Wall& wall = state.walls[0];
        wall.activeArea = {0, 0, start.right - 1, wall.rows * 1080 - 1};
    });
    ASSERT_FALSE(page->HasActiveArea(0));

    // Five right arrows: five moves, each refused, the window where it was,
    // and no message.
    testsupport::MouseClick(view->m_hWnd, Centre());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd && window->IsSelected(); }, 2000));
    m_device.ClearLog();
    const size_t boxesBefore = m_boxes.Count();
    for (int i = 0; i < 5; ++i)
        testsupport::PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return Replies("MOVE").size() == 5; }, 5000)) << Replies("MOVE").size();
    for (const std::string& reply : Replies("MOVE"))
        EXPECT_NE(std::string::npos, reply.find("RTER,3")) << reply;
    EXPECT_EQ(start, window->wallRect);
    EXPECT_EQ(start, OnProcessor());
    PumpFor(600);
    EXPECT_EQ(boxesBefore, m_boxes.Count()) << "no message";

    // A drag left inside the area: taken, and shown where the processor has it.
    m_device.ClearLog();
    Drag(-20);
    ASSERT_TRUE(PumpUntil([&] { return Replies("MOVE").size() == 1; }, 5000));
    EXPECT_NE(std::string::npos, Replies("MOVE")[0].find("RTOK")) << Replies("MOVE")[0] << " " << Requests().back();
    const CRect moved = window->wallRect;
    EXPECT_LT(moved.left, start.left);
    EXPECT_EQ(moved, OnProcessor());

    // A drag right past the area's edge: refused; the window comes back,
    // with no message.
    m_device.ClearLog();
    testsupport::ParkPointer();  // no tip over the view
    const testsupport::WindowPixels before = testsupport::CaptureClient(view->m_hWnd);
    Drag(40);
    ASSERT_TRUE(PumpUntil([&] { return Replies("MOVE").size() == 1; }, 5000));
    EXPECT_NE(std::string::npos, Replies("MOVE")[0].find("RTER,3")) << Replies("MOVE")[0];
    EXPECT_EQ(moved, window->wallRect);
    EXPECT_EQ(moved, OnProcessor());
    PumpFor(600);
    EXPECT_EQ(boxesBefore, m_boxes.Count()) << "no message";
    testsupport::SavePixels(testsupport::CaptureWindow(frame->m_hWnd),
                            std::string("wall_refused_move_") + preset.name);

    // The view shows the window where it was before the drag: the point the
    // drag had taken its right edge past is as it was.
    testsupport::ParkPointer();
    view->UpdateWindow();
    PumpFor(100);
    const testsupport::WindowPixels after = testsupport::CaptureClient(view->m_hWnd);
    CRect viewRect = window->GetViewRect();
    viewRect.OffsetRect(-view->GetScrollPosition());
    ASSERT_LT(viewRect.right + 20, after.width);
    const CPoint beyond(viewRect.right + 20, viewRect.CenterPoint().y);
    EXPECT_EQ(before.At(beyond.x, beyond.y), after.At(beyond.x, beyond.y));
    const CPoint inside = viewRect.CenterPoint();
    EXPECT_EQ(before.At(inside.x, inside.y), after.At(inside.x, inside.y));
}

TEST_F(WallRefusalInputTest, RefusedChangesComeBackWithoutAMessageOnTheTwoByTwoWall)
{
    Run(Preset{"wall2x2", 3, 3});
}

// Every window of the full walls may change on the processor: the drag left
// is taken there too.
TEST_F(WallRefusalInputTest, RefusedChangesComeBackWithoutAMessageOnTheFullWalls)
{
    Run(Preset{"sixwalls64x64", 64, 28});
}

} // namespace
