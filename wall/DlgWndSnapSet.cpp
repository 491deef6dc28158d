// DlgWndSnapSet.cpp: the snap distance dialog (see DlgWndSnapSet.h).
#include "wall/DlgWndSnapSet.h"

#include "app/LanguageText.h"
#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "platform/ui/DataExchange.h"
#include "wall/WindowSnap.h"

#include <cwchar>

// Shows one of three snap distances at a time, chosen in a combo box, and stores the edited one.
// The combo index, the index into distances and the index into SysConfKeys::SnapDistances are the
// same number, so the three lists must keep one order. OnInitDialog reads all three; ShowDistance
// only displays them.
IMPLEMENT_DYNAMIC(CDlgWndSnapSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgWndSnapSet, CDialog)
    ON_CBN_SELCHANGE(1467, OnSelectOption)
END_MESSAGE_MAP()

CDlgWndSnapSet::CDlgWndSnapSet(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgWndSnapSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1467, optionCombo);
    DDX_Control(pDX, 1468, distanceEdit);
}

BOOL CDlgWndSnapSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    const char* const keys[3] = {"strSnapToWnd", "strSnapToGirdLines", "strSnapToWndAndGirdLines"};
    for (const char* key : keys)
        optionCombo.AddString(GetLanguageText("MainFrm", key));
    optionCombo.SetCurSel(0);
    // An absent key shows 26 here, while a snapping window uses 100.
    CSysConfManager settings;
    for (int i = 0; i < 3; ++i)
        distances[i] = settings.GetInt(SysConfKeys::SnapDistances[i]);
    ShowDistance(0);
    return TRUE;
}

void CDlgWndSnapSet::ShowDistance(int option)
{
    // GetCurSel gives -1 when nothing is selected, which must not index the array.
    if (option < 0 || option > 2)
        return;
    CString text;
    text.Format(L"%d", distances[option]);
    distanceEdit.SetWindowText(text);
}

void CDlgWndSnapSet::OnSelectOption()
{
    ShowDistance(optionCombo.GetCurSel());
}

// The base OnOK is not called, since that would close the dialog.
void CDlgWndSnapSet::OnOK()
{
    const int option = optionCombo.GetCurSel();
    if (option < 0 || option > 2)
        return;
    CString text;
    distanceEdit.GetWindowText(text);
    // Text that does not begin with a number converts to 0; "40 px" gives 40.
    const int value = static_cast<int>(std::wcstol(text, nullptr, 10));
    CSysConfManager settings;
    settings.SetInt(SysConfKeys::SnapDistances[option], value);
}
