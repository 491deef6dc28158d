// WndProperty.cpp: the window properties dialog (see WndProperty.h).
#include "wall/WndProperty.h"

#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/wall_dialogs_ids.h"
#include "wall/DrawWndPage.h"

#include <commctrl.h>

#include <climits>

IMPLEMENT_DYNAMIC(CWndProperty, CDialog)

BEGIN_MESSAGE_MAP(CWndProperty, CDialog)
    ON_LBN_SELCHANGE(1294, OnListSelected)
    ON_BN_CLICKED(1306, OnActivate)
    ON_BN_CLICKED(1349, OnLock)
    ON_BN_CLICKED(1402, OnCropClicked)
    ON_BN_CLICKED(1302, OnApply)
END_MESSAGE_MAP()

namespace {

CString Text(const char* key)
{
    return GetLanguageText("WndProperty", key);
}

HICON LoadSmallIcon(int id)
{
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

constexpr int kCropFields[4] = {1409, 1410, 1411, 1412};

} // namespace

CWndProperty::CWndProperty(CDrawWndPage* wallPage, const tagSpliceModel& wallLayout, CWnd* parent)
    : CDialog(IDD, parent), page(wallPage), layout(wallLayout), shownX(0), shownY(0), shownWidth(0), shownHeight(0)
{
}

int CWndProperty::CurWall() const
{
    CWallViewHost* view = page ? page->GetView() : nullptr;
    return view ? view->GetCurWall() : 0;
}

void CWndProperty::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_list.GetSafeHwnd()) {
        DDX_Control(pDX, 1294, m_list);
        for (int i = 0; i < 4; ++i)
            DDX_Control(pDX, 1290 + i, m_fields[i]);
    }
    DDX_Text(pDX, 1290, shownX);
    DDX_Text(pDX, 1291, shownY);
    DDX_Text(pDX, 1292, shownWidth);
    DDX_Text(pDX, 1293, shownHeight);
}

BOOL CWndProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = LoadSmallIcon(128))
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    for (int id : {1298, 1299, 1300, 1301})
        ::SendDlgItemMessageW(m_hWnd, id, UDM_SETRANGE32, static_cast<WPARAM>(-65535), 65535);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    for (int id : {IDI_WINDOW_UNLOCKED, IDI_WINDOW_LOCKED})
        if (HICON icon = LoadSmallIcon(id))
            m_images.Add(icon);
    FillWindowList();
    CString background;
    background.Format(L"%s\n%s<%4d * %d = %4d>\n%s<%4d * %d = %4d> \n%s", static_cast<LPCWSTR>(Text("strBkgInfo1")),
                      static_cast<LPCWSTR>(Text("strBkgInfo4")), layout.timing.hActive, layout.columns,
                      layout.wallWidth, static_cast<LPCWSTR>(Text("strBkgInfo2")), layout.timing.vActive, layout.rows,
                      layout.wallHeight, static_cast<LPCWSTR>(Text("strBkgInfo3")));
    ::SetDlgItemTextW(m_hWnd, 1304, background);
    if (CDrawWndObj* window = WindowOfLine(m_list.GetCurSel()))
        ShowCrop(window, false);
    return TRUE;
}

CDrawWndObj* CWndProperty::WindowOfLine(int line) const
{
    return page && line >= 0 ? page->GetWindowAt(line, CurWall()) : nullptr;
}

CString CWndProperty::LineText(int index, CDrawWndObj* window) const
{
    CString line;
    line.Format(L"%2d - [%d.%s]", index + 1, window->GetId(), window->GetName());
    if (window->IsLocked())
        line += Text("strLocked");
    return line;
}

void CWndProperty::FillWindowList()
{
    if (!page)
        return;
    m_list.ResetContent();
    const int count = page->GetWindowCount(CurWall());
    if (count > 0) {
        m_list.m_pImageList = &m_images;
        int selected = 0;
        for (int i = 0; i < count; ++i) {
            CDrawWndObj* window = WindowOfLine(i);
            const int line = m_list.AddString(LineText(i, window));
            m_list.SetItemData(line, window->IsLocked() ? 1 : 0);
            if (window->IsSelected())
                selected = i;
        }
        m_list.SetCurSel(selected);
        ShowWindowProps(selected);
        return;
    }
    m_list.SetCurSel(m_list.AddString(Text("strEmpty")));
    ::SetDlgItemTextW(m_hWnd, 1289, Text("strEmpty"));
    ::SendDlgItemMessageW(m_hWnd, 1289, EM_SETSEL, 0, -1);
    UpdateLockControls(false);
    EnableWindowControls(false);
}

void CWndProperty::ShowWindowProps(int line)
{
    CDrawWndObj* window = WindowOfLine(line);
    if (!window)
        return;
    ::SetDlgItemTextW(m_hWnd, 1289, window->GetName());
    UpdateLockControls(!window->IsLocked());
    ShowRect(window);
}

void CWndProperty::ShowRect(CDrawWndObj* window)
{
    const CRect r = window->GetRect();
    shownX = r.left;
    shownY = r.top;
    shownWidth = r.Width();
    shownHeight = r.Height();
    UpdateData(FALSE);
}

bool CWndProperty::EdgesFit() const
{
    // The edges go to the processor and into the model as ints: x + width
    // and y + height past what an int holds would wrap into a rectangle
    // nobody typed. Any other place, on the wall or off it, is the
    // operator's to choose.
    const long long right = static_cast<long long>(shownX) + shownWidth;
    const long long bottom = static_cast<long long>(shownY) + shownHeight;
    return right >= INT_MIN && right <= INT_MAX && bottom >= INT_MIN && bottom <= INT_MAX;
}

void CWndProperty::ShowCrop(CDrawWndObj* window, bool alwaysShow)
{
    const bool cropped = window->crop[0] || window->crop[1] || window->crop[2] || window->crop[3];
    ::CheckDlgButton(m_hWnd, 1402, cropped ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i) {
        ::EnableWindow(::GetDlgItem(m_hWnd, kCropFields[i]), cropped ? TRUE : FALSE);
        if (cropped || alwaysShow)
            ::SetDlgItemInt(m_hWnd, kCropFields[i], static_cast<UINT>(window->crop[i]), TRUE);
    }
}

void CWndProperty::UpdateLockControls(bool enable)
{
    for (int id = 1290; id <= 1293; ++id)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
    ::SetDlgItemTextW(m_hWnd, 1349, Text(enable ? "strText1" : "strText2"));
}

void CWndProperty::EnableWindowControls(bool enable)
{
    for (int id : {1289, 1349, 1302, 1306})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CWndProperty::ReplaceLine(int line)
{
    CDrawWndObj* window = WindowOfLine(line);
    if (!window)
        return;
    m_list.DeleteString(static_cast<UINT>(line));
    m_list.InsertString(line, LineText(line, window));
    m_list.SetItemData(line, window->IsLocked() ? 1 : 0);
    m_list.SetCurSel(line);
}

void CWndProperty::OnListSelected()
{
    const int line = m_list.GetCurSel();
    ShowWindowProps(line);
    if (CDrawWndObj* window = WindowOfLine(line))
        ShowCrop(window, true);
}

void CWndProperty::OnActivate()
{
    if (CDrawWndObj* window = WindowOfLine(m_list.GetCurSel()))
        page->SelectWindow(window);
}

void CWndProperty::OnLock()
{
    const int line = m_list.GetCurSel();
    CDrawWndObj* window = WindowOfLine(line);
    if (!window)
        return;
    window->SetLocked(!window->IsLocked());
    ReplaceLine(line);
    UpdateLockControls(!window->IsLocked());
    page->Redraw(0);
}

void CWndProperty::OnCropClicked()
{
    const bool checked = ::IsDlgButtonChecked(m_hWnd, 1402) == BST_CHECKED;
    for (int id : kCropFields)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), checked ? TRUE : FALSE);
    if (checked)
        return;
    const int line = m_list.GetCurSel();
    CDrawWndObj* window = WindowOfLine(line);
    if (!window)
        return;
    // The send may run a message loop (a box of the link), and a rebuild in
    // it delete the window: the cut is cleared on the window of its id.
    const CWindowRef held(window);
    const bool written =
        GetWallCommandSet()->WriteWindowProperties(CCommunicateCore::kConnectAddress, 1, window->GetId(), CurWall(),
                                                   static_cast<UINT>(window->GetSource()), 0, 0, 0, 0) == 0;
    window = held.Find();
    if (written && window) {
        for (int i = 0; i < 4; ++i) {
            window->crop[i] = 0;
            ::SetDlgItemInt(m_hWnd, kCropFields[i], 0, TRUE);
        }
    }
    if (window != held.Get())
        ShowWallAgain(held, line);
}

void CWndProperty::OnOK()
{
    OnApply();
}

BOOL CWndProperty::PreTranslateMessage(MSG* pMsg)
{
    // Enter applies wherever the focus is, and never closes the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, 1302)))
            OnApply();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CWndProperty::OnApply()
{
    const int line = m_list.GetCurSel();
    CDrawWndObj* window = WindowOfLine(line);
    if (!window)
        return;
    // A box or a send below runs a message loop, in which a rebuild of the
    // wall may delete the window: after each the window is found again by
    // its id (a rebuild's new object of that id takes what follows), and
    // Apply ends there when the wall has no such window now.
    const CWindowRef held(window);
    UpdateData(TRUE);
    CString name;
    const int length = ::GetWindowTextLengthW(::GetDlgItem(m_hWnd, 1289));
    ::GetDlgItemTextW(m_hWnd, 1289, name.GetBuffer(length + 1), length + 1);
    name.ReleaseBuffer();
    if (!window->CheckMinSize(CRect(0, 0, shownWidth, shownHeight)))
        return;
    const int wall = CurWall();
    // A rectangle whose edges an int cannot carry stays unsent, as an
    // overload does; the name is taken all the same.
    bool accepted = EdgesFit();
    if (!accepted) {
        AfxMessageBox(Text("strMessBox1"), MB_OK);
        if (!(window = held.Find())) {
            ShowWallAgain(held, line);
            return;
        }
        ShowRect(window);
    }
    const CRect old = window->GetRect();
    if (accepted) {
        page->UpdateLoad(window, 1, wall);
        window->SetWallRect(CRect(shownX, shownY, shownX + shownWidth, shownY + shownHeight));
        accepted = !page->CheckOutputLoad(window, wall);
        if (!accepted)
            window->SetWallRect(old);
        page->UpdateLoad(window, 0, wall);
    }
    // Refused, the processor keeps the old rectangle; so do the model and the
    // dialog. The cut is the window's own setting and follows all the same.
    if (accepted) {
        SendOrUndo(window, &CDrawWndObj::SendSize, [&] {
            window->TakeBack(old);
            ShowRect(window);
        });
        if (!(window = held.Find())) {
            ShowWallAgain(held, line);
            return;
        }
    }
    window->SetName(name);
    page->Redraw(0);
    ShowWallAgain(held, line);
    if (!accepted || ::IsDlgButtonChecked(m_hWnd, 1402) != BST_CHECKED)
        return;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        BOOL ok = FALSE;
        values[i] = static_cast<int>(::GetDlgItemInt(m_hWnd, kCropFields[i], &ok, TRUE));
    }
    const bool written =
        GetWallCommandSet()->WriteWindowProperties(CCommunicateCore::kConnectAddress, 1, window->GetId(), wall,
                                                   static_cast<UINT>(window->GetSource()), values[0], values[1],
                                                   values[2], values[3]) == 0;
    window = held.Find();
    if (written && window)
        for (int i = 0; i < 4; ++i)
            window->crop[i] = values[i];
    ShowWallAgain(held, line);
}

void CWndProperty::ShowWallAgain(const CWindowRef& held, int line)
{
    CDrawWndObj* window = held.Find();
    if (window && window == held.Get()) {
        ReplaceLine(line);
        return;
    }
    // The wall was rebuilt: its lines are made again from the wall as it
    // is now, the held window's (if its id is still there) selected.
    FillWindowList();
    for (int i = 0; window && i < page->GetWindowCount(CurWall()); ++i) {
        if (WindowOfLine(i) == window) {
            m_list.SetCurSel(i);
            ShowWindowProps(i);
            ShowCrop(window, true);
        }
    }
}
