// WindowAccessors.cpp: the main window and wall view accessors, their
// registration for the layers below, and the callbacks built on them.
#include "mainframe/WindowAccessors.h"

#include "app/LanguageText.h"
#include "app/AppMessages.h"
#include "app/UpperWindows.h"
#include "media/RecordCardCtrl.h"
#include "mainframe/FrameDialogs.h"
#include "mainframe/MainFrm.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "switchview/SwitchPage.h"
#include "wall/GridView.h"

#include <atomic>

namespace {

// Record cards that reported their preview start since the last full round.
std::atomic<int> g_recordCardsDone{0};

HWND MainFrameHandle()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->m_hWnd : nullptr;
}

HWND GridViewHandle()
{
    CGridView* view = GetGridView();
    return view ? view->m_hWnd : nullptr;
}

// The wall view's rename of a matrix output.
bool PromptMatrixOutputName(CString& name)
{
    CMatrixOutputNewNameDlg dialog(GetMainFrame());
    dialog.m_strName = name;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.m_strName;
    return true;
}

} // namespace

CMainFrame* GetMainFrame()
{
    CWinApp* app = AfxGetApp();
    CWnd* window = app ? app->m_pMainWnd : nullptr;
    if (!window || !window->m_hWnd || !::IsWindow(window->m_hWnd))
        return nullptr;
    return dynamic_cast<CMainFrame*>(window);
}

CGridView* GetGridView()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CGridView*>(frame->GetActiveView()) : nullptr;
}

void RegisterMainFrameAccessors()
{
    UpperWindows windows;
    windows.mainWindow = MainFrameHandle;
    windows.wallView = GridViewHandle;
    RegisterUpperWindows(windows);
    // The wall view's switch page and its output rename come from this layer.
    RegisterSwitchPage();
    SetMatrixOutputNamePrompt(&PromptMatrixOutputName);
}

void ShowRecordCardFailure(int card)
{
    CString failed = GetLanguageText("GlobalDefines", "strFailed");
    CString text;
    text.Format(L"%s%d%s", GetLanguageText("GlobalDefines", "strRecordCard").GetString(), card + 1,
                failed.GetString());
    AfxShowMessageBox(MainFrameHandle(), text, failed, MB_OK | MB_ICONERROR);
}

void CloseWaitBox()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->CloseWaitBox();
}

void CountRecordCardDone()
{
    CRecordCardCtrl* cards = GetRecordCardCtrl();
    if (++g_recordCardsDone != cards->cardCount)
        return;
    if (HWND main = MainFrameHandle())
        ::PostMessageW(main, WM_RECORD_CARDS_STARTED, 0, 0);
    g_recordCardsDone = 0;
    cards->cardCount = 0;
}
