// Start-up of the program's main window with no processor: the application
// object opening the document template (document, main frame with its
// ribbon, panes, bars and status bar, wall view) up to the window's first
// paint, in the language the program ships with (with ORVANTA_PROFILE set,
// its thread's stack is sampled meanwhile for bench/start_profile.py; with
// ORVANTA_FIRST_PAINT_SHOT, the first window's picture is kept). And
// the window's answers during the start-up read-out of an emulated processor
// ("sixwalls64", "sixwalls64x64", "wall2x2"): a probe thread sends it
// WM_NULL (SendMessageTimeout) every 50 ms while stage 1 runs as the
// start-up runs it, and from the window's first show through the whole
// start-up (the first paint, the connection with its device check, then the
// read-out) until 10 s after the read-out, the program's own message loop
// with its idle processing running meanwhile, in the English and the
// Chinese language file; beside the answers, the first show up to the end
// of the first paint and what the system alone takes for that with a bare
// window of the same rectangle (with and without the wall view's scroll
// bars). With
// ORVANTA_STALL_TRACE set, a sampler walks the window thread's stack every
// 5 ms and each late answer is written to the error stream with the
// addresses most often on the stack meanwhile (scripts/stall_trace.sh names
// them). With ORVANTA_SHOW_TRACE set, where the first show and the first
// paint spend their time (bench/show_trace.h; with ORVANTA_SHOW_SPAN and
// ORVANTA_PROFILE also the stack inside one kind of message, in the
// start-up's answers too).
#include <winsock2.h>  // before every other Windows header
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "app/LanguageText.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerCore.h"
#include "startup/InitialManager.h"
#include "tests/support/answer_probe.h"
#include "tests/support/screenshot.h"
#include "bench/bench_frame_app.h"
#include "bench/span_profile.h"
#include "bench/show_trace.h"
#include "tests/support/message_pump.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"
#include "mainframe/MainFrm.h"
#include "mainframe/OrvantaApp.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "platform/frame/WinAppEx.h"
#include "res/resource.h"
#include "wall/GridView.h"

namespace {

using benchsupport::CBenchApp;

// What the system alone takes for a first show and paint like the main
// window's: a window of nothing but the system's own window class (a
// caption, the main window's rectangle), and with "view" not empty a child
// at that place (client coordinates) with a sunken edge and both scroll
// bars shown, as the wall view has. Milliseconds from ShowWindow to the end
// of UpdateWindow.
double BareWindowShowMs(const CRect& window, const CRect& view)
{
    static const wchar_t* const kClass = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"OrvantaBenchBareWindow";
        ::RegisterClassW(&windowClass);
        return L"OrvantaBenchBareWindow";
    }();
    HWND frame = ::CreateWindowExW(0, kClass, L"bare", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, window.left, window.top,
                                   window.Width(), window.Height(), nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (frame == nullptr)
        return 0;
    if (!view.IsRectEmpty()) {
        HWND child = ::CreateWindowExW(WS_EX_CLIENTEDGE, kClass, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                       view.left, view.top, view.Width(), view.Height(), frame, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
        SCROLLINFO range = {sizeof(range), SIF_RANGE | SIF_PAGE, 0, 999, 100, 0, 0};
        ::SetScrollInfo(child, SB_HORZ, &range, FALSE);
        ::SetScrollInfo(child, SB_VERT, &range, FALSE);
    }
    const double from = testsupport::CounterMs();
    ::ShowWindow(frame, SW_SHOWNORMAL);
    ::UpdateWindow(frame);
    const double took = testsupport::CounterMs() - from;
    ::DestroyWindow(frame);
    testsupport::PumpMessages();
    return took;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_MainWindowToFirstPaint(benchmark::State& state)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    RegisterMainFrameAccessors();
    SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"..\\bin\\Config\\CHN.ini");
    // With ORVANTA_PROFILE set: the stack while the window opens.
    benchsupport::SpanProfile profile;
    for (auto _ : state) {
        if (std::getenv("ORVANTA_SHOW_SPAN") == nullptr)
            profile.Begin();
        auto app = std::make_unique<CBenchApp>();
        bool shown = false;
        {
            benchsupport::ShowTrace trace;
            trace.Profile(&profile);
            shown = app->InitInstance() && app->m_pMainWnd != nullptr;
        }
        if (std::getenv("ORVANTA_SHOW_SPAN") == nullptr)
            profile.End();
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the main window did not open");
            break;
        }
        // With ORVANTA_FIRST_PAINT_SHOT set to a file: the window as its
        // first paint left it (the first start-up), to compare two builds.
        if (const char* shot = std::getenv("ORVANTA_FIRST_PAINT_SHOT"); shot != nullptr && state.iterations() == 0) {
            const std::string path(shot);
            testsupport::WritePng(std::wstring(path.begin(), path.end()),
                                  testsupport::CaptureWindow(app->m_pMainWnd->GetSafeHwnd()));
        }
        app->m_pMainWnd->DestroyWindow();
        testsupport::PumpMessages();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// With ORVANTA_STALL_TRACE set: samples the window thread's stack while the
// probe asks, and writes each late answer with what the thread was doing.
class StallTrace {
public:
    explicit StallTrace(const char* name) : m_name(name), m_on(std::getenv("ORVANTA_STALL_TRACE") != nullptr)
    {
        if (m_on)
            m_sampler.Start(::GetCurrentThreadId());
        m_startMs = testsupport::CounterMs();
    }
    void Write(const testsupport::AnswerProbe& probe)
    {
        if (!m_on)
            return;
        m_sampler.Stop();
        const std::vector<double> answers = probe.Answers();
        const std::vector<double> starts = probe.Starts();
        for (size_t i = 0; i < answers.size() && i < starts.size(); ++i) {
            if (answers[i] <= 100)
                continue;
            std::fprintf(stderr, "stall %s at %.0f ms: %.0f ms\n", m_name, starts[i] - m_startMs, answers[i]);
            m_sampler.Report(stderr, starts[i], starts[i] + answers[i]);
        }
    }

private:
    const char* m_name;
    bool m_on;
    double m_startMs = 0;
    testsupport::StackSampler m_sampler;
};

struct AnswerFigures {
    std::vector<double> within, longest, first, longestAfterFirst, over250, stalls, longestAfterReadOut,
        withinAfterReadOut;
    // "readOutEndMs" (on the probe's clock): where the read-out returned;
    // the asks from then on are the idle loop's, counted apart too.
    void Add(const testsupport::AnswerProbe& probe, double readOutEndMs = -1)
    {
        within.push_back(probe.ShareWithin(100));
        longest.push_back(probe.Longest());
        const std::vector<double> answers = probe.Answers();
        first.push_back(answers.empty() ? 0.0 : answers.front());
        longestAfterFirst.push_back(answers.size() < 2 ? 0.0 : *std::max_element(answers.begin() + 1, answers.end()));
        auto over = [&answers](double ms) {
            return static_cast<double>(std::count_if(answers.begin(), answers.end(), [ms](double a) { return a > ms; }));
        };
        over250.push_back(over(250));
        stalls.push_back(over(500));
        if (readOutEndMs >= 0) {
            const std::vector<double> starts = probe.Starts();
            double most = 0;
            size_t asked = 0, prompt = 0;
            for (size_t i = 0; i < answers.size() && i < starts.size(); ++i) {
                if (starts[i] < readOutEndMs)
                    continue;
                most = std::max(most, answers[i]);
                ++asked;
                prompt += answers[i] <= 100 ? 1 : 0;
            }
            longestAfterReadOut.push_back(most);
            withinAfterReadOut.push_back(asked == 0 ? 1.0 : static_cast<double>(prompt) / asked);
        }
    }
    // Medians of the runs, and the range of the share and of the longest answer.
    void Report(benchmark::State& state) const
    {
        auto median = [](std::vector<double> values) {
            if (values.empty())
                return 0.0;
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        auto least = [](const std::vector<double>& values) {
            return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
        };
        auto most = [](const std::vector<double>& values) {
            return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        };
        state.counters["within_100ms"] = median(within);
        state.counters["within_100ms_min"] = least(within);
        state.counters["within_100ms_max"] = most(within);
        state.counters["ratio_to_goal"] = median(within) / 0.99;
        state.counters["longest_ms"] = median(longest);
        state.counters["longest_ms_min"] = least(longest);
        state.counters["longest_ms_max"] = most(longest);
        // The first answer waits for the window's first paint (from its
        // first show on); the longest after it is the read-out's.
        state.counters["first_answer_ms"] = median(first);
        state.counters["longest_after_first_ms"] = median(longestAfterFirst);
        state.counters["longest_after_first_ms_max"] = most(longestAfterFirst);
        state.counters["over_250ms"] = median(over250);
        state.counters["over_500ms"] = median(stalls);
        if (!longestAfterReadOut.empty()) {
            state.counters["after_readout_longest_ms"] = median(longestAfterReadOut);
            state.counters["after_readout_longest_ms_max"] = most(longestAfterReadOut);
            state.counters["after_readout_within_100ms"] = median(withinAfterReadOut);
        }
    }
};

// The preset's processor listening on the benchmark's address, the managers
// made and the settings pointing the start-up connection at it.
// "languageFile": the language file in the program's Config folder.
bool PrepareDevice(benchmark::State& state, const char* preset, std::unique_ptr<emulator::ProcessorEmulator>& processor,
                   const wchar_t* languageFile = L"ENG.ini")
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    RegisterMainFrameAccessors();
    SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"..\\bin\\Config\\" + languageFile);
    emulator::DeviceState device;
    emulator::PresetDevice(preset, device);
    processor = std::make_unique<emulator::ProcessorEmulator>(device);
    if (!processor->Listen("127.0.78.2")) {
        state.SkipWithError("the emulator could not listen");
        return false;
    }
    CSysConfManager settings;
    settings.SetString(L"DefaultAdddresss", L"DefaultIP", L"127.0.78.2");
    settings.SetInt(L"DefaultAdddresss", L"LastMode", 0);
    settings.SetInt(L"TCPorUDP", L"TCPorUDP", 0);
    GetInitialManager()->CreateManagers();
    return true;
}

// Starts a probe on the main window the moment it is first shown (its
// WM_SHOWWINDOW, inside the document template's opening), so that the
// answers count the first paint and everything after it, as the operator
// meets them. A hook on the calling thread's sent messages, removed once
// the show is seen: under Wine every message sent meanwhile would call it
// (and the next hook) through the system, a cost the program has not.
class ProbeFromFirstShow {
public:
    explicit ProbeFromFirstShow(testsupport::AnswerProbe& probe)
    {
        s_probe = &probe;
        s_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, OnMessage, nullptr, ::GetCurrentThreadId());
    }
    ~ProbeFromFirstShow()
    {
        if (s_hook != nullptr)
            ::UnhookWindowsHookEx(s_hook);
        s_hook = nullptr;
        s_probe = nullptr;
    }
    ProbeFromFirstShow(const ProbeFromFirstShow&) = delete;
    ProbeFromFirstShow& operator=(const ProbeFromFirstShow&) = delete;
    bool Started() const { return s_probe == nullptr; }
    // When the show began, on the performance counter's clock in ms.
    double ShownAtMs() const { return s_shownAt; }

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const LRESULT result = ::CallNextHookEx(nullptr, code, wParam, lParam);
        if (code == HC_ACTION && s_probe != nullptr && call->message == WM_SHOWWINDOW && call->wParam != 0
            && dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(call->hwnd)) != nullptr) {
            s_shownAt = testsupport::CounterMs();
            s_probe->Start(call->hwnd);
            s_probe = nullptr;
            ::UnhookWindowsHookEx(s_hook);
            s_hook = nullptr;
        }
        return result;
    }

    static inline testsupport::AnswerProbe* s_probe = nullptr;
    static inline HHOOK s_hook = nullptr;
    static inline double s_shownAt = 0;
};

// The windows inside the main window once the start-up is over, and how
// many of them are plain static controls.
struct WindowCount {
    double all = 0, statics = 0;
};
void CountWindows(HWND mainWindow, WindowCount& count)
{
    count = WindowCount();
    if (mainWindow == nullptr)
        return;
    ::EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM context) -> BOOL {
            auto* counted = reinterpret_cast<WindowCount*>(context);
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            counted->all += 1;
            counted->statics += ::lstrcmpiW(name, L"Static") == 0 ? 1 : 0;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
}

// The start-up from the main window's first show, as the program runs it:
// the first paint, the connection with its device check, then the read-out
// behind the wait box, the trees and the switch page, then the program's
// own message loop with its idle processing (what the read-out left posted,
// the idle update of every window it made). The probe asks from the
// window's first show until 10 s after the read-out returned; the
// after_readout counters are that last stretch's.
void BM_AnswersDuringStartUp(benchmark::State& state, const char* preset, const wchar_t* languageFile)
{
    constexpr DWORD kAfterReadOutMs = 10000;
    std::unique_ptr<emulator::ProcessorEmulator> processor;
    if (!PrepareDevice(state, preset, processor, languageFile))
        return;
    AnswerFigures figures;
    WindowCount windows;
    std::vector<double> firstShows, bareShows, bareScrolledShows;
    // With ORVANTA_PROFILE and ORVANTA_SHOW_SPAN: the stack during the first show's messages.
    benchsupport::SpanProfile profile;
    for (auto _ : state) {
        testsupport::AnswerProbe probe;
        StallTrace trace(preset);
        auto app = std::make_unique<CBenchApp>();
        {
            benchsupport::ShowTrace showTrace;
            showTrace.Profile(&profile);
            ProbeFromFirstShow firstShow(probe);
            if (!app->InitInstance() || !app->m_pMainWnd || !firstShow.Started()) {
                state.SkipWithError("no main window, or it never showed");
                break;
            }
            firstShows.push_back(testsupport::CounterMs() - firstShow.ShownAtMs());
        }
        CRect window, view;
        app->m_pMainWnd->GetWindowRect(&window);
        if (CWnd* active = static_cast<CFrameWnd*>(app->m_pMainWnd)->GetActiveView()) {
            active->GetWindowRect(&view);
            app->m_pMainWnd->ScreenToClient(&view);
        }
        app->ConnectAndReadOut();
        const double readOutEndMs = testsupport::CounterMs();
        app->RunLoopFor(kAfterReadOutMs);
        probe.Stop();
        CountWindows(app->m_pMainWnd->GetSafeHwnd(), windows);
        trace.Write(probe);
        figures.Add(probe, readOutEndMs);
        state.PauseTiming();
        const bool connected = GetCommunicateCore()->IsConnected();
        GetCommunicateCore()->Disconnect();
        app->m_pMainWnd->DestroyWindow();
        testsupport::PumpMessages();
        app.reset();
        bareShows.push_back(BareWindowShowMs(window, CRect()));
        bareScrolledShows.push_back(BareWindowShowMs(window, view));
        state.ResumeTiming();
        if (!connected) {
            state.SkipWithError("the start-up did not connect");
            break;
        }
    }
    figures.Report(state);
    // The main window's first show up to the end of its first paint (what
    // the first answer waits for), beside what the system alone takes for
    // a bare window of its rectangle and for one with the wall view's
    // scroll bars at the view's place, shown after each run (medians).
    state.counters["first_show_ms"] = Median(firstShows);
    state.counters["bare_show_ms"] = Median(bareShows);
    state.counters["bare_scrolled_show_ms"] = Median(bareScrolledShows);
    state.counters["windows_in_main"] = windows.all;
    state.counters["static_windows_in_main"] = windows.statics;
}
BENCHMARK_CAPTURE(BM_AnswersDuringStartUp, sixwalls64, "sixwalls64", L"ENG.ini")
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStartUp, sixwalls64x64, "sixwalls64x64", L"ENG.ini")
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStartUp, sixwalls64x64_chinese, "sixwalls64x64", L"CHN.ini")
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStartUp, wall2x2, "wall2x2", L"ENG.ini")
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// Stage 1 of the preset's processor behind the frame's wait box, the probe
// asking all along. Counters: the share of answers within 100 ms (and its
// ratio to the goal of 99 %), the longest answer, the first answer and the
// longest after it, the answers over 250 and over 500 ms (medians of the
// runs; the share and the longest with their least and most).
void BM_AnswersDuringStageOne(benchmark::State& state, const char* preset)
{
    std::unique_ptr<emulator::ProcessorEmulator> processor;
    if (!PrepareDevice(state, preset, processor))
        return;
    AnswerFigures figures;
    for (auto _ : state) {
        auto app = std::make_unique<CBenchApp>();
        if (!app->InitInstance() || !app->m_pMainWnd || !GetCommunicateCore()->ConnectNetwork(L"127.0.78.2", false)) {
            state.SkipWithError("no main window or no link");
            break;
        }
        testsupport::PumpMessages();
        testsupport::AnswerProbe probe;
        StallTrace trace(preset);
        probe.Start(app->m_pMainWnd->m_hWnd);
        GetInitialManager()->Start();
        probe.Stop();
        trace.Write(probe);
        figures.Add(probe);
        state.PauseTiming();
        GetCommunicateCore()->Disconnect();
        app->m_pMainWnd->DestroyWindow();
        testsupport::PumpMessages();
        app.reset();
        state.ResumeTiming();
    }
    figures.Report(state);
}
BENCHMARK_CAPTURE(BM_AnswersDuringStageOne, sixwalls64, "sixwalls64")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStageOne, sixwalls64x64, "sixwalls64x64")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStageOne, wall2x2, "wall2x2")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

ORVANTA_BENCHMARK_MAIN();
