// SceneManagerDlg.cpp: CSceneManagerDlg and its save worker (see
// SceneManagerDlg.h).
#include "scenes/SceneManagerDlg.h"

#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerScene.h"
#include "link/DeviceFrames.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "res/resource.h"
#include "res/scenes_ids.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneDialogHost.h"
#include "scenes/SceneTourList.h"

#include <array>

namespace {

// Loads, saves or manages the scenes of the current wall or of the matrix, as the mode given at
// construction says. The list rows are the working copy: icon, name and shortcut edits change the
// row first, and ApplyChanges carries them to the store, the processor and the quick-scene
// buttons. A save runs on a worker thread while the host shows a wait message; the worker then
// sends WM_SCENE_SAVE_RESULT, and the dialog's thread updates the store and the list. Deleting a
// scene acts at once, without waiting for ApplyChanges.
constexpr const char* kSection = "SceneManagerDlg";
constexpr int kNameKind = 4;
// Counted in characters, not bytes: SaveScene and ApplyChanges accept a name of 8 and refuse one
// of 9.
constexpr int kLongestName = 8;
// The mark in column 2 is itself the row's shortcut state: ShowRow and ApplyChanges search the
// cell for it, so the text written and the text searched must stay the same.
constexpr wchar_t kShortcutMark[] = L"√";

CString Text(const char* key) { return GetLanguageText(kSection, key); }

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// A text of exactly the given length comes back whole; with a limit of 16, a text of 20 characters
// keeps its first 16.
CString Truncated(const CString& text, int length) { return text.GetLength() > length ? text.Left(length) : text; }

} // namespace

// Runs on the save worker. It works from its own copy of the request and reaches the dialog only
// by a sent message, so the store and the list are changed on the dialog's thread alone.
void SceneSaveThread(tagSceneSaveRequest request)
{
    CSceneDialogHost* host = GetSceneDialogHost();
    const int result =
        GetSceneCommandSet()->SaveSceneNumber(CCommunicateCore::kConnectAddress, 1, request.scene, request.wall);
    // This thread owns the pair until the dialog's handler takes it. It is on the heap because the
    // handler frees it.
    auto* pair = new std::array<int32_t, 2>{request.scene, request.wall};
    // Result 0 is success; a device error has its own text, and every other result shares the
    // third one.
    const char* key = result == 0 ? "strMessBox7" : result == CSceneCommandSet::kDeviceError ? "strMessBox5" : "strMessBox6";
    ::Sleep(1000);
    host->ShowWaitResult(Text(key));
    ::Sleep(1000);
    host->ShowWaitMessage(false, CString());
    int32_t success = result == 0 ? 1 : 0;
    // The call blocks until the handler has returned, which keeps the address of the local success
    // flag valid. The handler returns 1 on each of its paths, so 0 together with a vanished window
    // means it never took the pair.
    if (!::SendMessageW(request.dialog, WM_SCENE_SAVE_RESULT, reinterpret_cast<WPARAM>(pair),
                        reinterpret_cast<LPARAM>(&success)) &&
        !::IsWindow(request.dialog))
        delete pair;  // the dialog is gone: nobody takes the pair
}

IMPLEMENT_DYNAMIC(CSceneManagerDlg, CDialog)

BEGIN_MESSAGE_MAP(CSceneManagerDlg, CDialog)
    ON_BN_CLICKED(IDC_SCENE_LOCAL_FILE, OnLocalFile)
    ON_BN_CLICKED(IDC_SCENE_SHORTCUT, OnShortcutClick)
    ON_BN_CLICKED(IDC_SCENE_DELETE, OnDelete)
    ON_CBN_SELCHANGE(IDC_SCENE_ICON_COMBO, OnIconChange)
    ON_EN_CHANGE(IDC_SCENE_EDIT_NAME, OnNameChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SCENE_LIST, OnListItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_SCENE_LIST, OnListDblClk)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_SCENE_SAVE_RESULT, OnSceneSaveResult)
END_MESSAGE_MAP()

CSceneManagerDlg::CSceneManagerDlg(int mode, CWnd* pParent)
    : CDialog(IDD_SCENE_MANAGER_DLG, pParent), m_mode(mode),
      m_sceneManager(SceneViewWorkMode() == 1 ? static_cast<CBaseSceneManager*>(GetMartixSceneManager())
                                              : GetBaseSceneManager())
{
}

CSceneManagerDlg::~CSceneManagerDlg()
{
    // A std::thread that is still joinable when destroyed ends the program, so a save still
    // running is waited for here.
    if (m_saveWorker.joinable())
        m_saveWorker.join();
}

// Matrix scenes are filed under a group of their own instead of a wall number. The mode is read at
// each call, so a caller that needs one consistent value keeps the result, as SaveScene does.
int CSceneManagerDlg::Wall() const { return SceneViewWorkMode() == 1 ? kMatrixSceneGroup : SceneViewCurWall(); }

void CSceneManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCENE_LIST, m_sceneList);
    DDX_Control(pDX, IDC_SCENE_ICON_COMBO, m_iconCombo);
    DDX_Control(pDX, IDC_SCENE_SHORTCUT, m_shortcutCheck);
    DDX_Control(pDX, IDC_SCENE_SPIN, m_spin);
    DDX_Text(pDX, IDC_SCENE_NUMBER, m_sceneNo);
    // The range check must directly follow the exchange of the number, because it reports against
    // the control exchanged last.
    DDV_MinMaxInt(pDX, m_sceneNo, 1, kMaxSceneNumber);
    DDX_Text(pDX, IDC_SCENE_SAVE_NAME, m_sceneName);
}

BOOL CSceneManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon != nullptr)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The arrows keep to the same limits as the range check in DoDataExchange and the test in
    // SaveScene.
    m_spin.SetRange32(1, kMaxSceneNumber);
    SetTitle();
    // The combo must have its icons before the list is filled: filling selects row 0, and the
    // change message leads to ShowRow, which selects that row's icon in the combo.
    InitIconCombo();
    InitSceneList();
    InitToolTip();
    return TRUE;
}

void CSceneManagerDlg::SetTitle()
{
    // Indexed by the mode, so the order of the keys follows the mode values, not the numbers in
    // the key names. ApplyTexts indexes its button texts the same way.
    static const char* const keys[] = {"strText2", "strText1", "strText3"};
    SetWindowText(Text(keys[m_mode]));
}

void CSceneManagerDlg::InitIconCombo()
{
    scenetour::LoadSceneIcons(m_largeIcons, 32);
    m_iconCombo.SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_largeIcons.GetSafeHandle()));
    // Entry i shows image i and has no text. ShowRow and OnIconChange rely on this match: they use
    // an image number as the combo's selection and the selection as an image number.
    for (int i = 0; i < scenetour::kIconCount; ++i) {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<LPWSTR>(L"");
        item.iImage = item.iSelectedImage = item.iOverlay = i;
        m_iconCombo.SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CSceneManagerDlg::InitSceneList()
{
    m_sceneList.SetExtendedStyle(m_sceneList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_sceneList.UseCustomColors(true);
    m_sceneList.UseRowColors(true);
    scenetour::LoadSceneIcons(m_smallIcons, 16);
    // The column positions are fixed for the rest of the code: 0 holds the scene number, 1 the
    // name and 2 the shortcut mark, and the handlers read the cells back by these indexes.
    m_sceneList.InsertColumn(0, Text("strSceneNO"), LVCFMT_LEFT, 100);
    m_sceneList.InsertColumn(1, Text("strSceneName"), LVCFMT_LEFT, 100);
    m_sceneList.InsertColumn(2, Text("strPopupMenu"), LVCFMT_LEFT, 80);
    m_sceneList.SetImageList(&m_smallIcons, LVSIL_SMALL);
    FillSceneList(0);
}

void CSceneManagerDlg::InitToolTip()
{
    m_toolTip.Create(this);
    // The button is hidden in manage mode, so it gets no tip there.
    if (CWnd* button = GetDlgItem(IDC_SCENE_LOCAL_FILE)) {
        if (m_mode == SCENE_DLG_LOAD)
            m_toolTip.AddTool(button, Text("strTip1"));
        else if (m_mode == SCENE_DLG_SAVE)
            m_toolTip.AddTool(button, Text("strTip2"));
    }
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 200);
}

void CSceneManagerDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        ApplyTexts();
}

void CSceneManagerDlg::ApplyTexts()
{
    // Runs on each show of the dialog. In save mode this also proposes a new free number and name,
    // replacing what the fields held.
    ShowModeControls();
    LayoutForMode();
    if (m_mode == SCENE_DLG_SAVE)
        SetSaveDefaults();
    static const char* const okKeys[] = {"strIDOKText1", "strIDOKText2", "strIDOKText3"};
    SetDlgItemText(IDOK, Text(okKeys[m_mode]));
    const struct {
        int id;
        const char* key;
    } texts[] = {{IDC_SCENE_LOCAL_FILE, "strLoccalFile"}, {IDCANCEL, "strClose"},
                 {IDC_SCENE_NUMBER_LABEL, "strSceneID"},  {IDC_SCENE_NAME_LABEL, "strSceneName"},
                 {IDC_SCENE_LIST_GROUP, "strSceneList"},  {IDC_SCENE_MANAGE_GROUP, "strSceneManager"},
                 {IDC_SCENE_ICON_LABEL, "strIcon"},       {IDC_SCENE_EDIT_NAME_LABEL, "strName"},
                 {IDC_SCENE_SHORTCUT, "strAddRipid"},     {IDC_SCENE_DELETE, "strDelete"}};
    for (const auto& text : texts)
        SetDlgItemText(text.id, Text(text.key));
}

void CSceneManagerDlg::ShowModeControls()
{
    const bool manage = m_mode == SCENE_DLG_MANAGE;
    for (int id : {IDC_SCENE_NUMBER_LABEL, IDC_SCENE_NAME_LABEL, IDC_SCENE_NUMBER, IDC_SCENE_SPIN, IDC_SCENE_SAVE_NAME,
                   IDC_SCENE_LINE, IDC_SCENE_LOCAL_FILE}) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(manage ? SW_HIDE : SW_SHOW);
    }
    // Outside save mode the number and name cannot be typed. In load mode they mirror the selected
    // row, and LoadScene still reads the number from the disabled field.
    for (int id : {IDC_SCENE_NUMBER, IDC_SCENE_SAVE_NAME}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_mode == SCENE_DLG_SAVE);
    }
    for (int id : {IDC_SCENE_MANAGE_GROUP, IDC_SCENE_ICON_LABEL, IDC_SCENE_EDIT_NAME_LABEL, IDC_SCENE_ICON_COMBO,
                   IDC_SCENE_EDIT_NAME, IDC_SCENE_SHORTCUT, IDC_SCENE_DELETE}) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(manage ? SW_SHOW : SW_HIDE);
    }
}

void CSceneManagerDlg::LayoutForMode()
{
    if (m_laidOut)
        return;  // every show applies the texts; the layout changes once
    m_laidOut = true;
    CRect group;
    GetDlgItem(IDC_SCENE_MANAGE_GROUP)->GetWindowRect(&group);
    const int height = group.Height();
    const bool manage = m_mode == SCENE_DLG_MANAGE;
    // The controls below the manage group move up over space no longer needed, and the window
    // shrinks by the same amount. With a group 120 pixels high, the load and save modes shift by
    // 120 and the manage mode by 102.
    const int shift = manage ? height - 18 : height;
    std::vector<int> moved = {IDC_SCENE_LINE, IDC_SCENE_LOCAL_FILE, IDOK, IDCANCEL};
    // Manage mode hides the number and name fields, so they are moved only in the other two modes.
    if (!manage) {
        for (int id : {IDC_SCENE_NUMBER_LABEL, IDC_SCENE_NAME_LABEL, IDC_SCENE_NUMBER, IDC_SCENE_SPIN,
                       IDC_SCENE_SAVE_NAME})
            moved.push_back(id);
    }
    for (int id : moved) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while a child is placed in its parent's client
        // coordinates; without the conversion the controls would land off by the dialog's own
        // position.
        ScreenToClient(&rect);
        control->SetWindowPos(nullptr, rect.left, rect.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - shift, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CSceneManagerDlg::SetSaveDefaults()
{
    m_sceneNo = m_sceneManager->GetFreeSceneNumber();
    // GetString is needed because Format takes its arguments untyped. Free number 7 gives the
    // translated word followed by 7.
    m_sceneName.Format(L"%s%d", Text("strScene").GetString(), m_sceneNo);
    UpdateData(FALSE);
}

void CSceneManagerDlg::FillSceneList(int select)
{
    m_sceneList.DeleteAllItems();
    const int count = m_sceneManager->GetCurWallSceneCount();
    for (int i = 0; i < count; ++i) {
        CSceneHeadInfo* head = m_sceneManager->GetCurWallSceneAt(i);
        if (head == nullptr)
            continue;
        // The returned row is used, not i, since skipped entries make the two differ: if entry 1
        // is null, entry 2 is asked for at index 2 but is appended as row 1.
        int row = m_sceneList.InsertItem(i, Number(head->SceneNo), head->ButtonIcon);
        m_sceneList.SetItemText(row, 1, head->GetName());
        m_sceneList.SetItemText(row, 2, head->Shortcut == 1 ? kShortcutMark : L"");
    }
    // A selection outside the rows, or an empty list, leaves nothing selected. Selecting a row
    // raises the change message that fills the edit controls.
    if (m_sceneList.GetItemCount() > 0 && select >= 0 && select < m_sceneList.GetItemCount())
        m_sceneList.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CSceneManagerDlg::SelectedRow() { return m_sceneList.GetNextItem(-1, LVNI_SELECTED); }

int CSceneManagerDlg::RowImage(int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    m_sceneList.GetItem(&item);
    return item.iImage;
}

// Copies a row into the controls, or clears them when row is negative. Setting the name edit
// raises OnNameChange, which writes to the selected row; with no selection it returns early, so
// clearing the edit does not blank a row.
void CSceneManagerDlg::ShowRow(int row)
{
    if (row < 0) {
        m_iconCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
        SetDlgItemText(IDC_SCENE_EDIT_NAME, L"");
        m_shortcutCheck.SetCheck(BST_UNCHECKED);
        return;
    }
    m_iconCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(RowImage(row)));
    // Load mode alone fills the number and name fields on a selection. In save mode a single click
    // leaves the typed values alone, and a double click copies the row into them.
    if (m_mode == SCENE_DLG_LOAD)
        SetDlgItemText(IDC_SCENE_NUMBER, m_sceneList.GetItemText(row, 0));
    SetDlgItemText(IDC_SCENE_EDIT_NAME, m_sceneList.GetItemText(row, 1));
    if (m_mode == SCENE_DLG_LOAD)
        SetDlgItemText(IDC_SCENE_SAVE_NAME, m_sceneList.GetItemText(row, 1));
    m_shortcutCheck.SetCheck(m_sceneList.GetItemText(row, 2).Find(kShortcutMark) >= 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CSceneManagerDlg::OnListItemChanged(NMHDR*, LRESULT* pResult)
{
    // One change of selection can bring several messages, for the row left and the row entered, so
    // the selection is read anew instead of being taken from the message.
    ShowRow(SelectedRow());
    *pResult = 0;
}

void CSceneManagerDlg::OnIconChange()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // Changes the row's picture alone; ApplyChanges later reads it back through RowImage and
    // stores it.
    item.iImage = static_cast<int>(m_iconCombo.SendMessage(CB_GETCURSEL));
    m_sceneList.SetItem(&item);
}

void CSceneManagerDlg::OnNameChange()
{
    const int row = SelectedRow();
    if (row < 0 || m_sceneList.m_hWnd == nullptr)
        return;
    CString name;
    GetDlgItemText(IDC_SCENE_EDIT_NAME, name);
    // The cut is the one ApplyChanges makes. A name over kLongestName can still stand in the row;
    // it is refused when the changes are applied.
    m_sceneList.SetItemText(row, 1, Truncated(name, kSceneNameBytes - 1));
}

void CSceneManagerDlg::OnShortcutClick()
{
    const int row = SelectedRow();
    if (row >= 0)
        m_sceneList.SetItemText(row, 2, m_shortcutCheck.GetCheck() == BST_CHECKED ? kShortcutMark : L"");
}

void CSceneManagerDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The number is read from the row before the row is removed.
    m_sceneManager->DeleteScene(_wtoi(m_sceneList.GetItemText(row, 0)), TRUE);
    GetSceneDialogHost()->RefreshScenePanel();
    m_sceneList.DeleteItem(row);
    m_sceneList.SetFocus();
    // The row that slid into the gap is selected next. Deleting row 2 of 5 selects the new row 2;
    // deleting row 4, the last, leaves 4 rows and selects row 0.
    const int next = row < m_sceneList.GetItemCount() ? row : 0;
    if (m_sceneList.GetItemCount() > 0)
        m_sceneList.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSceneManagerDlg::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (m_mode == SCENE_DLG_LOAD) {
        LoadScene();
    } else if (m_mode == SCENE_DLG_SAVE) {
        m_sceneNo = _wtoi(Truncated(m_sceneList.GetItemText(row, 0), 16));
        m_sceneName = Truncated(m_sceneList.GetItemText(row, 1), 128);
        // SaveScene reads the fields back from the controls, so the row's values must be written
        // there first; otherwise the earlier number and name would be saved.
        UpdateData(FALSE);
        SaveScene();
    }
}

BOOL CSceneManagerDlg::PreTranslateMessage(MSG* pMsg)
{
    // The tool tip sees mouse messages only when they are relayed, and messages can arrive before
    // InitToolTip has created it.
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;  // the dialog ends only through Close or the caption's close box
    return CDialog::PreTranslateMessage(pMsg);
}

// The base handler is not called on any path, so the dialog stays open after the action.
void CSceneManagerDlg::OnOK()
{
    if (m_mode == SCENE_DLG_SAVE)
        SaveScene();
    else if (m_mode == SCENE_DLG_LOAD)
        LoadScene();
    else
        ApplyChanges();
}

void CSceneManagerDlg::LoadScene()
{
    // With no scenes on the wall there is no row to take a number from, so nothing is called.
    if (m_sceneManager->GetCurWallSceneCount() < 1)
        return;
    UpdateData(TRUE);
    GetSceneDialogHost()->CallScene(m_sceneNo);
}

void CSceneManagerDlg::SaveScene()
{
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Read once, so the check for an existing scene and the save request name the same group.
    const int wall = Wall();
    // A number out of range is read as typed (the exchange has shown its
    // range message) and refused below. A text that is no number leaves the
    // previous, valid number in place: saving that would store a scene the
    // operator did not name, so the save ends at the exchange's message.
    if (!UpdateData(TRUE) && m_sceneNo >= 1 && m_sceneNo <= kMaxSceneNumber) {
        ::SetCursor(previous);
        return;
    }
    const CString caption = Text("strMessBox2");
    // The first failing test decides the message: the number's range, then an empty name, then a
    // name that is too long.
    const char* refusal = nullptr;
    if (m_sceneNo < 1 || m_sceneNo > kMaxSceneNumber)
        refusal = "strMessBox1";
    else if (m_sceneName.IsEmpty())
        refusal = "strMessBox3";
    else if (m_sceneName.GetLength() > kLongestName)
        refusal = "strMessBox8";
    if (refusal != nullptr) {
        AfxShowMessageBox(m_hWnd, Text(refusal), caption, MB_OK | MB_ICONEXCLAMATION);
        ::SetCursor(previous);
        return;
    }
    // A number already in use needs a yes before it is overwritten; a new number goes straight to
    // the save.
    if (m_sceneManager->FindScene(m_sceneNo, wall) != nullptr &&
        AfxShowMessageBox(m_hWnd, Text("strMessBox4"), caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        ::SetCursor(previous);
        return;
    }
    if (m_saveWorker.joinable())
        m_saveWorker.join();  // the previous save has reported (its wait box was modal)
    // Assigning to a std::thread that is still joinable ends the program, hence the join above.
    // The request is copied into the thread, so later changes of the dialog's fields do not alter
    // the number or wall being saved.
    m_saveWorker = std::thread(SceneSaveThread, tagSceneSaveRequest{m_sceneNo, wall, m_hWnd});
    GetSceneDialogHost()->ShowWaitMessage(true, caption);
    ::Sleep(200);
    ::SetCursor(previous);
}

LRESULT CSceneManagerDlg::OnSceneSaveResult(WPARAM wParam, LPARAM lParam)
{
    // Ownership is taken before any test, so each return frees the pair. The return value 1 tells
    // the worker that the message was handled, also when the save failed.
    std::unique_ptr<std::array<int32_t, 2>> pair(reinterpret_cast<std::array<int32_t, 2>*>(wParam));
    const int32_t* success = reinterpret_cast<const int32_t*>(lParam);
    if (pair == nullptr || success == nullptr || *success == 0)
        return 1;
    const int scene = (*pair)[0];
    const int wall = (*pair)[1];
    GetSceneCommandSet()->WriteSceneName(CCommunicateCore::kConnectAddress, 1, scene, wall, kNameKind, m_sceneName);
    CSceneHeadInfo* head = m_sceneManager->FindScene(scene, wall);
    if (head == nullptr) {
        auto* added = new CSceneHeadInfo;
        added->SceneNo = scene;
        // The default icon repeats every nine scenes: scene 8 gets icon 8, scene 9 gets 0 and
        // scene 12 gets 3.
        added->ListIcon = added->ButtonIcon = scene % 9;
        added->Group = wall;
        added->DwellMs = added->TimeLeftMs = 5000;
        added->Shortcut = 0;
        added->SetName(m_sceneName);
        // A negative result means the store did not take the entry, which is then still ours to
        // free.
        if (m_sceneManager->AddScene(added) < 0)
            delete added;
    } else {
        // A re-saved scene's new name reaches the file at once, not at the
        // store's next save.
        head->SetName(m_sceneName);
        m_sceneManager->Save(nullptr, TRUE);
    }
    FillSceneList(0);
    // Buttons count from 0 and scenes from 1, so scene 1 names button 0.
    if (scene <= kQuickSceneButtons)
        GetSceneDialogHost()->SetQuickSceneText(scene - 1, m_sceneName);
    GetSceneDialogHost()->RefreshScenePanel();
    return 1;
}

void CSceneManagerDlg::ApplyChanges()
{
    const int wall = Wall();
    if (m_sceneManager->GetCurWallSceneCount() < 1)
        return;
    const int rows = m_sceneList.GetItemCount();
    CSceneDialogHost* host = GetSceneDialogHost();
    for (int row = 0; row < rows; ++row) {
        const int number = _wtoi(m_sceneList.GetItemText(row, 0));
        const CString name = Truncated(m_sceneList.GetItemText(row, 1), kSceneNameBytes - 1);
        // An over-long name stops the refresh at its row: the rows before it
        // keep what they took (their names reach the file at its next save).
        if (name.GetLength() > kLongestName) {
            AfxShowMessageBox(m_hWnd, Text("strMessBox8"), Text("strText3"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        CSceneHeadInfo* head = m_sceneManager->FindScene(number, wall);
        // A row whose scene is no longer in the store is passed over, and its edits are dropped.
        if (head == nullptr)
            continue;
        head->ButtonIcon = head->ListIcon = RowImage(row);
        head->Shortcut = m_sceneList.GetItemText(row, 2).Find(kShortcutMark) >= 0 ? 1 : 0;
        // The old name must still be in the store for this comparison, so SetName comes after it.
        // An unchanged name costs no call to the processor.
        if (name != head->GetName())
            GetSceneCommandSet()->WriteSceneName(CCommunicateCore::kConnectAddress, 1, number, wall, kNameKind, name);
        head->SetName(name);
        if (row < kQuickSceneButtons)
            host->SetQuickSceneText(row, name);
    }
    // This pass has the last word on the button texts. A button takes a row's name only if that
    // row holds the scene of its number. With rows for scenes 1, 2 and 5, buttons 0 and 1 take the
    // names, and button 2 gets the default text with number 3.
    for (int button = 0; button < kQuickSceneButtons; ++button) {
        if (button < rows && _wtoi(m_sceneList.GetItemText(button, 0)) == button + 1) {
            host->SetQuickSceneText(button, m_sceneList.GetItemText(button, 1));
        } else {
            CString text;
            text.Format(L"场景%d", button + 1);
            host->SetQuickSceneText(button, text);
        }
    }
    m_sceneManager->Save(nullptr, TRUE);
    host->RefreshScenePanel();
}

void CSceneManagerDlg::OnLocalFile()
{
    if (m_mode == SCENE_DLG_MANAGE)
        return;
    const bool load = m_mode == SCENE_DLG_LOAD;
    CFileDialog dialog(load ? TRUE : FALSE, L".scr", L"Splice", OFN_HIDEREADONLY,
                       L"scr File(*.scr)|*.scr|All Files (*.*)|*.*|", this);
    // m_ofn keeps just the pointer, so the string must be a local that outlives DoModal.
    CString folder = CSysConfManager().GetDefaultSceneFilePath();
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    // Cancelling the file dialog leaves the store and the files untouched.
    if (dialog.DoModal() != IDOK)
        return;
    if (load)
        m_sceneManager->LoadSceneFileFrom(dialog.GetPathName());
    else
        m_sceneManager->SaveSceneFileTo(dialog.GetPathName());
}
