// Tests of the wall dialogs against the in-process processor emulator
// through real sockets, with their windows under Xvfb: the splice settings'
// apply (headless and in its dialog, with the preview grid), the screen
// wall settings, the window properties and the blend mapping.
#include "app/ProcessGlobals.h"
#include "device/PortCaches.h"
#include "device/Timing.h"
#include "link/CommunicateManagerCore.h"
#include "platform/core/MessageBox.h"
#include "res/wall_dialogs_ids.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/layout_check.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DemoView.h"
#include "wall/GridView.h"
#include "wall/DlgBlendSet.h"
#include "wall/ScreenWallSetDlg.h"
#include "wall/SpliceApply.h"
#include "wall/SpliceSettingDlg.h"
#include "wall/WndProperty.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <future>
#include <string>

namespace {

using testsupport::DialogDriver;

// A screenshot once the dialog (on its own thread) has painted what changed.
void Snapshot(HWND hDlg, const char* name)
{
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The call above only invalidates, so painting happens later on the dialog's own thread;
    // without this wait the picture could still show the old state.
    testsupport::PumpFor(300);
    testsupport::SaveScreenshot(hDlg, name);
    // Comparing with an empty list makes a failure print the layout problems themselves, and
    // EXPECT lets the test go on after it.
    EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hDlg)) << name;
}

// A view that also keeps the records the apply writes back.
class RecordingView : public walltest::TestWallView {
public:
    // The wall index goes into the array unchecked, so it has to be a valid zero-based wall.
    void SetSpliceModel(int wall, const tagSpliceModel& layout) override { models[wall] = layout; }
    void RecalcLayout() override { ++recalcs; }
    int recalcs = 0;
};

// Joins a RecordingView to the fixture's page, so a test can read what an apply writes back, and
// takes the apply's two configurable waits down to zero for the length of each test.
class WallDialogsTest : public walltest::WallTest {
protected:
    void SetUp() override
    {
        // The steps below dereference m_page, which this class does not create, so the base's
        // setup has to come first.
        WallTest::SetUp();
        // Both waits are globals and outlive the test; TearDown gives them their values again for
        // whatever runs next in the process.
        g_spliceApplySettleMs = 0;
        g_spliceApplyRefitMs = 0;
        // Each wall starts as 2 x 2 screens of 960 x 540, a wall 1920 wide. An applied layout 3840
        // wide can therefore not be mistaken for the starting record.
        for (tagSpliceModel& model : m_recording.models)
            model = walltest::Layout(2, 2, 960, 540);
        // View and page refer to each other by plain pointer, and both directions have to be set:
        // the view works on the page, and the page reports back to this view.
        m_recording.page = m_page.get();
        m_page->SetOwnerView(&m_recording);
    }

    void TearDown() override
    {
        // These are literals, not values saved in SetUp, so later tests run with exactly what
        // stands here.
        g_spliceApplySettleMs = 500;
        g_spliceApplyRefitMs = 100;
        WallTest::TearDown();
    }

    // A 2 x 1 layout of 1920 x 1080 screens, side by side.
    static SpliceApplyInput TwoScreens(int wall)
    {
        // The wall is a zero-based index: 0 is the wall that appears as 1 in frames and file
        // names. The result covers 2 x 1920 = 3840 by 1080 wall pixels.
        SpliceApplyInput input;
        input.wall = wall;
        input.settings = walltest::Layout(2, 1, 1920, 1080);
        input.settings.timing = FindStandardTiming(1920, 1080, 60);
        // BuildSimpleScreens writes through a bare pointer, so the vector needs its columns x rows
        // = 2 records before the call. Changing the layout above means changing this size too.
        input.screens.resize(2);
        BuildSimpleScreens(input.screens.data(), 2, 1, input.settings.timing.hActive,
                           input.settings.timing.vActive, 0, 0);
        return input;
    }

    static bool Exists(const std::wstring& path) { return std::filesystem::exists(std::filesystem::path(path)); }

    RecordingView m_recording;
};

// Follows one confirmed apply through to the frames, the returned record, the view's record, the
// bounding rectangle and the two files. Wall index 1 shows as 2 in SACT, WCN2 and the file names,
// and as B in SHUT.
TEST_F(WallDialogsTest, ApplyOnWall2SendsTheLayoutInOrderAndWritesBothFiles)
{
    Connect(walltest::kWallDevice);
    m_recording.curWall = 1;
    // The question is asked inside ApplySpliceLayout, so its answer has to be queued before the
    // call.
    m_boxes.QueueAnswer(IDYES);
    SpliceApplyInput input = TwoScreens(1);
    tagSpliceModel applied{};
    ASSERT_EQ(SpliceApplyResult::Applied, ApplySpliceLayout(*m_page, input, &applied));
    const std::vector<std::string> requests = Requests();
    // ASSERT, because the entries 0 to 2 are read below. The five are one SACT, one SHUT, one WCN2
    // and two SOPS.
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ("<SACT,2,0,0,-1,-1>", requests[0]);
    EXPECT_EQ("<SHUT,0B>", requests[1]);
    EXPECT_EQ(0u, Requests("SYNC").size()) << "walls 2 to 6 leave the sync alone";
    const std::vector<std::string> layout = Requests("WCN2");
    ASSERT_EQ(1u, layout.size());
    // Twenty commas mean 21 fields, the verb included. This and the prefix check narrow a failure
    // down before the whole frame is compared.
    EXPECT_EQ(20, std::count(layout[0].begin(), layout[0].end(), ','));
    EXPECT_EQ(0u, layout[0].find("<WCN2,1,")) << layout[0];
    // The timing fields agree with each other: 2200 x 1125 x 60 = 148,500,000, which is 14850 in
    // units of 10 kHz.
    EXPECT_EQ("<WCN2,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,1,2,0,0,1,2,0>", layout[0]);
    EXPECT_EQ(2u, Requests("SOPS").size()) << "one per screen";
    EXPECT_EQ("<WCN2", requests[2].substr(0, 5)) << "the layout before the screens";
    // Two screens of 1920 give 3840, in the record handed back to the caller as well as in the one
    // the view was given.
    EXPECT_EQ(3840, applied.wallWidth);
    EXPECT_EQ(3840, m_recording.models[1].wallWidth);
    // Right and bottom are exclusive here, whereas the rectangles in frames such as SIZE name the
    // last pixel inside.
    EXPECT_EQ(CRect(0, 0, 3840, 1080), CRect(g_wallBoundingRects[1])) << "the wall's bounding rectangle";
    EXPECT_TRUE(Exists(DeviceFolder() + L"LastTrySpliceModel2.ini"));
    // The file is a fixed 120 bytes and 28 for each screen, here 176. A change to what is written
    // per screen has to be carried into this sum and into the six-screen one further down.
    EXPECT_EQ(120u + 2 * 28, std::filesystem::file_size(DeviceFolder() + L"LastTrySpliceModel2.lts"));
}

// The counterpart for wall index 0, the one wall whose apply also sends SYNC.
TEST_F(WallDialogsTest, ApplyOnWall1AlsoSetsAsynchronousOutput)
{
    Connect(walltest::kWallDevice);
    m_boxes.QueueAnswer(IDYES);
    SpliceApplyInput input = TwoScreens(0);
    // The two values differ so that the frame shows which is which: they come out as its last two
    // fields, 3 and then 1.
    input.syncInput = 3;
    input.syncOption = 1;
    // The third argument is optional; here the caller does not want the applied layout back.
    ASSERT_EQ(SpliceApplyResult::Applied, ApplySpliceLayout(*m_page, input));
    const std::vector<std::string> sync = Requests("SYNC");
    ASSERT_EQ(1u, sync.size());
    EXPECT_EQ("<SYNC,1,0,3,1>", sync[0]);
    EXPECT_EQ(1u, Requests("WCN1").size());
}

// The wall is cleared and wall 1's outputs made asynchronous before the
// question: a "No" leaves the wall without windows, here and on the
// processor, and sends no layout.
TEST_F(WallDialogsTest, TheQuestionComesAfterTheWallIsClearedAndNoLeavesItCleared)
{
    Connect(walltest::kWallDevice);
    AddWindow(0, 3, 1, CRect(0, 0, 400, 300));
    // The area has to be on beforehand, or finding it off afterwards would prove nothing.
    m_recording.areaOn[0] = true;
    m_boxes.QueueAnswer(IDNO);
    SpliceApplyInput input = TwoScreens(0);
    input.syncInput = 3;
    input.syncOption = 1;
    EXPECT_EQ(SpliceApplyResult::Declined, ApplySpliceLayout(*m_page, input));
    ::Sleep(50);
    // Comparing the complete list checks the order and also that neither WCN1 nor SOPS was sent.
    // The short sleep before it gives a late frame time to reach the log.
    EXPECT_EQ((std::vector<std::string>{"<SACT,1,0,0,-1,-1>", "<SHUT,0A>", "<SYNC,1,0,3,1>"}), Requests());
    EXPECT_EQ(0, m_page->GetWindowCount(0)) << "declining does not bring the windows back";
    EXPECT_FALSE(m_recording.areaOn[0]);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(CString(L"Apply the layout settings?"), m_boxes.Boxes()[0].text);
    EXPECT_FALSE(Exists(DeviceFolder() + L"LastTrySpliceModel1.ini"));
}

TEST_F(WallDialogsTest, WithoutALinkTheWallIsRebuiltAndTheFilesWritten)
{
    // Connecting first and then dropping the link gives the state after a lost connection, in
    // which DeviceFolder() still names the place for the files.
    Connect(walltest::kWallDevice);
    GetCommunicateCore()->Disconnect();
    // The log is emptied after the disconnect, so that the frames of the connection itself do not
    // count against the empty list expected below.
    m_device->ClearLog();
    m_boxes.QueueAnswer(IDYES);
    SpliceApplyInput input = TwoScreens(0);
    ASSERT_EQ(SpliceApplyResult::Applied, ApplySpliceLayout(*m_page, input));
    EXPECT_TRUE(Requests().empty());
    // A box about a failed send would make this two.
    EXPECT_EQ(1u, m_boxes.Count()) << "only the question";
    EXPECT_EQ(2, m_page->GetScreenCount(0));
    EXPECT_TRUE(Exists(DeviceFolder() + L"LastTrySpliceModel1.ini"));
    EXPECT_TRUE(Exists(DeviceFolder() + L"LastTrySpliceModel1.lts"));
}

TEST_F(WallDialogsTest, ARefusedLayoutLeavesTheOutputsReleased)
{
    Connect(walltest::kWallDevice);
    COutputManager* outputs = GetOutputManager();
    // Outputs 0 to 3 are given to the wall first, because the released state checked below, flag 0
    // and wall -1, must come from the apply and not from the start.
    for (int i = 0; i < 4; ++i) {
        outputs->SetAssignedFlag(i, 1);
        outputs->SetWallIndex(i, 0);
    }
    // The emulator answers the layout frame with RTER, which sends the apply into its retry
    // question.
    m_device->Misbehave("WCN1", emulator::Misbehaviour().Reply("<WCN1,RTER,1>"));
    // The answers are used in the order queued: Yes to applying the layout, then No to trying
    // again. No ends the apply with WriteAbandoned.
    m_boxes.QueueAnswer(IDYES);
    m_boxes.QueueAnswer(IDNO);
    SpliceApplyInput input = TwoScreens(0);
    EXPECT_EQ(SpliceApplyResult::WriteAbandoned, ApplySpliceLayout(*m_page, input));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, outputs->GetAssignedFlag(i)) << i;
        EXPECT_EQ(-1, outputs->GetWallIndex(i)) << i;
    }
    // The screens follow the layout, so a layout that is not accepted means that no screen frame
    // goes out.
    EXPECT_TRUE(Requests("SOPS").empty());
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(CString(L"Screen wall setting failed, retry?"), m_boxes.Boxes()[1].text);
    EXPECT_FALSE(Exists(DeviceFolder() + L"LastTrySpliceModel1.lts"));
}

// The settings are checked once the active area is off and the wall's
// outputs are released; a refusal stops there: the windows stay, nothing
// more is sent, the pending edits stay pending and nothing is asked.
TEST_F(WallDialogsTest, RefusedSettingsStopAfterTheAreaAndTheOutputs)
{
    Connect(walltest::kWallDevice);
    AddWindow(0, 3, 1, CRect(0, 0, 400, 300));
    COutputManager* outputs = GetOutputManager();
    // One refused input. The last member is the number of boxes it adds: an invalid timing is
    // refused without a message, zero columns with one.
    struct Case {
        const char* what;
        bool validTiming;
        int columns;
        SpliceApplyResult result;
        size_t boxes;
    };
    const Case cases[] = {
        {"invalid timing", false, 2, SpliceApplyResult::InvalidTiming, 0},
        {"no columns", true, 0, SpliceApplyResult::NoColumns, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for each case, because the case before it has released the outputs and switched
        // the area off.
        for (int i = 0; i < 4; ++i) {
            outputs->SetAssignedFlag(i, 1);
            outputs->SetWallIndex(i, 0);
        }
        m_recording.areaOn[0] = true;
        m_device->ClearLog();
        // The box record grows over both cases, so each case compares with the count at its own
        // start.
        const size_t boxes = m_boxes.Count();
        SpliceApplyInput input = TwoScreens(0);
        if (!c.validTiming)
            input.settings.timing = tagTiming{};
        input.settings.columns = c.columns;
        bool committed = false;
        // The callback notes whether the apply got as far as taking over pending edits. It holds a
        // reference to the flag, which is declared before it and lives as long as this round.
        input.commitPending = [&](SpliceApplyInput&) { committed = true; };
        EXPECT_EQ(c.result, ApplySpliceLayout(*m_page, input));
        // The area goes off, but no SHUT follows: clearing the wall comes after the settings
        // check, which is why the window is still there below.
        EXPECT_EQ(std::vector<std::string>{"<SACT,1,0,0,-1,-1>"}, Requests());
        EXPECT_FALSE(m_recording.areaOn[0]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(-1, outputs->GetWallIndex(i)) << i;
        EXPECT_EQ(1, m_page->GetWindowCount(0));
        EXPECT_FALSE(committed);
        // ASSERT, since back() on an empty record would be undefined.
        ASSERT_EQ(boxes + c.boxes, m_boxes.Count());
        if (c.boxes)
            EXPECT_EQ(CString(L"Screen wall property parameter cannot be zero"), m_boxes.Boxes().back().text);
    }
}

TEST_F(WallDialogsTest, SpliceDialogOnAnEmptyWallStartsOneByOneAndPicksByThePreview)
{
    tagSpliceModel empty;
    // A zeroed record stands for a wall without a layout: no columns and no rows, which the dialog
    // turns into 1 and 1.
    std::memset(&empty, 0, sizeof(empty));
    // The dialog object lives on the stack of the modal thread. This pointer is set before
    // DoModal, so it is valid once the window exists, and it must not be used after run.Close().
    CSpliceSettingDlg* dialogObject = nullptr;
    INT_PTR result = 0;
    // Declared after the variables its thread writes to, so it is destroyed before them and the
    // thread does not outlive what it refers to.
    testsupport::ModalDialogThread run;  // closed however the test ends
    HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
        CSpliceSettingDlg dialog(&empty, m_page.get(), nullptr);
        dialogObject = &dialog;
        result = dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    DialogDriver dlg(hDlg);
    CSpliceSettingDlg& d = *dialogObject;
    EXPECT_EQ(CString(L"1"), dlg.Text(1272));
    EXPECT_EQ(CString(L"1"), dlg.Text(1273));
    EXPECT_EQ(2, d.mode) << "custom mode once open";
    const tagTiming selected = d.timings.GetTiming(d.selectedTiming);
    EXPECT_EQ(1920, selected.hActive);
    EXPECT_EQ(1080, selected.vActive);
    // None of the earlier entries may be full HD too, which makes the selected one the first of
    // the list and not just a matching one.
    for (int i = 0; i < d.selectedTiming; ++i) {
        const tagTiming t = d.timings.GetTiming(i);
        EXPECT_FALSE(t.hActive == 1920 && t.vActive == 1080) << "the first full-HD timing: " << i;
    }
    // The combo box lists the timings in the order of the list, so both use the same index.
    EXPECT_EQ(d.selectedTiming, dlg.ComboSelection(1428));

    // The dialog reacts to the changed text as to typing and writes the corrected value back into
    // the field, which is then read again.
    dlg.SetText(1272, L"0");
    EXPECT_EQ(CString(L"1"), dlg.Text(1272)) << "columns below 1 show 1";

    dlg.SetText(1272, L"4");
    dlg.SetText(1273, L"2");
    // 4 columns x 2 rows: the screen array follows the counts as they are typed, before anything
    // is applied.
    EXPECT_EQ(8, static_cast<int>(d.screens.size()));
    ::PostMessageW(dlg.Item(1272), WM_KEYDOWN, VK_ESCAPE, 0);
    ::Sleep(200);
    EXPECT_TRUE(::IsWindowVisible(hDlg)) << "Escape does not close the dialog";

    HWND preview = dlg.Item(1597);
    ASSERT_NE(nullptr, preview);
    RECT client{};
    ::GetClientRect(preview, &client);
    // The size of one cell of the 4 x 2 preview. The click at (w / 2, h + h / 2) is the centre of
    // the first cell of the second row, which is index 1 x 4 + 0 = 4.
    const int w = client.right / 4, h = client.bottom / 2;
    ::PostMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w / 2, h + h / 2));
    ::PostMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(w / 2, h + h / 2));
    // The clicks are posted to the dialog's thread, so the test polls for their effect instead of
    // reading it at once.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return d.illustration.selectedScreen == 4; }));
    EXPECT_EQ(4, dlg.ListSelection(1323)) << "cell 5 selects screen 5";
    ::Sleep(300);
    Snapshot(hDlg, "wall_splice_settings");

    ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The result is written when DoModal returns on the other thread, so it is read after Close.
    run.Close();
    EXPECT_EQ(IDCANCEL, result);
    // This test does not connect, so there may be no device; the log is asked only when there is
    // one.
    EXPECT_TRUE(!m_device || Requests().empty()) << "closing applies nothing";
}

// Typed counts past the spins' range (1 to 100) are held to it: 46341 x
// 46341 overflowed the screen count and left 46341 rows against an array of
// 46,341 records.
TEST_F(WallDialogsTest, SpliceDialogHoldsTypedCountsToTheSpinRange)
{
    tagSpliceModel empty;
    std::memset(&empty, 0, sizeof(empty));
    CSpliceSettingDlg* dialogObject = nullptr;
    testsupport::ModalDialogThread run;
    HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
        CSpliceSettingDlg dialog(&empty, m_page.get(), nullptr);
        dialogObject = &dialog;
        dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    DialogDriver dlg(hDlg);
    CSpliceSettingDlg& d = *dialogObject;
    // One field with the text typed into it and the text it has to show afterwards.
    struct Case {
        int field;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    // 46341 is the smallest count whose square, 2,147,488,281, passes the int limit of
    // 2,147,483,647. 101 is the first value past the range and 100 the last inside it. The order
    // matters: the last entries for columns and rows, 100 and 7, are the ones the checks after the
    // loop rely on.
    const Case cases[] = {{1272, L"46341", L"100"}, {1273, L"46341", L"100"}, {1274, L"2147483647", L"100"},
                          {1275, L"101", L"100"},   {1272, L"100", L"100"},   {1273, L"7", L"7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " typed " << CStringA(c.typed).GetString());
        dlg.SetText(c.field, c.typed);
        EXPECT_EQ(CString(c.shown), dlg.Text(c.field));
    }
    EXPECT_EQ(100, d.columns);
    EXPECT_EQ(7, d.rows);
    EXPECT_EQ(100, d.alignColumns);
    EXPECT_EQ(100, d.alignRows);
    // 100 columns x 7 rows: the array matches the held counts, not the typed ones.
    EXPECT_EQ(700u, d.screens.size());
    ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    run.Close();
}

// A dialog given no record to apply into refuses only once the active
// area is off and the wall's outputs are released, and then closes: the
// windows stay and nothing more is sent.
TEST_F(WallDialogsTest, ApplyWithoutALayoutRecordRefusesAfterTheAreaAndTheOutputs)
{
    Connect(walltest::kWallDevice);
    AddWindow(0, 3, 1, CRect(0, 0, 400, 300));
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < 4; ++i) {
        outputs->SetAssignedFlag(i, 1);
        outputs->SetWallIndex(i, 0);
    }
    m_recording.areaOn[0] = true;
    testsupport::ModalDialogThread run;
    INT_PTR result = 0;
    HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
        // The null first argument is the missing record. The dialog still opens; the refusal comes
        // with the apply.
        CSpliceSettingDlg dialog(nullptr, m_page.get(), nullptr);
        result = dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    // Emptied once the dialog is open, so what follows comes from the click alone.
    m_device->ClearLog();
    const size_t boxes = m_boxes.Count();
    DialogDriver(hDlg).Click(1);
    run.Close();
    // The refusal closes the dialog with IDOK, so a caller cannot tell from this result that
    // nothing was applied.
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(std::vector<std::string>{"<SACT,1,0,0,-1,-1>"}, Requests());
    EXPECT_FALSE(m_recording.areaOn[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(-1, outputs->GetWallIndex(i)) << i;
    EXPECT_EQ(1, m_page->GetWindowCount(0));
    ASSERT_EQ(boxes + 1, m_boxes.Count());
    EXPECT_EQ(CString(L"Screen wall property parameter, invalid parameter"), m_boxes.Boxes().back().text);
}

// The timing trackbar's line and page steps, as its keys make them, move
// the selected timing by one, within the list; the thumb follows.
TEST_F(WallDialogsTest, TimingTrackbarStepsMoveTheSelectionByOne)
{
    tagSpliceModel empty;
    std::memset(&empty, 0, sizeof(empty));
    CSpliceSettingDlg* dialogObject = nullptr;
    testsupport::ModalDialogThread run;
    HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
        CSpliceSettingDlg dialog(&empty, m_page.get(), nullptr);
        dialogObject = &dialog;
        dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    DialogDriver dlg(hDlg);
    CSpliceSettingDlg& d = *dialogObject;
    HWND track = dlg.Item(1271);
    ASSERT_NE(nullptr, track);
    const int last = d.timings.GetCount() - 1;
    // A trackbar's default page is a fifth of its range: from 10 on that is 2 or more, and a page
    // key handled by the control alone would move further than one.
    ASSERT_GE(last, 10) << "a page of the control is more than one timing";
    // The start must lie strictly inside the list, so that a first step in either direction has
    // room.
    const int start = d.selectedTiming;
    ASSERT_GT(start, 0);
    ASSERT_LT(start, last);
    struct Step {
        UINT key;
        int moved;  // from the selection before the key
    };
    // Page keys come first, since they are the ones that must move by one and not by a page. From
    // the start, the selection runs +1, +2, +1, +2, +1, +2.
    const Step steps[] = {{VK_NEXT, +1}, {VK_NEXT, +1}, {VK_PRIOR, -1}, {VK_RIGHT, +1}, {VK_LEFT, -1}, {VK_DOWN, +1}};
    int expected = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " from " << expected);
        expected += step.moved;
        ::PostMessageW(track, WM_KEYDOWN, step.key, 0);
        ::PostMessageW(track, WM_KEYUP, step.key, 0xC0000000);
        // The keys are posted to the dialog's thread, so the test waits for the new selection.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return d.selectedTiming == expected; }))
            << "selected " << d.selectedTiming;
        // A second move, such as the control's own page step after the dialog's single one, would
        // show up in this pause; the repeated check then catches it.
        testsupport::PumpFor(50);
        EXPECT_EQ(expected, d.selectedTiming);
        // Thumb and combo box must agree with the selection after each key, not just at the end.
        EXPECT_EQ(expected, static_cast<int>(::SendMessageW(track, TBM_GETPOS, 0, 0)));
        EXPECT_EQ(expected, dlg.ComboSelection(1428));
    }
    // At the ends a step stays within the list.
    ::PostMessageW(track, WM_KEYDOWN, VK_END, 0);
    // End and Home bring the selection to the ends in one go, so the next step has nowhere to go.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return d.selectedTiming == last; }));
    ::PostMessageW(track, WM_KEYDOWN, VK_NEXT, 0);
    // No change is expected, so there is nothing to poll for; the fixed wait gives a wrong move
    // the time to happen.
    testsupport::PumpFor(100);
    EXPECT_EQ(last, d.selectedTiming);
    ::PostMessageW(track, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return d.selectedTiming == 0; }));
    ::PostMessageW(track, WM_KEYDOWN, VK_PRIOR, 0);
    testsupport::PumpFor(100);
    EXPECT_EQ(0, d.selectedTiming);
    EXPECT_EQ(0, static_cast<int>(::SendMessageW(track, TBM_GETPOS, 0, 0)));
    ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    run.Close();
}

// The dialog's tip of the trackbar 1271, found by the tool it holds.
HWND TrackbarTip(HWND hDlg, HWND track)
{
    // The enumeration callback captures nothing, so what it looks for and what it finds travel in
    // this struct through its one LPARAM.
    struct Search {
        HWND owner, track, found;
    } search{hDlg, track, nullptr};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(hDlg, nullptr),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t cls[64] = L"";
            ::GetClassNameW(hWnd, cls, 64);
            // Tooltips are top-level popups owned by the dialog, not its children, which is why
            // the thread's windows are searched. Returning TRUE goes on to the next window.
            if (_wcsicmp(cls, TOOLTIPS_CLASSW) != 0 || ::GetWindow(hWnd, GW_OWNER) != s->owner)
                return TRUE;
            // A tool is identified by its window and id together, and here the id is the
            // trackbar's handle. The request returns zero for a tooltip without that tool, so tips
            // of other controls are passed over.
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = s->owner;
            tool.uId = reinterpret_cast<UINT_PTR>(s->track);
            if (!::SendMessageW(hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
                return TRUE;
            s->found = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Null when no tooltip of the dialog holds the trackbar.
    return search.found;
}

// The timing trackbar carries a tip in its own colours, the dialog's tips
// are enabled, and a tip that asks the dialog for the trackbar's text is
// told the selected timing.
TEST_F(WallDialogsTest, TheTimingTrackbarHasItsTipAndAnswersWithTheSelectedTiming)
{
    tagSpliceModel empty;
    std::memset(&empty, 0, sizeof(empty));
    CSpliceSettingDlg* dialogObject = nullptr;
    testsupport::ModalDialogThread run;
    HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
        CSpliceSettingDlg dialog(&empty, m_page.get(), nullptr);
        dialogObject = &dialog;
        dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    HWND track = ::GetDlgItem(hDlg, 1271);
    ASSERT_NE(nullptr, track);
    HWND tip = TrackbarTip(hDlg, track);
    ASSERT_NE(nullptr, tip) << "no tooltip holds the trackbar";
    // The dialog takes part in the framework's tips, which ask it for the
    // trackbar's text when the pointer rests on it (the request is answered
    // below).
    CWnd* dialogWindow = CWnd::FromHandlePermanent(hDlg);
    ASSERT_NE(nullptr, dialogWindow);
    // The flag that EnableToolTips sets on a window; without it the framework does not look for
    // tips as the pointer moves.
    EXPECT_NE(0u, dialogWindow->m_nFlags & WF_TOOLTIPS) << "no tip ever asks for the selected timing";
    wchar_t text[128] = L"";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hDlg;
    tool.uId = reinterpret_cast<UINT_PTR>(track);
    // The tooltip copies its text into this buffer, and the length passed along keeps it inside.
    // The pointer stays valid across the threads because both belong to one process.
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(CString(L"Drag to select resolution"), CString(text));
    EXPECT_EQ(static_cast<LRESULT>(RGB(200, 200, 255)), ::SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0));
    EXPECT_EQ(static_cast<LRESULT>(RGB(100, 150, 100)), ::SendMessageW(tip, TTM_GETTIPTEXTCOLOR, 0, 0));

    // A request made by hand, as the framework's tip would send it. With TTF_IDISHWND the sender
    // id is a window handle and not a control id, so the dialog has to work out the control from
    // the handle.
    NMTTDISPINFOW ask{};
    ask.hdr.hwndFrom = tip;
    ask.hdr.idFrom = reinterpret_cast<UINT_PTR>(track);
    ask.hdr.code = TTN_NEEDTEXTW;
    ask.uFlags = TTF_IDISHWND;
    ::SendMessageW(hDlg, WM_NOTIFY, reinterpret_cast<WPARAM>(track), reinterpret_cast<LPARAM>(&ask));
    CSpliceSettingDlg& d = *dialogObject;
    // The pointer starts out null, so a dialog that does not answer fails the comparison with
    // empty text instead of crashing the test.
    EXPECT_EQ(CString(d.timings.GetTimingText(d.selectedTiming)), CString(ask.lpszText ? ask.lpszText : L""));
    // Checked in the structure's own buffer, which stays readable after the handler has returned.
    // The compared beginning is 13 characters long.
    EXPECT_EQ(CString(L"1920 x 1080 @"), CString(ask.szText).Left(13)) << "the first full-HD timing";

    ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    run.Close();
}

// A layout of more screens than there are outputs is applied as any other:
// the screens past the outputs get none. Without a processor the default
// outputs count for nothing and the apply shows no message but its question.
TEST_F(WallDialogsTest, ALayoutWithMoreScreensThanOutputsIsAppliedTheLastScreensWithoutOutput)
{
    // The unlinked round has to come first, as the connection made for the second is not taken
    // down in between.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "with the processor" : "without a processor");
        if (linked)
            Connect(walltest::kWallDevice);
        // Counted after connecting, so that the number is the one the dialog works with in this
        // round.
        const int outputs = GetOutputManager()->GetCount();
        ASSERT_GT(outputs, 0);
        // The dialog holds the columns to 100, so outputs + 1 must not pass that, or fewer screens
        // would be made than the test counts on.
        ASSERT_LT(outputs, 100) << "a single row must be able to hold one screen more";
        const int columns = outputs + 1;
        tagSpliceModel empty;
        std::memset(&empty, 0, sizeof(empty));
        testsupport::ModalDialogThread run;
        INT_PTR result = 0;
        HWND hDlg = run.Start(CSpliceSettingDlg::IDD, [&] {
            CSpliceSettingDlg dialog(&empty, m_page.get(), nullptr);
            result = dialog.DoModal();
        });
        ASSERT_NE(nullptr, hDlg);
        DialogDriver dlg(hDlg);
        // There is no device in the first round.
        if (m_device)
            m_device->ClearLog();
        const size_t boxes = m_boxes.Count();
        m_boxes.QueueAnswer(IDYES);
        dlg.SetText(1272, std::to_wstring(columns).c_str());
        dlg.SetText(1273, L"1");
        dlg.Click(1);
        run.Close();
        EXPECT_EQ(IDOK, result);
        ASSERT_EQ(boxes + 1, m_boxes.Count()) << "no message but the question";
        EXPECT_EQ(CString(L"Apply the layout settings?"), m_boxes.Boxes().back().text);
        ASSERT_EQ(columns, m_page->GetScreenCount(0));
        // With n outputs there are n + 1 screens in one row. The last has index n and gets -1,
        // meaning no output, while the first one below has a real port.
        EXPECT_EQ(-1, m_page->GetScreenAt(columns - 1, 0)->outputPort) << "no output left for the last screen";
        EXPECT_NE(-1, m_page->GetScreenAt(0, 0)->outputPort);
        EXPECT_EQ(columns, m_recording.models[0].columns);
        if (linked) {
            EXPECT_EQ(1u, Requests("WCN1").size());
            // The screen without an output is sent as well, so there are as many frames as
            // columns.
            EXPECT_EQ(static_cast<size_t>(columns), Requests("SOPS").size());
        }
    }
}

// A wall of columns x rows screens of w x h on outputs 1.., no gaps.
void AddGridScreens(CDrawWndPage& page, int wall, int columns, int rows, int w, int h)
{
    // Goes row by row. With 3 columns of 1920 x 1080, i = 4 is column 1 and row 1, so that screen
    // stands at (1920, 1080) with number and port 5.
    for (int i = 0; i < columns * rows; ++i) {
        auto* screen = new CDrawScreenObj(&page);
        screen->SetNumber(i + 1);
        screen->SetOutPort(i + 1);
        screen->SetWallRect((i % columns) * w, (i / columns) * h, w, h);
        page.AddScreen(screen, wall);
    }
}

// Apply sends the changed screens only; closing unlocks every window of the
// wall, also one the operator had locked before the dialog opened.
TEST_F(WallDialogsTest, ScreenWallSettingsSendOnlyChangedScreensAndUnlockEveryWindowAtTheClose)
{
    Connect(walltest::kWallDevice);
    tagSpliceModel layout = walltest::Layout(3, 2, 1920, 1080);
    // The view's record, the page's record and the screens on the page have to describe the same 3
    // x 2 wall, because the dialog compares against what is there to find the changed screens.
    m_recording.models[0] = layout;
    m_page->SetSpliceModel(layout);
    AddGridScreens(*m_page, 0, 3, 2, 1920, 1080);
    CDrawWndObj* lockedBefore = AddWindow(0, 1, 1, CRect(0, 0, 400, 300));
    CDrawWndObj* free = AddWindow(0, 2, 2, CRect(500, 0, 900, 300));
    // Locked before the dialog exists, to show that the unlocking at the close makes no exception
    // for it.
    lockedBefore->SetLocked(1);

    // A modeless dialog on the test's own thread. Its end is seen through the callback, which
    // writes to a local flag, and the pointer is not used again after WM_CLOSE.
    auto* dialog = new CScreenWallSetDlg(layout, m_page.get(), nullptr);
    bool destroyed = false;
    dialog->onDestroyed = [&] { destroyed = true; };
    ASSERT_TRUE(dialog->Create(CScreenWallSetDlg::IDD, nullptr));
    // Locking is a separate call after Create, so whoever opens this dialog has to make it as
    // well.
    dialog->LockWallWindows();
    dialog->ShowWindow(SW_SHOW);
    HWND hDlg = dialog->GetSafeHwnd();
    EXPECT_EQ(1, free->IsLocked());
    EXPECT_EQ(0, dialog->hGap);
    ::SetDlgItemTextW(hDlg, 1316, L"10");
    ::SetDlgItemTextW(hDlg, 1317, L"-5");
    // Emptied just before the button. The click is sent and not posted, so its frames are complete
    // when the call returns.
    m_device->ClearLog();
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(1335, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, 1335)));
    const std::vector<std::string> sops = Requests("SOPS");
    // Gaps of 10 and -5 do not move the screen at the origin; the other five of the 3 x 2 screens
    // shift.
    EXPECT_EQ(5u, sops.size()) << "screen 1 stays where it was";
    bool fifth = false;
    // Screen 5 is column 1, row 1: left 1920 + 10 = 1930 and top 1080 - 5 = 1075. The frame names
    // the last pixel inside, so right is 1930 + 1919 = 3849 and bottom 1075 + 1079 = 2154.
    for (const std::string& frame : sops)
        fifth = fifth || frame.find("1930,1075,3849,2154,1,1>") != std::string::npos;
    EXPECT_TRUE(fifth) << (sops.empty() ? std::string() : sops.back());
    // Six screens: 120 + 168 = 288 bytes.
    EXPECT_EQ(120u + 6 * 28, std::filesystem::file_size(ConfigFolder() + L"LastTrySpliceModel.lts"));
    EXPECT_FALSE(Exists(DeviceFolder() + L"LastTrySpliceModel1.lts")) << "the per-wall file is the splice dialog's";
    testsupport::PumpFor(200);
    Snapshot(hDlg, "wall_screen_wall_settings");
    // The screen's port offers no rotation: neither control shows; the
    // label stays as the template has it.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, 1383)) || ::IsWindowVisible(::GetDlgItem(hDlg, 1478)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_WALL_ROTATION_LABEL)));

    ::SendMessageW(hDlg, WM_CLOSE, 0, 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0, lockedBefore->IsLocked()) << "locked by the operator before";
    EXPECT_EQ(0, free->IsLocked()) << "locked by the dialog";
}

// Opens the window properties dialog on its own thread over a connected wall with one window, id
// 7. The tests drive the dialog through m_hDlg and compare m_window and the frames with what they
// typed.
class WindowPropertiesTest : public WallDialogsTest {
protected:
    void SetUp() override
    {
        WallDialogsTest::SetUp();
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 3, 4});
        SetCards({0, 0});
        // 400 x 300 at (100, 100): the unchanged fields in the tests below go back to this
        // rectangle.
        m_window = AddWindow(0, 7, 1, CRect(100, 100, 500, 400));
        m_window->SetName(L"Camera");
        // The processor has the window too, so it takes its cut.
        m_window->SendOpen();
        // Emptied after the window was opened on the processor but before the dialog starts, so a
        // frame sent by merely opening the dialog would count as well.
        m_device->ClearLog();
        m_hDlg = m_run.Start(CWndProperty::IDD, [this] {
            CWndProperty dialog(m_page.get(), walltest::Layout(4, 2, 1920, 1080), nullptr);
            dialog.DoModal();
        });
    }

    void TearDown() override
    {
        // The dialog works on the page and its windows from another thread, so it must be closed
        // before the base takes the fixture down.
        m_run.Close();
        WallDialogsTest::TearDown();
    }

    // Points to a window on the page's wall. A rebuild of the wall deletes that window, after
    // which this pointer must not be used.
    CDrawWndObj* m_window = nullptr;
    testsupport::ModalDialogThread m_run;
    HWND m_hDlg = nullptr;
};

TEST_F(WindowPropertiesTest, TooSmallAWidthIsRefusedAndNothingSent)
{
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    // Find returns -1 when the text is missing. The sums come from the 4 x 2 layout given to the
    // dialog, not from the smaller one in the view.
    EXPECT_NE(-1, dlg.Text(1304).Find(L"<1920 * 4 = 7680>"));
    EXPECT_NE(-1, dlg.Text(1304).Find(L"<1080 * 2 = 2160> \n"));
    dlg.SetText(1292, L"19");
    dlg.Press(1302);
    // The box comes up on the dialog's thread, so the test waits for it before reading the record.
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(CString(L"Error!Too small window size!"), m_boxes.Boxes()[0].text);
    ::Sleep(100);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(400, m_window->GetRect().Width());
}

// The wall is 1920 x 1080 wall pixels; the window stands at (100, 100) and
// is 400 x 300. Off the wall or outside an active area the size is sent all
// the same (the processor may refuse it); only edges an int cannot hold are
// kept back, with a message. Every Apply past the minimum size takes the
// name.
TEST_F(WindowPropertiesTest, AnyPlaceOnOrOffTheWallIsSentAndTheNameTaken)
{
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        const wchar_t* width;
        const wchar_t* height;
        bool activeArea;  // (0, 0, 960, 540) on
        bool sent;
    };
    // The cases run on one window, each starting from the rectangle the one before left. In the
    // refused ones an edge passes 2,147,483,647: 2147483000 + 1000 = 2147484000, and 2147483600 +
    // 300 = 2147483900.
    const Case cases[] = {
        {L"483", L"540", L"99999", L"300", false, true},
        {L"-1", L"100", L"400", L"300", false, true},
        {L"100", L"-65535", L"400", L"300", false, true},
        {L"0", L"0", L"1920", L"1080", false, true},
        {L"600", L"100", L"400", L"300", true, true},
        {L"2147483000", L"100", L"1000", L"300", false, false},
        {L"100", L"2147483600", L"400", L"300", false, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << " x " << c.height);
        m_recording.areaOn[0] = c.activeArea;
        m_recording.area[0] = CRect(0, 0, 960, 540);
        const CRect before = m_window->GetRect();
        const size_t boxes = m_boxes.Count();
        m_device->ClearLog();
        // A new name in each round, so that a name left over from the round before cannot pass for
        // one taken now.
        const std::wstring name = L"Cam" + std::to_wstring(++round);
        dlg.SetText(1289, name.c_str());
        dlg.SetText(1290, c.x);
        dlg.SetText(1291, c.y);
        dlg.SetText(1292, c.width);
        dlg.SetText(1293, c.height);
        dlg.Click(1302);
        EXPECT_EQ(CString(name.c_str()), CString(m_window->GetName()));
        if (c.sent) {
            // Worked out just for the sent cases, because the same additions would overflow an int
            // in the others.
            const CRect wanted(_wtoi(c.x), _wtoi(c.y), _wtoi(c.x) + _wtoi(c.width), _wtoi(c.y) + _wtoi(c.height));
            EXPECT_EQ(wanted, m_window->GetRect());
            char size[64];
            // The frame names the last pixel inside, hence the - 1. In the first case right is 483
            // + 99999 = 100482, sent as 100481.
            std::snprintf(size, sizeof size, "<SIZE,7A,1,0,%ld,%ld,%ld,%ld>", wanted.left, wanted.top,
                          wanted.right - 1, wanted.bottom - 1);
            EXPECT_EQ(std::vector<std::string>{size}, Requests());
            EXPECT_EQ(boxes, m_boxes.Count());
        } else {
            ASSERT_EQ(boxes + 1, m_boxes.Count());
            EXPECT_EQ(CString(L"Error! Window position or size out of range!"), m_boxes.Boxes().back().text);
            EXPECT_EQ(std::vector<std::string>{}, Requests());
            EXPECT_EQ(before, m_window->GetRect());
            // After a refusal the fields go back to what the window has, so the dialog does not
            // keep showing a size that was not taken.
            EXPECT_EQ(std::to_wstring(before.left), std::wstring(dlg.Text(1290)));
            EXPECT_EQ(std::to_wstring(before.Width()), std::wstring(dlg.Text(1292)));
        }
    }
    m_recording.areaOn[0] = false;
}

// An icon resource drawn 16 x 16 through an image list, as the window list
// draws its lines' icons, on the list's background.
testsupport::WindowPixels DrawnIcon(int id)
{
    testsupport::WindowPixels out;
    HICON icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    // The empty result makes the callers' check for a width of 16 fail before any pixel is
    // compared.
    if (!icon)
        return out;
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    // The image list takes a copy, so the icon can be destroyed straight away.
    ImageList_AddIcon(images, icon);
    ::DestroyIcon(icon);
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so its rows lie in the order in which At(x,
    // y) is asked.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous bitmap is kept to be selected again at the end, since a bitmap must not be
    // deleted while a device context holds it.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_WINDOW));
    // The background is filled in first, because transparent parts of the icon let it through and
    // must match the list's. The flush that follows is needed before reading the bits directly, as
    // GDI may still be holding drawing back.
    ImageList_Draw(images, 0, dc, 0, 0, ILD_NORMAL);
    ::GdiFlush();
    out.width = out.height = 16;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    // 16 x 16 = 256 pixels, copied out because the memory goes away with the bitmap.
    out.rgb.assign(p, p + 256);
    // The top byte holds no colour and can differ between two ways of drawing, so it is dropped
    // before comparing.
    for (uint32_t& v : out.rgb)
        v &= 0xFFFFFF;
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ImageList_Destroy(images);
    return out;
}

// How many pixels inside the border (where a focus frame may lie) agree.
int SameInnerPixels(const testsupport::WindowPixels& a, int ax, int ay, const testsupport::WindowPixels& b)
{
    // Counts over 14 x 14 = 196 pixels. The 16 x 16 area at (ax, ay) has to lie inside the first
    // picture; the caller checks that.
    int same = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            same += a.At(ax + x, ay + y) == b.At(x, y);
    return same;
}

// The window list's image 0, an unlocked window's, is icon 324; image 1,
// a locked window's, the closed padlock 375.
TEST_F(WindowPropertiesTest, AnUnlockedWindowShowsIcon324)
{
    ASSERT_NE(nullptr, m_hDlg);
    HWND list = ::GetDlgItem(m_hDlg, 1294);
    const testsupport::WindowPixels locked = DrawnIcon(IDI_WINDOW_LOCKED);
    const testsupport::WindowPixels sceneEight = DrawnIcon(324);
    ASSERT_EQ(16, locked.width);
    ASSERT_EQ(16, sceneEight.width);
    ::RedrawWindow(m_hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::PumpFor(300);
    RECT line{};
    // The line's rectangle is in the list's client coordinates, the same as those of the picture
    // taken next, so its corner can be used as the offset of the icon.
    ASSERT_NE(LB_ERR, ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line)));
    const testsupport::WindowPixels shown = testsupport::CaptureClient(list);
    ASSERT_GE(shown.width, line.left + 16);
    ASSERT_GE(shown.height, line.top + 16);
    EXPECT_EQ(14 * 14, SameInnerPixels(shown, line.left, line.top, sceneEight));
    // Fewer than 98 of the 196 may match the padlock; otherwise the two icons would be too alike
    // for the check above to tell them apart.
    EXPECT_LT(SameInnerPixels(shown, line.left, line.top, locked), 14 * 14 / 2) << "the locked picture";
    Snapshot(m_hDlg, "wall_window_properties_unlocked");
}

TEST_F(WindowPropertiesTest, ApplyWithCropSendsSizeThenCutAndUncheckingClearsIt)
{
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    EXPECT_EQ(CString(L" 1 - [7.Camera]"), [&] {
        wchar_t text[64] = {};
        ::SendMessageW(dlg.Item(1294), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        return CString(text);
    }());
    // 70 characters, more than a window name holds; 63 of them are left below.
    const std::wstring longName(70, L'n');
    dlg.SetText(1289, longName.c_str());
    dlg.SetText(1292, L"640");
    dlg.SetCheck(1402, true);
    dlg.SetText(1409, L"10");
    dlg.SetText(1410, L"20");
    dlg.SetText(1411, L"300");
    dlg.SetText(1412, L"200");
    dlg.Click(1302);
    // The order counts: the new size goes first and the cut after it, with the four typed numbers
    // unchanged.
    std::vector<std::string> requests = Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("<SIZE", requests[0].substr(0, 5));
    EXPECT_EQ("<WICT,7A,1,10,20,300,200>", requests[1]);
    EXPECT_EQ(640, m_window->GetRect().Width());
    EXPECT_EQ(63u, std::wcslen(m_window->GetName())) << "names keep 63 characters";
    EXPECT_EQ(300, m_window->crop[2]);
    Snapshot(m_hDlg, "wall_window_properties");

    m_device->ClearLog();
    // Unchecking takes effect at once: the frame with four zeros goes out without another Apply.
    dlg.SetCheck(1402, false);
    requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("<WICT,7A,1,0,0,0,0>", requests[0]);
    EXPECT_EQ(0, m_window->crop[2]);
    EXPECT_EQ(CString(L"0"), dlg.Text(1411));
}

// A size the processor refuses is not shown as done: the window, its load
// and the fields keep the rectangle the processor has. The cut is the
// window's own setting: it is sent all the same.
TEST_F(WindowPropertiesTest, ASizeTheProcessorRefusesIsTakenBackAndTheCutStillSent)
{
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    m_device->Misbehave("SIZE", emulator::Misbehaviour().Error(4));
    const CRect before = m_window->GetRect();
    // Brings the card's load up to date, so that the figure kept for comparison belongs to the
    // rectangle the window has now.
    m_page->UpdateLoad(m_window, 0, 0);
    const int load = CardLoad(0);
    dlg.SetText(1292, L"640");
    dlg.SetCheck(1402, true);
    dlg.SetText(1409, L"0");
    dlg.SetText(1410, L"0");
    dlg.SetText(1411, L"300");
    dlg.SetText(1412, L"0");
    dlg.Click(1302);
    // From (100, 100), 640 x 300 ends at the pixel 100 + 640 - 1 = 739 and 100 + 300 - 1 = 399.
    // The refused SIZE does not keep the WICT back.
    EXPECT_EQ((std::vector<std::string>{"<SIZE,7A,1,0,100,100,739,399>", "<WICT,7A,1,0,0,300,0>"}), Requests());
    EXPECT_EQ(300, m_window->crop[2]);
    EXPECT_EQ(before, m_window->GetRect());
    EXPECT_EQ(load, CardLoad(0));
    EXPECT_EQ(CString(L"400"), dlg.Text(1292));
}

// Apply's boxes run message loops: the range box, and the link's box when
// the connection drops during "SIZE". A rebuild in either deletes the window
// the dialog's line showed (made in a freed-memory trap: a touch of it ends
// the test). What Apply still does (the name) goes to the window of that id
// as the wall is then, and to none when the wall has no such window; the
// lines show the rebuilt wall.
TEST_F(WindowPropertiesTest, ARebuildInApplysBoxLeavesTheRestToTheWindowOfItsId)
{
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    struct Case {
        bool dropLink;
        int rebuiltId;
        std::vector<std::string> sent;
        const wchar_t* line;
    };
    // Both boxes, each with a rebuild that keeps id 7 and one that leaves just id 3. The typed
    // name is taken where 7 exists again; window 3 keeps its own.
    const Case cases[] = {
        {false, 7, {}, L" 1 - [7.Renamed]"},
        {false, 3, {}, L" 1 - [3.Source[1]]"},
        {true, 7, {"<SIZE,7A,1,0,100,100,739,399>"}, L" 1 - [7.Renamed]"},
        {true, 3, {"<SIZE,7A,1,0,100,100,739,399>"}, L" 1 - [3.Source[1]]"},
    };
    // The wall as a scene call rebuilds it while the box is up, once.
    std::vector<int> rebuilt;
    // Takes the place of the fixture's recorder for the length of the loop, so these boxes are not
    // counted in m_boxes. Emptying the list after use keeps a further box from rebuilding the wall
    // again.
    MessageBoxSink recorder = AfxSetMessageBoxSink([&](HWND, const CString&, const CString&, UINT) {
        if (!rebuilt.empty())
            m_page->RebuildWallFromList(rebuilt.data(), static_cast<int>(rebuilt.size()), 0);
        rebuilt.clear();
        return IDOK;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dropLink ? "link box, " : "range box, ") << c.rebuiltId);
        // A round with a dropped link leaves it down, so the next round connects again first.
        if (LinkState == 0)
            ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(testsupport::OwnLoopbackAddress().c_str()), false));
        // Set up before the wall is rebuilt, so that the window the dialog will show is made while
        // the trap is in place.
        testsupport::FreedMemoryTrap trap;
        // One window with id 7, its rectangle given with the last pixel inside: 100, 100, 499, 399
        // is the 400 x 300 window again.
        const std::vector<int> start = {1, 7, 1, 1, 0, 100, 100, 499, 399};
        m_page->RebuildWallFromList(start.data(), static_cast<int>(start.size()), 0);
        // Filled after the rebuild above and before the click, so that it waits for the box and is
        // not used up earlier.
        rebuilt = {1, c.rebuiltId, 1, 1, 0, 0, 0, 959, 539};
        dlg.SetText(1289, L"Renamed");
        dlg.SetText(1291, L"100");
        dlg.SetText(1293, L"300");
        if (c.dropLink) {
            m_device->Misbehave("SIZE", emulator::Misbehaviour().DropConnection());
            dlg.SetText(1290, L"100");
            dlg.SetText(1292, L"640");
        } else {
            // 2147483000 + 1000 does not fit an int, which brings up the range box.
            dlg.SetText(1290, L"2147483000");
            dlg.SetText(1292, L"1000");
        }
        m_device->ClearLog();
        dlg.Click(1302);
        // The sink empties the list, so one that is still filled means the click showed no box and
        // the round tested nothing.
        EXPECT_TRUE(rebuilt.empty()) << "no box came";
        std::vector<std::string> sent;
        // RICT frames are left out of the comparison; rfind at position 0 tests for the prefix.
        for (const std::string& frame : Requests())
            if (frame.rfind("<RICT", 0) != 0)
                sent.push_back(frame);
        EXPECT_EQ(c.sent, sent);
        ASSERT_EQ(1, m_page->GetWindowCount(0));
        CDrawWndObj* now = m_page->GetWindowAt(0, 0);
        EXPECT_EQ(c.rebuiltId, now->GetId());
        // The list's 0, 0, 959, 539 becomes 960 x 540. Apply has not put its typed size on the
        // rebuilt window.
        EXPECT_EQ(CRect(0, 0, 960, 540), now->GetRect());
        EXPECT_EQ(CString(c.rebuiltId == 7 ? L"Renamed" : L"Source[1]"), CString(now->GetName()));
        HWND list = dlg.Item(1294);
        EXPECT_EQ(1, ::SendMessageW(list, LB_GETCOUNT, 0, 0));
        wchar_t text[64] = {};
        ::SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(CString(c.line), CString(text));
    }
    // The installed sink refers to this test's locals, so the earlier one takes over again here.
    AfxSetMessageBoxSink(recorder);
}

class BlendMappingTest : public WallDialogsTest {
protected:
    // The centre of a cell of the grid, in its client coordinates.
    static POINT CellCentre(HWND grid, int row, int column)
    {
        // The message takes its input in the rectangle it fills: top is the column and left says
        // which part is wanted. Both are overwritten by the answer.
        RECT r{};
        r.top = column;
        // Column 0's bounds are the whole row; its label is the cell.
        r.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
        ::SendMessageW(grid, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Posted and not sent: a list view can wait inside the button-down for the button-up, which
    // must already be queued by then. Callers have to poll for the effect.
    static void Click(HWND grid, POINT p)
    {
        ::PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
};

TEST_F(BlendMappingTest, ClicksMapOneInputPerOutput)
{
    Connect(walltest::kWallDevice);
    GetBlendInputManager()->FillDefaultPorts();
    INT_PTR result = 0;
    testsupport::ModalDialogThread run;  // closed however the test ends
    HWND hDlg = run.Start(CDlgBlendSet::IDD, [&result] {
        CDlgBlendSet dialog;
        result = dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    HWND grid = ::GetDlgItem(hDlg, 1481);
    // 15 input rows. Of the 18 columns, column 0 holds the labels, so 17 are left for outputs.
    EXPECT_EQ(15, ::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(::SendMessageW(grid, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(18, ::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));

    // Input port 3 is row 2, output port 2 column 2; input 5 is row 4.
    Click(grid, CellCentre(grid, 2, 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Requests("WGMP").size() == 1; }));
    // A second input in the same column replaces the first one, which is what the cleared mark
    // below shows.
    Click(grid, CellCentre(grid, 4, 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Requests("WGMP").size() == 2; }));
    ::Sleep(100);
    // The index is zero-based, so 1 is output port 2, and its value is the one-based input port 5.
    EXPECT_EQ(5, GetBlendOutputManager()->GetPortValue(1));
    wchar_t text[8] = {};
    LVITEMW item{};
    // Set to column 2 once and used again for the later reads, which pass just another row.
    item.iSubItem = 2;
    item.pszText = text;
    item.cchTextMax = 8;
    ::SendMessageW(grid, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(L"", text) << "the earlier mark of the column is cleared";
    ::SendMessageW(grid, LVM_GETITEMTEXTW, 4, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(CDlgBlendSet::kMark, text);
    Snapshot(hDlg, "wall_blend_mapping");

    // A click on the marked cell takes the mapping away: it is sent as input 0.
    Click(grid, CellCentre(grid, 4, 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Requests("WGMP").size() == 3; }));
    Click(grid, CellCentre(grid, 4, 0));
    ::Sleep(200);
    const std::vector<std::string> sent = Requests("WGMP");
    ASSERT_EQ(3u, sent.size()) << "the label column sends nothing";
    EXPECT_EQ("<WGMP,2,3>", sent[0]);
    EXPECT_EQ("<WGMP,2,5>", sent[1]);
    EXPECT_EQ("<WGMP,2,0>", sent[2]);
    EXPECT_EQ(0, GetBlendOutputManager()->GetPortValue(1));

    // A mapping the processor refuses ("RTNS") is not made.
    m_device->Misbehave("WGMP", emulator::Misbehaviour().NotSupported(), 1);
    Click(grid, CellCentre(grid, 4, 2));
    // The frame does go out; it is the answer that keeps the value at 0 and the cell without a
    // mark.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Requests("WGMP").size() == 4; }));
    ::Sleep(100);
    EXPECT_EQ(0, GetBlendOutputManager()->GetPortValue(1));
    ::SendMessageW(grid, LVM_GETITEMTEXTW, 4, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(L"", text);
    run.Close();
    EXPECT_EQ(IDCANCEL, result);
}

} // namespace

namespace {

// The view's commands that open the dialogs, on a real wall view.
class WallViewDialogCommandsTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        GetInputManager()->CreateDefaultPorts();
        GetOutputManager()->CreateDefaultPorts();
        // A static member shared by all pages, so a value left by an earlier test would carry over
        // into this one.
        CDrawWndPage::lockAll = 0;
        m_view = new CGridView;
        ASSERT_TRUE(m_view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0,
                                     1000, 600, nullptr, nullptr));
        // Kept apart from the view object, so that TearDown can ask whether the window still
        // exists without touching the view. If creation failed it is still null and nothing is
        // destroyed.
        m_hwnd = m_view->GetViewHwnd();
        // The view's record and the page's record have to hold the same layout.
        m_view->layouts[0] = walltest::Layout(2, 1, 1920, 1080);
        m_view->page.SetSpliceModel(m_view->layouts[0]);
    }

    void TearDown() override
    {
        if (::IsWindow(m_hwnd))
            ::DestroyWindow(m_hwnd);
        DeviceTest::TearDown();
    }

    // Sent, so it returns when the handler is done; for a command that runs a modal dialog that is
    // after the dialog has closed.
    void Command(UINT id) { ::SendMessageW(m_hwnd, WM_COMMAND, id, 0); }

    CGridView* m_view = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(WallViewDialogCommandsTest, ScreenWallSettingsOpenOnceAndHoldTheLayoutPlanBack)
{
    auto* window = new CDrawWndObj(&m_view->page, 1, 0);
    window->id = 4;
    window->SetWallRect(CRect(0, 0, 400, 300));
    m_view->page.GetWindowArray(0)->Add(window);

    Command(35169);
    // The command has returned with the dialog still open, so it is modeless and the view keeps
    // track of it in this pointer.
    CWnd* dialog = m_view->wallSetDialog;
    ASSERT_NE(nullptr, dialog);
    // Opening through the command locks the wall's windows too, without a separate call by the
    // test.
    EXPECT_EQ(1, window->IsLocked());
    EXPECT_EQ(0, ViewCommandUi(32923, m_view->CommandState()).enable) << "no layout plan meanwhile";
    Command(35169);
    EXPECT_EQ(dialog, m_view->wallSetDialog) << "one dialog at a time";

    ::SendMessageW(dialog->GetSafeHwnd(), WM_CLOSE, 0, 0);
    // The view forgets the dialog as it closes, which lets the command open a new one and makes
    // the layout plan available again.
    EXPECT_EQ(nullptr, m_view->wallSetDialog);
    EXPECT_EQ(0, window->IsLocked());
    EXPECT_EQ(1, ViewCommandUi(32923, m_view->CommandState()).enable);
}

TEST_F(WallViewDialogCommandsTest, LayoutPlanOnAWallNeverLaidOutStartsEmpty)
{
    // Zero rows are enough to count as not laid out: the columns still say 2, yet the dialog is
    // expected to start with 1.
    m_view->layouts[0].rows = 0;
    // The dialog runs on the view's thread: a second thread watches it.
    auto watch = std::async(std::launch::async, [] {
        HWND hDlg = testsupport::WaitForDialog(CSpliceSettingDlg::IDD);
        CString columns = hDlg ? DialogDriver(hDlg).Text(1272) : CString(L"none");
        if (hDlg)
            ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        return columns;
    });
    // Blocks until the dialog is closed, so the watcher that closes it has to be running already.
    Command(32923);
    // Waits for the watcher to finish. The text "none" would mean that it found no dialog.
    EXPECT_EQ(CString(L"1"), watch.get());
    EXPECT_EQ(0, m_view->layouts[0].rows) << "cancelled: the view's record is as it was";
}

} // namespace
