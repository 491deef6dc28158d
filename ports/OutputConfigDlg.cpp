// OutputConfigDlg.cpp: COutputConfigDlg, the output port configuration dialog.
#include "ports/OutputConfigDlg.h"
#include "ports/PortDialogSupport.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerPort.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "ports/RedrawGuard.h"
#include "res/port_config_ids.h"
#include "res/resource.h"

#include <commctrl.h>

#include <algorithm>

using namespace portconfig;

namespace {

// Works on a private copy of the output manager. Opening the dialog reads timings, card types and
// angles from the device into that copy and shows them in the list. A click on a row loads the
// timing list that suits its card and moves the slider to the row's timing; Apply then sends the
// slider's timing to the checked rows. A rotation picked in the drop-down goes to the device at
// once, without Apply. A list row and an index into the copy are the same number, so neither side
// may be reordered alone.
constexpr char kSection[] = "OutputConfigDlg";
constexpr const char* kRotationKeys[4] = {"strNormal", "strLeftRotate", "strFlip", "strRightRotate"};

CString Text(const char* key) { return GetLanguageText(kSection, key); }

// The rotation text of an angle; empty for an angle that is none of the four.
CString RotationText(int angle)
{
    // Only 0, 90, 180 and 270 pass, which keeps the index below within 0 to 3: 270 / 90 is 3,
    // while 45, -90 and 360 give an empty text.
    if (angle % 90 != 0 || angle < 0 || angle > 270)
        return CString();
    return Text(kRotationKeys[angle / 90]);
}

} // namespace

BEGIN_MESSAGE_MAP(COutputConfigDlg, CPortConfigDlgBase)
    ON_NOTIFY(NM_CLICK, IDC_PORT_LIST, OnListClick)
    ON_BN_CLICKED(IDC_PORT_APPLY, OnApply)
    ON_BN_CLICKED(IDC_PORT_READ_SECONDARY, OnReadSecondaryTiming)
    ON_CBN_SELCHANGE(IDC_PORT_ROTATION_COMBO, OnRotationSelected)
END_MESSAGE_MAP()

COutputConfigDlg::COutputConfigDlg(CWnd* pParent, CaptionDecorator decorator)
    : CPortConfigDlgBase(IDD, pParent, false, kSection, kResultColumn), m_decorator(std::move(decorator))
{
    // The mode is taken once: it picks the manager to copy and is what the decorator is told for
    // each name.
    m_matrix = IsMatrixWorkMode();
    COutputManager* source = m_matrix ? GetMatrixOutputManager() : GetOutputManager();
    m_ports = new COutputManager;
    m_ports->RemoveAllPorts();
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i) {
        tagBasePort record = source->GetPortRecord(i);
        // Leaving records out shifts the indexes: if the second of three is skipped, source index
        // 2 becomes row 1. Device commands therefore take GetPortNumber(row), not the row itself.
        if (record.videoAttribute != 2)
            m_ports->AddPort(record);
    }
}

// The copy belongs to the dialog, so a pointer taken from GetPorts must not be used after this.
COutputConfigDlg::~COutputConfigDlg() { delete m_ports; }

CInputManager& COutputConfigDlg::PortModel() { return *m_ports; }

BOOL COutputConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIconAndTitle(IDS_PORT_CONFIG_OUTPUT);
    {
        // Many exchanges on a large chassis: all of them here, none on the paint path.
        CWaitCursor wait;
        // The state comes before the rows, because FillPortList takes the resolution texts from
        // the timings stored here.
        ReadOutputState();
        m_timings.Load(nullptr, TRUE);
        FillPortList();
    }
    CreateSliderTip();
    ShowTimingOfFirstPort();
    return TRUE;
}

void COutputConfigDlg::ReadOutputState()
{
    CPortCommandSet* link = GetPortCommandSet();
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        const UINT number = static_cast<UINT>(m_ports->GetPortNumber(i));
        // A reserved3 of 255 marks a timing that still has to be fetched; other ports keep the
        // copied one and save an exchange.
        if (m_ports->GetPortTiming(i).reserved3 == 255) {
            tagTiming timing{};
            link->ReadOutputParams(number, Frame(), timing);
            m_ports->SetPortTiming(i, timing);
        }
        // An unreadable card type is stored as -1. That is not 3, so OnListClick gives such a row
        // the standard timing list.
        int cardType = -1;
        if (GetDeviceCommandSet()->GetCardType(number, Frame(), cardType) != 0)
            cardType = -1;
        m_ports->SetCardType(i, cardType);
    }
}

void COutputConfigDlg::FillPortList()
{
    CRedrawGuard guard(&m_list);
    PrepareListLook();
    const ColumnSpec columns[] = {{"strNO", LVCFMT_RIGHT, 50},          {"strName", LVCFMT_LEFT, 150},
                                  {"strResolution", LVCFMT_RIGHT, 150}, {"strSignalState", LVCFMT_CENTER, 120},
                                  {"strCurAngle", LVCFMT_CENTER, 120}};
    int col = 0;
    // The order of the array fixes the column numbers: its fourth and fifth entries must stay at
    // kResultColumn (3) and kRotationColumn (4).
    for (const ColumnSpec& column : columns)
        m_list.InsertColumn(col++, Text(column.key), column.format, column.width);
    // One angle for all rows, as the device reports them: a failed read
    // keeps the previous port's angle.
    int angle = 0;
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        CString cell;
        cell.Format(L"%d", i + 1);
        m_list.InsertItem(i, cell);
        CString name;
        m_ports->CopyPortName(i, name);
        if (m_decorator)
            name = m_decorator(name, m_ports->GetPortId(i), m_matrix);
        m_list.SetItemText(i, 1, name);
        const CString timingText = TimingCellText(m_ports->GetPortTiming(i));
        m_list.SetItemText(i, 2, timingText);
        // Only outputs of type 3 can be rotated, so only they cost a further exchange here;
        // OnListClick opens the drop-down under the same test.
        if (m_ports->GetOutputType(i) == 3) {
            int mode = 0;
            GetPortCommandSet()->ReadResolution(static_cast<UINT>(m_ports->GetPortNumber(i)), Frame(), mode,
                                                    angle);
            m_ports->SetRotation(i, angle);
            // An angle such as 45 has no text, and the cell then repeats the resolution text.
            const CString text = RotationText(angle);
            m_list.SetItemText(i, kRotationColumn, text.IsEmpty() ? timingText : text);
        } else {
            m_list.SetItemText(i, kRotationColumn, Text("strNoSupport"));
        }
    }
    // With a row selected from the start, OnReadSecondaryTiming has an output to ask before the
    // first click.
    if (count > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void COutputConfigDlg::SetTimingButtons(bool enabled)
{
    // The three buttons change together: off while the basic timing list is loaded, on again with
    // the standard one.
    for (int id : {IDC_PORT_ADD_TIMING, IDC_PORT_DELETE_TIMING, IDC_PORT_EDIT_TIMING})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled);
}

void COutputConfigDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    const int row = click->iItem;
    // A click beside the rows arrives with item -1; it closes the drop-down and leaves slider and
    // checks alone.
    if (row < 0 || row >= m_ports->GetCount()) {
        HideRotationCombo();
        return;
    }
    // The basic and the standard list can differ in length, so each switch also renews what the
    // slider shows.
    if (m_ports->GetCardType(row) == 3) {
        m_timings.LoadBasicTimings();
        SetSliderRange(*this, m_timings.GetCount(), m_current);
        SetTimingButtons(false);
    } else {
        m_timings.LoadStandardTimings();
        m_timings.Load(nullptr, TRUE);
        ShowTimingOfFirstPort();
        SetTimingButtons(true);
    }
    // This must follow the list switch, since the index is valid only in the list now loaded.
    // Without a match the slider stays where the steps above left it.
    const int found = m_timings.FindTiming(m_ports->GetPortTiming(row));
    if (found >= 0)
        MoveSliderTo(found);
    if (click->iSubItem == kRotationColumn && m_ports->GetOutputType(row) == 3) {
        // The box already lies over this cell, so it only gets the focus and is not built again.
        if (m_rotationShown && m_rotationRow == row && m_rotationCol == click->iSubItem) {
            m_rotation.SetFocus();
        } else {
            HideRotationCombo();
            ShowRotationCombo(row, click->iSubItem);
            // The texts go in by rising angle and the box does not sort, so entry and angle
            // convert by 90: a stored 180 selects entry 2, and picking entry 3 sends 270.
            for (const char* key : kRotationKeys)
                m_rotation.AddString(Text(key));
            m_rotation.ShowDropDown(TRUE);
            m_rotation.SetCurSel(m_ports->GetRotation(row) / 90);
        }
    } else {
        HideRotationCombo();
    }
    // This runs for a click on any cell of the row, not just on its check box.
    CheckPortGroup(row);
}

// Expects no box to be open, since m_rotation holds one window at a time; call HideRotationCombo
// first. Row and column are kept because the later selection notification carries neither.
void COutputConfigDlg::ShowRotationCombo(int row, int col)
{
    m_rotationRow = row;
    m_rotationCol = col;
    m_rotationShown = true;
    // Made by the dialog, which stays the box's owner (its notifications go
    // to the dialog), then moved into the list over the cell's label, one
    // pixel inside it on the left, top and bottom.
    m_rotation.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this,
                      IDC_PORT_ROTATION_COMBO);
    m_rotation.SetFont(GetFont());
    m_rotation.SetParent(&m_list);
    CRect cell;
    // The rectangle is in the list's client coordinates, so the box must already be a child of the
    // list when it is moved. A column 120 wide gives a box 118 wide.
    m_list.GetSubItemRect(row, col, LVIR_LABEL, cell);
    m_rotation.MoveWindow(cell.left + 1, cell.top + 1, m_list.GetColumnWidth(col) - 2, cell.Height() - 2);
    m_rotation.SetWindowText(m_list.GetItemText(row, col));
    // The list must not paint over the box that lies in it.
    m_list.ModifyStyle(0, WS_CLIPCHILDREN);
    m_rotation.ShowWindow(SW_SHOW);
}

// May be called with no box open. Row and column keep their old values, so m_rotationShown alone
// tells whether they mean anything.
void COutputConfigDlg::HideRotationCombo()
{
    if (m_rotation.GetSafeHwnd())
        m_rotation.DestroyWindow();
    m_rotationShown = false;
}

void COutputConfigDlg::OnRotationSelected()
{
    const int entry = m_rotation.GetCurSel();
    const int row = m_rotationRow;
    // GetCurSel gives -1 when nothing is chosen.
    if (entry < 0 || entry > 3 || row < 0) {
        HideRotationCombo();
        return;
    }
    const int angle = entry * 90;
    const CString text = RotationText(angle);
    // Picking the angle already held sends nothing to the device.
    if (angle == m_ports->GetRotation(row)) {
        m_list.SetItemText(row, kRotationColumn, text);
    } else if (GetPortCommandSet()->WriteResolution(static_cast<UINT>(m_ports->GetPortNumber(row)),
                                                        Frame(), angle) != 0) {
        MessageBox(L"该分辨率下不支持该角度旋转！", L"旋转角度设置", MB_ICONSTOP);
    } else {
        // Cell and model change only after the device has accepted the angle; after a refusal both
        // keep the old one.
        m_list.SetItemText(row, kRotationColumn, text);
        m_ports->SetRotation(row, angle);
    }
    if (m_rotationShown)
        HideRotationCombo();
}

void COutputConfigDlg::CheckPortGroup(int row)
{
    if (IsMatrixWorkMode() || m_bulk)
        return;
    const BOOL state = m_list.GetCheck(row);
    const int n = m_ports->GetPortNumber(row);
    if (n < 0)
        return;
    // The partners 4k+1 .. 4k+4 of n, found at the same distance in rows
    // (the group of port 0 is -3 .. 0: it has no partner).
    const int first = n % 4 == 0 ? n - 3 : n - n % 4 + 1;
    const int rows = m_list.GetItemCount();
    for (int member = first; member < first + 4; ++member) {
        if (member == n)
            continue;
        // From port 6 in row 5, port 8 is expected in row 7. Ports left out of the copy can break
        // that spacing, so the row counts only if it really holds that port.
        const int partnerRow = row + (member - n);
        if (partnerRow < 0 || partnerRow >= rows || m_ports->GetPortNumber(partnerRow) != member)
            continue;
        // Setting a check can lead back here through OnRowCheckChanged; writing only where the
        // state differs lets that chain end.
        if (m_list.GetCheck(partnerRow) != state)
            m_list.SetCheck(partnerRow, state);
    }
}

void COutputConfigDlg::OnApply()
{
    // ApplyCheckedRows uses m_current as the index into the timing list, so the slider must be
    // read before it runs.
    m_current = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER), TBM_GETPOS, 0, 0));
    {
        CWaitCursor wait;
        ResetResultColumn();
        ApplyCheckedRows();
    }
    MessageBox(Text("strMessBox1"), Text("strMessBox2"), MB_ICONINFORMATION);
}

void COutputConfigDlg::ApplyCheckedRows()
{
    const tagTiming timing = m_timings.GetTiming(m_current);
    SendToRows(true, timing, nullptr, [&](int port) {
        // Each port gets a fresh copy, so a change the command makes to it cannot reach the next
        // port.
        tagTiming sent = timing;
        return GetPortCommandSet()->WriteOutputParams(static_cast<UINT>(m_ports->GetPortNumber(port)), Frame(),
                                                          sent) == 0;
    });
    RecordLastApplied(m_timings.FormatTiming(timing));
}

void COutputConfigDlg::OnReadSecondaryTiming()
{
    // The selected row is asked here; the check boxes play no part.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox(Text("strMessBox3"));
        return;
    }
    tagTiming timing{};
    if (GetPortCommandSet()->ReadOutputEdid(static_cast<UINT>(m_ports->GetPortNumber(row)), Frame(),
                                                timing) != 0) {
        AfxMessageBox(Text("strMessBox4"));
        return;
    }
    // A reply can arrive and still not be usable; its figures are then shown, for example "1920 x
    // 1080 @ 60Hz", and the list stays as it was.
    if (!timing::IsValid(timing)) {
        CString text;
        text.Format(L"%s%d x %d @ %dHz", Text("strMessBox5").GetString(), timing.hActive, timing.vActive,
                    timing.refresh);
        AfxMessageBox(text);
        return;
    }
    // Cleared before the search and the add, so that no leftover value is stored; ReadOutputState
    // takes 255 here as not yet read.
    timing.reserved3 = 0;
    int index = m_timings.FindTiming(timing);
    if (index < 0)
        index = m_timings.AddTiming(FALSE, timing);
    // Still negative means the timing could not be added, and the slider stays put.
    if (index < 0)
        return;
    // Only the slider moves; nothing is sent until Apply.
    MoveSliderTo(index);
}
