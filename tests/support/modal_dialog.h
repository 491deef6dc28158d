// modal_dialog.h: runs a modal dialog on a thread of its own, so that the
// test drives it with messages (dialog_driver.h) while its loop runs.
#pragma once

#include <windows.h>

#include <functional>
#include <thread>

namespace testsupport {

class ModalDialogThread {
public:
    ModalDialogThread() = default;
    ~ModalDialogThread() { Close(); }
    ModalDialogThread(const ModalDialogThread&) = delete;
    ModalDialogThread& operator=(const ModalDialogThread&) = delete;

    // Runs "body" (which makes the dialog and calls DoModal) on the thread
    // and waits for the dialog made from "templateId"; null when none came.
    HWND Start(UINT templateId, std::function<void()> body);
    HWND Handle() const { return m_hDlg; }
    // Posts the command to the dialog (when it is still open) and waits for
    // the thread to end.
    void Close(int command = IDCANCEL);

private:
    std::thread m_thread;
    HWND m_hDlg = nullptr;
};

} // namespace testsupport
