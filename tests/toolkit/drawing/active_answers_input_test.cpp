// The two active-window checks answered inside an answer scope (one mouse
// move's handling) are the answers the system gives outside one, whichever
// window is active: the frame, its owned pop-up, another window of the
// thread, or a window of another thread (before and after this thread has
// heard of it). Takes the activation: an input test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "toolkit/drawing/DrawHelpers.h"

namespace {

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

const wchar_t* WindowClass()
{
    static const wchar_t* name = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaActiveAnswersTest";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

HWND MakeWindow(DWORD style, HWND hParent, int x)
{
    return ::CreateWindowExW(0, WindowClass(), L"", style | WS_VISIBLE, x, 40, 160, 120, hParent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

struct Answers {
    BOOL topLevel;
    BOOL rootOwner;
};

// Both answers for each window, asked with no scope open; then in one scope
// in each order, which must give the same.
void ExpectScopedAnswersAreTheSystems(const char* situation, std::initializer_list<HWND> windows)
{
    for (HWND hWnd : windows) {
        const Answers plain = {IsTopLevelOwnerActive(hWnd), IsRootOwnerActiveWindow(hWnd)};
        Answers scoped = {};
        {
            CKitActiveAnswerScope scope;
            scoped.topLevel = IsTopLevelOwnerActive(hWnd);
            scoped.rootOwner = IsRootOwnerActiveWindow(hWnd);
        }
        Answers reversed = {};
        {
            CKitActiveAnswerScope scope;
            reversed.rootOwner = IsRootOwnerActiveWindow(hWnd);
            reversed.topLevel = IsTopLevelOwnerActive(hWnd);
        }
        EXPECT_EQ(plain.topLevel, scoped.topLevel) << situation;
        EXPECT_EQ(plain.rootOwner, scoped.rootOwner) << situation;
        EXPECT_EQ(plain.topLevel, reversed.topLevel) << situation;
        EXPECT_EQ(plain.rootOwner, reversed.rootOwner) << situation;
    }
}

}  // namespace

TEST(ActiveAnswers, InAScopeTheyAreTheSystemsWhicheverWindowIsActive)
{
    HWND hFrame = MakeWindow(WS_OVERLAPPEDWINDOW, nullptr, 40);
    HWND hChild = MakeWindow(WS_CHILD, hFrame, 0);
    HWND hPopup = MakeWindow(WS_POPUP | WS_BORDER, hFrame, 260);
    HWND hOther = MakeWindow(WS_OVERLAPPEDWINDOW, nullptr, 480);
    ASSERT_TRUE(hFrame && hChild && hPopup && hOther);
    const auto all = {hChild, hFrame, hPopup, hOther};

    ::SetForegroundWindow(hFrame);
    Pump();
    ASSERT_EQ(hFrame, ::GetActiveWindow());
    EXPECT_TRUE(IsRootOwnerActiveWindow(hChild));
    ExpectScopedAnswersAreTheSystems("the frame active", all);

    ::SetForegroundWindow(hPopup);
    Pump();
    ASSERT_EQ(hPopup, ::GetActiveWindow());
    EXPECT_TRUE(IsTopLevelOwnerActive(hChild)) << "the frame's last active pop-up is the foreground window";
    ExpectScopedAnswersAreTheSystems("its owned pop-up active", all);

    ::SetForegroundWindow(hOther);
    Pump();
    ASSERT_EQ(hOther, ::GetActiveWindow());
    ExpectScopedAnswersAreTheSystems("another window of the thread active", all);

    // A window of another thread takes the foreground while this thread
    // reads no message: this thread's own active window is still the frame
    // (the system tells it otherwise through its queue).
    ::SetForegroundWindow(hFrame);
    Pump();
    HANDLE hShown = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND hForeign = nullptr;
    std::thread other([&] {
        hForeign = MakeWindow(WS_OVERLAPPEDWINDOW, nullptr, 700);
        ::SetForegroundWindow(hForeign);
        ::SetEvent(hShown);
        while (::MsgWaitForMultipleObjects(1, &hDone, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
            Pump();
        ::DestroyWindow(hForeign);
    });
    ::WaitForSingleObject(hShown, 5000);
    ASSERT_NE(nullptr, hForeign);
    EXPECT_EQ(hForeign, ::GetForegroundWindow());
    ExpectScopedAnswersAreTheSystems("another thread's window in front, not yet heard of", all);
    Pump();
    ExpectScopedAnswersAreTheSystems("another thread's window in front", all);
    ::SetEvent(hDone);
    other.join();
    ::CloseHandle(hShown);
    ::CloseHandle(hDone);

    for (HWND hWnd : {hOther, hPopup, hFrame})
        ::DestroyWindow(hWnd);
    Pump();
}
