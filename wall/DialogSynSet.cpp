// DialogSynSet.cpp: the output synchronisation dialog (see DialogSynSet.h).
#include "wall/DialogSynSet.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "wall/DrawWndPage.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CDialogSynSet, CDialog)

BEGIN_MESSAGE_MAP(CDialogSynSet, CDialog)
    ON_BN_CLICKED(1407, OnApply)
    ON_BN_CLICKED(1409, OnRead)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

CString Text(const char* key)
{
    // The texts come from the splice settings dialog's section, which has the same mode names.
    return GetLanguageText("SpliceSettingDlg", key);
}

// The wall view's work mode (2, wall mode, without a view).
int WorkMode()
{
    // Looked up on each call, so a change of mode while the dialog is open counts at the next
    // apply.
    CDrawWndPage* page = CDrawWndPage::Current();
    CWallViewHost* view = page ? page->GetView() : nullptr;
    return view ? view->GetWorkMode() : 2;
}

} // namespace

CString SyncModeDescription(int mode, int source)
{
    if (mode == 0)
        return Text("strSyncMode1");
    // The text keys count from 1 and the modes from 0, so mode 2 has the key ending in 3.
    if (mode == 2)
        return Text("strSyncMode3");
    if (mode != 1)
        return CString();
    CInputManager* inputs = GetInputManager();
    const int index = inputs->FindIndexByPortCode(static_cast<UINT>(source));
    CString name;
    // For a port of kind 0x30000 the name is taken from the index after the one found.
    inputs->CopyPortName(inputs->GetPortKind(index, TRUE) == 0x30000 ? index + 1 : index, name);
    if (name.IsEmpty())
        name.Format(L"%s%d", static_cast<LPCWSTR>(Text("strSource")), source);
    return Text("strFlag1") + L" " + name + Text("strFlag2");
}

CDialogSynSet::CDialogSynSet(CWnd* parent) : CDialog(IDD, parent), chosenInput(0), option(0), group(0), mode(0), source(0)
{
}

BOOL CDialogSynSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWallCommandSet* link = GetWallCommandSet();
    const std::vector<char> reply = link->ProbeSyncFeature();
    int feature = 0;
    // Starts with one empty field, so back() is valid from the first character and three commas
    // give four fields.
    std::vector<std::string> fields(1);
    for (char c : reply) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // A reply of any other shape leaves "feature" at 0. The last field is cut at ">": "3>" becomes
    // "3", whose bit 0 is set. Without a ">", find returns npos and substr keeps the whole field.
    if (fields.size() == 4) {
        const std::string fourth = fields[3].substr(0, fields[3].find('>'));
        feature = std::atoi(fourth.c_str());
    }
    HWND list = ::GetDlgItem(m_hWnd, 1406);
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(Text("strSyncMode1"))));
    // The second entry depends on bit 0, so the list holds one or two entries. OnApply therefore
    // goes by the entry's text and not by its index.
    if (feature & 1)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(Text("strSyncMode3"))));
    // Set before the call, which takes the group by reference along with the mode, source and
    // option it reads. In work mode 1 the values are still read, but no entry is preselected.
    group = 1;
    if (link->GetSyncSettings(group, mode, source, option) == 0 && WorkMode() != 1)
        ::SendMessageW(list, CB_SETCURSEL, mode != 0 ? 1 : 0, 0);
    return TRUE;
}

void CDialogSynSet::OnApply()
{
    // Whatever an earlier read left in "option", the command below sends 0.
    option = 0;
    HWND list = ::GetDlgItem(m_hWnd, 1406);
    const int selected = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    CString chosen;
    // Without a selection CB_GETCURSEL gives -1 and "chosen" stays empty; it then matches no entry
    // text and "mode" keeps the value it had.
    if (selected >= 0) {
        const int length = static_cast<int>(::SendMessageW(list, CB_GETLBTEXTLEN, selected, 0));
        // The length from the list box excludes the terminating null, hence the + 1. An error
        // comes back as -1 and is raised to 0, so the buffer never gets a negative size.
        std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        ::SendMessageW(list, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
        chosen = text.c_str();
    }
    if (chosen == Text("strSyncMode1"))
        mode = 0;
    else if (chosen == Text("strSyncMode3"))
        mode = 2;
    // The source read from the processor is kept only in work mode 1; in the others it is sent as
    // 0.
    if (WorkMode() != 1)
        source = 0;
    if (GetWallCommandSet()->SetSync(group, mode, source, option) < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox11"), Text("strMessBox12"), MB_OK | MB_ICONERROR);
        return;
    }
    // After a successful apply the description from an earlier read may be out of date, so it is
    // cleared below. A failed apply leaves it standing.
    AfxShowMessageBox(m_hWnd, Text("strMessBox10"), Text("strMessBox12"), MB_OK | MB_ICONINFORMATION);
    ::SetDlgItemTextW(m_hWnd, 1408, L"");
}

void CDialogSynSet::OnRead()
{
    // Read into locals, so that reading back does not change the group, mode and source the next
    // apply starts from. Only "option" is overwritten, and OnApply resets that itself.
    int readGroup = 1, readMode = 0, readSource = 0;
    if (GetWallCommandSet()->GetSyncSettings(readGroup, readMode, readSource, option) < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox14"), Text("strMessBox15"), MB_OK | MB_ICONERROR);
        return;
    }
    ::SetDlgItemTextW(m_hWnd, 1408, SyncModeDescription(readMode, readSource));
    AfxShowMessageBox(m_hWnd, Text("strMessBox13"), Text("strMessBox15"), MB_OK | MB_ICONINFORMATION);
}

BOOL CDialogSynSet::OnSetCursor(CWnd*, UINT, UINT)
{
    // TRUE ends the message's handling without setting a cursor, so the one already shown stays.
    return TRUE;
}
