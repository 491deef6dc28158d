// Start-up of the program's main window with no processor: the application
// object opening the document template (document, main frame with its
// ribbon, panes, bars and status bar, wall view) up to the window's first
// paint, in the language the program ships with. And the window's answers
// during the start-up read-out of an emulated processor ("sixwalls64",
// "wall2x2"): a probe thread sends it WM_NULL (SendMessageTimeout) every
// 50 ms while stage 1 runs as the start-up runs it.
#include <winsock2.h>  // before every other Windows header
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/LanguageText.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
#include "link/CommunicateManager.h"
#include "startup/InitialManager.h"
#include "tests/support/answer_probe.h"
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "res/resource.h"
#include "wall/GridView.h"

namespace {

class CBenchApp : public CWinAppEx {
public:
    BOOL InitInstance() override
    {
        CWinAppEx::InitInstance();
        SetRegistryKey(L"OrvantaBench");
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CGridView)));
        CCommandLineInfo commandLine;
        if (!ProcessShellCommand(commandLine))
            return FALSE;
        m_pMainWnd->ShowWindow(SW_SHOW);
        m_pMainWnd->UpdateWindow();  // the first paint, synchronously
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

void PumpAll()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void BM_MainWindowToFirstPaint(benchmark::State& state)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    RegisterMainFrameAccessors();
    SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"..\\bin\\Config\\CHN.ini");
    for (auto _ : state) {
        auto app = std::make_unique<CBenchApp>();
        bool shown = app->InitInstance() && app->m_pMainWnd != nullptr;
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the main window did not open");
            break;
        }
        app->m_pMainWnd->DestroyWindow();
        PumpAll();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// Stage 1 of the preset's processor behind the frame's wait box, the probe
// asking all along. Counters: the share of answers within 100 ms (and its
// ratio to the goal of 99 %), the longest answer, the answers over 500 ms.
void BM_AnswersDuringStageOne(benchmark::State& state, const char* preset)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    RegisterMainFrameAccessors();
    SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"..\\bin\\Config\\ENG.ini");
    emulator::DeviceState device;
    emulator::PresetDevice(preset, device);
    emulator::ProcessorEmulator processor(device);
    if (!processor.Listen("127.0.78.2")) {
        state.SkipWithError("the emulator could not listen");
        return;
    }
    GetInitialManager()->CreateManagers();
    std::vector<double> within, longest, stalls;
    for (auto _ : state) {
        auto app = std::make_unique<CBenchApp>();
        if (!app->InitInstance() || !app->m_pMainWnd || !GetCommunicateManager()->ConnectNetwork(L"127.0.78.2", false)) {
            state.SkipWithError("no main window or no link");
            break;
        }
        PumpAll();
        testsupport::AnswerProbe probe;
        probe.Start(app->m_pMainWnd->m_hWnd);
        GetInitialManager()->Start();
        probe.Stop();
        within.push_back(probe.ShareWithin(100));
        longest.push_back(probe.Longest());
        const std::vector<double> answers = probe.Answers();
        stalls.push_back(static_cast<double>(std::count_if(answers.begin(), answers.end(), [](double a) { return a > 500; })));
        state.PauseTiming();
        GetCommunicateManager()->Disconnect();
        app->m_pMainWnd->DestroyWindow();
        PumpAll();
        app.reset();
        state.ResumeTiming();
    }
    // Medians of the runs.
    auto median = [](std::vector<double> values) {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["within_100ms"] = median(within);
    state.counters["ratio_to_goal"] = median(within) / 0.99;
    state.counters["longest_ms"] = median(longest);
    state.counters["over_500ms"] = median(stalls);
}
BENCHMARK_CAPTURE(BM_AnswersDuringStageOne, sixwalls64, "sixwalls64")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnswersDuringStageOne, wall2x2, "wall2x2")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
