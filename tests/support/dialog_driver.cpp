// dialog_driver.cpp: finding and driving a dialog of the code under test.
#include "tests/support/dialog_driver.h"

#include "tests/support/work_timeout.h"

#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cwchar>
#include <functional>

namespace testsupport {

namespace {

// A shown, enabled top-level window of this process that "match" accepts.
HWND FindWindowOfProcess(const std::function<bool(HWND)>& match)
{
    // The callback is a captureless lambda, as a plain function pointer requires, so the predicate
    // and the result travel through its LPARAM in this struct.
    struct Search {
        const std::function<bool(HWND)>* match;
        HWND found;
    } search = {&match, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD processId = 0;
            ::GetWindowThreadProcessId(hWnd, &processId);
            // The cheap tests come first, so "match" sees only windows of this process. A window
            // disabled by a modal dialog above it is passed over.
            if (processId != ::GetCurrentProcessId() || !::IsWindowVisible(hWnd)
                || !::IsWindowEnabled(hWnd) || !(*s->match)(hWnd))
                return TRUE;
            s->found = hWnd;
            // Ends the enumeration, so the first match wins.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Each round searches before it looks at the time, so even a timeoutMs of 0 gets one full search.
HWND WaitFor(const std::function<bool(HWND)>& match, DWORD timeoutMs, const std::function<bool()>& ended = nullptr)
{
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 32 ms.
    const DWORD start = ::GetTickCount();
    const WorkTimeout timeout(timeoutMs);
    for (;;) {
        // Read before the search: a dialog that showed and closed again
        // just before the call ended is still not taken for "none".
        const bool over = ended && ended();
        if (HWND hWnd = FindWindowOfProcess(match))
            return hWnd;
        // With "ended" the time-out is only the clock's bound on a hang.
        if (over || (ended ? ::GetTickCount() - start > timeoutMs : timeout.Passed()))
            return nullptr;
        ::Sleep(10);
    }
}

bool IsFromTemplate(HWND hWnd, UINT templateId)
{
    // Null for a window with no CWnd attached, which therefore never matches; the class check
    // makes the cast below valid.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return false;
    // Compares pointer values, not strings: an integer template id is stored in the pointer
    // itself, so a dialog made from a named template does not match.
    return static_cast<CDialog*>(pWnd)->m_lpszTemplateName == MAKEINTRESOURCEW(templateId);
}

} // namespace

HWND WaitForDialog(UINT templateId, DWORD timeoutMs)
{
    return WaitFor([templateId](HWND hWnd) { return IsFromTemplate(hWnd, templateId); }, timeoutMs);
}

HWND WaitForDialog(UINT templateId, const std::function<bool()>& ended, DWORD hangMs)
{
    return WaitFor([templateId](HWND hWnd) { return IsFromTemplate(hWnd, templateId); }, hangMs, ended);
}

HWND WaitForDialog(const wchar_t* caption, DWORD timeoutMs)
{
    return WaitFor(
        [caption](HWND hWnd) {
            // Holds 255 characters and the terminator, so a longer caption is cut and cannot equal
            // its full text.
            wchar_t text[256] = {};
            ::GetWindowTextW(hWnd, text, 256);
            return ::lstrcmpW(text, caption) == 0;
        },
        timeoutMs);
}

bool WaitForClose(HWND hDlg, DWORD timeoutMs)
{
    const WorkTimeout timeout(timeoutMs);
    // A handle that is already invalid, or null, counts as closed at once.
    while (::IsWindow(hDlg) && ::IsWindowVisible(hDlg)) {
        if (timeout.Passed())
            return false;
        ::Sleep(10);
    }
    return true;
}

LRESULT DialogDriver::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Without such a control the send yields 0, which reads as unchecked or as item 0, so the
    // methods that change a control test Item first.
    return ::SendMessageW(Item(id), message, wParam, lParam);
}

bool DialogDriver::SetText(int id, const wchar_t* text)
{
    return Item(id) != nullptr && ::SetWindowTextW(Item(id), text);
}

CString DialogDriver::Text(int id) const
{
    // Text beyond 1023 characters is cut.
    wchar_t text[1024] = {};
    ::GetWindowTextW(Item(id), text, 1024);
    return text;
}

bool DialogDriver::Click(int id)
{
    if (Item(id) == nullptr)
        return false;
    Send(id, BM_CLICK);
    return true;
}

bool DialogDriver::Press(int id)
{
    // True means only that the click was queued, not that the dialog handled it.
    return Item(id) != nullptr && ::PostMessageW(Item(id), BM_CLICK, 0, 0);
}

bool DialogDriver::SetCheck(int id, bool checked)
{
    if (Item(id) == nullptr)
        return false;
    // An indeterminate box counts as not checked: asked for false, it is left alone and the result
    // is true.
    if ((Check(id) == BST_CHECKED) != checked)
        Click(id);
    // Read again because a click need not give the wanted state: a checked automatic radio button
    // stays checked when clicked, so asking for false returns false.
    return (Check(id) == BST_CHECKED) == checked;
}

int DialogDriver::Check(int id) const
{
    return static_cast<int>(Send(id, BM_GETCHECK));
}

bool DialogDriver::SelectComboItem(int id, int index)
{
    HWND hCombo = Item(id);
    // The control sends no notification for a selection set by message, so it is sent by hand
    // below. Index -1 clears the selection and returns CB_ERR, also -1, so it counts as success.
    if (hCombo == nullptr || Send(id, CB_SETCURSEL, static_cast<WPARAM>(index)) != index)
        return false;
    ::SendMessageW(m_hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    return true;
}

int DialogDriver::ComboSelection(int id) const
{
    return static_cast<int>(Send(id, CB_GETCURSEL));
}

bool DialogDriver::SelectListItem(int id, int index)
{
    HWND hList = Item(id);
    // Unlike the combo box, clearing with -1 returns LB_ERR, so this gives false and sends no
    // notification.
    if (hList == nullptr || Send(id, LB_SETCURSEL, static_cast<WPARAM>(index)) == LB_ERR)
        return false;
    ::SendMessageW(m_hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    return true;
}

int DialogDriver::ListSelection(int id) const
{
    return static_cast<int>(Send(id, LB_GETCURSEL));
}

HWND WaitForThreadDialog(DWORD threadId, DWORD timeoutMs)
{
    // Counts its own sleeps, not the clock: a timeoutMs of 120 searches at 0, 50, 100 and 150,
    // then gives up.
    for (DWORD waited = 0;; waited += 50) {
        HWND found = nullptr;
        ::EnumThreadWindows(threadId, [](HWND hWnd, LPARAM lParam) -> BOOL {
            WCHAR name[16] = {};
            ::GetClassNameW(hWnd, name, 16);
            if (::IsWindowVisible(hWnd) && wcscmp(name, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        if (found || waited >= timeoutMs)
            return found;
        ::Sleep(50);
    }
}

} // namespace testsupport
