// The main window's bars under real input: a tip names each scene button,
// wall button, status-bar zoom control and small page picture after the
// hover time, in the chosen language; and the keyboard alone (F6, arrows, Enter, Ctrl+Tab,
// Tab, Escape) calls a quick scene, shows another wall, switches the source
// pane's page and zooms. It drives the shared pointer and the focus, so
// this program runs alone; each test puts the pointer where it needs it.
#include "app/SysConfManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "scenes/BaseSceneManager.h"
#include "tests/mainframe/operator_frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "wall/GridView.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::PumpFor;
using testsupport::PumpUntil;

struct TipLanguage {
    const wchar_t* file;
    const wchar_t* sceneTwo;
    const wchar_t* wallOne;
    const wchar_t* zoomIn;
    const wchar_t* zoom;
    const wchar_t* planPage;
};

void PrintTo(const TipLanguage& language, std::ostream* out) { *out << (language.file[0] == L'E' ? "ENG" : "CHN"); }

std::wstring TipText(HWND tip)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(tip, text, 256);
    return text;
}

UINT HoverTime()
{
    UINT hover = 0;
    ::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    return hover;
}

class FrameBarsInputTest : public frametest::OperatorFrameTest {
protected:
    FrameBarsInputTest() : OperatorFrameTest("OrvantaBarsInput.") {}

    void TearDown() override
    {
        testsupport::ParkPointer();
        OperatorFrameTest::TearDown();
    }

    CMainFrame* OpenInFront()
    {
        CMainFrame* frame = OpenFrame();
        if (frame == nullptr)
            return nullptr;
        frame->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
        frame->SetForegroundWindow();
        PumpFor(100);
        return frame;
    }

    // The pointer over a point of hWnd until tip shows the text; the text it
    // showed and whether it showed at all. "tipOf" names the tip control
    // once the pointer came (an area tip's is made then).
    static std::wstring HoverForTip(HWND hWnd, POINT client, const std::function<HWND()>& tipOf)
    {
        testsupport::PlacePointer(hWnd, POINT{client.x - 3, client.y});
        testsupport::PlacePointer(hWnd, client);
        PumpUntil([&] { return tipOf() != nullptr; }, 3000);
        HWND tip = tipOf();
        if (tip == nullptr)
            return L"(no tip control)";
        PumpUntil([&] { return ::IsWindowVisible(tip) && !TipText(tip).empty(); }, 3000);
        std::wstring text = ::IsWindowVisible(tip) ? TipText(tip) : L"(no tip)";
        testsupport::ParkPointer();
        PumpUntil([&] { return !::IsWindowVisible(tip); }, 2000);
        return text;
    }

    static POINT ButtonCentre(CMFCToolBar& bar, int index)
    {
        RECT rect = {};
        ::SendMessageW(bar.GetToolBarCtrl(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    static void Chord(WORD modifier, WORD key)
    {
        INPUT inputs[4] = {};
        for (INPUT& input : inputs)
            input.type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = modifier;
        inputs[1].ki.wVk = key;
        inputs[2].ki.wVk = key;
        inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
        inputs[3].ki.wVk = modifier;
        inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(4, inputs, sizeof(INPUT));
    }

    static void Key(WORD key)
    {
        testsupport::PressKey(key);
        PumpFor(150);
    }
};

class FrameBarTips : public FrameBarsInputTest, public testing::WithParamInterface<TipLanguage> {};

TEST_P(FrameBarTips, SceneWallAndZoomControlsNameThemselvesAfterTheHoverTime)
{
    UseLanguage(GetParam().file);
    CMainFrame* frame = OpenInFront();
    ASSERT_NE(nullptr, frame);

    CMYToolBar& scenes = frame->GetQuickSceneBar();
    HWND sceneTip = reinterpret_cast<HWND>(::SendMessageW(scenes.GetToolBarCtrl(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(nullptr, sceneTip);
    EXPECT_LE(::SendMessageW(sceneTip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), LRESULT(HoverTime()));
    EXPECT_EQ(GetParam().sceneTwo, HoverForTip(scenes.GetToolBarCtrl(), ButtonCentre(scenes, 1), [=] { return sceneTip; }));

    CMYToolBar& walls = frame->GetWallScreenBar();
    HWND wallTip = reinterpret_cast<HWND>(::SendMessageW(walls.GetToolBarCtrl(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(nullptr, wallTip);
    EXPECT_EQ(GetParam().wallOne, HoverForTip(walls.GetToolBarCtrl(), ButtonCentre(walls, 0), [=] { return wallTip; }));

    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    auto* slider = dynamic_cast<CMFCRibbonSlider*>(status.FindElement(ID_ZOOM_SLIDER));
    ASSERT_NE(nullptr, slider);
    auto statusTip = [&] { return status.GetTipControl(); };
    EXPECT_EQ(GetParam().zoomIn, HoverForTip(status.m_hWnd, slider->GetZoomInRect().CenterPoint(), statusTip));
    ASSERT_NE(nullptr, statusTip());
    EXPECT_LE(::SendMessageW(statusTip(), TTM_GETDELAYTIME, TTDT_INITIAL, 0), LRESULT(HoverTime()));
    CRect track = slider->GetRect();
    EXPECT_EQ(GetParam().zoom, HoverForTip(status.m_hWnd, track.CenterPoint(), statusTip));

    // The source pane's small page pictures have no label either.
    CMFCOutlookBarTabCtrl& pages = frame->GetSourcePane().GetTabs();
    EXPECT_EQ(GetParam().planPage, HoverForTip(pages.m_hWnd, pages.GetToolbarButtonRect(1).CenterPoint(),
                                               [&] { return pages.GetTipControl(); }));
    const int before = slider->GetPos();
    PumpFor(50);
    EXPECT_EQ(before, slider->GetPos()) << "hovering does not move the slider";
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameBarTips,
                         testing::Values(TipLanguage{L"ENG", L"Scene2", L"Screen Wall1", L"Zoom in", L"Zoom", L"System Plan"},
                                         TipLanguage{L"CHN", L"场景2", L"屏幕墙1", L"放大", L"缩放", L"系统预案"}));

TEST_F(FrameBarsInputTest, TheKeyboardAloneReachesScenesWallsPagesAndZoom)
{
    // The processor holds both scenes: a call it refuses marks no button.
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        state.scenes[{0, 1}];
        state.scenes[{0, 2}];
    });
    CSysConfManager().SetInt(L"WallSetState", L"wall2", 1);
    for (int n = 1; n <= 2; ++n) {
        auto* head = new CSceneHeadInfo;
        head->SceneNo = n;
        head->SetName(n == 1 ? L"One" : L"Two");
        ASSERT_EQ(n - 1, GetBaseSceneManager()->AddScene(head));
    }
    CMainFrame* frame = OpenInFront();
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_SCENES_LOADED, 0, 0);
    CGridView* view = dynamic_cast<CGridView*>(frame->GetActiveView());
    ASSERT_NE(nullptr, view);
    view->SetFocus();
    ASSERT_EQ(0, view->GetCurWall());

    // F6 goes in reading order: from the view to the status bar below it,
    // then round to the quick-scene bar (left of the wall bar above the
    // view) with its first button marked; Right and Enter call scene 2.
    HWND walls = frame->GetWallScreenBar().GetToolBarCtrl();
    HWND scenes = frame->GetQuickSceneBar().GetToolBarCtrl();
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    Key(VK_F6);
    ASSERT_EQ(status.m_hWnd, ::GetFocus());
    Key(VK_F6);
    ASSERT_EQ(scenes, ::GetFocus());
    EXPECT_EQ(0, ::SendMessageW(scenes, TB_GETHOTITEM, 0, 0));
    Key(VK_RIGHT);
    EXPECT_EQ(1, ::SendMessageW(scenes, TB_GETHOTITEM, 0, 0));
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return frame->CommandState().curQuickScene == 2; }, 2000)) << "scene 2 called";
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_bars_keyboard_scene");

    // F6 to the wall bar, Shift+F6 back to the scene bar, F6 again: the
    // wall bar's first button marked; Right and Enter show wall 2.
    Key(VK_F6);
    ASSERT_EQ(walls, ::GetFocus());
    Chord(VK_SHIFT, VK_F6);
    PumpFor(150);
    ASSERT_EQ(scenes, ::GetFocus());
    Key(VK_F6);
    ASSERT_EQ(walls, ::GetFocus());
    EXPECT_EQ(0, ::SendMessageW(walls, TB_GETHOTITEM, 0, 0));
    Key(VK_RIGHT);
    EXPECT_EQ(1, ::SendMessageW(walls, TB_GETHOTITEM, 0, 0));
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return view->GetCurWall() == 1; }, 2000)) << "wall 2 is shown";

    // On to the source pane: Ctrl+Tab shows the plan page, Ctrl+Shift+Tab
    // the source list again, the focus on the page shown.
    CMFCBaseTabCtrl* pages = frame->GetSourcePane().GetUnderlyingWindow();
    Key(VK_F6);
    ASSERT_EQ(frame->GetSourceTree().m_hWnd, ::GetFocus());
    ASSERT_EQ(0, pages->GetActiveTab());
    Chord(VK_CONTROL, VK_TAB);
    PumpFor(150);
    EXPECT_EQ(1, pages->GetActiveTab());
    EXPECT_TRUE(frame->GetSystemPlanPage().IsWindowVisible());
    HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == frame->GetSystemPlanPage().m_hWnd || ::IsChild(frame->GetSystemPlanPage().m_hWnd, focus));
    INPUT chord[6] = {};
    const WORD keys[3] = {VK_CONTROL, VK_SHIFT, VK_TAB};
    for (int i = 0; i < 3; ++i) {
        chord[i].type = chord[5 - i].type = INPUT_KEYBOARD;
        chord[i].ki.wVk = chord[5 - i].ki.wVk = keys[i];
        chord[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ::SendInput(6, chord, sizeof(INPUT));
    PumpFor(150);
    EXPECT_EQ(0, pages->GetActiveTab());
    EXPECT_EQ(frame->GetSourceTree().m_hWnd, ::GetFocus());

    // On past the view (right of the pane) to the status bar (the output
    // pane is hidden), the grid-line check marked first; Tab to the slider,
    // then Right and + zoom in, - zooms out, as its buttons do.
    auto* slider = dynamic_cast<CMFCRibbonSlider*>(status.FindElement(ID_ZOOM_SLIDER));
    ASSERT_NE(nullptr, slider);
    Key(VK_F6);
    ASSERT_EQ(view->m_hWnd, ::GetFocus());
    Key(VK_F6);
    ASSERT_EQ(status.m_hWnd, ::GetFocus());
    ASSERT_NE(nullptr, status.GetFocusedElement());
    EXPECT_EQ(static_cast<UINT>(ID_GRID_LINES), status.GetFocusedElement()->GetID());
    // Space works the grid-line check as a click does.
    const bool gridLines = view->GetShowGridLines();
    Key(VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return view->GetShowGridLines() != gridLines; }, 2000)) << "grid lines toggled";
    for (int i = 0; i < 3 && status.GetFocusedElement() != slider; ++i)
        Key(VK_TAB);
    ASSERT_EQ(slider, status.GetFocusedElement());
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_bars_keyboard_zoom");
    const int start = slider->GetPos();
    Key(VK_RIGHT);
    Key(VK_ADD);
    EXPECT_EQ(start + 2 * slider->GetZoomIncrement(), slider->GetPos());
    Key(VK_SUBTRACT);
    EXPECT_EQ(start + slider->GetZoomIncrement(), slider->GetPos());

    // Escape gives the focus back to the view; Shift+F6 from there goes to
    // the source pane left of it. Round from the status bar, F6 passes the
    // scene bar (wall 2 has no scenes, so it has no button to press) and
    // stops on the wall bar; Shift+F6 from there goes round to the status bar.
    Key(VK_ESCAPE);
    EXPECT_EQ(view->m_hWnd, ::GetFocus());
    Chord(VK_SHIFT, VK_F6);
    PumpFor(150);
    EXPECT_EQ(frame->GetSourceTree().m_hWnd, ::GetFocus());
    Key(VK_F6);
    EXPECT_EQ(view->m_hWnd, ::GetFocus());
    Key(VK_F6);
    EXPECT_EQ(status.m_hWnd, ::GetFocus());
    Key(VK_F6);
    ASSERT_EQ(walls, ::GetFocus());
    Chord(VK_SHIFT, VK_F6);
    PumpFor(150);
    EXPECT_EQ(status.m_hWnd, ::GetFocus());
}

}  // namespace
