// The wall view and its bar under real input, against the emulator's walls:
// the wall on/off settings opened from the bar show the stored settings and
// the bar follows them at OK; a maximised or restored main window keeps the
// wall's scale and centres it, and the status bar's zoom figure fits it. It
// drives the shared pointer and the focus, so this program runs alone; each
// test puts the pointer where it needs it.
#include "app/SysConfManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"
#include "wall/GridView.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/WallFlagTable.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::PumpFor;
using testsupport::PumpUntil;

class FrameWallInputTest : public frametest::FrameTest {
protected:
    FrameWallInputTest() : FrameTest("OrvantaWallInput.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
    }

    void TearDown() override
    {
        testsupport::ParkPointer();
        FrameTest::TearDown();
    }

    // The frame in front at the given size, connected to the emulator's
    // preset and read out, with windows on the shown wall.
    CMainFrame* OpenReadOut(const char* preset, int width, int height)
    {
        m_device.Modify([preset](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice(preset, state);
        });
        ConnectTcp();
        CMainFrame* frame = OpenFrame();
        if (frame == nullptr)
            return nullptr;
        frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
        frame->SetForegroundWindow();
        EXPECT_TRUE(GetInitialManager()->Start());
        CGridView* view = GetGridView();
        if (view == nullptr)
            return nullptr;
        EXPECT_TRUE(PumpUntil([&] { return view->page.GetCurWindowCount() > 0; }, 20000)) << "no window on the wall";
        PumpUntil([] { return !GetInitialManager()->IsStageRunning(); }, 20000);
        PumpFor(200);
        return frame;
    }

    static POINT ButtonCentre(CMFCToolBar& bar, int index)
    {
        RECT rect = {};
        ::SendMessageW(bar.GetToolBarCtrl(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // A screen point of the frame's caption where the frame answers the
    // hit test "code" (the maximise and restore box answer HTMAXBUTTON).
    static bool CaptionPoint(HWND frame, LRESULT code, POINT& out)
    {
        RECT window = {};
        ::GetWindowRect(frame, &window);
        // A maximised window's frame lies off the screen: only points the
        // pointer can reach count.
        const int right = std::min<int>(window.right, ::GetSystemMetrics(SM_CXSCREEN)) - 2;
        for (int y = std::max<int>(window.top, 0); y < window.top + 40; y += 2)
            for (int x = right; x > right - 200; x -= 2)
                if (::SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code) {
                    out = POINT{x, y};
                    return true;
                }
        return false;
    }

    // Clicks the caption's maximise (or restore) box as the operator does.
    static bool ClickMaximizeBox(HWND frame)
    {
        POINT screen = {};
        if (!CaptionPoint(frame, HTMAXBUTTON, screen))
            return false;
        POINT client = screen;
        ::ScreenToClient(frame, &client);
        // The box tracks the press in a loop of its own until the release.
        testsupport::MouseClickInOneGo(frame, client);
        PumpFor(200);
        return true;
    }
};

TEST_F(FrameWallInputTest, TheWallOnOffBoxesShowTheSettingsAndTheBarFollowsThemAtOk)
{
    // Walls never switched are off; wall 4 was switched on in an earlier run.
    CSysConfManager().SetInt(L"WallSetState", L"wall4", 1);
    CMainFrame* frame = OpenReadOut("wall2x2", 1280, 800);
    ASSERT_NE(nullptr, frame);
    CMYToolBar& bar = frame->GetWallScreenBar();
    // The wall's button: its command (1000 for none) and whether it is enabled.
    auto button = [&](int wall) {
        UINT id = 0, style = 0;
        int image = -1;
        bar.GetButtonInfo(wall - 1, id, style, image);
        return std::make_pair(id, (style & TBBS_DISABLED) == 0);
    };
    // The bar starts as it is built: every wall button offers its wall.
    for (int wall = 2; wall <= 4; ++wall)
        EXPECT_EQ(std::make_pair(static_cast<UINT>(ID_WALL_SCREEN_FIRST + wall - 1), true), button(wall))
            << "wall " << wall;

    auto driver = std::async(std::launch::async, [] {
        std::vector<int> checks;
        HWND hDlg = testsupport::WaitForDialog(COpenCloseWallSetDlg::IDD);
        if (hDlg == nullptr)
            return checks;
        testsupport::DialogDriver dlg(hDlg);
        for (int id = 1402; id <= 1406; ++id)
            checks.push_back(dlg.Check(id));
        testsupport::SaveScreenshot(hDlg, "wall_on_off_settings");
        dlg.Press(IDOK);
        return checks;
    });
    // The bar's last button, after the six wall buttons, opens the settings.
    testsupport::MouseClick(bar.GetToolBarCtrl(), ButtonCentre(bar, 6));
    ASSERT_TRUE(PumpUntil([&] { return driver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          10000))
        << "the settings dialog did not open";
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 0}), driver.get()) << "walls 2 to 6";
    // After OK the bar offers only the walls switched on.
    PumpUntil([&] { return !button(2).second; }, 2000);
    EXPECT_EQ(std::make_pair(1000u, false), button(2));
    EXPECT_EQ(std::make_pair(1000u, false), button(3));
    EXPECT_EQ(std::make_pair(static_cast<UINT>(ID_WALL_SCREEN_FIRST + 3), true), button(4));
}


TEST_F(FrameWallInputTest, MaximisingKeepsTheScaleAndCentresTheWallUntilTheBestFit)
{
    CMainFrame* frame = OpenReadOut("wall2x2", 700, 500);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    view->RecalcLayout();
    const double small = view->GetScale();

    // The wall's screens start at wall pixel 0: the centred wall's middle is
    // the client's middle.
    auto centredIn = [&](const char* when) {
        CRect client;
        ::GetClientRect(view->GetViewHwnd(), &client);
        const CRect wall = view->GetWallDrawRect();
        EXPECT_NEAR(client.Width() / 2, wall.CenterPoint().x, 1) << when;
        EXPECT_NEAR(client.Height() / 2, wall.CenterPoint().y, 1) << when;
    };
    ASSERT_TRUE(ClickMaximizeBox(frame->m_hWnd)) << "no maximise box on the caption";
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(frame->m_hWnd) != FALSE; }, 3000));
    PumpFor(200);
    EXPECT_DOUBLE_EQ(small, view->GetScale()) << "a resize keeps the scale";
    centredIn("maximised");
    testsupport::SaveScreenshot(frame->m_hWnd, "wall_kept_scale_maximised");

    // The status bar's zoom figure is the best fit.
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    CMFCRibbonBaseElement* fit = status.FindElement(ID_ZOOM_LABEL);
    ASSERT_NE(nullptr, fit);
    testsupport::MouseClick(status.m_hWnd, fit->GetRect().CenterPoint());
    PumpFor(200);
    const double fitted = view->GetScale();
    EXPECT_GT(fitted, small * 1.2) << "the best fit fits the maximised window";
    centredIn("fitted");

    ASSERT_TRUE(ClickMaximizeBox(frame->m_hWnd)) << "no restore box on the caption";
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(frame->m_hWnd) == FALSE; }, 3000));
    PumpFor(200);
    EXPECT_DOUBLE_EQ(fitted, view->GetScale()) << "restoring keeps the scale too";
}

} // namespace
