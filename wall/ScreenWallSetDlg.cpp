// ScreenWallSetDlg.cpp: the screen wall settings dialog (see ScreenWallSetDlg.h).
#include "wall/ScreenWallSetDlg.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "ports/RedrawGuard.h"
#include "wall/DrawWndPage.h"
#include "wall/SpliceLayoutFile.h"
#include "wall/SpliceLayoutStore.h"

#include <commctrl.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScreenWallSetDlg, CDialog)

BEGIN_MESSAGE_MAP(CScreenWallSetDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_LBN_SELCHANGE(1323, OnScreenListSelected)
    ON_CBN_SELCHANGE(1478, OnAngleSelected)
    ON_CONTROL_RANGE(BN_CLICKED, 1332, 1334, OnRadio)
    ON_CONTROL_RANGE(EN_CHANGE, 1316, 1317, OnGapChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1324, 1327, OnScreenFieldChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1337, 1338, OnEdgeChange)
    ON_BN_CLICKED(1335, OnApply)
END_MESSAGE_MAP()

namespace {

void Enable(HWND dialog, std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        ::EnableWindow(::GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void Show(HWND dialog, std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        ::ShowWindow(::GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

int ReadInt(HWND dialog, int id)
{
    BOOL ok = FALSE;
    return static_cast<int>(::GetDlgItemInt(dialog, id, &ok, TRUE));
}

} // namespace

CScreenWallSetDlg::CScreenWallSetDlg(const tagSpliceModel& wallLayout, CDrawWndPage* wallPage, CWnd* parent)
    : CDialog(IDD, parent), layout(wallLayout), page(wallPage), wall(0), columns(wallLayout.columns),
      rows(wallLayout.rows), alignColumns(wallLayout.alignLines1), alignRows(wallLayout.alignLines2),
      mode(wallLayout.mode), hGap(0), vGap(0), shownX(0), shownY(0), shownWidth(0), shownHeight(0),
      shownColumnEdge(0), shownRowEdge(0), m_ready(0)
{
    m_pParentWnd = parent;
    CWallViewHost* view = page ? page->GetView() : nullptr;
    wall = view ? view->GetCurWall() : 0;
    const int count = std::max(columns * rows, 0);
    screens.assign(static_cast<size_t>(count), tagSpliceScreen{});
    if (mode == 3)
        rotations.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        CDrawScreenObj* screen = page ? page->GetScreenAt(i, wall) : nullptr;
        if (!screen)
            continue;
        const ScreenRect r = screen->GetRect();
        screens[static_cast<size_t>(i)] = {screen->GetScreenIndex(), screen->outputPort, r.X, r.Y,
                                           r.X + r.Width, r.Y + r.Height, 0};
        if (mode == 3)
            rotations[static_cast<size_t>(i)] = screen->rotation;
    }
    illustration.mode = mode;
    if (mode == 0)
        DeriveGaps(screens.data(), count, hGap, vGap);
}

void CScreenWallSetDlg::LockWallWindows()
{
    CWndArray* windows = page ? page->GetWindowArray(wall) : nullptr;
    for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i) {
        CDrawWndObj* window = windows->GetAt(i);
        if (!window->IsLocked())
            lockedByDialog.push_back(window->GetId());
        window->SetLocked(1);
    }
    if (CWallViewHost* view = page ? page->GetView() : nullptr)
        view->InvalidateView();
}

void CScreenWallSetDlg::UnlockWallWindows()
{
    // Windows the operator had locked before stay locked; windows closed
    // meanwhile are gone from the wall and not looked for.
    CWndArray* windows = page ? page->GetWindowArray(wall) : nullptr;
    for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i) {
        CDrawWndObj* window = windows->GetAt(i);
        if (std::find(lockedByDialog.begin(), lockedByDialog.end(), window->GetId()) != lockedByDialog.end())
            window->SetLocked(0);
    }
    lockedByDialog.clear();
    if (CWallViewHost* view = page ? page->GetView() : nullptr)
        view->InvalidateView();
}

void CScreenWallSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_screenList.GetSafeHwnd()) {
        DDX_Control(pDX, 1323, m_screenList);
        DDX_Control(pDX, 1316, m_gapEdits[0]);
        DDX_Control(pDX, 1317, m_gapEdits[1]);
        for (int i = 0; i < 4; ++i)
            DDX_Control(pDX, 1324 + i, m_screenEdits[i]);
    }
    DDX_Text(pDX, 1316, hGap);
    DDX_Text(pDX, 1317, vGap);
    DDX_Text(pDX, 1337, shownColumnEdge);
    DDX_Text(pDX, 1338, shownRowEdge);
    DDX_Text(pDX, 1324, shownX);
    DDX_Text(pDX, 1325, shownY);
    DDX_Text(pDX, 1326, shownWidth);
    DDX_Text(pDX, 1327, shownHeight);
}

void CScreenWallSetDlg::Exchange(BOOL save)
{
    const int ready = m_ready;
    m_ready = 0;
    UpdateData(save);
    m_ready = ready;
}

BOOL CScreenWallSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                      16, 16, LR_DEFAULTCOLOR)))
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CString title;
    title.Format(L"%s(%s%d)", static_cast<LPCWSTR>(GetLanguageText("ScreenWallSetDlg", "strTitle1")),
                 static_cast<LPCWSTR>(GetLanguageText("ScreenWallSetDlg", "strTitle3")), wall + 1);
    ::SetWindowTextW(m_hWnd, title);
    for (LPCWSTR angle : {L"90", L"180", L"270"})
        ::SendDlgItemMessageW(m_hWnd, 1478, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(angle));
    LoadLastTrySettings();
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (HICON icon = static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(369), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)))
        m_images.Add(icon);
    m_screenList.m_pImageList = &m_images;
    FillScreenList();
    const tagTiming& t = layout.timing;
    ::SendDlgItemMessageW(m_hWnd, 1318, UDM_SETRANGE32, static_cast<WPARAM>(-t.hActive), 65535);
    ::SendDlgItemMessageW(m_hWnd, 1319, UDM_SETRANGE32, static_cast<WPARAM>(-t.vActive), 65535);
    ::SendDlgItemMessageW(m_hWnd, 1339, UDM_SETRANGE32, 0, t.hActive);
    ::SendDlgItemMessageW(m_hWnd, 1340, UDM_SETRANGE32, 0, t.vActive);
    for (int id : {1328, 1329})
        ::SendDlgItemMessageW(m_hWnd, id, UDM_SETRANGE32, 0, 500000);
    for (int id : {1330, 1331})
        ::SendDlgItemMessageW(m_hWnd, id, UDM_SETRANGE32, 1, 500000);
    const int radio = mode == 0 ? 1332 : mode == 1 ? 1333 : 1334;
    for (int id : {1332, 1333, 1334}) {
        ::CheckDlgButton(m_hWnd, id, id == radio ? BST_CHECKED : BST_UNCHECKED);
        Enable(m_hWnd, {id}, id == radio);
    }
    if (mode == 1)
        EnterComplexMode();
    else
        UpdateModeControls();
    illustration.Attach(m_hWnd);
    illustration.SetGrid(columns, rows);
    illustration.preSelect = [this] { CommitEdits(); };
    illustration.screenSelected = [this](int index) {
        m_screenList.SetCurSel(index);
        illustration.selectedScreen = index;
        ShowScreen(index);
    };
    illustration.edgeShown = [this] {
        ShowEdge(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
    };
    illustration.InitScrollBars();
    ShowScreen(0);
    m_ready = 1;
    return TRUE;
}

void CScreenWallSetDlg::LoadLastTrySettings()
{
    if (mode == 1) {
        const SpliceEdges edges = ReadLastSpliceEdges(wall, columns, rows);
        columnEdges = edges.columns;
        rowEdges = edges.rows;
    }
    Exchange(FALSE);
}

void CScreenWallSetDlg::FillScreenList()
{
    CRedrawGuard guard(m_screenList.GetSafeHwnd());
    m_screenList.ResetContent();
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        CString line;
        line.Format(L"%s%d", static_cast<LPCWSTR>(GetLanguageText("SpliceSettingDlg", "strScreen")), i + 1);
        m_screenList.SetItemData(m_screenList.AddString(line), 0);
    }
    if (m_screenList.GetCount() > 0) {
        m_screenList.SetCurSel(0);
        illustration.selectedScreen = 0;
        ShowScreen(0);
    }
}

void CScreenWallSetDlg::UpdateModeControls()
{
    Enable(m_hWnd, {1324, 1325, 1326, 1327}, mode == 2 || mode == 3);
    Enable(m_hWnd, {1316, 1317}, mode == 0);
    Enable(m_hWnd, {1337, 1338}, mode == 1);
    Enable(m_hWnd, {1383}, mode == 3);
    ::SetDlgItemTextW(m_hWnd, 1334, GetLanguageText("ScreenWallSetDlg", mode == 3 ? "strRadio1" : "strRadio2"));
}

void CScreenWallSetDlg::EnterComplexMode()
{
    mode = 1;
    illustration.mode = 1;
    if (columnEdges.empty()) {
        columnEdges.assign(static_cast<size_t>(columns + 1), 0);
        illustration.selectedColumnEdge = 0;
    }
    if (rowEdges.empty()) {
        rowEdges.assign(static_cast<size_t>(rows + 1), 0);
        illustration.selectedRowEdge = -1;
    }
    UpdateModeControls();
    ShowEdge(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
}

void CScreenWallSetDlg::BuildSimpleLayout()
{
    if (screens.empty())
        return;
    BuildSimpleScreens(screens.data(), columns, rows, layout.timing.hActive, layout.timing.vActive, hGap, vGap);
}

void CScreenWallSetDlg::BuildComplexLayout()
{
    std::vector<int> ports;
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < static_cast<int>(screens.size()); ++i)
        ports.push_back(outputs->GetPortNumber(i));
    BuildComplexScreens(screens.data(), columns, rows, layout.timing.hActive, layout.timing.vActive, columnEdges,
                        rowEdges, ports);
}

void CScreenWallSetDlg::CommitComplexEdges(int c, int r)
{
    Exchange(TRUE);
    if (c >= 0 && c < static_cast<int>(columnEdges.size()))
        columnEdges[static_cast<size_t>(c)] = shownColumnEdge;
    if (r >= 0 && r < static_cast<int>(rowEdges.size()))
        rowEdges[static_cast<size_t>(r)] = shownRowEdge;
    BuildComplexLayout();
}

void CScreenWallSetDlg::CommitScreen(int index)
{
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return;
    tagSpliceScreen& s = screens[static_cast<size_t>(index)];
    s.left = shownX;
    s.top = shownY;
    s.right = shownX + shownWidth;
    s.bottom = shownY + shownHeight;
    if (mode != 3 || rotations.empty())
        return;
    if (::IsWindowVisible(::GetDlgItem(m_hWnd, 1383))) {
        rotations[static_cast<size_t>(index)] = ReadInt(m_hWnd, 1383);
    } else if (::IsWindowVisible(::GetDlgItem(m_hWnd, 1478))) {
        const int selected = static_cast<int>(::SendDlgItemMessageW(m_hWnd, 1478, CB_GETCURSEL, 0, 0));
        if (selected >= 0 && selected <= 2)
            rotations[static_cast<size_t>(index)] = 90 * (selected + 1);
    }
}

void CScreenWallSetDlg::CommitEdits()
{
    if (mode == 2 || mode == 3)
        CommitScreen(illustration.selectedScreen);
    else if (mode == 0)
        BuildSimpleLayout();
    else if (mode == 1)
        CommitComplexEdges(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
}

void CScreenWallSetDlg::ShowScreen(int index)
{
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return;
    const tagSpliceScreen& s = screens[static_cast<size_t>(index)];
    shownX = s.left;
    shownY = s.top;
    shownWidth = s.right - s.left;
    shownHeight = s.bottom - s.top;
    COutputManager* outputs = GetOutputManager();
    const int port = outputs->FindIndexByPortCode(static_cast<UINT>(s.outputPort));
    const int flags = port >= 0 ? outputs->GetOutputFunction(port) : 0;
    const bool list = (flags & 0x10) != 0, edit = !list && (flags & 0x08) != 0;
    Show(m_hWnd, {1478}, list);
    Show(m_hWnd, {1383}, edit);
    Enable(m_hWnd, {1383}, edit);
    if (!rotations.empty()) {
        const int angle = rotations[static_cast<size_t>(index)];
        if (edit)
            ::SetDlgItemInt(m_hWnd, 1383, static_cast<UINT>(angle), TRUE);
        else if (list && (angle == 90 || angle == 180 || angle == 270))
            ::SendDlgItemMessageW(m_hWnd, 1478, CB_SETCURSEL, static_cast<WPARAM>(angle / 90 - 1), 0);
    }
    Exchange(FALSE);
}

void CScreenWallSetDlg::ShowEdge(int c, int r)
{
    Enable(m_hWnd, {1337, 1339}, c > 0 && c <= columns - 1);
    Enable(m_hWnd, {1338, 1340}, r > 0 && r <= rows - 1);
    if (c >= 0 && c < static_cast<int>(columnEdges.size()))
        shownColumnEdge = columnEdges[static_cast<size_t>(c)];
    if (r >= 0 && r < static_cast<int>(rowEdges.size()))
        shownRowEdge = rowEdges[static_cast<size_t>(r)];
    Exchange(FALSE);
}

void CScreenWallSetDlg::OnGapChange(UINT)
{
    if (!m_ready)
        return;
    hGap = ReadInt(m_hWnd, 1316);
    vGap = ReadInt(m_hWnd, 1317);
}

void CScreenWallSetDlg::OnEdgeChange(UINT)
{
    if (!m_ready)
        return;
    shownColumnEdge = ReadInt(m_hWnd, 1337);
    shownRowEdge = ReadInt(m_hWnd, 1338);
}

void CScreenWallSetDlg::OnScreenFieldChange(UINT)
{
    if (m_ready)
        Exchange(TRUE);
}

void CScreenWallSetDlg::OnScreenListSelected()
{
    CommitEdits();
    const int line = m_screenList.GetCurSel();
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
        UpdateModeControls();
    }
    ShowScreen(illustration.selectedScreen);
}

void CScreenWallSetDlg::OnApply()
{
    CommitEdits();
    const int count = static_cast<int>(screens.size());
    const CRect extent = page ? page->UpdateWallExtent(screens.data(), count, 0) : CRect();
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
    if (mode == 0) {
        ini.SetInt(section, L"LastSimpleSetting.m_hSpace", hGap);
        ini.SetInt(section, L"LastSimpleSetting.m_vSpace", vGap);
    } else if (mode == 1) {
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
    writer.SetFilePath(GetConfigFolder() + L"LastTrySpliceModel.lts");
    writer.WriteFile(nullptr, bytes.data(), static_cast<int>(bytes.size()), FALSE);
}

void CScreenWallSetDlg::OnPaint()
{
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    illustration.Paint();
}

void CScreenWallSetDlg::OnLButtonDown(UINT, CPoint point)
{
    // Every click on the dialog's surface takes the pending edits first.
    CommitEdits();
    illustration.Press(POINT{point.x, point.y});
    Default();
}

void CScreenWallSetDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (HWND bar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr)
        illustration.Scroll(bar, static_cast<int>(nSBCode), static_cast<int>(nPos));
}

void CScreenWallSetDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (HWND bar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr)
        illustration.Scroll(bar, static_cast<int>(nSBCode), static_cast<int>(nPos));
}

BOOL CScreenWallSetDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_RETURN) {
            const int id = ::GetDlgCtrlID(::GetFocus());
            if (id == 1316 || id == 1317)
                BuildSimpleLayout();
            else if (id == 1337 || id == 1338)
                CommitComplexEdges(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
            else if (id >= 1324 && id <= 1327)
                CommitScreen(illustration.selectedScreen);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CScreenWallSetDlg::OnClose()
{
    DestroyWindow();
}

void CScreenWallSetDlg::PostNcDestroy()
{
    UnlockWallWindows();
    if (onDestroyed)
        onDestroyed();
    delete this;
}
