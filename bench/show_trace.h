// show_trace.h: with ORVANTA_SHOW_TRACE set, where the main window's first
// show and first paint spend their time, written to the error stream when
// the trace ends: the windows made before the show per class (count, and
// the time from WM_NCCREATE to the end of WM_CREATE, nested windows counted
// in their parents too), the thread's top-level windows at the show (tip
// controls with their owners and tools), then every message the thread's
// windows got from the first WM_SHOWWINDOW of a captioned top-level window
// on (start, time in the handler, nesting), with the caller's stamps
// (Mark) among them. With ORVANTA_SHOW_SPAN set to a message number (hex)
// and ORVANTA_PROFILE, the stack is sampled (span_profile.h) while that
// message is handled at the outermost level (with ORVANTA_SHOW_SPAN_CLASS,
// by windows of that class only). A hook sees every message, so
// the times are longer than without it; the shares are what it shows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/span_profile.h"
#include "tests/support/stack_sampler.h"

namespace benchsupport {

class ShowTrace {
public:
    struct Entry {
        double in, out;
        HWND hwnd;
        UINT msg;
        int depth;
    };
    ShowTrace()
    {
        if (std::getenv("ORVANTA_SHOW_TRACE") == nullptr)
            return;
        s_self = this;
        m_in = ::SetWindowsHookExW(WH_CALLWNDPROC, OnIn, nullptr, ::GetCurrentThreadId());
        m_out = ::SetWindowsHookExW(WH_CALLWNDPROCRET, OnOut, nullptr, ::GetCurrentThreadId());
    }
    ~ShowTrace()
    {
        if (s_self != this)
            return;
        ::UnhookWindowsHookEx(m_in);
        ::UnhookWindowsHookEx(m_out);
        s_self = nullptr;
        Write();
    }

    // Samples the stack (span_profile.h) while a message "msg" (from
    // ORVANTA_SHOW_SPAN, hex) is handled at the outermost level.
    void Profile(SpanProfile* profile)
    {
        const char* span = std::getenv("ORVANTA_SHOW_SPAN");
        if (span != nullptr) {
            m_profile = profile;
            m_spanMsg = static_cast<UINT>(std::strtoul(span, nullptr, 16));
            m_spanClass = std::getenv("ORVANTA_SHOW_SPAN_CLASS");
        }
    }
    // A stamp of the caller's own ("what" must outlive the trace).
    static void Mark(const char* what)
    {
        ShowTrace* t = s_self;
        if (t != nullptr && t->m_on)
            t->m_marks.push_back({testsupport::CounterMs(), what});
    }

private:
    static LRESULT CALLBACK OnIn(int code, WPARAM w, LPARAM l)
    {
        const double now = testsupport::CounterMs();
        auto* call = reinterpret_cast<const CWPSTRUCT*>(l);
        ShowTrace* t = s_self;
        if (t != nullptr && code == HC_ACTION && !t->m_on && call->message == WM_NCCREATE)
            t->m_created.push_back({now, -1, call->hwnd, 0, 0});
        if (t != nullptr && code == HC_ACTION && !t->m_done) {
            if (!t->m_on && call->message == WM_SHOWWINDOW && call->wParam && ::GetParent(call->hwnd) == nullptr
                && (::GetWindowLongW(call->hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
                t->m_on = true;
                t->m_main = call->hwnd;
                t->m_from = now;
                ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND w, LPARAM) -> BOOL {
                    wchar_t name[40] = L"", owner[40] = L"", parent[40] = L"";
                    ::GetClassNameW(w, name, 40);
                    HWND o = ::GetWindow(w, GW_OWNER);
                    ::GetClassNameW(o, owner, 40);
                    ::GetClassNameW(::GetParent(o), parent, 40);
                    std::fprintf(stderr, "top %ls visible %d owner %ls id %d parent %ls tools %d\n", name, ::IsWindowVisible(w), owner,
                                 ::GetDlgCtrlID(o), parent, static_cast<int>(::SendMessageW(w, TTM_GETTOOLCOUNT, 0, 0)));
                    return TRUE;
                }, 0);
            }
            if (t->m_on) {
                if (t->m_profile != nullptr && t->m_stack.empty() && call->message == t->m_spanMsg
                    && t->OfSpanClass(call->hwnd)) {
                    t->m_profile->Begin();
                    t->m_spanOpen = true;
                }
                t->m_stack.push_back(t->m_entries.size());
                t->m_entries.push_back({now, -1, call->hwnd, call->message, static_cast<int>(t->m_stack.size()) - 1});
            }
        }
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static LRESULT CALLBACK OnOut(int code, WPARAM w, LPARAM l)
    {
        const double now = testsupport::CounterMs();
        auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
        ShowTrace* t = s_self;
        if (t != nullptr && code == HC_ACTION && !t->m_on && call->message == WM_CREATE) {
            for (auto it = t->m_created.rbegin(); it != t->m_created.rend(); ++it)
                if (it->hwnd == call->hwnd) {
                    it->out = now;
                    break;
                }
        }
        if (t != nullptr && code == HC_ACTION && t->m_on && !t->m_done && !t->m_stack.empty()) {
            Entry& e = t->m_entries[t->m_stack.back()];
            e.out = now;
            t->m_stack.pop_back();
            if (t->m_spanOpen && t->m_stack.empty()) {
                t->m_profile->End();
                t->m_spanOpen = false;
            }
        }
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    // With ORVANTA_SHOW_SPAN_CLASS set, only that window class's messages are sampled.
    bool OfSpanClass(HWND hwnd) const
    {
        if (m_spanClass == nullptr)
            return true;
        char name[64] = "";
        ::GetClassNameA(hwnd, name, 64);
        return std::strcmp(name, m_spanClass) == 0;
    }
    void Write()
    {
        std::map<std::wstring, std::pair<int, double>> perClass;
        for (const Entry& e : m_created) {
            wchar_t name[40] = L"";
            ::GetClassNameW(e.hwnd, name, 40);
            auto& c = perClass[name];
            c.first += 1;
            c.second += e.out < 0 ? 0 : e.out - e.in;
        }
        for (const auto& c : perClass)
            std::fprintf(stderr, "created %3d %8.2f ms %ls\n", c.second.first, c.second.second, c.first.c_str());
        std::fprintf(stderr, "show trace: %zu messages\n", m_entries.size());
        size_t m = 0;
        for (const Entry& e : m_entries) {
            for (; m < m_marks.size() && m_marks[m].first <= e.in; ++m)
                std::fprintf(stderr, "%8.2f MARK %s\n", m_marks[m].first - m_from, m_marks[m].second);
            wchar_t name[40] = L"";
            ::GetClassNameW(e.hwnd, name, 40);
            std::fprintf(stderr, "%8.2f %8.2f %*s%04x %p %ls\n", e.in - m_from, e.out < 0 ? -1.0 : e.out - e.in,
                         e.depth * 2, "", e.msg, static_cast<void*>(e.hwnd), name);
        }
        for (; m < m_marks.size(); ++m)
            std::fprintf(stderr, "%8.2f MARK %s\n", m_marks[m].first - m_from, m_marks[m].second);
    }
    static inline ShowTrace* s_self = nullptr;
    HHOOK m_in = nullptr, m_out = nullptr;
    bool m_on = false, m_done = false, m_spanOpen = false;
    HWND m_main = nullptr;
    SpanProfile* m_profile = nullptr;
    UINT m_spanMsg = 0;
    const char* m_spanClass = nullptr;
    double m_from = 0;
    std::vector<size_t> m_stack;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_created;
    std::vector<std::pair<double, const char*>> m_marks;
};

}  // namespace benchsupport
