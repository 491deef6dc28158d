// Benchmarks of the device link: one exchange through CCommunicateManager
// against the emulated processor over loopback TCP, beside a raw Winsock
// ping-pong of the same bytes (to a bare echo server and to the emulator),
// the frame building plus reply reading of that exchange alone, and the
// in-process emulator against a bare native peer (bench/native_peer.py).
#include <winsock2.h>  // before every other Windows header

#include "app/AppEnvironment.h"
#include "app/ManagerAccessors.h"
#include "link/CommunicateManagerCore.h"
#include "link/DeviceFrames.h"
#include "link/DeviceSocket.h"
#include "link/ReplyAssembler.h"
#include "tests/support/unix_program.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <benchmark/benchmark.h>

#include "tests/support/program_services.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kRequest = "<1X,GETR>";
const std::string kReply = "<1X,GETR,1920,1080,60>";
const char kEmulatorAddress[] = "127.0.77.1";
const char kEchoAddress[] = "127.0.77.2";
const char kNativePeerAddress[] = "127.0.77.3";
const char* const kNativePeer = ORVANTA_NATIVE_PEER;

// Reads up to and including ">"; false when the peer went away.
bool ReadFrame(SOCKET s, std::string& frame)
{
    frame.clear();
    char buffer[2048];
    while (frame.find('>') == std::string::npos) {
        int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        frame.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

SOCKET ConnectTo(const char* address, unsigned short port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = inet_addr(address);
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// A socket set up by the network link's own set-up, and carrying the
// receive time-out the link's socket carries through a run of exchanges
// (the reply's). A bare socket makes a different read (under Wine the
// server arms a timer for each read that has a time-out), and the ratio
// would charge the link with what its socket's options cost.
SOCKET ConnectLikeTheLink(const char* address, unsigned short port)
{
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = inet_addr(address);
    SOCKET s = CDeviceSocket::ConnectStream(peer, CDeviceSocket::kSocketTimeout);
    if (s == INVALID_SOCKET)
        return s;
    CDeviceSocket::SetBlocking(s, true);
    DWORD receiveTimeout = CDeviceSocket::kReplyTimeout;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receiveTimeout), sizeof receiveTimeout);
    return s;
}

// A server that answers every frame with the reply at once: the floor of
// what one exchange costs on this machine.
class EchoServer {
public:
    EchoServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_port = htons(kDevicePort);
        local.sin_addr.s_addr = inet_addr(kEchoAddress);
        bind(m_listen, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        listen(m_listen, 1);
        m_thread = std::thread([this] {
            SOCKET s = accept(m_listen, nullptr, nullptr);
            std::string frame;
            while (s != INVALID_SOCKET && ReadFrame(s, frame))
                send(s, kReply.data(), static_cast<int>(kReply.size()), 0);
            closesocket(s);
        });
    }
    ~EchoServer()
    {
        closesocket(m_listen);
        m_thread.join();
    }

private:
    SOCKET m_listen;
    std::thread m_thread;
};

void PingPong(benchmark::State& state, SOCKET s)
{
    std::string frame;
    for (auto _ : state) {
        send(s, kRequest.data(), static_cast<int>(kRequest.size()), 0);
        if (!ReadFrame(s, frame)) {
            state.SkipWithError("peer closed");
            break;
        }
    }
}

void BM_RawPingPongEchoServer(benchmark::State& state)
{
    EchoServer server;
    SOCKET s = ConnectTo(kEchoAddress, kDevicePort);
    PingPong(state, s);
    closesocket(s);
}
BENCHMARK(BM_RawPingPongEchoServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

emulator::ProcessorEmulator& Emulator()
{
    static emulator::ProcessorEmulator* device = [] {
        auto* d = new emulator::ProcessorEmulator;
        d->Listen(kEmulatorAddress);
        d->Misbehave("GETR", emulator::Misbehaviour().Reply(kReply), 0);
        return d;
    }();
    return *device;
}

void BM_RawPingPongEmulator(benchmark::State& state)
{
    Emulator();
    SOCKET s = ConnectTo(kEmulatorAddress, kDevicePort);
    std::string greeting;
    Sleep(500);
    char buffer[1024];
    u_long available = 0;
    ioctlsocket(s, FIONREAD, &available);
    if (available)
        recv(s, buffer, sizeof buffer, 0);  // the greeting
    PingPong(state, s);
    closesocket(s);
}
BENCHMARK(BM_RawPingPongEmulator)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LinkExchange(benchmark::State& state)
{
    Emulator();
    CCommunicateCore* manager = GetCommunicateCore();
    if (!manager->ConnectNetwork(CString(kEmulatorAddress), false)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        UINT values[16] = {};
        if (manager->SendCommand("GETR", values, 0, 2, 1, 16) != 3) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    manager->Disconnect();
}
BENCHMARK(BM_LinkExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The network link's exchange alone (no frame building, no log).
void BM_SocketExchange(benchmark::State& state)
{
    Emulator();
    CCommunicateCore* manager = GetCommunicateCore();
    if (!manager->ConnectNetwork(CString(kEmulatorAddress), false)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        char reply[devicelink::kNumericBufferSize] = {};
        if (manager->GetNetworkLink().Exchange(kRequest.data(), static_cast<int>(kRequest.size()), reply,
                                               sizeof reply, "GETR") & 0x10000) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    manager->Disconnect();
}
BENCHMARK(BM_SocketExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Two lines of the communication log, as every exchange writes them.
void BM_LogTwoLines(benchmark::State& state)
{
    for (auto _ : state)
        WriteLinkLogPair(kRequest, kReply);
}
BENCHMARK(BM_LogTwoLines)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The three side by side in every iteration, so that the machine's load
// drifts alike for all: a raw ping-pong to the emulator on a socket set up
// as the link's (same options, the receive time-out included: the ratios
// then count what the link does per exchange, not what its socket's options
// cost every read of any program), the network link's
// exchange alone, and a whole SendCommand (frame, lock, exchange, two log
// lines, reply values). The one that goes first rotates from iteration to
// iteration: work a measurement leaves behind (the link's deferred log
// lines, the emulator's recording) then lands on each of the others alike
// instead of always on the raw ping-pong. Counters in microseconds; the
// ratios of the sums, and of the medians of single exchanges.
void BM_LinkVersusRaw(benchmark::State& state)
{
    Emulator();
    SOCKET raw = ConnectLikeTheLink(kEmulatorAddress, kDevicePort);
    Sleep(500);
    char greeting[1024];
    u_long available = 0;
    ioctlsocket(raw, FIONREAD, &available);
    if (available)
        recv(raw, greeting, sizeof greeting, 0);
    CCommunicateCore* manager = GetCommunicateCore();
    if (raw == INVALID_SOCKET || !manager->ConnectNetwork(CString(kEmulatorAddress), false)) {
        state.SkipWithError("no connection");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::string frame;
    auto rawExchange = [&] {
        return send(raw, kRequest.data(), static_cast<int>(kRequest.size()), 0) > 0 && ReadFrame(raw, frame);
    };
    auto socketExchange = [&] {
        char reply[devicelink::kNumericBufferSize] = {};
        return !(manager->GetNetworkLink().Exchange(kRequest.data(), static_cast<int>(kRequest.size()), reply,
                                                    sizeof reply, "GETR") & 0x10000);
    };
    auto linkExchange = [&] {
        UINT values[16] = {};
        return manager->SendCommand("GETR", values, 0, 2, 1, 16) == 3;
    };
    struct Measured {
        std::function<bool()> exchange;
        Clock::duration time{};
        std::vector<double> us;  // each exchange's
    } measured[3] = {{rawExchange}, {socketExchange}, {linkExchange}};
    size_t first = 0;
    for (auto _ : state) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            Measured& m = measured[(first + k) % 3];
            auto t0 = Clock::now();
            ok = m.exchange() && ok;
            const Clock::duration took = Clock::now() - t0;
            m.time += took;
            m.us.push_back(std::chrono::duration<double, std::micro>(took).count());
        }
        first = (first + 1) % 3;
        if (!ok) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    const double rawUs = us(measured[0].time), socketUs = us(measured[1].time), linkUs = us(measured[2].time);
    state.counters["raw_us"] = rawUs;
    state.counters["socket_us"] = socketUs;
    state.counters["link_us"] = linkUs;
    state.counters["socket_ratio"] = socketUs / rawUs;
    state.counters["link_ratio"] = linkUs / rawUs;
    // The same of the medians: an exchange that a burst of the machine's
    // load slowed weighs no more than any other.
    auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const double rawMedian = median(measured[0].us);
    state.counters["socket_median_ratio"] = median(measured[1].us) / rawMedian;
    state.counters["link_median_ratio"] = median(measured[2].us) / rawMedian;
    manager->Disconnect();
    closesocket(raw);
}
BENCHMARK(BM_LinkVersusRaw)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

// The emulator's own cost per exchange: 1,000 raw ping-pongs with the
// in-process emulator against 1,000 with a bare native peer (Python's
// standard library, outside Wine), in blocks of 100 taking turns so that
// the machine's load drifts alike for both. Counters in milliseconds.
void BM_EmulatorVersusNativePeer(benchmark::State& state)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring ready = std::wstring(temp) + L"orvanta-native-peer-" + std::to_wstring(GetCurrentProcessId());
    DeleteFileW(ready.c_str());
    if (!testsupport::RunUnixProgram({"/usr/bin/python3", "-I", kNativePeer, kNativePeerAddress,
                                      std::to_string(kDevicePort), kReply, testsupport::UnixPath(ready)},
                                     ready, 20000)) {
        state.SkipWithError("the native peer did not start");
        return;
    }
    DeleteFileW(ready.c_str());
    Emulator();
    SOCKET peer = ConnectTo(kNativePeerAddress, kDevicePort);
    SOCKET emulator = ConnectTo(kEmulatorAddress, kDevicePort);
    if (peer == INVALID_SOCKET || emulator == INVALID_SOCKET) {
        state.SkipWithError("no connection");
        return;
    }
    Sleep(500);
    char greeting[1024];
    u_long available = 0;
    ioctlsocket(emulator, FIONREAD, &available);
    if (available)
        recv(emulator, greeting, sizeof greeting, 0);
    using Clock = std::chrono::steady_clock;
    Clock::duration emulatorTime{}, peerTime{};
    std::string frame;
    auto exchanges = [&](SOCKET s, int n) {
        for (int i = 0; i < n; ++i) {
            send(s, kRequest.data(), static_cast<int>(kRequest.size()), 0);
            if (!ReadFrame(s, frame))
                return false;
        }
        return true;
    };
    for (auto _ : state) {
        for (int block = 0; block < 10; ++block) {
            auto t0 = Clock::now();
            bool ok = exchanges(emulator, 100);
            auto t1 = Clock::now();
            ok = exchanges(peer, 100) && ok;
            auto t2 = Clock::now();
            if (!ok) {
                state.SkipWithError("a peer went away");
                break;
            }
            emulatorTime += t1 - t0;
            peerTime += t2 - t1;
        }
    }
    double n = static_cast<double>(state.iterations());
    auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    state.counters["emulator_ms"] = ms(emulatorTime);
    state.counters["native_peer_ms"] = ms(peerTime);
    state.counters["ratio"] = ms(emulatorTime) / ms(peerTime);
    closesocket(peer);
    closesocket(emulator);
}
BENCHMARK(BM_EmulatorVersusNativePeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What the sender does besides the wire: the frame, the assembly of the
// reply from what was read, and reading its values.
void BM_FrameAndParse(benchmark::State& state)
{
    for (auto _ : state) {
        char frame[devicelink::kNumericBufferSize] = {};
        char reply[devicelink::kNumericBufferSize] = {};
        UINT values[16];
        devicelink::FrameBuilder builder(frame, sizeof frame);
        builder.Head(2, 1, "GETR", devicelink::HeadTypes::UpTo8)
            .Numbers(values, 0, "GETR", devicelink::ParameterRule::SplitExceptCountedWords)
            .Close();
        devicelink::ReplyAssembler::Rules rules;
        rules.head = devicelink::HeadOfRequest(frame, builder.Length(), "GETR");
        devicelink::ReplyAssembler assembler(devicelink::ShapeOfRequest(frame, builder.Length()), reply,
                                             sizeof reply - 1, rules);
        assembler.Feed(kReply.data(), kReply.size());
        int count = devicelink::ParseNumericReply(devicelink::ReplyText(reply, sizeof reply), "GETR", values, 16,
                                                  false);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_FrameAndParse);

} // namespace

int main(int argc, char** argv)
{
    testsupport::InstallProgramServices();
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    // The communication log goes to a folder of the benchmark's own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    AppEnvironmentOverrides overrides;
    overrides.localAppDataFolder = CString(temp) + L"orvanta-link-bench";
    SetAppEnvironmentOverrides(overrides);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
