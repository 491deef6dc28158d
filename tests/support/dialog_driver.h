// dialog_driver.h: drives a dialog that the code under test opened, from
// another thread: wait for it (by template id or caption), set control
// values as a user would, press its buttons, read the results.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <functional>

namespace testsupport {

// Time-outs of a second or more here count this process's processor time,
// so a loaded machine does not cut them short; the clock ends them at twenty
// times (at most two minutes), when the process waits idle for what never
// comes. Shorter ones (polls, checks that nothing came) are the clock's.
// The visible, enabled dialog of this process (opened on any thread) that a
// CDialog made from template "templateId"; null when none came in time.
HWND WaitForDialog(UINT templateId, DWORD timeoutMs = 5000);
// The same for a dialog that a call on another thread opens: waits until it
// shows or "ended" says the call returned without it (null), however long
// a loaded machine takes to make it; hangMs only ends a hang.
HWND WaitForDialog(UINT templateId, const std::function<bool()>& ended, DWORD hangMs);
// The same for any top-level window of this process with this caption
// (also message boxes and dialogs of the system).
HWND WaitForDialog(const wchar_t* caption, DWORD timeoutMs = 5000);
// The first visible dialog-class ("#32770") window of a thread, such as a
// system file dialog it opened; null when none came in time.
HWND WaitForThreadDialog(DWORD threadId, DWORD timeoutMs = 30000);
// Waits until the window is destroyed or hidden; false on time-out.
bool WaitForClose(HWND hDlg, DWORD timeoutMs = 5000);

// Every call goes to the dialog's own thread (sent messages), so the
// dialog must be running its loop, modal or not, on another thread than
// the driver's.
class DialogDriver {
public:
    explicit DialogDriver(HWND hDlg) : m_hDlg(hDlg) {}

    HWND Handle() const { return m_hDlg; }
    HWND Item(int id) const { return ::GetDlgItem(m_hDlg, id); }

    // Window text; an edit control notifies EN_CHANGE as for typing.
    bool SetText(int id, const wchar_t* text);
    CString Text(int id) const;
    // Clicks a button, check box or radio button and waits until the
    // dialog handled it. Use Press for a button that may end the dialog or
    // raise a box.
    bool Click(int id);
    // Posts the click and returns at once.
    bool Press(int id);
    // Clicks the check box or radio button when its state differs.
    bool SetCheck(int id, bool checked);
    int Check(int id) const;
    // Selects an item and notifies the dialog (CBN_SELCHANGE / LBN_SELCHANGE).
    bool SelectComboItem(int id, int index);
    int ComboSelection(int id) const;
    bool SelectListItem(int id, int index);
    int ListSelection(int id) const;

private:
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_hDlg;
};

} // namespace testsupport
