// Tests of the scene stores: the record bytes, the scrambled file, ordered
// insertion, hostile files, atomic saves (an injected write failure, a
// writer killed mid-save), and the wall and matrix scene calls against the
// emulator (a call the processor refuses leaving the wall as shown).
#include "app/FileScrambling.h"
#include "app/AtomicSave.h"
#include "tests/scenes/scene_fixture.h"

#include <cstring>
#include <random>

using namespace scenetest;
using apptest::Exists;
using apptest::ReadBytes;
using apptest::WriteBytes;

namespace {

int32_t IntAt(const std::string& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::string Plain(std::string bytes)
{
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    UnscrambleBuffer(data, data, bytes.size());
    return bytes;
}

std::string Scrambled(std::string bytes)
{
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    ScrambleBuffer(data, data, bytes.size());
    return bytes;
}

std::string RecordBytes(int number, int group, const char* name)
{
    SceneRecord record;
    record.SceneNo = number;
    record.Group = group;
    record.DwellMs = 5000;
    std::strncpy(record.Name, name, sizeof record.Name - 1);
    std::string bytes(kSceneRecordSize, '\0');
    size_t position = 0;
    PackSceneRecord(record, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), &position);
    return bytes;
}

} // namespace

TEST(SceneRecordTest, GoldenBytesAndShortBuffers)
{
    CSceneHeadInfo head;
    head.SceneNo = 3;
    head.ListIcon = 4;
    head.ButtonIcon = 5;
    head.Group = 1;
    head.Shortcut = 1;
    head.DwellMs = 5000;
    head.TimeLeftMs = -2;
    head.SetName(L"Lobby");
    uint8_t buffer[200] = {};
    int position = 10;
    ASSERT_EQ(156, head.WriteRecord(buffer, 200, &position));
    EXPECT_EQ(166, position);
    const uint8_t golden[28] = {3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                0x88, 0x13, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(buffer + 10, golden, 28));
    EXPECT_EQ(0, std::memcmp(buffer + 38, "Lobby\0", 6));
    EXPECT_EQ(0, buffer[10 + 155]);

    // No room for a whole record: -1, nothing moves.
    EXPECT_EQ(-1, head.WriteRecord(buffer, 200, &position));
    EXPECT_EQ(166, position);
    CSceneHeadInfo back;
    position = 10;
    ASSERT_EQ(156, back.ReadRecord(buffer, 166, &position));
    EXPECT_EQ(166, position);
    EXPECT_EQ(-2, back.TimeLeftMs);
    EXPECT_EQ(CString(L"Lobby"), back.GetName());
    position = 11;
    EXPECT_EQ(-1, back.ReadRecord(buffer, 166, &position));
    EXPECT_EQ(11, position);
}

TEST(SceneRecordTest, NamesAreCutAtCharacterBoundaries)
{
    // 64 two-byte characters do not fit 127 bytes: 63 whole ones do.
    std::wstring chinese(64, L'\x4E2D');
    EXPECT_EQ(126, AnsiNameCut(chinese.c_str(), 936, 127).GetLength());
    std::wstring mixed = L"a" + chinese;
    CStringA cut = AnsiNameCut(mixed.c_str(), 936, 127);
    EXPECT_EQ(127, cut.GetLength());
    EXPECT_EQ(0xD6, static_cast<uint8_t>(cut[125]));  // the last character is whole
    EXPECT_EQ(127, AnsiNameCut(std::wstring(300, L'x').c_str(), 936, 127).GetLength());

    CSceneHeadInfo head;
    std::memset(head.Name, 'z', sizeof head.Name);
    head.SetName(std::wstring(300, L'x').c_str());
    EXPECT_EQ(127u, strnlen(head.Name, 128));
    EXPECT_EQ(0, head.Name[127]);
}

TEST(SceneRecordTest, CopyFromLeavesTheGroup)
{
    CSceneHeadInfo a, b;
    a.SceneNo = 9;
    a.Group = 4;
    a.DwellMs = 7000;
    a.SetName(L"Copy");
    b.Group = 2;
    b.CopyFrom(a);
    EXPECT_EQ(9, b.SceneNo);
    EXPECT_EQ(7000, b.DwellMs);
    EXPECT_EQ(2, b.Group);
    EXPECT_EQ(CString(L"Copy"), b.GetName());
}

TEST_F(SceneTest, AddSceneKeepsOrderAndWritesTheScrambledFile)
{
    m_sceneView.curWall = 1;  // wall 2 shown
    CBaseSceneManager* store = GetBaseSceneManager();
    for (int n : {7, 3, 5})
        store->AddScene(Head(n, L"S", 5000, 1));
    std::string bytes = ReadBytes(ScenePath());
    ASSERT_EQ(468u, bytes.size());
    EXPECT_NE(bytes, Plain(bytes));  // stored scrambled
    std::string plain = Plain(bytes);
    EXPECT_EQ(3, IntAt(plain, 0));
    EXPECT_EQ(1, IntAt(plain, 12));
    EXPECT_EQ(5, IntAt(plain, 156));
    EXPECT_EQ(7, IntAt(plain, 312));

    // A second 5 is refused, the group stays, the file is still written.
    CSceneHeadInfo* duplicate = Head(5, L"again", 5000, 1);
    DeleteFileW(ScenePath().c_str());
    EXPECT_EQ(-1, store->AddScene(duplicate));
    delete duplicate;
    EXPECT_EQ(468u, ReadBytes(ScenePath()).size());
    EXPECT_EQ(-1, store->AddScene(nullptr));

    store->Reload();
    EXPECT_EQ((std::vector<int>{3, 5, 7}), Numbers(store, 1));
    EXPECT_EQ(0, store->GetSceneCount(0));
    EXPECT_EQ(3, store->GetCurWallSceneCount());
    EXPECT_EQ(1, store->GetFreeSceneNumber());
    EXPECT_EQ(1, store->FindCurWallSceneIndex(5));
    EXPECT_EQ(-1, store->GetSceneCount(7));
    EXPECT_EQ(0, store->GetSceneCount(20));  // the first group
}

TEST_F(SceneTest, HostileFiles)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    // Missing file: empty, 0, and Reload writes nothing.
    EXPECT_FALSE(store->Load(nullptr, TRUE));
    store->Reload();
    EXPECT_FALSE(Exists(ScenePath()));

    // A record with group 6 and one with -1 are dropped, those around them load.
    std::string file = RecordBytes(1, 0, "one") + RecordBytes(2, 6, "six") + RecordBytes(3, -1, "neg") +
                       RecordBytes(4, 5, "four");
    WriteBytes(ScenePath(), Scrambled(file));
    ASSERT_TRUE(store->Load(nullptr, TRUE));
    EXPECT_EQ((std::vector<int>{1}), Numbers(store, 0));
    EXPECT_EQ((std::vector<int>{4}), Numbers(store, 5));
    EXPECT_EQ(CString(L"four"), store->GetSceneAt(0, 5)->GetName());

    // 300 bytes: one header, the tail ignored.
    WriteBytes(ScenePath(), Scrambled(RecordBytes(9, 2, "nine") + std::string(144, '\x7F')));
    ASSERT_TRUE(store->Load(nullptr, TRUE));
    EXPECT_EQ((std::vector<int>{9}), Numbers(store, 2));

    // A name without its NUL is read as at most 128 bytes.
    std::string unterminated = RecordBytes(4, 0, "");
    std::memset(unterminated.data() + 28, 'Q', 128);
    WriteBytes(ScenePath(), Scrambled(unterminated));
    ASSERT_TRUE(store->Load(nullptr, TRUE));
    EXPECT_EQ(128, store->GetSceneAt(0, 0)->GetName().GetLength());

    // A zero-length file: six empty groups and 1.
    WriteBytes(ScenePath(), "");
    EXPECT_TRUE(store->Load(nullptr, TRUE));
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(0, store->GetSceneCount(g));
}

TEST_F(SceneTest, EmptySaveDeleteAndDeviceChange)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    EXPECT_FALSE(store->Save(nullptr, TRUE));
    ASSERT_TRUE(Exists(ScenePath()));
    EXPECT_EQ(0u, ReadBytes(ScenePath()).size());

    store->AddScene(Head(2));
    DeleteFileW(ScenePath().c_str());
    store->DeleteScene(9, TRUE);  // not there: nothing changes, nothing written
    EXPECT_FALSE(Exists(ScenePath()));
    EXPECT_EQ(1, store->GetSceneCount(0));
    store->DeleteScene(2, TRUE);
    EXPECT_EQ(0, store->GetSceneCount(0));
    EXPECT_EQ(0u, ReadBytes(ScenePath()).size());

    CSceneHeadInfo* copy = store->AddSceneCopy(Head(6));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy, store->FindScene(6, 0));
    CSceneHeadInfo original;
    original.SceneNo = 6;
    EXPECT_EQ(nullptr, store->AddSceneCopy(&original));  // refused: the copy is not kept

    SetCurrentDeviceName(L"2-2-0-1");
    EXPECT_TRUE(store->Save(nullptr, TRUE));
    EXPECT_EQ(156u, ReadBytes(ConfigFolder() + L"DeviceInfo\\2-2-0-1\\Scene.tmp").size());
}

TEST_F(SceneTest, FreeSceneNumber)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    store->BeginBatch();
    for (int n : {1, 2, 4})
        store->AddScene(Head(n));
    EXPECT_EQ(3, store->GetFreeSceneNumber());
    for (int n = 1; n <= 128; ++n) {
        CSceneHeadInfo* head = Head(n);
        if (store->AddScene(head) < 0)
            delete head;
    }
    EXPECT_EQ(1, store->GetFreeSceneNumber());
    store->ClearAll();
}

TEST_F(SceneTest, AFailedSaveKeepsThePreviousFile)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    store->AddScene(Head(1));
    store->AddScene(Head(2));
    const std::string before = ReadBytes(ScenePath());
    ASSERT_EQ(312u, before.size());

    // The temporary file is held open by someone else: the write fails.
    HANDLE blocker = CreateFileW(TemporaryPathBeside(ScenePath().c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, blocker);
    store->AddScene(Head(3));
    CloseHandle(blocker);
    DeleteFileW(TemporaryPathBeside(ScenePath().c_str()));
    EXPECT_EQ(before, ReadBytes(ScenePath()));
    EXPECT_EQ(3, store->GetSceneCount(0));  // the groups in memory keep the new scene
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(CString(L"Error, Failed in creating scene file!"), m_boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), m_boxes.Boxes()[0].type & 0xF);

    // A folder in the file's place cannot be replaced: the same message.
    DeleteFileW(ScenePath().c_str());
    CreateDirectoryW(ScenePath().c_str(), nullptr);
    EXPECT_FALSE(store->Save(nullptr, TRUE));
    EXPECT_EQ(2u, m_boxes.Count());
    RemoveDirectoryW(ScenePath().c_str());
}

// The writer the next test kills: saves two different stores in turn, for ever.
TEST_F(SceneTest, DISABLED_SaveLoopChild)
{
    wchar_t target[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"SCENE_SAVE_TARGET", target, MAX_PATH), 0u);
    CBaseSceneManager* store = GetBaseSceneManager();
    for (int n = 1; n <= 100; ++n)
        store->AddScene(Head(n, L"first"));
    for (int round = 0;; ++round) {
        for (int i = 0; i < 100; ++i)
            store->GetSceneAt(i, 0)->DwellMs = round % 2 ? 1000 : 2000;
        store->Save(target, TRUE);
    }
}

TEST_F(SceneTest, KillingAWriterNeverLeavesADamagedFile)
{
    const std::wstring target = DeviceFolder() + L"Killed.tmp";
    CBaseSceneManager* store = GetBaseSceneManager();
    for (int n = 1; n <= 100; ++n)
        store->AddScene(Head(n, L"first"));
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        for (int i = 0; i < 100; ++i)
            store->GetSceneAt(i, 0)->DwellMs = v ? 1000 : 2000;
        ASSERT_TRUE(store->Save(target.c_str(), TRUE));
        versions[v] = ReadBytes(target);
    }

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=SceneTest.DISABLED_SaveLoopChild";
    SetEnvironmentVariableW(L"SCENE_SAVE_TARGET", target.c_str());
    std::mt19937 random(20);
    CString lastChild;
    for (int run = 0; run < 12; ++run) {
        STARTUPINFOW startup = {sizeof startup};
        PROCESS_INFORMATION process = {};
        std::vector<wchar_t> line(command.begin(), command.end());
        line.push_back(0);
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process));
        Sleep(300 + random() % 400);
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        std::string now = ReadBytes(target);
        EXPECT_TRUE(now == versions[0] || now == versions[1]) << "run " << run << ": " << now.size() << " bytes";
        lastChild.Format(L"%s.%lx-%lx.tmp", target.c_str(), process.dwProcessId, process.dwThreadId);
    }
    SetEnvironmentVariableW(L"SCENE_SAVE_TARGET", nullptr);

    // What a save killed before its move leaves (kills land there in some
    // rounds only): the next load of the store removes it.
    WriteBytes(lastChild.GetString(), versions[0]);
    ASSERT_TRUE(store->Load(target.c_str(), TRUE));
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((target + L".*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "left behind: " << CStringA(found.cFileName).GetString();
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(SceneTest, MatrixStoreKeepsOneGroup)
{
    CMartixSceneManager* matrix = GetMartixSceneManager();
    std::string file = RecordBytes(2, 3, "two") + RecordBytes(4, 7, "four") + RecordBytes(9, -5, "nine");
    WriteBytes(MatrixPath(), Scrambled(file));
    ASSERT_TRUE(matrix->Load(nullptr, TRUE));
    EXPECT_EQ((std::vector<int>{2, 4, 9}), Numbers(matrix, 0));
    EXPECT_EQ(3, matrix->GetSceneCount(20));
    EXPECT_EQ(3, matrix->GetSceneCount(0));
    EXPECT_EQ(3, matrix->GetCurWallSceneCount());
    EXPECT_EQ(1, matrix->GetFreeSceneNumber());

    // ClearAll does not write: a restart brings the scenes back.
    matrix->ClearAll();
    EXPECT_EQ(0, matrix->GetSceneCount(20));
    EXPECT_EQ(Scrambled(file), ReadBytes(MatrixPath()));
    g_martixSceneManager.Delete();
    matrix = GetMartixSceneManager();
    ASSERT_TRUE(matrix->Load(nullptr, TRUE));

    // Delete by number whatever wall the view shows.
    m_sceneView.curWall = 3;
    matrix->DeleteScene(4, TRUE);
    EXPECT_EQ((std::vector<int>{2, 9}), Numbers(matrix, 20));
    std::string plain = Plain(ReadBytes(MatrixPath()));
    ASSERT_EQ(312u, plain.size());
    EXPECT_EQ(9, IntAt(plain, 156));
    EXPECT_EQ(-5, IntAt(plain, 156 + 12));  // the group field is kept as it was
    EXPECT_EQ(2, matrix->AddScene(Head(12)));
    EXPECT_EQ(1, matrix->AddScene(Head(5)));
    EXPECT_EQ((std::vector<int>{2, 5, 9, 12}), Numbers(matrix, 20));
    EXPECT_FALSE(Exists(ScenePath()));  // the wall store's file is untouched
}

TEST_F(SceneTest, WallSceneCall)
{
    Connect(walltest::kWallDevice + std::string("wall B 2x2 screen=960x540 outputs=5,6,7,8\nfeature 256 2\n"));
    StoreEmulatorScene(1, 5, 3);
    m_device->ClearLog();
    CBaseSceneManager* store = GetBaseSceneManager();
    ASSERT_EQ(1, store->CallScene(5, 1));
    std::vector<std::string> words;
    for (const emulator::LoggedFrame& frame : m_device->Frames())
        if (frame.kind == emulator::LoggedFrame::Request && frame.word != "RICT")
            words.push_back(frame.bytes);
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{words[0], words[1], words[2], words[3]}),
              (std::vector<std::string>{"<GFNS,256>", "<CALL,5B>", "<GWNN,5B>", "<GWNM,5B,1,3>"}));
    EXPECT_EQ(3, m_page->GetWindowCount(1));
    EXPECT_EQ(0, m_page->GetWindowCount(0));

    // An error reply to "CALL" leaves the wall as it was.
    m_device->Misbehave("CALL", emulator::Misbehaviour().Error(2));
    m_device->Modify([](emulator::DeviceState& state) { state.features[256] = 1; });
    EXPECT_EQ(0, store->CallScene(5, 1));
    EXPECT_EQ(3, m_page->GetWindowCount(1));
    EXPECT_EQ(0, store->CallScene(5, 6));
}

// A call the processor refuses leaves its wall as it was, so the model
// keeps the windows it shows: a scene it no longer holds (paged firmware
// answers the call with 0 and reads back an empty scene) and an error
// reply alike. An accepted call still rebuilds the wall.
TEST_F(SceneTest, ARefusedCallLeavesTheWallItShows)
{
    Connect(walltest::kWallDevice + std::string("wall B 2x2 screen=960x540 outputs=5,6,7,8\nfeature 256 2\n"));
    StoreEmulatorScene(1, 5, 3);
    StoreEmulatorScene(1, 6, 1);
    CBaseSceneManager* store = GetBaseSceneManager();
    ASSERT_EQ(1, store->CallScene(5, 1));
    const std::vector<std::string> shown = WallWindows(1);
    ASSERT_EQ(3u, shown.size());

    struct Case {
        const char* what;
        int scene;
        bool errorReply;
    } cases[] = {{"a scene the processor no longer holds", 9, false}, {"an error reply", 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.errorReply)
            m_device->Misbehave("CALL", emulator::Misbehaviour().Error(2));
        m_device->ClearLog();
        EXPECT_EQ(0, store->CallScene(c.scene, 1));
        EXPECT_EQ("<CALL," + std::to_string(c.scene) + "B>", Requests("CALL").at(0));
        EXPECT_EQ(3u, m_device->State().walls[1].windows.size());
        EXPECT_EQ(shown, WallWindows(1));
    }

    ASSERT_EQ(1, store->CallScene(6, 1));
    EXPECT_EQ(1u, WallWindows(1).size());
}

TEST_F(SceneTest, MatrixSceneCallSendsTheRouting)
{
    CMartixSceneManager* matrix = GetMartixSceneManager();
    EXPECT_EQ(0, matrix->CallScene(0));  // no link
    EXPECT_TRUE(m_sceneView.Deliveries().empty());

    Connect(walltest::kWallDevice);
    m_device->Modify([](emulator::DeviceState& state) {
        state.scenes[{20, 3}].routes = {{1, 2}, {2, 4}};
    });
    ASSERT_EQ(1, matrix->CallScene(3));
    std::vector<ViewDelivery> deliveries = m_sceneView.Deliveries();
    ASSERT_EQ(1u, deliveries.size());
    EXPECT_EQ(0x41Bu, deliveries[0].message);
    // The routing: the number of outputs, then the input on each output.
    ASSERT_EQ(9u, deliveries[0].values.size());
    EXPECT_EQ(8, deliveries[0].values[0]);
    EXPECT_EQ(2, deliveries[0].values[1]);
    EXPECT_EQ(4, deliveries[0].values[2]);
    EXPECT_EQ(1u, Requests("CALL").size());
    EXPECT_EQ("<CALL,3N>", Requests("CALL")[0]);
}

TEST_F(SceneTest, ReadAllWallWindowsHandsEachWallToTheView)
{
    Connect(walltest::kWallDevice + std::string("feature 256 2\nwindow A id=1 rect=0,0,479,269 source=1\n"
                                                "window C id=2 rect=0,0,479,269 source=2\n"));
    ASSERT_EQ(1, GetBaseSceneManager()->ReadAllWallWindows());
    std::vector<ViewDelivery> deliveries = m_sceneView.Deliveries();
    ASSERT_EQ(6u, deliveries.size());
    EXPECT_EQ(0x40Cu, deliveries[0].message);
    EXPECT_EQ(0x854u, deliveries[5].message);
    EXPECT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_EQ(1, m_page->GetWindowCount(2));
    std::vector<std::string> calls = Requests("CALL");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("<CALL,0A>", calls[0]);
}
