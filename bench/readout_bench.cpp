// Benchmark of the read-out's stage 1 against the emulated large processors
// (6 walls, 64 inputs, 64 outputs; once with a few windows a wall, once with
// 64) over loopback TCP, from the stage thread's start to its end; and of
// the small and the large processor over TCP and UDP with every reply whole,
// in two and in four segments 50 ms apart. Beside it
// the limit the stage cannot beat: its fixed pauses (1000 ms at the start,
// 8 x 200 ms between steps, 3000 ms on the final text) plus one round trip
// per exchange it made, each costing what one exchange with this emulator
// costs when measured alone around that stage, and the pauses of a reply's
// segments (50 ms for each segment after the first).
#include <winsock2.h>  // before every other Windows header

#include "app/AppEnvironment.h"
#include "app/LanguageFile.h"
#include "link/CommunicateManagerCore.h"
#include "startup/InitialManager.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kAddress[] = "127.0.78.1";
constexpr double kFixedPausesMs = 1000 + 8 * 200 + 3000;
constexpr int kSegmentPauseMs = 50;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One exchange's round trip, averaged over a run of them.
double RoundTripMs(CCommunicateCore* link)
{
    const int probes = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < probes; ++i)
        link->ReadModelCode(CCommunicateCore::kConnectAddress, 1);
    return Milliseconds(Clock::now() - start) / probes;
}

// One stage 1 per iteration on the benchmark's thread (no windows: texts go
// nowhere), against the preset named. The round trip is measured right
// before and right after every stage, so each stage is held against what an
// exchange cost while it ran. Reports every stage's time and ratio
// ("stage<n>_ms", "ratio<n>"), their median ratio, the exchanges a stage
// made and the round trip.
void BM_StageOne(benchmark::State& state, const char* preset, bool udp = false, int segments = 1)
{
    emulator::DeviceState description;
    if (!emulator::PresetDevice(preset, description)) {
        state.SkipWithError("no such preset");
        return;
    }
    emulator::ProcessorEmulator device(std::move(description));
    if (!device.Listen(kAddress, udp ? emulator::ProcessorEmulator::ListenMode::TcpAndUdp
                                     : emulator::ProcessorEmulator::ListenMode::Tcp)) {
        state.SkipWithError("the emulator could not listen");
        return;
    }
    int english = 1;
    LoadLanguageFile(&english);
    CInitialManager* manager = GetInitialManager();
    manager->CreateManagers();
    CCommunicateCore* link = GetCommunicateCore();
    if (!link->ConnectNetwork(CString(kAddress), udp)) {
        state.SkipWithError("no link to the emulator");
        return;
    }
    std::vector<double> ratios;
    double roundTripMs = 0;
    size_t exchanges = 0;
    for (auto _ : state) {
        const double before = RoundTripMs(link);
        device.ClearLog();
        device.SetReplyPacing({segments, kSegmentPauseMs, ""});
        std::atomic<int> stage{1};
        Clock::time_point begin = Clock::now();
        InitialStageThread(&stage);
        const double stageMs = Milliseconds(Clock::now() - begin);
        device.SetReplyPacing({});
        exchanges = device.RequestCount();
        const double after = RoundTripMs(link);
        roundTripMs = (before + after) / 2;
        // A reply in n segments adds its n - 1 pauses to each exchange, no more.
        const double pacingMs = static_cast<double>((segments - 1) * kSegmentPauseMs);
        const double limitMs = kFixedPausesMs + static_cast<double>(exchanges) * (roundTripMs + pacingMs);
        state.SetIterationTime(stageMs / 1000.0);
        ratios.push_back(stageMs / limitMs);
        const std::string n = std::to_string(ratios.size());
        state.counters["stage" + n + "_ms"] = stageMs;
        state.counters["ratio" + n] = ratios.back();
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    state.counters["ratio"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["round_trip_ms"] = roundTripMs;
    link->Disconnect();
}
BENCHMARK_CAPTURE(BM_StageOne, sixwalls64, "sixwalls64")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_StageOne, sixwalls64x64, "sixwalls64x64")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Whole replies and replies in segments, over TCP and UDP: the pauses a
// segmented reply adds are 50 ms x (segments - 1) an exchange, no more.
#define READOUT_PACED(name, preset, udp, segments)                                                                 \
    BENCHMARK_CAPTURE(BM_StageOne, name, preset, udp, segments)                                                    \
        ->UseManualTime()                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                            \
        ->Iterations(1)
READOUT_PACED(wall2x2_tcp_whole, "wall2x2", false, 1);
READOUT_PACED(wall2x2_tcp_two, "wall2x2", false, 2);
READOUT_PACED(wall2x2_tcp_four, "wall2x2", false, 4);
READOUT_PACED(wall2x2_udp_whole, "wall2x2", true, 1);
READOUT_PACED(wall2x2_udp_two, "wall2x2", true, 2);
READOUT_PACED(wall2x2_udp_four, "wall2x2", true, 4);
READOUT_PACED(sixwalls64_tcp_whole, "sixwalls64", false, 1);
READOUT_PACED(sixwalls64_tcp_two, "sixwalls64", false, 2);
READOUT_PACED(sixwalls64_tcp_four, "sixwalls64", false, 4);
READOUT_PACED(sixwalls64_udp_whole, "sixwalls64", true, 1);
READOUT_PACED(sixwalls64_udp_two, "sixwalls64", true, 2);
READOUT_PACED(sixwalls64_udp_four, "sixwalls64", true, 4);

} // namespace

ORVANTA_BENCHMARK_MAIN();
