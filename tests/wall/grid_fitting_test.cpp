// Tests of the wall page's resizing to a target — fit to the grid, maximize,
// zoom to one screen, restore — and of a scene's rebuild inside an active area.
#include "tests/wall/wall_fixture.h"

namespace {

using walltest::WallTest;

class GridFittingTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 5, 6});
        SetCards({0, 0});
    }

    // An opened window: in the model, its load booked, on the processor.
    CDrawWndObj* Opened(const CRect& rect)
    {
        CDrawWndObj* window = AddWindow(0, m_page->NextWindowId(), 1, rect);
        m_page->UpdateLoad(window, 0, 0);
        window->SendOpen();
        m_device->ClearLog();
        return window;
    }
};

TEST_F(GridFittingTest, FitToScreensGrowsToTheCellsItTouches)
{
    // Aligning grid 2 x 2 on 1920 x 1080: lines 0, 960, 1920 and 0, 540, 1080.
    CDrawWndObj* window = Opened(CRect(100, 100, 500, 400));
    EXPECT_EQ(CRect(0, 0, 960, 540), m_page->SnapRectToGrid(window->wallRect));
    ASSERT_TRUE(window->FitToScreens());
    EXPECT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    EXPECT_TRUE(window->fitted);
    EXPECT_EQ(CRect(100, 100, 500, 400), window->normalWallRect);
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,0,0,959,539>"}), Requests());
    EXPECT_EQ(1, CardLoad(0));
    // Already on the lines: nothing changes and nothing is sent.
    m_device->ClearLog();
    EXPECT_FALSE(window->FitToScreens());
    EXPECT_TRUE(Requests().empty());
    // A double click on the body then maximizes; a second one goes back to normal.
    window->OnDoubleClick(window->viewRect.left + 50, window->viewRect.top + 50);
    EXPECT_EQ(CRect(0, 0, 1920, 1080), window->wallRect);
    window->OnDoubleClick(window->viewRect.left + 50, window->viewRect.top + 50);
    EXPECT_EQ(CRect(100, 100, 500, 400), window->wallRect);
    EXPECT_FALSE(window->maximized);
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,0,0,1919,1079>", "<SIZE,1A,1,0,100,100,499,399>"}), Requests());
    EXPECT_EQ(1, CardLoad(0));
    EXPECT_EQ(0, CardLoad(1));
}

TEST_F(GridFittingTest, MaximizeThatWouldOverloadACardChangesNothing)
{
    CDrawWndObj* window = Opened(CRect(100, 100, 500, 400));
    SetCards({1, 8});
    EXPECT_FALSE(m_page->MaximizeWindow(window));
    EXPECT_EQ(CRect(100, 100, 500, 400), window->wallRect);
    EXPECT_EQ(1, CardLoad(0));
    EXPECT_EQ(8, CardLoad(1));
    EXPECT_FALSE(window->Maximize());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(GridFittingTest, MaximizeTakesTheActiveArea)
{
    CDrawWndObj* window = Opened(CRect(100, 100, 500, 400));
    m_view.areaOn[0] = true;
    m_view.area[0] = CRect(40, 20, 1880, 1060);
    ASSERT_TRUE(window->Maximize());
    EXPECT_EQ(CRect(40, 20, 1880, 1060), window->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,40,20,1879,1059>"}), Requests());
    EXPECT_FALSE(m_page->CoversWholeWall(window));
    // The grid now lies over the area.
    EXPECT_EQ(40, m_page->GridFloorX(0));
    EXPECT_EQ(960, m_page->GridCeilX(900));
}

TEST_F(GridFittingTest, ZoomToSingleScreenTakesTheScreenRightOfABoundary)
{
    CDrawWndObj* window = Opened(CRect(960, 100, 1500, 400));
    m_page->ZoomToSingleScreen(window);
    EXPECT_EQ(CRect(960, 0, 1920, 540), window->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,960,0,1919,539>"}), Requests());
}

TEST_F(GridFittingTest, RestorePreviousGoesBackAndRebooksTheLoad)
{
    CDrawWndObj* window = Opened(CRect(0, 0, 500, 400));
    ASSERT_TRUE(window->Maximize());
    EXPECT_EQ(1, CardLoad(1));
    m_device->ClearLog();
    window->RestorePrevious();
    EXPECT_EQ(CRect(0, 0, 500, 400), window->wallRect);
    EXPECT_EQ(0, CardLoad(1));
    EXPECT_EQ((std::vector<std::string>{"<SIZE,1A,1,0,0,0,499,399>"}), Requests());
}

TEST_F(GridFittingTest, SceneRebuildShutsWindowsOutsideTheActiveArea)
{
    m_view.areaOn[0] = true;
    m_view.area[0] = CRect(0, 0, 1920, 1000);
    const int list[] = {1, 1, 1, 1, 0, 0, 0, 1919, 999, 1, 2, 2, 2, 0, 0, 0, 1919, 1000};
    m_page->LoadWindowsFromBuffer(list, 18, 0);
    ASSERT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_EQ(1, m_page->GetWindowAt(0, 0)->id);
    EXPECT_EQ((std::vector<std::string>{"<RICT,1A>", "<SHUT,2A>"}), Requests());
    EXPECT_EQ(2, CardLoad(0) + CardLoad(1));
}

} // namespace
