// Tests of the device read-out against the emulator, with the real main
// window and wall view: stage 1's words in their order, its wait-box texts,
// the end of the stage (link-check flag and timer), the failures that end it
// early, the wall layouts handed to the view, and the manager singletons'
// creation rules; the dialogs' transfers behind the wait box and the switch
// page's exchanges off the window's thread, with the window answering
// throughout; an auto-refresh that waits for the stage's end; a processor
// that trickles noise into a step (the read-out ends with its box, and a
// close meanwhile takes the window off the screen at once); six walls of 64
// windows rebuilt, and cleared and rebuilt again, while the window answers;
// the read-out with every reply in two segments, over TCP and UDP; a
// processor answering every count with 2^31 - 1 (the read-out ends as
// promptly as a normal one, memory flat); the ribbon's states right as the
// read-out ends.
#include "app/OrvantaDoc.h"
#include "app/TransferStage.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "mainframe/CommandRules.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "overlays/DlgInputLogo.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "startup/InitialManager.h"
#include "link/DeviceSocket.h"
#include "media/RecordCardCtrl.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/answer_probe.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/process_memory.h"
#include "tests/support/screenshot.h"
#include "tests/support/work_timeout.h"
#include "tools/emulator/DeviceDescription.h"
#include "device/Timing.h"
#include "wall/GridView.h"
#include "wall/LayoutDialogMath.h"
#include "wall/SpliceApply.h"
#include "wall/VideoBackgroundWnd.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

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
    void PostToWindowThread(std::function<void()> call) override { m_frame->PostToWindowThread(std::move(call)); }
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

    // The emulator as one of its presets, connected, and the frame open.
    CMainFrame* OpenWithPreset(const char* preset)
    {
        m_device.Modify([preset](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice(preset, state);
        });
        ConnectTcp();
        return Open();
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
    // In the view: at the wall model's scale (the drawn width over the wall
    // width), not 1024/1024, and shifted by the wall's origin.
    int numerator = 0, denominator = 0;
    GetWallScale(numerator, denominator);
    EXPECT_EQ(view->page.GetDrawRect().Width(), numerator);
    EXPECT_NE(numerator, denominator);
    CRect scaled(::MulDiv(100, numerator, denominator), ::MulDiv(50, numerator, denominator),
                 ::MulDiv(1900, numerator, denominator), ::MulDiv(1050, numerator, denominator));
    scaled.OffsetRect(view->GetWallDrawRect().TopLeft());
    EXPECT_EQ(scaled, view->activeAreaView[0]);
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

using Clock = std::chrono::steady_clock;

long long MillisSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The trickle once held each exchange as long as it came (the wait box up
// for minutes, no error): the step's exchange ends at its time-out, and the
// read-out with the link's error box and its failure text within a time-out
// beside a whole read-out,
// whichever step the trickle meets; the window answers throughout.
TEST_F(ReadoutTest, ATrickleOfNoiseEndsTheReadOutWithItsBox)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    std::vector<std::pair<const char*, double>> longest;
    std::vector<std::pair<const char*, long long>> took;
    for (const char* word : {"GYNC", "GBMG", "RCN1"}) {
        SCOPED_TRACE(word);
        if (!Manager()->IsConnected()) {
            ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
        }
        m_device.Misbehave(word, linktest::NoiseTrickle(3000, 8));  // a noise byte every 3 s
        const size_t boxes = m_boxes.Count();
        const size_t texts = m_recorder->Texts().size();
        testsupport::AnswerProbe probe;
        probe.Start(frame->m_hWnd);
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(GetInitialManager()->Start());
        EXPECT_TRUE(testsupport::PumpUntil([] { return !GetInitialManager()->IsStageRunning(); }, 60000));
        const long long ms = MillisSince(start);
        probe.Stop();
        m_device.ClearMisbehaviour();
        std::printf("trickle at %s: read-out ended after %lld ms\n", word, ms);
        EXPECT_GE(ms, static_cast<long long>(CDeviceSocket::kReplyTimeout) - 100);
        took.emplace_back(word, ms);
        ASSERT_EQ(boxes + 1, m_boxes.Count());
        EXPECT_STREQ(linktest::kUnreachableText, m_boxes.Boxes()[boxes].text);
        std::vector<CString> shown = m_recorder->Texts();
        EXPECT_TRUE(std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(texts), shown.end(),
                                [](const CString& text) { return text.Find(L"failed") >= 0; }));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !frame->IsWaitMessageVisible(); }, 2000));
        EXPECT_FALSE(TimerArmed(frame, TIMER_LINK_CHECK));
        longest.emplace_back(word, probe.Longest());
    }
    // An exchange held on the window's thread would hold it for the whole
    // time-out; the window's own work at a stage's start and end took up to
    // 1.6 s on a machine at four times its cores' load.
    for (const auto& [word, ms] : longest)
        EXPECT_LT(ms, CDeviceSocket::kReplyTimeout / 2.0) << "trickle at " << word;
    // Held as long as the trickle came, a read-out took minutes; one time-out
    // ends it now, beside what a whole read-out the processor answers takes
    // on this machine now (twice over: the load changes).
    if (!Manager()->IsConnected()) {
        ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
    }
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(GetInitialManager()->Start());
    EXPECT_TRUE(testsupport::PumpUntil([] { return !GetInitialManager()->IsStageRunning(); }, 60000));
    const long long whole = MillisSince(start);
    for (const auto& [word, ms] : took)
        EXPECT_LT(ms, 2 * (whole + static_cast<long long>(CDeviceSocket::kReplyTimeout)))
            << "trickle at " << word << "; a whole read-out took " << whole << " ms";
}

// WM_CLOSE during the trickle, posted to the wait box or to the main window,
// takes it off the screen before the exchange's end (the reply's time-out
// after the request): half a second before it at the latest. The close is
// posted as soon as the request is on the wire and the window to close
// shows, not after a fixed pause, so a close the suite's heaviest
// neighbours slow (3.5 s seen beside them; 40 ms alone) still has the
// exchange's whole time-out, and one that waits for the exchange misses
// it. The
// main window is destroyed only after its wait box's modal loop has
// returned and the read-out's thread has ended (it once went from under
// both: the box's loop ran on in a deleted window object).
TEST_F(ReadoutTest, WmCloseDuringATrickleClosesTheWindow)
{
    ConnectTcp();
    for (bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow ? "main window" : "wait box");
        if (!Manager()->IsConnected()) {
            ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
        }
        CMainFrame* frame = GetMainFrame() ? GetMainFrame() : Open();
        ASSERT_NE(nullptr, frame);
        m_device.ClearLog();
        m_device.Misbehave("GBMG", linktest::NoiseTrickle(3000, 8));
        std::atomic<HWND> closed{nullptr};
        std::atomic<long long> askedAt{-1}, closedAt{-1};
        const Clock::time_point start = Clock::now();
        std::thread closer([&] {
            // The trickle runs: the card inventory was asked for (its first
            // noise byte goes with no pause), while the window to close is
            // on the screen.
            if (!testsupport::WaitUntil([&] { return Contains(Words(), "GBMG"); }, 10000))
                return;
            askedAt = MillisSince(start);
            if (!testsupport::WaitUntil(
                    [&] { return mainWindow ? ::IsWindowVisible(frame->m_hWnd) != FALSE : frame->IsWaitMessageVisible(); },
                    10000))
                return;
            HWND target = mainWindow ? frame->m_hWnd : frame->GetWaitBox().m_hWnd;
            closed = target;
            closedAt = MillisSince(start);
            ::PostMessageW(target, WM_CLOSE, 0, 0);
        });
        const HWND frameWindow = frame->m_hWnd;
        ASSERT_TRUE(GetInitialManager()->Start());
        EXPECT_TRUE(::IsWindow(frameWindow)) << "destroyed inside its wait box's loop";
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return closed.load() != nullptr && (!::IsWindow(closed) || !::IsWindowVisible(closed)); }, 10000));
        const long long goneAt = MillisSince(start);
        closer.join();
        ASSERT_NE(nullptr, closed.load());
        std::printf("request at %lld ms, WM_CLOSE to the %s at %lld ms, gone at %lld ms\n", askedAt.load(),
                    mainWindow ? "main window" : "wait box", closedAt.load(), goneAt);
        // The exchange ends the reply's time-out after the request went out,
        // a moment before the emulator's log showed it here.
        EXPECT_LT(goneAt - askedAt, static_cast<long long>(CDeviceSocket::kReplyTimeout) - 500);
        EXPECT_TRUE(testsupport::PumpUntil([] { return !GetInitialManager()->IsStageRunning(); }, 12000));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindow(frameWindow) != mainWindow; }, 2000));
        m_device.ClearMisbehaviour();
    }
    // The main window's end posted the quit of this thread's loop: no later
    // modal loop must find it.
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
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

// The frame's wait box shows "text" (polled from another thread); the
// time-out counts the process's work, so a loaded machine does not end the
// wait before the box could show.
bool WaitBoxShows(CMainFrame* frame, const wchar_t* text, DWORD timeoutMs)
{
    return testsupport::WaitUntil(
        [&] { return frame->IsWaitMessageVisible() && frame->GetWaitBox().GetMessageText() == text; }, timeoutMs);
}

// The window answered the probe all along: most answers prompt, and no
// wait near the length of the whole operation (the machine is shared, so a
// slow answer now and then is no fault; the operation on the window's thread
// is). Prompt is within 100 ms beyond what the same window gave, doing
// nothing, on this machine just before ("reference", AnswerProbe::
// IdleAnswers): a loaded machine slows every answer, an exchange on the
// window's thread holds it for the exchange. The window's own work after a
// stage (filling the trees, drawing the switch page) may take a third of a
// stage-1 read-out on a machine the rest of the suite keeps busy; exchanges
// on the window's thread would take nearly all of it.
void ExpectAnsweredThroughout(const std::vector<double>& answers, const std::vector<double>& reference)
{
    ASSERT_GE(answers.size(), 5u);
    const double promptMs = 100 + 4 * testsupport::AnswerProbe::Quantile(reference, 0.9);
    double total = 0, longest = 0;
    size_t prompt = 0;
    for (double answer : answers) {
        total += answer;
        longest = std::max(longest, answer);
        prompt += answer <= promptMs ? 1 : 0;
    }
    const double span = total + 50.0 * static_cast<double>(answers.size());
    EXPECT_GE(static_cast<double>(prompt) / static_cast<double>(answers.size()), 0.8)
        << answers.size() << " asks, prompt within " << promptMs << " ms";
    EXPECT_LT(longest, span / 2) << "over " << span << " ms";
}

TEST_F(ReadoutTest, ALogoUploadRunsBehindTheWaitBoxWhileTheWindowAnswers)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    const std::vector<double> reference = testsupport::AnswerProbe::IdleAnswers(frame->m_hWnd);
    constexpr UINT kPort = 9;
    m_device.Modify([](emulator::DeviceState& state) {
        emulator::InputPort input;
        input.port = kPort;
        state.inputs.push_back(input);
    });
    tagBasePort record{};
    record.portNumber = kPort;
    record.name[0] = u'L';
    record.logoSupported = 1;
    record.signalType = 5;
    GetInputManager()->RemoveAllPorts();
    GetInputManager()->AddPort(record);
    const std::wstring picture = m_root + L"logo512.bmp";
    testsupport::WriteBitmap(picture, 512, 512, [](int x, int y) { return static_cast<uint32_t>(x ^ y); });
    m_device.ClearLog();

    // 2,048 upload frames: the box shows the logo stage's text while they
    // go, the window answers, and the box is gone before the outcome shows.
    testsupport::AnswerProbe probe;
    bool sawText = false, boxGoneAtOutcome = false;
    std::thread user([&] {
        HWND dialog = testsupport::WaitForDialog(CDlgInputLogo::IDD);
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver driver(dialog);
        driver.Click(1400);
        driver.Click(1514);
        probe.Start(frame->m_hWnd);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        sawText = WaitBoxShows(frame, L"Station logo setting in progress ...", 20000);
        EXPECT_TRUE(m_boxes.WaitForCount(1, 60000));
        boxGoneAtOutcome = !frame->IsWaitMessageVisible();
        probe.Stop();
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CDlgInputLogo dialog(frame);
    dialog.SetFileNameChooser([&](CString& path) {
        path = picture.c_str();
        return true;
    });
    dialog.DoModal();
    user.join();
    const std::vector<double> answers = probe.Answers();

    EXPECT_TRUE(sawText);
    EXPECT_TRUE(boxGoneAtOutcome);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"设置台标成功!", m_boxes.Boxes()[0].text);
    const std::vector<std::string> requests = m_device.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(2048, std::count_if(requests.begin(), requests.end(),
                                  [](const std::string& r) { return r.find(",WLGD,") != std::string::npos; }));
    EXPECT_NE(std::string::npos, requests.front().find(",SLGT,"));
    EXPECT_NE(std::string::npos, requests.back().find(",SLGZ,"));
    ExpectAnsweredThroughout(answers, reference);
}

TEST_F(ReadoutTest, ASpliceApplyRunsBehindTheWaitBoxWhileTheWindowAnswers)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    const std::vector<double> reference = testsupport::AnswerProbe::IdleAnswers(frame->m_hWnd);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    SpliceApplyInput input;
    input.wall = view->GetCurWall();
    input.settings.columns = 2;
    input.settings.rows = 1;
    input.settings.timing = FindStandardTiming(1920, 1080, 60);
    input.screens.resize(2);
    BuildSimpleScreens(input.screens.data(), 2, 1, 1920, 1080, 0, 0);
    m_boxes.QueueAnswer(IDYES);
    m_device.ClearLog();
    // A slow processor: the layout's answer takes 3 s, which the window must
    // not wait for.
    m_device.Misbehave("WCN1", emulator::Misbehaviour().Delay(3000));

    testsupport::AnswerProbe probe;
    probe.Start(frame->m_hWnd);
    std::atomic<bool> sawText{false};
    std::thread watcher(
        [&] { sawText = WaitBoxShows(frame, L"Application splicing device in progress ......", 10000); });
    tagSpliceModel applied{};
    EXPECT_EQ(SpliceApplyResult::Applied, ApplySpliceLayout(view->page, input, &applied));
    watcher.join();
    probe.Stop();

    EXPECT_TRUE(sawText);
    EXPECT_FALSE(frame->IsWaitMessageVisible());
    EXPECT_EQ(3840, applied.wallWidth);
    EXPECT_EQ(2, view->page.GetScreenCount(input.wall));
    // The processor's part in its order, the screens after the layout.
    const std::vector<std::string> words = Words();
    const std::vector<std::string> order = {"SACT", "SHUT", "WCN1", "SOPS"};
    size_t previous = 0;
    for (const std::string& word : order) {
        size_t at = First(words, word);
        ASSERT_LT(at, words.size()) << word << " missing from: " << Joined(words);
        EXPECT_GE(at, previous) << word << " out of order in: " << Joined(words);
        previous = at;
    }
    EXPECT_EQ(2, std::count(words.begin(), words.end(), "SOPS"));
    ExpectAnsweredThroughout(probe.Answers(), reference);
    EXPECT_LT(probe.Longest(), 1500 + 4 * testsupport::AnswerProbe::Quantile(reference, 1.0));
}

TEST_F(ReadoutTest, StageOneOfA64PortMatrixLeavesTheWindowAnswering)
{
    CMainFrame* frame = OpenWithPreset("sixwalls64");
    ASSERT_NE(nullptr, frame);
    const std::vector<double> reference = testsupport::AnswerProbe::IdleAnswers(frame->m_hWnd);
    testsupport::AnswerProbe probe;
    probe.Start(frame->m_hWnd);
    RunStage1();
    probe.Stop();

    // The switch page got what the stage's thread read: 64 inputs and 64
    // outputs, each asked for its volume and features, and the channel map.
    EXPECT_EQ(64, GetMatrixInputManager()->GetCount());
    const std::vector<std::string> words = Words();
    EXPECT_EQ(64, std::count(words.begin(), words.end(), "GCHM"));
    ExpectAnsweredThroughout(probe.Answers(), reference);
}

// Reads every wall's window list on a worker, as the read-out does, while
// this thread pumps and the probe asks the frame; 1 when all were read.
int ReadAllWallsWhileProbing(CMainFrame* frame, testsupport::AnswerProbe& probe)
{
    probe.Start(frame->m_hWnd);
    std::atomic<int> read{-1};
    std::thread worker([&] { read = GetBaseSceneManager()->ReadAllWallWindows(); });
    EXPECT_TRUE(testsupport::PumpUntil([&] { return read.load() >= 0; }, 60000));
    probe.Stop();
    worker.join();
    return read.load();
}

bool AllVideoChildrenMade(CGridView* view)
{
    for (int wall = 0; wall < kWallCount; ++wall)
        for (int i = 0; i < view->page.GetWindowCount(wall); ++i)
            if (!view->page.GetWindowAt(i, wall)->videoWnd)
                return false;
    return true;
}

// The last window of the shown wall has its child, with its id and tooltip.
void ExpectLastWindowsTip(CGridView* view)
{
    CDrawWndObj* last = view->page.GetWindowAt(63, view->GetCurWall());
    ASSERT_NE(nullptr, last);
    auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(last->videoWnd));
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(64, video->windowId);
    ASSERT_NE(nullptr, video->toolTip);
    CString tip;
    video->toolTip->GetText(tip, video, 0);
    EXPECT_EQ(0, tip.Find(L"WindowID:64\n")) << tip.GetString();
}

// The view's video children that are not a current window's: visible ones
// (or any at all with "visibleOnly" false).
int StrayVideoChildren(CGridView* view, bool visibleOnly)
{
    std::set<HWND> current;
    for (int wall = 0; wall < kWallCount; ++wall)
        for (int i = 0; i < view->page.GetWindowCount(wall); ++i)
            current.insert(view->page.GetWindowAt(i, wall)->videoWnd);
    int stray = 0;
    for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
        if (video && !current.count(child) && (!visibleOnly || ::IsWindowVisible(child)))
            ++stray;
    }
    return stray;
}

// Six walls of 64 windows each handed to the view as the read-out hands
// them (from a worker): the window keeps answering while the walls are
// rebuilt, since the crops are read on the worker and the windows' children
// come in idle time (each wall held the window's thread for half a second
// or more when the rebuild made them, and asked the crops, itself).
// Afterwards every window has its crop query, its video child and, on the
// shown wall, its tooltip.
TEST_F(ReadoutTest, SixWallsOf64WindowsAreRebuiltWhileTheWindowAnswers)
{
    CMainFrame* frame = OpenWithPreset("sixwalls64x64");
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    m_device.ClearLog();

    testsupport::AnswerProbe probe;
    ASSERT_EQ(1, ReadAllWallsWhileProbing(frame, probe));

    for (int wall = 0; wall < kWallCount; ++wall)
        EXPECT_EQ(64, view->page.GetWindowCount(wall)) << wall;
    const std::vector<std::string> words = Words();
    EXPECT_EQ(6 * 64, std::count(words.begin(), words.end(), "RICT"));
    ASSERT_GE(probe.Answers().size(), 5u);
    EXPECT_LT(probe.Longest(), 250.0) << probe.Answers().size() << " asks";

    ASSERT_TRUE(testsupport::PumpUntil([&] { return AllVideoChildrenMade(view); }, 30000));
    ExpectLastWindowsTip(view);
}

// A second read-out of the same six full walls clears each wall's 64
// windows with their video children (five native windows each) before the
// rebuild: the window keeps answering, no retired child stays visible at
// any moment (nor keeps a window's id or a tooltip), none is left once the
// thread has been idle, and the new windows get children of their own.
TEST_F(ReadoutTest, SixFullWallsAreClearedAndRebuiltWhileTheWindowAnswers)
{
    CMainFrame* frame = OpenWithPreset("sixwalls64x64");
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    testsupport::AnswerProbe first;
    ASSERT_EQ(1, ReadAllWallsWhileProbing(frame, first));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return AllVideoChildrenMade(view); }, 30000));
    std::set<HWND> old;
    for (int wall = 0; wall < kWallCount; ++wall)
        for (int i = 0; i < view->page.GetWindowCount(wall); ++i)
            old.insert(view->page.GetWindowAt(i, wall)->videoWnd);
    ASSERT_EQ(6u * 64u, old.size());

    testsupport::AnswerProbe probe;
    ASSERT_EQ(1, ReadAllWallsWhileProbing(frame, probe));
    EXPECT_EQ(0, StrayVideoChildren(view, true));
    for (HWND child : old) {
        auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
        if (!video)
            continue;  // destroyed already
        EXPECT_EQ(0, video->windowId);
        EXPECT_EQ(nullptr, video->toolTip);
    }
    ASSERT_GE(probe.Answers().size(), 5u);
    EXPECT_LT(probe.Longest(), 250.0) << probe.Answers().size() << " asks";

    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return AllVideoChildrenMade(view) && StrayVideoChildren(view, false) == 0; }, 30000));
    for (HWND child : old)
        EXPECT_FALSE(::IsWindow(child) && CWnd::FromHandlePermanent(child)) << "a retired child outlived its batch";
    for (int wall = 0; wall < kWallCount; ++wall) {
        ASSERT_EQ(64, view->page.GetWindowCount(wall)) << wall;
        for (int i = 0; i < 64; ++i) {
            CDrawWndObj* window = view->page.GetWindowAt(i, wall);
            auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(window->videoWnd));
            ASSERT_NE(nullptr, video) << wall << "/" << i;
            EXPECT_EQ(window->id, video->windowId) << wall << "/" << i;
        }
    }
    ExpectLastWindowsTip(view);
}

// The ribbon's states are right as soon as the read-out has ended, not at
// an idle pass seconds later: the end rebuilds buttons, which show their
// defaults (enabled, unchecked) until something brings them up to date.
// The test's pump runs no idle pass, so only the end itself can.
TEST_F(ReadoutTest, TheRibbonsStatesAreRightAsTheReadOutEnds)
{
    g_baseSceneManager.Delete();  // no scene stored
    CMainFrame* frame = OpenWithPreset("sixwalls64x64");
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(GetInitialManager()->Start());
    // Up to the handling of the stage's end message, and no further.
    ASSERT_TRUE(testsupport::PumpUntil([] { return GetInitialManager()->GetStage() == 3; }, 60000));

    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    CMYToolBar& quick = frame->GetQuickSceneBar();
    int quickScenes = 0;
    for (int i = 0; i < quick.GetCount(); ++i) {
        const UINT id = quick.GetItemID(i);
        if (id < ID_QUICK_SCENE_FIRST || id >= ID_QUICK_SCENE_FIRST + kQuickSceneCount)
            continue;
        ++quickScenes;
        EXPECT_NE(0u, quick.GetButtonStyle(i) & TBBS_DISABLED) << "quick scene " << id - ID_QUICK_SCENE_FIRST + 1;
    }
    EXPECT_EQ(kQuickSceneCount, quickScenes);
    const struct {
        UINT id;
        bool shown;
    } boxes[] = {
        {ID_VIEW_SOURCE_PANE, frame->GetSourcePane().IsVisible() != FALSE},
        {ID_VIEW_QUICK_SCENE, frame->GetQuickSceneBar().IsWindowVisible() != FALSE},
        {ID_VIEW_STATUS_BAR_COMMAND, frame->GetStatusBar().IsVisible() != FALSE},
    };
    for (const auto& box : boxes) {
        CMFCRibbonBaseElement* element = ribbon.FindByID(box.id);
        ASSERT_NE(nullptr, element) << box.id;
        EXPECT_EQ(box.shown, element->IsChecked() != FALSE) << box.id;
    }
    EXPECT_TRUE(boxes[2].shown);
    CMFCRibbonBaseElement* preview = ribbon.FindByID(ID_PREVIEW_WINDOW);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(GetRecordCardCtrl()->cardCount >= 1, preview->IsEnabled() != FALSE);
    CMYToolBar& walls = frame->GetWallScreenBar();
    ASSERT_GE(walls.GetCount(), kWallCount);
    for (int wall = 0; wall < kWallCount; ++wall)
        EXPECT_EQ(0u, walls.GetButtonStyle(wall) & TBBS_HIDDEN) << "wall " << wall + 1;
}

// The refresh timer runs the refresh when it fires, also while a stage runs
// (the link takes the exchanges one after the other): the windows of the
// current wall are read ("GWNN" on this processor's paged protocol) before
// the stage ends.
TEST_F(ReadoutTest, AnAutoRefreshDuringAStageRunsWhenItsTimerFires)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    m_device.ClearLog();
    std::atomic<bool> refreshedDuringStage{false};
    RunTransferStage(kStageBackgroundImages, nullptr, [&] {
        frame->PostMessage(WM_TIMER, TIMER_AUTO_REFRESH, 0);
        const DWORD start = ::GetTickCount();
        while (!Contains(Words(), "GWNN") && ::GetTickCount() - start < 20000)
            ::Sleep(20);
        refreshedDuringStage = Contains(Words(), "GWNN");
        EXPECT_TRUE(GetInitialManager()->IsStageRunning());
    });
    EXPECT_TRUE(refreshedDuringStage) << "the refresh waited for the stage's end: " << Joined(Words());
}

// The read-out with every reply cut in two segments 50 ms apart (as a
// network or a serial-to-Ethernet converter may deliver it), over TCP and
// UDP: the same requests and the same end as with whole replies, and no
// more time than the pauses add — within 1.5 x of the whole-reply time plus
// 50 ms an exchange. A pause between reads once cost a second after each of
// 77 replies of a small device's read-out.
class ReadoutInSegments : public ReadoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadoutInSegments, CostsOnlyTheSegmentsPauses)
{
    const bool udp = GetParam();
    if (udp)
        m_address = emulator::kUdpDeviceAddress;
    ASSERT_TRUE(m_device.Listen(m_address, udp ? emulator::ProcessorEmulator::ListenMode::TcpAndUdp
                                               : emulator::ProcessorEmulator::ListenMode::Tcp))
        << m_device.LastError();
    ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), udp));
    ASSERT_NE(nullptr, Open());

    auto timedStage = [this](std::vector<std::string>& requests) {
        auto start = std::chrono::steady_clock::now();
        RunStage1();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        requests = m_device.Requests();
        EXPECT_EQ(3, GetInitialManager()->GetStage());
        return seconds;
    };
    std::vector<std::string> whole, split;
    const double wholeSeconds = timedStage(whole);
    m_device.SetReplyPacing({2, 50, ""});
    const double splitSeconds = timedStage(split);
    m_device.SetReplyPacing({});

    EXPECT_EQ(whole, split);
    const double limit = 1.5 * (wholeSeconds + 0.05 * static_cast<double>(whole.size()));
    EXPECT_LT(splitSeconds, limit) << whole.size() << " exchanges, " << wholeSeconds << " s whole";
    std::printf("read-out of wall2x2 over %s: %zu exchanges, %.2f s whole, %.2f s in two segments\n",
                udp ? "UDP" : "TCP", whole.size(), wholeSeconds, splitSeconds);
    EXPECT_TRUE(m_device.Violations().empty());
}

// A processor that answers every count with 2^31 - 1 (windows of a scene,
// slots, preview cards and their cells, subtitle items, 3D-sync ports, port
// positions, screens): each count is refused where it enters, so stage 1
// ends about as soon as a normal one, measured in the same run, and memory
// stays flat. Once the scene's window count held the link for hours while
// its lists grew. A count of one word at a time reaches the steps after the
// card inventory, which a wrong slot grid ends. (The preview cards' count
// has its own bound, more than four ends their read with a box; the
// device has none, so their mosaic is not read here.)
TEST_F(ReadoutTest, CountsOfTwoToTheThirtyOneEndStageOnePromptly)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    auto timedStage = [this] {
        const Clock::time_point start = Clock::now();
        RunStage1();
        return MillisSince(start);
    };
    timedStage();  // the first read-out makes what later ones reuse
    long long normal = 0;
    const size_t normalGrowth = testsupport::MemoryGrowthDuring([&] { normal = std::max(normal, timedStage()); });
    normal = std::max(normal, timedStage());
    const long long limit = 4 * normal;

    for (const char* word : {"*", "GWNN", "GSYN", "GTLN", "GCMG", "RCN1"}) {
        SCOPED_TRACE(word);
        if (!Manager()->IsConnected()) {
            ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
        }
        m_device.Misbehave(word, emulator::Misbehaviour().Counts(2147483647), 0);
        // Should the read go on past the limit, the processor drops the link,
        // so that the read-out ends and the time tells.
        std::atomic<bool> ended{false};
        std::thread watchdog([&] {
            const Clock::time_point start = Clock::now();
            while (!ended.load() && MillisSince(start) < limit)
                ::Sleep(10);
            if (!ended.load())
                m_device.Misbehave("*", emulator::Misbehaviour().DropConnection(), 0);
        });
        long long took = 0;
        const size_t growth = testsupport::MemoryGrowthDuring([&] { took = timedStage(); });
        ended = true;
        watchdog.join();
        m_device.ClearMisbehaviour();
        std::vector<std::string> words = Words();
        if (std::string(word) != "*")
            EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                    [&](const std::string& asked) { return asked.rfind(word, 0) == 0; }))
                << Joined(words);
        std::printf("counts of 2^31-1 in %s: read-out ended after %lld ms (normal %lld ms), memory grew %zu KB\n",
                    word, took, normal, growth / 1024);
        EXPECT_LT(took, limit);
        EXPECT_LT(growth, normalGrowth + 16 * testsupport::kMegabyte);
        EXPECT_EQ(3, GetInitialManager()->GetStage());
    }
}

INSTANTIATE_TEST_SUITE_P(TcpAndUdp, ReadoutInSegments, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Tcp"; });
