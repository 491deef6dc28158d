// Benchmark of the read-out's stage 1 against the emulated large processor
// (6 walls, 64 inputs, 64 outputs) over loopback TCP, from the stage
// thread's start to its end. Beside it the limit the stage cannot beat: its
// fixed pauses (1000 ms at the start, 8 x 200 ms between steps, 3000 ms on
// the final text) plus one round trip per exchange it made, each costing
// what one exchange with this emulator costs when measured alone.
#include <winsock2.h>  // before every other Windows header

#include "app/AppEnvironment.h"
#include "app/LanguageFile.h"
#include "link/CommunicateManager.h"
#include "startup/InitialManager.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

const char kAddress[] = "127.0.78.1";
constexpr double kFixedPausesMs = 1000 + 8 * 200 + 3000;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

emulator::DeviceState LargeProcessor()
{
    emulator::DeviceState state;
    emulator::PresetDevice("sixwalls64", state);
    return state;
}

// One stage 1 per iteration on the benchmark's thread (no windows: texts go
// nowhere). Reports the stage's time, the exchanges it made, one exchange's
// round trip and the limit.
void BM_StageOneSixWalls64(benchmark::State& state)
{
    emulator::ProcessorEmulator device(LargeProcessor());
    if (!device.Listen(kAddress)) {
        state.SkipWithError("the emulator could not listen");
        return;
    }
    int english = 1;
    LoadLanguageFile(&english);
    CInitialManager* manager = GetInitialManager();
    manager->CreateManagers();
    CCommunicateManager* link = GetCommunicateManager();
    if (!link->ConnectNetwork(CString(kAddress), false)) {
        state.SkipWithError("no link to the emulator");
        return;
    }
    // One exchange alone, averaged.
    const int probes = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < probes; ++i)
        link->ReadModelCode(CCommunicateManager::kConnectAddress, 1);
    double roundTripMs = Milliseconds(Clock::now() - start) / probes;

    double stageMs = 0, limitMs = 0;
    size_t exchanges = 0;
    for (auto _ : state) {
        device.ClearLog();
        std::atomic<int> stage{1};
        Clock::time_point begin = Clock::now();
        InitialStageThread(&stage);
        stageMs = Milliseconds(Clock::now() - begin);
        exchanges = device.RequestCount();
        limitMs = kFixedPausesMs + static_cast<double>(exchanges) * roundTripMs;
        state.SetIterationTime(stageMs / 1000.0);
    }
    state.counters["stage_ms"] = stageMs;
    state.counters["limit_ms"] = limitMs;
    state.counters["ratio"] = limitMs > 0 ? stageMs / limitMs : 0;
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["round_trip_ms"] = roundTripMs;
    link->Disconnect();
}
BENCHMARK(BM_StageOneSixWalls64)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
