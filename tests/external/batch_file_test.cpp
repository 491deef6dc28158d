// batch_file_test.cpp: batch command files — the line grammar (commands,
// comments, delays, loop counts, argument texts), the pass count, and the
// worker against the emulated processor through a real TCP link: what is
// sent, how far apart, what is logged, and what an unusable line does.
#include "external/BatchFileGrammar.h"
#include "external/ShellBatchJob.h"
#include "tests/link/link_fixture.h"
#include "tests/support/process_memory.h"

#include <chrono>
#include <fstream>
#include <mutex>

namespace {

using batchfile::ReadLine;

struct Parsed {
    std::vector<std::wstring> commands;
    int loopCount = 0;
};

Parsed ReadLines(std::initializer_list<const wchar_t*> lines)
{
    Parsed parsed;
    for (const wchar_t* line : lines)
        ReadLine(line, parsed.commands, parsed.loopCount);
    return parsed;
}

TEST(BatchFileGrammar, LinesGiveCommandsDelaysAndLoopCounts)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> commands;
        int loopCount;
    };
    const Case cases[] = {
        {L"<abcd,1>", {L"<ABCD,1>"}, 0},
        {L"  x<abc>tail<def>", {L"<ABC>"}, 0},
        {L"<abc> // a note", {L"<ABC>"}, 0},
        {L"// <abc>", {}, 0},
        {L"<abc//def>", {L""}, 0},           // the comment cuts the command
        {L"<abc", {L""}, 0},                 // no ">": an empty command
        {L"x>y<abc", {L""}, 0},              // ">" before "<"
        {L"delay(300) <abc>", {L"<ABC>"}, 0},  // a command line sets no pause
        {L"<a> loop(4)", {L"<A>"}, 0},
        {L"delay(500)", {L"delay500"}, 0},
        {L"DELAY(200)", {L"delay200"}, 0},
        {L"Loop(1)", {}, 1},
        {L"loop(2)", {}, 2},
        {L"loop(-3)", {}, -3},
        {L"loop( 7x)", {}, 7},
        {L"loop()", {}, 0},
        {L"loop(5) delay(100)", {}, 5},      // loop wins, nothing else
        {L"myloopy(9)", {}, 9},              // a keyword inside a word
        {L"delay 40)", {L"delaydelay 40"}, 0},  // no "(": from the line's start
        {L"delay)40(", {L"delay"}, 0},       // ")" before "("
        {L"delay(abc)", {L"delayabc"}, 0},
        {L"", {}, 0},
        {L"hello", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        Parsed parsed = ReadLines({c.line});
        EXPECT_EQ(parsed.commands, c.commands);
        EXPECT_EQ(parsed.loopCount, c.loopCount);
    }
}

TEST(BatchFileGrammar, TheLastLoopLineWinsWhereverItStands)
{
    Parsed parsed = ReadLines({L"loop(5)", L"<a>", L"loop(2)", L"<b>"});
    EXPECT_EQ(parsed.commands, (std::vector<std::wstring>{L"<A>", L"<B>"}));
    EXPECT_EQ(parsed.loopCount, 2);
}

TEST(BatchFileGrammar, DelaysDecimalsAndPasses)
{
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delay500"), 500);
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delay"), 0);
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delayabc"), 0);
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delay 12delay3"), 123);  // every "delay" is removed
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delaydelay 40"), 40);
    EXPECT_EQ(batchfile::DelayMilliseconds(L"delay-200"), 0);        // no negative pause
    EXPECT_EQ(batchfile::ReadDecimal(L"  -42z"), -42);
    EXPECT_EQ(batchfile::ReadDecimal(L"+8"), 8);
    EXPECT_EQ(batchfile::ReadDecimal(L"99999999999"), INT_MAX);
    EXPECT_EQ(batchfile::ReadDecimal(L"-99999999999"), INT_MIN);
    EXPECT_EQ(batchfile::PassCount(0), 1);
    EXPECT_EQ(batchfile::PassCount(2), 3);
    EXPECT_EQ(batchfile::PassCount(-1), batchfile::kEndless);
    EXPECT_EQ(batchfile::PassCount(-3), 0);
    EXPECT_EQ(batchfile::PassCount(INT_MAX), INT_MAX);
}

// The worker against the emulator, with the arrival time of every frame.
class BatchRunTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        m_device.SetObserver([this](const emulator::LoggedFrame&) {
            std::lock_guard<std::mutex> hold(m_timesLock);
            m_times.push_back(std::chrono::steady_clock::now());
        });
    }

    std::wstring WriteFile(const char* text)
    {
        std::wstring path = m_root + L"batch.txt";
        std::ofstream(path.c_str(), std::ios::binary) << text;
        return path;
    }

    // Reads the file into a job and runs the worker to its end on this
    // thread (it sends the finish notice to no window).
    std::shared_ptr<CShellBatchJob> Run(const char* text)
    {
        auto job = std::make_shared<CShellBatchJob>();
        EXPECT_TRUE(job->ReadFile(WriteFile(text).c_str()));
        job->SetRunning(true);
        ShellBatchThread(new ShellBatchRun{job, job->m_commands, job->m_loopCount, nullptr});
        return job;
    }

    static int CountLines(const std::string& log, const std::string& part)
    {
        int count = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++count;
        return count;
    }

    std::mutex m_timesLock;
    std::vector<std::chrono::steady_clock::time_point> m_times;
};

TEST_F(BatchRunTest, CommandDelayAndLoopRunThreePassesLogged)
{
    ConnectTcp();
    m_device.ClearLog();
    Run("<abcd,1>\ndelay(500)\nloop(2)\n");
    EXPECT_EQ(Requests(), (std::vector<std::string>(3, "<ABCD,1>")));
    std::lock_guard<std::mutex> hold(m_timesLock);
    ASSERT_EQ(m_times.size(), 3u);
    for (size_t i = 1; i < m_times.size(); ++i) {
        auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(m_times[i] - m_times[i - 1]).count();
        EXPECT_GE(gap, 480);
        EXPECT_LT(gap, 1500);
    }
    std::string log = LogText();
    EXPECT_EQ(CountLines(log, "] <ABCD,1>"), 3) << log;
    EXPECT_EQ(CountLines(log, "] <ABCD,"), 6) << log;  // three requests, three replies
    EXPECT_EQ(1, LinkState.load());
}

TEST_F(BatchRunTest, NegativeLoopCountsSendNothing)
{
    ConnectTcp();
    m_device.ClearLog();
    Run("<abcd,1>\nloop(-3)\n");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(BatchRunTest, AnUnclosedCommandSendsNothingAndKeepsTheLink)
{
    ConnectTcp();
    m_device.ClearLog();
    auto started = std::chrono::steady_clock::now();
    Run("<abc\n<efgh>\n");
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<EFGH>"}));
    EXPECT_EQ(1, LinkState.load());
    EXPECT_TRUE(Manager()->GetNetworkLink().IsOpen());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(BatchRunTest, WithoutALinkCommandsAreLoggedNotSent)
{
    ASSERT_TRUE(m_device.Listen(m_address));
    Run("<abcd,1>\n");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(CountLines(LogText(), "] <ABCD,1>"), 1);
}

TEST_F(BatchRunTest, AStoppedEndlessRunEndsAndAStoppedCountedRunFinishesItsPass)
{
    ConnectTcp();
    m_device.ClearLog();
    // Endless over an empty list: the stop still ends the worker.
    auto empty = std::make_shared<CShellBatchJob>();
    empty->m_loopCount = -1;
    empty->SetRunning(true);
    std::thread endless(ShellBatchThread, new ShellBatchRun{empty, {}, -1, nullptr});
    ::Sleep(50);
    empty->SetRunning(false);
    endless.join();

    // A counted run stopped in its first pass still sends that whole pass.
    auto job = std::make_shared<CShellBatchJob>();
    ASSERT_TRUE(job->ReadFile(WriteFile("<a1>\ndelay(300)\n<a2>\nloop(4)\n").c_str()));
    job->SetRunning(true);
    std::thread counted(ShellBatchThread, new ShellBatchRun{job, job->m_commands, job->m_loopCount, nullptr});
    ASSERT_TRUE(m_device.WaitForRequests(1, 5000));
    job->SetRunning(false);
    counted.join();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<A1>", "<A2>"}));
}

// One 50 MB line once cost 9 s and 400 MB: a line is read up to the cap,
// the rest of it skipped, and the lines after it are read as before.
TEST_F(BatchRunTest, AnOverlongLineIsCutAndTheNextLinesAreRead)
{
    std::string text = "<" + std::string(50 * 1024 * 1024, 'a') + ">\n<b>\n<" + std::string(kMaxBatchLineLength - 2, 'c') + ">\nloop(2)\n";
    std::wstring path = WriteFile(text.c_str());
    CShellBatchJob job;
    bool read = false;
    size_t growth = testsupport::MemoryGrowthDuring([&] { read = job.ReadFile(path.c_str()); });
    EXPECT_TRUE(read);
    EXPECT_LE(growth, 20 * testsupport::kMegabyte);
    ASSERT_EQ(3u, job.m_commands.size());
    EXPECT_EQ(L"", job.m_commands[0]);  // cut before its ">": sends nothing, as an unclosed command
    EXPECT_EQ(L"<B>", job.m_commands[1]);
    EXPECT_EQ(kMaxBatchLineLength, job.m_commands[2].size());  // a line of the cap is whole
    EXPECT_EQ(2, job.m_loopCount);
}

TEST_F(BatchRunTest, ASecondFileAppendsItsEntries)
{
    CShellBatchJob job;
    ASSERT_TRUE(job.ReadFile(WriteFile("<a>\nloop(3)\n").c_str()));
    ASSERT_TRUE(job.ReadFile(WriteFile("<b>\ndelay(5)\n").c_str()));
    EXPECT_EQ(job.m_commands, (std::vector<std::wstring>{L"<A>", L"<B>", L"delay5"}));
    EXPECT_EQ(job.m_loopCount, 3);
    CString error;
    EXPECT_FALSE(job.ReadFile((m_root + L"missing.txt").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
}

} // namespace
