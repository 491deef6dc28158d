// wall_view_fixture.h: the fixture of the wall view's tests — a real wall
// view (CGridView) against the emulated processor, with the tracker's clock
// in the test's hand — and the wall rebuilt from another thread's window
// list as a scene call's worker rebuilds it.
#pragma once

#include "tests/support/message_pump.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DrawScreenObj.h"
#include "wall/DrawWndTracker.h"
#include "wall/GridView.h"
#include "wall/WallCanvas.h"
#include "wall/WallViewHost.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace walltest {

class WallViewTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        GetInputManager()->CreateDefaultPorts();
        GetOutputManager()->CreateDefaultPorts();
        CurrentSourceNumber = 1;
        SetPreviewHoldQuery(nullptr);
        CDrawWndPage::lockAll = 0;
        CDrawWndTracker::tickSource = [this] { return m_tick; };
        m_view = new CGridView;
        ASSERT_TRUE(m_view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0,
                                     1000, 600, nullptr, nullptr));
        m_hwnd = m_view->GetViewHwnd();
    }

    void TearDown() override
    {
        if (::IsWindow(m_hwnd))
            ::DestroyWindow(m_hwnd);
        CDrawWndTracker::tickSource = nullptr;
        DeviceTest::TearDown();
    }

    // A 2 x 2 wall of w x h screens on outputs 1-4 as wall 0, fitted.
    void LayOutWall(int w, int h)
    {
        m_view->page.DeleteAllScreens(0);
        m_view->layouts[0] = walltest::Layout(2, 2, w, h);
        for (int i = 0; i < 4; ++i) {
            auto* screen = new CDrawScreenObj(&m_view->page);
            screen->SetNumber(i + 1);
            screen->SetOutPort(i + 1);
            CString name;
            name.Format(L"Screen%d", i + 1);
            screen->SetName(name);
            screen->SetWallRect((i % 2) * w, (i / 2) * h, w, h);
            m_view->page.AddScreen(screen, 0);
        }
        m_view->RecalcLayout();
        Repaint();
    }

    void Repaint()
    {
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
        ::UpdateWindow(m_hwnd);
        testsupport::PumpMessages();
    }

    // A whole repaint with nothing kept (faces, background, the record of
    // the last paint) and every text drawn by GDI: what the view must show.
    void RepaintAnew()
    {
        m_view->page.ForgetKeptPaint();
        CWallCanvas::KeepTextPictures(false);
        Repaint();
        CWallCanvas::KeepTextPictures(true);
    }

    void Post(UINT message, int x, int y)
    {
        ::PostMessageW(m_hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
        testsupport::PumpMessages();
    }

    // Press, a move 100 ms later on the test's clock, release.
    void Gesture(CPoint from, CPoint to)
    {
        Post(WM_LBUTTONDOWN, from.x, from.y);
        m_tick += 100;
        Post(WM_MOUSEMOVE, to.x, to.y);
        Post(WM_LBUTTONUP, to.x, to.y);
    }

    CGridView* m_view = nullptr;
    HWND m_hwnd = nullptr;
    DWORD m_tick = 1000;
};

class WallViewGestureTest : public WallViewTest {
protected:
    void SetUp() override
    {
        WallViewTest::SetUp();
        Connect(walltest::kWallDevice);
        LayOutWall(960, 540); // scale 0.5, wall pixel (0, 0) at view (20, 30)
    }
};

// A device window record of source 1 at a wall rectangle (sent inclusive).
inline std::vector<int> WindowRecord(int id, int layer, const CRect& rect)
{
    return {1, id, 1, layer, 0, static_cast<int>(rect.left), static_cast<int>(rect.top),
            static_cast<int>(rect.right - 1), static_cast<int>(rect.bottom - 1)};
}

inline std::vector<int> WindowList(std::initializer_list<std::vector<int>> records)
{
    std::vector<int> list;
    for (const std::vector<int>& record : records)
        list.insert(list.end(), record.begin(), record.end());
    return list;
}

// Wall 1 rebuilt from the list as a scene call's worker has it rebuilt: a
// blocking send from another thread, answered wherever the view's thread
// waits for messages (its own loop, a menu's, a box's).
inline void RebuildFromWorker(HWND view, std::vector<int> list)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        int count = static_cast<int>(list.size());
        ::SendMessageW(view, WM_WALL_WINDOW_LIST, reinterpret_cast<WPARAM>(list.data()),
                       reinterpret_cast<LPARAM>(&count));
        done = true;
    });
    testsupport::PumpUntil([&] { return done.load(); }, 60000);
    worker.join();
}

// The frames of a list without the crop queries ("RICT") a rebuild makes.
inline std::vector<std::string> WithoutCropQueries(const std::vector<std::string>& frames)
{
    std::vector<std::string> kept;
    for (const std::string& frame : frames)
        if (frame.rfind("<RICT", 0) != 0)
            kept.push_back(frame);
    return kept;
}

} // namespace walltest
