// Tests of the application object: the start-up through AfxWinMain, the
// loop's pre-translation and idle updates (also while a busy timer keeps the
// queue from emptying), the end by the main window, the
// profile in the registry and in an .ini file, the command line, the shell
// command, and the start-up helpers.
#include <winsock2.h>

#include "platform/frame/WinAppEx.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/IdleBatches.h"
#include "platform/ui/Wnd.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tests that need a running loop put an application on the stack and hand control to AfxWinMain,
// which calls back into its InitInstance, PreTranslateMessage and ExitInstance. Such a run ends by
// itself: a timer leads to WM_CLOSE, the frame's OnDestroy posts a quit code, and that code comes
// back as AfxWinMain's result. The application owns its windows, so their counters and logs can
// still be read once the loop is over. The other tests call AfxWinInit or single functions
// directly and check state after each step.
constexpr UINT kChildId = 100;

// A main window and a child, both counting idle updates and recording which
// of them pre-translated a key first.
class CCountingWnd : public CWnd {
public:
    // Both pointers are kept as they are, so the name and the log must outlive the window. The
    // callers pass string literals and a vector that belongs to the application owning the window.
    CCountingWnd(const char* name, std::vector<std::string>* keyLog) : m_name(name), m_keyLog(keyLog) {}
    int idleUpdates = 0;
    // A negative value means that destroying this window posts no quit message; 0 and above is the
    // exit code to post.
    int quitCodeOnDestroy = -1;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_keyLog->push_back(m_name);
        // FALSE leaves the key unconsumed, so the walk goes on from the child to the frame. TRUE
        // would stop it, and the log would lack "frame".
        return FALSE;
    }

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++idleUpdates;
        return 0;
    }
    afx_msg void OnDestroy()
    {
        // The child keeps -1, so only the frame, which gets a code in InitInstance, decides how
        // the loop ends.
        if (quitCodeOnDestroy >= 0)
            ::PostQuitMessage(quitCodeOnDestroy);
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    const char* m_name;
    std::vector<std::string>* m_keyLog;
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

constexpr UINT_PTR kCloseTimer = 1;

// A scripted application: initResult and createWindow choose the start-up path, and the counters
// tell afterwards which callbacks ran. The window objects live as long as the application, past
// the destruction of their handles.
class CTestApp : public CWinApp {
public:
    // Declared before the windows because they hold a pointer to it: members are destroyed in
    // reverse order, so the log goes last.
    std::vector<std::string> keyLog;
    std::unique_ptr<CCountingWnd> frame;
    std::unique_ptr<CCountingWnd> child;
    BOOL initResult = TRUE;
    bool createWindow = true;
    int exitCalls = 0;
    int appPreTranslations = 0;

    BOOL InitInstance() override
    {
        if (createWindow) {
            frame = std::make_unique<CCountingWnd>("frame", &keyLog);
            // Differs from the 0 expected of a failed or windowless run, so a result of 3 can only
            // have come through the frame's destruction.
            frame->quitCodeOnDestroy = 3;
            if (!frame->CreateEx(0, AfxRegisterWndClass(0), L"app test",
                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr))
                return FALSE;
            child = std::make_unique<CCountingWnd>("child", &keyLog);
            child->Create(AfxRegisterWndClass(0), L"", WS_VISIBLE, CRect(0, 0, 50, 50), frame.get(),
                kChildId);
            // A plain pointer; the unique_ptr keeps the ownership.
            m_pMainWnd = frame.get();
            // A key for the child arrives through the loop's pre-translation.
            ::PostMessageW(child->m_hWnd, WM_KEYDOWN, VK_F5, 0);
            ::SetTimer(nullptr, kCloseTimer, 50, nullptr);
        }
        // With initResult FALSE the failure is reported after both windows were made, so the
        // caller has something to clean up.
        return initResult;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Counts before the base class can consume the message. The timer is recognised by its
        // null window, since SetTimer ignores the requested id when no window is given. It repeats
        // every 50 ms, so a tick that comes before both windows had an idle update does nothing
        // and a later one tries again.
        ++appPreTranslations;
        // Close once the idle updates reached both windows.
        if (pMsg->message == WM_TIMER && pMsg->hwnd == nullptr && frame && child
            && frame->idleUpdates > 0 && child->idleUpdates > 0)
            frame->PostMessage(WM_CLOSE);
        return CWinApp::PreTranslateMessage(pMsg);
    }
    int ExitInstance() override
    {
        ++exitCalls;
        return CWinApp::ExitInstance();
    }
};

// A registry key of this test's own, removed afterwards.
class RegistryKeyGuard {
public:
    RegistryKeyGuard()
    {
        // The process id keeps test runs at the same time apart: process 4711 gets
        // "OrvantaTest-4711".
        m_key.Format(L"OrvantaTest-%lu", ::GetCurrentProcessId());
    }
    // Runs also when an ASSERT leaves the test early, so a failed run removes its key too.
    ~RegistryKeyGuard()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"Software\\") + m_key);
    }
    const CString& Key() const { return m_key; }

private:
    CString m_key;
};

} // namespace

TEST(WinAppTest, RunPreTranslatesIdlesAndEndsWithTheMainWindow)
{
    CTestApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    int code = AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW);
    // The code the window posted when it was destroyed.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_GT(app.frame->idleUpdates, 0);
    EXPECT_GT(app.child->idleUpdates, 0);
    EXPECT_GT(app.appPreTranslations, 0);
    // One entry for each window, the target first and then its parent: the posted key was offered
    // to both exactly once.
    EXPECT_EQ(app.keyLog, (std::vector<std::string>{"child", "frame"}));
    // The window's end clears the application's pointer, although the CCountingWnd object itself
    // still exists.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.frame->m_hWnd, nullptr);

    // The name of the application is its title from the string table.
    CString title;
    // Asserted, because a failed load would leave an empty title and make the comparisons below
    // meaningless.
    ASSERT_TRUE(title.LoadString(0xE000));
    EXPECT_EQ(CString(app.m_pszAppName), title);
    EXPECT_EQ(CString(AfxGetAppName()), title);
}

// An application whose thread runs idle-time batches that each outlast the
// batch timer's period, as the wall's children are made after a read-out:
// a timer is always due, and the queue never empties while they run.
class CBusyTimerApp : public CWinApp {
public:
    std::unique_ptr<CCountingWnd> frame;
    std::vector<int> updatesAtTick;  // the frame's idle updates after each batch
    // The callback returns true when the work is finished and false to be called again.
    CIdleBatches batches{[this] { return Batch(); }};

    BOOL InitInstance() override
    {
        frame = std::make_unique<CCountingWnd>("frame", &m_keyLog);
        frame->quitCodeOnDestroy = 0;
        if (!frame->CreateEx(0, AfxRegisterWndClass(0), L"busy test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                             200, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = frame.get();
        // Armed only after the frame exists, because each batch reads the frame's counter.
        batches.Arm();
        return TRUE;
    }

private:
    bool Batch()
    {
        // Spins without handling messages, so the next timer is due about when this batch returns.
        const ULONGLONG until = ::GetTickCount64() + CIdleBatches::kBatchMs;
        while (::GetTickCount64() < until) {
        }
        updatesAtTick.push_back(frame->idleUpdates);
        // The first 39 batches ask for another one; the 40th closes the frame and ends the series.
        if (updatesAtTick.size() < 40)
            return false;
        frame->PostMessage(WM_CLOSE);
        return true;
    }
    std::vector<std::string> m_keyLog;
};

// The idle update (the command states) runs while such batches go on, not
// only once they end: counted in batches, not in time.
TEST(WinAppTest, IdleUpdatesRunBetweenBatchesThatKeepATimerDue)
{
    CBusyTimerApp app;
    EXPECT_EQ(0, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
    // Exactly 40 samples make the loop compare the pairs 2 and 5 up to 36 and 39. The pairs
    // overlap, so no stretch of three batches after the start may pass without an update.
    ASSERT_EQ(40u, app.updatesAtTick.size());
    // From the third batch on, every few batches bring an update.
    for (size_t tick = 2; tick + 3 < app.updatesAtTick.size(); ++tick)
        EXPECT_GT(app.updatesAtTick[tick + 3], app.updatesAtTick[tick]) << "batches " << tick << " to " << tick + 3;
}

TEST(WinAppTest, MessageBoxCaptionsFollowAReplacedAppName)
{
    // Stands outside the inner block so that it also records the box shown after the application
    // is gone.
    MessageBoxRecorder boxes;
    {
        CTestApp app;
        ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
        // As a start-up replaces the name with a title of its own.
        std::free(const_cast<LPWSTR>(app.m_pszAppName));
        // Allocated with _wcsdup because the field holds C heap memory, as the free above shows; a
        // literal must not be put here.
        app.m_pszAppName = ::_wcsdup(L"Replaced title");
        AfxMessageBox(L"first");
        CWnd().MessageBox(L"second");
    }
    // Without an application the exe's title is the caption again.
    AfxMessageBox(L"third");
    auto shown = boxes.Boxes();
    // Guards the indexing below: with fewer boxes the test stops here.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, L"Replaced title");
    EXPECT_EQ(shown[1].caption, L"Replaced title");
    EXPECT_EQ(shown[2].caption, L"platform_winapp_test");
}

TEST(WinAppTest, FailedInitInstanceDestroysTheWindowAndRunsExitInstance)
{
    CTestApp app;
    app.initResult = FALSE;
    int code = AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW);
    // Not the frame's 3: the code posted on destruction does not become the result of a start-up
    // that failed.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_EQ(app.frame->m_hWnd, nullptr);
}

TEST(WinAppTest, RunWithoutMainWindowEndsAtOnce)
{
    CTestApp app;
    // No closing timer is set either, so a loop that waited for messages would hang here instead
    // of failing.
    app.createWindow = false;
    EXPECT_EQ(AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW), 0);
    EXPECT_EQ(app.exitCalls, 1);
}

TEST(WinAppTest, ProfileLivesUnderTheRegistryKeyWithNestedSections)
{
    // Declared before the application, so it is destroyed after it and also removes what the
    // application might write at its end.
    RegistryKeyGuard guard;
    CWinAppEx app;
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
    // Moves the profile into the registry; without this call it is an .ini file, as the next test
    // uses.
    app.SetRegistryKey(guard.Key());
    CString appKey;
    appKey.Format(L"Software\\%s\\%s", guard.Key().GetString(), app.m_pszAppName);

    // Nothing is stored yet, so the default comes back.
    EXPECT_EQ(app.GetProfileInt(L"Lang", L"CurLang", 7), 7u);
    EXPECT_TRUE(app.WriteProfileInt(L"Lang", L"CurLang", -1));
    // The function returns UINT, so -1 arrives as 0xFFFFFFFF and needs the cast to compare as
    // signed.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Lang", L"CurLang", 7)), -1);
    // The hex escape ends at the backslash that follows; a hex digit directly after it would be
    // taken into the character.
    EXPECT_TRUE(app.WriteProfileString(L"Paths", L"Last", L"D:\\\x5899\\a.xml"));
    EXPECT_EQ(app.GetProfileString(L"Paths", L"Last"), L"D:\\\x5899\\a.xml");
    // A value of another type is not read as this one.
    EXPECT_EQ(app.GetProfileInt(L"Paths", L"Last", 9), 9u);
    EXPECT_EQ(app.GetProfileString(L"Lang", L"CurLang", L"none"), L"none");
    BYTE bytes[] = {0, 1, 0xFE, 0xFF};
    // The backslash in the section name makes BasePane-3 a sub-key of Workspace.
    EXPECT_TRUE(app.WriteProfileBinary(L"Workspace\\BasePane-3", L"State", bytes, 4));
    BYTE* read = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Workspace\\BasePane-3", L"State", &read, &size));
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + 4));
    // The buffer belongs to the caller and was allocated as an array.
    delete[] read;

    // CWinAppEx's entries sit below "Workspace".
    EXPECT_TRUE(app.WriteInt(L"ApplicationLook", 216));
    EXPECT_EQ(app.GetInt(L"ApplicationLook"), 216);
    EXPECT_TRUE(app.WriteSectionInt(L"BasePane-3", L"Visible", 1));
    DWORD value = 0;
    DWORD valueSize = sizeof(value);
    // Read with the plain API, past the class, to prove where the value lies and that it is a
    // DWORD. A successful call leaves valueSize at 4, so it serves the second read as well.
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, appKey + L"\\Workspace", L"ApplicationLook",
                  RRF_RT_REG_DWORD, nullptr, &value, &valueSize), ERROR_SUCCESS);
    EXPECT_EQ(value, 216u);
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, appKey + L"\\Workspace\\BasePane-3", L"Visible",
                  RRF_RT_REG_DWORD, nullptr, &value, &valueSize), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);

    // A null value removes the entry, a null entry the section with its sub-keys.
    EXPECT_TRUE(app.WriteProfileString(L"Paths", L"Last", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Paths", L"Last", L"gone"), L"gone");
    EXPECT_TRUE(app.WriteProfileString(L"Workspace", nullptr, nullptr));
    // The default 5 instead of the stored 1 shows that deleting Workspace took its sub-key along.
    EXPECT_EQ(app.GetSectionInt(L"BasePane-3", L"Visible", 5), 5);
}

TEST(WinAppTest, ProfileWithoutRegistryKeyIsAnIniFile)
{
    CWinApp app;
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
    std::wstring file = testsupport::FreshTestFolder() + L"profile.ini";
    // A full path is needed, because the .ini functions look for a bare file name in the Windows
    // directory.
    CWinApp::ReplaceString(app.m_pszProfileName, file.c_str());
    EXPECT_TRUE(app.WriteProfileInt(L"Lang", L"CurLang", 2));
    EXPECT_TRUE(app.WriteProfileString(L"Paths", L"Last", L"a b"));
    // Holds a zero and a byte above 0x7F, which would be cut off or changed if the bytes were
    // stored as plain text.
    BYTE bytes[] = {0x00, 0x7F, 0xA5};
    EXPECT_TRUE(app.WriteProfileBinary(L"Paths", L"Blob", bytes, 3));
    EXPECT_EQ(app.GetProfileInt(L"Lang", L"CurLang", 0), 2u);
    EXPECT_EQ(app.GetProfileString(L"Paths", L"Last"), L"a b");
    BYTE* read = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Paths", L"Blob", &read, &size));
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + 3));
    delete[] read;
    wchar_t raw[64] = {};
    ::GetPrivateProfileStringW(L"Lang", L"CurLang", L"", raw, 64, file.c_str());
    // The number is kept as decimal text, readable by the plain .ini functions.
    EXPECT_STREQ(raw, L"2");
}

TEST(WinAppTest, StandardSettingsKeepTheRecentFileList)
{
    RegistryKeyGuard guard;
    {
        CWinApp app;
        ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
        app.SetRegistryKey(guard.Key());
        app.LoadStdProfileSettings(4);
        app.m_recentFiles[0] = L"C:\\walls\\one.xml";
        // Called by hand, since no AfxWinMain runs here that would do it.
        app.ExitInstance();  // saves them
    }
    CWinApp app;
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW));
    app.SetRegistryKey(guard.Key());
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), L"C:\\walls\\one.xml");
    // File1 is still in the registry, as the line above shows, so the empty entry below comes from
    // the size 0 and not from missing data.
    app.LoadStdProfileSettings(0);
    EXPECT_EQ(app.m_recentFiles[0], L"");  // no list asked for
}

TEST(WinAppTest, CommandLineArgumentsChooseTheShellCommand)
{
    struct Case {
        std::vector<const wchar_t*> args;
        int command;
        const wchar_t* file;
        const wchar_t* printer;
        BOOL embedded;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, L"", L"", FALSE},
        {{L"wall.xml"}, CCommandLineInfo::FileOpen, L"wall.xml", L"", FALSE},
        {{L"/p", L"wall.xml"}, CCommandLineInfo::FilePrint, L"wall.xml", L"", FALSE},
        {{L"-pt", L"wall.xml", L"Printer", L"Driver", L"Port"}, CCommandLineInfo::FilePrintTo,
         L"wall.xml", L"Printer", FALSE},
        {{L"/dde"}, CCommandLineInfo::FileDDE, L"", L"", FALSE},
        {{L"-Embedding"}, CCommandLineInfo::FileNew, L"", L"", TRUE},
        {{L"/Unregserver"}, CCommandLineInfo::AppUnregister, L"", L"", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        CCommandLineInfo info;
        for (size_t i = 0; i < c.args.size(); ++i) {
            const wchar_t* arg = c.args[i];
            // Mirrors how a command line is split: "-pt" is passed as "pt" with the flag set,
            // "wall.xml" unchanged without it, and only the final argument is marked as last.
            BOOL flag = arg[0] == L'-' || arg[0] == L'/';
            info.ParseParam(flag ? arg + 1 : arg, flag, i + 1 == c.args.size());
        }
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        // Without arguments ParseParam is never called, so the splash setting is checked only
        // after parsing. Among these cases only "-Embedding" turns it off.
        if (!c.args.empty()) {
            EXPECT_EQ(info.m_bShowSplash, !c.embedded);
        }
    }
}

namespace {

class CShellApp : public CWinApp {
public:
    bool handleFileNew = true;
    std::unique_ptr<CWnd> frame;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // A null pHandlerInfo means the command is to be carried out; with one given, the caller
        // only asks who would handle it, and no window may be made.
        if (handleFileNew && nID == ID_FILE_NEW && nCode == CN_COMMAND && pHandlerInfo == nullptr) {
            frame = std::make_unique<CWnd>();
            frame->CreateEx(0, AfxRegisterWndClass(0), L"doc", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                nullptr, nullptr);
            m_pMainWnd = frame.get();
            return TRUE;
        }
        return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

} // namespace

TEST(WinAppTest, ShellCommandNewNeedsAMainWindowAndUnsupportedOnesFail)
{
    CShellApp app;
    CCommandLineInfo info;
    EXPECT_TRUE(app.ProcessShellCommand(info));  // FileNew made the main window
    EXPECT_NE(app.m_pMainWnd, nullptr);
    app.frame->DestroyWindow();

    CShellApp bare;
    // ID_FILE_NEW now goes to the base class, no main window results, and the same command fails.
    bare.handleFileNew = false;
    EXPECT_FALSE(bare.ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    // Succeeds without a main window, unlike FileNew above.
    EXPECT_TRUE(bare.ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FilePrint;
    EXPECT_FALSE(bare.ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = L"missing.xml";
    // No document template was added to this application, and the file name is made up.
    EXPECT_FALSE(bare.ProcessShellCommand(info));
}

TEST(WinAppTest, StartUpHelpersPrepareSocketsOleAndRichEdit)
{
    WSADATA data = {};
    ASSERT_TRUE(AfxSocketInit(&data));
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    // Creating a socket proves that Winsock was really started; without start-up the call fails.
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET);
    ::closesocket(s);
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());  // once per thread
    EXPECT_TRUE(AfxInitRichEdit2());
    WNDCLASSW info = {};
    // The class exists only once the rich edit library has been loaded.
    EXPECT_TRUE(::GetClassInfoW(nullptr, L"RichEdit20W", &info));
    AfxWinTerm();
}

TEST(WinAppTest, WaitCursorsNestAndRestoreTheCursor)
{
    CWinApp app;
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    ::SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), wait);
        {
            CWaitCursor inner;
            ::SetCursor(arrow);  // a box showed its own
            inner.Restore();
            EXPECT_EQ(::GetCursor(), wait);
        }
        // Leaving the inner scope must not bring the arrow back while the outer object still
        // waits; the count drops from 2 to 1.
        EXPECT_EQ(::GetCursor(), wait);
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
    }
    // The last one to go restores the cursor that was set before the outer object.
    EXPECT_EQ(::GetCursor(), arrow);
}

TEST(WinAppTest, WorkerThreadsReportToTheApplicationsMainWindow)
{
    CWinApp app;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPEDWINDOW, 0, 0, 100,
        100, nullptr, nullptr));
    app.m_pMainWnd = &frame;
    EXPECT_EQ(AfxGetMainWnd(), &frame);
    CWnd* seen = nullptr;
    // This thread has no CWinThread, so the answer comes from the application. Joining at once
    // makes it safe to read the captured variable afterwards.
    std::thread([&] { seen = AfxGetMainWnd(); }).join();
    EXPECT_EQ(seen, &frame);

    // A thread with a main window of its own keeps it.
    CWnd own;
    std::thread([&] {
        CWinThread thread;
        AfxSetThread(&thread);
        thread.m_pMainWnd = &own;
        seen = AfxGetMainWnd();
        // The thread object is a local of this lambda, so it is unregistered before it goes out of
        // scope.
        AfxSetThread(nullptr);
    }).join();
    EXPECT_EQ(seen, &own);

    frame.DestroyWindow();  // also ends the application's main window
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG quit;
    // The main window's end posted WM_QUIT to this thread. Taking it out of the queue also keeps
    // it from ending a loop that runs here later.
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    std::thread([&] { seen = AfxGetMainWnd(); }).join();
    EXPECT_EQ(seen, nullptr);
}
