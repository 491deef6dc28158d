// SystemPlanSetDialog.cpp: the plan settings dialog (see SystemPlanSetDialog.h).
#include "scenes/SystemPlanSetDialog.h"

#include "app/AppEnvironment.h"
#include "app/LanguageText.h"
#include "controls/CellColumnTraits.h"
#include "controls/CellRowTraits.h"
#include "external/ThirdPartyDevice.h"
#include "external/ThirdPartyDeviceDlg.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/plans_ids.h"
#include "scenes/PlanFiles.h"
#include "scenes/PlanPro.h"
#include "scenes/PlanRules.h"

#include <algorithm>

// Edits the plan tree, each plan's attributes and its command list, and writes them to the files
// the plan runner reads. LoadPlanTree fills the tree control and m_attributes, a working table
// whose keys are the numbers stored as item data. Selecting an item makes ShowItem fill the
// controls; saving runs the other way, from the controls through CollectItemAttributes into the
// table, then through SavePlanTree into the tree file. Commands live in one file per plan id, and
// the list's rows are written under the selected item's id, so the list has to show the selected
// item.
IMPLEMENT_DYNAMIC(CTC, CTreeCtrlXML)
IMPLEMENT_DYNAMIC(CSystemPlanSetDialog, CDialog)

namespace {

// These texts are data as well as display: FillCommandList puts them in the enable cell, and
// SaveCommandList compares the cell with kYes to get the flag back.
const wchar_t kYes[] = L"是";
const wchar_t kNo[] = L"否";

// The values are the column indexes of the command list, and the column table in OnInitDialog
// follows the same order. The last one is the number of columns, so a new column goes before it.
enum CommandColumn { kColName, kColKind, kColEnable, kColCommand, kColTarget, kColDelay, kCommandColumns };

// The attribute and command controls a group has none of.
const UINT kPlanOnlyControls[] = {IDC_PLANSET_POLL_HOURS,        IDC_PLANSET_POLL_MINUTES,
                                  IDC_PLANSET_POLL_SECONDS,      IDC_PLANSET_CALL_HOURS,
                                  IDC_PLANSET_CALL_MINUTES,      IDC_PLANSET_CALL_SECONDS,
                                  IDC_PLANSET_ICON,              IDC_PLANSET_HOT_KEY,
                                  IDC_PLANSET_POLL_HOURS_SPIN,   IDC_PLANSET_POLL_MINUTES_SPIN,
                                  IDC_PLANSET_POLL_SECONDS_SPIN, IDC_PLANSET_CALL_HOURS_SPIN,
                                  IDC_PLANSET_CALL_MINUTES_SPIN, IDC_PLANSET_CALL_SECONDS_SPIN,
                                  IDC_PLANSET_COMMANDS};

std::wstring Text(const CString& text) { return std::wstring(text.GetString()); }

} // namespace

BEGIN_MESSAGE_MAP(CSystemPlanSetDialog, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_PLANSET_TREE, OnTreeClick)
    ON_NOTIFY(NM_DBLCLK, IDC_PLANSET_TREE, OnTreeDblClk)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_PLANSET_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_ENDLABELEDITW, IDC_PLANSET_TREE, OnTreeEndLabelEdit)
    ON_BN_CLICKED(IDC_PLANSET_ADD_GROUP, OnAddGroup)
    ON_BN_CLICKED(IDC_PLANSET_ADD_PLAN, OnAddPlan)
    ON_BN_CLICKED(IDC_PLANSET_DELETE_ITEMS, OnDeleteItems)
    ON_BN_CLICKED(IDC_PLANSET_ADD_COMMAND, OnAddCommand)
    ON_BN_CLICKED(IDC_PLANSET_DELETE_COMMAND, OnDeleteCommand)
    ON_BN_CLICKED(IDC_PLANSET_DEVICE_MANAGER, OnDeviceManager)
END_MESSAGE_MAP()

CSystemPlanSetDialog::CSystemPlanSetDialog(CWnd* pParent) : CDialog(IDD_SYSTEM_PLAN_SET, pParent) {}

void CSystemPlanSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLANSET_TREE, m_tree);
    DDX_Control(pDX, IDC_PLANSET_ICON, m_iconCombo);
    DDX_Control(pDX, IDC_PLANSET_COMMANDS, m_commands);
    DDX_Control(pDX, IDC_PLANSET_HOT_KEY, m_hotKey);
    DDX_Control(pDX, IDC_PLANSET_CALL_HOURS_SPIN, m_callHourSpin);
    DDX_Control(pDX, IDC_PLANSET_CALL_MINUTES_SPIN, m_callMinuteSpin);
    DDX_Control(pDX, IDC_PLANSET_CALL_SECONDS_SPIN, m_callSecondSpin);
}

// This is the path the runner's LoadPlans builds, so what is saved here is what it loads after the
// dialog closes.
std::string CSystemPlanSetDialog::TreePath() const
{
    char path[500] = {};
    GetModuleDirectory(path);
    return std::string(path) + "\\plans\\tree.xml";
}

// The base call binds the controls, so it precedes everything that fills them. The target column's
// trait is kept in a member because FillDeviceChoices fills it now and again after the device
// manager closes.
BOOL CSystemPlanSetDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillIconCombo();
    LoadPlanTree();

    m_commands.SetRowHeightFactor(1.2);
    m_commands.InstallRowTrait(new CCellRowTraitXP());
    m_commands.UseExplorerTheme(true);
    m_commands.InsertHiddenFirstColumn();
    auto* enableTrait = new CCellColumnTraitCombo();
    enableTrait->SetComboStyle(CBS_DROPDOWNLIST);
    enableTrait->AddChoice(0, kYes);
    enableTrait->AddChoice(1, kNo);
    m_targetTrait = new CCellColumnTraitCombo();
    FillDeviceChoices();
    struct Column {
        const char* key;
        int width;
        CCellColumnTrait* trait;
    } const columns[kCommandColumns] = {
        {"strColName", 50, new CCellColumnTraitEdit()},       {"strColCommandType", 100, new CCellColumnTraitText()},
        {"strTurnOn", 40, enableTrait},                       {"strPlanCommandList", 100, new CCellColumnTraitEdit()},
        {"strControlDev", 100, m_targetTrait},                {nullptr, 100, new CCellColumnTraitEdit()},
    };
    for (int col = 0; col < kCommandColumns; ++col) {
        // The delay column has no language key and takes a fixed title; the null test keeps the
        // missing key from reaching the text lookup.
        CString title = columns[col].key ? GetLanguageText("DlgSystemPlanSet", columns[col].key) : CString(L"Delay");
        m_commands.InsertTraitColumn(col, title, LVCFMT_LEFT, columns[col].width, -1, columns[col].trait);
    }

    m_callHourSpin.SetRange(0, 23);
    m_callMinuteSpin.SetRange(0, 59);
    m_callSecondSpin.SetRange(0, 59);
    ApplyLanguageTexts();
    return TRUE;
}

// Each control is paired with its language key, and a key may serve several controls, as "strHour"
// does for the polling and the call time. A new control with a text needs one more row here.
void CSystemPlanSetDialog::ApplyLanguageTexts()
{
    static const struct {
        UINT id;
        const char* key;
    } texts[] = {
        {IDC_PLANSET_TREE_GROUP, "strSystemplanlist"},    {IDC_PLANSET_AUTO_POLL, "strAutoPoll"},
        {IDC_PLANSET_TIME_CALL, "strTimeCall"},           {IDC_PLANSET_POLL_GROUP, "strPollinginterval"},
        {IDC_PLANSET_CALL_GROUP, "strCallTime"},          {IDC_PLANSET_POLL_HOUR_LABEL, "strHour"},
        {IDC_PLANSET_POLL_MINUTE_LABEL, "strMinute"},     {IDC_PLANSET_POLL_SECOND_LABEL, "strSecond"},
        {IDC_PLANSET_CALL_HOUR_LABEL, "strHour"},         {IDC_PLANSET_CALL_MINUTE_LABEL, "strMinute"},
        {IDC_PLANSET_CALL_SECOND_LABEL, "strSecond"},     {IDC_PLANSET_ICON_LABEL, "strQuickStart"},
        {IDC_PLANSET_HOT_KEY_LABEL, "strHotKey"},         {IDC_PLANSET_COMMAND_GROUP, "strPlanCommandList"},
        {IDC_PLANSET_DEVICE_MANAGER, "strDeviceManager"}, {IDC_PLANSET_ADD_GROUP, "strAddgroup"},
        {IDC_PLANSET_ADD_PLAN, "strAddPlans"},            {IDC_PLANSET_DELETE_ITEMS, "strDeletegroup"},
        {IDC_PLANSET_ADD_COMMAND, "strAddCommand"},       {IDC_PLANSET_DELETE_COMMAND, "strDeleteCommand"},
        {IDOK, "strSave"},                                {IDCANCEL, "strCancel"},
    };
    for (const auto& text : texts)
        SetItemText(text.id, GetLanguageText("DlgSystemPlanSet", text.key));
    ApplyTexts();
}

// "iconIndex" stores the position in this box, so the order of the entries is part of the saved
// data: 0 is the entry without an icon, and 1 to 9 are the scene icons.
void CSystemPlanSetDialog::FillIconCombo()
{
    m_iconCombo.AddIcon(0, IDI_PLAN_ICON_NONE);
    for (int i = 1; i <= 9; ++i)
        m_iconCombo.AddIcon(i, 316 + i);  // the nine scene icons, 317 to 325
    // Index -1 addresses the selection field of the combo box instead of an entry in its list.
    m_iconCombo.SetItemHeight(-1, 17);
}

void CSystemPlanSetDialog::LoadPlanTree()
{
    m_tree.LoadFromFile(TreePath().c_str());
    m_attributes = m_tree.GetItemAttributes();
}

bool CSystemPlanSetDialog::SavePlanTree()
{
    // Edits are made in m_attributes, not in the tree's own table, so they are handed over first;
    // without this the file would be written from the attributes the tree held before.
    m_tree.SetItemAttributes(m_attributes);
    return m_tree.SaveToFile(TreePath().c_str()) != FALSE;
}

// Without a selection the result is -1, which callers test as "below 0"; ids given by NextItemId
// start at 0.
int CSystemPlanSetDialog::GetSelectedPlanId() const
{
    HTREEITEM item = m_tree.GetSelectedItem();
    return item ? static_cast<int>(m_tree.GetItemData(item)) : -1;
}

// False also covers an id without an entry and an entry without "isGroup", so false alone does not
// prove that the item is a plan.
bool CSystemPlanSetDialog::IsGroupEntry(int id) const
{
    auto entry = m_attributes.find(id);
    if (entry == m_attributes.end())
        return false;
    auto group = entry->second.find(L"isGroup");
    return group != entry->second.end() && group->second == L"1";
}

// The table is ordered by id, so its last key is the largest: ids 0, 3 and 7 give 8, and an empty
// table gives 0. Gaps are not filled. The highest id can come back after a deletion, which is one
// reason DeleteCheckedItems removes the plan's command file too.
int CSystemPlanSetDialog::NextItemId() const
{
    return m_attributes.empty() ? 0 : m_attributes.rbegin()->first + 1;
}

// ---- Showing an item ----------------------------------------------------------------

void CSystemPlanSetDialog::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item)
        return;
    if (flags & TVHT_ONITEMSTATEICON) {
        // The box toggles after this notification: the subtree takes the
        // state the box is about to take.
        if (m_tree.ItemHasChildren(item)) {
            BOOL willBeChecked = !m_tree.GetCheck(item);
            SetChildrenCheck(m_tree, willBeChecked, item);
        }
    } else {
        // A click on another part of the item ticks it, and ticked items are what the delete
        // button works on.
        m_tree.SetCheck(item, TRUE);
    }
}

void CSystemPlanSetDialog::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The controls always show the selected item, the one Save writes.
    ShowItem(reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem);
}

void CSystemPlanSetDialog::ShowItem(HTREEITEM item)
{
    // Selecting the item already shown changes nothing, so values typed but not yet saved are not
    // overwritten.
    if (!item || item == m_shownItem)
        return;
    m_shownItem = item;
    int id = static_cast<int>(m_tree.GetItemData(item));
    auto entry = m_attributes.find(id);
    if (entry == m_attributes.end())
        return;
    const PlanAttributes& attributes = entry->second;
    // A group has no commands, times or hot key, so those controls are emptied as well as
    // disabled; saving the group would otherwise store what the previously shown plan left in
    // them.
    if (IsGroupEntry(id)) {
        CheckDlgButton(IDC_PLANSET_AUTO_POLL, BST_UNCHECKED);
        CheckDlgButton(IDC_PLANSET_TIME_CALL, BST_UNCHECKED);
        GetDlgItem(IDC_PLANSET_AUTO_POLL)->EnableWindow(FALSE);
        GetDlgItem(IDC_PLANSET_TIME_CALL)->EnableWindow(FALSE);
        GetDlgItem(IDC_PLANSET_ADD_COMMAND)->EnableWindow(FALSE);
        GetDlgItem(IDC_PLANSET_DELETE_COMMAND)->EnableWindow(FALSE);
        m_commands.DeleteAllItems();
        for (UINT id : kPlanOnlyControls) {
            GetDlgItem(id)->EnableWindow(FALSE);
            // The command list and the icon box are left out because their contents are not a
            // window text: the rows are deleted above and the selection is cleared below.
            if (id != IDC_PLANSET_COMMANDS && id != IDC_PLANSET_ICON)
                GetDlgItem(id)->SetWindowText(L"");
        }
        m_iconCombo.SetCurSel(-1);
        m_hotKey.SetHotKey(0, 0);
        return;
    }
    for (UINT id : kPlanOnlyControls)
        GetDlgItem(id)->EnableWindow(TRUE);
    for (UINT id : {IDC_PLANSET_AUTO_POLL, IDC_PLANSET_TIME_CALL, IDC_PLANSET_ADD_COMMAND, IDC_PLANSET_DELETE_COMMAND})
        GetDlgItem(id)->EnableWindow(TRUE);
    // The lambda hands out a pointer into the entry itself, without a copy. That holds as long as
    // m_attributes is not changed before the last use below.
    auto value = [&](const wchar_t* name, const std::wstring** out) {
        auto found = attributes.find(name);
        *out = found == attributes.end() ? nullptr : &found->second;
        return *out != nullptr;
    };
    const std::wstring* text = nullptr;
    std::vector<std::wstring> pieces;
    // Only a text of exactly three pieces is shown: "0:5:30" puts 0, 5 and 30 into the hour,
    // minute and second fields, as text and without a range check.
    if (value(L"timepoll", &text) && SplitString(*text, L':', pieces) == 3) {
        SetDlgItemText(IDC_PLANSET_POLL_HOURS, pieces[0].c_str());
        SetDlgItemText(IDC_PLANSET_POLL_MINUTES, pieces[1].c_str());
        SetDlgItemText(IDC_PLANSET_POLL_SECONDS, pieces[2].c_str());
    }
    if (value(L"timecall", &text) && SplitString(*text, L':', pieces) == 3) {
        SetDlgItemText(IDC_PLANSET_CALL_HOURS, pieces[0].c_str());
        SetDlgItemText(IDC_PLANSET_CALL_MINUTES, pieces[1].c_str());
        SetDlgItemText(IDC_PLANSET_CALL_SECONDS, pieces[2].c_str());
    }
    if (value(L"autoPoll", &text))
        CheckDlgButton(IDC_PLANSET_AUTO_POLL, *text == L"0" ? BST_UNCHECKED : BST_CHECKED);
    if (value(L"isTimeCall", &text))
        CheckDlgButton(IDC_PLANSET_TIME_CALL, *text == L"0" ? BST_UNCHECKED : BST_CHECKED);
    // A plan without "iconIndex" shows entry 0, the one without an icon.
    m_iconCombo.SetCurSel(value(L"iconIndex", &text) ? plans::ParseDecimal(*text) : 0);
    const std::wstring* key = nullptr;
    const std::wstring* modifiers = nullptr;
    // The modifiers go back in the control's own format, as CollectItemAttributes took them; the
    // conversion for RegisterHotKey belongs to the runner. With either attribute missing, the box
    // is cleared.
    if (value(L"vK", &key) && value(L"wM", &modifiers))
        m_hotKey.SetHotKey(static_cast<WORD>(plans::ParseDecimal(*key)), static_cast<WORD>(plans::ParseDecimal(*modifiers)));
    else
        m_hotKey.SetHotKey(0, 0);
    // The rows come from the plan's file each time, disabled commands included, so cell edits that
    // were not saved are gone after a change of selection.
    FillCommandList(ReadPlanFile(id));
}

// The item passed in keeps its own state, since the control toggles that box itself; only what
// lies below it is set. Checking also opens each level it passes, while unchecking leaves the tree
// as it is.
void CSystemPlanSetDialog::SetChildrenCheck(CTreeCtrl& tree, BOOL check, HTREEITEM item)
{
    if (check)
        tree.Expand(item, TVE_EXPAND);
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
        tree.SetCheck(child, check);
        if (tree.ItemHasChildren(child))
            SetChildrenCheck(tree, check, child);
    }
}

// The walk takes the first child, else the next sibling, else the parent's next sibling, so it
// goes on beyond the starting item's subtree. From A in the tree A(B, C), D it opens A, B, C and
// D. It climbs a single level at a time and ends when the parent has no following sibling.
void CSystemPlanSetDialog::ExpandFrom(CTreeCtrl& tree, HTREEITEM item)
{
    while (item) {
        tree.Expand(item, TVE_EXPAND);
        HTREEITEM next = tree.GetChildItem(item);
        if (!next)
            next = tree.GetNextSiblingItem(item);
        if (!next) {
            HTREEITEM parent = tree.GetParentItem(item);
            next = parent ? tree.GetNextSiblingItem(parent) : nullptr;
        }
        item = next;
    }
}

// Parents are added before their children. The children of an unchecked item are searched too, so
// a ticked plan in an unticked group is found. A leaf passes a null child, which ends the
// recursion.
void CSystemPlanSetDialog::CollectCheckedItems(CTreeCtrl& tree, HTREEITEM start, std::vector<HTREEITEM>& items)
{
    for (HTREEITEM item = start; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetCheck(item))
            items.push_back(item);
        CollectCheckedItems(tree, tree.GetChildItem(item), items);
    }
}

void CSystemPlanSetDialog::FillCommandList(const PlanCommandList& records)
{
    m_commands.DeleteAllItems();
    for (const CPlanCommdInfo& record : records) {
        CString delay;
        delay.Format(L"%d", record.m_delayTime);
        // Any enable value other than 0 is shown as yes, and SaveCommandList turns it into 1 when
        // the row is written back.
        AppendCommandRow(record.m_commandName.c_str(), record.m_funcType.c_str(), record.m_Enable == 0 ? kNo : kYes,
                         record.m_commandContent.c_str(), record.m_controlDev.c_str(), delay);
    }
}

void CSystemPlanSetDialog::AppendCommandRow(const CString& name, const CString& kind, const CString& enable,
                                            const CString& command, const CString& target, const CString& delay)
{
    // InsertItem fills the first column, which is why kColName gets no SetItemText. The row it
    // returns is used for the other cells.
    int row = m_commands.InsertItem(m_commands.GetItemCount(), name);
    m_commands.SetItemText(row, kColKind, kind);
    m_commands.SetItemText(row, kColEnable, enable);
    m_commands.SetItemText(row, kColCommand, command);
    m_commands.SetItemText(row, kColTarget, target);
    m_commands.SetItemText(row, kColDelay, delay);
}

// The device list is loaded afresh on each call. Keys 0 and 1 are the controller and the loop-out
// device, and external devices count on from 2. Records store the chosen text and not the key, so
// a changed device order does not redirect saved commands.
void CSystemPlanSetDialog::FillDeviceChoices()
{
    ThirdPartyDeviceList devices = LoadThirdPartyDevices(kThirdPartyListName);
    m_targetTrait->ClearChoices();
    m_targetTrait->SetComboStyle(CBS_DROPDOWNLIST);
    m_targetTrait->AddChoice(0, GetLanguageText("DlgSystemPlanSet", "strController"));
    m_targetTrait->AddChoice(1, GetLanguageText("DlgSystemPlanSet", "strLoopDev"));
    int key = 2;
    for (const CThirdPartyDevice& device : devices)
        m_targetTrait->AddChoice(key++, device.GetDevName().c_str());
}

// ---- Saving ---------------------------------------------------------------------------

void CSystemPlanSetDialog::CollectItemAttributes(PlanAttributes& attributes, HTREEITEM item, bool group)
{
    auto text = [this](UINT id) {
        CString value;
        GetDlgItemText(id, value);
        return Text(value);
    };
    // An entry without "ID" gets the item's data (without one it would be
    // skipped with its whole subtree when the tree file is read again); an
    // "ID" already there stays as it was read.
    if (attributes.find(L"ID") == attributes.end())
        attributes[L"ID"] = std::to_wstring(static_cast<int>(m_tree.GetItemData(item)));
    // Everything from here on is overwritten with what the controls show, so the result describes
    // the selected item. A new item made by AddItem therefore starts with the times, switches,
    // icon and hot key on display.
    attributes[L"Title"] = Text(m_tree.GetItemText(item));
    attributes[L"isTimeCall"] = IsDlgButtonChecked(IDC_PLANSET_TIME_CALL) == BST_CHECKED ? L"1" : L"0";
    attributes[L"autoPoll"] = IsDlgButtonChecked(IDC_PLANSET_AUTO_POLL) == BST_CHECKED ? L"1" : L"0";
    // The fields are joined as typed, without padding: 7, 30 and 0 give "7:30:0". For a group the
    // emptied fields give "::", which still has its three places.
    attributes[L"timecall"] =
        text(IDC_PLANSET_CALL_HOURS) + L":" + text(IDC_PLANSET_CALL_MINUTES) + L":" + text(IDC_PLANSET_CALL_SECONDS);
    attributes[L"timepoll"] =
        text(IDC_PLANSET_POLL_HOURS) + L":" + text(IDC_PLANSET_POLL_MINUTES) + L":" + text(IDC_PLANSET_POLL_SECONDS);
    attributes[L"isGroup"] = group ? L"1" : L"0";
    // With nothing selected in the box, as for a group, GetCurSel gives -1 and that is what is
    // stored.
    attributes[L"iconIndex"] = std::to_wstring(m_iconCombo.GetCurSel());
    WORD key = 0, modifiers = 0;
    m_hotKey.GetHotKey(key, modifiers);
    attributes[L"vK"] = std::to_wstring(key);
    attributes[L"wM"] = std::to_wstring(modifiers);
}

bool CSystemPlanSetDialog::SaveCurrentPlan()
{
    std::string path = TreePath();
    CreateFolderPath(CString(path.c_str()));
    // An empty tree has nothing to select, so this case comes before the selection test: the tree
    // file is removed, and that counts as a successful save.
    if (!m_tree.GetRootItem()) {
        DeleteFileW(CString(path.c_str()));
        return true;
    }
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        AfxMessageBox(L"请选择对应的预案!");
        return false;
    }
    int id = static_cast<int>(m_tree.GetItemData(selected));
    auto entry = m_attributes.find(id);
    if (entry == m_attributes.end()) {
        AfxMessageBox(L"保存失败了!");
        return false;
    }
    // Starting from a copy of the entry keeps attributes that have no control in this dialog;
    // CollectItemAttributes replaces only the ones it knows.
    PlanAttributes attributes = entry->second;
    CollectItemAttributes(attributes, selected, IsGroupEntry(id));
    m_attributes[id] = attributes;
    // A file that could not be written (held by another program, a full
    // disk) is no save: the operator is told, not shown "saved".
    bool written = SavePlanTree();
    // SaveCommandList stands to the left of && so that it runs even when the tree file could not
    // be written; the other way round a failed tree would also leave the commands unsaved.
    written = SaveCommandList() && written;
    if (!written) {
        AfxMessageBox(L"保存失败了!");
        return false;
    }
    return true;
}

// The base version is not called, so the dialog stays open after saving and the operator can go on
// with the next plan. SaveCurrentPlan shows its own message when it fails.
void CSystemPlanSetDialog::OnOK()
{
    if (SaveCurrentPlan())
        AfxMessageBox(L"保存成功!");
}

// All rows are collected, so cell edits are saved together with an added or deleted row. Without a
// selected item there is nothing to write and the result is true, so callers report no failure.
bool CSystemPlanSetDialog::SaveCommandList()
{
    int id = GetSelectedPlanId();
    if (id < 0)
        return true;
    // The enable cell offers "是"/"否"; the yes of the language in use counts too.
    const CString languageYes = GetLanguageText("DlgSystemPlanSet", "strYes");
    PlanCommandList records;
    for (int row = 0; row < m_commands.GetItemCount(); ++row) {
        CString enable = m_commands.GetItemText(row, kColEnable);
        // The language text is tested for being empty first; otherwise a missing translation would
        // make an empty cell count as enabled.
        bool enabled = enable == kYes || (!languageYes.IsEmpty() && enable == languageYes);
        CPlanCommdInfo record;
        record.SetInfo(id, Text(m_commands.GetItemText(row, kColName)), Text(m_commands.GetItemText(row, kColKind)),
                       enabled ? 1 : 0, Text(m_commands.GetItemText(row, kColCommand)),
                       Text(m_commands.GetItemText(row, kColTarget)));
        // The delay cell holds free text that becomes a number here; the runner takes it as
        // milliseconds and sends at once for 0 or less.
        record.SetDelayTime(plans::ParseDecimal(Text(m_commands.GetItemText(row, kColDelay))));
        records.push_back(record);
    }
    return WritePlanFile(id, records);
}

// ---- Commands -------------------------------------------------------------------------

void CSystemPlanSetDialog::OnAddCommand()
{
    int id = GetSelectedPlanId();
    // Commands belong to plans, so a group is turned away here as well as by the disabled button.
    if (id < 0 || IsGroupEntry(id)) {
        AfxMessageBox(L"请选择对应的预案!");
        return;
    }
    CPlanPro editor(this);
    if (editor.DoModal() != IDOK)
        return;
    AppendCommandRow(editor.GetName(), editor.IsCustomCommand() ? kCustomCommandKind : kSceneCallKind,
                     editor.IsEnabled() ? kYes : kNo, editor.GetCommandText(), editor.GetTarget(),
                     editor.GetDelayText());
    SaveCommandListOrSay();
}

void CSystemPlanSetDialog::OnDeleteCommand()
{
    // From the bottom, so the rows above keep their indexes.
    for (int row = m_commands.GetItemCount() - 1; row >= 0; --row) {
        // GetItemState returns the bits asked for by the mask, so other row states do not matter.
        // Several selected rows go in one pass.
        if (m_commands.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            m_commands.DeleteItem(row);
    }
    SaveCommandListOrSay();
}

// A row added or deleted is saved at once; a file that could not be
// written is said, or closing the dialog would lose the change unseen.
void CSystemPlanSetDialog::SaveCommandListOrSay()
{
    if (!SaveCommandList())
        AfxMessageBox(L"保存失败了!");
}

void CSystemPlanSetDialog::OnDeviceManager()
{
    {
        CThirdPartyDeviceDlg dialog;
        dialog.DoModal();
    }
    // Devices may have been added, renamed or removed in the manager, so the choices are built
    // again. Rows already in the list keep the text they have.
    FillDeviceChoices();
}

// ---- Tree items ----------------------------------------------------------------------

void CSystemPlanSetDialog::AddItem(bool group)
{
    // A new group goes under the selected item unless that item is a plan, in which case it goes
    // to the end of the top level. A new plan goes into a selected group, or directly after a
    // selected plan under the same parent. With nothing selected, either goes to the end of the
    // top level.
    HTREEITEM selected = m_tree.GetSelectedItem();
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM after = TVI_LAST;
    if (selected) {
        int selectedId = static_cast<int>(m_tree.GetItemData(selected));
        auto entry = m_attributes.find(selectedId);
        std::wstring isGroup;
        if (entry != m_attributes.end() && entry->second.count(L"isGroup"))
            isGroup = entry->second.at(L"isGroup");
        if (group) {
            if (isGroup != L"0")
                parent = selected;
        } else if (isGroup == L"1") {
            parent = selected;
        } else {
            HTREEITEM selectedParent = m_tree.GetParentItem(selected);
            // A top-level item has no parent handle, so TVI_ROOT takes its place in the insertion.
            parent = selectedParent ? selectedParent : TVI_ROOT;
            after = selected;
        }
    }
    HTREEITEM item = m_tree.InsertItem(group ? L"新分组" : L"新预案", parent, after);
    // The id is taken before the entry is added to the table and stored as item data before
    // CollectItemAttributes runs, which builds the "ID" attribute from that data.
    int id = NextItemId();
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<UINT>(id)));
    PlanAttributes attributes;
    CollectItemAttributes(attributes, item, group);
    m_attributes[id] = attributes;
    if (selected)
        ExpandFrom(m_tree, selected);
    m_tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CreateFolderPath(CString(TreePath().c_str()));
    SavePlanTree();
}

void CSystemPlanSetDialog::OnAddGroup() { AddItem(true); }

void CSystemPlanSetDialog::OnAddPlan() { AddItem(false); }

void CSystemPlanSetDialog::OnDeleteItems()
{
    if (MessageBox(L"确定要删除吗?", L"确认", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        DeleteCheckedItems();
}

void CSystemPlanSetDialog::DeleteCheckedItems()
{
    std::vector<HTREEITEM> checked;
    CollectCheckedItems(m_tree, m_tree.GetRootItem(), checked);
    // A checked item goes with its whole subtree: every plan file and entry
    // below it too, so nothing is left behind unreachable.
    std::vector<HTREEITEM> doomed;
    for (HTREEITEM item : checked) {
        if (std::find(doomed.begin(), doomed.end(), item) != doomed.end())
            continue;
        doomed.push_back(item);
        // This finds the first item after the subtree: the next sibling of the item or of its
        // nearest ancestor that has one. In A(B(C), D), E the end is D for B and E for D; for E it
        // stays null and the walk runs to the end of the tree.
        HTREEITEM end = nullptr;
        for (HTREEITEM at = item; at && !end; at = m_tree.GetParentItem(at))
            end = m_tree.GetNextSiblingItem(at);
        for (HTREEITEM at = m_tree.GetNextItemPreorder(item); at && at != end; at = m_tree.GetNextItemPreorder(at)) {
            if (std::find(doomed.begin(), doomed.end(), at) == doomed.end())
                doomed.push_back(at);
        }
    }
    // Ids come from the item data, so files and entries are removed while the items still exist in
    // the tree.
    for (HTREEITEM item : doomed) {
        int id = static_cast<int>(m_tree.GetItemData(item));
        DeletePlanFile(id);
        m_attributes.erase(id);
    }
    for (HTREEITEM item : checked) {
        // An item inside an already deleted subtree is gone with it.
        bool inside = false;
        for (HTREEITEM at = m_tree.GetParentItem(item); at && !inside; at = m_tree.GetParentItem(at))
            inside = std::find(checked.begin(), checked.end(), at) != checked.end();
        if (!inside)
            m_tree.DeleteItem(item);
    }
    // The tree is written before it is emptied, because LoadPlanTree then rebuilds it from that
    // file.
    SavePlanTree();
    m_tree.DeleteAllItems();
    // The old handles are gone, and a new item may get the same handle value; ShowItem would then
    // take it for the item already shown and leave the controls unfilled.
    m_shownItem = nullptr;
    LoadPlanTree();
}

// ---- Labels ---------------------------------------------------------------------------

void CSystemPlanSetDialog::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    HTREEITEM item = m_tree.HitTest(point);
    if (!item)
        return;
    // Label editing needs the tree to have the focus, so it is set before EditLabel.
    m_tree.SetFocus();
    m_tree.EditLabel(item);
    *pResult = 1;
}

void CSystemPlanSetDialog::OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR);
    HTREEITEM item = info->item.hItem;
    // A cancelled edit arrives with a null text, and an empty name is refused; in both cases the
    // label stays. As the result is 0, the control does not take over the text itself, and the
    // handler sets it.
    if (info->item.pszText && info->item.pszText[0] != L'\0' && item) {
        // The edited item is renamed, also when another item is selected.
        m_tree.SetItemText(item, info->item.pszText);
        // SaveCurrentPlan refreshes the title of the selected item only, so the title of the
        // edited one is put into the table here, before the save writes it.
        auto entry = m_attributes.find(static_cast<int>(m_tree.GetItemData(item)));
        if (entry != m_attributes.end())
            entry->second[L"Title"] = info->item.pszText;
    }
    SaveCurrentPlan();
}
