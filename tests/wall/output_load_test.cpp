// Tests of the output-card load estimate: weights and the limit of 8, one
// count per card, fitting a rectangle to a screen with room, releasing a wall,
// and the processor's own refusal of an overloaded card.
#include "link/CommunicateManagerWall.h"
#include "tests/wall/wall_fixture.h"

#include "tools/emulator/WallRules.h"

namespace {

using walltest::WallTest;

class OutputLoadTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        AddScreens(0, {1, 2, 5, 6});  // top row on card 1, bottom row on card 2
    }

    // Input 1's card type (its weight).
    void SetSourceCardType(int cardType, int source = 1)
    {
        CInputManager* inputs = GetInputManager();
        inputs->SetCardType(inputs->FindIndexByNumber(source), cardType);
    }
};

TEST_F(OutputLoadTest, LimitIsEightWeightedLayersPerCard)
{
    struct Case {
        int cardType, load;
        bool overload;
    };
    const Case cases[] = {{6, 7, false}, {24, 7, true}, {24, 6, false}, {25, 4, false}, {25, 5, true}, {38, 8, true}};
    CDrawWndObj* window = AddWindow(0, 1, 1, CRect(0, 0, 100, 100));  // over screen 1 only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardType);
        SetSourceCardType(c.cardType);
        SetCards({c.load, 0});
        EXPECT_EQ(c.overload, m_page->CheckOutputLoad(window, 0) != FALSE);
    }
    // An empty table passes everything.
    m_page->SetLoadTable({});
    EXPECT_FALSE(m_page->CheckOutputLoad(window, 0));
    m_page->UpdateLoad(window, 0, 0);
}

TEST_F(OutputLoadTest, AWindowCountsOncePerCard)
{
    SetSourceCardType(25);
    SetCards({0, 0});
    // Across screens 1 and 2 (card 1): 4, not 8.
    CDrawWndObj* wide = AddWindow(0, 1, 1, CRect(100, 100, 1800, 400));
    m_page->UpdateLoad(wide, 0, 0);
    EXPECT_EQ(4, CardLoad(0));
    EXPECT_EQ(0, CardLoad(1));
    // Across all four screens: both cards.
    CDrawWndObj* all = AddWindow(0, 2, 1, CRect(900, 500, 1000, 600));
    m_page->UpdateLoad(all, 0, 0);
    EXPECT_EQ(8, CardLoad(0));
    EXPECT_EQ(4, CardLoad(1));
    m_page->UpdateLoad(all, 1, 0);
    EXPECT_EQ(4, CardLoad(0));
    EXPECT_EQ(0, CardLoad(1));
    // Touching edges do not count: a window ending where screen 2 begins.
    CDrawWndObj* edge = AddWindow(0, 3, 1, CRect(0, 0, 960, 540));
    SetCards({0, 0});
    m_page->UpdateLoad(edge, 0, 0);
    EXPECT_EQ(4, CardLoad(0));
    // A source on a type-38 card at naming level 2 adds nothing.
    GetInputManager()->SetCardType(GetInputManager()->FindIndexByNumber(1), 38);
    tagBasePort record = GetInputManager()->GetPortRecord(GetInputManager()->FindIndexByNumber(1));
    record.namingLevel = 2;
    GetInputManager()->SetPortRecord(record, GetInputManager()->FindIndexByNumber(1));
    m_page->UpdateLoad(edge, 0, 0);
    EXPECT_EQ(4, CardLoad(0));
}

TEST_F(OutputLoadTest, CheckAtClipsToTheFirstScreenWithRoom)
{
    SetSourceCardType(25);
    SetCards({6, 0});
    CDrawWndObj* window = AddWindow(0, 1, 1, CRect(800, 400, 1200, 700));  // over all four screens
    // Card 1 (load 6) cannot take 4 more: its screens are skipped, screen 5 (card 2) is the first with room.
    EXPECT_TRUE(m_page->CheckOutputLoad(window, 0));
    CRect rect = window->viewRect;  // (400, 200, 600, 350)
    EXPECT_TRUE(m_page->CheckOutputLoadAt(window, rect, 0));
    EXPECT_EQ(CRect(400, 270, 480, 350), rect);
    // An overlap 19 pixels wide with the first screen with room: false, no later screen tried.
    CRect narrow(461, 280, 700, 400);
    EXPECT_FALSE(m_page->CheckOutputLoadAt(window, narrow, 0));
    EXPECT_EQ(CRect(461, 280, 480, 400), narrow);
    // No card with room: false and the rectangle unchanged.
    SetCards({8, 5});
    CRect full(400, 200, 600, 350);
    EXPECT_FALSE(m_page->CheckOutputLoadAt(window, full, 0));
    EXPECT_EQ(CRect(400, 200, 600, 350), full);
}

// Closing all windows of a wall zeroes every card that drives one of its
// screens, also a card whose screens on another wall still show windows.
TEST_F(OutputLoadTest, ReleasingAWallZeroesEveryCardOfItsScreensSharedOrNot)
{
    // Wall 2 shows screens on card 1's ports 3 and 4.
    AddScreens(1, {3, 4});
    SetCards({0, 0});
    CDrawWndObj* own = AddWindow(0, 1, 1, CRect(0, 0, 1920, 1080));  // cards 1 and 2
    m_page->UpdateLoad(own, 0, 0);
    CDrawWndObj* other = AddWindow(1, 1, 1, CRect(0, 0, 500, 500));  // card 1 through wall 2
    m_page->UpdateLoad(other, 0, 1);
    ASSERT_EQ(2, CardLoad(0));
    ASSERT_EQ(1, CardLoad(1));
    m_page->DeleteAllWindows(0);
    EXPECT_EQ(0, CardLoad(0)) << "wall 2's window on card 1 counts no more";
    EXPECT_EQ(0, CardLoad(1));
    EXPECT_EQ(1, m_page->GetWindowCount(1));
    // Its removal later takes the card below nothing, as the estimate goes.
    m_page->UpdateLoad(other, 1, 1);
    EXPECT_EQ(-1, CardLoad(0));
}

TEST_F(OutputLoadTest, OverloadingSourceChangeIsRefusedSilently)
{
    Connect(walltest::kWallDevice);
    SetCards({7, 0});
    CDrawWndObj* window = AddWindow(0, 1, 1, CRect(0, 0, 100, 100));
    m_page->UpdateLoad(window, 0, 0);  // card 1 at 8
    window->selected = 1;
    SetSourceCardType(24, 2);
    m_page->ChangeSelectedSource(2);
    EXPECT_EQ(1, window->source);
    EXPECT_EQ(8, CardLoad(0));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(0u, m_boxes.Count());
    // A source of weight 1 fits: "MOVS" goes out.
    m_page->ChangeSelectedSource(3);
    EXPECT_EQ(3, window->source);
    EXPECT_EQ(8, CardLoad(0));
    EXPECT_EQ((std::vector<std::string>{"<MOVS,1A,3>"}), Requests());
}

TEST_F(OutputLoadTest, ProcessorRefusesAnOverloadedCard)
{
    std::string device = walltest::kWallDevice;
    for (int id = 1; id <= 8; ++id)
        device += "window A id=" + std::to_string(id) + " source=1 rect=0,0,99,99 layer=" + std::to_string(id) + "\n";
    Connect(device);
    EXPECT_EQ(8, emulator::CardLoads(m_device->State(), 0)[3]);
    EXPECT_EQ(-1, GetWallCommandSet()->OpenWindow(22530, 1, 9, 1, 0, 0, 0, 99, 99, 0));
    EXPECT_NE(std::string::npos, m_device->Frames().back().reply.find("RTER,4"));
    // Elsewhere on the same card too.
    EXPECT_EQ(-1, GetWallCommandSet()->OpenWindow(22530, 1, 9, 1, 0, 960, 540, 1000, 600, 0));
    EXPECT_EQ(8u, m_device->State().walls[0].windows.size());
}

} // namespace

namespace {

TEST_F(OutputLoadTest, LoadTableFromTheCardStatusList)
{
    // Groups of four: card 1 present, card 2 absent, card 3 with one marked output.
    const int status[] = {1, 1, 1, 1, 0, 0, 0, 0, 2, 0, 1, 0, 1, 1};
    m_page->BuildLoadTable(status, static_cast<int>(std::size(status)));
    ASSERT_EQ(2, m_page->GetLoadCount());
    const tagOutputCardLoad* table = m_page->GetLoadTable();
    EXPECT_EQ(0, table[0].sequence);
    EXPECT_EQ(1, table[0].ports[0]);
    EXPECT_EQ(1, table[1].sequence);
    EXPECT_EQ(9, table[1].ports[0]);
    EXPECT_EQ(12, table[1].ports[3]);
    EXPECT_EQ(0, table[1].load);
}

TEST_F(OutputLoadTest, AScaleWithoutWidthsKeepsTheLastOne)
{
    m_page->SetDrawRect(CRect(0, 0, 0, 0));
    EXPECT_EQ(480, WallToView(960));
    EXPECT_EQ(960, ViewToWall(480));
}

} // namespace
