// bench_frame_app.h: what the benchmarks that open the program's main window
// share — its application object with a start-up of its own (no login, no
// connection; the window opened through the program's document template and
// shown, its first paint done), and the program's own message loop run for a
// while.
#pragma once

#include <windows.h>

#include <thread>

#include "app/OrvantaDoc.h"
#include "mainframe/MainFrm.h"
#include "mainframe/OrvantaApp.h"
#include "platform/app/DocTemplate.h"
#include "platform/frame/WinAppEx.h"
#include "res/resource.h"
#include "wall/GridView.h"
#include "bench/show_trace.h"

namespace benchsupport {

class CBenchApp : public COrvantaApp {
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
        ShowTrace::Mark("shell command done");
        m_pMainWnd->ShowWindow(SW_SHOW);
        ShowTrace::Mark("show done");
        m_pMainWnd->UpdateWindow();  // the first paint, synchronously
        ShowTrace::Mark("update done");
        return TRUE;
    }

    // The thread's own message loop (CWinThread::Run, with its idle
    // processing) for "ms" milliseconds, then back to the caller: a thread
    // of its own posts the loop its end. The application's own ending is
    // left out: the benchmark tears down what it made itself.
    void RunLoopFor(DWORD ms)
    {
        const DWORD thread = ::GetCurrentThreadId();
        std::thread quit([thread, ms] {
            ::Sleep(ms);
            ::PostThreadMessageW(thread, WM_QUIT, 0, 0);
        });
        Run();
        quit.join();
    }
    // The loop's end is no end of the application here.
    int ExitInstance() override { return 0; }
};

} // namespace benchsupport
