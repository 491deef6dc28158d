// Tests of the port dialogs the wall dialogs open, against the in-process
// processor emulator through real sockets, with their windows under Xvfb:
// the custom timing editor, the active area settings and the output
// synchronisation dialog with its two pickers.
#include "device/InputManager.h"
#include "device/Timing.h"
#include "link/CommunicateManagerCore.h"
#include "ports/ResolutionEditDlg.h"
#include "ports/SyncPickers.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DialogSynSet.h"
#include "wall/DlgActiveAreaSet.h"
#include "wall/SpliceSettingDlg.h"

#include <algorithm>
#include <future>
#include <type_traits>
#include <string>

namespace {

using testsupport::DialogDriver;

// A screenshot once the dialog (on its own thread) has painted what changed.
void Snapshot(HWND hDlg, const char* name)
{
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // RedrawWindow only marks the window as invalid here, since RDW_UPDATENOW is not given. The
    // dialog's thread paints later, so the picture has to wait for it.
    testsupport::PumpFor(300);
    testsupport::SaveScreenshot(hDlg, name);
}

// Runs a modal dialog on its own thread; the test drives its window.
template <typename Dialog, typename... Args>
std::future<INT_PTR> RunModal(Dialog*& object, Args&&... args)
{
    // The arguments are copied into the task, so a dialog that changes its argument leaves the
    // caller's variable as it was. The object pointer is captured by reference instead: it must
    // outlive the task, and it is non-null only while the dialog exists on that thread's stack.
    return std::async(std::launch::async, [&object, args...]() mutable {
        Dialog dialog(args...);
        object = &dialog;
        const INT_PTR result = dialog.DoModal();
        object = nullptr;
        return result;
    });
}

class TimingEditorTest : public devicetest::DeviceTest {};

TEST_F(TimingEditorTest, AddingFullHdGivesReducedBlankingAndItsClock)
{
    tagTiming start = FindStandardTiming(1920, 1080, 60);
    CResolutionEditDlg* editor = nullptr;
    auto run = RunModal(editor, start, static_cast<int>(CResolutionEditDlg::ModeAdd), static_cast<CWnd*>(nullptr));
    HWND hDlg = testsupport::WaitForDialog(CResolutionEditDlg::IDD);
    ASSERT_NE(nullptr, hDlg);
    DialogDriver dlg(hDlg);
    // Blanking adds 160 columns and 38 lines: 1920 + 160 = 2080 and 1080 + 38 = 1118. At 60 Hz
    // that is 2080 * 1118 * 60 = 139.5264 MHz, and the box shows 139.5200, with the digits past
    // the second decimal dropped.
    EXPECT_EQ(CString(L"2080"), dlg.Text(1120));
    EXPECT_EQ(CString(L"1118"), dlg.Text(1121));
    EXPECT_EQ(CString(L"139.5200"), dlg.Text(1154));
    EXPECT_EQ(CString(L"Add"), dlg.Text(IDOK));
    EXPECT_FALSE(::IsWindowEnabled(dlg.Item(1120))) << "totals are edited in modify mode only";
    EXPECT_FALSE(::IsWindowVisible(dlg.Item(1155)));
    // A new active width keeps the blanking of 160, so the total follows as 1280 + 160 = 1440.
    dlg.SetText(1110, L"1280");
    EXPECT_EQ(CString(L"1280"), dlg.Text(1114));
    EXPECT_EQ(CString(L"1440"), dlg.Text(1120));
    Snapshot(hDlg, "port_timing_editor");
    dlg.Press(IDOK);
    EXPECT_EQ(IDOK, run.get());
}

TEST_F(TimingEditorTest, ModifyRefusesTotalsThatDoNotFit)
{
    tagTiming start = FindStandardTiming(1920, 1080, 60);
    struct Case {
        const wchar_t* field;
        const wchar_t* value;
        const wchar_t* message;  // null: accepted
    };
    // The first two cases sit on either side of the limit. Active width, front porch and sync of
    // this timing add up to 2052, and the total must be greater than that, so 2052 is refused and
    // 2053, which leaves a back porch of 1, is accepted.
    const Case cases[] = {
        {L"1120", L"2052", L"Htoal > Hactive + Hfront + HSync ?"},
        {L"1120", L"2053", nullptr},
        {L"1117", L"0", L"Hfront >= 1 ; Hsync >= 1 ; Hback >= 1; HActive >= 1"},
    };
    for (const Case& c : cases) {
        CResolutionEditDlg* editor = nullptr;
        auto run =
            RunModal(editor, start, static_cast<int>(CResolutionEditDlg::ModeModify), static_cast<CWnd*>(nullptr));
        HWND hDlg = testsupport::WaitForDialog(CResolutionEditDlg::IDD);
        ASSERT_NE(nullptr, hDlg);
        DialogDriver dlg(hDlg);
        EXPECT_EQ(CString(L"Modify"), dlg.Text(IDOK));
        // The recorder keeps its boxes across the cases, so each case waits for one more than it
        // found, not for a fixed count.
        const size_t before = m_boxes.Count();
        dlg.SetText(std::stoi(c.field), c.value);
        dlg.Press(IDOK);
        if (c.message) {
            ASSERT_TRUE(m_boxes.WaitForCount(before + 1)) << c.value;
            EXPECT_EQ(CString(c.message), m_boxes.Boxes().back().text);
            EXPECT_EQ(static_cast<UINT>(MB_OK), m_boxes.Boxes().back().type) << "the plain box: OK and no icon";
            EXPECT_TRUE(::IsWindowVisible(hDlg));
            // A refused OK leaves the dialog open. It has to be cancelled, or run.get() would wait
            // forever.
            dlg.Press(IDCANCEL);
            EXPECT_EQ(IDCANCEL, run.get());
        } else {
            EXPECT_EQ(IDOK, run.get()) << c.value;
            // Compared only after run.get(), when the dialog has ended and can no longer raise a
            // box.
            EXPECT_EQ(before, m_boxes.Count());
        }
    }
}

class ActiveAreaTest : public walltest::WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect(walltest::kWallDevice);
        m_view.models[0] = walltest::Layout(1, 1, 1920, 1080);
        auto* screen = new CDrawScreenObj(m_page.get());
        screen->SetNumber(1);
        screen->SetOutPort(1);
        screen->SetWallRect(0, 0, 1920, 1080);
        // The quarter turn makes the reference area differ from the wall's own rectangle, which
        // the dialog test depends on.
        screen->SetRotation(90);
        m_page->AddScreen(screen, 0);
        m_device->ClearLog();
    }
};

TEST_F(ActiveAreaTest, ShowsTheRotatedReferenceAndAppliesAnArea)
{
    CDlgActiveAreaSet* dialog = nullptr;
    auto run = RunModal(dialog, static_cast<CWnd*>(nullptr), m_page.get());
    HWND hDlg = testsupport::WaitForDialog(CDlgActiveAreaSet::IDD);
    ASSERT_NE(nullptr, hDlg);
    DialogDriver dlg(hDlg);
    // Turned by 90 degrees about its centre (960, 540), the 1920 x 1080 screen covers x 420 to
    // 1500 and y -420 to 1500. Together with the unturned screen that spans x 0 to 1920 and y -420
    // to 1500, hence left 0, top -420 and a size of 1920 x 1920.
    EXPECT_EQ(CString(L"0"), dlg.Text(1415));
    EXPECT_EQ(CString(L"-420"), dlg.Text(1416));
    EXPECT_EQ(CString(L"1920"), dlg.Text(1409));
    EXPECT_EQ(CString(L"1920"), dlg.Text(1410));
    EXPECT_TRUE(::IsWindowVisible(dlg.Item(1437))) << "no active area yet";
    Snapshot(hDlg, "port_active_area");

    // The fields 1411 to 1414 are x, y, width and height. A width of 0 must be refused before
    // anything is sent.
    dlg.SetText(1411, L"0");
    dlg.SetText(1412, L"0");
    dlg.SetText(1413, L"0");
    dlg.SetText(1414, L"1080");
    m_device->ClearLog();
    dlg.Press(IDOK);
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(CString(L"Coordinate Error!"), m_boxes.Boxes()[0].text);
    EXPECT_TRUE(Requests("SACT").empty());

    // A right or bottom edge past the largest int is refused, not wrapped.
    struct Case {
        // Each size fits an int by itself and only the sum goes past 2147483647: 100 + 2147483647
        // is 100 too many, and 100 + 2147483600 is 53 too many.
        const wchar_t *x, *y, *width, *height;
    } overflowing[] = {
        {L"100", L"0", L"2147483647", L"1080"},
        {L"0", L"100", L"1920", L"2147483600"},
    };
    for (const Case& c : overflowing) {
        dlg.SetText(1411, c.x);
        dlg.SetText(1412, c.y);
        dlg.SetText(1413, c.width);
        dlg.SetText(1414, c.height);
        const size_t before = m_boxes.Count();
        m_device->ClearLog();
        dlg.Press(IDOK);
        ASSERT_TRUE(m_boxes.WaitForCount(before + 1)) << c.width << " " << c.height;
        EXPECT_EQ(CString(L"Coordinate Error!"), m_boxes.Boxes().back().text);
        EXPECT_TRUE(Requests("SACT").empty());
    }
    // The same dialog is still open after the refusals and must now accept a valid area.
    dlg.SetText(1411, L"0");
    dlg.SetText(1412, L"0");
    dlg.SetText(1413, L"1920");
    dlg.SetText(1414, L"1080");
    m_device->ClearLog();
    dlg.Press(IDOK);
    EXPECT_EQ(IDOK, run.get());
    const std::vector<std::string> requests = Requests();
    ASSERT_GE(requests.size(), 3u);
    // The frame carries inclusive edges: 0 + 1920 - 1 = 1919 and 0 + 1080 - 1 = 1079.
    EXPECT_EQ("<SACT,1,0,0,1919,1079>", requests[0]);
    EXPECT_EQ("<SHUT,0A>", requests[1]);
    EXPECT_TRUE(m_view.areaOn[0]);
}

class SyncDialogTest : public devicetest::DeviceTest {
protected:
    // The scripted reply has to be in place before the dialog starts, because the dialog sends its
    // GFNS probe while opening. The argument becomes the last field of that reply: "0" leaves one
    // entry in the combo box 1406, "1" gives two.
    void OpenWithFeature(const char* fourth)
    {
        Connect(walltest::kWallDevice);
        m_device->Misbehave("GFNS", emulator::Misbehaviour().Reply(std::string("<GFNS,0x329,0,") + fourth + ">"));
        m_run = RunModal(m_dialog, static_cast<CWnd*>(nullptr));
        m_hDlg = testsupport::WaitForDialog(CDialogSynSet::IDD);
    }

    // Runs after a failed assertion too, so a dialog left open is still closed. The message is
    // posted, which does not block, and m_run.get() then waits for DoModal to return before the
    // base class takes the device down. The valid() check matters because a future can be read
    // only once and may never have been set.
    void TearDown() override
    {
        if (m_hDlg)
            ::PostMessageW(m_hDlg, WM_COMMAND, IDCANCEL, 0);
        if (m_run.valid())
            m_run.get();
        DeviceTest::TearDown();
    }

    // RunModal's thread writes to this pointer through a reference, so it is a member that
    // outlives the run, not a local of OpenWithFeature.
    CDialogSynSet* m_dialog = nullptr;
    std::future<INT_PTR> m_run;
    HWND m_hDlg = nullptr;
};

TEST_F(SyncDialogTest, TheProbeDecidesWhetherBackplaneSyncIsOffered)
{
    OpenWithFeature("0");
    ASSERT_NE(nullptr, m_hDlg);
    EXPECT_EQ(1, ::SendDlgItemMessageW(m_hDlg, 1406, CB_GETCOUNT, 0, 0));
    // The feature number keeps its hexadecimal form and is not turned into decimal 809.
    EXPECT_EQ("<GFNS,0x329>", Requests()[0]) << "sent as it is";
}

TEST_F(SyncDialogTest, BackplaneInWallModeSendsSourceAndOptionZero)
{
    OpenWithFeature("1");
    ASSERT_NE(nullptr, m_hDlg);
    DialogDriver dlg(m_hDlg);
    ASSERT_EQ(2, ::SendDlgItemMessageW(m_hDlg, 1406, CB_GETCOUNT, 0, 0));
    // The device starts with source 5, so the zeros expected in the SYNC frame cannot come from
    // values that were already there.
    m_device->Modify([](emulator::DeviceState& state) { state.wallSync = {1, 1, 5, 0}; });
    // Index 1 is the second entry, which exists only because the probe was answered with "1".
    dlg.SelectComboItem(1406, 1);
    m_device->ClearLog();
    dlg.Press(1407);
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(CString(L"Sync set success"), m_boxes.Boxes()[0].text);
    EXPECT_EQ(std::vector<std::string>{"<SYNC,1,2,0,0>"}, Requests("SYNC"));

    // Mode 1 with source 5, which names no wall input.
    m_device->Modify([](emulator::DeviceState& state) { state.wallSync = {1, 1, 5, 0}; });
    // This button reads the state back from the device. Source 5 matches no input, so the text
    // falls back to the bare number. The count of 2 includes the success box from the first press.
    dlg.Press(1409);
    ASSERT_TRUE(m_boxes.WaitForCount(2));
    EXPECT_EQ(CString(L"Sync to Source5."), dlg.Text(1408));
    Snapshot(m_hDlg, "port_sync_settings");
}

TEST_F(SyncDialogTest, PickersOpenCollapsedAndStoreTheirChoiceInTheSpliceDialog)
{
    // One wall input a picker may offer: a DisplayPort input (type code 9).
    tagBasePort input{};
    input.id = 0;
    input.portNumber = 3;
    input.cardType = 9;
    const wchar_t name[] = L"DP3";
    // std::end(name) lies past the terminating null, so the null is copied as well.
    std::copy(std::begin(name), std::end(name), input.name);
    GetInputManager()->AddPort(input);
    tagSpliceModel layout;
    // The splice dialog is never shown. It only receives the pickers' choices, and it outlives
    // them because pick waits for each one to end.
    CSpliceSettingDlg splice(&layout, nullptr, nullptr);

    // The first argument is a null pointer that is never followed; its type alone selects the
    // picker class. The lambda returns nothing, as ASSERT_NE needs in order to leave it early.
    auto pick = [&](auto* tag, UINT templateId, bool withInput) {
        using Picker = std::remove_pointer_t<decltype(tag)>;
        auto run = std::async(std::launch::async, [&] {
            Picker picker(&splice);
            return picker.DoModal();
        });
        HWND hDlg = testsupport::WaitForDialog(templateId);
        ASSERT_NE(nullptr, hDlg);
        DialogDriver dlg(hDlg);
        EXPECT_EQ(CString(L"Advanced>>"), dlg.Text(1025));
        EXPECT_FALSE(::IsWindowVisible(dlg.Item(1400))) << "collapsed at first";
        dlg.Click(1025);
        EXPECT_EQ(CString(L"Advanced<<"), dlg.Text(1025));
        EXPECT_TRUE(::IsWindowVisible(dlg.Item(1400)));
        if (withInput)
            EXPECT_EQ(CString(L"DP3"), dlg.Text(1415));
        // The box 1400 can be seen only once the dialog is expanded; ticking it is what makes OK
        // store a syncOption of 1.
        dlg.SetCheck(1400, true);
        Snapshot(hDlg, withInput ? "port_sync_input_picker" : "port_sync_backplane_picker");
        dlg.Press(IDOK);
        EXPECT_EQ(IDOK, run.get());
    };
    pick(static_cast<CDlgSyncToBackBoard*>(nullptr), CDlgSyncToBackBoard::IDD, false);
    EXPECT_EQ(1, splice.syncOption);
    // Reset so that the second picker has to store the 1 itself.
    splice.syncOption = 0;
    pick(static_cast<CDlgSyncInput*>(nullptr), CDlgSyncInput::IDD, true);
    EXPECT_EQ(1, splice.syncOption);
    // The stored value is 0, the input's place in the list, and not its port number 3.
    EXPECT_EQ(0, splice.syncPortId) << "the input's index";
}

} // namespace
