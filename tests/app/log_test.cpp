// Tests of the communication log "rezuvez.log": its path follows the current
// device, the line format, appending, whole lines from many threads, and the
// file it keeps open shared with others.
#include "app/LogManager.h"
#include "tests/app/app_test_environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::AppTest;
using apptest::Exists;
using apptest::ReadBytes;

class Log : public AppTest {};

TEST_F(Log, FollowsTheCurrentDevice)
{
    CLogManager* log = GetLogManager();
    EXPECT_STREQ(SharedLogPath().c_str(), log->GetFilePath());
    log->WriteLog("shared", 6);

    SetCurrentDeviceName(L"10-1-1-20");
    log->FollowCurrentDevice();
    std::wstring devicePath = ConfigFolder() + L"DeviceInfo\\10-1-1-20\\Log\\rezuvez.log";
    EXPECT_STREQ(devicePath.c_str(), log->GetFilePath());
    log->WriteLog("device", 6);

    log->UseDeviceIndependentFile();  // the link closed; the name stays
    EXPECT_STREQ(SharedLogPath().c_str(), log->GetFilePath());
    EXPECT_STREQ(L"10-1-1-20", GetCurrentDeviceName());
    log->WriteLog("shared again", 12);

    EXPECT_EQ("[2031-3-3 9:5:0] shared\r\n[2031-3-3 9:5:0] shared again\r\n", ReadBytes(SharedLogPath()));
    EXPECT_EQ("[2031-3-3 9:5:0] device\r\n", ReadBytes(devicePath));
}

TEST_F(Log, LineFormatAndAppending)
{
    CLogManager* log = GetLogManager();
    apptest::WriteBytes(SharedLogPath(), "old line\r\n");
    log->WriteLog("<1ZCLS,1>", 9);
    log->WriteLog("two\nparts", 9);   // text mode: LF reaches the disk as CR LF
    log->WriteLog("cut\0here", 8);    // up to the first zero byte
    log->WriteLog("abcdef", 3);       // up to the length given
    std::string gbk = apptest::Ansi(L"超时跳出");
    log->WriteLog(gbk.c_str(), static_cast<int>(gbk.size()));
    EXPECT_EQ("old line\r\n"
              "[2031-3-3 9:5:0] <1ZCLS,1>\r\n"
              "[2031-3-3 9:5:0] two\r\nparts\r\n"
              "[2031-3-3 9:5:0] cut\r\n"
              "[2031-3-3 9:5:0] abc\r\n"
              "[2031-3-3 9:5:0] " + gbk + "\r\n",
              ReadBytes(SharedLogPath()));
}

TEST_F(Log, EmptyTextTouchesNothing)
{
    CLogManager* log = GetLogManager();
    log->WriteLog("", 0);
    log->WriteLog("x", -1);
    EXPECT_FALSE(Exists(SharedLogPath()));
}

TEST_F(Log, TimeStampHasNoLeadingZeros)
{
    AppEnvironmentOverrides overrides = SetAppEnvironmentOverrides({});
    AppEnvironmentOverrides mine = overrides;
    mine.clock = [] {
        SYSTEMTIME t = {};
        t.wYear = 2024, t.wMonth = 12, t.wDay = 31, t.wHour = 23, t.wMinute = 59, t.wSecond = 7;
        return t;
    };
    SetAppEnvironmentOverrides(mine);
    GetLogManager()->WriteLog("x", 1);
    EXPECT_EQ("[2024-12-31 23:59:7] x\r\n", ReadBytes(SharedLogPath()));
}

// A stamp made once is used again only within its second: a line a year,
// a month, a day, an hour or a minute later shows its own time.
TEST_F(Log, EachLineShowsTheTimeOfItsCall)
{
    AppEnvironmentOverrides overrides = SetAppEnvironmentOverrides({});
    AppEnvironmentOverrides mine = overrides;
    static SYSTEMTIME now;
    now = {};
    mine.clock = [] { return now; };
    SetAppEnvironmentOverrides(mine);
    const WORD times[][6] = {{2024, 12, 31, 23, 59, 7}, {2024, 12, 31, 23, 59, 7}, {2025, 12, 31, 23, 59, 7},
                             {2025, 11, 31, 23, 59, 7}, {2025, 11, 30, 23, 59, 7}, {2025, 11, 30, 22, 59, 7},
                             {2025, 11, 30, 22, 58, 7}, {2025, 11, 30, 22, 58, 8}};
    std::string expected;
    for (const WORD* t : times) {
        now.wYear = t[0], now.wMonth = t[1], now.wDay = t[2], now.wHour = t[3], now.wMinute = t[4],
        now.wSecond = t[5];
        GetLogManager()->WriteLog("x", 1);
        expected += "[" + std::to_string(t[0]) + "-" + std::to_string(t[1]) + "-" + std::to_string(t[2]) + " " +
                    std::to_string(t[3]) + ":" + std::to_string(t[4]) + ":" + std::to_string(t[5]) + "] x\r\n";
    }
    EXPECT_EQ(expected, ReadBytes(SharedLogPath()));
    SetAppEnvironmentOverrides(overrides);
}

// An exchange hands its two lines over at once: they read as two WriteLog
// calls in turn would write them, a line WriteLog would skip skipped.
TEST_F(Log, TwoLinesAtOnceReadAsTwoLines)
{
    CLogManager* log = GetLogManager();
    log->WriteLogLines("<1X,GETR>", 9, "<1X,GETR,1920\n1080>", 20);
    log->WriteLogLines("cut\0here", 8, "", 0);
    log->WriteLogLines(nullptr, 0, "abcdef", 3);
    log->WriteLog("last", 4);
    EXPECT_EQ("[2031-3-3 9:5:0] <1X,GETR>\r\n"
              "[2031-3-3 9:5:0] <1X,GETR,1920\r\n1080>\r\n"
              "[2031-3-3 9:5:0] cut\r\n"
              "[2031-3-3 9:5:0] abc\r\n"
              "[2031-3-3 9:5:0] last\r\n",
              ReadBytes(SharedLogPath()));
}

// The writer keeps the file open between lines that follow each other
// closely. A deletion meanwhile (the user's) must not cost a line: it is
// refused while the file is open, or the next line goes to a new file.
// Another writer may still write it, and once drained it is closed.
TEST_F(Log, AFileKeptOpenLosesNoLine)
{
    CLogManager* log = GetLogManager();
    std::wstring path = SharedLogPath();
    // Waits, without draining (which closes the file), until "bytes" are
    // all of the file.
    auto arrives = [&path](const std::string& bytes) {
        std::string seen;
        for (int i = 0; i < 500 && seen != bytes; ++i, Sleep(2)) {
            std::ifstream file(std::filesystem::path(path), std::ios::binary);
            seen.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return seen;
    };
    const std::string one = "[2031-3-3 9:5:0] one\r\n", two = "[2031-3-3 9:5:0] two\r\n";
    log->WriteLog("one", 3);
    ASSERT_EQ(one, arrives(one));
    bool deleted = DeleteFileW(path.c_str());
    log->WriteLog("two", 3);
    EXPECT_EQ(deleted ? two : one + two, arrives(deleted ? two : one + two));
    apptest::WriteBytes(path, "rewritten\r\n");  // another writer truncates it: lines go to its end
    log->WriteLog("three", 5);
    EXPECT_EQ("rewritten\r\n[2031-3-3 9:5:0] three\r\n", ReadBytes(path));
    std::wstring moved = path + L".old";
    EXPECT_TRUE(MoveFileW(path.c_str(), moved.c_str())) << GetLastError();
    log->WriteLog("four", 4);
    EXPECT_EQ("[2031-3-3 9:5:0] four\r\n", ReadBytes(path));
    DeleteFileW(moved.c_str());
}

TEST_F(Log, LinesOfManyThreadsStayWhole)
{
    CLogManager* log = GetLogManager();
    const int threads = 8, lines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([log, t] {
            for (int i = 0; i < lines; ++i) {
                std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                                   std::string(40 + (i % 7) * 13, static_cast<char>('a' + t));
                log->WriteLog(text.c_str(), static_cast<int>(text.size()));
            }
        });
    for (std::thread& writer : writers)
        writer.join();

    std::istringstream content(ReadBytes(SharedLogPath()));
    std::set<std::pair<int, int>> seen;
    std::string line;
    int count = 0;
    while (std::getline(content, line)) {
        ++count;
        ASSERT_FALSE(line.empty());
        ASSERT_EQ('\r', line.back()) << line;
        int t = -1, i = -1;
        char tail[512] = {};
        ASSERT_EQ(3, sscanf(line.c_str(), "[2031-3-3 9:5:0] thread %d line %d %511s", &t, &i, tail)) << line;
        EXPECT_EQ(std::string(40 + (i % 7) * 13, static_cast<char>('a' + t)), tail);
        seen.insert({t, i});
    }
    EXPECT_EQ(threads * lines, count);
    EXPECT_EQ(static_cast<size_t>(threads * lines), seen.size());
}

// Lines handed over faster than the disk takes them (a peer's flood of
// stale frames once queued 245 MB in 15 s): what waits for the writer stays
// within its few megabytes, the senders waiting for room, and no line is
// lost. Two logs written in turn make the writer open and close its file
// again and again, so it falls behind.
TEST_F(Log, AFloodOfLinesWaitsForRoomAndLosesNone)
{
    CLogManager first, second;
    const std::wstring paths[2] = {SharedLogPath(), SharedLogPath() + L".second"};
    ASSERT_TRUE(first.SetFilePath(paths[0].c_str()));
    ASSERT_TRUE(second.SetFilePath(paths[1].c_str()));
    CLogManager* logs[2] = {&first, &second};
    const int threads = 4, lines = 6000;
    const std::string filler(1000, 'f');
    // The logs take turns every 200 lines of all threads together.
    std::atomic<int> written{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < lines; ++i) {
                std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + filler;
                logs[written++ / 200 % 2]->WriteLog(text.c_str(), static_cast<int>(text.size()));
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    DrainLog();
    const size_t lineBytes = filler.size() + 64;
    std::cout << "most bytes waiting for the writer: " << LogPeakPendingBytes() << "\n";
    EXPECT_LE(LogPeakPendingBytes(), 8u * 1024 * 1024 + lineBytes);
    int count = 0;
    for (const std::wstring& path : paths) {
        std::istringstream content(ReadBytes(path));
        std::string line;
        while (std::getline(content, line)) {
            ASSERT_NE(std::string::npos, line.find(" line ")) << line.substr(0, 120);
            ++count;
        }
        DeleteFileW(path.c_str());
    }
    EXPECT_EQ(threads * lines, count);
}

// A drain (the program's exit, the crash handler) waits for the lines handed
// over before it, not for a queue that senders still writing keep from ever
// running empty: beside eight busy senders it waited out its whole minute,
// where the lines before it take well under a second.
TEST_F(Log, ADrainBesideSendersThatGoOnEndsWithTheLinesBeforeIt)
{
    CLogManager first, second;
    const std::wstring paths[2] = {SharedLogPath(), SharedLogPath() + L".second"};
    ASSERT_TRUE(first.SetFilePath(paths[0].c_str()));
    ASSERT_TRUE(second.SetFilePath(paths[1].c_str()));
    CLogManager* logs[2] = {&first, &second};
    const std::string filler(1000, 'f');
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&] {
            while (!stop) {
                std::string text = "line " + filler;
                logs[written++ / 50 % 2]->WriteLog(text.c_str(), static_cast<int>(text.size()));
            }
        });
    // Some 20 MB handed over: more than the queue holds, so the senders wait
    // for room, and lines wait for the writer whenever it looks.
    while (written < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool drained = DrainLogWithin(60000);
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_TRUE(drained);
    DrainLog();
    for (const std::wstring& path : paths)
        DeleteFileW(path.c_str());
}

} // namespace
