// Start-up of Orvanta.exe with no processor: from CreateProcess to its main
// window shown (the login skipped, as after a restart), beside a trivial
// Win32 window program of its own (trivial_window.exe, built beside this
// benchmark and linked with nothing of the application) started the same
// way in the same Wine, the two taking turns, each start after the same
// pause (neither starts while Wine still tears the other's process down).
// Reports both in milliseconds and their ratio; median of the repetitions
// (5). "--program=PATH" measures another build of the program.
#include <windows.h>

#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"

#include <benchmark/benchmark.h>

#include "tests/support/program_services.h"

#include <cstring>
#include <string>

namespace {

std::wstring g_program;  // the Orvanta.exe measured

std::wstring BenchFolder() { return CGlobalManager().GetExeFolder().GetString(); }

struct Shown {
    DWORD process = 0;
    HWND window = nullptr;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM context)
{
    auto* shown = reinterpret_cast<Shown*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != shown->process || !::IsWindowVisible(window))
        return TRUE;
    wchar_t windowClass[64] = {};
    ::GetClassNameW(window, windowClass, 64);
    if (std::wcscmp(windowClass, L"#32770") == 0)  // a dialog, not a main window
        return TRUE;
    shown->window = window;
    return FALSE;
}

// Milliseconds from starting the program to its first visible top-level
// window other than a dialog; negative when it ended without one.
double StartToWindowMs(const std::wstring& program, const std::wstring& arguments, std::string* windowClass = nullptr)
{
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &process))
        return -1;
    Shown shown;
    shown.process = process.dwProcessId;
    while (!shown.window) {
        ::EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&shown));
        if (!shown.window && ::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    ::QueryPerformanceCounter(&end);
    if (shown.window && windowClass) {
        char name[64] = {};
        ::GetClassNameA(shown.window, name, sizeof name);
        *windowClass = name;
    }
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return shown.window ? 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart : -1;
}

// The pause before every start: the process ended before it (Orvanta.exe's
// takes Wine far longer to tear down than the trivial one's) must not weigh
// on the next start, whichever program that is.
constexpr DWORD kPauseBeforeStartMs = 1000;

void BM_StartToMainWindow(benchmark::State& state)
{
    const std::wstring trivialProgram = BenchFolder() + L"trivial_window.exe";
    // Which of the two starts first alternates from repetition to
    // repetition, and each starts after the same pause.
    static int repetition = 0;
    const bool trivialFirst = repetition++ % 2 == 1;
    double program = 0, trivial = 0;
    std::string windowClass;
    for (auto _ : state) {
        if (trivialFirst) {
            ::Sleep(kPauseBeforeStartMs);
            trivial = StartToWindowMs(trivialProgram, L"");
        }
        // As after a language change: no login dialog before the window.
        CSysConfManager().SetInt(L"RESTART", L"RESTART", 1);
        ::Sleep(kPauseBeforeStartMs);
        program = StartToWindowMs(g_program, L"", &windowClass);
        if (!trivialFirst) {
            ::Sleep(kPauseBeforeStartMs);
            trivial = StartToWindowMs(trivialProgram, L"");
        }
        if (program < 0 || trivial < 0) {
            state.SkipWithError("no main window appeared");
            break;
        }
        state.SetIterationTime(program / 1000);
    }
    state.SetLabel("window class " + windowClass);
    state.counters["start_ms"] = program;
    state.counters["trivial_ms"] = trivial;
    state.counters["ratio_to_trivial"] = program / trivial;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    testsupport::InstallProgramServices();
    g_program = BenchFolder() + L"..\\bin\\Orvanta.exe";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--program=", 10) == 0) {
            std::string path = argv[i] + 10;
            g_program.assign(path.begin(), path.end());
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
