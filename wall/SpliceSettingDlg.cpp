// SpliceSettingDlg.cpp: the splice settings dialog (see SpliceSettingDlg.h).
#include "wall/SpliceSettingDlg.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/MachinePanelTool.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/DC.h"
#include "ports/ResolutionEditDlg.h"
#include "app/SysConfManager.h"
#include "wall/DemoView.h"
#include "wall/DialogSynSet.h"
#include "wall/DlgWndSnapSet.h"
#include "wall/DrawWndPage.h"
#include "wall/SpliceApply.h"
#include "wall/SpliceLayoutStore.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

// Edits one wall's splice layout: its grid, timing, aligning lines, and the gaps, edges or single
// screens of the chosen mode. Typing in a gap, screen or edge field only clears the applied flag;
// the screens change when a commit runs, from the apply button, Return, the question asked before
// another screen is selected, or OK. A grid change or a move of the timing slider rebuilds at
// once. OnOK hands copies of the state to ApplySpliceLayout and takes the corrected values back.
// The change handlers of the edit fields do nothing until OnInitDialog has set m_ready.
IMPLEMENT_DYNAMIC(CSpliceSettingDlg, CSpliceEditDlgBase)

BEGIN_MESSAGE_MAP(CSpliceSettingDlg, CSpliceEditDlgBase)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_CONTROL_RANGE(EN_CHANGE, 1272, 1275, OnLayoutFieldChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1316, 1317, OnGapChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1324, 1327, OnScreenFieldChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1337, 1338, OnEdgeChange)
    ON_CBN_SELCHANGE(1428, OnTimingSelected)
    ON_LBN_SELCHANGE(1323, OnScreenListSelected)
    ON_BN_CLICKED(1280, OnAddTiming)
    ON_BN_CLICKED(1281, OnDeleteTiming)
    ON_BN_CLICKED(1282, OnEditTiming)
    ON_BN_CLICKED(1320, OnUpdateGridLines)
    ON_BN_CLICKED(1466, OnSnapSettings)
    ON_BN_CLICKED(1332, OnModeSimple)
    ON_BN_CLICKED(1333, OnModeComplex)
    ON_BN_CLICKED(1334, OnModeCustom)
    ON_BN_CLICKED(1477, OnModeRotation)
    ON_BN_CLICKED(1335, OnApplyScreen)
    ON_BN_CLICKED(1407, OnSyncApply)
    ON_BN_CLICKED(1409, OnSyncRead)
    ON_CONTROL_RANGE(BN_CLICKED, 1593, 1595, OnSyncRadio)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, OnToolTipText)
END_MESSAGE_MAP()

namespace {

CString Text(const char* key)
{
    return GetLanguageText("SpliceSettingDlg", key);
}

void SetSpin(HWND dialog, int id, int low, int high)
{
    ::SendDlgItemMessageW(dialog, id, UDM_SETRANGE32, low, high);
}

} // namespace

// Works on a copy of the caller's layout, or on a default one when there is none. The timing is
// settled first because BuildSimpleLayout, called further down, reads it through selectedTiming.
CSpliceSettingDlg::CSpliceSettingDlg(tagSpliceModel* callerLayout, CDrawWndPage* wallPage, CWnd* parent)
    : CSpliceEditDlgBase(IDD, parent), selectedTiming(-1), syncGroup(1), syncMode(-1), syncInput(-1), syncOption(-1),
      syncPortId(-1), layout(callerLayout), page(wallPage), applied(1), preview(nullptr), m_tip(nullptr)
{
    timings.Load(nullptr, TRUE);
    tagSpliceModel start = layout ? *layout : tagSpliceModel();
    selectedTiming = timings.FindTiming(start.timing);
    if (selectedTiming < 0) {
        // The mark reserved3 == 1 is what ShowTiming tests to enable the delete button, so a
        // timing that had to be added here can be deleted again. The caller's layout gets the same
        // mark, which keeps both copies alike.
        start.timing.reserved3 = 1;
        selectedTiming = timings.AddTiming(FALSE, start.timing);
        if (layout)
            layout->timing.reserved3 = 1;
    }
    if (selectedTiming < 0) {
        // A timing the list refuses (no size): the first full-HD one.
        for (int i = 0; i < timings.GetCount() && selectedTiming < 0; ++i) {
            const tagTiming t = timings.GetTiming(i);
            if (t.hActive == 1920 && t.vActive == 1080)
                selectedTiming = i;
        }
    }
    mode = start.mode;
    // A layout with no aligning columns is treated as not set up: its grid is ignored and the
    // dialog starts at 1 x 1 in mode 0. Grid, mode and the one screen record must be in place
    // before BuildSimpleLayout fills it.
    if (start.alignLines1 != 0) {
        columns = start.columns;
        rows = start.rows;
        alignColumns = start.alignLines1;
        alignRows = start.alignLines2;
        ReadScreens(page, CurWall());
    } else {
        columns = rows = alignColumns = alignRows = 1;
        mode = 0;
        screens.assign(1, tagSpliceScreen{});
        BuildSimpleLayout();
    }
    illustration.mode = mode;
    if (mode == 0) {
        hGap = start.hGap;
        vGap = start.vGap;
    }
}

CSpliceSettingDlg::~CSpliceSettingDlg()
{
    // The tip is owned by the dialog and normally went with its window.
    if (m_tip && ::IsWindow(m_tip))
        ::DestroyWindow(m_tip);
}

// Without a page or a view this answers 0, so the rest of the dialog then works on the first wall.
int CSpliceSettingDlg::CurWall() const
{
    CWallViewHost* view = page ? page->GetView() : nullptr;
    return view ? view->GetCurWall() : 0;
}

tagTiming CSpliceSettingDlg::SelectedTiming() const
{
    return timings.GetTiming(selectedTiming);
}

void CSpliceSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The list having no window yet marks the first exchange. Controls are bound in that pass
    // only; later passes just move values between fields and members.
    if (!m_screenList.GetSafeHwnd()) {
        BindLayoutControls(pDX);
        for (int i = 0; i < 4; ++i)
            DDX_Control(pDX, 1272 + i, m_layoutEdits[i]);
    }
    DDX_Text(pDX, 1272, columns);
    DDX_Text(pDX, 1273, rows);
    DDX_Text(pDX, 1274, alignColumns);
    DDX_Text(pDX, 1275, alignRows);
    ExchangeLayoutFields(pDX);
}

BOOL CSpliceSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int wall = CurWall();
    SetSmallIcon();
    CString title;
    title.Format(L"%s(%s%d)%s", static_cast<LPCWSTR>(Text("strTitle1")), static_cast<LPCWSTR>(Text("strTitle3")),
                 wall + 1, static_cast<LPCWSTR>(Text("strTitle2")));
    ::SetWindowTextW(m_hWnd, title);
    LoadLastTrySettings(wall);
    CreatePreview();
    FillScreenList();

    const tagTiming t = layout ? layout->timing : SelectedTiming();
    for (int id : {1276, 1277, 1278, 1279})
        SetSpin(m_hWnd, id, 1, 100);
    SetFieldRanges(t);

    // The slider has one position per timing, so its position is the index in the list: 5 timings
    // give the range 0 to 4. The lower bound of 0 keeps an empty list from giving a range that
    // ends at -1.
    HWND track = ::GetDlgItem(m_hWnd, 1271);
    ::SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, std::max(timings.GetCount() - 1, 0)));
    ::SendMessageW(track, TBM_SETTIC, 0, 1);
    ::SendMessageW(track, TBM_SETTICFREQ, 1, 0);
    ::SendMessageW(track, TBM_SETPOS, TRUE, selectedTiming);
    CreateTrackbarTip(track);
    ShowTiming(selectedTiming);

    switch (mode) {
    case 1:
        ::CheckDlgButton(m_hWnd, 1333, BST_CHECKED);
        EnterComplexMode();
        break;
    case 3:
        ::CheckDlgButton(m_hWnd, 1477, BST_CHECKED);
        UpdateModeControls();
        break;
    default:
        ::CheckDlgButton(m_hWnd, mode == 2 ? 1334 : 1332, BST_CHECKED);
        UpdateModeControls();
        break;
    }
    // The illustration gets the same question that SelectScreen and OnScreenListSelected ask
    // before the selected screen changes.
    AttachIllustration([this] { ConfirmPendingChanges(); });

    CWallCommandSet* link = GetWallCommandSet();
    // The start value -1 matches none of the codes tested below, so the sync buttons stay enabled
    // if the call leaves it unchanged.
    int chassis = -1, value2 = 0, value3 = 0;
    GetDeviceCommandSet()->GetChassisInfo(chassis, value2, value3);
    if (chassis == 15 || chassis == 3 || chassis == 0)
        EnableItems({1407, 1409}, false);
    // Sync settings are offered on the first wall only; on the others the whole group is hidden.
    if (wall != 0)
        ShowItems({1442, 1443, 1406, 1407, 1444, 1445, 1408, 1409}, false);
    // The position in this box is the sync mode: OnSyncApply takes CB_GETCURSEL as the mode. The
    // three texts must therefore stay in the order 0, 1, 2.
    for (const char* key : {"strSyncMode1", "strSyncMode2", "strSyncMode3"})
        ::SendDlgItemMessageW(m_hWnd, 1406, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(Text(key))));
    syncGroup = 1;
    // The checks run left to right, so the settings are read only over a live connection. A failed
    // read or a mode outside 0 to 2 leaves the box without a selection.
    if (link->IsConnected() && link->GetSyncSettings(syncGroup, syncMode, syncInput, syncOption) == 0 &&
        syncMode >= 0 && syncMode <= 2)
        ::SendDlgItemMessageW(m_hWnd, 1406, CB_SETCURSEL, static_cast<WPARAM>(syncMode), 0);
    Exchange(FALSE);
    if (link->IsConnected() && GetMachinePanelTool()->ReadPanel()->GetPanelInfo().chassisCode == 15) {
        ShowItems({1407}, false);
        EnableItems({1406}, false);
    }
    FillTimingList();

    mode = 2;
    illustration.mode = 2;
    UpdateModeControls();
    ShowScreen(illustration.selectedScreen);
    // Set last: the fields filled above send EN_CHANGE too, and before this point the handlers
    // would take those for the user's edits and mark them as pending or rebuild the screens.
    m_ready = 1;
    return TRUE;
}

void CSpliceSettingDlg::CreateTrackbarTip(HWND track)
{
    // The thread's tip then asks the dialog for the trackbar's text: the
    // selected timing (OnToolTipText), besides the fixed hint below.
    EnableToolTips(TRUE);
    m_tip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    if (!m_tip || !track)
        return;
    // The text must outlive the TTM_ADDTOOLW call below, because the tool structure only points
    // into it.
    const CString tip = Text("strTip1");
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tip watches the trackbar's mouse itself: no relay from the dialog.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // With TTF_IDISHWND, uId holds the trackbar's window handle instead of a control id, and hwnd
    // names the dialog as its owner.
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(track);
    tool.lpszText = const_cast<LPWSTR>(tip.GetString());
    ::SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_tip, TTM_SETTIPBKCOLOR, RGB(200, 200, 255), 0);
    ::SendMessageW(m_tip, TTM_SETTIPTEXTCOLOR, RGB(100, 150, 100), 0);
}

BOOL CSpliceSettingDlg::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    // A tip that asks for the trackbar's text gets the selected timing.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // With TTF_IDISHWND idFrom is a window handle, so it has to be turned into a control id before
    // the comparison. FALSE leaves requests for other controls unhandled here.
    if (!(info->uFlags & TTF_IDISHWND) || ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)) != 1271)
        return FALSE;
    LPCWSTR text = timings.GetTimingText(selectedTiming);
    // The copy is cut to fit szText and always ends with a terminator. Since lpszText then points
    // into the notification itself, no buffer of the dialog has to stay alive after the return.
    lstrcpynW(info->szText, text ? text : L"", static_cast<int>(std::size(info->szText)));
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}

void CSpliceSettingDlg::LoadLastTrySettings(int wall)
{
    // When stored edges were loaded, the first column edge is selected and the row is set to -1,
    // the same start that ResetScreens gives new edges.
    if (LoadLastEdges(wall)) {
        illustration.selectedColumnEdge = 0;
        illustration.selectedRowEdge = -1;
    }
    Exchange(FALSE);
}

void CSpliceSettingDlg::CreatePreview()
{
    AttachScreenImages();
    // The placeholder's rectangle comes in screen coordinates and is mapped to the dialog's client
    // area. This has to happen before the placeholder is destroyed, since the preview is created
    // in that rectangle.
    RECT r{};
    HWND placeholder = ::GetDlgItem(m_hWnd, 1597);
    ::GetWindowRect(placeholder, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The preview takes the placeholder's id: the placeholder goes first.
    ::DestroyWindow(placeholder);
    preview = new CDemoView();
    // On failure the pointer goes back to null, and the dialog runs on without a preview:
    // FillScreenList and OnPaint test it before use.
    if (!preview->CreateIn(this, r)) {
        delete preview;
        preview = nullptr;
        return;
    }
    preview->ShowWindow(SW_SHOW);
}

void CSpliceSettingDlg::FillScreenList()
{
    FillScreenLines();
    if (preview) {
        preview->SetRows(rows);
        preview->SetColumns(columns);
    }
}

void CSpliceSettingDlg::ShowTiming(int index)
{
    if (LPCWSTR text = timings.GetTimingText(index))
        ::SetDlgItemTextW(m_hWnd, 1283, text);
    const tagTiming t = timings.GetTiming(index);
    // The lowest gap is one full screen size below zero: -1920 and -1080 for a 1920 x 1080 timing.
    // OnGapChange holds typed gaps to the same lower limits, so the two must change together.
    SetSpin(m_hWnd, 1318, -t.hActive, 65535);
    SetSpin(m_hWnd, 1319, -t.vActive, 65535);
    EnableItems({1281}, t.reserved3 == 1);
}

void CSpliceSettingDlg::FillTimingList()
{
    HWND list = ::GetDlgItem(m_hWnd, 1428);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Entries are added in list order because OnTimingSelected uses the box's position directly as
    // the timing index. CB_SETCURSEL sends no CBN_SELCHANGE, so refilling the box does not run
    // that handler.
    for (int i = 0; i < timings.GetCount(); ++i)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(timings.GetTimingText(i)));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selectedTiming), 0);
}

// Each group of fields belongs to one mode: 2 has the single screen, 0 the gaps, 1 the edges. Mode
// 3 matches none, so all three groups are disabled.
void CSpliceSettingDlg::UpdateModeControls()
{
    EnableItems({1324, 1325, 1326, 1327}, mode == 2);
    EnableItems({1316, 1317}, mode == 0);
    EnableItems({1337, 1338}, mode == 1);
}

// Fills the existing records and never resizes them, so screens must already hold columns x rows
// entries. They are cleared first: an invalid timing leaves blank records, not the previous
// layout.
void CSpliceSettingDlg::BuildSimpleLayout()
{
    if (screens.empty())
        return;
    for (tagSpliceScreen& s : screens)
        s = tagSpliceScreen{};
    const tagTiming t = SelectedTiming();
    if (!timing::IsValid(t))
        return;
    // The gaps count in mode 0 only. Other modes also come here, for example after a grid change,
    // and get a layout without gaps while hGap and vGap keep their values.
    const int h = mode == 0 ? hGap : 0, v = mode == 0 ? vGap : 0;
    BuildSimpleScreens(screens.data(), columns, rows, t.hActive, t.vActive, h, v);
}

void CSpliceSettingDlg::BuildComplexLayout()
{
    for (tagSpliceScreen& s : screens)
        s = tagSpliceScreen{};
    const tagTiming t = SelectedTiming();
    if (!timing::IsValid(t))
        return;
    // One port number per screen, asked for by screen index: a 3 x 2 grid collects those of
    // outputs 0 to 5 in that order.
    std::vector<int> ports;
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < columns * rows; ++i)
        ports.push_back(outputs->GetPortNumber(i));
    BuildComplexScreens(screens.data(), columns, rows, t.hActive, t.vActive, columnEdges, rowEdges, ports);
}

// Mode 3 falls into the default branch and gets the simple layout with zero gaps.
// ConfirmPendingChanges filters that mode out beforehand; the callback in OnOK does not.
void CSpliceSettingDlg::CommitForMode()
{
    switch (mode) {
    case 2:
        CommitScreen(illustration.selectedScreen);
        break;
    case 1:
        CommitSelectedEdges();
        break;
    default:
        BuildSimpleLayout();
        break;
    }
}

// Must run before illustration.selectedScreen changes, because CommitForMode stores the edited
// fields into the screen selected at that moment. Either answer clears the pending state, so after
// a No the same edit is not asked about again; in mode 3 a Yes commits nothing.
void CSpliceSettingDlg::ConfirmPendingChanges()
{
    if (applied == 1 || illustration.selectedScreen < 0)
        return;
    if (AfxMessageBox(Text("strMessBox16"), MB_YESNO | MB_ICONQUESTION) == IDYES && mode != 3)
        CommitForMode();
    applied = 1;
}

void CSpliceSettingDlg::SelectScreen(int index)
{
    ConfirmPendingChanges();
    illustration.selectedScreen = index;
    m_screenList.SetCurSel(index);
    ShowScreen(index);
    illustration.Repaint();
}

// Discards all screens and edges and sizes them for the current grid, so columns and rows must be
// set before the call. Edges are the borders around and between screens, one more than the screens
// in that direction: 3 columns have 4 column edges. Outside mode 1 both edge lists stay empty.
void CSpliceSettingDlg::ResetScreens()
{
    screens.assign(static_cast<size_t>(columns * rows), tagSpliceScreen{});
    columnEdges.clear();
    rowEdges.clear();
    if (mode == 1) {
        columnEdges.assign(static_cast<size_t>(columns + 1), 0);
        rowEdges.assign(static_cast<size_t>(rows + 1), 0);
        illustration.selectedColumnEdge = 0;
        illustration.selectedRowEdge = -1;
        ShowEdge(1, 0);
    }
}

void CSpliceSettingDlg::OnLayoutFieldChange(UINT id)
{
    if (!m_ready)
        return;
    int values[4] = {ReadInt(1272), ReadInt(1273), ReadInt(1274), ReadInt(1275)};
    // Rewriting the fields sends EN_CHANGE again. This comparison ends that second call, since the
    // fields then match the members.
    if (values[0] == columns && values[1] == rows && values[2] == alignColumns && values[3] == alignRows)
        return;
    // Typed values are held to the spins' range.
    for (int& v : values)
        v = std::clamp(v, 1, kMaxSpliceCount);
    columns = values[0];
    rows = values[1];
    alignColumns = values[2];
    alignRows = values[3];
    // The members are set before the fields are rewritten. If 0 is typed for the columns, columns
    // becomes 1 and the field shows 1, so a nested change notice finds nothing new and returns.
    Exchange(FALSE);
    // Only the grid fields rebuild the screens; the aligning counts just need a repaint.
    // ResetScreens comes first because BuildSimpleLayout writes columns x rows records into the
    // vector.
    if (id == 1272 || id == 1273) {
        ResetScreens();
        FillScreenList();
        illustration.SetGrid(columns, rows);
        illustration.InitScrollBars();
        BuildSimpleLayout();
        ShowScreen(illustration.selectedScreen);
    }
    illustration.Repaint();
}

void CSpliceSettingDlg::OnGapChange(UINT)
{
    if (!m_ready)
        return;
    const int h = ReadInt(1316), v = ReadInt(1317);
    if (h == hGap && v == vGap)
        return;
    hGap = h;
    vGap = v;
    const tagTiming t = SelectedTiming();
    if (!timing::IsValid(t))
        return;
    // A typed -2500 on a timing 1920 wide is kept as -1920. Only the member is corrected here; the
    // field keeps the typed text until the next Exchange(FALSE).
    hGap = std::max(hGap, -t.hActive);
    vGap = std::max(vGap, -t.vActive);
    applied = 0;
}

void CSpliceSettingDlg::OnScreenFieldChange(UINT)
{
    if (!m_ready)
        return;
    const int values[4] = {ReadInt(1324), ReadInt(1325), ReadInt(1326), ReadInt(1327)};
    // Fields that still match the values last shown are no edit, so a notice without a real change
    // does not set off the question about pending changes.
    if (values[0] == shownLeft && values[1] == shownTop && values[2] == shownWidth && values[3] == shownHeight)
        return;
    shownLeft = values[0];
    shownTop = values[1];
    shownWidth = values[2];
    shownHeight = values[3];
    applied = 0;
}

void CSpliceSettingDlg::OnEdgeChange(UINT)
{
    if (!m_ready)
        return;
    const int c = ReadInt(1337), r = ReadInt(1338);
    if (c == shownColumnEdge && r == shownRowEdge)
        return;
    shownColumnEdge = c;
    shownRowEdge = r;
    applied = 0;
}

void CSpliceSettingDlg::OnTimingSelected()
{
    const int index = static_cast<int>(::SendDlgItemMessageW(m_hWnd, 1428, CB_GETCURSEL, 0, 0));
    if (index < 0)
        return;
    selectedTiming = index;
    EnableItems({1281}, timings.GetTiming(index).reserved3 == 1);
}

void CSpliceSettingDlg::OnScreenListSelected()
{
    // The list has already moved to the new line, but illustration.selectedScreen still names the
    // old one, so a Yes commits the edits to the screen they were typed for.
    ConfirmPendingChanges();
    const int line = m_screenList.GetCurSel();
    if (line < 0)
        return;
    illustration.selectedScreen = line;
    ShowScreen(line);
    illustration.Repaint();
}

void CSpliceSettingDlg::OnAddTiming()
{
    CResolutionEditDlg editor(SelectedTiming(), CResolutionEditDlg::ModeAdd, this);
    if (editor.DoModal() == IDOK && timings.AddTiming(FALSE, editor.timing) >= 0) {
        // The position is looked up again after the insert, with the first timing as the fallback
        // when the search finds nothing. If the editor is cancelled or the list refuses the
        // timing, the selection stays.
        selectedTiming = std::max(timings.FindTiming(editor.timing), 0);
        // The range must grow before the position is set, because a trackbar limits TBM_SETPOS to
        // its current range and a new last entry would end up one step short.
        HWND track = ::GetDlgItem(m_hWnd, 1271);
        ::SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, std::max(timings.GetCount() - 1, 0)));
        ::SendMessageW(track, TBM_SETPOS, TRUE, selectedTiming);
        ShowTiming(selectedTiming);
    }
    FillTimingList();
}

void CSpliceSettingDlg::OnDeleteTiming()
{
    CResolutionEditDlg editor(SelectedTiming(), CResolutionEditDlg::ModeDelete, this);
    if (editor.DoModal() == IDOK) {
        timings.RemoveTiming(SelectedTiming());
        // The selection moves to the entry before the deleted one: deleting index 3 selects 2, and
        // deleting index 0 stays at 0, which is then the next timing.
        const int previous = selectedTiming > 0 ? selectedTiming - 1 : 0;
        const int found = timings.FindTiming(timings.GetTiming(previous));
        selectedTiming = found >= 0 ? found : 0;
        HWND track = ::GetDlgItem(m_hWnd, 1271);
        ::SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, std::max(timings.GetCount() - 1, 0)));
        ::SendMessageW(track, TBM_SETPOS, TRUE, selectedTiming);
        ShowTiming(selectedTiming);
    }
    FillTimingList();
}

void CSpliceSettingDlg::OnEditTiming()
{
    CResolutionEditDlg editor(SelectedTiming(), CResolutionEditDlg::ModeModify, this);
    if (editor.DoModal() == IDOK)
        timings.SetTiming(selectedTiming, editor.timing);
    FillTimingList();
}

// Acts at once, without waiting for OK: the counts go to the view, the settings and the wall.
// Exchange(TRUE) first brings the fields into the members, and both are then raised to at least 1.
void CSpliceSettingDlg::OnUpdateGridLines()
{
    Exchange(TRUE);
    alignColumns = std::max(alignColumns, 1);
    alignRows = std::max(alignRows, 1);
    if (page && page->GetView()) {
        page->SetAligningLines(alignColumns, alignRows);
        page->GetView()->InvalidateView();
    }
    CSysConfManager settings;
    settings.SetInt(L"LastSpliceModel", L"LastTryHorzAligningLine", alignColumns);
    settings.SetInt(L"LastSpliceModel", L"LastTryVertAligningLine", alignRows);
    GetWallCommandSet()->WriteWallAlignLines(CurWall(), alignRows, alignColumns);
}

void CSpliceSettingDlg::OnSnapSettings()
{
    CDlgWndSnapSet snap(this);
    snap.DoModal();
}

void CSpliceSettingDlg::OnModeSimple()
{
    // The illustration keeps its own copy of the mode, so both have to be set together before the
    // controls and the shown screen are refreshed.
    mode = 0;
    illustration.mode = 0;
    UpdateModeControls();
    ShowScreen(illustration.selectedScreen);
}

void CSpliceSettingDlg::OnModeComplex()
{
    EnterComplexMode();
    ShowScreen(illustration.selectedScreen);
}

void CSpliceSettingDlg::OnModeCustom()
{
    mode = 2;
    illustration.mode = 2;
    UpdateModeControls();
    ShowScreen(illustration.selectedScreen);
}

void CSpliceSettingDlg::OnModeRotation()
{
    mode = 3;
    illustration.mode = 3;
    UpdateModeControls();
}

void CSpliceSettingDlg::OnApplyScreen()
{
    Exchange(TRUE);
    const int line = m_screenList.GetCurSel();
    // With no line selected nothing is committed, and mode 3 has nothing to commit either; the
    // edits still count as applied in both cases.
    if (line >= 0) {
        if (mode == 2)
            CommitScreen(line);
        else if (mode == 0)
            BuildSimpleLayout();
        else if (mode == 1)
            CommitSelectedEdges();
    }
    applied = 1;
}

void CSpliceSettingDlg::OnSyncRadio(UINT id)
{
    // Button 1594 shows all three controls and 1593 hides them. For 1595 this call hides them too,
    // and the next one brings back 1404 and 1405 without 1596.
    ShowItems({1596, 1404, 1405}, id == 1594);
    if (id == 1595)
        ShowItems({1404, 1405}, true);
}

void CSpliceSettingDlg::OnSyncApply()
{
    syncMode = static_cast<int>(::SendDlgItemMessageW(m_hWnd, 1406, CB_GETCURSEL, 0, 0));
    // Cleared before the pickers open, so an option left from an earlier read is not sent again
    // with a new mode. Cancelling a picker returns before anything is sent to the device.
    syncOption = 0;
    if (syncMode == 1) {
        CDlgSyncInput picker(this);
        if (picker.DoModal() != IDOK)
            return;
        syncInput = GetInputManager()->GetPortNumber(syncPortId, TRUE);
    } else if (syncMode == 2) {
        CDlgSyncToBackBoard picker(this);
        if (picker.DoModal() != IDOK)
            return;
    }
    if (syncInput < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox11"), Text("strMessBox12"), MB_OK | MB_ICONERROR);
        return;
    }
    if (GetWallCommandSet()->SetSync(syncGroup, syncMode, syncInput, syncOption) < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox11"), Text("strMessBox12"), MB_OK | MB_ICONERROR);
        return;
    }
    AfxShowMessageBox(m_hWnd, Text("strMessBox10"), Text("strMessBox12"), MB_OK | MB_ICONINFORMATION);
    ::SetDlgItemTextW(m_hWnd, 1408, L"");
}

void CSpliceSettingDlg::OnSyncRead()
{
    // Mode and source are read into locals, so a read does not replace the syncMode and syncInput
    // held by the dialog; syncOption is the member and does take the value read.
    int group = 1, readMode = 0, source = 0;
    if (GetWallCommandSet()->GetSyncSettings(group, readMode, source, syncOption) < 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox14"), Text("strMessBox15"), MB_OK | MB_ICONERROR);
        return;
    }
    ::SetDlgItemTextW(m_hWnd, 1408, SyncModeDescription(readMode, source));
    AfxShowMessageBox(m_hWnd, Text("strMessBox13"), Text("strMessBox15"), MB_OK | MB_ICONINFORMATION);
}

void CSpliceSettingDlg::OnPaint()
{
    CSpliceEditDlgBase::OnPaint();
    if (preview && preview->GetSafeHwnd())
        ::InvalidateRect(preview->GetSafeHwnd(), nullptr, FALSE);
}

void CSpliceSettingDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    illustration.Press(POINT{point.x, point.y});
    Default();
}

void CSpliceSettingDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HWND bar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr;
    if (bar == ::GetDlgItem(m_hWnd, 1271)) {
        const int last = std::max(timings.GetCount() - 1, 0);
        int position = selectedTiming;
        switch (nSBCode) {
        // A step, by key or by a click beside the thumb, moves to the next
        // timing whatever step the control took itself (a page is a fifth
        // of its range).
        case TB_LINEUP:
        case TB_PAGEUP:
            position = selectedTiming - 1;
            break;
        case TB_LINEDOWN:
        case TB_PAGEDOWN:
            position = selectedTiming + 1;
            break;
        case TB_THUMBPOSITION:
        case TB_THUMBTRACK:
            // For thumb moves the control's own position is asked for, which is the timing index
            // because the range starts at 0.
            position = static_cast<int>(::SendMessageW(bar, TBM_GETPOS, 0, 0));
            break;
        case TB_TOP:
            position = 0;
            break;
        case TB_BOTTOM:
            position = last;
            break;
        default:  // the end of a gesture: the selection stands
            break;
        }
        // A step past either end stays on the end entry: with 5 timings, 4 + 1 is held at 4.
        // Setting the position afterwards overrides the larger jump the control made itself on a
        // page step.
        selectedTiming = std::clamp(position, 0, last);
        ::SendMessageW(bar, TBM_SETPOS, TRUE, selectedTiming);
        ShowTiming(selectedTiming);
        // Screen sizes depend on the timing, so the layout is rebuilt for the new one. Modes 2 and
        // 3 also take the simple build, which replaces screens placed one by one.
        if (mode == 1)
            CommitSelectedEdges();
        else
            BuildSimpleLayout();
        FillTimingList();
        return;
    }
    CSpliceEditDlgBase::OnHScroll(nSBCode, nPos, pScrollBar);
}

// Return commits only the group its field belongs to. The gap and screen fields are exchanged
// first so that the members hold the typed values when the build or commit runs.
void CSpliceSettingDlg::OnReturnInField(int id)
{
    if (id == 1316 || id == 1317) {
        Exchange(TRUE);
        BuildSimpleLayout();
    } else if (id == 1337 || id == 1338) {
        CommitSelectedEdges();
    } else if (id >= 1324 && id <= 1327) {
        Exchange(TRUE);
        CommitScreen(illustration.selectedScreen);
    }
}

void CSpliceSettingDlg::OnOK()
{
    if (!page) {  // nothing to apply to (the view always passes its page)
        AfxMessageBox(Text("strMessBox4"), MB_OK);
        EndDialog(IDOK);
        return;
    }
    Exchange(TRUE);
    // The apply works on this copy, so its corrections reach the dialog's members only through the
    // callback and the assignments after the call.
    SpliceApplyInput input;
    input.wall = CurWall();
    input.hasLayout = layout != nullptr;
    input.settings.columns = columns;
    input.settings.rows = rows;
    input.settings.alignLines1 = alignColumns;
    input.settings.alignLines2 = alignRows;
    input.settings.timing = SelectedTiming();
    input.settings.hGap = hGap;
    input.settings.vGap = vGap;
    input.settings.mode = mode;
    input.screens = screens;
    input.edges.columns = columnEdges;
    input.edges.rows = rowEdges;
    input.syncGroup = syncGroup;
    input.syncInput = syncInput;
    input.syncOption = syncOption;
    // The pending edits are taken once the apply has checked the settings,
    // with its corrections: a refused apply leaves them pending.
    input.commitPending = [this](SpliceApplyInput& checked) {
        // The order matters: the corrected rows and gaps go into the members first because
        // CommitForMode builds from them, and only then are the finished screens and edges copied
        // back for the apply to use.
        rows = checked.settings.rows;
        hGap = checked.settings.hGap;
        vGap = checked.settings.vGap;
        CommitForMode();
        applied = 1;
        checked.screens = screens;
        checked.edges.columns = columnEdges;
        checked.edges.rows = rowEdges;
    };
    // Applied, WriteAbandoned and NoLayout close the dialog. Any other result leaves it open with
    // the corrected values in the fields, so the user can change them and press OK again.
    const SpliceApplyResult result = ApplySpliceLayout(*page, input, layout);
    // The apply's corrections (rows, aligning counts, gaps) show in the fields.
    rows = input.settings.rows;
    alignColumns = input.settings.alignLines1;
    alignRows = input.settings.alignLines2;
    hGap = input.settings.hGap;
    vGap = input.settings.vGap;
    // Takes back the screens as the apply left them, so a dialog that stays open goes on from the
    // same records.
    screens = input.screens;
    Exchange(FALSE);
    if (result == SpliceApplyResult::Applied || result == SpliceApplyResult::WriteAbandoned
        || result == SpliceApplyResult::NoLayout)
        EndDialog(IDOK);
}
