// The hook manager on hidden windows: the order clients are asked in, what
// their answers do, the subclass removed with the last client (also under a
// later subclasser), destruction of the window, and clients deleted once.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/KitHookManager.h"

namespace {

const UINT kProbe = WM_APP + 7;

// The window's own procedure counts the probes it sees and answers 42.
int g_ownProbes = 0;
LRESULT CALLBACK OwnProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == kProbe) {
        ++g_ownProbes;
        return 42 + static_cast<LRESULT>(wParam);
    }
    return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND MakeWindow()
{
    static ATOM atom = 0;
    if (atom == 0) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HookManagerTestWindow";
        atom = ::RegisterClassW(&wc);
    }
    return ::CreateWindowExW(0, L"HookManagerTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
}

WNDPROC ProcOf(HWND hWnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
}

// A client that writes its name into a shared log and answers as told.
class Client : public CKitHookManagerHookAble {
public:
    Client(std::string name, std::vector<std::string>* log, int* deletions = nullptr)
        : m_name(std::move(name)), m_log(log), m_deletions(deletions) {}
    ~Client() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT& lResult) override
    {
        if (nMessage != kProbe)
            return 0;
        m_log->push_back(m_name);
        wParam += m_add;  // those after see the changed parameter
        if (m_answer == 1)
            lResult = 7;
        return m_answer;
    }
    std::string m_name;
    std::vector<std::string>* m_log;
    int* m_deletions;
    int m_answer = 0;
    WPARAM m_add = 0;
};

class HookManager : public testing::Test {
protected:
    void SetUp() override
    {
        g_ownProbes = 0;
        hWnd = MakeWindow();
        ASSERT_NE(nullptr, hWnd);
    }
    void TearDown() override
    {
        if (::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
    }
    LRESULT Probe(WPARAM wParam = 0) { return ::SendMessageW(hWnd, kProbe, wParam, 0); }

    CKitHookManager& manager = CKitHookManager::Instance();
    HWND hWnd = nullptr;
    std::vector<std::string> log;
};

TEST_F(HookManager, NewestClientFirstAndTheAnswersDecideWhoRunsNext)
{
    Client first("first", &log);
    Client second("second", &log);
    manager.SetHook(hWnd, &first);
    manager.SetHook(hWnd, &second);
    manager.SetHook(hWnd, &second);  // listed once

    struct Case {
        int answerSecond;
        std::vector<std::string> asked;
        LRESULT result;
        int ownProbes;
    };
    const Case cases[] = {
        {0, {"second", "first"}, 42 + 5, 1},  // nobody handles: the window answers, with the changed wParam
        {1, {"second"}, 7, 0},                // handled: neither the first client nor the window runs
        {2, {"second"}, 42 + 5, 1},           // stop asking, but the window still runs
    };
    second.m_add = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerSecond);
        log.clear();
        g_ownProbes = 0;
        second.m_answer = c.answerSecond;
        EXPECT_EQ(c.result, Probe());
        EXPECT_EQ(c.asked, log);
        EXPECT_EQ(c.ownProbes, g_ownProbes);
    }
    manager.RemoveAll(&first);
    manager.RemoveAll(&second);
}

TEST_F(HookManager, TheLastRemovalRestoresTheWindowProcedure)
{
    Client a("a", &log);
    Client b("b", &log);
    manager.SetHook(hWnd, &a);
    manager.SetHook(hWnd, &b);
    EXPECT_NE(&OwnProc, ProcOf(hWnd));
    ASSERT_NE(nullptr, manager.Lookup(hWnd));

    manager.RemoveHook(hWnd, &a);
    EXPECT_NE(&OwnProc, ProcOf(hWnd));  // one client left: still hooked
    manager.RemoveHook(hWnd, &a);       // not listed: nothing changes
    EXPECT_NE(nullptr, manager.Lookup(hWnd));
    Probe();
    EXPECT_EQ(std::vector<std::string>{"b"}, log);

    manager.RemoveHook(hWnd, &b);
    EXPECT_EQ(&OwnProc, ProcOf(hWnd));
    EXPECT_EQ(nullptr, manager.Lookup(hWnd));
    EXPECT_EQ(42, Probe());
}

// A subclasser installed after the manager that understands the removal
// message: it takes over the procedure the sink would restore.
WNDPROC g_laterPrevious = nullptr;
int g_laterProbes = 0;
LRESULT CALLBACK LaterProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_HOOKMANAGER_SINKREMOVED && wParam == reinterpret_cast<WPARAM>(g_laterPrevious)) {
        g_laterPrevious = reinterpret_cast<WNDPROC>(lParam);
        return 1;
    }
    if (nMessage == kProbe)
        ++g_laterProbes;
    return ::CallWindowProcW(g_laterPrevious, hWnd, nMessage, wParam, lParam);
}

TEST_F(HookManager, ALaterSubclasserThatAnswersTheRemovalKeepsItsProcedure)
{
    Client a("a", &log);
    manager.SetHook(hWnd, &a);
    g_laterPrevious = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProc)));
    g_laterProbes = 0;

    manager.RemoveHook(hWnd, &a);
    EXPECT_EQ(&LaterProc, ProcOf(hWnd));
    EXPECT_EQ(&OwnProc, g_laterPrevious);  // it now calls the window's own procedure
    EXPECT_EQ(42, Probe());
    EXPECT_EQ(1, g_laterProbes);
    EXPECT_TRUE(log.empty());

    // Hooked again under the later subclasser, then the sink learns that the
    // subclasser leaves: the sink calls the window's procedure itself.
    manager.SetHook(hWnd, &a);
    CKitHookManager::CHookSink* sink = manager.Lookup(hWnd);
    ASSERT_NE(nullptr, sink);
    EXPECT_EQ(&LaterProc, sink->m_pOldWndProc);
    EXPECT_EQ(1, ::SendMessageW(hWnd, WM_HOOKMANAGER_SINKREMOVED, reinterpret_cast<WPARAM>(&LaterProc),
        reinterpret_cast<LPARAM>(&OwnProc)));
    EXPECT_EQ(&OwnProc, sink->m_pOldWndProc);
    g_laterProbes = 0;
    EXPECT_EQ(42, Probe());
    EXPECT_EQ(0, g_laterProbes);
    manager.RemoveHook(hWnd, &a);
    EXPECT_EQ(&OwnProc, ProcOf(hWnd));
}

TEST_F(HookManager, DestroyingTheWindowDeletesAutoDestroyClientsOnce)
{
    int deletions = 0;
    Client* owned = new Client("owned", &log, &deletions);
    owned->m_bAutoDestroy = TRUE;
    Client kept("kept", &log);
    manager.SetHook(hWnd, owned);
    manager.SetHook(hWnd, &kept);
    // The same owned client also watches a second window.
    HWND other = MakeWindow();
    manager.SetHook(other, owned);

    ::DestroyWindow(hWnd);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, manager.Lookup(hWnd));
    // The other window no longer lists the deleted client (its sink went
    // with its last client) and still works.
    EXPECT_EQ(nullptr, manager.Lookup(other));
    EXPECT_EQ(&OwnProc, ProcOf(other));
    EXPECT_EQ(42, ::SendMessageW(other, kProbe, 0, 0));
    ::DestroyWindow(other);
    EXPECT_EQ(1, deletions);
}

TEST_F(HookManager, RemovingAnAutoDestroyClientEverywhereDeletesItOnce)
{
    int deletions = 0;
    Client* owned = new Client("owned", &log, &deletions);
    owned->m_bAutoDestroy = TRUE;
    Client kept("kept", &log);
    HWND other = MakeWindow();
    manager.SetHook(hWnd, owned);
    manager.SetHook(other, owned);
    manager.SetHook(other, &kept);

    manager.RemoveAll(owned);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, manager.Lookup(hWnd));
    ASSERT_NE(nullptr, manager.Lookup(other));
    EXPECT_EQ(1, manager.Lookup(other)->GetSize());
    ::SendMessageW(other, kProbe, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"kept"}, log);
    manager.RemoveAll(&kept);
    EXPECT_EQ(&OwnProc, ProcOf(other));
    ::DestroyWindow(other);
}

// A client that removes itself (auto-destroyed) while it handles a message:
// the window still answers, nothing runs on a freed client.
class SelfRemover : public CKitHookManagerHookAble {
public:
    explicit SelfRemover(int* deletions) : m_deletions(deletions) { m_bAutoDestroy = TRUE; }
    ~SelfRemover() override { ++*m_deletions; }
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override
    {
        if (nMessage == kProbe)
            CKitHookManager::Instance().RemoveHook(hWnd, this);
        return 0;
    }
    int* m_deletions;
};

TEST_F(HookManager, AClientRemovingItselfDuringAMessage)
{
    int deletions = 0;
    Client below("below", &log);
    manager.SetHook(hWnd, &below);
    manager.SetHook(hWnd, new SelfRemover(&deletions));
    EXPECT_EQ(42, Probe());
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(std::vector<std::string>{"below"}, log);  // the client below is still asked

    // Alone on its window, it takes the sink with it while its message runs.
    manager.RemoveAll(&below);
    manager.SetHook(hWnd, new SelfRemover(&deletions));
    EXPECT_EQ(42, Probe());
    EXPECT_EQ(2, deletions);
    EXPECT_EQ(&OwnProc, ProcOf(hWnd));
    EXPECT_EQ(42, Probe());
}

// Default forwards the message being handled to the window's procedure.
class Forwarder : public CKitHookManagerHookAble {
public:
    int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT& lResult) override
    {
        if (nMessage != kProbe)
            return 0;
        lResult = CKitHookManager::Instance().Default(3, 0) * 10;
        return 1;
    }
};

TEST_F(HookManager, DefaultCallsThePreviousProcedureAndAnswersZeroWithoutASink)
{
    Forwarder forwarder;
    manager.SetHook(hWnd, &forwarder);
    EXPECT_EQ((42 + 3) * 10, Probe());
    manager.RemoveAll(&forwarder);
    EXPECT_EQ(0, manager.Default());  // no message of a hooked window is being handled
}

TEST_F(HookManager, AClientDeletedWhileStillListedLeavesEveryWindow)
{
    Client* client = new Client("gone", &log);
    manager.SetHook(hWnd, client);
    delete client;
    EXPECT_EQ(nullptr, manager.Lookup(hWnd));
    EXPECT_EQ(&OwnProc, ProcOf(hWnd));
    EXPECT_EQ(42, Probe());
}

} // namespace
