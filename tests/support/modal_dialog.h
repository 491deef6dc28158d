// modal_dialog.h: runs a modal dialog on a thread of its own, so that the
// test drives it with messages (dialog_driver.h) while its loop runs.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class ModalDialogThread {
public:
    // How long a body may neither show its dialog nor return before it
    // counts as hung: far beyond what making a dialog takes on a loaded
    // machine, so only a hang reaches it.
    static constexpr DWORD kHangMs = 120000;

    ModalDialogThread() = default;
    ~ModalDialogThread() { Close(); }
    ModalDialogThread(const ModalDialogThread&) = delete;
    ModalDialogThread& operator=(const ModalDialogThread&) = delete;

    // Runs "body" (which makes the dialog and calls DoModal) on the thread
    // and waits until the dialog made from "templateId" shows or the body
    // returned without it (then null). The wait has no time-out of its own
    // but kHangMs: a loaded machine may take many seconds to make a dialog,
    // and a body that returned is the fault this shows. On a hang the
    // thread's stack is written to stderr and null returned.
    HWND Start(UINT templateId, std::function<void()> body);
    HWND Handle() const { return m_hDlg; }
    // True once the body returned.
    bool Ended() const { return m_ended.load(); }
    // Posts the command to the dialog (when it is still open) and waits for
    // the thread to end. A dialog the start did not see (a failed test)
    // gets IDCANCEL, so the test ends instead of waiting for it forever.
    void Close(int command = IDCANCEL);

private:
    std::thread m_thread;
    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_ended{false};
    HWND m_hDlg = nullptr;
};

} // namespace testsupport
