// The wall rebuilt under the operator's real input, while something holds
// one of its windows: a drag between two moves of the pointer, the window's
// menu while it is open, and the range box of the properties dialog's
// Apply. The rebuild comes as a scene call's worker sends it, answered in
// whatever loop the view's thread is in; the windows live in a freed-memory
// trap, so a touch of one the rebuild deleted ends the test there and then.
// It moves the shared pointer and presses real keys, so it runs alone.
#include "platform/core/MessageBox.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/wall/wall_view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PumpUntil;
using walltest::WindowList;
using walltest::WindowRecord;
using walltest::WithoutCropQueries;

class WallRebuildInputTest : public walltest::WallViewGestureTest {
protected:
    void SetUp() override
    {
        WallViewGestureTest::SetUp();
        ::SetForegroundWindow(m_hwnd);
        ::SetFocus(m_hwnd);
    }

    void TearDown() override
    {
        testsupport::ParkPointer();
        WallViewGestureTest::TearDown();
    }

    // Wall 1 as the processor has it: the windows of the list, on the
    // device too, and nothing received yet.
    void StartWith(const std::vector<int>& list)
    {
        walltest::RebuildFromWorker(m_hwnd, list);
        SendCloseWindow(0);
        for (int i = 0; i < m_view->page.GetWindowCount(0); ++i)
            walltest::ShowOnDevice(*m_device, 0, m_view->page.GetWindowAt(i, 0));
        m_device->ClearLog();
    }

    // The rebuild from the driving thread: a blocking send that the view's
    // thread answers in the loop it is in (a menu's, a box's).
    void RebuildFromHere(std::vector<int> list) const
    {
        int count = static_cast<int>(list.size());
        ::SendMessageW(m_hwnd, WM_WALL_WINDOW_LIST, reinterpret_cast<WPARAM>(list.data()),
                       reinterpret_cast<LPARAM>(&count));
    }

    std::vector<int> WindowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < m_view->page.GetWindowCount(0); ++i)
            ids.push_back(m_view->page.GetWindowAt(i, 0)->id);
        return ids;
    }
};

// A visible top-level window of the view's thread of the class, with the
// control "item" when it is not 0, else without control 1302 (a box, not
// the properties dialog); null when there is none.
HWND FindThreadWindow(HWND view, const wchar_t* className, int item)
{
    struct Search {
        const wchar_t* className;
        int item;
        HWND found;
    } search{className, item, nullptr};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(view, nullptr),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t name[32] = {};
            ::GetClassNameW(hWnd, name, 32);
            if (!::IsWindowVisible(hWnd) || std::wstring(name) != s->className)
                return TRUE;
            const bool hasApply = ::GetDlgItem(hWnd, 1302) != nullptr;
            if (s->item != 0 ? ::GetDlgItem(hWnd, s->item) == nullptr : hasApply)
                return TRUE;
            s->found = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A drag by the real mouse, the wall rebuilt between two of its moves: the
// drag goes on with the window the rebuild made for the dragged id, from
// where the processor has it; without one it ends and the release sends
// nothing.
TEST_F(WallRebuildInputTest, ADragGoesOnWithTheRebuiltWindowOfItsIdOrEnds)
{
    struct Case {
        int rebuiltId;
        POINT press;  // apart, so that two presses make no double-click
        std::vector<std::string> sent;
        CRect end;
    };
    // The rebuilt window stands at wall (0, 0, 960, 540); the pointer goes
    // on 10 view pixels right and down from the rebuild, 20 wall pixels.
    const Case cases[] = {{1, {500, 300}, {"<MOVE,1A,1,0,20,20,979,559>"}, CRect(20, 20, 980, 560)},
                          {2, {600, 350}, {}, CRect(0, 0, 960, 540)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebuiltId);
        testsupport::FreedMemoryTrap trap;
        StartWith(WindowRecord(1, 1, CRect(480, 270, 1440, 810)));  // view (260, 165, 740, 435)
        const POINT p = c.press;
        testsupport::PlacePointer(m_hwnd, p);
        testsupport::MouseButton(m_hwnd, p, true);
        ASSERT_TRUE(PumpUntil([&] { return m_view->tracker.window != nullptr; }, 3000)) << "no press";
        m_tick += 100;
        testsupport::MouseMove(m_hwnd, POINT{p.x + 20, p.y + 10});
        ASSERT_TRUE(PumpUntil([&] { return m_view->page.GetWindowAt(0, 0)->wallRect.left == 520; }, 3000))
            << "the drag did not move the window";
        walltest::RebuildFromWorker(m_hwnd, WindowRecord(c.rebuiltId, 1, CRect(0, 0, 960, 540)));
        testsupport::MouseMove(m_hwnd, POINT{p.x + 30, p.y + 20});
        testsupport::MouseButton(m_hwnd, POINT{p.x + 30, p.y + 20}, false);
        PumpUntil([&] { return m_view->tracker.window == nullptr && ::GetCapture() != m_hwnd; }, 3000);
        testsupport::PumpFor(100);
        EXPECT_EQ(c.sent, WithoutCropQueries(Requests()));
        ASSERT_EQ(1, m_view->page.GetWindowCount(0));
        EXPECT_EQ(c.end, m_view->page.GetWindowAt(0, 0)->wallRect);
    }
}

// The window's menu opened by a real right click, the wall rebuilt while it
// is open, "Close" chosen by the keys: the window of the clicked id closes
// when the rebuild kept that id, and none when it did not — never the
// window the rebuild put in the old one's place.
TEST_F(WallRebuildInputTest, CloseFromTheMenuGoesToTheRebuiltWindowOfItsIdOrToNone)
{
    struct Case {
        bool idKept;
        std::vector<std::string> sent;
        std::vector<int> ids;
    };
    const Case cases[] = {{true, {"<SHUT,1A>"}, {7}}, {false, {}, {7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idKept ? "kept" : "gone");
        testsupport::FreedMemoryTrap trap;
        StartWith(WindowList({WindowRecord(1, 1, CRect(0, 0, 960, 540)),           // view (20, 30, 500, 300)
                              WindowRecord(7, 2, CRect(960, 540, 1920, 1080))}));  // view (500, 300, 980, 570)
        const std::vector<int> during = c.idKept ? WindowList({WindowRecord(1, 1, CRect(0, 540, 960, 1080)),
                                                               WindowRecord(7, 2, CRect(960, 0, 1920, 540))})
                                                 : WindowRecord(7, 1, CRect(0, 0, 960, 540));
        bool menuSeen = false;
        const bool ended = testsupport::DriveBeside(
            [&] {
                testsupport::MouseRightClick(m_hwnd, POINT{100, 100});
                menuSeen = testsupport::WaitFor([&] { return FindThreadWindow(m_hwnd, L"#32768", 0) != nullptr; });
                if (!menuSeen)
                    return;
                RebuildFromHere(during);
                testsupport::PressKey(VK_UP);  // from no item up: the last, "Close"
                testsupport::PressKey(VK_RETURN);
                testsupport::WaitFor([&] { return FindThreadWindow(m_hwnd, L"#32768", 0) == nullptr; });
            },
            [] {});
        ASSERT_TRUE(ended);
        ASSERT_TRUE(menuSeen) << "no menu opened";
        testsupport::PumpFor(100);
        EXPECT_EQ(c.sent, WithoutCropQueries(Requests()));
        EXPECT_EQ(c.ids, WindowIds());
    }
}

// The properties dialog opened from the window's menu; a real click on
// Apply with an edge past what an int holds raises the range box, and the
// wall is rebuilt while it is up. The name Apply still takes goes to the
// window of that id as the wall is then (none when it has no such window),
// and the dialog's line shows the rebuilt wall.
TEST_F(WallRebuildInputTest, ApplysBoxLeavesTheNameToTheRebuiltWindowOfItsIdOrToNone)
{
    struct Case {
        int rebuiltId;
        const wchar_t* line;
        const wchar_t* name;
    };
    const Case cases[] = {{7, L" 1 - [7.Renamed]", L"Renamed"}, {3, L" 1 - [3.Source[1]]", L"Source[1]"}};
    // The boxes are real ones, as the operator sees them.
    MessageBoxSink recorder = AfxSetMessageBoxSink(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebuiltId);
        testsupport::FreedMemoryTrap trap;
        StartWith(WindowRecord(7, 1, CRect(100, 100, 500, 400)));  // view (70, 80, 270, 230)
        bool boxSeen = false;
        std::wstring line;
        const bool ended = testsupport::DriveBeside(
            [&] {
                testsupport::MouseRightClick(m_hwnd, POINT{150, 150});
                if (!testsupport::WaitFor([&] { return FindThreadWindow(m_hwnd, L"#32768", 0) != nullptr; }))
                    return;
                testsupport::PressKey(VK_DOWN);  // from no item down: the first, "Properties"
                testsupport::PressKey(VK_RETURN);
                HWND dialog = nullptr;
                if (!testsupport::WaitFor([&] { return (dialog = FindThreadWindow(m_hwnd, L"#32770", 1302)) != nullptr; }))
                    return;
                ::SetDlgItemTextW(dialog, 1289, L"Renamed");
                ::SetDlgItemTextW(dialog, 1290, L"2147483000");
                ::SetDlgItemTextW(dialog, 1291, L"100");
                ::SetDlgItemTextW(dialog, 1292, L"1000");
                ::SetDlgItemTextW(dialog, 1293, L"300");
                HWND apply = ::GetDlgItem(dialog, 1302);
                RECT rect = {};
                ::GetClientRect(apply, &rect);
                testsupport::QueueMouseClick(apply, POINT{rect.right / 2, rect.bottom / 2});
                HWND box = nullptr;
                boxSeen = testsupport::WaitFor([&] { return (box = FindThreadWindow(m_hwnd, L"#32770", 0)) != nullptr; });
                if (boxSeen) {
                    RebuildFromHere(WindowRecord(c.rebuiltId, 1, CRect(0, 0, 960, 540)));
                    ::SetForegroundWindow(box);
                    testsupport::PressKey(VK_RETURN);
                    testsupport::WaitFor([&] { return !::IsWindow(box); });
                }
                wchar_t text[64] = {};
                ::SendMessageW(::GetDlgItem(dialog, 1294), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
                line = text;
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                testsupport::WaitFor([&] { return !::IsWindow(dialog); });
            },
            [] {});
        ASSERT_TRUE(ended);
        EXPECT_TRUE(boxSeen) << "no range box";
        EXPECT_EQ(std::wstring(c.line), line);
        EXPECT_EQ(std::vector<std::string>{}, WithoutCropQueries(Requests()));
        ASSERT_EQ(1, m_view->page.GetWindowCount(0));
        EXPECT_EQ(CString(c.name), m_view->page.GetWindowAt(0, 0)->GetName());
    }
    AfxSetMessageBoxSink(recorder);
}

} // namespace
