// message_pump.cpp: the tests' message pump.
#include "tests/support/message_pump.h"

#include "platform/ui/Wnd.h"

namespace {

// The message-only window whose posted messages carry the calls.
LRESULT CALLBACK RunPostedCall(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // PostCall allocated the function and handed it over through lParam; this side owns it and
    // deletes it after the call.
    auto* call = reinterpret_cast<std::function<void()>*>(lParam);
    (*call)();
    delete call;
    return 0;
}

HWND PostedCallWindow()
{
    // A window's messages go to the thread that created it, so each posting thread needs its own
    // window.
    thread_local HWND hWnd = nullptr;
    if (hWnd == nullptr) {
        // The class is shared by the process. On a second thread registering fails because it
        // exists already, and the window is created from it all the same.
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RunPostedCall;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaTestPostedCall";
        ::RegisterClassW(&wc);
        hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
            nullptr);
    }
    return hWnd;
}

} // namespace

namespace testsupport {

void PostCall(std::function<void()> call)
{
    ::PostMessageW(PostedCallWindow(), WM_APP, 0,
        reinterpret_cast<LPARAM>(new std::function<void()>(std::move(call))));
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

namespace {

// Every message waiting, each through the windows' pre-translation first.
void PumpThroughPreTranslate()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxInternalPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

} // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        PumpThroughPreTranslate();
        // Asks again before the clock, so a condition met by this pass counts even when the time
        // is up.
        if (done())
            return true;
        // Unsigned subtraction stays right when the tick count wraps to 0.
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

bool PumpUntilSettled(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs)
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // Pumps before the first question, so even a condition that already holds has the waiting
        // messages handled first.
        PumpThroughPreTranslate();
        if (done())
            return true;
        if (::GetTickCount64() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms)
{
    DWORD start = ::GetTickCount();
    // The extra second keeps PumpUntil's own time-out from ending the wait before "ms" has passed.
    PumpUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 1000);
}

bool AnswerSentUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        // Stays unused: the peek is made because it delivers sent messages to their window
        // procedures, while PM_NOREMOVE leaves the queue alone.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::Sleep(1);
    }
    return true;
}

} // namespace testsupport
