// CPU cost of live video: four 1080p H.264 channels from Debian's GStreamer
// RTSP server, received, decoded and converted to BGRA by the player, against
// Debian's ffmpeg decoding the same four streams and converting them to BGRA
// with the same scaler (bicubic), in the same run. Both are measured as CPU
// time per picture, each counting its own pictures. The whole run is bounded
// in time: a server that dies or an ffmpeg that hangs ends it with an error.
#include "media/RtspPlayer.h"
#include "platform/core/MessageBox.h"
#include "tests/support/unix_program.h"

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int kSeconds = 10;
constexpr int kWarmUpMs = 3000;
// The longest the whole benchmark may take.
constexpr DWORD kTimeLimitMs = 180000;
const char* const kServer = ORVANTA_RTSP_SERVER;

// Ends the process when the benchmark outlives its time limit.
void StartWatchdog()
{
    ::CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            ::Sleep(kTimeLimitMs);
            std::fprintf(stderr, "rtsp_bench: over its time limit of %lu s, ended\n", kTimeLimitMs / 1000);
            std::fflush(stderr);
            ::ExitProcess(3);
        },
        nullptr, 0, nullptr);
}

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

std::wstring Folder()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"orvanta-rtsp-bench-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The GStreamer server on 127.0.0.1:port serving 1920 x 1080; its stop file.
bool StartServer(const std::wstring& folder, int port, std::wstring& stop)
{
    stop = folder + L"stop";
    std::wstring ready = folder + L"ready";
    // Under a new wineserver process ids repeat, and so does this folder:
    // the files of an earlier run would pass for a ready server and stop
    // the new one at once.
    ::DeleteFileW(stop.c_str());
    ::DeleteFileW(ready.c_str());
    return testsupport::RunUnixProgram({"/usr/bin/python3", "-I", kServer, "127.0.0.1", std::to_string(port), "1920",
                                        "1080", testsupport::UnixPath(ready), testsupport::UnixPath(stop), "300"},
                                       ready, 30000)
        .has_value();
}

struct FfmpegRun {
    double cpuSeconds = -1;
    double pictures = 0;
};

// ffmpeg with one decoding thread per stream (as the player has), four
// inputs to four null outputs for kSeconds, each picture turned into BGRA
// with bicubic filtering as the player draws it, each picture once (no
// frames repeated for a constant rate); its user + system CPU seconds and the
// pictures it reports per output ("N frames encoded"). The
// run is killed when it takes much longer than it should.
FfmpegRun RunFfmpeg(const std::wstring& folder, const std::string& url)
{
    std::wstring result = folder + L"ffmpeg-run";
    std::string unixResult = testsupport::UnixPath(result);
    std::ostringstream command;
    command << "timeout -k 5 " << kSeconds + 40 << " /usr/bin/time -f '%U %S' -o " << unixResult
            << ".cpu /usr/bin/ffmpeg -nostdin -v verbose";
    for (int i = 0; i < kRtspChannelCount; ++i)
        command << " -threads 1 -timeout 5000000 -i " << url;
    for (int i = 0; i < kRtspChannelCount; ++i)
        command << " -map " << i << ":v -t " << kSeconds
                << " -fps_mode passthrough -sws_flags bicubic -pix_fmt bgra -f null -";
    command << " 2> " << unixResult << ".log; pictures=$(grep -o '[0-9]* frames encoded' " << unixResult
            << ".log | awk '{s+=$1} END {print s+0}'); echo \"$(cat " << unixResult << ".cpu) $pictures\" > "
            << unixResult << ".tmp; mv " << unixResult << ".tmp " << unixResult;
    std::optional<std::string> text =
        testsupport::RunUnixProgram({"/bin/sh", "-c", command.str()}, result, (kSeconds + 60) * 1000);
    FfmpegRun run;
    if (!text)
        return run;
    double user = -1, system = 0;
    std::istringstream(*text) >> user >> system >> run.pictures;
    if (user >= 0)
        run.cpuSeconds = user + system;
    return run;
}

void FourChannels1080p(benchmark::State& state)
{
    StartWatchdog();
    const std::wstring folder = Folder();
    std::wstring stop;
    // A port of this run's own: a server left by an interrupted run cannot
    // stand in its way.
    const int port = 18554 + static_cast<int>(::GetCurrentProcessId() % 1000);
    if (!StartServer(folder, port, stop)) {
        state.SkipWithError("the GStreamer RTSP server did not start");
        return;
    }
    const std::string url = "rtsp://127.0.0.1:" + std::to_string(port) + "/main";
    // A channel that cannot connect must not wait on a box nobody closes.
    AfxSetMessageBoxSink([](HWND, const CString&, const CString&, UINT) { return IDOK; });
    CreateD2DFactory();
    std::atomic<long> pictures{0};
    for (int channel = 0; channel < kRtspChannelCount; ++channel)
        SetRtspFrameObserver(channel, [&](int, const unsigned char*, int, int, int) { ++pictures; });

    double playerCpu = 0, playerPictures = 0;
    for (auto _ : state) {
        // One client at a time: the test server's shared media has aborted
        // when four clients asked for it at once.
        for (int channel = 0; channel < kRtspChannelCount; ++channel) {
            StartRtspChannel(channel, url.c_str());
            ::Sleep(500);
        }
        ::Sleep(kWarmUpMs);
        const long startPictures = pictures.load();
        const double startCpu = ProcessCpuSeconds();
        ::Sleep(kSeconds * 1000);
        playerCpu = ProcessCpuSeconds() - startCpu;
        playerPictures = static_cast<double>(pictures.load() - startPictures);
        for (int channel = 0; channel < kRtspChannelCount; ++channel)
            StopRtspChannel(static_cast<unsigned>(channel));
    }
    for (int channel = 0; channel < kRtspChannelCount; ++channel)
        SetRtspFrameObserver(channel, nullptr);

    const FfmpegRun ffmpeg = RunFfmpeg(folder, url);
    std::ofstream(stop.c_str()) << "stop";
    if (ffmpeg.cpuSeconds < 0 || ffmpeg.pictures <= 0 || playerPictures <= 0) {
        state.SkipWithError("no pictures: the server or ffmpeg failed");
        return;
    }

    const double playerPerPicture = playerCpu / playerPictures;
    const double ffmpegPerPicture = ffmpeg.cpuSeconds / ffmpeg.pictures;
    state.counters["player_cpu_s"] = playerCpu;
    state.counters["player_pictures"] = playerPictures;
    state.counters["player_ms_per_picture"] = playerPerPicture * 1000;
    state.counters["ffmpeg_bgra_cpu_s"] = ffmpeg.cpuSeconds;
    state.counters["ffmpeg_bgra_pictures"] = ffmpeg.pictures;
    state.counters["ffmpeg_bgra_ms_per_picture"] = ffmpegPerPicture * 1000;
    state.counters["ratio"] = playerPerPicture / ffmpegPerPicture;
}

} // namespace

BENCHMARK(FourChannels1080p)->Iterations(1)->Unit(benchmark::kSecond);

ORVANTA_BENCHMARK_MAIN();
