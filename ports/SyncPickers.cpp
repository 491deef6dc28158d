// SyncPickers.cpp: the synchronisation pickers (see SyncPickers.h).
#include "ports/SyncPickers.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "platform/ui/DataExchange.h"

// The base class folds and unfolds the options area and moves OK and Cancel with it; the derived
// dialogs add what their OK hands over. CDlgSyncInput lists the usable wall inputs on opening and
// keeps the input index behind each entry, so OK can turn a list position back into an input.
// Results go to the opener through Target(), then the dialog closes.
IMPLEMENT_DYNAMIC(CSyncPickerBase, CDialog)
IMPLEMENT_DYNAMIC(CDlgSyncInput, CSyncPickerBase)
IMPLEMENT_DYNAMIC(CDlgSyncToBackBoard, CSyncPickerBase)

BEGIN_MESSAGE_MAP(CSyncPickerBase, CDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(1025, OnAdvanced)
END_MESSAGE_MAP()

namespace {

// The wall input's fields, looked up with the index as a port id.
bool IsSyncableInput(CInputManager* inputs, int index)
{
    switch (inputs->GetCardType(index)) {
    case 9: case 22: case 23: case 24: case 25: case 38:
        break;
    default:
        return false;
    }
    // Bits 16 to 23 of the port number must be zero: 0x00010002 is refused, 0x01000002 passes this
    // test.
    const int number = inputs->GetPortNumber(index, TRUE);
    const int kind = inputs->GetPortKind(index, TRUE);
    return (number & 0x00FF0000) == 0 && kind != 1 && kind != 0x30000 && kind != 0x30002;
}

} // namespace

CSyncPickerBase::CSyncPickerBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent), expanded(1), option(0)
{
}

void CSyncPickerBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Button 1399 gives 0 and 1400 gives 1; with neither checked the value is -1, which is why
    // both OnOK methods test it first.
    DDX_Radio(pDX, 1399, option);
}

CSyncChoiceTarget* CSyncPickerBase::Target() const
{
    // Null when there is no parent or the parent does not implement the interface; both callers
    // test for that.
    return dynamic_cast<CSyncChoiceTarget*>(m_pParentWnd);
}

void CSyncPickerBase::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
    Toggle();
}

void CSyncPickerBase::OnAdvanced()
{
    Toggle();
}

void CSyncPickerBase::Toggle()
{
    expanded = !expanded;
    RECT group{};
    HWND frame = ::GetDlgItem(m_hWnd, 1465);
    ::GetWindowRect(frame, &group);
    const int height = group.bottom - group.top;
    // A fold and an unfold cancel out: with a group 80 pixels high, a window of 300 shrinks to 220
    // and grows back to 300.
    const int delta = expanded ? height : -height;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + delta,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {IDOK, IDCANCEL}) {
        // The rectangle is read in screen coordinates but set in the dialog's client coordinates,
        // so it is mapped before the shift.
        HWND button = ::GetDlgItem(m_hWnd, id);
        RECT r{};
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(button, nullptr, r.left, r.top + delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetDlgItemTextW(m_hWnd, 1025,
                      GetLanguageText("ConnectConfigDlg", expanded ? "strIDC_BTN_ADVANCE_NETCFG_Text2"
                                                                   : "strIDC_BTN_ADVANCE_NETCFG_Text1"));
    for (int id : {1465, 1399, 1400})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), expanded ? SW_SHOW : SW_HIDE);
}

CDlgSyncInput::CDlgSyncInput(CWnd* parent) : CSyncPickerBase(IDD, parent) {}

BOOL CDlgSyncInput::OnInitDialog()
{
    CSyncPickerBase::OnInitDialog();
    CInputManager* inputs = GetInputManager();
    // Entry k of the combo box belongs to inputIndexes[k], so the box must not sort its entries.
    // The second loop condition keeps the array from overrunning.
    for (int j = 0, n = inputs->GetCount(); j < n && inputCount < kMaxInputs; ++j) {
        if (!IsSyncableInput(inputs, j))
            continue;
        CString name;
        inputs->CopyPortName(j, name, TRUE);
        ::SendDlgItemMessageW(m_hWnd, 1415, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(name)));
        inputIndexes[inputCount++] = j;
    }
    ::SendDlgItemMessageW(m_hWnd, 1415, CB_SETCURSEL, 0, 0);
    return TRUE;
}

void CDlgSyncInput::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int selected = static_cast<int>(::SendDlgItemMessageW(m_hWnd, 1415, CB_GETCURSEL, 0, 0));
    if (CSyncChoiceTarget* target = Target()) {
        // An empty list has no entry to take: the parent keeps its choice.
        if (selected >= 0 && selected < inputCount)
            target->SetSyncInputChoice(inputIndexes[selected]);
        if (option == 0 || option == 1)
            target->SetSyncOptionChoice(option);
    }
    EndDialog(IDOK);
}

CDlgSyncToBackBoard::CDlgSyncToBackBoard(CWnd* parent) : CSyncPickerBase(IDD, parent) {}

void CDlgSyncToBackBoard::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (CSyncChoiceTarget* target = Target(); target && (option == 0 || option == 1))
        target->SetSyncOptionChoice(option);
    EndDialog(IDOK);
}
