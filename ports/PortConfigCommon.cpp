// PortConfigCommon.cpp: the parts the two port configuration dialogs share.
#include "ports/PortConfigCommon.h"

#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "device/InputManager.h"
#include "device/Timing.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "ports/RedrawGuard.h"
#include "ports/ResolutionEditDlg.h"
#include "res/port_config_ids.h"
#include "res/resource.h"
#include "toolkit/controls/KitListCtrl.h"

#include <commctrl.h>

namespace portconfig {

// Runs the half that the input and output port configuration dialogs share: a timing slider over a
// port list with check boxes, and the sending of frames to the ports. The slider's position is an
// index into m_timings, kept in m_current; scrolling, adding and deleting timings change it and
// then refresh the text, refresh combo and Delete button. Check changes arrive as list
// notifications, whether made by the user or by the check buttons, and recolour the row before the
// derived dialog hears of them. SendToRows collects an outcome per row and ShowResults paints them
// together afterwards.
int ScrollIndex(int code, int current, int position, int minimum, int maximum)
{
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: return current - 1 > minimum ? current - 1 : minimum;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: return current + 1 < maximum ? current + 1 : maximum;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return position;
    case SB_LEFT: return minimum;
    case SB_RIGHT: return maximum;
    default: return current;
    }
}

// The combo is emptied and refilled with one entry, the refresh rate of this timing, so it shows
// the rate rather than offering a choice. Delete is enabled just for timings whose reserved3 is 1,
// the mark TimingCellText puts on the ones it adds.
void UpdateTimingControls(CDialog& dialog, CResolutionManager& timings, int index)
{
    LPCWSTR text = timings.GetTimingText(index);
    // GetTimingText may give null; an empty string then clears the text of the previous timing.
    dialog.SetDlgItemText(IDC_PORT_TIMING_TEXT, text ? text : L"");
    const tagTiming timing = timings.GetTiming(index);
    HWND combo = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_PORT_REFRESH);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    wchar_t refresh[16];
    wsprintfW(refresh, L"%d", timing.refresh);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(refresh));
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(dialog.GetSafeHwnd(), IDC_PORT_DELETE_TIMING), timing.reserved3 == 1);
}

// Positions are timing indexes, so the range ends at count - 1: five timings give 0 to 4. An empty
// list gives 0 to 0 instead of an end of -1.
void SetSliderRange(CDialog& dialog, int count, int position)
{
    HWND slider = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_PORT_TIMING_SLIDER);
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, count > 0 ? count - 1 : 0));
    ::SendMessageW(slider, TBM_SETTIC, 0, 1);
    ::SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

// The list view keeps the check box as a state image: 1 is the empty box, 2 the ticked one. Going
// from 1 to 2 gives 1 and from 2 to 1 gives -1. A new row getting its first box goes from 0 to 1
// and gives 0, as do changes of selection or focus, so neither counts as a check change.
int CheckChange(const NMHDR* header)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE))
        return 0;
    const UINT before = change->uOldState & LVIS_STATEIMAGEMASK;
    const UINT after = change->uNewState & LVIS_STATEIMAGEMASK;
    if (before == INDEXTOSTATEIMAGEMASK(1) && after == INDEXTOSTATEIMAGEMASK(2))
        return 1;
    if (before == INDEXTOSTATEIMAGEMASK(2) && after == INDEXTOSTATEIMAGEMASK(1))
        return -1;
    return 0;
}

} // namespace portconfig

using namespace portconfig;

namespace {

constexpr int kInputFrame = 2;   // "<nX,..."
constexpr int kOutputFrame = 3;  // "<nY,..."

} // namespace

BEGIN_MESSAGE_MAP(CPortConfigDlgBase, CDialog)
    ON_WM_HSCROLL()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PORT_LIST, OnListItemChanged)
    ON_NOTIFY(NM_RCLICK, IDC_PORT_LIST, OnListNothing)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, OnToolTipText)
    ON_BN_CLICKED(IDC_PORT_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_PORT_UNCHECK_ALL, OnUncheckAll)
    ON_BN_CLICKED(IDC_PORT_INVERT, OnInvert)
    ON_BN_CLICKED(IDC_PORT_RESET_CHANNEL, OnResetChannel)
    ON_BN_CLICKED(IDC_PORT_RESET_ALL, OnResetAll)
    ON_BN_CLICKED(IDC_PORT_ADD_TIMING, OnAddTiming)
    ON_BN_CLICKED(IDC_PORT_DELETE_TIMING, OnDeleteTiming)
    ON_BN_CLICKED(IDC_PORT_EDIT_TIMING, OnEditTiming)
END_MESSAGE_MAP()

CPortConfigDlgBase::CPortConfigDlgBase(UINT idd, CWnd* pParent, bool input, const char* section, int resultColumn)
    : CDialog(idd, pParent), m_input(input), m_frame(input ? kInputFrame : kOutputFrame), m_section(section),
      m_resultColumn(resultColumn)
{
}

CString CPortConfigDlgBase::SectionText(const char* key) const { return GetLanguageText(m_section, key); }

// The list control is a member of the derived dialog, so it is reached through the virtual
// PortList and bound here to its window. List calls that need the window must come after this
// exchange.
void CPortConfigDlgBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_LIST, PortList());
}

void CPortConfigDlgBase::SetIconAndTitle(UINT titleId)
{
    // LR_SHARED leaves the icon with the system, so the dialog must not destroy it. The small-icon
    // metrics match the FALSE passed to SetIcon, which sets the title-bar icon.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon)
        SetIcon(icon, FALSE);
    CString title;
    if (title.LoadString(titleId))
        SetWindowText(title);
}

void CPortConfigDlgBase::CreateSliderTip()
{
    // The thread's tip then asks the dialog for the slider's text: the
    // timing it stands on (OnToolTipText), besides the fixed hint below.
    EnableToolTips(TRUE);
    // The dialog owns this popup, so it is destroyed along with the dialog. If creation fails,
    // m_tooltip stays null and PreTranslateMessage skips the relay.
    m_tooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    if (!m_tooltip)
        return;
    CString tip = SectionText("strTip1");
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId a window handle instead of a number, which is why the slider's handle
    // is stored there.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER));
    // The tooltip control takes its own copy of the text while handling TTM_ADDTOOLW, so the local
    // string only has to live until that message returns. The cast is needed because lpszText is
    // not const.
    tool.lpszText = const_cast<LPWSTR>(tip.GetString());
    ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_tooltip, TTM_SETTIPBKCOLOR, RGB(200, 200, 255), 0);
    ::SendMessageW(m_tooltip, TTM_SETTIPTEXTCOLOR, RGB(100, 150, 100), 0);
}

void CPortConfigDlgBase::PrepareListLook()
{
    CKitListCtrl& list = PortList();
    list.SetListExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    list.UseSortColors(true);
    list.UseCustomColors(true);
    list.UseRowColors(true);
    list.SetCustomBackColor(kUnchecked);
}

// The timing is taken by value, so marking it does not touch the caller's copy. An invalid timing
// is still formatted for the cell but never enters the list.
CString CPortConfigDlgBase::TimingCellText(tagTiming timing)
{
    if (m_timings.FindTiming(timing) < 0 && timing::IsValid(timing)) {
        // Set before the timing is added, so that the stored entry carries the mark
        // UpdateTimingControls checks to enable Delete.
        timing.reserved3 = 1;
        m_timings.AddTiming(FALSE, timing);
    }
    return m_timings.FormatTiming(timing);
}

// Port 0 here is an index of the port model, not a list row; the two can differ when a derived
// dialog overrides PortIndexOfRow.
void CPortConfigDlgBase::ShowTimingOfFirstPort()
{
    m_current = m_timings.FindTiming(PortModel().GetPortTiming(0));
    SetSliderRange(*this, m_timings.GetCount(), m_current);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, CSysConfManager().GetLastTryResolution(m_input ? TRUE : FALSE));
    UpdateTimingControls(m_current);
}

// The qualified name is required: inside the class the plain name finds this one-argument member
// and hides the shared function.
void CPortConfigDlgBase::UpdateTimingControls(int index) { portconfig::UpdateTimingControls(*this, m_timings, index); }

// Sets the range again as well as the position, because callers come here after the timing list
// has grown or shrunk.
void CPortConfigDlgBase::MoveSliderTo(int index)
{
    m_current = index;
    SetSliderRange(*this, m_timings.GetCount(), index);
    UpdateTimingControls(index);
}

void CPortConfigDlgBase::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    HWND slider = ::GetDlgItem(m_hWnd, IDC_PORT_TIMING_SLIDER);
    // A null bar means the dialog's own scroll bar, and another handle means some other control;
    // both go to the base class.
    if (bar == nullptr || bar->GetSafeHwnd() != slider) {
        CDialog::OnHScroll(code, position, bar);
        return;
    }
    const int minimum = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    // The step starts from m_current and not from the slider, which has already moved by its own
    // line or page size when this message arrives. Position carries a value just for the two thumb
    // codes.
    const int next = ScrollIndex(static_cast<int>(code), m_current, static_cast<int>(position), minimum, maximum);
    // The codes up to SB_PAGERIGHT are the four line and page steps, 0 to 3. For these the slider
    // is put back on the computed index: from 3 in a range 0 to 9, a page right gives 4 even if
    // the slider itself jumped further. With the thumb codes it already stands where the user left
    // it.
    if (code <= SB_PAGERIGHT)
        ::SendMessageW(slider, TBM_SETPOS, TRUE, next);
    m_current = next;
    UpdateTimingControls(m_current);
    CDialog::OnHScroll(code, position, bar);
}

BOOL CPortConfigDlgBase::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // Without TTF_IDISHWND idFrom is a plain id, so the flag must be tested before idFrom is used
    // as a window handle. Returning FALSE leaves the request to other handlers.
    if (!(info->uFlags & TTF_IDISHWND) ||
        ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)) != IDC_PORT_TIMING_SLIDER)
        return FALSE;
    LPCWSTR text = m_timings.GetTimingText(m_current);
    // szText holds 80 characters, so a longer text is cut to 79 and the terminator. Copying into
    // the notification's own buffer means the answer does not depend on how long the list keeps
    // its string.
    lstrcpynW(info->szText, text ? text : L"", 80);
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}

BOOL CPortConfigDlgBase::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip)
        ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    // Returning TRUE ends the key here, before dialog handling can turn Esc into IDCANCEL or Enter
    // into a press of the default button. This holds whichever child control has the focus.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        OnEscapeOrEnter();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// SetCheck calls made by the program raise this notification too, so SetAllChecks needs no
// colouring of its own.
void CPortConfigDlgBase::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int change = CheckChange(header);
    if (change == 0)
        return;
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    PortList().ColorRow(row, kRowText, change > 0 ? kChecked : kUnchecked, TRUE);
    OnRowCheckChanged(row);
}

void CPortConfigDlgBase::OnListNothing(NMHDR*, LRESULT* result) { *result = 0; }

void CPortConfigDlgBase::SetAllChecks(int how)
{
    // Must be set before the first SetCheck: each change calls OnListItemChanged, and through it
    // OnRowCheckChanged, while the loop is still running, so a derived dialog can tell an Invert
    // from a single click.
    m_bulk = how < 0;
    {
        CKitListCtrl& list = PortList();
        CRedrawGuard guard(&list);
        const int rows = list.GetItemCount();
        for (int row = 0; row < rows; ++row)
            list.SetCheck(row, how < 0 ? !list.GetCheck(row) : how != 0);
    }
    // Cleared after the inner block, so the redraw guard has already ended by the time the flag
    // drops.
    m_bulk = false;
}

void CPortConfigDlgBase::OnCheckAll() { SetAllChecks(1); }
void CPortConfigDlgBase::OnUncheckAll() { SetAllChecks(0); }
void CPortConfigDlgBase::OnInvert() { SetAllChecks(-1); }

// Gives every row back the colour of its check state, which removes the success and failure
// colours of an earlier run.
void CPortConfigDlgBase::ResetResultColumn()
{
    CKitListCtrl& list = PortList();
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        list.SetItemText(row, m_resultColumn, L"");
        list.ColorRow(row, kRowText, list.GetCheck(row) ? kChecked : kUnchecked, FALSE);
    }
}

// Sends row by row and shows nothing until the loop is over. If accept refuses the third port, the
// first two have already been sent to, and those that answered keep the new timing in the model.
bool CPortConfigDlgBase::SendToRows(bool checkedOnly, const tagTiming& timing, const PortStep& accept,
                                    const PortStep& send)
{
    CKitListCtrl& list = PortList();
    std::vector<std::pair<int, bool>> results;
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (checkedOnly && !list.GetCheck(row))
            continue;
        const int port = PortIndexOfRow(row);
        // An empty std::function tests false, so a caller that passes nullptr has no port refused.
        if (accept && !accept(port))
            return false;
        const bool ok = send(port);
        if (ok)
            PortModel().SetPortTiming(port, timing);
        results.emplace_back(row, ok);
        ::Sleep(10);
    }
    ShowResults(results, m_timings.FormatTiming(timing));
    return true;
}

void CPortConfigDlgBase::ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text)
{
    CKitListCtrl& list = PortList();
    CRedrawGuard guard(&list);
    for (const auto& [row, ok] : results) {
        list.ColorRow(row, kRowText, ok ? kSucceeded : kFailed, FALSE);
        // A failed row keeps its old timing text, in line with SendToRows, which changes the model
        // just for ports that answered.
        if (ok)
            list.SetItemText(row, 2, text);
        list.SetItemText(row, m_resultColumn, SectionText(ok ? "strSuccess" : "strFailed"));
    }
}

void CPortConfigDlgBase::RecordLastApplied(const CString& text)
{
    CSysConfManager().SetLastTryResolution(text, m_input ? TRUE : FALSE);
    SetDlgItemText(IDC_PORT_LAST_APPLIED, text);
}

void CPortConfigDlgBase::ResetRows(bool checkedOnly)
{
    CWaitCursor wait;
    CRedrawGuard guard(&PortList());
    // Comes before the sending, so rows left out of this run do not go on showing an earlier
    // result.
    ResetResultColumn();
    // With no accept step the run cannot be refused, so the return value is not needed. ResetPort
    // reports success as 0, turned here into the true that SendToRows expects.
    SendToRows(checkedOnly, m_timings.GetTiming(m_current), nullptr, [this](int port) {
        return GetDeviceCommandSet()->ResetPort(static_cast<UINT>(PortModel().GetPortNumber(port)), m_frame) == 0;
    });
}

void CPortConfigDlgBase::OnResetChannel() { ResetRows(true); }
void CPortConfigDlgBase::OnResetAll() { ResetRows(false); }

void CPortConfigDlgBase::OnAddTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeAdd, this);
    if (editor.DoModal() != IDOK)
        return;
    if (m_timings.AddTiming(FALSE, editor.timing) < 0)
        return;
    // The new timing's place is looked up instead of assumed. If it is not found the slider stays
    // on its index, but its range still follows the new count.
    const int found = m_timings.FindTiming(editor.timing);
    MoveSliderTo(found >= 0 ? found : m_current);
}

void CPortConfigDlgBase::OnDeleteTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeDelete, this);
    if (editor.DoModal() != IDOK)
        return;
    m_timings.RemoveTiming(editor.timing);
    CKitListCtrl& list = PortList();
    // Removing an entry can shift the indexes behind it, so the slider is placed afresh on the
    // timing of the selected row's port. With no row selected, the first is selected and used.
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        row = 0;
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
    const int port = PortIndexOfRow(row);
    // A row without a port gives -1, and a port may hold a timing the list lacks, possibly the one
    // just removed; both end at index 0.
    const int index = port >= 0 ? m_timings.FindTiming(PortModel().GetPortTiming(port)) : -1;
    MoveSliderTo(index < 0 ? 0 : index);
}

void CPortConfigDlgBase::OnEditTiming()
{
    CResolutionEditDlg editor(m_timings.GetTiming(m_current), CResolutionEditDlg::ModeModify, this);
    if (editor.DoModal() == IDOK)
        m_timings.SetTiming(m_current, editor.timing);
}
