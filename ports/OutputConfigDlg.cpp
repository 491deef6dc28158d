// OutputConfigDlg.cpp: COutputConfigDlg, the output port configuration dialog.
#include "ports/OutputConfigDlg.h"

#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "link/CommunicateManager.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/DataExchange.h"
#include "ports/PortConfigCommon.h"
#include "ports/RedrawGuard.h"
#include "ports/ResolutionEditDlg.h"
#include "res/port_config_ids.h"
#include "res/resource.h"
#include "wall/GridView.h"

#include <commctrl.h>

using namespace portconfig;

namespace {

constexpr char kSection[] = "OutputConfigDlg";
constexpr int kOutputFrame = 3;  // "<nY,..."
constexpr const char* kRotationKeys[4] = {"strNormal", "strLeftRotate", "strFlip", "strRightRotate"};

CString Text(const char* key) { return GetLanguageText(kSection, key); }

int ViewWorkMode(bool* exists = nullptr)
{
    HWND view = GetWallViewHandle();
    CGridView* grid = view ? dynamic_cast<CGridView*>(CWnd::FromHandle(view)) : nullptr;
    if (exists)
        *exists = grid != nullptr;
    return grid ? grid->GetWorkMode() : 0;
}

// The rotation text of an angle; empty for an angle that is none of the four.
CString RotationText(int angle)
{
    if (angle % 90 != 0 || angle < 0 || angle > 270)
        return CString();
    return Text(kRotationKeys[angle / 90]);
}

} // namespace

BEGIN_MESSAGE_MAP(COutputConfigDlg, CDialog)
    ON_WM_HSCROLL()
    ON_NOTIFY(NM_CLICK, IDC_PORT_LIST, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PORT_LIST, OnListItemChanged)
    ON_NOTIFY(NM_RCLICK, IDC_PORT_LIST, OnListNothing)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, OnToolTipText)
    ON_BN_CLICKED(IDC_PORT_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_PORT_UNCHECK_ALL, OnUncheckAll)
    ON_BN_CLICKED(IDC_PORT_INVERT, OnInvert)
    ON_BN_CLICKED(IDC_PORT_APPLY, OnApply)
    ON_BN_CLICKED(IDC_PORT_RESET_CHANNEL, OnResetChannel)
    ON_BN_CLICKED(IDC_PORT_RESET_ALL, OnResetAll)
    ON_BN_CLICKED(IDC_PORT_ADD_TIMING, OnAddTiming)
    ON_BN_CLICKED(IDC_PORT_DELETE_TIMING, OnDeleteTiming)
    ON_BN_CLICKED(IDC_PORT_EDIT_TIMING, OnEditTiming)
    ON_BN_CLICKED(IDC_PORT_READ_SECONDARY, OnReadSecondaryTiming)
    ON_CBN_SELCHANGE(IDC_PORT_ROTATION_COMBO, OnRotationSelected)
END_MESSAGE_MAP()

COutputConfigDlg::COutputConfigDlg(CWnd* pParent, CaptionDecorator decorator)
    : CDialog(IDD, pParent), m_decorator(std::move(decorator))
{
    m_matrix = ViewWorkMode() == 1;
    COutputManager* source = m_matrix ? GetMatrixOutputManager() : GetOutputManager();
    m_ports = new COutputManager;
    m_ports->RemoveAllPorts();
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i) {
        tagBasePort record = source->GetPortRecord(i);
        if (record.videoAttribute != 2)
            m_ports->AddPort(record);
    }
}

COutputConfigDlg::~COutputConfigDlg() { delete m_ports; }

void COutputConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_LIST, m_list);
}

BOOL COutputConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon)
        SetIcon(icon, FALSE);
    CString title;
    if (title.LoadString(IDS_PORT_CONFIG_OUTPUT))
        SetWindowText(title);
    {
        // Many exchanges on a large chassis: all of them here, none on the paint path.
        CWaitCursor wait;
        ReadOutputState();
        m_timings.Load(nullptr, TRUE);
        FillPortList();
    }
    m_tooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    if (m_tooltip) {
        CString tip = Text("strTip1");
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER));
        tool.lpszText = const_cast<LPWSTR>(tip.GetString());
        ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(m_tooltip, TTM_SETTIPBKCOLOR, RGB(200, 200, 255), 0);
        ::SendMessageW(m_tooltip, TTM_SETTIPTEXTCOLOR, RGB(100, 150, 100), 0);
    }
    ShowTimingOfFirstPort();
    return TRUE;
}

void COutputConfigDlg::ShowTimingOfFirstPort()
{
    m_current = m_timings.FindTiming(m_ports->GetPortTiming(0));
    SetSliderRange(*this, m_timings.GetCount(), m_current);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, CSysConfManager().GetLastTryResolution(FALSE));
    UpdateTimingControls(m_current);
}

void COutputConfigDlg::ReadOutputState()
{
    CCommunicateManager* link = GetCommunicateManager();
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        const UINT number = static_cast<UINT>(m_ports->GetPortNumber(i));
        if (m_ports->GetPortTiming(i).reserved3 == 255) {
            tagTiming timing{};
            link->ReadOutputParams(number, kOutputFrame, timing);
            m_ports->SetPortTiming(i, timing);
        }
        int cardType = -1;
        if (link->GetCardType(number, kOutputFrame, cardType) != 0)
            cardType = -1;
        m_ports->SetCardType(i, cardType);
    }
}

void COutputConfigDlg::FillPortList()
{
    CRedrawGuard guard(&m_list);
    m_list.SetListExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_list.UseSortColors(true);
    m_list.UseCustomColors(true);
    m_list.UseRowColors(true);
    m_list.SetCustomBackColor(kUnchecked);
    struct Column {
        const char* key;
        int format;
        int width;
    };
    const Column columns[] = {{"strNO", LVCFMT_RIGHT, 50},           {"strName", LVCFMT_LEFT, 150},
                              {"strResolution", LVCFMT_RIGHT, 150},  {"strSignalState", LVCFMT_CENTER, 120},
                              {"strCurAngle", LVCFMT_CENTER, 120}};
    int col = 0;
    for (const Column& column : columns)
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
        tagTiming timing = m_ports->GetPortTiming(i);
        if (m_timings.FindTiming(timing) < 0 && timing::IsValid(timing)) {
            timing.reserved3 = 1;
            m_timings.AddTiming(FALSE, timing);
        }
        const CString timingText = m_timings.FormatTiming(timing);
        m_list.SetItemText(i, 2, timingText);
        if (m_ports->GetOutputType(i) == 3) {
            int mode = 0;
            GetCommunicateManager()->ReadResolution(static_cast<UINT>(m_ports->GetPortNumber(i)), kOutputFrame, mode,
                                                    angle);
            m_ports->SetRotation(i, angle);
            const CString text = RotationText(angle);
            m_list.SetItemText(i, kRotationColumn, text.IsEmpty() ? timingText : text);
        } else {
            m_list.SetItemText(i, kRotationColumn, Text("strNoSupport"));
        }
    }
    if (count > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void COutputConfigDlg::UpdateTimingControls(int index) { portconfig::UpdateTimingControls(*this, m_timings, index); }

void COutputConfigDlg::MoveSliderTo(int index)
{
    m_current = index;
    SetSliderRange(*this, m_timings.GetCount(), index);
    UpdateTimingControls(index);
}

void COutputConfigDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    HWND slider = ::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER);
    if (bar == nullptr || bar->GetSafeHwnd() != slider) {
        CDialog::OnHScroll(code, position, bar);
        return;
    }
    const int minimum = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    const int next = ScrollIndex(static_cast<int>(code), m_current, static_cast<int>(position), minimum, maximum);
    if (code <= SB_PAGERIGHT)
        ::SendMessageW(slider, TBM_SETPOS, TRUE, next);
    m_current = next;
    UpdateTimingControls(m_current);
    CDialog::OnHScroll(code, position, bar);
}

BOOL COutputConfigDlg::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    if (!(info->uFlags & TTF_IDISHWND) ||
        ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)) != IDC_PORT_TIMING_SLIDER)
        return FALSE;
    LPCWSTR text = m_timings.GetTimingText(m_current);
    lstrcpynW(info->szText, text ? text : L"", 80);
    *result = 0;
    return TRUE;
}

BOOL COutputConfigDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip)
        ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        HideRotationCombo();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void COutputConfigDlg::SetTimingButtons(bool enabled)
{
    for (int id : {IDC_PORT_ADD_TIMING, IDC_PORT_DELETE_TIMING, IDC_PORT_EDIT_TIMING})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled);
}

void COutputConfigDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    const int row = click->iItem;
    if (row < 0 || row >= m_ports->GetCount()) {
        HideRotationCombo();
        return;
    }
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
    const int found = m_timings.FindTiming(m_ports->GetPortTiming(row));
    if (found >= 0)
        MoveSliderTo(found);
    if (click->iSubItem == kRotationColumn && m_ports->GetOutputType(row) == 3) {
        if (m_rotationShown && m_rotationRow == row && m_rotationCol == click->iSubItem) {
            m_rotation.SetFocus();
        } else {
            HideRotationCombo();
            ShowRotationCombo(row, click->iSubItem);
            for (const char* key : kRotationKeys)
                m_rotation.AddString(Text(key));
            m_rotation.ShowDropDown(TRUE);
            m_rotation.SetCurSel(m_ports->GetRotation(row) / 90);
        }
    } else {
        HideRotationCombo();
    }
    CheckPortGroup(row);
}

void COutputConfigDlg::ShowRotationCombo(int row, int col)
{
    m_rotationRow = row;
    m_rotationCol = col;
    m_rotationShown = true;
    CRect cell;
    m_list.GetSubItemRect(row, col, LVIR_LABEL, cell);
    m_list.MapWindowPoints(this, cell);
    // The dialog stays its parent so that its selection reaches the dialog;
    // it sits over the list's cell, one pixel inside it.
    const int width = m_list.GetColumnWidth(col) - 2;
    CRect rect(cell.left + 1, cell.top + 1, cell.left + 1 + width, cell.bottom - 1 + 120);
    m_rotation.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this, IDC_PORT_ROTATION_COMBO);
    m_rotation.SetFont(GetFont());
    // The list must not paint over the editor that lies on it.
    m_list.ModifyStyle(0, WS_CLIPSIBLINGS);
    m_rotation.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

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
    if (entry < 0 || entry > 3 || row < 0) {
        HideRotationCombo();
        return;
    }
    const int angle = entry * 90;
    const CString text = RotationText(angle);
    if (angle == m_ports->GetRotation(row)) {
        m_list.SetItemText(row, kRotationColumn, text);
    } else if (GetCommunicateManager()->WriteResolution(static_cast<UINT>(m_ports->GetPortNumber(row)),
                                                        kOutputFrame, angle) != 0) {
        MessageBox(L"该分辨率下不支持该角度旋转！", L"旋转角度设置", MB_ICONSTOP);
    } else {
        m_list.SetItemText(row, kRotationColumn, text);
        m_ports->SetRotation(row, angle);
    }
    if (m_rotationShown)
        HideRotationCombo();
}

void COutputConfigDlg::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int change = CheckChange(header);
    if (change == 0)
        return;
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    m_list.ColorRow(row, kRowText, change > 0 ? kChecked : kUnchecked, TRUE);
    CheckPortGroup(row);
}

void COutputConfigDlg::OnListNothing(NMHDR*, LRESULT* result) { *result = 0; }

void COutputConfigDlg::CheckPortGroup(int row)
{
    bool viewExists = false;
    if ((ViewWorkMode(&viewExists) == 1 && viewExists) || m_bulk)
        return;
    const BOOL state = m_list.GetCheck(row);
    const int n = m_ports->GetPortNumber(row);
    if (n < 0)
        return;
    // The partners 4k+1 .. 4k+4 of n, found at the same distance in rows.
    const int first = n - (n - 1) % 4;
    const int rows = m_list.GetItemCount();
    for (int member = first; member < first + 4; ++member) {
        if (member == n)
            continue;
        const int partnerRow = row + (member - n);
        if (partnerRow < 0 || partnerRow >= rows || m_ports->GetPortNumber(partnerRow) != member)
            continue;
        if (m_list.GetCheck(partnerRow) != state)
            m_list.SetCheck(partnerRow, state);
    }
}

void COutputConfigDlg::SetAllChecks(int how)
{
    if (how < 0)
        m_bulk = 1;
    {
        CRedrawGuard guard(&m_list);
        const int rows = m_list.GetItemCount();
        for (int row = 0; row < rows; ++row)
            m_list.SetCheck(row, how < 0 ? !m_list.GetCheck(row) : how != 0);
    }
    m_bulk = 0;
}

void COutputConfigDlg::OnCheckAll() { SetAllChecks(1); }
void COutputConfigDlg::OnUncheckAll() { SetAllChecks(0); }
void COutputConfigDlg::OnInvert() { SetAllChecks(-1); }

void COutputConfigDlg::ResetResultColumn()
{
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        m_list.SetItemText(row, kResultColumn, L"");
        m_list.ColorRow(row, kRowText, m_list.GetCheck(row) ? kChecked : kUnchecked, FALSE);
    }
}

void COutputConfigDlg::OnApply()
{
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
    const CString text = m_timings.FormatTiming(timing);
    std::vector<std::pair<int, bool>> results;
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (!m_list.GetCheck(row))
            continue;
        tagTiming sent = timing;
        const bool ok = GetCommunicateManager()->WriteOutputParams(static_cast<UINT>(m_ports->GetPortNumber(row)),
                                                                   kOutputFrame, sent) == 0;
        if (ok)
            m_ports->SetPortTiming(row, timing);
        results.emplace_back(row, ok);
        ::Sleep(10);
    }
    ShowResults(results, text);
    CSysConfManager().SetLastTryResolution(text, FALSE);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, text);
}

void COutputConfigDlg::ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text)
{
    CRedrawGuard guard(&m_list);
    for (const auto& [row, ok] : results) {
        m_list.ColorRow(row, kRowText, ok ? kSucceeded : kFailed, FALSE);
        if (ok)
            m_list.SetItemText(row, 2, text);
        m_list.SetItemText(row, kResultColumn, Text(ok ? "strSuccess" : "strFailed"));
    }
}

void COutputConfigDlg::ResetRows(bool checkedOnly)
{
    CWaitCursor wait;
    CRedrawGuard guard(&m_list);
    ResetResultColumn();
    const tagTiming timing = m_timings.GetTiming(m_current);
    const CString text = m_timings.FormatTiming(timing);
    std::vector<std::pair<int, bool>> results;
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (checkedOnly && !m_list.GetCheck(row))
            continue;
        const bool ok = GetCommunicateManager()->ResetPort(static_cast<UINT>(m_ports->GetPortNumber(row)),
                                                           kOutputFrame) == 0;
        if (ok)
            m_ports->SetPortTiming(row, timing);
        results.emplace_back(row, ok);
        ::Sleep(10);
    }
    ShowResults(results, text);
}

void COutputConfigDlg::OnResetChannel() { ResetRows(true); }
void COutputConfigDlg::OnResetAll() { ResetRows(false); }

void COutputConfigDlg::OnReadSecondaryTiming()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox(Text("strMessBox3"));
        return;
    }
    tagTiming timing{};
    if (GetCommunicateManager()->ReadOutputEdid(static_cast<UINT>(m_ports->GetPortNumber(row)), kOutputFrame,
                                                timing) != 0) {
        AfxMessageBox(Text("strMessBox4"));
        return;
    }
    if (!timing::IsValid(timing)) {
        CString text;
        text.Format(L"%s%d x %d @ %dHz", Text("strMessBox5").GetString(), timing.hActive, timing.vActive,
                    timing.refresh);
        AfxMessageBox(text);
        return;
    }
    timing.reserved3 = 0;
    int index = m_timings.FindTiming(timing);
    if (index < 0)
        index = m_timings.AddTiming(FALSE, timing);
    if (index < 0)
        return;
    MoveSliderTo(index);
}

void COutputConfigDlg::OnAddTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeAdd, this);
    if (editor.DoModal() != IDOK)
        return;
    if (m_timings.AddTiming(FALSE, editor.timing) < 0)
        return;
    const int found = m_timings.FindTiming(editor.timing);
    MoveSliderTo(found >= 0 ? found : m_current);
}

void COutputConfigDlg::OnDeleteTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeDelete, this);
    if (editor.DoModal() != IDOK)
        return;
    m_timings.RemoveTiming(editor.timing);
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        row = 0;
        m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
    int index = m_timings.FindTiming(m_ports->GetPortTiming(row));
    MoveSliderTo(index < 0 ? 0 : index);
}

void COutputConfigDlg::OnEditTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeModify, this);
    if (editor.DoModal() == IDOK)
        m_timings.SetTiming(m_current, editor.timing);
}
