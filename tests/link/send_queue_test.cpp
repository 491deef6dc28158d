// Tests of the asynchronous send queue against the emulated processor: the
// subtitle frames return at once and go out in order; two producers at the
// same time lose and corrupt nothing.
#include "link/AyncSendQueue.h"
#include "link/CommunicateManagerCore.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using linktest::LinkTest;

namespace {

class SendQueue : public LinkTest {};

TEST_F(SendQueue, SubtitleFramesReturnAtOnceAndGoOutInOrder)
{
    ConnectTcp();
    // The device takes its time with the first: the caller does not wait.
    m_device.Misbehave("STLT", Misbehaviour().Delay(1500));
    char buffer[devicelink::kTextBufferSize] = "1A,Hello";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, Manager()->SendCommandWithText("STLT", buffer, 1, 1, 0));
    std::strcpy(buffer, "1A,24");
    EXPECT_EQ(0, Manager()->SendCommandWithText("STLZ", buffer, 1, 1, 0));
    std::strcpy(buffer, "1A,255");
    EXPECT_EQ(0, Manager()->SendCommandWithText("STLC", buffer, 1, 1, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    ASSERT_TRUE(m_device.WaitForRequests(3, 10000));
    EXPECT_EQ((std::vector<std::string>{"<STLT,1A,Hello>", "<STLZ,1A,24>", "<STLC,1A,255>"}), Requests());
}

TEST_F(SendQueue, TwoProducersLoseAndCorruptNothing)
{
    ConnectTcp();
    constexpr int kFrames = 10000;
    // The user-interface path (the text sender) and a background upload
    // (pushing frames itself) at the same time.
    std::thread textSender([&] {
        char buffer[devicelink::kTextBufferSize];
        for (int i = 0; i < kFrames; ++i) {
            std::snprintf(buffer, sizeof buffer, "0,%d", i);
            Manager()->SendCommandWithText("STLT", buffer, 1, 1, 0);
        }
    });
    std::thread uploader([&] {
        for (int i = 0; i < kFrames; ++i) {
            std::string frame = "<STLT,1," + std::to_string(i) + ">";
            CAyncSendQueue::Instance().Push(std::vector<char>(frame.begin(), frame.end()));
        }
    });
    textSender.join();
    uploader.join();

    // 20,000 frames, each logged on both sides: on a loaded machine under Wine
    // this takes minutes, so the wait runs close to the test's own limit.
    ASSERT_TRUE(m_device.WaitForRequests(2 * kFrames, 250000)) << m_device.RequestCount() << " frames arrived";
    std::vector<std::string> frames = Requests();
    ASSERT_EQ(static_cast<size_t>(2 * kFrames), frames.size());
    int next[2] = {0, 0};
    int bad = 0;
    for (const std::string& frame : frames) {
        int producer = -1, number = -1;
        char end = 0;
        if (std::sscanf(frame.c_str(), "<STLT,%d,%d%c", &producer, &number, &end) != 3 || end != '>' ||
            (producer != 0 && producer != 1) || number != next[producer]) {
            ++bad;
            continue;
        }
        ++next[producer];
    }
    EXPECT_EQ(0, bad);
    EXPECT_EQ(kFrames, next[0]);
    EXPECT_EQ(kFrames, next[1]);
    EXPECT_TRUE(m_device.Violations().empty());
}

// The worker's debugger trace is the frame's characters and a line feed.
TEST(SendQueueTrace, FrameCharactersAndLineFeed)
{
    std::string frame = "<STLT,1A,Hello>";
    EXPECT_EQ(frame + "\n", CAyncSendQueue::TraceText(std::vector<char>(frame.begin(), frame.end())));
}

} // namespace
