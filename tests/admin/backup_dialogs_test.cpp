// Window tests of the backup and the restore: the dialogs run modally on a
// worker thread against the emulated processor, the files of the set are
// read back, and a second processor takes the set.
#include "admin/BackupRestoreDlg.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "res/users_ids.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/SceneHeadInfo.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::DialogDriver;

// Four inputs (input 1 analogue), eight outputs and wall A of 4 columns
// and 2 rows.
std::string Processor(int inputs = 4)
{
    std::string text = "card slot=1 type=system\n";
    for (int card = 0; card < inputs / 4; ++card)
        text += "card slot=" + std::to_string(2 + card) + " type=input ports=4\n";
    int slot = 2 + inputs / 4;
    text += "card slot=" + std::to_string(slot) + " type=output ports=4\n";
    text += "card slot=" + std::to_string(slot + 1) + " type=output ports=4\n";
    text += "input 1 cardtype=0\n";
    text += "wall A 2x4 screen=1920x1080 outputs=1,2,3,4,5,6,7,8\n";
    return text;
}

std::mutex g_waitLock;
std::vector<std::wstring> g_waitTexts;
void RecordWait(BOOL show, const CString& text)
{
    std::lock_guard<std::mutex> hold(g_waitLock);
    g_waitTexts.push_back(std::wstring(show ? L"show " : L"hide ") + static_cast<LPCWSTR>(text));
}
void RecordResult(const CString& text)
{
    std::lock_guard<std::mutex> hold(g_waitLock);
    g_waitTexts.push_back(L"result " + std::wstring(text));
}
// Waits (at most 30 s) until the wait box has recorded at least n texts.
void WaitForWaitTexts(size_t n)
{
    for (int i = 0; i < 600; ++i) {
        {
            std::lock_guard<std::mutex> hold(g_waitLock);
            if (g_waitTexts.size() >= n)
                return;
        }
        ::Sleep(50);
    }
}
void ClearWaitTexts()
{
    std::lock_guard<std::mutex> hold(g_waitLock);
    g_waitTexts.clear();
}
// The box is shown from a thread of its own, which a loaded machine may run
// only after the dialog's thread has set the result and hidden the box: the
// "show" texts, and the dialog thread's texts in their order.
struct WaitRecord {
    std::vector<std::wstring> shows;
    std::vector<std::wstring> rest;
};
WaitRecord RecordedWaitTexts()
{
    std::lock_guard<std::mutex> hold(g_waitLock);
    WaitRecord record;
    for (const std::wstring& text : g_waitTexts)
        (text.rfind(L"show ", 0) == 0 ? record.shows : record.rest).push_back(text);
    return record;
}

class BackupDialogs : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        g_waitTexts.clear();
        BackupNeighbours neighbours;
        neighbours.showWaitMessage = RecordWait;
        neighbours.showWaitResult = RecordResult;
        SetBackupNeighbours(neighbours);
        m_folder = ConfigFolder() + L"Set\\";
        std::filesystem::create_directories(std::filesystem::path(m_folder));
    }
    void TearDown() override
    {
        SetBackupNeighbours(BackupNeighbours{});
        DeviceTest::TearDown();
    }

    void ConnectAndRead(const std::string& description)
    {
        DeleteDevicePortManagers();
        Connect(description);
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        ASSERT_EQ(1, GetOutputManager()->ReadFromDevice());
        m_device->ClearLog();
    }
    static void DeleteDevicePortManagers()
    {
        g_inputManager.Delete();
        g_outputManager.Delete();
    }

    template <class Dialog, class Drive>
    INT_PTR Run(Drive drive, const std::wstring& folder)
    {
        std::atomic<INT_PTR> result{-2};
        testsupport::ModalDialogThread ui;
        HWND hDlg = ui.Start(IDD_BACKUP_RESTORE, [&] {
            Dialog dlg;
            dlg.m_startPause = 10;
            dlg.m_resultPause = 10;
            result = dlg.DoModal();
        });
        EXPECT_NE(nullptr, hDlg);
        if (hDlg) {
            DialogDriver d(hDlg);
            d.SetText(IDC_BACKUP_PATH, folder.c_str());
            drive(d);
            if (!testsupport::WaitForClose(hDlg, 60000))
                ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        ui.Close();
        return result.load();
    }

    std::vector<std::string> Words() const
    {
        std::vector<std::string> words;
        for (const emulator::LoggedFrame& frame : m_device->Frames())
            if (frame.kind == emulator::LoggedFrame::Request)
                words.push_back(frame.word);
        return words;
    }

    void Backup()
    {
        ClearWaitTexts();
        INT_PTR result = Run<CBackupAndRestoreDlg>([](DialogDriver& d) { d.Press(IDOK); }, m_folder);
        ASSERT_EQ(IDOK, result);
        // The backup's worker may record the box's last texts after the
        // dialog ended: a later test's list must not start with them.
        WaitForWaitTexts(3);
    }

    std::wstring m_folder;
};

TEST_F(BackupDialogs, BackupWritesTheSetAndRemembersTheFolder)
{
    ConnectAndRead(Processor());
    m_device->Modify([](emulator::DeviceState& s) {
        s.inputs[0].brightness = 150;
        s.inputs[0].phase = 40;
        emulator::Window window;
        window.id = 1;
        window.source = 2;
        window.layer = 1;
        window.right = 1919;
        window.bottom = 1079;
        s.scenes[{0, 3}].windows = {window};
    });
    INT_PTR result = Run<CBackupAndRestoreDlg>([&](DialogDriver& d) {
        EXPECT_EQ(BST_CHECKED, d.Check(IDC_CHECK_HARDWARE_PARAM));
        testsupport::SaveScreenshot(d.Handle(), "backup_dialog");
        d.Press(IDOK);
    }, m_folder);
    EXPECT_EQ(IDOK, result);

    std::string layout = apptest::ReadBytes(m_folder + L"BackupSpliceModel0.lts");
    ASSERT_EQ(344u, layout.size());
    WallLayoutFile parsed;
    ASSERT_TRUE(ParseLayoutFile(layout, parsed));
    EXPECT_EQ(4, parsed.model.columns);
    EXPECT_EQ(2, parsed.model.rows);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(n + 1, parsed.screens[static_cast<size_t>(n)].number);
    // Walls the processor does not describe keep the defaults, not wall 1's.
    std::string layout2 = apptest::ReadBytes(m_folder + L"BackupSpliceModel1.lts");
    ASSERT_TRUE(ParseLayoutFile(layout2, parsed));
    EXPECT_EQ(tagSpliceModel().columns, parsed.model.columns);

    std::string in = apptest::ReadBytes(m_folder + L"BackupInPortInfo.lts");
    ASSERT_EQ(4u * 1084u, in.size());
    std::vector<tagPortBackup> ports;
    ASSERT_TRUE(ParseRecords(in, 512, ports));
    EXPECT_EQ(100, ports[0].brightness);
    EXPECT_EQ(32, ports[0].phase);
    EXPECT_EQ(0, ports[0].cardType);
    EXPECT_EQ(0, ports[1].brightness);  // no analogue settings
    EXPECT_EQ(8u * 1084u, apptest::ReadBytes(m_folder + L"BackupOutPortInfo.lts").size());
    std::vector<SaveSceneInfo> scene;
    ASSERT_TRUE(ParseRecords(apptest::ReadBytes(m_folder + L"BackupScene0.lts"), 16384, scene));
    ASSERT_EQ(1u, scene.size());
    EXPECT_EQ(3, scene[0].scene);
    EXPECT_EQ(2, scene[0].source);
    EXPECT_EQ(0u, apptest::ReadBytes(m_folder + L"BackupScene2.lts").size());
    EXPECT_TRUE(apptest::Exists(m_folder + L"BackupPortName.ini"));
    EXPECT_STREQ(m_folder.c_str(), CSysConfManager().GetString(SysConfKeys::BackupRoot));
    WaitRecord waits = RecordedWaitTexts();
    EXPECT_EQ((std::vector<std::wstring>{L"show Backuping"}), waits.shows);
    EXPECT_EQ((std::vector<std::wstring>{L"result Backup success!", L"hide "}), waits.rest);
}

// A file that cannot be written fails the backup; the folder is not
// remembered and the dialog stays open.
TEST_F(BackupDialogs, FailedWriteEndsInFailureAndKeepsTheOldFolder)
{
    ConnectAndRead(Processor());
    CSysConfManager().SetString(SysConfKeys::BackupRoot, L"C:\\old\\");
    std::filesystem::create_directories(std::filesystem::path(m_folder + L"BackupInPortInfo.lts"));
    INT_PTR result = Run<CBackupAndRestoreDlg>([&](DialogDriver& d) {
        d.Press(IDOK);
        WaitForWaitTexts(3);
        ::Sleep(200);
        EXPECT_TRUE(::IsWindowVisible(d.Handle()));
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    }, m_folder);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_STREQ(L"C:\\old\\", CSysConfManager().GetString(SysConfKeys::BackupRoot));
    WaitRecord waits = RecordedWaitTexts();
    EXPECT_EQ((std::vector<std::wstring>{L"show Backuping"}), waits.shows);
    EXPECT_EQ((std::vector<std::wstring>{L"result Backup failed!", L"hide "}), waits.rest);
}

// A set restored to a fresh processor: layouts, then scenes, then the port
// settings; the processor then reads back the same layouts and scenes.
TEST_F(BackupDialogs, RestoreReplaysTheSetOnAFreshProcessor)
{
    ConnectAndRead(Processor());
    // The controller's list of wall A's scenes, kept in its store file.
    CBaseSceneManager* store = GetBaseSceneManager();
    store->ClearAll();
    for (int number : {2, 5}) {
        auto* head = new CSceneHeadInfo;
        head->SceneNo = number;
        head->SetName(L"Scene" + CString(std::to_wstring(number).c_str()));
        ASSERT_GE(store->AddScene(head), 0);
    }
    m_device->Modify([](emulator::DeviceState& s) {
        s.inputs[0].brightness = 70;
        emulator::Window window;
        window.id = 1;
        window.source = 2;
        window.layer = 1;
        window.right = 959;
        window.bottom = 539;
        s.scenes[{0, 5}].windows = {window};
        s.scenes[{0, 2}].windows = {window};
    });
    Backup();
    emulator::DeviceState original = m_device->State();
    GetCommunicateCore()->Disconnect();
    m_device->Stop();

    // The fresh processor: the same build, its wall and scenes cleared.
    ConnectAndRead(Processor());
    m_device->Modify([](emulator::DeviceState& s) {
        s.walls[0].rows = s.walls[0].columns = 0;
        s.walls[0].layout.enabled = 0;
        s.scenes.clear();
    });
    INT_PTR result = Run<CRestoreDlg>([](DialogDriver& d) { d.Press(IDOK); }, m_folder);
    EXPECT_EQ(IDOK, result);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_STREQ(L"Data recovery success", m_boxes.Boxes().back().text);

    std::vector<std::string> words = Words();
    auto first = [&](std::initializer_list<const char*> any) {
        auto at = std::find_if(words.begin(), words.end(), [&](const std::string& w) {
            return std::any_of(any.begin(), any.end(), [&](const char* a) { return w == a; });
        });
        return at - words.begin();
    };
    auto lastLayout = words.size() - (std::find(words.rbegin(), words.rend(), "SOPS") - words.rbegin());
    EXPECT_LT(first({"WCN1"}), first({"SOPS"}));
    EXPECT_LE(static_cast<std::ptrdiff_t>(lastLayout), first({"SAVE", "SWNN"}));
    EXPECT_LT(first({"SAVE", "SWNN"}), first({"WPM2"}));
    EXPECT_LT(first({"WPM2"}), first({"WPM1"}));
    EXPECT_LT(first({"WPM1"}), first({"WPHS"}));
    EXPECT_LT(first({"WPHS"}), first({"WICS"}));

    emulator::DeviceState restored = m_device->State();
    EXPECT_EQ(4, restored.walls[0].columns);
    EXPECT_EQ(2, restored.walls[0].rows);
    EXPECT_EQ(70, restored.inputs[0].brightness);
    ASSERT_EQ(1u, restored.scenes.count({0, 5}));
    const auto key = std::make_pair(0, 5);
    ASSERT_EQ(1u, restored.scenes[key].windows.size());
    EXPECT_EQ(original.scenes[key].windows[0].right, restored.scenes[key].windows[0].right);
    EXPECT_EQ(1u, restored.scenes.count({0, 2}));

    // The controller shows the scenes a fresh start shows: the restore
    // emptied the lists and nothing filled them again until a restart (a
    // scene saved meanwhile would have written the empty lists to the file).
    EXPECT_EQ(2, store->GetSceneCount(0));
    EXPECT_GE(store->FindSceneIndex(5, 0), 0);
    store->ClearAll();
}

// A processor with other port counts refuses the set before anything is
// sent to it.
TEST_F(BackupDialogs, RestoreToOtherPortCountsSendsNothing)
{
    ConnectAndRead(Processor());
    Backup();
    GetCommunicateCore()->Disconnect();
    m_device->Stop();
    ConnectAndRead(Processor(20));
    Run<CRestoreDlg>([&](DialogDriver& d) {
        d.Press(IDOK);
        EXPECT_TRUE(m_boxes.WaitForCount(1, 30000));
        ::Sleep(300);
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    }, m_folder);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Restore failed, the total number of input/output ports mismatch", m_boxes.Boxes()[0].text);
    for (const std::string& word : Words())
        EXPECT_TRUE(word.rfind("W", 0) != 0 && word != "SOPS" && word != "SAVE" && word != "SWNN") << word;
}

// Only the names: they are counted in the set's file, set on the ports
// with their full length and written to the device's names file as they
// were backed up, byte for byte (a caption appended there grew each name by
// one caption per round trip); no device parameter is sent.
TEST_F(BackupDialogs, RestoreOfPortNamesKeepsEveryNameByteForByte)
{
    ConnectAndRead(Processor());
    std::wstring longName(60, L'n');
    {
        CSysConfManager names;
        ASSERT_TRUE(names.SetFilePath((m_folder + L"BackupPortName.ini").c_str()));
        for (int i = 0; i < 4; ++i)
            names.SetInPortName(i, i == 0 ? longName.c_str()
                                   : i == 2   ? L"HDMI\x7aef\x53e3" L"3(Port3)"
                                              : (L"in" + std::to_wstring(i)).c_str());
        for (int j = 0; j < 8; ++j)
            names.SetOutPortName(j, (L"out" + std::to_wstring(j)).c_str());
    }
    // The device's names file gone meanwhile: the restore makes it anew as
    // UTF-16, so the Chinese name below is kept, not turned to "?".
    std::filesystem::remove(std::filesystem::path(std::wstring(GetPortNameFilePath())));
    Run<CRestoreDlg>([&](DialogDriver& d) {
        d.SetCheck(IDC_CHECK_HARDWARE_PARAM, false);
        d.Press(IDOK);
    }, m_folder);
    CString name;
    ASSERT_TRUE(GetInputManager()->CopyPortName(0, name));
    EXPECT_STREQ(longName.c_str(), name);
    wchar_t text[256] = {};
    std::wstring ini = std::wstring(GetPortNameFilePath());
    GetPrivateProfileStringW(L"InPortName", L"1", L"", text, 256, ini.c_str());
    EXPECT_STREQ(L"in1", text);
    GetPrivateProfileStringW(L"InPortName", L"2", L"", text, 256, ini.c_str());
    EXPECT_STREQ(L"HDMI\x7aef\x53e3" L"3(Port3)", text);
    // What the next start reads for each port is what was backed up.
    for (int i = 1; i < 4; ++i)
        EXPECT_STREQ(i == 2 ? L"HDMI\x7aef\x53e3" L"3(Port3)" : (L"in" + std::to_wstring(i)).c_str(),
                     GetInputManager()->LookupWallInputName(i, GetInputManager()->GetCardType(i)))
            << i;
    GetPrivateProfileStringW(L"OutPortName", L"7", L"", text, 256, ini.c_str());
    EXPECT_STREQ(L"out7", text);
    // Made anew as the UTF-16 file every reader of it expects.
    {
        std::ifstream made(std::filesystem::path(ini), std::ios::binary);
        char mark[2] = {};
        made.read(mark, 2);
        EXPECT_EQ('\xFF', mark[0]);
        EXPECT_EQ('\xFE', mark[1]);
    }
    for (const std::string& word : Words())
        EXPECT_TRUE(word.rfind("W", 0) != 0 && word != "SOPS" && word != "SAVE" && word != "SWNN") << word;

    // One name short: refused with its message before a name changes.
    CSysConfManager names;
    ASSERT_TRUE(names.SetFilePath((m_folder + L"BackupPortName.ini").c_str()));
    names.SetInPortName(2, L"");
    Run<CRestoreDlg>([&](DialogDriver& d) {
        d.SetCheck(IDC_CHECK_HARDWARE_PARAM, false);
        d.Press(IDOK);
        EXPECT_TRUE(m_boxes.WaitForCount(m_boxes.Count() + 1, 20000));
        ::Sleep(300);
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    }, m_folder);
    EXPECT_STREQ(L"Restore failed, total number of input channels mismatch", m_boxes.Boxes().back().text);

    // No names file in the set: no names, so the same refusal, and no file
    // is made in the set's folder.
    std::filesystem::remove(std::filesystem::path(m_folder + L"BackupPortName.ini"));
    Run<CRestoreDlg>([&](DialogDriver& d) {
        d.SetCheck(IDC_CHECK_HARDWARE_PARAM, false);
        d.Press(IDOK);
        EXPECT_TRUE(m_boxes.WaitForCount(m_boxes.Count() + 1, 20000));
        ::Sleep(300);
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    }, m_folder);
    EXPECT_STREQ(L"Restore failed, total number of input channels mismatch", m_boxes.Boxes().back().text);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder + L"BackupPortName.ini")));
}

// A missing file fails the restore cleanly, before anything is sent.
TEST_F(BackupDialogs, RestoreWithAMissingFileSendsNothing)
{
    ConnectAndRead(Processor());
    Backup();
    std::filesystem::remove(std::filesystem::path(m_folder + L"BackupScene4.lts"));
    apptest::WriteBytes(m_folder + L"BackupSpliceModel5.lts", std::string(100, '\0'));
    m_device->ClearLog();
    ClearWaitTexts();
    Run<CRestoreDlg>([&](DialogDriver& d) {
        d.Press(IDOK);
        WaitForWaitTexts(3);
        ::Sleep(300);
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    }, m_folder);
    for (const std::string& word : Words())
        EXPECT_TRUE(word.rfind("W", 0) != 0 && word != "SOPS" && word != "SAVE" && word != "SWNN") << word;
    WaitRecord waits = RecordedWaitTexts();
    EXPECT_EQ((std::vector<std::wstring>{L"show Restoring system..."}), waits.shows);
    EXPECT_EQ((std::vector<std::wstring>{L"result Backup Failure", L"hide "}), waits.rest);
}

// The system's folder browser that the Browse button opens (on the dialog's
// thread), once it is on screen.
HWND WaitForFolderBrowser(HWND backupDialog)
{
    struct Search {
        HWND exclude;
        HWND found;
    } search{backupDialog, nullptr};
    for (int i = 0; i < 100 && !search.found; ++i) {
        ::EnumWindows(
            [](HWND hwnd, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                wchar_t name[16] = L"";
                DWORD pid = 0;
                ::GetWindowThreadProcessId(hwnd, &pid);
                ::GetClassNameW(hwnd, name, 16);
                if (hwnd != s->exclude && pid == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) &&
                    wcscmp(name, L"#32770") == 0 && ::FindWindowExW(hwnd, nullptr, L"SysTreeView32", nullptr)) {
                    s->found = hwnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            ::Sleep(50);
    }
    return search.found;
}

// Browse: cancelling the browser says the folder is invalid; choosing its
// first folder (the desktop) shows the choice and puts it, with a trailing
// backslash, into the path.
TEST_F(BackupDialogs, BrowseChoosesTheFolderOrSaysItIsInvalid)
{
    CString chosen;
    Run<CBackupAndRestoreDlg>(
        [&](DialogDriver& d) {
            d.Press(IDC_BACKUP_BROWSE);
            HWND browser = WaitForFolderBrowser(d.Handle());
            ASSERT_NE(nullptr, browser);
            ::PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(m_boxes.WaitForCount(1));
            EXPECT_STREQ(L"Invalid directory, please retry", m_boxes.Boxes()[0].text);

            d.Press(IDC_BACKUP_BROWSE);
            browser = WaitForFolderBrowser(d.Handle());
            ASSERT_NE(nullptr, browser);
            HWND tree = ::FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
            auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
            ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(m_boxes.WaitForCount(2));
            chosen = d.Text(IDC_BACKUP_PATH);
            d.Press(IDCANCEL);
        },
        m_folder);
    ASSERT_EQ(2u, m_boxes.Count());
    CString notice = m_boxes.Boxes()[1].text;
    ASSERT_EQ(0, notice.Find(L"Selected directory is "));
    CString path = notice.Mid(22);
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_STREQ(path + L"\\", chosen);
}

} // namespace
