// DlgLanSet.cpp: applying the collected control texts to the dialog.
#include "app/DlgLanSet.h"

#include "platform/ui/Wnd.h"

// Texts wait in two maps, one keyed by control id and one by window handle, until ApplyTexts sends
// them to the windows.
CDlgLanSet::~CDlgLanSet() = default;

void CDlgLanSet::SetItemText(UINT id, const CString& text)
{
    m_itemTexts[id] = text;
}

void CDlgLanSet::SetHandleText(HWND hwnd, const CString& text)
{
    m_handleTexts[hwnd] = text;
}

void CDlgLanSet::ApplyTexts()
{
    // CWnd is no base of this class, so only a run-time cast can reach it from here. If it fails,
    // or the window does not exist yet, the id texts are skipped but the handle texts are still
    // applied.
    CWnd* dialog = dynamic_cast<CWnd*>(this);
    HWND dialogWindow = dialog ? dialog->GetSafeHwnd() : nullptr;
    for (const auto& [id, text] : m_itemTexts) {
        if (text.IsEmpty() || !dialogWindow)
            continue;
        if (HWND control = ::GetDlgItem(dialogWindow, static_cast<int>(id)))
            ::SetWindowTextW(control, text);
    }
    // A stored window may have been destroyed since, so each handle is checked first.
    for (const auto& [hwnd, text] : m_handleTexts)
        if (!text.IsEmpty() && ::IsWindow(hwnd))
            ::SetWindowTextW(hwnd, text);
}
