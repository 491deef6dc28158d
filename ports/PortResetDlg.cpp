// PortResetDlg.cpp: the port reset dialog (see PortResetDlg.h).
#include "ports/PortResetDlg.h"

#include "app/LanguageText.h"
#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/ui/DataExchange.h"
#include "ports/PortDialogSupport.h"

namespace {

// Resets system cards, input cards, output cards, input ports or output ports, each kind on its
// own tab with its own check list. The lists are all filled when the dialog opens, and afterwards
// tab changes only switch which one is visible. m_nShown remembers that list, and the check
// buttons and Reset act on it alone. Reset turns each checked row into a device address, sends one
// reset frame per row and then shows all the outcomes together.
const char kSection[] = "PortReSetDlg";
constexpr int kTabControl = 1383;
// The first three ids must stay consecutive and in this order, since the message map sends the
// range from kSelectAll to kInvert to one handler.
constexpr int kSelectAll = 1240, kUncheck = 1241, kInvert = 1242, kReset = 1245;

struct TabSpec {
    const char* heading;
    UINT listId;
    int frameType;  // of "RSTF": 1 no address, 4 "P", 5 "Q", 2 "X", 3 "Y"
};
// Indexed by the tab constants, as m_lists is, and inserted into the tab control in the same
// order. Reordering the entries means changing those constants too.
const TabSpec kTabs[CPortReSetDlg::kTabCount] = {
    {"strTab1", 1425, 1}, {"strTab2", 1426, 4}, {"strTab3", 1427, 5}, {"strTab4", 1384, 2}, {"strTab5", 1385, 3},
};
// The lists are built in this order.
const int kBuildOrder[] = {CPortReSetDlg::kInputPorts, CPortReSetDlg::kOutputPorts, CPortReSetDlg::kSystemCards,
                           CPortReSetDlg::kInputCards, CPortReSetDlg::kOutputCards};

CString Text(const char* key) { return GetLanguageText(kSection, key); }

// Relies on the card tabs having lower indexes than both port tabs.
bool IsCardTab(int tab) { return tab <= CPortReSetDlg::kOutputCards; }

// Every tab other than the first two cases falls through to the output cards, so ask IsCardTab
// first; the same goes for Card.
int CardCount(int tab)
{
    CCtrlCard* cards = GetCtrlCard();
    return tab == CPortReSetDlg::kSystemCards ? cards->GetSystemCardCount()
         : tab == CPortReSetDlg::kInputCards  ? cards->GetInputCardCount()
                                              : cards->GetOutputCardCount();
}

_BSAECARDINFO Card(int tab, int i)
{
    CCtrlCard* cards = GetCtrlCard();
    return tab == CPortReSetDlg::kSystemCards ? cards->GetSystemCard(i)
         : tab == CPortReSetDlg::kInputCards  ? cards->GetInputCard(i)
                                              : cards->GetOutputCard(i);
}

} // namespace

BEGIN_MESSAGE_MAP(CPortReSetDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, kTabControl, OnTabChange)
    ON_NOTIFY(LVN_ITEMCHANGED, 1384, OnPortCheckChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, 1385, OnPortCheckChanged)
    ON_COMMAND_RANGE(kSelectAll, kInvert, OnCheckButton)
    ON_BN_CLICKED(kReset, OnReset)
END_MESSAGE_MAP()

CPortReSetDlg::CPortReSetDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_pInputs(DialogInputManager()), m_pOutputs(DialogOutputManager())
{
}

void CPortReSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabControl, m_tab);
}

// The base call comes first because it runs the data exchange that binds m_tab, which both
// InitTabs and BuildLists use.
BOOL CPortReSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDialogSmallIcon(*this);
    InitTabs();
    BuildLists();
    return TRUE;
}

void CPortReSetDlg::InitTabs()
{
    for (int tab = 0; tab < kTabCount; ++tab)
        m_tab.InsertItem(tab, Text(kTabs[tab].heading));
    m_tab.ShowWindow(SW_SHOW);
}

// Rows are added in the order of the cards or ports, so a row index is also the index RowAddress
// passes to the managers. Sorting or removing rows would break that link and reset the wrong
// device.
void CPortReSetDlg::BuildLists()
{
    CRect area = portlist::TabListArea(m_tab);
    for (int tab : kBuildOrder) {
        CKitListCtrl& list = m_lists[tab];
        portlist::CreateTabList(list, m_tab, area, kTabs[tab].listId, kSection);
        int count = IsCardTab(tab) ? CardCount(tab) : tab == kInputPorts ? m_pInputs->GetCount()
                                                                          : m_pOutputs->GetCount();
        CString heading = Text(kTabs[tab].heading);
        for (int row = 0; row < count; ++row) {
            CString number, name;
            // The first column counts from 1 while the indexes count from 0: row 0 shows 1.
            number.Format(L"%d", row + 1);
            // A card's name is the tab heading followed by the card's own number, which need not
            // equal the row number beside it. Ports show the name their manager holds.
            if (IsCardTab(tab))
                name.Format(L"%s%d", heading.GetString(), Card(tab, row).number);
            else if (tab == kInputPorts)
                m_pInputs->CopyPortName(row, name);
            else
                m_pOutputs->CopyPortName(row, name);
            list.InsertItem(row, number);
            list.SetItemText(row, 1, name);
            list.SetCheck(row, FALSE);
        }
    }
    ShowList(kSystemCards);
}

// Sets m_nShown together with the visibility, so the buttons work on the list the user sees.
void CPortReSetDlg::ShowList(int tab)
{
    m_nShown = tab;
    for (int i = 0; i < kTabCount; ++i)
        m_lists[i].ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
}

void CPortReSetDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    int tab = m_tab.GetCurSel();
    // GetCurSel gives -1 when no tab is selected; the shown list then stays as it is.
    if (tab >= 0 && tab < kTabCount)
        ShowList(tab);
    *pResult = 0;
}

// Both port lists report here, so the sender's id decides which one to colour.
void CPortReSetDlg::OnPortCheckChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    CKitListCtrl& list = pNMHDR->idFrom == 1384 ? m_lists[kInputPorts] : m_lists[kOutputPorts];
    portlist::ColourCheckChange(list, *change);
    *pResult = 0;
}

void CPortReSetDlg::OnCheckButton(UINT id)
{
    using portlist::CheckAction;
    CheckAction action = id == kSelectAll ? CheckAction::All : id == kUncheck ? CheckAction::None : CheckAction::Invert;
    portlist::ApplyChecks(m_lists[m_nShown], action);
}

// The frame needs the device's number for the card or port, not the row index, so it is looked up
// from the same source that filled the row.
UINT CPortReSetDlg::RowAddress(int tab, int row)
{
    if (IsCardTab(tab))
        return static_cast<UINT>(Card(tab, row).number);
    return static_cast<UINT>(tab == kInputPorts ? m_pInputs->GetPortNumber(row) : m_pOutputs->GetPortNumber(row));
}

void CPortReSetDlg::OnReset()
{
    int tab = m_nShown;
    CKitListCtrl& list = m_lists[tab];
    // Clears the last run's results first, so rows not checked this time show none.
    portlist::ResetResults(list, kResultColumn);
    UpdateData(TRUE);
    portlist::RowResults results;
    for (int row : portlist::CheckedRows(list)) {
        // The frame type comes from the tab, so the same number addresses an input on one tab and
        // an output on another. A return of 0 counts as success.
        int result = GetDeviceCommandSet()->ResetPort(RowAddress(tab, row), kTabs[tab].frameType);
        results.emplace_back(row, result == 0);
    }
    portlist::ShowResults(list, kResultColumn, results, Text("strFailed"), Text("strSuccess"));
}
