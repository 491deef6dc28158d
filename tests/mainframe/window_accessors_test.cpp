// Tests of the window accessors and their registration for the layers
// below (the handles the core and the link reach), the document's
// scene-file commands and the record-card failure box, on a small
// application made from the program's document template (document,
// main window, wall view).
#include "app/AppMessages.h"
#include "app/OrvantaDoc.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "link/LinkLock.h"
#include "mainframe/WindowAccessors.h"
#include "mainframe/MainFrm.h"
#include "media/RecordCardCtrl.h"
#include "wall/GridView.h"
#include "platform/app/DocTemplate.h"
#include "platform/frame/WinAppEx.h"
#include "res/resource.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using apptest::AppTest;

// A wall view that records the scene-file messages it gets.
class CRecordingGridView : public CGridView {
    DECLARE_DYNCREATE(CRecordingGridView)
public:
    struct Received {
        UINT message;
        CString path;
    };
    static inline std::vector<Received> received;

protected:
    afx_msg LRESULT OnLoad(WPARAM wParam, LPARAM) { return Record(WM_LOAD_WINDOW_SCENE_FILE, wParam); }
    afx_msg LRESULT OnSave(WPARAM wParam, LPARAM) { return Record(WM_SAVE_WINDOW_SCENE_FILE, wParam); }
    LRESULT Record(UINT message, WPARAM wParam)
    {
        received.push_back({message, reinterpret_cast<const wchar_t*>(wParam)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CRecordingGridView, CGridView)

BEGIN_MESSAGE_MAP(CRecordingGridView, CGridView)
    ON_MESSAGE(WM_LOAD_WINDOW_SCENE_FILE, OnLoad)
    ON_MESSAGE(WM_SAVE_WINDOW_SCENE_FILE, OnSave)
END_MESSAGE_MAP()

class CTestApp : public CWinAppEx {
public:
    BOOL InitInstance() override
    {
        CWinAppEx::InitInstance();
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CRecordingGridView)));
        CCommandLineInfo commandLine;
        return ProcessShellCommand(commandLine);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinAppEx)
    ON_COMMAND(0xE100, OnFileNew)  // ID_FILE_NEW, as the program's application maps it
END_MESSAGE_MAP()

using testsupport::PumpMessages;

const int kFileNameBox = 0x47C;  // the file name field of the system dialog

class WindowAccessors : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CRecordingGridView::received.clear();
        EXPECT_EQ(nullptr, GetMainFrame());  // no application yet
        m_previous = RegisterUpperWindows(UpperWindows());
        EXPECT_EQ(nullptr, GetMainWindowHandle());  // nothing registered
        RegisterMainFrameAccessors();
        app = std::make_unique<CTestApp>();
        app->m_nCmdShow = SW_SHOWNOACTIVATE;
        ASSERT_TRUE(app->InitInstance());
        PumpMessages();
    }

    void TearDown() override
    {
        if (app && app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        PumpMessages();
        app.reset();
        RegisterUpperWindows(m_previous);
        AppTest::TearDown();
    }

    // Runs a document command; "drive" answers the file dialog from another thread.
    template <class Drive> void RunCommand(UINT command, Drive drive)
    {
        DWORD uiThread = GetCurrentThreadId();
        std::thread driver([&] { drive(testsupport::WaitForThreadDialog(uiThread)); });
        GetMainFrame()->SendMessage(WM_COMMAND, command, 0);
        driver.join();
    }

    std::unique_ptr<CTestApp> app;
    UpperWindows m_previous;
};

TEST_F(WindowAccessors, AnswerTheMainWindowAndItsViewWhileTheyExist)
{
    CMainFrame* frame = GetMainFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(app->m_pMainWnd, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_NE(nullptr, dynamic_cast<COrvantaDoc*>(view->GetDocument()));

    // The layers below see the same windows by handle, from any thread.
    EXPECT_EQ(frame->m_hWnd, GetMainWindowHandle());
    EXPECT_EQ(view->m_hWnd, GetWallViewHandle());
    EXPECT_EQ(frame->m_hWnd, GetLinkOwnerWindow());

    CMainFrame* fromWorker = nullptr;
    HWND handleFromWorker = nullptr;
    std::thread([&] {
        fromWorker = GetMainFrame();
        handleFromWorker = GetMainWindowHandle();
    }).join();
    EXPECT_EQ(frame, fromWorker);
    EXPECT_EQ(frame->m_hWnd, handleFromWorker);

    frame->DestroyWindow();
    PumpMessages();
    EXPECT_EQ(nullptr, GetMainFrame());
    EXPECT_EQ(nullptr, GetGridView());
    EXPECT_EQ(nullptr, GetMainWindowHandle());
    EXPECT_EQ(nullptr, GetWallViewHandle());
    EXPECT_EQ(nullptr, GetLinkOwnerWindow());
}

TEST_F(WindowAccessors, FileOpenAndSaveHandTheChosenSceneFileToTheWallView)
{
    std::wstring folder = m_root + L"Scenes\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    CSysConfManager().SetDefaultSceneFilePath(folder.c_str());
    apptest::WriteBytes(folder + L"wall.scr", "scene");

    RunCommand(57601, [](HWND dialog) {  // File Open: the name alone, in the default folder
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver driver(dialog);
        driver.SetText(kFileNameBox, L"wall.scr");
        driver.Press(IDOK);
    });
    RunCommand(57603, [&](HWND dialog) {  // File Save: the default extension is added
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver driver(dialog);
        driver.SetText(kFileNameBox, (folder + L"new").c_str());
        driver.Press(IDOK);
    });
    RunCommand(57601, [](HWND dialog) {  // cancelled: nothing is sent
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver(dialog).Press(IDCANCEL);
    });

    auto& received = CRecordingGridView::received;
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(WM_LOAD_WINDOW_SCENE_FILE, received[0].message);
    EXPECT_STREQ((folder + L"wall.scr").c_str(), received[0].path);
    EXPECT_EQ(WM_SAVE_WINDOW_SCENE_FILE, received[1].message);
    EXPECT_STREQ((folder + L"new.scr").c_str(), received[1].path);
}

TEST_F(WindowAccessors, RecordCardFailureBoxIsOwnedByTheMainWindow)
{
    UseLanguage(L"ENG");
    MessageBoxRecorder boxes;
    ShowRecordCardFailure(0);
    ShowRecordCardFailure(2);
    auto shown = boxes.Boxes();
    ASSERT_EQ(2u, shown.size());
    EXPECT_STREQ(L"Preview card1connection failed!", shown[0].text);
    EXPECT_STREQ(L"Preview card3connection failed!", shown[1].text);
    EXPECT_STREQ(L"connection failed!", shown[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), shown[0].type & MB_ICONMASK);
    EXPECT_EQ(GetMainFrame()->m_hWnd, shown[0].owner);
}

// The preview start's reports: 0x415 goes to the main window once every
// record card has reported, and the counts start again from 0.
TEST_F(WindowAccessors, EveryRecordCardReportedPostsTheStartMessage)
{
    CMainFrame* frame = GetMainFrame();
    ASSERT_NE(nullptr, frame);
    GetRecordCardCtrl()->cardCount = 2;
    CountRecordCardDone();
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, frame->m_hWnd, WM_RECORD_CARDS_STARTED, WM_RECORD_CARDS_STARTED, PM_REMOVE));
    CountRecordCardDone();
    EXPECT_TRUE(::PeekMessageW(&msg, frame->m_hWnd, WM_RECORD_CARDS_STARTED, WM_RECORD_CARDS_STARTED, PM_REMOVE));
    EXPECT_EQ(0, GetRecordCardCtrl()->cardCount);
}

} // namespace
