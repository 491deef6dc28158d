// sent_message_wait_test.cpp: the wait that answers sent messages — a call
// another thread sends while this one waits is answered in both modes, this
// thread's windows are repainted only when asked, and a wait with a time
// limit ends at it.
#include "platform/core/SentMessageWait.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr UINT kAsk = WM_APP + 1;
int g_paints = 0;
HANDLE g_painted = nullptr;  // set by each paint

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAsk)
        return 42;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        ::EndPaint(window, &paint);
        ++g_paints;
        ::SetEvent(g_painted);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SentMessageWaitTest";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60,
                                    nullptr, nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(window);
    return window;
}

} // namespace

TEST(SentMessageWait, AnswersSentCallsAndRepaintsOnlyWhenAsked)
{
    for (SentMessageWait mode : {SentMessageWait::AnswerOnly, SentMessageWait::AlsoPaint}) {
        SCOPED_TRACE(mode == SentMessageWait::AlsoPaint ? "AlsoPaint" : "AnswerOnly");
        HWND window = MakeWindow();
        ASSERT_NE(nullptr, window);
        const int paintsBefore = g_paints;
        g_painted = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        LRESULT answer = 0;
        DWORD paintWait = WAIT_FAILED;
        // The other thread calls the window and waits for the answer (the
        // wait must answer it, or both threads would hang), then spoils it and
        // ends the wait once it was repainted; when no repaint is asked for,
        // it ends the wait after a while without one.
        std::thread other([&] {
            answer = ::SendMessageW(window, kAsk, 0, 0);
            ::InvalidateRect(window, nullptr, FALSE);
            paintWait = ::WaitForSingleObject(g_painted, mode == SentMessageWait::AlsoPaint ? 10000 : 200);
            ::SetEvent(done);
        });
        EXPECT_TRUE(WaitAnsweringSentMessages(done, mode, 20000));
        other.join();
        EXPECT_EQ(42, answer);
        EXPECT_EQ(mode == SentMessageWait::AlsoPaint ? WAIT_OBJECT_0 : WAIT_TIMEOUT, paintWait);
        RECT update{};
        const bool stillSpoilt = ::GetUpdateRect(window, &update, FALSE) != FALSE;
        if (mode == SentMessageWait::AlsoPaint) {
            EXPECT_GT(g_paints, paintsBefore);
            EXPECT_FALSE(stillSpoilt);
        } else {
            EXPECT_EQ(paintsBefore, g_paints);
            EXPECT_TRUE(stillSpoilt);
        }
        ::CloseHandle(done);
        ::CloseHandle(g_painted);
        ::DestroyWindow(window);
    }
}

TEST(SentMessageWait, EndsAtItsTimeOrAtTheSignal)
{
    // Nothing to wait for: the time runs out and the answer is false.
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_FALSE(WaitAnsweringSentMessages(nullptr, SentMessageWait::AnswerOnly, 30));
    EXPECT_GE(::GetTickCount64() - start, 25u);
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(WaitAnsweringSentMessages(event, SentMessageWait::AlsoPaint, 0));
    ::SetEvent(event);
    EXPECT_TRUE(WaitAnsweringSentMessages(event, SentMessageWait::AnswerOnly, 0));
    EXPECT_TRUE(WaitAnsweringSentMessages(event, SentMessageWait::AlsoPaint));
    ::CloseHandle(event);
}
