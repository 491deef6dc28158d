// DeviceEngine.h: the emulated processor without its transports — it takes
// request frames, answers them from the command table and the device state,
// applies scripted misbehaviour, and records every frame it received (and
// every case of a request sent before the previous reply went out). Thread
// safe; no Windows header. ProcessorEmulator adds TCP, UDP and serial.
//
// With ORVANTA_EMULATOR_FRAME_LOG=<folder> set when an engine is made, the
// engine also writes every frame it receives to a file of its own there, a
// line each as it arrives, so a whole test run's traffic can be kept and
// compared between two builds (see FrameLogLine for the line, and
// FrameLogFileName for the name).
#pragma once

#include "tools/emulator/CommandTable.h"
#include "tools/emulator/DeviceState.h"
#include "tools/emulator/FrameCodec.h"
#include "tools/emulator/Misbehaviour.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace emulator {

enum class Transport { Tcp, Udp, Serial };
const char* TransportName(Transport transport);

// One thing received, in arrival order.
struct LoggedFrame {
    enum Kind {
        Request,  // a complete frame (ASCII, binary or raw bytes)
        Noise,    // bytes outside any frame
        Broken,   // an unfinished frame cut off by a new "<" (or the datagram's end)
    };
    uint64_t sequence = 0;  // 1, 2, ... over all transports
    Transport transport = Transport::Tcp;
    int connection = 0;     // TCP connection, UDP peer or serial line, numbered from 1
    Kind kind = Request;
    FrameShape shape = FrameShape::Ascii;
    std::string bytes;      // as received
    std::string word;       // the command word (kBinaryWord, kRawWord), empty for noise
    std::string address;    // the address text in front of the word
    std::vector<std::string> fields;
    // The request came in while the reply to an earlier request on the same
    // connection had not been sent completely.
    bool interleaved = false;
    std::string reply;      // what the processor sent back (after misbehaviour)
    long long millis = 0;   // since the engine was made
};

// A request sent on a connection before the processor had finished sending
// the reply to the previous one (two requests interleaved on one link).
struct Violation {
    Transport transport = Transport::Tcp;
    int connection = 0;
    std::string pendingWord;  // the request whose reply was still due
    std::string detail;
};

// A frame log file's line: "<millis> <transport> <connection> <kind> <bytes>",
// kind "request", "noise" or "broken"; in the bytes a backslash, a control
// byte or a byte above 0x7E is written \xNN, so a line holds one frame.
std::string FrameLogLine(const LoggedFrame& frame);
// The file's name: "<label>.<pid>.<n>.frames", the label being the running
// test ("Suite.Case", from ORVANTA_TEST_NAME, which the test programs set at
// each test's start) or else the program's name, n the engine's number in
// the process (1, 2, ...). Characters a file name cannot hold become "_",
// a label that would open a device (CON, NUL, COM1, ...) gets a "_" before
// it, and one too long for a file name is cut and ends in a hash of it.
std::string FrameLogFileName(const std::string& label, unsigned long pid, int instance);

class DeviceEngine {
public:
    explicit DeviceEngine(DeviceState initial);
    virtual ~DeviceEngine();
    DeviceEngine(const DeviceEngine&) = delete;
    DeviceEngine& operator=(const DeviceEngine&) = delete;

    // ---- state
    DeviceState State() const;
    // Runs f(DeviceState&) under the engine's lock.
    template <class F>
    void Modify(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        f(m_state);
    }

    // ---- misbehaviour
    // The next "times" requests with this word (or "*": any word; kBinaryWord,
    // kRawWord for binary frames and raw bytes) get the order; times <= 0:
    // every one from now on. Orders queue: the first that matches is used.
    void Misbehave(const std::string& word, Misbehaviour order, int times = 1);
    void ClearMisbehaviour();
    // How every reply travels from now on (cut into segments, after noise),
    // on every transport; ReplyPacing() (the default) sends each whole.
    void SetReplyPacing(ReplyPacing pacing);

    // ---- frame log
    std::vector<LoggedFrame> Frames() const;
    // The bytes of every received request (noise and broken frames left out),
    // optionally of one transport only.
    std::vector<std::string> Requests() const;
    std::vector<std::string> Requests(Transport transport) const;
    size_t RequestCount() const;
    // Waits until at least n requests were received; false on time-out.
    bool WaitForRequests(size_t n, int timeoutMs) const;
    void ClearLog();
    std::vector<Violation> Violations() const;
    // Called (outside the lock) after every received frame is logged and
    // answered; for the console program's trace.
    void SetObserver(std::function<void(const LoggedFrame&)> observer);

    // ---- used by the transports
    // Logs the frame, answers it and shapes the answer by any order.
    Response Process(const RequestFrame& frame, Transport transport, int connection);
    void RecordUnanswered(const ScanEvent& event, Transport transport, int connection);
    // A request arrived on the connection before the reply to "pendingWord"
    // was sent; the next request logged there is marked interleaved.
    void RecordInterleave(Transport transport, int connection, const std::string& pendingWord,
                          const std::string& detail);
    std::string Greeting() const;
    int NewConnectionNumber(Transport transport);

private:
    LoggedFrame& Append(LoggedFrame frame);
    void Notify(const LoggedFrame& frame);

    struct Order {
        std::string word;
        Misbehaviour misbehaviour;
        int timesLeft;  // <= 0: forever
    };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    DeviceState m_state;
    const CommandTable& m_table;
    std::vector<Order> m_orders;
    ReplyPacing m_pacing;
    std::vector<LoggedFrame> m_log;
    std::vector<Violation> m_violations;
    std::map<std::pair<Transport, int>, bool> m_intruded;
    std::map<Transport, int> m_connections;
    uint64_t m_sequence = 0;
    std::chrono::steady_clock::time_point m_start;
    std::function<void(const LoggedFrame&)> m_observer;
    std::FILE* m_frameFile = nullptr;  // ORVANTA_EMULATOR_FRAME_LOG's file, if asked for
};

} // namespace emulator
