// UserDlg.cpp: CUserDlg — rows of the account list, the three modes (idle,
// adding, changing), the input rules and deleting.
#include "admin/UserDlg.h"

#include "app/LanguageText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "res/users_ids.h"

namespace {

// Section passed with each key that goes through Text; the scene-user name in LevelText is the one
// label read from the string resources instead.
const char kSection[] = "UserDlg";

CString Text(const char* key)
{
    return GetLanguageText(kSection, key);
}

// Any level other than the administrator and the scene user is shown as a normal user, so an
// unexpected value still gets a label.
CString LevelText(int level)
{
    if (level == kLevelAdministrator)
        return Text("strAdmin");
    if (level == kLevelSceneUser) {
        CString text;
        text.LoadString(IDS_SCENE_USER);
        return text;
    }
    return Text("strNormalUser");
}

} // namespace

BEGIN_MESSAGE_MAP(CUserDlg, CDialog)
    ON_BN_CLICKED(IDC_USER_ADD, CUserDlg::OnAdd)
    ON_BN_CLICKED(IDC_USER_EDIT, CUserDlg::OnEdit)
    ON_BN_CLICKED(IDC_USER_SAVE, CUserDlg::OnSave)
    ON_BN_CLICKED(IDC_USER_DELETE, CUserDlg::OnDelete)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_USER_LIST, CUserDlg::OnListItemChanged)
    ON_CBN_SELCHANGE(IDC_USER_LEVEL, CUserDlg::OnLevelChanged)
END_MESSAGE_MAP()

CUserDlg::CUserDlg(CWnd* pParent) : CDialog(IDD_USER_ADMIN, pParent) {}

// Runs first from the base OnInitDialog, where DDX_Control attaches the members to their windows,
// and again on each UpdateData. The three DDX_Text lines are what bring the typed name and
// passwords into m_name, m_password and m_repeat.
void CUserDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_LIST, m_list);
    DDX_Control(pDX, IDC_USER_LEVEL, m_level);
    DDX_Control(pDX, IDC_USER_ADD, m_add);
    DDX_Control(pDX, IDC_USER_EDIT, m_edit);
    DDX_Control(pDX, IDC_USER_SAVE, m_save);
    DDX_Control(pDX, IDC_USER_DELETE, m_delete);
    DDX_Text(pDX, IDC_USER_NAME, m_name);
    DDX_Text(pDX, IDC_USER_PASSWORD, m_password);
    DDX_Text(pDX, IDC_USER_REPEAT, m_repeat);
}

BOOL CUserDlg::OnInitDialog()
{
    // Must come first: it runs DoDataExchange, and until then m_list, m_level and the four buttons
    // have no window to work on.
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_USER_ADMIN),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    m_add.SetImage(IDB_USER_ADD);
    m_edit.SetImage(IDB_USER_EDIT);
    m_save.SetImage(IDB_USER_SAVE);
    m_delete.SetImage(IDB_USER_DELETE);
    // Add and Edit get their labels here because both turn into Cancel while their mode is active
    // and are set back with the same call.
    SetButtonText(IDC_USER_ADD, "strAdd", L"(&A)");
    SetButtonText(IDC_USER_EDIT, "strEdit", L"(&E)");

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES |
                            LVS_EX_FULLROWSELECT);
    m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    // The order fixes the image indexes that SetRow uses: 0 is the administrator icon, 1 the icon
    // for every other level.
    for (UINT id : {IDI_USER_ADMINISTRATOR, IDI_USER_NORMAL}) {
        HICON image = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
        m_images.Add(image);
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.InsertColumn(0, Text("strIcon"), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, Text("strUserName"), LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, Text("strPermission"), LVCFMT_CENTER, 100);
    // Row i shows account i. The rest of the dialog relies on this, passing a list row straight to
    // GetUserAt and DeleteUser.
    for (int i = 0; i < m_users.GetUserCount(); ++i) {
        m_list.InsertItem(i, L"", 0);
        SetRow(i, *m_users.GetUserAt(i));
    }
    if (m_users.GetUserCount() > 0)
        ShowUser(0);
    // The fields only display the account until OnAdd or OnEdit opens them.
    EnableInputs(FALSE);
    // Filled after the first account is shown: no entry shows until a row
    // is selected.
    m_level.AddString(Text("strAdmin"));
    // The order of the entries matters: 0 administrator, 1 normal user, 2 scene user. OnAdd
    // preselects entry 1 by number, and OnLevelChanged looks up a description only for entries
    // below 2.
    m_level.AddString(Text("strNormalUser"));
    m_level.AddString(Text("strSceneUser"));
    return TRUE;
}

// Fills an existing row, so the caller inserts it first. Column 0 carries just the icon; the name
// in column 1 is also what ValidateInput compares to find duplicates.
void CUserDlg::SetRow(int row, const tagUserData& user)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = user.level == kLevelAdministrator ? 0 : 1;
    m_list.SetItem(&item);
    m_list.SetItemText(row, 1, UserText(UserName(user)));
    m_list.SetItemText(row, 2, LevelText(user.level));
}

// The accelerator is appended to the translated label, so the shortcut key stays the same in every
// language: "(&A)" gives Alt+A whatever strAdd says.
void CUserDlg::SetButtonText(UINT id, const char* key, const wchar_t* accelerator)
{
    SetDlgItemText(id, Text(key) + accelerator);
}

// Swallows the Enter key before the dialog handles it; otherwise Enter would trigger the default
// button or OnOK and could close the dialog in the middle of an entry.
BOOL CUserDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Returns the first selected row, or -1 when nothing is selected; callers have to handle the -1.
int CUserDlg::GetSelectedIndex() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CUserDlg::EnableInputs(BOOL enable)
{
    for (UINT id : {IDC_USER_NAME, IDC_USER_PASSWORD, IDC_USER_REPEAT, IDC_USER_LEVEL})
        EnableItem(id, enable);
}

void CUserDlg::ClearInputs()
{
    for (UINT id : {IDC_USER_NAME, IDC_USER_PASSWORD, IDC_USER_REPEAT})
        SetDlgItemText(id, L"");
    m_level.SetCurSel(-1);
}

// A level that matches no branch leaves the text empty, which clears the description box.
void CUserDlg::ShowLevelDescription(int level)
{
    CString text;
    if (level == kLevelAdministrator)
        text = Text("strAdminUser") + L"\r\n\r\n" + Text("strFlag1");
    else if (level == kLevelNormalUser)
        text = Text("strFlag2") + L"\r\n\r\n" + Text("strFlag3");
    else if (level < 0)
        text = Text("strFlag4");
    SetDlgItemText(IDC_USER_DESCRIPTION, text);
}

// Brings the fields and all four buttons to the idle state for one account. An index without an
// account, such as -1 from GetSelectedIndex, keeps the old field texts but turns Delete off.
void CUserDlg::ShowUser(int index)
{
    const tagUserData* user = m_users.GetUserAt(index);
    if (user) {
        SetDlgItemText(IDC_USER_NAME, UserText(UserName(*user)));
        SetDlgItemText(IDC_USER_PASSWORD, UserText(UserPassword(*user)));
        SetDlgItemText(IDC_USER_REPEAT, UserText(UserPassword(*user)));
        m_level.SetCurSel(EntryOfLevel(user->level));
        ShowLevelDescription(user->level);
        // The administrator account is not offered for deletion; OnDelete checks the level again.
        EnableItem(IDC_USER_DELETE, user->level != kLevelAdministrator);
    } else {
        ShowLevelDescription(-1);
        EnableItem(IDC_USER_DELETE, FALSE);
    }
    EnableItem(IDC_USER_EDIT, index >= 0);
    EnableItem(IDC_USER_SAVE, FALSE);
    EnableItem(IDC_USER_ADD, TRUE);
}

// Moving the selection notifies for the row that loses it as well as the one that gains it, so the
// current selection is asked for instead of using the row in the notification.
void CUserDlg::OnListItemChanged(NMHDR*, LRESULT* pResult)
{
    ShowUser(GetSelectedIndex());
    *pResult = 0;
}

void CUserDlg::OnLevelChanged()
{
    int entry = m_level.GetCurSel();
    if (entry < 0)
        ShowLevelDescription(-1);
    else if (entry < 2)
        ShowLevelDescription(LevelOfEntry(entry));
    // The scene-user entry has no description of its own: the last stays.
}

// One button, two meanings: in idle mode it starts an entry and becomes Cancel, in adding mode it
// drops the entry. In changing mode it does nothing.
void CUserDlg::OnAdd()
{
    if (m_mode == kIdle) {
        ClearInputs();
        EnableInputs(TRUE);
        m_level.SetCurSel(1);
        ShowLevelDescription(kLevelNormalUser);
        SetDlgItemText(IDC_USER_ADD, Text("strCancel") + L"(&C)");
        EnableItem(IDC_USER_EDIT, FALSE);
        EnableItem(IDC_USER_DELETE, FALSE);
        EnableItem(IDC_USER_SAVE, TRUE);
        GotoDlgCtrl(GetDlgItem(IDC_USER_NAME));
        m_mode = kAdding;
    } else if (m_mode == kAdding) {
        SetButtonText(IDC_USER_ADD, "strAdd", L"(&A)");
        m_mode = kIdle;
        EnableItem(IDC_USER_EDIT, TRUE);
        EnableItem(IDC_USER_DELETE, TRUE);
        EnableItem(IDC_USER_SAVE, FALSE);
        EnableInputs(FALSE);
        // Has to follow the EnableItem calls above: it turns Edit and Delete off again if no row
        // is selected, and Delete if the administrator is, and it replaces the abandoned input
        // with the selected account.
        ShowUser(GetSelectedIndex());
    }
}

// Works as a toggle like OnAdd, but opens only the two password fields; name and level stay
// locked.
void CUserDlg::OnEdit()
{
    if (m_mode == kIdle) {
        EnableItem(IDC_USER_NAME, FALSE);
        EnableItem(IDC_USER_LEVEL, FALSE);
        EnableItem(IDC_USER_PASSWORD, TRUE);
        EnableItem(IDC_USER_REPEAT, TRUE);
        // Locked so that the selection cannot move: UpdateFromInput takes the account to change
        // from the selected row at the time of saving.
        m_list.EnableWindow(FALSE);
        EnableItem(IDC_USER_SAVE, TRUE);
        EnableItem(IDC_USER_DELETE, FALSE);
        EnableItem(IDC_USER_ADD, FALSE);
        SetDlgItemText(IDC_USER_EDIT, Text("strCancel") + L"(&C)");
        GotoDlgCtrl(GetDlgItem(IDC_USER_NAME));
        m_mode = kChanging;
    } else if (m_mode == kChanging) {
        m_mode = kIdle;
        EnableItem(IDC_USER_SAVE, FALSE);
        EnableItem(IDC_USER_DELETE, TRUE);
        EnableItem(IDC_USER_ADD, TRUE);
        SetButtonText(IDC_USER_EDIT, "strEdit", L"(&E)");
        EnableInputs(FALSE);
        m_list.EnableWindow(TRUE);
        ShowUser(GetSelectedIndex());
    }
}

// An editId of 0 means that no single field is at fault. Otherwise the field gets the focus with
// its whole text selected, so typing replaces it.
void CUserDlg::Refuse(UINT editId, const CString& text, const CString& caption)
{
    AfxShowMessageBox(m_hWnd, text, caption, MB_ICONERROR);
    if (editId) {
        GotoDlgCtrl(GetDlgItem(editId));
        SendDlgItemMessage(editId, EM_SETSEL, 0, -1);
    }
}

bool CUserDlg::ValidateInput()
{
    // Copies the edit fields into m_name, m_password and m_repeat. AddFromInput and
    // UpdateFromInput read these members, so OnSave must validate before calling either.
    UpdateData(TRUE);
    UserInput input;
    input.adding = m_mode == kAdding;
    input.name = UserText(static_cast<LPCWSTR>(m_name));
    input.password = UserText(static_cast<LPCWSTR>(m_password));
    input.repeat = UserText(static_cast<LPCWSTR>(m_repeat));
    // While an account is being changed, its own row matches too, so nameInList alone does not
    // mean a duplicate; input.adding carries the difference.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        input.nameInList = input.nameInList || m_list.GetItemText(row, 1) == m_name;
    tagUserData current = GetCurrentUser();
    input.currentUserLevel = current.level;
    input.currentUserName = UserName(current);
    input.administratorExists = m_users.FindAdministrator() >= 0;
    input.levelEntry = m_level.GetCurSel();

    CString title = Text("strMsgTitle");
    switch (CheckUserInput(input)) {
    case UserInputFault::None: return true;
    case UserInputFault::NameExists: {
        CString text;
        text.LoadString(IDS_NAME_EXISTS);
        Refuse(0, text, L"");
        break;
    }
    case UserInputFault::NormalUserChangesOther:
        Refuse(0, L"普通用户不容许改其他用户或者增加用户！", title);
        break;
    case UserInputFault::EmptyName: Refuse(IDC_USER_NAME, Text("strMessBox4"), title); break;
    case UserInputFault::NameTooLong: Refuse(IDC_USER_NAME, Text("strMessBox5"), title); break;
    case UserInputFault::PasswordTooLong: Refuse(IDC_USER_PASSWORD, Text("strMessBox6"), title); break;
    case UserInputFault::PasswordInvalid: Refuse(IDC_USER_PASSWORD, Text("strMessBox7"), title); break;
    // The repeat faults share their texts with the password faults; only the field that gets the
    // focus differs.
    case UserInputFault::RepeatTooLong: Refuse(IDC_USER_REPEAT, Text("strMessBox6"), title); break;
    case UserInputFault::RepeatInvalid: Refuse(IDC_USER_REPEAT, Text("strMessBox7"), title); break;
    case UserInputFault::RepeatDiffers: Refuse(IDC_USER_REPEAT, Text("strMessBox8"), title); break;
    case UserInputFault::SecondAdministrator: Refuse(0, Text("strMessBox10"), title); break;
    }
    return false;
}

void CUserDlg::AddFromInput()
{
    tagUserData record;
    // Level, name and password are taken before the selection changes below: SetItemState sends
    // LVN_ITEMCHANGED, and ShowUser then overwrites the input controls.
    int level = LevelOfEntry(m_level.GetCurSel());
    if (!MakeUserRecord(record, m_users.GetFreeUserId(), UserText(static_cast<LPCWSTR>(m_name)),
                        UserText(static_cast<LPCWSTR>(m_password)), level))
        return;  // the input rules refuse what does not fit
    m_users.InsertUser(record);
    int previous = GetSelectedIndex();
    if (previous >= 0)
        m_list.SetItemState(previous, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // InsertUser decides the position, so the new account is looked up by its id and the row goes
    // in at the same index. If it landed at index 2, the loop stops at 2 and the later rows move
    // down with their accounts.
    int row = 0;
    while (row < m_users.GetUserCount() && m_users.GetUserAt(row)->id != record.id)
        ++row;
    m_list.InsertItem(row, L"", 0);
    SetRow(row, record);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetButtonText(IDC_USER_ADD, "strAdd", L"(&A)");
}

void CUserDlg::UpdateFromInput()
{
    int row = GetSelectedIndex();
    const tagUserData* user = m_users.GetUserAt(row);
    if (!user)
        return;
    // The name "Admin" always keeps the administrator level, whatever the level box shows.
    int level = m_name == L"Admin" ? kLevelAdministrator : LevelOfEntry(m_level.GetCurSel());
    int id = user->id;
    if (!m_users.UpdateUser(id, m_name, m_password, level))
        return;
    // Fetched again after the update, so the row shows the stored account.
    SetRow(row, *m_users.GetUserAt(row));
    SetButtonText(IDC_USER_EDIT, "strEdit", L"(&E)");
}

void CUserDlg::OnSave()
{
    // A refused input leaves the mode, the fields and the Cancel label alone, so the user can
    // correct it and save again.
    if (!ValidateInput())
        return;
    if (m_mode == kAdding)
        AddFromInput();
    else if (m_mode == kChanging)
        UpdateFromInput();
    // Reset only after the branches above, which choose between adding and changing by it.
    m_mode = kIdle;
    EnableInputs(FALSE);
    m_list.EnableWindow(TRUE);
    EnableItem(IDC_USER_EDIT, TRUE);
    EnableItem(IDC_USER_DELETE, TRUE);
    EnableItem(IDC_USER_ADD, TRUE);
    EnableItem(IDC_USER_SAVE, FALSE);
}

void CUserDlg::OnDelete()
{
    CString caption = Text("strDelUser");
    int row = GetSelectedIndex();
    if (row < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox1"), caption, MB_ICONWARNING);
        return;
    }
    const tagUserData* user = m_users.GetUserAt(row);
    if (!user) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox2"), caption, MB_ICONERROR);
        return;
    }
    // Needed besides the disabled button, because OnSave enables Delete without looking at the
    // level of the selected account.
    if (user->level == kLevelAdministrator) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox3"), caption, MB_ICONWARNING);
        return;
    }
    // Copied now because the closing report names the account after its record has been deleted.
    CString name = UserText(UserName(*user));
    CString question;
    question.Format(L"%s [ %s ] %s", Text("strFormat1").GetString(), name.GetString(),
                    Text("strFormat2").GetString());
    if (AfxShowMessageBox(m_hWnd, question, caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Both deletions use the same row, which keeps rows and accounts in step.
    m_users.DeleteUser(row);
    m_list.DeleteItem(row);
    int rows = m_list.GetItemCount();
    if (rows > 0) {
        // Selects the row that moved up into the gap, or the first one if the last was deleted.
        // With 4 rows, deleting row 1 leaves 3 and selects 1; deleting row 3 fails 3 < 3 and
        // selects 0.
        int next = row < rows ? row : 0;
        m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ShowUser(next);
    }
    CString report;
    report.Format(L"%s%s%s", Text("strFormat3").GetString(), name.GetString(), Text("strFormat4").GetString());
    AfxShowMessageBox(m_hWnd, report, caption, MB_ICONINFORMATION);
}
