// Tests of the scene methods against the emulated processor: calls, paged
// and block read-back, paged and block saves, names, a whole round trip
// through the window commands, a paged read that no other thread's
// command can split, and window counts beyond the working lists.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

constexpr UINT kFixed = 22530;
constexpr int kWallA = 0, kWallB = 1, kMatrix = 20;

// Window i of a test scene: on input (i % 8) + 1, layer i + 1, a rectangle
// that moves with i, contents i to i + 4.
emulator::Window TestWindow(int i)
{
    emulator::Window w;
    w.id = i + 1;
    w.source = static_cast<uint32_t>(i % 8 + 1);
    w.layer = i + 1;
    w.left = i * 10;
    w.top = i * 5;
    w.right = i * 10 + 99;
    w.bottom = i * 5 + 49;
    for (int k = 0; k < 5; ++k)
        w.contents[static_cast<size_t>(k)] = i + k;
    return w;
}

// The nine values the read-back gives for a window.
std::vector<int> Record(const emulator::Window& w)
{
    return {1, w.id, static_cast<int>(w.source), w.layer, w.value, w.left, w.top, w.right, w.bottom};
}

// A call that hands out what it read: the result, then count and values.
struct Read {
    int result = kUntouched;
    int count = kUntouched;
    std::vector<int> values;
    std::vector<int> contents;
};

Read CallAndRead(M& m, int scene, int group, int readOnly, int contentsFlag = 0)
{
    Read read;
    int* values = nullptr;
    int* contents = nullptr;
    read.result = m.CallScene(kFixed, 1, scene, values, read.count, contents, 1, readOnly, group, 0, contentsFlag);
    if (values)
        read.values.assign(values, values + read.count);
    if (contents)
        read.contents.assign(contents, contents + (read.count / 9) * 5);
    delete[] values;
    delete[] contents;
    return read;
}

class SceneCommands : public CommandSetTest {
protected:
    void StoreScene(int group, int number, int windows)
    {
        m_device.Modify([&](emulator::DeviceState& s) {
            emulator::Scene& scene = s.scenes[{group, number}];
            scene.windows.clear();
            for (int i = 0; i < windows; ++i)
                scene.windows.push_back(TestWindow(i));
        });
    }
    void PagedFirmware(bool paged)
    {
        m_device.Modify([&](emulator::DeviceState& s) { s.features[256] = paged ? 2 : 0; });
    }
};

TEST_F(SceneCommands, EveryMethodFrameResultAndOuts)
{
    ConnectTcp();
    StoreScene(kWallA, 5, 2);
    const std::vector<MethodRow> rows = {
        {"GWNN", "",
         [](M& m) {
             int count = kUntouched;
             int r = m.GetWindowNames(kFixed, 1, kWallA, 5, count);
             return Outcome{r, count};
         },
         {"<GWNN,5A>"}, {0, 2}},
        {"GWNN failed", "<GWNN,RTER,1>",
         [](M& m) {
             int count = kUntouched;
             int r = m.GetWindowNames(kFixed, 1, kWallA, 5, count);
             return Outcome{r, count};
         },
         {"<GWNN,5A>"}, {-1, kUntouched}},
        {"GWNN outside the walls sends no id", "<GWNN,0,4>",
         [](M& m) {
             int count = kUntouched;
             int r = m.GetWindowNames(kFixed, 1, kMatrix, 5, count);
             return Outcome{r, count};
         },
         {"<GWNN,>"}, {0, 4}},
        {"SWNN", "", [](M& m) { return Outcome{m.SetWindowNames(kFixed, 1, 6, kWallB, 33)}; }, {"<SWNN,6B,33>"},
         {0}},
        {"SWNN failed", "<SWNN,RTER,2>", [](M& m) { return Outcome{m.SetWindowNames(kFixed, 1, 6, kWallB, 33)}; },
         {"<SWNN,6B,33>"}, {-1}},
        {"SAVE", "", [](M& m) { return Outcome{m.SaveSceneNumber(kFixed, 1, 7, kWallB)}; }, {"<SAVE,7B>"}, {0}},
        {"SAVE of the matrix", "", [](M& m) { return Outcome{m.SaveSceneNumber(kFixed, 1, 3, kMatrix)}; },
         {"<SAVE,3N>"}, {0}},
        {"SAVE of a group with no letter sends no scene text", "",
         [](M& m) { return Outcome{m.SaveSceneNumber(kFixed, 1, 7, 6)}; }, {"<SAVE,>"}, {0x10001}},
        {"RSCN of a group with no letter sends no scene text", "",
         [](M& m) {
             CString name;
             return Outcome{m.ReadSceneName(kFixed, 1, 7, -1, name) == -1};
         },
         {"<RSCN>"}, {0}},
        {"SAVE error code passed on", "<SAVE,RTER,9>",
         [](M& m) { return Outcome{m.SaveSceneNumber(kFixed, 1, 7, kWallB)}; }, {"<SAVE,7B>"}, {0x10001}},
        {"SAVE RTNS", "<SAVE,RTNS>", [](M& m) { return Outcome{m.SaveSceneNumber(kFixed, 1, 7, kWallB)}; },
         {"<SAVE,7B>"}, {-1}},
        {"WSCN", "", [](M& m) { return Outcome{m.WriteSceneName(kFixed, 1, 5, kWallA, 4, L"Lobby")}; },
         {"<WSCN,5A,4,\"5\"Lobby>"}, {0}},
        {"RSCN", "",
         [](M& m) {
             CString name = L"?";
             int r = m.ReadSceneName(kFixed, 1, 5, kWallA, name);
             return Outcome{r, name == L"Lobby"};
         },
         {"<RSCN,5A>"}, {0, 1}},
        {"RSCN without a name", "",
         [](M& m) {
             CString name = L"?";
             int r = m.ReadSceneName(kFixed, 1, 6, kWallA, name);
             return Outcome{r, name.IsEmpty()};
         },
         {"<RSCN,6A>"}, {0x10000, 1}},
        {"RSCN error reply carries no name", "<RSCN,RTER,1>",
         [](M& m) {
             CString name = L"?";
             int r = m.ReadSceneName(kFixed, 1, 5, kWallA, name);
             return Outcome{r, name.IsEmpty()};
         },
         {"<RSCN,5A>"}, {0x10000, 1}},
        {"CALL query, read-only", "",
         [](M& m) {
             int* values = nullptr;
             int count = kUntouched;
             int r = m.CallSceneReadNames(kFixed, 1, 5, values, count, 1, 1, kWallA, 1);
             Outcome o{r, count, values ? values[0] : kUntouched};
             delete[] values;
             return o;
         },
         {"<CALL,5A,1>"}, {0, kUntouched, 1}},
        {"CALL query of an empty slot", "",
         [](M& m) {
             int* values = nullptr;
             int count = kUntouched;
             int r = m.CallSceneReadNames(kFixed, 1, 9, values, count, 1, 0, kWallA, 1);
             Outcome o{r, values ? values[0] : kUntouched};
             delete[] values;
             return o;
         },
         {"<CALL,9A>"}, {0, 0}},
        {"CALL query failed", "<CALL,RTER,1>",
         [](M& m) {
             int* values = nullptr;
             int count = kUntouched;
             int r = m.CallSceneReadNames(kFixed, 1, 5, values, count, 1, 1, kWallA, 1);
             return Outcome{r, values == nullptr};
         },
         {"<CALL,5A,1>"}, {-1, 1}},
    };
    RunRows(rows);
}

TEST_F(SceneCommands, PagedReadOf33WindowsAsksTwoPages)
{
    ConnectTcp();
    StoreScene(kWallA, 5, 33);
    Read read = CallAndRead(*Manager(), 5, kWallA, 1);
    EXPECT_EQ((std::vector<std::string>{"<GFNS,256>", "<GWNN,5A>", "<GWNM,5A,1,32>", "<GWNM,5A,33,1>"}),
              Requests());
    ASSERT_EQ(0, read.result);
    ASSERT_EQ(33 * 9, read.count);
    std::vector<int> expected;
    for (int i = 0; i < 33; ++i)
        for (int value : Record(TestWindow(i)))
            expected.push_back(value);
    EXPECT_EQ(expected, read.values);
}

TEST_F(SceneCommands, PagedReadEdgeCases)
{
    ConnectTcp();
    StoreScene(kWallA, 5, 33);
    StoreScene(kWallA, 8, 0);

    // A page that comes back shorter than asked ends the call; nothing is handed out.
    m_device.Misbehave("GWNM", Misbehaviour().Reply("<GWNM,5A,1,31>"));
    Read shortPage = CallAndRead(*Manager(), 5, kWallA, 1);
    EXPECT_EQ(0x10000, shortPage.result);
    EXPECT_EQ(kUntouched, shortPage.count);
    EXPECT_TRUE(shortPage.values.empty());

    // A failed window count ends it too.
    m_device.Misbehave("GWNN", Misbehaviour().Error(1));
    EXPECT_EQ(0x10000, CallAndRead(*Manager(), 5, kWallA, 1).result);

    // A failed page is a link failure.
    m_device.Misbehave("GWNM", Misbehaviour().Error(1));
    EXPECT_EQ(-1, CallAndRead(*Manager(), 5, kWallA, 1).result);

    // A stored scene without windows: one value 0.
    Read empty = CallAndRead(*Manager(), 8, kWallA, 1);
    EXPECT_EQ(0, empty.result);
    EXPECT_EQ(1, empty.count);
    EXPECT_EQ(std::vector<int>{0}, empty.values);

    // Not read-only: the scene is called first, then read back; the wall
    // now shows it.
    m_device.ClearLog();
    Read called = CallAndRead(*Manager(), 5, kWallA, 0);
    EXPECT_EQ(0, called.result);
    std::vector<std::string> frames = Requests();
    ASSERT_EQ(5u, frames.size());
    EXPECT_EQ("<CALL,5A>", frames[1]);
    EXPECT_EQ(33u, m_device.State().walls[0].windows.size());
}

// The backup takes window i's contents at 5 x i: a contents page whose
// count is right but which carries fewer windows (or a window page cut in
// a record) must not hand out a shorter contents array.
TEST_F(SceneCommands, ContentsPagesMustCoverEveryWindow)
{
    ConnectTcp();
    StoreScene(kWallA, 6, 3);
    const char* const shortPages[][2] = {
        {"GWCT", "<GWCT,6A,1,3,1A,0,1,2,3,4>"},                         // one window's contents of three
        {"GWCT", "<GWCT,6A,1,3,1A,0,1,2,3,4,2A,1,2,3,4,5,3A,2,3>"},     // the last window cut
        {"GWNM", "<GWNM,6A,1,3,1,1A,1,1,0,0,0,99,49,1,2A,2,2,0>"},      // a window record cut
    };
    for (const auto& reply : shortPages) {
        SCOPED_TRACE(reply[1]);
        m_device.Misbehave(reply[0], Misbehaviour().Reply(reply[1]));
        int* values = nullptr;
        int* contents = nullptr;
        int count = kUntouched;
        int result = Manager()->CallScene(kFixed, 1, 6, values, count, contents, 1, 1, kWallA, 0, 1);
        EXPECT_EQ(0x10000, result);
        EXPECT_EQ(nullptr, contents);
        EXPECT_EQ(nullptr, values);
        delete[] values;
        delete[] contents;
    }
    // Whole pages still read.
    Read whole = CallAndRead(*Manager(), 6, kWallA, 1, 1);
    ASSERT_EQ(0, whole.result);
    EXPECT_EQ(3 * 9, whole.count);
    EXPECT_EQ(3u * 5, whole.contents.size());
}

// A scene's values fit two lists of 8192 (910 windows): a count beyond
// them ends the call before any page is asked, and pages that carry more
// than their windows cannot grow the lists past it either.
TEST_F(SceneCommands, WindowCountBeyondTheListsEndsTheCall)
{
    ConnectTcp();
    StoreScene(kWallA, 5, 910);
    Read largest = CallAndRead(*Manager(), 5, kWallA, 1);
    ASSERT_EQ(0, largest.result);
    EXPECT_EQ(910 * 9, largest.count);

    for (const char* count : {"911", "2147483647"}) {
        SCOPED_TRACE(count);
        m_device.ClearLog();
        m_device.Misbehave("GWNN", Misbehaviour().Reply(std::string("<GWNN,5A,") + count + ">"));
        Read read = CallAndRead(*Manager(), 5, kWallA, 0);
        ASSERT_EQ(0x10000, read.result);
        EXPECT_EQ(kUntouched, read.count);
        for (const std::string& frame : Requests())
            EXPECT_EQ(std::string::npos, frame.find("GWNM")) << frame;
    }

    // Three pages of 32 windows, each answered with 3000 values.
    std::string page = "<GWNM,5A,1,32";
    for (int i = 0; i < 3000; ++i)
        page += ",1";
    page += ">";
    m_device.Misbehave("GWNN", Misbehaviour().Reply("<GWNN,5A,96>"));
    m_device.Misbehave("GWNM", Misbehaviour().Reply(page), 3);
    Read overfull = CallAndRead(*Manager(), 5, kWallA, 1);
    m_device.ClearMisbehaviour();
    EXPECT_EQ(0x10000, overfull.result);
    EXPECT_TRUE(overfull.values.empty());
}

TEST_F(SceneCommands, OlderFirmwareAnswersInOneBlock)
{
    ConnectTcp();
    PagedFirmware(false);
    StoreScene(kWallB, 4, 2);
    Read read = CallAndRead(*Manager(), 4, kWallB, 1);
    EXPECT_EQ((std::vector<std::string>{"<GFNS,256>", "<CALL,4B,1>"}), Requests());
    ASSERT_EQ(0, read.result);
    std::vector<int> expected = Record(TestWindow(0));
    for (int value : Record(TestWindow(1)))
        expected.push_back(value);
    EXPECT_EQ(expected, read.values);  // the window ids "1B", "2B" as 1, 2

    // The matrix scenes keep a field as it comes (less a trailing letter):
    // "3A" reaches the method as 65539.
    m_device.ClearLog();
    m_device.Misbehave("CALL", Misbehaviour().Reply("<CALL,2N,5,3A,6,4.1,7,12>"));
    Read matrix = CallAndRead(*Manager(), 2, kMatrix, 0);
    EXPECT_EQ((std::vector<std::string>{"<CALL,2N>"}), Requests());
    EXPECT_EQ((std::vector<int>{5, 65539, 6, 0x10004, 7, 12}), matrix.values);
}

TEST_F(SceneCommands, PagedSaveOf33WindowsStoresThemAll)
{
    ConnectTcp();
    std::vector<SaveSceneInfo> records(33);
    std::vector<SaveSceneInfo*> windows;
    for (int i = 0; i < 33; ++i) {
        emulator::Window w = TestWindow(i);
        records[static_cast<size_t>(i)] = SaveSceneInfo{7, w.id, static_cast<int32_t>(w.source), w.layer, 0, w.left,
                                                       w.top, w.right, w.bottom, {i, i + 1, i + 2, i + 3, i + 4}};
        windows.push_back(&records[static_cast<size_t>(i)]);
    }
    records[32].source = 0x20005;  // input 5, part 2
    ASSERT_EQ(0, Manager()->SaveScene(kFixed, 1, kWallB, windows));

    std::vector<std::string> frames = Requests();
    ASSERT_EQ(6u, frames.size());
    EXPECT_EQ("<GFNS,256>", frames[0]);
    EXPECT_EQ("<SWNN,7B,33>", frames[1]);
    EXPECT_EQ(0u, frames[2].rfind("<SWNM,7B,1,32,1,1B,1,1,0,0,0,99,49,1,2B,", 0));
    EXPECT_EQ(0u, frames[3].rfind("<SWCT,7B,1,32,1B,0,1,2,3,4,2B,1,2,3,4,5,", 0));
    EXPECT_EQ("<SWNM,7B,33,1,1,33B,131077,33,0,320,160,419,209>", frames[4]);
    EXPECT_EQ("<SWCT,7B,33,1,33B,32,33,34,35,36>", frames[5]);

    // The processor holds the 33 windows, and hands them back with their contents.
    emulator::DeviceState state = m_device.State();
    ASSERT_EQ(1u, state.scenes.count({kWallB, 7}));
    const std::vector<emulator::Window>& stored = state.scenes.at({kWallB, 7}).windows;
    ASSERT_EQ(33u, stored.size());
    EXPECT_EQ(0x20005u, stored[32].source);
    EXPECT_EQ(419, stored[32].right);
    EXPECT_EQ(36, stored[32].contents[4]);

    Read back = CallAndRead(*Manager(), 7, kWallB, 1, 1);
    ASSERT_EQ(0, back.result);
    ASSERT_EQ(33 * 9, back.count);
    EXPECT_EQ(0x20005, back.values[32 * 9 + 2]);
    ASSERT_EQ(33u * 5, back.contents.size());
    EXPECT_EQ((std::vector<int>{32, 33, 34, 35, 36}), std::vector<int>(back.contents.end() - 5, back.contents.end()));
}

TEST_F(SceneCommands, SaveEdgeCases)
{
    ConnectTcp();
    // Older firmware: one "SAVE" with every window.
    PagedFirmware(false);
    SaveSceneInfo first{3, 1, 5, 1, 0, 0, 0, 959, 539, {}};
    SaveSceneInfo second{3, 2, 0x20006, 2, 0, 960, 0, 1919, 539, {}};
    ASSERT_EQ(0, Manager()->SaveScene(kFixed, 1, kWallB, {&first, &second}));
    EXPECT_EQ((std::vector<std::string>{"<GFNS,256>", "<SAVE,3B,1,1,1B,5,1,0,0,0,959,539,1,2B,131078,2,0,960,0,1919,539>"}),
              Requests());
    EXPECT_EQ(2u, m_device.State().scenes.at({kWallB, 3}).windows.size());

    // An empty list names no scene: nothing is sent.
    m_device.ClearLog();
    EXPECT_EQ(-1, Manager()->SaveScene(kFixed, 1, kWallB, {}));
    EXPECT_TRUE(Requests().empty());

    // Paged: a refused announcement ends the save before any page.
    PagedFirmware(true);
    m_device.Misbehave("SWNN", Misbehaviour().Error(2));
    EXPECT_EQ(0x10000, Manager()->SaveScene(kFixed, 1, kWallB, {&first}));
    // A refused page ends it with -1.
    m_device.ClearLog();
    m_device.Misbehave("SWNM", Misbehaviour().Error(2));
    EXPECT_EQ(-1, Manager()->SaveScene(kFixed, 1, kWallB, {&first}));
    EXPECT_EQ((std::vector<std::string>{"<GFNS,256>", "<SWNN,3B,1>", "<SWNM,3B,1,1,1,1B,5,1,0,0,0,959,539>"}),
              Requests());
}

// Three windows opened through the window commands, saved as scene 7 of
// wall 2, shut, and called again: the read-back brings them back.
TEST_F(SceneCommands, RoundTripThroughTheWindowCommands)
{
    ConnectTcp();
    M& m = *Manager();
    ASSERT_EQ(0, m.OpenWindow(kFixed, 1, 1, 3, 0, 0, 0, 959, 539, kWallB));
    ASSERT_EQ(0, m.OpenWindow(kFixed, 1, 2, 0x20005, 0, 960, 0, 1919, 539, kWallB));
    ASSERT_EQ(0, m.OpenWindow(kFixed, 1, 3, 7, 0, 100, 600, 1099, 1079, kWallB));
    ASSERT_EQ(0, m.SaveSceneNumber(kFixed, 1, 7, kWallB));
    for (int window = 1; window <= 3; ++window)
        ASSERT_EQ(0, m.CloseWindow(kFixed, 1, window, kWallB));
    EXPECT_TRUE(m_device.State().walls[kWallB].windows.empty());

    m_device.ClearLog();
    Read read = CallAndRead(m, 7, kWallB, 0);
    ASSERT_EQ(0, read.result);
    EXPECT_EQ((std::vector<std::string>{"<GFNS,256>", "<CALL,7B>", "<GWNN,7B>", "<GWNM,7B,1,3>"}), Requests());
    EXPECT_EQ((std::vector<int>{1, 1, 3,       1, 0, 0,   0,   959,  539,   //
                                1, 2, 0x20005, 2, 0, 960, 0,   1919, 539,   //
                                1, 3, 7,       3, 0, 100, 600, 1099, 1079}),
              read.values);
    EXPECT_EQ(3u, m_device.State().walls[kWallB].windows.size());
}

// While one thread reads a scene page by page, another thread's commands
// wait: none lands between the read's exchanges.
TEST_F(SceneCommands, PagedReadIsNeverSplitByAnotherThread)
{
    ConnectTcp();
    StoreScene(kWallA, 5, 33);
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::thread other([&] {
        while (!done.load()) {
            Manager()->GetDeviceStatus(kFixed, 1);
            ++calls;
        }
    });
    // At least five paged reads, and on until the other thread has had the
    // link between them: under load it may not get its turn in the first five.
    int paged = 0;
    const int callsBefore = calls.load();
    while (paged < 5 || (calls.load() - callsBefore < 2 && paged < 200)) {
        EXPECT_EQ(0, CallAndRead(*Manager(), 5, kWallA, 1).result);
        ++paged;
    }
    done = true;
    other.join();

    const std::vector<std::string> read = {"<GFNS,256>", "<GWNN,5A>", "<GWNM,5A,1,32>", "<GWNM,5A,33,1>"};
    std::vector<std::string> frames = Requests();
    int reads = 0, others = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == "<GSTA>") {
            ++others;
            continue;
        }
        ASSERT_EQ(read[0], frames[i]) << "at frame " << i;
        ASSERT_LE(i + read.size(), frames.size());
        EXPECT_EQ(read, std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(i),
                                                 frames.begin() + static_cast<std::ptrdiff_t>(i + read.size())));
        i += read.size() - 1;
        ++reads;
    }
    EXPECT_EQ(paged, reads);
    EXPECT_GT(others, 0);
    EXPECT_TRUE(m_device.Violations().empty());
}

} // namespace
