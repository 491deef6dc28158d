// ScreenWallSetDlg.cpp: the screen wall settings dialog (see ScreenWallSetDlg.h).
#include "wall/ScreenWallSetDlg.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "res/wall_dialogs_ids.h"
#include "wall/DrawWndPage.h"
#include "wall/SpliceLayoutFile.h"
#include "wall/SpliceLayoutStore.h"

#include <commctrl.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScreenWallSetDlg, CSpliceEditDlgBase)

BEGIN_MESSAGE_MAP(CScreenWallSetDlg, CSpliceEditDlgBase)
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_LBN_SELCHANGE(1323, OnScreenListSelected)
    ON_CBN_SELCHANGE(1478, OnAngleSelected)
    ON_CONTROL_RANGE(BN_CLICKED, 1332, 1334, OnRadio)
    ON_CONTROL_RANGE(EN_CHANGE, 1316, 1317, OnGapChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1324, 1327, OnScreenFieldChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1337, 1338, OnEdgeChange)
    ON_BN_CLICKED(1335, OnApply)
END_MESSAGE_MAP()

CScreenWallSetDlg::CScreenWallSetDlg(const tagSpliceModel& wallLayout, CDrawWndPage* wallPage, CWnd* parent)
    : CSpliceEditDlgBase(IDD, parent), layout(wallLayout), page(wallPage), wall(0)
{
    // These members are the working copy the operator edits. The layout member keeps the record as
    // it was on opening and is the base for the one OnApply builds.
    columns = wallLayout.columns;
    rows = wallLayout.rows;
    alignColumns = wallLayout.alignLines1;
    alignRows = wallLayout.alignLines2;
    mode = wallLayout.mode;
    m_pParentWnd = parent;
    CWallViewHost* view = page ? page->GetView() : nullptr;
    // The wall is fixed on opening. The dialog is modeless, so the view may show another wall
    // later; without a view it is wall 0.
    wall = view ? view->GetCurWall() : 0;
    ReadScreens(page, wall);
    const int count = static_cast<int>(screens.size());
    if (mode == 3) {
        // Filled in mode 3 only. In other modes the list stays empty, which CommitScreen and
        // ShowScreen check before indexing it. A screen that is not found keeps 0.
        rotations.assign(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            if (CDrawScreenObj* screen = page ? page->GetScreenAt(i, wall) : nullptr)
                rotations[static_cast<size_t>(i)] = screen->rotation;
    }
    illustration.mode = mode;
    // The gaps are measured from the actual rectangles instead of being taken from the record.
    if (mode == 0)
        DeriveGaps(screens.data(), count, hGap, vGap);
}

// Called by the view once the window exists. It locks the windows of the wall the dialog was
// opened for, and PostNcDestroy releases the lock.
void CScreenWallSetDlg::LockWallWindows()
{
    CWndArray* windows = page ? page->GetWindowArray(wall) : nullptr;
    for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i)
        windows->GetAt(i)->SetLocked(1);
    if (CWallViewHost* view = page ? page->GetView() : nullptr)
        view->InvalidateView();
}

void CScreenWallSetDlg::UnlockWallWindows()
{
    // Every window of the wall current now, also one the operator had
    // locked before the dialog opened.
    CWallViewHost* view = page ? page->GetView() : nullptr;
    CWndArray* windows = page ? page->GetWindowArray(view ? view->GetCurWall() : wall) : nullptr;
    for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i)
        windows->GetAt(i)->SetLocked(0);
    if (view)
        view->InvalidateView();
}

void CScreenWallSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // This runs at every exchange, but controls may be bound to their objects only once, hence the
    // test for a window handle.
    if (!m_screenList.GetSafeHwnd())
        BindLayoutControls(pDX);
    ExchangeLayoutFields(pDX);
}

BOOL CScreenWallSetDlg::OnInitDialog()
{
    // The base call runs the first data exchange and so binds the controls, which the steps below
    // rely on.
    CDialog::OnInitDialog();
    SetSmallIcon();
    CString title;
    title.Format(L"%s(%s%d)", static_cast<LPCWSTR>(GetLanguageText("ScreenWallSetDlg", "strTitle1")),
                 static_cast<LPCWSTR>(GetLanguageText("ScreenWallSetDlg", "strTitle3")), wall + 1);
    ::SetWindowTextW(m_hWnd, title);
    // The order matters: entry i stands for 90 x (i + 1) degrees, and CommitScreen and ShowScreen
    // convert by that rule.
    for (LPCWSTR angle : {L"90", L"180", L"270"})
        ::SendDlgItemMessageW(m_hWnd, 1478, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(angle));
    LoadLastEdges(wall);
    Exchange(FALSE);
    AttachScreenImages();
    FillScreenLines();
    SetFieldRanges(layout.timing);
    // Modes 2 and 3 share radio 1334. The loop below disables the other two radios, so the dialog
    // opens tied to the wall's own mode.
    const int radio = mode == 0 ? 1332 : mode == 1 ? 1333 : 1334;
    for (int id : {1332, 1333, 1334}) {
        ::CheckDlgButton(m_hWnd, id, id == radio ? BST_CHECKED : BST_UNCHECKED);
        EnableItems({id}, id == radio);
    }
    if (mode == 1)
        EnterComplexMode();
    else
        UpdateModeControls();
    AttachIllustration([this] { CommitEdits(); });
    ShowScreen(0);
    // Filling the edit fields sends change notifications. Until this is set the change handlers
    // ignore them, so half-filled fields are not read back.
    m_ready = 1;
    return TRUE;
}

// Each mode opens only its own fields: gaps in 0, edges in 1, the rectangle in 2 and 3. Callers
// run ShowScreen afterwards, which sets 1383 again for the screen shown.
void CScreenWallSetDlg::UpdateModeControls()
{
    EnableItems({1324, 1325, 1326, 1327}, mode == 2 || mode == 3);
    EnableItems({1316, 1317}, mode == 0);
    EnableItems({1337, 1338}, mode == 1);
    EnableItems({1383}, mode == 3);
    ::SetDlgItemTextW(m_hWnd, 1334, GetLanguageText("ScreenWallSetDlg", mode == 3 ? "strRadio1" : "strRadio2"));
}

void CScreenWallSetDlg::BuildSimpleLayout()
{
    // Nothing to write into; the builder would otherwise index columns x rows entries of an empty
    // list.
    if (screens.empty())
        return;
    BuildSimpleScreens(screens.data(), columns, rows, layout.timing.hActive, layout.timing.vActive, hGap, vGap);
}

// Ports are read afresh from the output manager, one for each screen in index order, since the
// builder resets every record and would lose them.
void CScreenWallSetDlg::BuildComplexLayout()
{
    std::vector<int> ports;
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < static_cast<int>(screens.size()); ++i)
        ports.push_back(outputs->GetPortNumber(i));
    BuildComplexScreens(screens.data(), columns, rows, layout.timing.hActive, layout.timing.vActive, columnEdges,
                        rowEdges, ports);
}

void CScreenWallSetDlg::CommitScreen(int index)
{
    // The angle is stored only after the rectangle was accepted, and only in mode 3.
    if (!CommitScreenRect(index) || mode != 3 || rotations.empty())
        return;
    // ShowScreen leaves at most one of the two angle controls visible, and the visible one is the
    // source. A control also counts as hidden while the dialog itself is.
    if (::IsWindowVisible(::GetDlgItem(m_hWnd, 1383))) {
        rotations[static_cast<size_t>(index)] = ReadInt(1383);
    } else if (::IsWindowVisible(::GetDlgItem(m_hWnd, 1478))) {
        const int selected = static_cast<int>(::SendDlgItemMessageW(m_hWnd, 1478, CB_GETCURSEL, 0, 0));
        // With no selection the list returns -1 and the stored angle stays. Entry 1 gives 180.
        if (selected >= 0 && selected <= 2)
            rotations[static_cast<size_t>(index)] = 90 * (selected + 1);
    }
}

// Stores what the current mode has pending. It must run before the selection changes, because
// modes 2 and 3 write to the screen selected at that moment.
void CScreenWallSetDlg::CommitEdits()
{
    if (mode == 2 || mode == 3)
        CommitScreen(illustration.selectedScreen);
    else if (mode == 0)
        BuildSimpleLayout();
    else if (mode == 1)
        CommitSelectedEdges();
}

void CScreenWallSetDlg::ShowScreen(int index)
{
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return;
    CSpliceEditDlgBase::ShowScreen(index);
    const tagSpliceScreen& s = screens[static_cast<size_t>(index)];
    COutputManager* outputs = GetOutputManager();
    const int port = outputs->FindIndexByPortCode(static_cast<UINT>(s.outputPort));
    // A screen without a matching output gets no function bits, so both angle controls are hidden.
    const int flags = port >= 0 ? outputs->GetOutputFunction(port) : 0;
    // The list takes precedence: flags 0x18 show the list, 0x08 alone shows the edit field.
    const bool list = (flags & 0x10) != 0, edit = !list && (flags & 0x08) != 0;
    ShowItems({1478}, list);
    ShowItems({1383}, edit);
    EnableItems({1383}, edit);
    if (!rotations.empty()) {
        const int angle = rotations[static_cast<size_t>(index)];
        if (edit)
            ::SetDlgItemInt(m_hWnd, 1383, static_cast<UINT>(angle), TRUE);
        else if (list && (angle == 90 || angle == 180 || angle == 270))
            ::SendDlgItemMessageW(m_hWnd, 1478, CB_SETCURSEL, static_cast<WPARAM>(angle / 90 - 1), 0);
    }
}

void CScreenWallSetDlg::OnGapChange(UINT)
{
    // Only the numbers are taken while typing. The rectangles are rebuilt by CommitEdits or when
    // Return is pressed in the field.
    if (!m_ready)
        return;
    hGap = ReadInt(1316);
    vGap = ReadInt(1317);
}

void CScreenWallSetDlg::OnEdgeChange(UINT)
{
    if (!m_ready)
        return;
    shownColumnEdge = ReadInt(1337);
    shownRowEdge = ReadInt(1338);
}

void CScreenWallSetDlg::OnScreenFieldChange(UINT)
{
    if (m_ready)
        Exchange(TRUE);
}

void CScreenWallSetDlg::OnScreenListSelected()
{
    // Must precede the new selection below, or the old screen's edits would go to the new one.
    CommitEdits();
    const int line = m_screenList.GetCurSel();
    // The list reports -1 when no line is selected; the former screen then stays.
    if (line >= 0) {
        illustration.selectedScreen = line;
        ShowScreen(line);
    }
    illustration.Repaint();
}

void CScreenWallSetDlg::OnAngleSelected()
{
    CommitEdits();
}

void CScreenWallSetDlg::OnRadio(UINT id)
{
    if (id == 1332) {
        mode = 0;
        UpdateModeControls();
    } else if (id == 1333) {
        EnterComplexMode();
    } else {
        // Radio 1334 serves modes 2 and 3, so the mode keeps its value and only the controls are
        // refreshed.
        UpdateModeControls();
    }
    ShowScreen(illustration.selectedScreen);
}

// Pending edits are committed first, so the extent and every record below come from the final
// rectangles. Page and view get the layout before the view recalculates and repaints.
void CScreenWallSetDlg::OnApply()
{
    CommitEdits();
    const int count = static_cast<int>(screens.size());
    const CRect extent = page ? page->UpdateWallExtent(screens.data(), count, 0) : CRect();
    // Starting from the opening record carries over the fields the dialog does not change, such as
    // the timing.
    tagSpliceModel record = layout;
    record.columns = columns;
    record.rows = rows;
    record.alignLines1 = alignColumns;
    record.alignLines2 = alignRows;
    record.hGap = hGap;
    record.vGap = vGap;
    record.wallWidth = extent.Width();
    record.wallHeight = extent.Height();
    record.mode = mode;
    CWallViewHost* view = page ? page->GetView() : nullptr;
    if (page) {
        // The page's own layout is replaced only while the view still shows this wall, or when
        // there is no view. The view's per-wall record and the screens are updated either way.
        if (!view || view->GetCurWall() == wall)
            page->SetSpliceModel(record);
        if (view)
            view->SetSpliceModel(wall, record);
        page->ApplyScreenRectsOnWall(screens.data(), count, wall);
        if (mode == 3)
            page->ApplyScreenRotationsOnWall(rotations.data(), static_cast<int>(rotations.size()), wall);
    }
    if (view)
        view->RecalcLayout();
    SaveLastTrySettings();
    ::Sleep(100);
    if (view)
        view->InvalidateView();
}

void CScreenWallSetDlg::SaveLastTrySettings()
{
    CSysConfManager ini;
    ini.SetFilePath(LastSpliceModelPath(wall, L".ini"));
    const LPCWSTR section = L"LastSpliceModel";
    ini.SetInt(section, L"LastTryHorzScreenNumber", columns);
    ini.SetInt(section, L"LastTryVertScreenNumber", rows);
    ini.SetInt(section, L"LastTryHorzAligningLine", alignColumns);
    ini.SetInt(section, L"LastTryVertAligningLine", alignRows);
    ini.SetInt(section, L"LastTryMode", mode);
    // Only the current mode's keys are written; those of the other mode are not touched.
    if (mode == 0) {
        ini.SetInt(section, L"LastSimpleSetting.m_hSpace", hGap);
        ini.SetInt(section, L"LastSimpleSetting.m_vSpace", vGap);
    } else if (mode == 1) {
        // There is one edge more than there are columns, so 4 columns store 5.
        ini.SetInt(section, L"LastComplexSetting.m_horzblend.number", columns + 1);
        ini.SetString(section, L"LastComplexSetting.m_horzblend.value",
                      FormatEdgeText(columnEdges.data(), static_cast<int>(columnEdges.size())).c_str());
        ini.SetInt(section, L"LastComplexSetting.m_vertblend.number", rows + 1);
        ini.SetString(section, L"LastComplexSetting.m_vertblend.value",
                      FormatEdgeText(rowEdges.data(), static_cast<int>(rowEdges.size())).c_str());
    }
    // The record as it was when the dialog opened, the screens as they are now.
    const std::vector<uint8_t> bytes = EncodeLts(layout, screens.data(), static_cast<int>(screens.size()));
    CSysConfManager writer;
    // This name carries no wall number, so all walls share the file, unlike the ini above.
    writer.SetFilePath(GetConfigFolder() + L"LastTrySpliceModel.lts");
    writer.WriteFile(nullptr, bytes.data(), static_cast<int>(bytes.size()), FALSE);
}

void CScreenWallSetDlg::OnLButtonDown(UINT, CPoint point)
{
    // Every click on the dialog's surface takes the pending edits first.
    CommitEdits();
    illustration.Press(POINT{point.x, point.y});
    Default();
}

// Commits only the group the field belongs to, without waiting for a click or Apply.
void CScreenWallSetDlg::OnReturnInField(int id)
{
    if (id == 1316 || id == 1317)
        BuildSimpleLayout();
    else if (id == 1337 || id == 1338)
        CommitSelectedEdges();
    else if (id >= 1324 && id <= 1327)
        CommitScreen(illustration.selectedScreen);
}

void CScreenWallSetDlg::OnClose()
{
    // A modeless dialog has to be destroyed explicitly; ending it like a modal one would only hide
    // it.
    DestroyWindow();
}

// The last call the window gets. Unlocking and the callback need the members, so they come before
// the delete. The callback clears the view's pointer, which lets the dialog be opened again. The
// object must therefore come from new, and nobody may use it after the window is gone.
void CScreenWallSetDlg::PostNcDestroy()
{
    UnlockWallWindows();
    if (onDestroyed)
        onDestroyed();
    delete this;
}
