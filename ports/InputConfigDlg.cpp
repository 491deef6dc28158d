// InputConfigDlg.cpp: CInputConfigDlg, the input port configuration dialog.
#include "ports/InputConfigDlg.h"
#include "ports/PortDialogSupport.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerPort.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "ports/InputModeColumn.h"
#include "ports/InputTimingLimits.h"
#include "ports/PortCommandHelpers.h"
#include "ports/RedrawGuard.h"
#include "res/port_config_ids.h"
#include "res/resource.h"

#include <commctrl.h>

using namespace portconfig;

namespace {

// Lists the input ports with their timing, signal type and 3D mode, and sends the timing chosen on
// the slider to the ticked ones. The dialog works on its own filtered copy of the input manager,
// so timings read here are stored in that copy. FillPortList gives each row its port number as
// item data and notes the port's index in m_rowMap; PortIndexOfRow joins the two again. A click
// moves the slider to the row's timing, and Apply reads the slider back, checks the timing for the
// port's card and writes it.
constexpr char kSection[] = "InputConfigDlg";

CString Text(const char* key) { return GetLanguageText(kSection, key); }

// Ports on cards with these type codes get no row in FillPortList.
bool IsUnlistedCard(int code) { return code == 0 || code == 1 || code == 3 || code == 10; }

} // namespace

BEGIN_MESSAGE_MAP(CInputConfigDlg, CPortConfigDlgBase)
    ON_NOTIFY(NM_CLICK, IDC_PORT_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_PORT_LIST, OnListNothing)
    ON_NOTIFY(NM_FONTCHANGED, IDC_PORT_LIST, OnListFontChanged)
    ON_BN_CLICKED(IDC_PORT_APPLY, OnApply)
    ON_BN_CLICKED(IDC_PORT_READ_SECONDARY, OnReadSecondary)
END_MESSAGE_MAP()

void CMylistCtrl::OnRowsReordered(const std::vector<int>& newOrder)
{
    // newOrder[row] is the old index of the row now at "row".
    std::vector<int> now(newOrder.size(), -1);
    // Turns the order round, from "old row at each new place" to "new place of each old row". With
    // newOrder {2, 0, 1}, now becomes {1, 2, 0}, so a colour set on old row 2 moves to row 0.
    // Indexes out of range are skipped and leave -1 behind.
    for (size_t row = 0; row < newOrder.size(); ++row)
        if (newOrder[row] >= 0 && static_cast<size_t>(newOrder[row]) < now.size())
            now[static_cast<size_t>(newOrder[row])] = static_cast<int>(row);
    for (POSITION pos = m_listRowColors.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on and returns a reference, so the assignment below changes the stored
        // entry itself. Entries for rows beyond the new order keep their number.
        ROWCOLOR& entry = m_listRowColors.GetNext(pos);
        if (entry.iRow >= 0 && static_cast<size_t>(entry.iRow) < now.size())
            entry.iRow = now[static_cast<size_t>(entry.iRow)];
    }
    CCellListCtrlGroups::OnRowsReordered(newOrder);
}

CInputConfigDlg::CInputConfigDlg(CWnd* pParent) : CPortConfigDlgBase(IDD, pParent, true, kSection, kResultColumn)
{
    // Each filter step returns a new manager. The one in between is freed here, and the last
    // belongs to the dialog until its destructor deletes it.
    CInputManager* source = DialogInputManager();
    CInputManager* without2 = source->CopyExcludingAttribute2(source);
    m_ports = without2->CopyExcludingAttribute3(without2);
    delete without2;
}

CInputConfigDlg::~CInputConfigDlg() { delete m_ports; }

void CInputConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CPortConfigDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_REFRESH, m_refresh);
}

BOOL CInputConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIconAndTitle(IDS_PORT_CONFIG_INPUT);
    {
        // Many exchanges on a large chassis: all of them here, none on the paint path.
        CWaitCursor wait;
        // The order matters: the resolution column shows the timings read here, and the slider
        // display below needs the timing table that is loaded next.
        ReadUnreadTimings();
        m_timings.Load(nullptr, TRUE);
        FillPortList();
    }
    CreateSliderTip();
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PORT_READ_SECONDARY), SW_HIDE);
    ShowTimingOfFirstPort();
    return TRUE;
}

int CInputConfigDlg::PortIndexOfRow(int row) const
{
    if (row < 0 || row >= m_list.GetItemCount())
        return -1;
    // m_rowMap is in fill order, so a row number cannot be relied on to index it once rows have
    // been reordered. The port number held as item data is looked up instead.
    const int number = static_cast<int>(m_list.GetItemData(row));
    for (int i = 0; i < m_rowMap.GetSize(); ++i)
        if (m_ports->GetPortNumber(m_rowMap[i]) == number)
            return m_rowMap[i];
    return -1;
}

void CInputConfigDlg::ReadUnreadTimings()
{
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        // 255 marks a timing that has not been read yet; ports with any other value cost no
        // exchange.
        if (m_ports->GetPortTiming(i).reserved3 != 255)
            continue;
        tagTiming timing{};
        GetPortCommandSet()->ReadInputTiming(static_cast<UINT>(m_ports->GetPortNumber(i)), Frame(), 0, timing);
        m_ports->SetPortTiming(i, timing);
    }
}

void CInputConfigDlg::SetUpColumns()
{
    PrepareListLook();
    const ColumnSpec columns[] = {{"strNO", LVCFMT_RIGHT, 50},          {"strName", LVCFMT_LEFT, 150},
                                  {"strResolution", LVCFMT_RIGHT, 150}, {"strSignalState", LVCFMT_RIGHT, 120},
                                  {"strApplyState", LVCFMT_CENTER, 120}};
    int col = 0;
    for (const ColumnSpec& column : columns)
        m_list.InsertTraitColumn(col++, Text(column.key), column.format, column.width);
    // The trait has to exist with its choices before rows are added, because FillThreeDModeCell
    // uses it for every row.
    m_modeTrait = new MyCCellColumnTraitCombo;
    m_modeTrait->SetComboStyle(CBS_DROPDOWNLIST | WS_VSCROLL);
    // The choice value is the mode itself, 0 to 3, so no translation from list position is needed.
    for (int mode = 0; mode < 4; ++mode)
        m_modeTrait->AddChoice(mode, ThreeDModeText(mode));
    m_list.InsertTraitColumn(kModeColumn, Text("str3D"), LVCFMT_LEFT, 140, -1, m_modeTrait);
}

void CInputConfigDlg::FillPortList()
{
    CRedrawGuard guard(&m_list);
    SetUpColumns();
    CDeviceCommandSet* link = GetDeviceCommandSet();
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        const int number = m_ports->GetPortNumber(i);
        int cardType = -1;
        // A card type that cannot be read ends the list there: the rows
        // listed so far stay, and none of them is selected.
        if (link->GetCardType(static_cast<UINT>(number), Frame(), cardType) != 0)
            return;
        const bool doubleInput = GetPortCommandHelper().IsDoubleInputOpen(number);
        // Normally only level 0 ports are listed; while double input is open for a port, its level
        // no longer matters. A port of level 1 therefore appears only in that state.
        if (IsUnlistedCard(cardType) || (!doubleInput && m_ports->GetPortLevel(i) != 0))
            continue;
        const int row = m_list.GetItemCount();
        CString cell;
        cell.Format(L"%d", row + 1);
        m_list.InsertItem(row, cell);
        LPCWSTR name = m_ports->GetPortName(i);
        m_list.SetItemText(row, 1, name ? name : L"");
        m_list.SetItemText(row, 2, TimingCellText(m_ports->GetPortTiming(i)));
        m_list.SetItemText(row, 3, PortTypeName(m_ports->GetSignalType(i)));
        // PortIndexOfRow finds the port through this number, so a row without it could not be
        // matched to its port.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(number));
        FillThreeDModeCell(m_list, *m_modeTrait, row, kModeColumn, number);
        m_rowMap.Add(i);
    }
    if (m_ports->GetCount() > 0 && m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CInputConfigDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // A click on empty space gives item -1, which PortIndexOfRow passes on as -1, so nothing
    // changes.
    const int port = PortIndexOfRow(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    if (port < 0)
        return;
    // A timing that is not in the table leaves the slider and the current choice where they were.
    const int found = m_timings.FindTiming(m_ports->GetPortTiming(port));
    if (found < 0)
        return;
    m_current = found;
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER), TBM_SETPOS, TRUE, found);
    UpdateTimingControls(found);
}

void CInputConfigDlg::OnApply()
{
    // The slider decides what is sent, so its position is read again here instead of relying on
    // the index left by the last click.
    m_current = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER), TBM_GETPOS, 0, 0));
    CWaitCursor wait;
    ResetResultColumn();
    if (ApplyCheckedRows())
        MessageBox(Text("strMessBox1"), Text("strMessBox2"), MB_ICONINFORMATION);
}

bool CInputConfigDlg::ApplyCheckedRows()
{
    const tagTiming timing = m_timings.GetTiming(m_current);
    const CString text = m_timings.FormatTiming(timing);
    // Asked once per run and then used for all rows. Entry 2 of the limits serves as the bound on
    // active height.
    const int64_t vActiveLimit = GetTimingLimitCommandHelper().QueryTimingLimits()[2];
    const auto accept = [&](int port) {
        using inputlimits::InputTimingVerdict;
        // The card type is part of the check, so the verdict is worked out for each port even
        // though the timing is the same. Each refusal shows its own message here, which is why
        // OnApply stays silent on false.
        switch (inputlimits::CheckInputTiming(m_ports->GetCardType(port), timing, vActiveLimit)) {
        case InputTimingVerdict::Exceeds4kSize:
            MessageBox(Text("strMessBox3"), Text("strMessBox4"), MB_ICONSTOP);
            return false;
        case InputTimingVerdict::ExceedsBasicSize:
            MessageBox(Text("strMessBox5"), Text("strMessBox4"), MB_ICONSTOP);
            return false;
        case InputTimingVerdict::ExceedsPixelClock:
            AfxShowMessageBox(::GetActiveWindow(), L"PixelRate Out of range", nullptr, MB_OK);
            return false;
        case InputTimingVerdict::Ok: break;
        }
        return true;
    };
    const auto send = [&](int port) {
        // Every port gets a fresh copy, so nothing the write does to its argument can reach the
        // next row.
        tagTiming sent = timing;
        return GetPortCommandSet()->WriteInputTiming(static_cast<UINT>(m_ports->GetPortNumber(port)), Frame(), 0,
                                                         sent) == 0;
    };
    // On false the timing is not recorded as last applied, and OnApply skips its closing message.
    if (!SendToRows(true, timing, accept, send))
        return false;
    RecordLastApplied(text);
    return true;
}
