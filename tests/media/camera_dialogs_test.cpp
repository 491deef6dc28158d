// The camera list, the camera chooser, the address prompt and the login
// prompt, run modally on the test thread and driven from a helper thread,
// against the processor emulator: rows added, deleted and saved on close,
// the chooser's addresses with the camera's login, the prompt's placement,
// and the login prompt's message sequence for each refusal.
#include "controls/CellListCtrlGroups.h"
#include "controls/CellRowTraits.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "media/CameraListDlg.h"
#include "media/DlgRtspUrl.h"
#include "media/NetCameraDlg.h"
#include "media/StreamAddressHost.h"
#include "res/media_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using testsupport::DialogDriver;

namespace {

// Fixture for dialogs that open on a connected device. SetUp makes the DeviceInfo folder because
// saving a camera list without it writes nothing and reports nothing. TearDown unregisters the
// model host before the base teardown, since the tests register a host that lives on their own
// stack.
class CameraDialogs : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        std::filesystem::create_directories(ConfigFolder() + L"DeviceInfo");
    }
    void TearDown() override
    {
        SetDeviceModelHost(nullptr);
        DeviceTest::TearDown();
    }
    // Connects a device whose second input port carries an IP address. The device side counts
    // ports from 1 and the input manager from 0, so "input 2" here is port 1 in the manager calls
    // and "2X" in the commands. The log is cleared last, so Requests() holds only what the test
    // itself causes.
    void ConnectIpInput()
    {
        Connect("chassis 1x1\n"
                "card slot=1 type=input ports=3\n"
                "input 2 ip=rtsp://10.0.0.7/main\n");
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        m_device->ClearLog();
    }
};

HWND ListOf(const DialogDriver& dialog) { return dialog.Item(IDC_CAMERA_LIST); }

int RowCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// Reads one cell through the list's own message. SendMessage returns only after the dialog's
// thread has handled it, so the stack buffer outlives its use, and a pointer can be passed because
// both threads share one process. Text beyond 255 characters is cut.
std::wstring CellText(HWND list, int row, int col)
{
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Makes the given rows the whole selection. Index -1 addresses all items at once and clears them
// first, so an empty vector leaves nothing selected. The state mask covers only the selected bit,
// which leaves the focus where it was.
void SelectRows(HWND list, std::vector<int> rows)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED;
    for (int row : rows)
        ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The list's double-click notification as the list sends it to the dialog.
void DoubleClick(const DialogDriver& dialog)
{
    NMITEMACTIVATE notify{};
    notify.hdr.hwndFrom = ListOf(dialog);
    notify.hdr.idFrom = IDC_CAMERA_LIST;
    notify.hdr.code = NM_DBLCLK;
    // No item is named even when a row is selected, so whatever the dialog does must follow from
    // the list's selection and not from the notification.
    notify.iItem = -1;
    ::SendMessageW(dialog.Handle(), WM_NOTIFY, IDC_CAMERA_LIST, reinterpret_cast<LPARAM>(&notify));
}

// Fills the edits and presses the add button, which has the id IDOK but leaves the dialog open for
// the next camera. The parameters run name, ip, rtsp, while a stored camera is listed as name,
// rtsp, ip, user, password.
void AddCamera(DialogDriver& dialog, const wchar_t* name, const wchar_t* ip, const wchar_t* rtsp, const wchar_t* user,
               const wchar_t* password)
{
    dialog.SetText(IDC_CAMERA_NAME, name);
    dialog.SetText(IDC_CAMERA_IP, ip);
    dialog.SetText(IDC_CAMERA_RTSP, rtsp);
    dialog.SetText(IDC_CAMERA_USER, user);
    dialog.SetText(IDC_CAMERA_PASSWORD, password);
    dialog.Click(IDOK);
}

// Both camera lists are the grid with groups, drawn with the XP row look.
bool GroupGridWithXpRows(CCellListCtrl& list)
{
    return dynamic_cast<CCellListCtrlGroups*>(&list) != nullptr &&
           dynamic_cast<CCellRowTraitXP*>(list.GetRowTraitFor(0)) != nullptr;
}

} // namespace

TEST_F(CameraDialogs, CameraListAddsAtTheTopDeletesSelectedAndSavesOnClose)
{
    CNetCameraDlg dialog;
    // The helper fills these locals while DoModal holds the test thread. They are checked only
    // after join(), which orders the helper's writes before the reads.
    int rowsAfterAdding = 0, rowsAfterDelete = 0, rowsAfterEmptyDelete = 0;
    std::wstring top, header;
    bool groupGrid = false;
    std::thread helper([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_NET_CAMERA_DLG, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        groupGrid = GroupGridWithXpRows(dialog.GetList());
        // This row outlives the deletion below, so its "&" and "<", which XML has to escape, must
        // survive the save and the load.
        AddCamera(driver, L"Gate & <north>", L"10.0.0.5", L"rtsp://10.0.0.5/main", L"admin", L"12345");
        AddCamera(driver, L"Hall", L"10.0.0.6", L"rtsp://10.0.0.6/sub", L"", L"");
        AddCamera(driver, L"Yard", L"10.0.0.7", L"rtsp://10.0.0.7/x", L"u", L"p");
        // Each new camera goes in at row 0, so the order is now Yard, Hall, Gate.
        rowsAfterAdding = RowCount(ListOf(driver));
        top = CellText(ListOf(driver), 0, 0);
        wchar_t title[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = 64;
        ::SendMessageW(reinterpret_cast<HWND>(::SendMessageW(ListOf(driver), LVM_GETHEADER, 0, 0)), HDM_GETITEMW, 1,
                       reinterpret_cast<LPARAM>(&item));
        header = title;
        ::Sleep(200);
        testsupport::SaveScreenshot(hwnd, "net_camera_dialog");
        SelectRows(ListOf(driver), {0, 1});  // Yard and Hall
        // IDCANCEL is the delete command in this dialog, the same id that Esc sends. Closing takes
        // WM_CLOSE, and only then does DoModal return IDCANCEL.
        driver.Click(IDCANCEL);
        rowsAfterDelete = RowCount(ListOf(driver));
        SelectRows(ListOf(driver), {});
        driver.Click(IDCANCEL);  // Esc with nothing selected: nothing
        rowsAfterEmptyDelete = RowCount(ListOf(driver));
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    helper.join();
    EXPECT_TRUE(groupGrid);
    EXPECT_EQ(3, rowsAfterAdding);
    EXPECT_EQ(L"Yard", top);
    EXPECT_EQ(L"Rtsp", header);
    EXPECT_EQ(1, rowsAfterDelete);
    EXPECT_EQ(1, rowsAfterEmptyDelete);
    // Nothing in the test saves the list, so finding the one remaining camera in the file shows
    // that closing the dialog wrote it.
    EXPECT_EQ((NetCameraList{{L"Gate & <north>", L"rtsp://10.0.0.5/main", L"10.0.0.5", L"admin", L"12345"}}),
              LoadNetCameras(kNetCameraListName));

    // Opened again: the file's rows; closed with none left: count 0.
    CNetCameraDlg again;
    int rowsLoaded = 0;
    std::thread second([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_NET_CAMERA_DLG, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        rowsLoaded = RowCount(ListOf(driver));
        SelectRows(ListOf(driver), {0});
        driver.Click(IDCANCEL);
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    again.DoModal();
    second.join();
    EXPECT_EQ(1, rowsLoaded);
    EXPECT_TRUE(LoadNetCameras(kNetCameraListName).empty());
    // A missing file also loads as an empty list, so the check above cannot tell the two apart.
    // This one shows that the empty list was written and the file not removed.
    EXPECT_TRUE(std::filesystem::exists(NetCameraFilePath(kNetCameraListName)));
}

TEST_F(CameraDialogs, ChooserWritesTheCameraAddressWithItsLogin)
{
    ConnectIpInput();
    SaveNetCameras({{L"A", L"rtsp://10.0.0.5/main", L"10.0.0.5", L"admin", L""},
                    {L"B", L"rtsp://10.0.0.6/x", L"", L"", L"secret"},
                    {L"C", L"10.0.0.8/y", L"", L"u", L"p"},
                    {L"D", L"rtsp://10.0.0.9/z", L"", L"op", L"pw"}},
                   kNetCameraListName);
    CCameraListDlg dialog;
    dialog.SetInputPort(1);
    int rows = 0;
    std::wstring password;
    bool openAfterEnter = false, groupGrid = false;
    std::thread helper([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_CAMERA_LIST_DLG, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        groupGrid = GroupGridWithXpRows(dialog.GetList());
        rows = RowCount(ListOf(driver));
        // Rows keep the order of the saved list, so row 1 is camera B. Column 4 holds the password
        // as plain text.
        password = CellText(ListOf(driver), 1, 4);
        SelectRows(ListOf(driver), {});
        // If this double click did send something, it would show up as an extra WIIP ahead of the
        // four expected ones.
        DoubleClick(driver);  // no row: nothing is sent
        for (int row = 0; row < 4; ++row) {
            SelectRows(ListOf(driver), {row});
            DoubleClick(driver);
        }
        driver.Click(IDOK);
        driver.Click(IDCANCEL);
        // Taken before WM_CLOSE is sent: neither IDOK nor IDCANCEL may have ended the chooser.
        openAfterEnter = ::IsWindowVisible(hwnd) != FALSE;
        ::Sleep(200);
        testsupport::SaveScreenshot(hwnd, "camera_chooser_dialog");
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    helper.join();
    EXPECT_TRUE(groupGrid);
    EXPECT_EQ(4, rows);
    EXPECT_EQ(L"secret", password);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ((std::vector<std::string>{"<2X,WIIP,rtsp://admin:@10.0.0.5/main>", "<2X,WIIP,rtsp://10.0.0.6/x>",
                                        "<2X,WIIP,10.0.0.8/y>", "<2X,WIIP,rtsp://op:pw@10.0.0.9/z>"}),
              Requests("WIIP"));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(CameraDialogs, AddressPromptOpensAtTheMenuPointAndSendsTheEnteredText)
{
    ConnectIpInput();
    // The host has to be registered before EditIpInputUrl is called and must stay alive until that
    // call returns.
    CStreamAddressHost host;
    SetDeviceModelHost(&host);
    RECT placed{};
    std::wstring shown;
    DWORD selection = 0;
    std::thread helper([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_DLG_RTSP_URL, 60000);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        ::GetWindowRect(hwnd, &placed);
        shown = driver.Text(IDC_RTSP_URL_EDIT).GetString();
        // EM_GETSEL returns the start of the selection in the low word and its end in the high
        // word. The address shown has 20 characters, so a full selection is MAKELONG(0, 20), or
        // 0x00140000.
        selection = static_cast<DWORD>(::SendMessageW(driver.Item(IDC_RTSP_URL_EDIT), EM_GETSEL, 0, 0));
        testsupport::SaveScreenshot(hwnd, "rtsp_address_prompt");
        driver.SetText(IDC_RTSP_URL_EDIT, L"rtsp://10.0.0.8/sub");
        driver.Press(IDOK);
    });
    GetInputManager()->EditIpInputUrl(1, 140, 90);
    helper.join();
    EXPECT_EQ(140, placed.left);
    EXPECT_EQ(90, placed.top);
    EXPECT_EQ(L"rtsp://10.0.0.7/main", shown);
    EXPECT_EQ(MAKELONG(0, shown.size()), selection);
    // The address is read from the device before the prompt opens and written once after OK. The
    // controller's own copy then follows the write, as the next check shows.
    EXPECT_EQ((std::vector<std::string>{"<2X,RIIP>", "<2X,WIIP,rtsp://10.0.0.8/sub>"}), Requests());
    EXPECT_EQ(L"rtsp://10.0.0.8/sub", std::wstring(GetInputManager()->GetIpInputUrl(1)));

    // Cancel leaves the address; (-1, -1) is the platform's placement.
    CDlgRtspUrl prompt;
    prompt.m_rtspUrl = L"kept";
    std::thread canceller([&] {
        HWND hwnd = testsupport::WaitForDialog(IDD_DLG_RTSP_URL, 60000);
        ASSERT_NE(nullptr, hwnd);
        ::GetWindowRect(hwnd, &placed);
        DialogDriver(hwnd).SetText(IDC_RTSP_URL_EDIT, L"changed");
        DialogDriver(hwnd).Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, prompt.DoModal());
    canceller.join();
    EXPECT_EQ(L"kept", std::wstring(prompt.m_rtspUrl));
    // The platform's choice of position varies, so the test can only rule out that -1, -1 was
    // taken as a real screen position.
    EXPECT_FALSE(placed.left == -1 && placed.top == -1);
}

TEST_F(CameraDialogs, LoginPromptShowsEachRefusalThenAsksToRetry)
{
    ConnectIpInput();
    CStreamAddressHost host;
    SetDeviceModelHost(&host);
    // With this set, the device refuses an address that carries no login with NOPW, and that
    // refusal is what brings up the login prompt.
    m_device->Modify([](emulator::DeviceState& state) { state.inputs[1].streamNeedsLogin = true; });

    struct Row {
        const char* name;
        Misbehaviour answer;      // to the login prompt's "WIIP"
        const wchar_t* user;
        const wchar_t* password;
        const char* sent;
        const wchar_t* message;   // null: only the question
    };
    // The unanswered write drops the link, so it comes last; its question
    // is answered No, which ends the prompt.
    const Row rows[] = {
        {"NOLK", Misbehaviour().Status("NOLK"), L"u1", L"p1", "<2X,WIIP,rtsp://u1:p1@10.0.0.9/other>",
         L"The RTSP source connection failed!"},
        {"NOPW", Misbehaviour().Status("NOPW"), L"", L"", "<2X,WIIP,rtsp://@10.0.0.9/other>",
         L"Setting user name / password error!"},
        {"RTNS", Misbehaviour().NotSupported(), L"u4", L"p4", "<2X,WIIP,rtsp://u4:p4@10.0.0.9/other>", nullptr},
        {"no reply", Misbehaviour().NoReply(), L"u2", L"", "<2X,WIIP,rtsp://u2@10.0.0.9/other>", L"Setting filed!"},
    };
    // One entry for each row, in the order of the rows, holding the boxes that the login prompt
    // raised in that round.
    std::vector<std::vector<RecordedMessageBox>> seen;
    std::vector<std::wstring> editsAfterRetry;
    HWND login = nullptr;
    bool closedByNo = false;
    std::thread helper([&] {
        // Whatever fails below, the prompts end so the test thread returns.
        struct Bail {
            // A pointer to the variable, because the window does not exist yet when the guard is
            // made. The destructor then sees whatever handle was stored by the time the lambda is
            // left, including by a failed ASSERT.
            HWND* login;
            ~Bail()
            {
                // On the normal path the answer No has already closed the prompt, so the window is
                // tested first. The message is posted so that the helper does not wait for it to
                // be handled.
                if (*login != nullptr && ::IsWindow(*login))
                    ::PostMessageW(*login, WM_COMMAND, IDCANCEL, 0);
            }
        } bail{&login};
        HWND prompt = testsupport::WaitForDialog(IDD_DLG_RTSP_URL, 60000);
        ASSERT_NE(nullptr, prompt);
        DialogDriver(prompt).SetText(IDC_RTSP_URL_EDIT, L"10.0.0.9/other");
        DialogDriver(prompt).Press(IDOK);
        login = testsupport::WaitForDialog(IDD_DLG_INPUT_PASSWORD, 30000);
        ASSERT_NE(nullptr, login);
        DialogDriver driver(login);
        ::Sleep(300);
        testsupport::SaveScreenshot(login, "login_prompt");
        for (const Row& row : rows) {
            const bool last = &row == &rows[std::size(rows) - 1];
            if (last) {  // the link's box, the prompt's message, then No
                // The answers are used in the order the boxes appear, so all three must be queued
                // before OK is pressed. The earlier rounds queue nothing and go on to a retry.
                m_boxes.QueueAnswer(IDOK);
                m_boxes.QueueAnswer(IDOK);
                m_boxes.QueueAnswer(IDNO);
            }
            m_device->Misbehave("WIIP", row.answer, 1);
            // Boxes accumulate over the whole test. Counting them before OK is pressed marks where
            // this round's boxes begin.
            size_t before = m_boxes.Count();
            driver.SetText(IDC_STREAM_LOGIN_USER, row.user);
            driver.SetText(IDC_STREAM_LOGIN_PASSWORD, row.password);
            driver.Press(IDOK);
            // The prompt's boxes, up to its question (an unanswered write
            // also raises the link's own box, which is not the prompt's).
            std::vector<RecordedMessageBox> own;
            // Waits up to 200 times 100 ms, about 20 seconds, until the newest of the prompt's
            // boxes is the Yes/No question. If that never comes, the round is stored as it stands
            // and the size check after join() fails.
            for (int wait = 0; wait < 200 && (own.empty() || own.back().type != MB_YESNO); ++wait) {
                ::Sleep(100);
                // Each pass filters the complete record again, so the result is emptied first or
                // earlier boxes would be counted twice.
                own.clear();
                std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
                for (size_t i = before; i < boxes.size(); ++i)
                    if (boxes[i].caption == L"RTSP address setting")
                        own.push_back(boxes[i]);
            }
            seen.push_back(own);
            // The answer No closes the prompt, so there are no edits left to read. That is why
            // editsAfterRetry ends up with three entries for four rows.
            if (last)
                break;
            ::Sleep(100);
            // Both texts are joined into one string, which is empty only if both edits are.
            editsAfterRetry.push_back(std::wstring(driver.Text(IDC_STREAM_LOGIN_USER).GetString()) +
                                      driver.Text(IDC_STREAM_LOGIN_PASSWORD).GetString());
        }
        closedByNo = testsupport::WaitForClose(login, 20000);
    });
    GetInputManager()->EditIpInputUrl(1, -1, -1);
    helper.join();

    std::vector<std::string> sent = Requests("WIIP");
    // One write from the address prompt and one for each of the four logins, so row i is matched
    // with sent[i + 1].
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ("<2X,WIIP,10.0.0.9/other>", sent[0]);  // the prompt's address, refused with NOPW
    ASSERT_EQ(std::size(rows), seen.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.sent, sent[i + 1]);
        ASSERT_EQ(row.message ? 2u : 1u, seen[i].size());
        if (row.message) {
            EXPECT_EQ(row.message, std::wstring(seen[i][0].text));
            // The type also holds the button style, so only the icon bits are compared. The
            // question below is compared whole and must therefore carry no icon.
            EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), seen[i][0].type & MB_ICONMASK);
        }
        const RecordedMessageBox& question = seen[i].back();
        EXPECT_EQ(L"Reset or not? [Yes] Reset [NO] Abort", std::wstring(question.text));
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), question.type);
        for (const RecordedMessageBox& box : seen[i]) {
            EXPECT_EQ(L"RTSP address setting", std::wstring(box.caption));
            // The boxes must be owned by the login prompt itself, and it must be the same window
            // in every round, so a retry reuses the prompt and does not open a new one.
            EXPECT_EQ(login, box.owner);
        }
        if (i < editsAfterRetry.size())
            EXPECT_EQ(L"", editsAfterRetry[i]);  // Yes empties both edits
    }
    EXPECT_EQ(3u, editsAfterRetry.size());
    EXPECT_TRUE(closedByNo);
    // The login prompt does not change the controller's copy of the address.
    EXPECT_EQ(L"rtsp://10.0.0.7/main", std::wstring(GetInputManager()->GetIpInputUrl(1)));
}
