// Counts the messages of one number that reach one window of this thread
// (also those sent from other threads), through a thread hook, so a test can
// tell whether something happened during a call rather than reading a state
// another process can change meanwhile (a window of another test uncovering
// ours invalidates it again).
#pragma once

#include <windows.h>

#include <atomic>

namespace testsupport {

class MessageCounter {
public:
    MessageCounter(HWND window, UINT message)
    {
        s_window = window;
        s_message = message;
        s_count = 0;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~MessageCounter() { ::UnhookWindowsHookEx(m_hook); }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == s_window && call->message == s_message)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_window = nullptr;
    static inline UINT s_message = 0;
    static inline std::atomic<int> s_count{0};
    HHOOK m_hook;
};

}  // namespace testsupport
