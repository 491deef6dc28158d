// CPU cost of live video: four 1080p H.264 channels from Debian's GStreamer
// RTSP server, received, decoded and converted to BGRA by the player, against
// Debian's ffmpeg decoding the same four streams to null in the same run.
// Both are measured as CPU time per decoded picture over the same interval.
#include "media/RtspPlayer.h"
#include "tests/support/unix_program.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kSeconds = 10;
constexpr int kWarmUpMs = 3000;
const char* const kServer = ORVANTA_RTSP_SERVER;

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
    return testsupport::RunUnixProgram({"/usr/bin/python3", "-I", kServer, "127.0.0.1", std::to_string(port), "1920",
                                        "1080", testsupport::UnixPath(ready), testsupport::UnixPath(stop), "600"},
                                       ready, 30000)
        .has_value();
}

// ffmpeg with one decoding thread per stream (as the player has), four
// inputs to four null outputs for kSeconds; its user + system CPU seconds.
// "convert": each output also turned into BGRA with bicubic filtering, as
// the player draws it.
double FfmpegCpuSeconds(const std::wstring& folder, const std::string& url, bool convert)
{
    std::wstring result = folder + (convert ? L"ffmpeg-cpu-bgra" : L"ffmpeg-cpu");
    std::string unixResult = testsupport::UnixPath(result);
    std::ostringstream command;
    command << "/usr/bin/time -f '%U %S' -o " << unixResult << ".tmp /usr/bin/ffmpeg -nostdin -loglevel error";
    for (int i = 0; i < kRtspChannelCount; ++i)
        command << " -threads 1 -i " << url;
    for (int i = 0; i < kRtspChannelCount; ++i)
        command << " -map " << i << ":v -t " << kSeconds << (convert ? " -sws_flags bicubic -pix_fmt bgra" : "")
                << " -f null -";
    command << "; mv " << unixResult << ".tmp " << unixResult;
    std::optional<std::string> text =
        testsupport::RunUnixProgram({"/bin/sh", "-c", command.str()}, result, (kSeconds + 60) * 1000);
    if (!text)
        return -1;
    double user = 0, system = 0;
    std::istringstream(*text) >> user >> system;
    return user + system;
}

void FourChannels1080p(benchmark::State& state)
{
    const std::wstring folder = Folder();
    std::wstring stop;
    const int port = 18554;
    if (!StartServer(folder, port, stop)) {
        state.SkipWithError("the GStreamer RTSP server did not start");
        return;
    }
    const std::string url = "rtsp://127.0.0.1:" + std::to_string(port) + "/main";
    CreateD2DFactory();
    std::atomic<long> pictures{0};
    for (int channel = 0; channel < kRtspChannelCount; ++channel)
        SetRtspFrameObserver(channel, [&](int, const unsigned char*, int, int, int) { ++pictures; });

    double playerCpu = 0, playerPictures = 0;
    for (auto _ : state) {
        for (int channel = 0; channel < kRtspChannelCount; ++channel)
            StartRtspChannel(channel, url.c_str());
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

    const double ffmpegCpu = FfmpegCpuSeconds(folder, url, false);
    const double ffmpegBgraCpu = FfmpegCpuSeconds(folder, url, true);
    const double ffmpegPictures = 25.0 * kSeconds * kRtspChannelCount;
    std::ofstream(stop.c_str()) << "stop";

    const double playerPerPicture = playerPictures > 0 ? playerCpu / playerPictures : 0;
    const double ffmpegPerPicture = ffmpegCpu > 0 ? ffmpegCpu / ffmpegPictures : 0;
    state.counters["player_cpu_s"] = playerCpu;
    state.counters["player_pictures"] = playerPictures;
    state.counters["player_ms_per_picture"] = playerPerPicture * 1000;
    state.counters["ffmpeg_cpu_s"] = ffmpegCpu;
    state.counters["ffmpeg_pictures"] = ffmpegPictures;
    state.counters["ffmpeg_ms_per_picture"] = ffmpegPerPicture * 1000;
    state.counters["ffmpeg_bgra_ms_per_picture"] = ffmpegBgraCpu / ffmpegPictures * 1000;
    state.counters["ratio"] = ffmpegPerPicture > 0 ? playerPerPicture / ffmpegPerPicture : 0;
}

} // namespace

BENCHMARK(FourChannels1080p)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
