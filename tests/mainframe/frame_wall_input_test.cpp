// The wall view and its bar under real input, against the emulator's walls:
// the wall on/off settings opened from the bar show the stored settings and
// the bar follows them at OK; the pointer resting on a window's body shows the window's tip;
// a maximised main window fits the wall to its new size while a zoom the
// operator chose stays. It drives the shared pointer and the focus, so this
// program runs alone; each test puts the pointer where it needs it.
#include "app/LanguageText.h"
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
#include "wall/VideoBackgroundWnd.h"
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

// The first visible tooltip of this thread whose text starts with "prefix".
HWND ShownTip(const std::wstring& prefix)
{
    struct Search {
        const std::wstring* prefix;
        HWND found;
    } search{&prefix, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t cls[64] = L"", text[512] = L"";
            ::GetClassNameW(hWnd, cls, 64);
            ::GetWindowTextW(hWnd, text, 512);
            if (std::wstring(cls) == TOOLTIPS_CLASSW && ::IsWindowVisible(hWnd)
                && std::wstring(text).rfind(*s->prefix, 0) == 0) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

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

struct TipPreset {
    const char* name;
};

void PrintTo(const TipPreset& preset, std::ostream* out) { *out << preset.name; }

class WindowTips : public FrameWallInputTest, public testing::WithParamInterface<TipPreset> {};

TEST_P(WindowTips, ThePointerOnAWindowsBodyShowsItsTip)
{
    CMainFrame* frame = OpenReadOut(GetParam().name, 1280, 800);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    // Two windows whose bodies show in the client area, uncovered at the
    // middle of the body (below the title bar).
    CWndArray* windows = view->page.GetCurWindowArray();
    const CPoint scroll = view->GetScrollPosition();
    CRect client;
    view->GetClientRect(&client);
    std::vector<std::pair<CDrawWndObj*, POINT>> shown;
    for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize() && shown.size() < 2; ++i) {
        CDrawWndObj* w = windows->GetAt(i);
        const CRect rect = w->GetViewRect();
        const POINT p = {rect.CenterPoint().x, rect.top + 18 + (rect.Height() - 18) / 2};
        if (rect.Height() > 24 && client.PtInRect(CPoint(p.x - scroll.x, p.y - scroll.y))
            && view->tracker.HitTestWindow(p.x, p.y, FALSE) == w)
            shown.push_back({w, POINT{p.x - scroll.x, p.y - scroll.y}});
    }
    ASSERT_EQ(2u, shown.size()) << "fewer than two windows show their bodies";

    // Resting on each in turn, the tip names the window under the pointer.
    for (size_t k = 0; k < shown.size(); ++k) {
        CDrawWndObj* window = shown[k].first;
        const POINT body = shown[k].second;
        const std::wstring prefix = std::wstring(GetLanguageText("DrawWndObj", "strWndID").GetString())
            + std::to_wstring(window->id) + L"\n";
        if (k == 0)
            testsupport::PlacePointer(view->m_hWnd, POINT{body.x - 3, body.y});
        // The last step as input the window's own loop reads (with its
        // pre-translation, as the program's loop does).
        testsupport::MouseMove(view->m_hWnd, body);
        HWND tip = nullptr;
        PumpUntil([&] { return (tip = ShownTip(prefix)) != nullptr; }, 3000);
        ASSERT_NE(nullptr, tip) << "no tip after 3 s on window " << window->id;
        wchar_t text[512] = L"";
        ::GetWindowTextW(tip, text, 512);
        EXPECT_EQ(std::wstring(CVideoBackgroundWnd::InfoTipText(window->id).GetString()), std::wstring(text));
        if (k == 0)
            testsupport::SaveScreenshot(frame->m_hWnd, std::string("wall_window_tip_") + GetParam().name);
        if (k + 1 == shown.size()) {
            // Off the windows the tip goes.
            testsupport::ParkPointer();
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(tip); }, 3000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, WindowTips, testing::Values(TipPreset{"wall2x2"}, TipPreset{"sixwalls64x64"}),
                         [](const testing::TestParamInfo<TipPreset>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FrameWallInputTest, MaximisingFitsTheWallAndAChosenZoomStays)
{
    CMainFrame* frame = OpenReadOut("wall2x2", 700, 500);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    view->RecalcLayout();
    const double small = view->GetScale();

    ASSERT_TRUE(ClickMaximizeBox(frame->m_hWnd)) << "no maximise box on the caption";
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(frame->m_hWnd) != FALSE; }, 3000));
    PumpFor(200);
    const double maximised = view->GetScale();
    EXPECT_GT(maximised, small * 1.2) << "the wall kept the small window's zoom";
    view->RecalcLayout();
    EXPECT_DOUBLE_EQ(view->GetScale(), maximised) << "the wall is not fitted to the maximised window";
    testsupport::SaveScreenshot(frame->m_hWnd, "wall_fitted_maximised");

    // A zoom the operator chose (the status bar's slider sets the scale)
    // stays when the window is restored.
    view->SetScale(maximised / 2);
    const double chosen = view->GetScale();
    ASSERT_TRUE(ClickMaximizeBox(frame->m_hWnd)) << "no restore box on the caption";
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(frame->m_hWnd) == FALSE; }, 3000));
    PumpFor(200);
    EXPECT_DOUBLE_EQ(chosen, view->GetScale());
}

} // namespace
