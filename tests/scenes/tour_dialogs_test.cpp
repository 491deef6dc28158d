// The two scene tour dialogs, run modally on the test thread and driven from
// a helper thread against the emulator: the all-walls dialog starts the
// tours of two walls together, refuses a dwell under 3 seconds and stops the
// tours when it closes; the matrix dialog clamps its dwell, tours the rows
// in the order shown, and refuses to close during a tour.
#include "res/scenes_ids.h"
#include "scenes/DlgSceneLoopAll.h"
#include "scenes/SceneLoopDlg.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshot.h"

#include <thread>

using namespace scenetest;
using testsupport::DialogDriver;

namespace {

// The tick is read as the observer sees the frame, on the same GetTickCount clock as the closing
// time, so a test can tell calls made before a dialog closed from those after.
struct TimedCall {
    DWORD tick;
    std::string frame;
};

// Sets the row's check box through its state image: image 2 is the ticked box and image 1 the
// empty one. The mask limits the change to those bits, so selection and focus stay as they were.
void Tick(HWND list, int row, bool ticked)
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
    ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void Select(HWND list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The message blocks until the list's own thread has filled the buffer, which is why a stack
// buffer will do here. A text longer than 127 characters comes back cut off.
std::wstring Cell(HWND list, int row, int col)
{
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = 128;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// TCM_SETCURSEL changes the tab without sending TCN_SELCHANGE, so the notification a user's click
// would cause is sent by hand; without it the dialog would not learn of the change.
void SelectTab(HWND dialog, int tab)
{
    HWND tabs = ::GetDlgItem(dialog, IDC_TOUR_TABS);
    ::SendMessageW(tabs, TCM_SETCURSEL, tab, 0);
    NMHDR notify{tabs, IDC_TOUR_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(dialog, WM_NOTIFY, IDC_TOUR_TABS, reinterpret_cast<LPARAM>(&notify));
}

} // namespace

class TourDialogs : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Connect(walltest::kWallDevice + std::string("wall C 2x2 screen=960x540 outputs=5,6,7,8\nfeature 256 2\n"));
        // Set after Connect, so only calls made from here on are noted. The lock is shared with
        // Calls(), which copies the list while frames may still be arriving.
        m_device->SetObserver([this](const emulator::LoggedFrame& frame) {
            if (frame.word != "CALL")
                return;
            std::lock_guard<std::mutex> hold(m_callLock);
            m_calls.push_back({GetTickCount(), frame.bytes});
        });
    }
    void TearDown() override
    {
        // Both loops are shut down while the observer and the link still exist. The observer holds
        // this fixture's address, so it is taken off before the base class tears down.
        GetBaseSceneManager()->GetLoopCtrl().Shutdown();
        GetMartixSceneManager()->GetLoopCtrl().Shutdown();
        testsupport::PumpFor(100);
        m_device->SetObserver(nullptr);
        SceneTest::TearDown();
    }
    std::vector<TimedCall> Calls()
    {
        std::lock_guard<std::mutex> hold(m_callLock);
        return m_calls;
    }
    void AddScenes(int wall, std::vector<int> numbers)
    {
        // The view's current wall is switched for the additions and then put back, so the dialog
        // opens with the wall the test had shown.
        int shown = m_sceneView.curWall;
        m_sceneView.curWall = wall;
        for (int number : numbers)
            GetBaseSceneManager()->AddScene(Head(number, L"T", 5000, wall));
        m_sceneView.curWall = shown;
    }

    std::mutex m_callLock;
    std::vector<TimedCall> m_calls;
};

// DoModal keeps the test thread in the dialog's message loop, so the helper does the clicking and
// reading. The results go into locals that are checked only after join().
TEST_F(TourDialogs, AllWallsDialogToursTwoWallsAndStopsWhenClosed)
{
    StoreEmulatorScene(0, 3, 1);
    StoreEmulatorScene(2, 4, 1);
    StoreEmulatorScene(2, 6, 1);
    AddScenes(0, {3});
    AddScenes(2, {4, 6});

    CDlgSceneLoopAll dialog;
    std::wstring stopText, startTextBefore, tabText;
    size_t boxesAfterShortDwell = 0;
    std::vector<std::wstring> wall3Dwell;
    DWORD closed = 0;
    std::thread helper([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_DLG_SCENE_LOOP_ALL, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        HWND tabs = driver.Item(IDC_TOUR_TABS);
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(tabs, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
        tabText = text;
        driver.Click(IDC_TOUR_CHECK_ALL);  // wall 1
        // Check-all works on the wall whose tab is shown, so the tab has to change between the two
        // clicks.
        SelectTab(hwnd, 2);
        driver.Click(IDC_TOUR_CHECK_ALL);  // wall 3
        driver.SetText(IDC_TOUR_HOURS, L"0");
        driver.SetText(IDC_TOUR_MINUTES, L"0");
        // 0:00:02 is 2000 ms, just under the least dwell of 3 seconds, so the next click must
        // bring up a message box and leave the button at "Start".
        driver.SetText(IDC_TOUR_SECONDS, L"2");
        startTextBefore = driver.Text(IDOK).GetString();
        driver.Click(IDOK);
        boxesAfterShortDwell = m_boxes.Count();
        driver.SetText(IDC_TOUR_SECONDS, L"3");
        // Each wall's list is a child of the tab control, with ids counting up from the first; + 2
        // is the third wall.
        HWND wall3 = ::GetDlgItem(tabs, IDC_TOUR_WALL_LIST_FIRST + 2);
        // Read before the second click on OK, so the new dwell must show in the rows from the
        // typing alone. One cell is taken from each of the two time columns.
        wall3Dwell = {Cell(wall3, 0, 3), Cell(wall3, 1, 4)};
        driver.Click(IDOK);
        stopText = driver.Text(IDOK).GetString();
        ::Sleep(1500);
        testsupport::SaveScreenshot(hwnd, "scene_tour_all_walls");
        EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hwnd));
        // Taken before the close is posted, so the time the dialog needs to close counts against
        // the allowance checked below.
        closed = ::GetTickCount();
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    helper.join();
    // Longer than one 3000 ms dwell, so a tour that outlived the dialog would get the chance to
    // call its next scene.
    testsupport::PumpFor(3500);

    EXPECT_EQ(L"Screen Wall3", tabText);
    EXPECT_EQ(L"Start", startTextBefore);
    // An ASSERT, because the lines below read the first box and there must be one.
    ASSERT_EQ(1u, boxesAfterShortDwell);
    CString tooShort;  // "must > 2 sec! " in the resource language
    tooShort.LoadString(IDS_DWELL_TOO_SHORT);
    EXPECT_EQ(std::wstring(tooShort), std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(static_cast<UINT>(MB_OK), m_boxes.Boxes()[0].type & MB_TYPEMASK);
    EXPECT_EQ(L"Stop(&P)", stopText);
    EXPECT_EQ((std::vector<std::wstring>{L"0:00:03", L"0:00:03"}), wall3Dwell);
    // The dwell reached the store file at once.
    CBaseSceneManager reread;
    // A second manager loads the file afresh, so the values checked are those on disk and not
    // those in memory.
    reread.Load(ScenePath().c_str(), TRUE);
    ASSERT_NE(nullptr, reread.FindScene(6, 2));
    EXPECT_EQ(3000, reread.FindScene(6, 2)->DwellMs);
    EXPECT_EQ(3000, reread.FindScene(6, 2)->TimeLeftMs);

    bool wall1 = false, wall3 = false;
    for (const TimedCall& call : Calls()) {
        wall1 |= call.frame.find("CALL,3A") != std::string::npos;
        wall3 |= call.frame.find("CALL,4C") != std::string::npos;
        // With the close at tick 10000, a call at 11500 still passes and one at 11501 fails.
        EXPECT_LE(call.tick, closed + 1500) << call.frame;  // closing stops every wall's tour
    }
    EXPECT_TRUE(wall1);
    EXPECT_TRUE(wall3);
    EXPECT_FALSE(GetBaseSceneManager()->GetLoopCtrl().IsTouring());
}

TEST_F(TourDialogs, MatrixDialogClampsToursInShownOrderAndStaysOpenWhileTouring)
{
    m_sceneView.workMode = 1;
    // 3,660,000 ms is one hour and one minute, which puts a different value in the seconds field
    // than in the other two.
    for (int number : {1, 2, 3})
        GetMartixSceneManager()->AddScene(Head(number, L"M", 3660000, kMatrixSceneGroup));

    CSceneLoopDlg dialog;
    std::wstring firstFields, clampedSeconds, rowDwell, stopText, startText;
    std::vector<int> tourOrder;
    std::vector<COLORREF> backs;
    bool openAfterClose = false;
    size_t refusals = 0;
    std::thread helper([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_SCENE_LOOP_DLG, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        HWND list = driver.Item(IDC_TOUR_LIST);
        // Read before anything is typed, so these are the values the dialog filled in itself.
        firstFields = std::wstring(driver.Text(IDC_TOUR_HOURS).GetString()) + L"," +
                      driver.Text(IDC_TOUR_MINUTES).GetString() + L"," + driver.Text(IDC_TOUR_SECONDS).GetString();
        // Rows 0 and 2 hold scenes 1 and 3. Moving row 2 to the top afterwards shows whether ticks
        // and colours travel with their scenes or stay at their row numbers.
        Tick(list, 0, true);
        Tick(list, 2, true);
        Select(list, 2);
        driver.Click(IDC_TOUR_FIRST);  // rows now 3, 1, 2
        for (int row = 0; row < 3; ++row) {
            CKitListBase::ROWCOLOR* color = dialog.GetList().FindRowColor(row);
            // A row without a colour entry is noted as CLR_NONE, which matches none of the
            // expected colours.
            backs.push_back(color ? color->crBack : CLR_NONE);
        }
        driver.SetText(IDC_TOUR_HOURS, L"0");
        driver.SetText(IDC_TOUR_MINUTES, L"0");
        // Hours and minutes are already zero, so the whole dwell is 3 seconds. This dialog raises
        // it to 5 in the field itself, where the all-walls dialog refuses with a message.
        driver.SetText(IDC_TOUR_SECONDS, L"3");
        clampedSeconds = driver.Text(IDC_TOUR_SECONDS).GetString();
        rowDwell = Cell(list, 0, 3) + L"," + Cell(list, 1, 4);
        driver.Click(IDOK);
        stopText = driver.Text(IDOK).GetString();
        CSceneLoopCtrl& loop = GetMartixSceneManager()->GetLoopCtrl();
        // The loop's own entries are copied out while it tours, giving the order it will really
        // follow and not just the order on screen.
        for (int i = 0; i < loop.GetCount(0); ++i) {
            CLoopItem entry;
            if (loop.CopyItem(i, 0, entry))
                tourOrder.push_back(entry.SceneNo);
        }
        ::Sleep(300);
        testsupport::SaveScreenshot(hwnd, "scene_tour_matrix");
        EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hwnd));
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        // The close was sent, not posted, so the dialog has already dealt with it when the boxes
        // are counted and the window is looked at.
        refusals = m_boxes.Count();
        openAfterClose = ::IsWindowVisible(hwnd) != FALSE;
        // The same button stops the tour. This must come before the second close, which would
        // otherwise be refused too and leave DoModal running.
        driver.Click(IDOK);  // stop
        startText = driver.Text(IDOK).GetString();
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    helper.join();

    EXPECT_EQ(L"1,1,0", firstFields);  // 3,660,000 ms
    EXPECT_EQ(L"5", clampedSeconds);
    EXPECT_EQ(L"0:00:05,0:00:05", rowDwell);
    EXPECT_EQ(5000, GetMartixSceneManager()->FindScene(3, 0)->DwellMs);
    EXPECT_EQ(3660000, GetMartixSceneManager()->FindScene(2, 0)->DwellMs);  // not ticked
    CMartixSceneManager reread;  // the changed dwell stays in memory: the file is not written
    reread.Load(MatrixPath().c_str(), TRUE);
    ASSERT_NE(nullptr, reread.FindScene(3, 0));
    EXPECT_EQ(3660000, reread.FindScene(3, 0)->DwellMs);
    // Only DwellMs takes the new 5000 here; the time left keeps its old value, unlike in the
    // all-walls dialog, where both change.
    EXPECT_EQ(3660000, GetMartixSceneManager()->FindScene(3, 0)->TimeLeftMs);
    // The rows stand as 3, 1, 2 and scene 2 is not ticked, so it is left out.
    EXPECT_EQ((std::vector<int>{3, 1}), tourOrder);
    // Each row's colour follows its own tick after the move.
    EXPECT_EQ((std::vector<COLORREF>{RGB(124, 124, 114), RGB(124, 124, 114), RGB(255, 255, 255)}), backs);
    EXPECT_EQ(L"Stop", stopText);
    ASSERT_EQ(1u, refusals);
    EXPECT_EQ(L"Scene touring, please stop touring then clock dialogbox!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), m_boxes.Boxes()[0].type & MB_ICONMASK);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(L"Start", startText);
    EXPECT_FALSE(GetMartixSceneManager()->GetLoopCtrl().HasMatrixWorker());
}
