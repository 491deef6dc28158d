// ToolTipCtrl.cpp: CToolTipCtrl creation and the tool calls that fill a
// TOOLINFO.
#include "platform/ui/ToolTipCtrl.h"

#include "platform/core/Resources.h"
#include "platform/ui/CommonControls.h"

// Creates a tool-tip window and manages the tools registered in it. Calls that take a window and a
// tool id go through FillInToolInfo, except HitTest, so the same pWnd and nIDTool pair that added
// a tool finds it again later. The string-id forms load the text and pass it to the text forms.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
    // The window class must be registered before the window is created from it.
    AfxInitCommonControls(ICC_BAR_CLASSES);
    // Uses CWnd::CreateEx because CWnd::Create asserts against WS_POPUP and adds WS_CHILD.
    return CWnd::CreateEx(dwStyleEx | WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(),
        nullptr, nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool)
{
    // Clears whatever the caller had in the structure, so rectangle, text and further flags have
    // to be set after this call.
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    HWND hWnd = pWnd->GetSafeHwnd();
    if (nIDTool == 0) {
        // A button added with id 0 is stored as hwnd = its parent and uId = the button's handle. A
        // window without a parent stands in for its own. The parent is looked up on each call, so
        // it must be the same as when the tool was added.
        HWND hParent = ::GetParent(hWnd);
        ti.hwnd = hParent ? hParent : hWnd;
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    } else {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // The text is read from the string table now, in the UI language.
    WCHAR text[1024] = {};
    AfxLoadString(nIDText, text, 1024);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Without a rectangle ti.rect stays all zero, which suits a whole-window tool, as the control
    // ignores the rectangle there.
    if (lpRectTool != nullptr)
        ti.rect = *lpRectTool;
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // TTM_GETTEXT has no size; tips are limited to what the control keeps.
    WCHAR buffer[1024] = {};
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = buffer;
    SendMessage(TTM_GETTEXT, 1024, reinterpret_cast<LPARAM>(&ti));
    str = buffer;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* pToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Overwrites the caller's structure, so a text buffer set in it beforehand is lost.
    FillInToolInfo(*pToolInfo, pWnd, nIDTool);
    return BOOL(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(pToolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Unlike in AddTool, the rectangle is required here.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, TOOLINFO* pToolInfo) const
{
    TTHITTESTINFO hit = {};
    hit.hwnd = pWnd->GetSafeHwnd();
    // The point is in client coordinates of pWnd.
    hit.pt = pt;
    hit.ti.cbSize = sizeof(TOOLINFO);
    if (!SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))
        return FALSE;
    // The caller's structure is written on a hit only.
    if (pToolInfo)
        *pToolInfo = hit.ti;
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    WCHAR text[1024] = {};
    AfxLoadString(nIDText, text, 1024);
    UpdateTipText(text, pWnd, nIDTool);
}
