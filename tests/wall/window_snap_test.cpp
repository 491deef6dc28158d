// Tests of window snapping: the arithmetic (windows, grid lines, both; the
// ties and the strict distance), the option toggle, a released drag on the
// wall model that snaps before "MOVE", and the snap distance dialog over
// "sys.ini".
#include "app/SysConfManager.h"
#include "tests/support/dialog_driver.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DlgWndSnapSet.h"
#include "wall/WallFrameServices.h"
#include "wall/WindowSnap.h"

#include <future>

namespace {

SnapOptions Option(SnapOption which)
{
    return ToggleSnapOption(SnapOptions(), which);
}

TEST(WindowSnap, MovedWindowMeetsTheNearestFacingEdge)
{
    // The moved window is 200 x 200; a neighbour's facing edge at the given gap.
    const GridRect moved{330, 100, 530, 300};
    const SnapGridLines farLines{-5000, 5000, -5000, 5000};
    struct Case {
        const char* what;
        std::vector<GridRect> others;
        SnapOption option;
        int distance;
        GridRect expected;
    };
    const GridRect left30{100, 150, 300, 250};    // right edge 30 left of ours
    const GridRect left100{100, 150, 230, 250};   // 100 away: strict, no snap
    const GridRect right30{560, 150, 800, 250};   // left edge 30 right of ours
    const GridRect aboveLeft{0, -500, 300, 90};   // within reach of our top, but wholly to the left
    const Case cases[] = {
        {"30-px gap closes", {left30}, SnapOption::Windows, 100, {300, 100, 500, 300}},
        {"100-px gap stays", {left100}, SnapOption::Windows, 100, moved},
        {"equal gaps keep the right edge", {left30, right30}, SnapOption::Windows, 100, {360, 100, 560, 300}},
        {"no overlap across the edge", {aboveLeft}, SnapOption::Windows, 100, moved},
        {"distance 0 never snaps", {left30}, SnapOption::Windows, 0, moved},
        {"grid lines ignore windows", {left30}, SnapOption::GridLines, 100, moved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SnapMovedRect(moved, c.others, Option(c.option), c.distance, farLines)) << c.what;
    EXPECT_EQ(moved, SnapMovedRect(moved, {left30}, SnapOptions(), 100, farLines)) << "no option set";
}

TEST(WindowSnap, GridLineBeatsAWindowEdgeOnlyWhenStrictlyCloser)
{
    const GridRect moved{320, 100, 520, 300};
    const GridRect left20{100, 150, 300, 250};  // window edge 20 px left
    SnapGridLines lines{-5000, 5000, -5000, 5000};
    lines.left = 310;  // a grid line 10 px left
    EXPECT_EQ((GridRect{310, 100, 510, 300}),
              SnapMovedRect(moved, {left20}, Option(SnapOption::WindowsAndGridLines), 100, lines));
    lines.left = 300;  // as far as the window edge: the window edge stays
    EXPECT_EQ((GridRect{300, 100, 500, 300}),
              SnapMovedRect(moved, {left20}, Option(SnapOption::WindowsAndGridLines), 100, lines));
    lines = SnapGridLines{310, 5000, 90, 5000};
    EXPECT_EQ((GridRect{310, 90, 510, 290}), SnapMovedRect(moved, {}, Option(SnapOption::GridLines), 100, lines));
}

TEST(WindowSnap, TurningAnOptionOnTurnsTheOthersOff)
{
    SnapOptions options = Option(SnapOption::Windows);
    options = ToggleSnapOption(options, SnapOption::GridLines);
    EXPECT_EQ(0, options.snapToWindows);
    EXPECT_EQ(1, options.snapToGridLines);
    options = ToggleSnapOption(options, SnapOption::GridLines);
    EXPECT_EQ(0, options.snapToGridLines + options.snapToWindows + options.snapToWindowsAndGridLines);
}

class WindowSnapModelTest : public walltest::WallTest {
protected:
    void TearDown() override
    {
        GetWallFrameServices()->SetSnapOptions(SnapOptions());
        WallTest::TearDown();
    }

    // Drags the window by (dx, dy) view pixels (1 view pixel = 2 wall pixels).
    void Drag(CDrawWndObj* window, int dx, int dy)
    {
        const CPoint start = window->viewRect.CenterPoint();
        window->BeginTrack(start.x, start.y);
        window->TrackMove(start.x + dx, start.y + dy);
        window->EndTrack(start.x + dx, start.y + dy);
    }
};

TEST_F(WindowSnapModelTest, AReleasedMoveSnapsBeforeItIsSentAndReadsTheDistanceAfresh)
{
    Connect(walltest::kWallDevice);
    AddScreens(0, {1, 2, 3, 4});
    SetCards({0, 0});
    AddWindow(0, 1, 1, CRect(0, 0, 400, 400));
    CDrawWndObj* moved = AddWindow(0, 2, 2, CRect(500, 100, 900, 500));
    walltest::ShowOnDevice(*m_device, 0, moved);
    GetWallFrameServices()->SetSnapOptions(Option(SnapOption::Windows));

    // 35 view pixels left are 70 wall pixels: the gap shrinks from 100 to 30.
    Drag(moved, -35, 0);
    EXPECT_EQ(CRect(400, 100, 800, 500), moved->wallRect) << "a 30-px gap closes";
    EXPECT_EQ((std::vector<std::string>{"<MOVE,2A,2,0,400,100,799,499>"}), Requests());

    // A distance of 20 in "sys.ini" is read at the next release.
    CSysConfManager().SetInt(L"SnapToWnd", L"SnapMinDistance", 20);
    m_device->ClearLog();
    Drag(moved, 15, 0);  // gap 30 again, now beyond 20
    EXPECT_EQ(CRect(430, 100, 830, 500), moved->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<MOVE,2A,2,0,430,100,829,499>"}), Requests());
}

class SnapDialogTest : public devicetest::DeviceTest {};

TEST_F(SnapDialogTest, ShowsTheDialogDefaultAndAppliesToTheSelectedOption)
{
    CSysConfManager().SetInt(L"SnapToGirdLine", L"SnapMinDistance", 40);
    auto run = std::async(std::launch::async, [] {
        CDlgWndSnapSet dialog;
        return dialog.DoModal();
    });
    HWND hDlg = testsupport::WaitForDialog(CDlgWndSnapSet::IDD);
    ASSERT_NE(nullptr, hDlg);
    testsupport::DialogDriver dlg(hDlg);
    EXPECT_EQ(0, dlg.ComboSelection(1467));
    EXPECT_EQ(CString(L"26"), dlg.Text(1468)) << "an absent key shows 26";
    dlg.SelectComboItem(1467, 1);
    EXPECT_EQ(CString(L"40"), dlg.Text(1468));
    dlg.SetText(1468, L"55");
    dlg.Click(IDOK);
    EXPECT_TRUE(::IsWindowVisible(hDlg)) << "Apply keeps the dialog open";
    // A value applied meanwhile is not read again: the opening values show.
    dlg.SelectComboItem(1467, 0);
    EXPECT_EQ(CString(L"26"), dlg.Text(1468));
    dlg.SelectComboItem(1467, 1);
    EXPECT_EQ(CString(L"40"), dlg.Text(1468));
    dlg.Press(IDCANCEL);
    EXPECT_EQ(IDCANCEL, run.get());
    CSysConfManager settings;
    EXPECT_EQ(55, settings.GetInt(L"SnapToGirdLine", L"SnapMinDistance", 0));
    EXPECT_EQ(-1, settings.GetInt(L"SnapToWnd", L"SnapMinDistance", -1)) << "nothing written for the others";
}

} // namespace
