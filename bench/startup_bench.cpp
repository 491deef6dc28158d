// Start-up of Orvanta.exe with no processor: from CreateProcess to its main
// window shown (the login skipped, as after a restart), beside a trivial
// Win32 window program in the same Wine (this program started with
// "--window"). Reports both in milliseconds and their ratio; median of the
// repetitions (5). "--program=PATH" measures another build of the program.
#include <windows.h>

#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

std::wstring g_program;  // the Orvanta.exe measured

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

void BM_StartToMainWindow(benchmark::State& state)
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    double program = 0, trivial = 0;
    std::string windowClass;
    for (auto _ : state) {
        // As after a language change: no login dialog before the window.
        CSysConfManager().SetInt(L"RESTART", L"RESTART", 1);
        program = StartToWindowMs(g_program, L"", &windowClass);
        trivial = StartToWindowMs(self, L"--window");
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

// The trivial program: one window, shown and painted, then a message loop.
int RunTrivialWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvantaTrivialWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowW(windowClass.lpszClassName, L"trivial", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0)
        return RunTrivialWindow();
    g_program = std::wstring(CGlobalManager().GetExeFolder().GetString()) + L"..\\bin\\Orvanta.exe";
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
