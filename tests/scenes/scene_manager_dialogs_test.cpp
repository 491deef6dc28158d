// The scene dialog in save mode, run modally on the test thread and driven
// from a helper thread against the emulator: the lowest free number and its
// default name, the "SAVE" and "WSCN" frames of a save, a refused save that
// adds nothing, the checks of the number and name, and the management
// mode's refresh that checks every row before it changes anything.
#include "res/scenes_ids.h"
#include "scenes/SceneDialogHost.h"
#include "scenes/SceneManagerDlg.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/layout_check.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"

#include <thread>

using namespace scenetest;
using testsupport::DialogDriver;

namespace {

// The built-in host, recording the wait box's result texts.
class RecordingHost : public CSceneDialogHost {
public:
    void ShowWaitResult(const CString& text) override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            results.push_back(std::wstring(text));
        }
        CSceneDialogHost::ShowWaitResult(text);
    }
    std::vector<std::wstring> Results()
    {
        std::lock_guard<std::mutex> hold(lock);
        return results;
    }
    std::mutex lock;
    std::vector<std::wstring> results;
};

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (done())
            return true;
        ::Sleep(50);
    }
    return done();
}

} // namespace

class SceneManagerDialog : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Connect(walltest::kWallDevice + std::string("wall B 2x2 screen=960x540 outputs=5,6,7,8\n"));
        SetSceneDialogHost(&m_host);
        m_sceneView.curWall = 1;
        for (int number : {1, 2, 4})
            GetBaseSceneManager()->AddScene(Head(number, L"Old", 5000, 1));
        m_device->ClearLog();
    }
    void TearDown() override
    {
        SetSceneDialogHost(nullptr);
        SceneTest::TearDown();
    }
    // Runs the dialog in "mode" while "drive" works it from a helper thread,
    // then closes it through the caption's close box.
    void Run(int mode, const std::function<void(DialogDriver&)>& drive)
    {
        CSceneManagerDlg dialog(mode);
        std::thread helper([&] {
            HWND hwnd = testsupport::WaitForDialog(IDD_SCENE_MANAGER_DLG, 60000);
            if (hwnd == nullptr)
                return;
            DialogDriver driver(hwnd);
            drive(driver);
            ::PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        dialog.DoModal();
        helper.join();
    }
    std::string Joined(const std::string& word)
    {
        std::string all;
        for (const std::string& frame : Requests(word))
            all += frame + "\n";
        return all;
    }

    RecordingHost m_host;
};

TEST_F(SceneManagerDialog, SaveModeOffersTheFreeNumberAndSavesTheWall)
{
    std::wstring number, name, okText, title;
    Run(SCENE_DLG_SAVE, [&](DialogDriver& driver) {
        ::Sleep(200);
        number = driver.Text(IDC_SCENE_NUMBER).GetString();
        name = driver.Text(IDC_SCENE_SAVE_NAME).GetString();
        okText = driver.Text(IDOK).GetString();
        wchar_t caption[64] = {};
        ::GetWindowTextW(driver.Handle(), caption, 64);
        title = caption;
        testsupport::SaveScreenshot(driver.Handle(), "scene_dialog_save");
        EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(driver.Handle()));
        driver.Press(IDOK);
        WaitFor([&] { return ::SendMessageW(driver.Item(IDC_SCENE_LIST), LVM_GETITEMCOUNT, 0, 0) == 4; }, 20000);
    });
    EXPECT_EQ(L"3", number);
    EXPECT_EQ(L"Scene3", name);
    EXPECT_EQ(L"Save", okText);
    EXPECT_EQ(L"Save scene", title);
    EXPECT_NE(std::string::npos, Joined("SAVE").find("SAVE,3B>")) << Joined("SAVE");
    EXPECT_NE(std::string::npos, Joined("WSCN").find("WSCN,3B,4,\"6\"Scene3>")) << Joined("WSCN");
    EXPECT_EQ((std::vector<std::wstring>{L"Scene being saved"}), m_host.Results());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Numbers(GetBaseSceneManager(), 1));
    CSceneHeadInfo* head = GetBaseSceneManager()->FindScene(3, 1);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(3, head->ListIcon);
    EXPECT_EQ(5000, head->DwellMs);
    EXPECT_EQ(L"Scene3", std::wstring(head->GetName()));
    EXPECT_EQ(L"Scene3", std::wstring(m_host.GetQuickSceneText(2)));
}

TEST_F(SceneManagerDialog, RefusedSaveAddsNothing)
{
    m_device->Misbehave("SAVE", emulator::Misbehaviour().Error(3), 1);
    Run(SCENE_DLG_SAVE, [&](DialogDriver& driver) {
        driver.Press(IDOK);
        WaitFor([&] { return !m_host.Results().empty(); }, 20000);
        ::Sleep(1500);  // the worker closes the wait box and reports
    });
    EXPECT_EQ((std::vector<std::wstring>{L"Error! less storage, scene saving failed!"}), m_host.Results());
    EXPECT_TRUE(Requests("WSCN").empty());
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Numbers(GetBaseSceneManager(), 1));
}

TEST_F(SceneManagerDialog, SaveChecksNumberAndNameFirst)
{
    struct Row {
        const wchar_t* number;
        const wchar_t* name;
        int answer;              // to a Yes/No box
        const wchar_t* message;  // the last box
    } const rows[] = {
        {L"0", L"A", 0, L"Scene ID should between 1 and 128"},
        {L"129", L"A", 0, L"Scene ID should between 1 and 128"},
        {L"5", L"", 0, L"Please input scene name"},
        {L"5", L"ABCDEFGHI", 0, L"scene name length oversized!"},
        {L"2", L"ABCDEFGH", IDNO, L"Scene ID being used, overwrite it?"},
    };
    std::vector<std::wstring> last;
    Run(SCENE_DLG_SAVE, [&](DialogDriver& driver) {
        for (const Row& row : rows) {
            if (row.answer != 0)
                m_boxes.QueueAnswer(row.answer);
            driver.SetText(IDC_SCENE_NUMBER, row.number);
            driver.SetText(IDC_SCENE_SAVE_NAME, row.name);
            driver.Click(IDOK);
            std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
            last.push_back(boxes.empty() ? L"" : std::wstring(boxes.back().text));
        }
    });
    ASSERT_EQ(std::size(rows), last.size());
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].message, last[i]) << i;
    EXPECT_TRUE(Requests("SAVE").empty());
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Numbers(GetBaseSceneManager(), 1));
}

// A number field that holds no number saves nothing: the exchange's
// message is the only one, and the previous number is not saved in its
// place. A number out of range is read as typed: the exchange's range
// message, then the dialog's own refusal, as for 0 and 129.
TEST_F(SceneManagerDialog, ANumberFieldWithoutANumberSavesNothing)
{
    struct Row {
        const wchar_t* number;
        std::vector<std::wstring> boxes;
    } const rows[] = {
        {L"", {L"Please enter an integer."}},
        {L"7x", {L"Please enter an integer."}},
        {L"99999", {L"Please enter an integer between 1 and 128.", L"Scene ID should between 1 and 128"}},
    };
    std::vector<std::vector<std::wstring>> shown;
    Run(SCENE_DLG_SAVE, [&](DialogDriver& driver) {
        for (const Row& row : rows) {
            const size_t before = m_boxes.Count();
            driver.SetText(IDC_SCENE_NUMBER, row.number);
            driver.SetText(IDC_SCENE_SAVE_NAME, L"Lobby");
            driver.Click(IDOK);
            std::vector<std::wstring> texts;
            const std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
            for (size_t i = before; i < boxes.size(); ++i)
                texts.push_back(std::wstring(boxes[i].text));
            shown.push_back(texts);
        }
    });
    ASSERT_EQ(std::size(rows), shown.size());
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].boxes, shown[i]) << i;
    EXPECT_TRUE(Requests("SAVE").empty()) << Joined("SAVE");
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Numbers(GetBaseSceneManager(), 1));
}

// A refresh stops at the first over-long name: the rows before it take
// their changes (sent, in memory, on their quick-scene buttons), nothing is
// saved; a later refresh sends only what still differs.
TEST_F(SceneManagerDialog, ManageModeRefreshStopsAtAnOverLongNameKeepingTheRowsBefore)
{
    Run(SCENE_DLG_MANAGE, [&](DialogDriver& driver) {
        HWND list = driver.Item(IDC_SCENE_LIST);
        LVITEMW item{};
        wchar_t longName[] = L"Far too long";
        wchar_t shortName[] = L"Lobby";
        item.iSubItem = 1;
        item.pszText = shortName;
        ::SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
        item.pszText = longName;
        ::SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item));
        ::Sleep(200);
        testsupport::SaveScreenshot(driver.Handle(), "scene_dialog_manage");
        EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(driver.Handle()));
        driver.Click(IDOK);  // stops at row 2's name
        EXPECT_EQ(std::vector<std::string>{"WSCN"}, [&] {
            std::vector<std::string> words;
            for (const std::string& frame : Requests("WSCN"))
                words.push_back(frame.find("WSCN,1B,4,\"5\"Lobby>") != std::string::npos ? "WSCN" : frame);
            return words;
        }());
        EXPECT_EQ(L"Lobby", std::wstring(GetBaseSceneManager()->FindScene(1, 1)->GetName()));
        EXPECT_EQ(L"Lobby", std::wstring(m_host.GetQuickSceneText(0)));
        CBaseSceneManager reread;
        reread.Load(ScenePath().c_str(), TRUE);
        ASSERT_NE(nullptr, reread.FindScene(1, 1));
        EXPECT_EQ(L"Old", std::wstring(reread.FindScene(1, 1)->GetName())) << "nothing saved";
        item.pszText = shortName;
        ::SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item));
        driver.Click(IDOK);
    });
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"scene name length oversized!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(L"Scene management", std::wstring(m_boxes.Boxes()[0].caption));
    // The second refresh sent the name still new; the quick-scene buttons
    // follow the rows that hold their numbers.
    std::string names = Joined("WSCN");
    EXPECT_NE(std::string::npos, names.find("WSCN,1B,4,\"5\"Lobby>")) << names;
    EXPECT_NE(std::string::npos, names.find("WSCN,4B,4,\"5\"Lobby>")) << names;
    EXPECT_EQ(2u, Requests("WSCN").size());
    EXPECT_EQ(L"Lobby", std::wstring(GetBaseSceneManager()->FindScene(1, 1)->GetName()));
    EXPECT_EQ(L"Old", std::wstring(m_host.GetQuickSceneText(1)));
    EXPECT_EQ(L"场景3", std::wstring(m_host.GetQuickSceneText(2)));
    EXPECT_EQ(L"场景10", std::wstring(m_host.GetQuickSceneText(9)));
}

TEST_F(SceneManagerDialog, ResavedSceneKeepsItsNewNameInTheFileAtOnce)
{
    Run(SCENE_DLG_SAVE, [&](DialogDriver& driver) {
        driver.SetText(IDC_SCENE_NUMBER, L"2");
        driver.SetText(IDC_SCENE_SAVE_NAME, L"New");
        driver.Press(IDOK);  // the overwrite question takes Yes
        WaitFor([&] { return Requests("WSCN").size() == 1; }, 20000);
        ::Sleep(300);
    });
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Scene ID being used, overwrite it?", std::wstring(m_boxes.Boxes()[0].text));
    CBaseSceneManager reread;
    reread.Load(ScenePath().c_str(), TRUE);
    ASSERT_NE(nullptr, reread.FindScene(2, 1));
    EXPECT_EQ(L"New", std::wstring(reread.FindScene(2, 1)->GetName()));
    EXPECT_EQ((std::vector<int>{1, 2, 4}), Numbers(GetBaseSceneManager(), 1));
}
