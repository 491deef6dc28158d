// modal_dialog.cpp: a modal dialog on its own thread (see modal_dialog.h).
#include "tests/support/modal_dialog.h"

#include "tests/support/dialog_driver.h"
#include "tests/support/stack_sampler.h"

#include <cstdio>

namespace testsupport {

namespace {

// A shown top-level window of the thread (its dialog, or a box it raised).
HWND ShownWindowOf(DWORD threadId)
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        threadId,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (!::IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

HWND ModalDialogThread::Start(UINT templateId, std::function<void()> body)
{
    m_ended = false;
    m_threadId = 0;
    m_thread = std::thread([this, body = std::move(body)] {
        m_threadId = ::GetCurrentThreadId();
        body();
        m_ended = true;
    });
    m_hDlg = WaitForDialog(templateId, [this] { return m_ended.load(); }, kHangMs);
    if (m_hDlg == nullptr && !m_ended) {
        std::fprintf(stderr, "the dialog's thread neither showed dialog %u nor returned in %lu ms; its stack:\n",
                     templateId, kHangMs);
        StackSampler sampler;
        const double from = CounterMs();
        if (sampler.Start(m_threadId, 20)) {
            ::Sleep(500);
            sampler.Stop();
            sampler.Report(stderr, from, CounterMs());
        }
    }
    return m_hDlg;
}

void ModalDialogThread::Close(int command)
{
    if (!m_thread.joinable())
        return;
    if (m_hDlg && ::IsWindow(m_hDlg)) {
        ::PostMessageW(m_hDlg, WM_COMMAND, static_cast<WPARAM>(command), 0);
    } else if (m_hDlg == nullptr) {
        // The start gave up before the dialog showed: it may show now.
        while (!m_ended) {
            if (HWND shown = ShownWindowOf(m_threadId)) {
                ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
                ::PostMessageW(shown, WM_CLOSE, 0, 0);
            }
            ::Sleep(50);
        }
    }
    m_thread.join();
    m_hDlg = nullptr;
}

} // namespace testsupport
