// Start-up of the program's main window with no processor: the application
// object opening the document template (document, main frame with its
// ribbon, panes, bars and status bar, wall view) up to the window's first
// paint, in the language the program ships with.
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>

#include "app/LanguageText.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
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

}  // namespace

BENCHMARK_MAIN();
