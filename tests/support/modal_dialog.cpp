// modal_dialog.cpp: a modal dialog on its own thread (see modal_dialog.h).
#include "tests/support/modal_dialog.h"

#include "tests/support/dialog_driver.h"

namespace testsupport {

HWND ModalDialogThread::Start(UINT templateId, std::function<void()> body)
{
    m_thread = std::thread(std::move(body));
    m_hDlg = WaitForDialog(templateId);
    return m_hDlg;
}

void ModalDialogThread::Close(int command)
{
    if (!m_thread.joinable())
        return;
    if (m_hDlg && ::IsWindow(m_hDlg))
        ::PostMessageW(m_hDlg, WM_COMMAND, static_cast<WPARAM>(command), 0);
    m_thread.join();
    m_hDlg = nullptr;
}

} // namespace testsupport
