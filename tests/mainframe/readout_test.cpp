// Tests of the device read-out against the emulator, with the real main
// window and wall view: stage 1's words in their order, its wait-box texts,
// the end of the stage (link-check flag and timer), the failures that end it
// early, the wall layouts handed to the view, and the manager singletons'
// creation rules.
#include "app/OrvantaDoc.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <mutex>

namespace {

// The frame's read-out windows, with every wait-box text written down.
class RecordingWindows : public CReadoutWindows {
public:
    explicit RecordingWindows(CReadoutWindows* frame) : m_frame(frame) {}

    BOOL ShowWaitMessage(BOOL show, const CString& text) override
    {
        Note(show ? L"show " + text : CString(L"close"));
        return m_frame->ShowWaitMessage(show, text);
    }
    void ShowWaitResult(const CString& text) override
    {
        Note(L"report " + text);
        m_frame->ShowWaitResult(text);
    }
    void RunOnWindowThread(const std::function<void()>& call) override { m_frame->RunOnWindowThread(call); }
    void FillSourceTree() override { m_frame->FillSourceTree(); }
    void RefreshOutputTree() override { m_frame->RefreshOutputTree(); }
    void SetSyncMode(int mode) override { m_frame->SetSyncMode(mode); }
    void ArmLinkCheck() override { m_frame->ArmLinkCheck(); }
    HWND GetSourceTreeHandle() override { return m_frame->GetSourceTreeHandle(); }

    std::vector<CString> Texts()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_texts;
    }

private:
    void Note(const CString& text)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_texts.push_back(text);
    }

    CReadoutWindows* m_frame;
    std::mutex m_lock;
    std::vector<CString> m_texts;
};

// The request's word and, for "GCMG" and "GFNS", its first value
// ("GCMG,176").
std::string WordOf(const std::string& frame)
{
    size_t start = frame.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    if (start == std::string::npos || frame.size() < start + 4)
        return frame;
    // An address ("1X,GETR") comes first: the word follows the comma.
    size_t comma = frame.find(',');
    if (comma != std::string::npos && comma < start)
        start = frame.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", comma);
    std::string word = frame.substr(start, 4);
    if (word == "GCMG" || word == "GFNS") {
        size_t end = frame.find_first_of(",>", start + 5);
        if (frame.size() > start + 5 && frame[start + 4] == ',')
            word += frame.substr(start + 4, end - start - 4);
    }
    return word;
}

class ReadoutTest : public frametest::FrameTest {
protected:
    ReadoutTest() : FrameTest("OrvantaReadout.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        CInitialManager::pauseScale = 0.02;
        GetInitialManager()->CreateManagers();
        // The full "wall2x2": three walls, windows, scenes, a routing.
        m_device.Modify([](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice("wall2x2", state);
        });
    }

    void TearDown() override
    {
        CloseFrame();
        CInitialManager::pauseScale = 1.0;
        FrameTest::TearDown();
    }

    CMainFrame* Open()
    {
        OpenFrame();
        m_recorder = std::make_unique<RecordingWindows>(GetReadoutWindows());
        SetReadoutWindows(m_recorder.get());
        return GetMainFrame();
    }

    // Stage 1 from start to its end message, on this (the window's) thread.
    void RunStage1()
    {
        m_device.ClearLog();
        ASSERT_TRUE(GetInitialManager()->Start());
        testsupport::PumpFor(50);
    }

    std::vector<std::string> Words() const
    {
        std::vector<std::string> words;
        for (const std::string& frame : m_device.Requests())
            words.push_back(WordOf(frame));
        return words;
    }

    static size_t First(const std::vector<std::string>& words, const std::string& word)
    {
        return static_cast<size_t>(std::find(words.begin(), words.end(), word) - words.begin());
    }

    static bool Contains(const std::vector<std::string>& words, const std::string& word)
    {
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    static std::string Joined(const std::vector<std::string>& words)
    {
        std::string all;
        for (const std::string& word : words)
            all += word + " ";
        return all;
    }

    std::unique_ptr<RecordingWindows> m_recorder;
};

TEST_F(ReadoutTest, StageOneReadsInItsOrderAndArmsTheLinkCheck)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    RunStage1();

    std::vector<std::string> words = Words();
    // The order of the steps: synchronisation, cards, record cards, wall
    // ports, matrix ports, the six layouts, the matrix routing, the windows
    // of the walls, 3D-sync ports, subtitles, background images, wall flags.
    const std::vector<std::string> order = {"GYNC", "GBMG", "RSMG", "GMNN", "GCMG,176", "GCMG,160", "RCN1",
                                            "GOPS", "GACT", "RCN2", "RCN3", "RCN4", "RCN5", "RCN6", "CALL",
                                            "GSYN", "GFNS,769", "GFNS,771", "GFNS,784", "RRPE"};
    size_t previous = 0;
    for (const std::string& word : order) {
        size_t at = First(words, word);
        ASSERT_LT(at, words.size()) << word << " missing from: " << Joined(words);
        EXPECT_GE(at, previous) << word << " out of order in: " << Joined(words);
        previous = at;
    }
    // Wall 1's four screens, each asked once for its output.
    EXPECT_EQ(4 + 2 + 2, std::count(words.begin(), words.end(), "GOPS"));
    // The routing is read before the windows of the walls (scene 0 of wall A).
    EXPECT_LT(First(words, "CALL"), First(words, "GSYN"));

    // The end of the stage: 3, the link-check flag and its timer.
    EXPECT_EQ(3, GetInitialManager()->GetStage());
    EXPECT_TRUE(GetInitialManager()->GetLinkCheck());
    EXPECT_TRUE(TimerArmed(frame, TIMER_LINK_CHECK));

    // The wait box's texts, in order.
    std::vector<CString> texts = m_recorder->Texts();
    std::vector<CString> expected = {L"show Ready", L"show Start to initialize the port information",
                                     L"show Start to initialize", L"report Initialization done", L"close",
                                     L"close"};
    EXPECT_EQ(expected, texts);

    // What the view got: wall 1's 2 x 2 layout with its windows, wall 2's
    // 1 x 2 layout.
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(2, view->layouts[0].columns);
    EXPECT_EQ(2, view->layouts[0].rows);
    EXPECT_EQ(2, view->layouts[1].columns);
    EXPECT_EQ(1, view->layouts[1].rows);
    EXPECT_EQ(4, view->page.GetScreenCount(0));
    EXPECT_EQ(2, view->page.GetScreenCount(1));
    EXPECT_EQ(3, view->page.GetWindowCount(0));
    ASSERT_EQ(4u, GetInitialManager()->GetWall1Screens().size());
    EXPECT_EQ(3, GetInitialManager()->GetWall1Screens()[2].outputPort);
    EXPECT_GT(GetInputManager()->GetCount(), 0);
    testsupport::SaveScreenshot(frame->m_hWnd, "readout_stage1");
}

// A failing card inventory or wall input list ends the stage at once: one
// failure text, no later step, and no link check armed on a first connection.
TEST_F(ReadoutTest, FailedStepsEndStageOneWithTheirText)
{
    struct Case {
        const char* failing;
        const wchar_t* text;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"GBMG", L"report Initialization failed, quit the process",
         {"GCMG,176", "GCMG,160", "RCN1", "CALL", "GSYN", "RRPE"}},
        {"GCMG", L"report Port Initialization failed, quit the process", {"GCMG,160", "RCN1", "CALL", "RRPE"}},
    };
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        GetInitialManager()->SetLinkCheck(FALSE);
        size_t seen = m_recorder->Texts().size();
        m_device.Misbehave(c.failing, emulator::Misbehaviour().Error(1), 0);
        RunStage1();
        m_device.ClearMisbehaviour();
        std::vector<std::string> words = Words();
        for (const std::string& word : c.absent)
            EXPECT_FALSE(Contains(words, word)) << word << " in: " << Joined(words);
        std::vector<CString> texts = m_recorder->Texts();
        std::vector<CString> reports;
        for (size_t i = seen; i < texts.size(); ++i)
            if (texts[i].Left(7) == L"report ")
                reports.push_back(texts[i]);
        EXPECT_EQ(std::vector<CString>{c.text}, reports);
        EXPECT_EQ(3, GetInitialManager()->GetStage());
        EXPECT_FALSE(TimerArmed(frame, TIMER_LINK_CHECK));
    }
}

TEST_F(ReadoutTest, WithoutALinkNothingStarts)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(GetInitialManager()->Start());
    EXPECT_FALSE(GetInitialManager()->StartStage(TRUE));
    EXPECT_TRUE(m_recorder->Texts().empty());
}

// A processor without an active area ("RTNS") leaves every wall's area off
// and zero; one with an area gets it at the view's scale.
TEST_F(ReadoutTest, ActiveAreasFollowTheProcessor)
{
    m_device.Modify([](emulator::DeviceState& state) { state.walls[0].activeArea = {100, 50, 1899, 1049}; });
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    GetInitialManager()->ReadWallLayout();
    EXPECT_TRUE(view->IsActiveAreaOn(0));
    EXPECT_EQ(CRect(100, 50, 1900, 1050), view->activeArea[0]);
    EXPECT_FALSE(view->IsActiveAreaOn(1));

    m_device.Misbehave("GACT", emulator::Misbehaviour().NotSupported(), 0);
    GetInitialManager()->ReadWallLayout();
    for (int wall = 0; wall < 6; ++wall) {
        EXPECT_FALSE(view->IsActiveAreaOn(wall)) << wall;
        EXPECT_EQ(CRect(0, 0, 0, 0), view->activeArea[wall]) << wall;
        EXPECT_EQ(CRect(0, 0, 0, 0), view->activeAreaView[wall]) << wall;
    }
}

// Wall 1 in mode 3 asks each screen for its resolution code; a wall 1 the
// processor does not describe ends with no screens.
TEST_F(ReadoutTest, WallOneLayoutByMode)
{
    m_device.Modify([](emulator::DeviceState& state) { state.walls[0].layout.mode = 3; });
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    m_device.ClearLog();
    GetInitialManager()->ReadWall1Layout();
    std::vector<std::string> words = Words();
    EXPECT_EQ(4, std::count(words.begin(), words.end(), "RRTN")) << Joined(words);
    EXPECT_EQ(3, view->layouts[0].mode);
    EXPECT_EQ(4, view->page.GetScreenCount(0));

    m_device.Modify([](emulator::DeviceState& state) {
        state.walls[0] = emulator::Wall{};
    });
    m_device.ClearLog();
    GetInitialManager()->ReadWall1Layout();
    words = Words();
    EXPECT_FALSE(Contains(words, "GOPS")) << Joined(words);
    EXPECT_FALSE(Contains(words, "RRTN")) << Joined(words);
    EXPECT_EQ(0, view->page.GetScreenCount(0));
    EXPECT_EQ(0, view->layouts[0].columns);
    EXPECT_TRUE(GetInitialManager()->GetWall1Screens().empty());
}

// Creating the managers keeps an existing one as it is.
TEST_F(ReadoutTest, CreateManagersKeepsWhatExists)
{
    GetInputManager()->RemoveAllPorts();
    GetInitialManager()->CreateManagers();
    EXPECT_EQ(0, GetInputManager()->GetCount());
    g_inputManager.Delete();
    GetInitialManager()->CreateManagers();
    EXPECT_EQ(24, GetInputManager()->GetCount());
}

} // namespace
