// InputConfigDlg.cpp: CInputConfigDlg, the input port configuration dialog.
#include "ports/InputConfigDlg.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManager.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/DataExchange.h"
#include "ports/InputModeColumn.h"
#include "ports/InputTimingLimits.h"
#include "ports/PortCommandHelpers.h"
#include "ports/PortConfigCommon.h"
#include "ports/RedrawGuard.h"
#include "ports/ResolutionEditDlg.h"
#include "res/port_config_ids.h"
#include "res/resource.h"
#include "wall/GridView.h"

#include <commctrl.h>

using namespace portconfig;

namespace {

constexpr char kSection[] = "InputConfigDlg";
constexpr int kInputFrame = 2;  // "<nX,..."

CString Text(const char* key) { return GetLanguageText(kSection, key); }

int ViewWorkMode()
{
    HWND view = GetWallViewHandle();
    CGridView* grid = view ? dynamic_cast<CGridView*>(CWnd::FromHandle(view)) : nullptr;
    return grid ? grid->GetWorkMode() : 0;
}

bool IsUnlistedCard(int code) { return code == 0 || code == 1 || code == 3 || code == 10; }

} // namespace

BEGIN_MESSAGE_MAP(CInputConfigDlg, CDialog)
    ON_WM_HSCROLL()
    ON_NOTIFY(NM_CLICK, IDC_PORT_LIST, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PORT_LIST, OnListItemChanged)
    ON_NOTIFY(NM_RCLICK, IDC_PORT_LIST, OnListNothing)
    ON_NOTIFY(NM_DBLCLK, IDC_PORT_LIST, OnListNothing)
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
    ON_BN_CLICKED(IDC_PORT_READ_SECONDARY, OnReadSecondary)
END_MESSAGE_MAP()

CInputConfigDlg::CInputConfigDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    CInputManager* source = ViewWorkMode() == 1 ? GetMatrixInputManager() : GetInputManager();
    CInputManager* without2 = source->CopyExcludingAttribute2(source);
    m_ports = without2->CopyExcludingAttribute3(without2);
    delete without2;
}

CInputConfigDlg::~CInputConfigDlg() { delete m_ports; }

void CInputConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_LIST, m_list);
}

BOOL CInputConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon)
        SetIcon(icon, FALSE);
    CString title;
    if (title.LoadString(IDS_PORT_CONFIG_INPUT))
        SetWindowText(title);
    {
        // Many exchanges on a large chassis: all of them here, none on the paint path.
        CWaitCursor wait;
        ReadUnreadTimings();
        m_timings.Load(nullptr, TRUE);
        FillPortList();
    }
    m_current = m_timings.FindTiming(m_ports->GetPortTiming(0));
    SetSliderRange(*this, m_timings.GetCount(), m_current);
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
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PORT_READ_SECONDARY), SW_HIDE);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, CSysConfManager().GetLastTryResolution(TRUE));
    UpdateTimingControls(m_current);
    return TRUE;
}

void CInputConfigDlg::ReadUnreadTimings()
{
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        if (m_ports->GetPortTiming(i).reserved3 != 255)
            continue;
        tagTiming timing{};
        GetCommunicateManager()->ReadInputTiming(static_cast<UINT>(m_ports->GetPortNumber(i)), kInputFrame, 0, timing);
        m_ports->SetPortTiming(i, timing);
    }
}

void CInputConfigDlg::SetUpColumns()
{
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
    const Column columns[] = {{"strNO", LVCFMT_RIGHT, 50},          {"strName", LVCFMT_LEFT, 150},
                              {"strResolution", LVCFMT_RIGHT, 150}, {"strSignalState", LVCFMT_RIGHT, 120},
                              {"strApplyState", LVCFMT_CENTER, 120}};
    int col = 0;
    for (const Column& column : columns)
        m_list.InsertTraitColumn(col++, Text(column.key), column.format, column.width);
    m_modeTrait = new MyCCellColumnTraitCombo;
    m_modeTrait->SetComboStyle(CBS_DROPDOWNLIST | WS_VSCROLL);
    for (int mode = 0; mode < 4; ++mode)
        m_modeTrait->AddChoice(mode, ThreeDModeText(mode));
    m_list.InsertTraitColumn(kModeColumn, Text("str3D"), LVCFMT_LEFT, 140, -1, m_modeTrait);
}

void CInputConfigDlg::FillPortList()
{
    CRedrawGuard guard(&m_list);
    SetUpColumns();
    CCommunicateManager* link = GetCommunicateManager();
    const int count = m_ports->GetCount();
    for (int i = 0; i < count; ++i) {
        const int number = m_ports->GetPortNumber(i);
        int cardType = -1;
        if (link->GetCardType(static_cast<UINT>(number), kInputFrame, cardType) != 0)
            break;
        const bool doubleInput = GetPortCommandHelper().IsDoubleInputOpen(number);
        if (IsUnlistedCard(cardType) || (!doubleInput && m_ports->GetPortLevel(i) != 0))
            continue;
        const int row = m_list.GetItemCount();
        CString cell;
        cell.Format(L"%d", row + 1);
        m_list.InsertItem(row, cell);
        LPCWSTR name = m_ports->GetPortName(i);
        m_list.SetItemText(row, 1, name ? name : L"");
        tagTiming timing = m_ports->GetPortTiming(i);
        if (m_timings.FindTiming(timing) < 0 && timing::IsValid(timing)) {
            timing.reserved3 = 1;
            m_timings.AddTiming(FALSE, timing);
        }
        m_list.SetItemText(row, 2, m_timings.FormatTiming(timing));
        m_list.SetItemText(row, 3, PortTypeName(m_ports->GetSignalType(i)));
        FillThreeDModeCell(m_list, *m_modeTrait, row, kModeColumn, number);
        m_list.SetItemData(row, static_cast<DWORD_PTR>(number));
        m_rowMap.Add(i);
    }
    if (m_ports->GetCount() > 0 && m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CInputConfigDlg::UpdateTimingControls(int index) { portconfig::UpdateTimingControls(*this, m_timings, index); }

void CInputConfigDlg::MoveSliderTo(int index)
{
    m_current = index;
    SetSliderRange(*this, m_timings.GetCount(), index);
    UpdateTimingControls(index);
}

void CInputConfigDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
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

BOOL CInputConfigDlg::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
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

BOOL CInputConfigDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip)
        ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CInputConfigDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (row < 0 || row >= m_rowMap.GetSize())
        return;
    const int found = m_timings.FindTiming(m_ports->GetPortTiming(m_rowMap[row]));
    if (found < 0)
        return;
    m_current = found;
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER), TBM_SETPOS, TRUE, found);
    UpdateTimingControls(found);
}

void CInputConfigDlg::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int change = CheckChange(header);
    if (change == 0)
        return;
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    m_list.ColorRow(row, kRowText, change > 0 ? kChecked : kUnchecked, TRUE);
}

void CInputConfigDlg::OnListNothing(NMHDR*, LRESULT* result) { *result = 0; }

void CInputConfigDlg::SetAllChecks(int how)
{
    CRedrawGuard guard(&m_list);
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row)
        m_list.SetCheck(row, how < 0 ? !m_list.GetCheck(row) : how != 0);
}

void CInputConfigDlg::OnCheckAll() { SetAllChecks(1); }
void CInputConfigDlg::OnUncheckAll() { SetAllChecks(0); }
void CInputConfigDlg::OnInvert() { SetAllChecks(-1); }

void CInputConfigDlg::ResetResultColumn()
{
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        m_list.SetItemText(row, kResultColumn, L"");
        m_list.ColorRow(row, kRowText, m_list.GetCheck(row) ? kChecked : kUnchecked, FALSE);
    }
}

void CInputConfigDlg::OnApply()
{
    m_current = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER), TBM_GETPOS, 0, 0));
    CWaitCursor wait;
    ResetResultColumn();
    if (ApplyCheckedRows())
        MessageBox(Text("strMessBox1"), Text("strMessBox2"), MB_ICONINFORMATION);
}

bool CInputConfigDlg::ApplyCheckedRows()
{
    tagTiming timing = m_timings.GetTiming(m_current);
    const CString text = m_timings.FormatTiming(timing);
    const int64_t vActiveLimit = GetTimingLimitCommandHelper().QueryTimingLimits()[2];
    std::vector<std::pair<int, bool>> results;
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (!m_list.GetCheck(row))
            continue;
        const int port = m_rowMap[row];
        using inputlimits::InputTimingVerdict;
        switch (inputlimits::CheckInputTiming(m_ports->GetCardType(port), timing, vActiveLimit)) {
        case InputTimingVerdict::Exceeds4kSize:
            MessageBox(Text("strMessBox3"), Text("strMessBox4"), MB_ICONSTOP);
            return false;
        case InputTimingVerdict::ExceedsBasicSize:
            MessageBox(Text("strMessBox5"), Text("strMessBox4"), MB_ICONSTOP);
            return false;
        case InputTimingVerdict::ExceedsPixelClock:
            AfxMessageBox(L"PixelRate Out of range");
            return false;
        case InputTimingVerdict::Ok: break;
        }
        tagTiming sent = timing;
        const bool ok = GetCommunicateManager()->WriteInputTiming(static_cast<UINT>(m_ports->GetPortNumber(port)),
                                                                  kInputFrame, 0, sent) == 0;
        if (ok)
            m_ports->SetPortTiming(port, timing);
        results.emplace_back(row, ok);
        ::Sleep(10);
    }
    ShowResults(results, text);
    CSysConfManager().SetLastTryResolution(text, TRUE);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, text);
    return true;
}

void CInputConfigDlg::ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text)
{
    CRedrawGuard guard(&m_list);
    for (const auto& [row, ok] : results) {
        m_list.ColorRow(row, kRowText, ok ? kSucceeded : kFailed, FALSE);
        if (ok)
            m_list.SetItemText(row, 2, text);
        m_list.SetItemText(row, kResultColumn, Text(ok ? "strSuccess" : "strFailed"));
    }
}

void CInputConfigDlg::ResetRows(bool checkedOnly)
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
        const int port = m_rowMap[row];
        const bool ok = GetCommunicateManager()->ResetPort(static_cast<UINT>(m_ports->GetPortNumber(port)),
                                                           kInputFrame) == 0;
        if (ok)
            m_ports->SetPortTiming(port, timing);
        results.emplace_back(row, ok);
        ::Sleep(10);
    }
    ShowResults(results, text);
}

void CInputConfigDlg::OnResetChannel() { ResetRows(true); }
void CInputConfigDlg::OnResetAll() { ResetRows(false); }

int CInputConfigDlg::GetSelectedRow() { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CInputConfigDlg::OnAddTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeAdd, this);
    if (editor.DoModal() != IDOK)
        return;
    if (m_timings.AddTiming(FALSE, editor.timing) < 0)
        return;
    const int found = m_timings.FindTiming(editor.timing);
    MoveSliderTo(found >= 0 ? found : m_current);
}

void CInputConfigDlg::OnDeleteTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeDelete, this);
    if (editor.DoModal() != IDOK)
        return;
    m_timings.RemoveTiming(editor.timing);
    int row = GetSelectedRow();
    if (row < 0) {
        row = 0;
        m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
    int index = 0;
    if (row < m_rowMap.GetSize()) {
        index = m_timings.FindTiming(m_ports->GetPortTiming(m_rowMap[row]));
        if (index < 0)
            index = 0;
    }
    MoveSliderTo(index);
}

void CInputConfigDlg::OnEditTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeModify, this);
    if (editor.DoModal() == IDOK)
        m_timings.SetTiming(m_current, editor.timing);
}
