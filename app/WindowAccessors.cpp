// WindowAccessors.cpp: the main window and wall view accessors and the
// callbacks built on them.
#include "app/WindowAccessors.h"

#include "app/LanguageText.h"
#include "app/WindowStandIns.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"

// Finds the main window and its active view afresh on each call, and builds the failure message
// and wait box closing on that lookup, so both cope with a missing window.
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
    // The view is null too when the active one is of another class.
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CGridView*>(frame->GetActiveView()) : nullptr;
}

void ShowRecordCardFailure(int card)
{
    CString failed = GetLanguageText("GlobalDefines", "strFailed");
    CString text;
    // Card numbers are zero-based: card 0 is shown as 1.
    text.Format(L"%s%d%s", GetLanguageText("GlobalDefines", "strRecordCard").GetString(), card + 1,
                failed.GetString());
    CMainFrame* frame = GetMainFrame();
    // Without a main window the message still appears, just unowned.
    AfxShowMessageBox(frame ? frame->m_hWnd : nullptr, text, failed, MB_OK | MB_ICONERROR);
}

void CloseWaitBox()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->CloseWaitBox();
}
