// IPAddressCtrl.cpp: CIPAddressCtrl creation and reading the four fields,
// and the dots kept on the digits' line.
#include "platform/ui/IPAddressCtrl.h"

#include "platform/ui/CommonControls.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_INTERNET_CLASSES);
    return CWnd::Create(WC_IPADDRESSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
{
    DWORD address = 0;
    int filled = GetAddress(address);
    nField0 = BYTE(FIRST_IPADDRESS(address));
    nField1 = BYTE(SECOND_IPADDRESS(address));
    nField2 = BYTE(THIRD_IPADDRESS(address));
    nField3 = BYTE(FOURTH_IPADDRESS(address));
    return filled;
}

namespace {

constexpr UINT_PTR kDotsSubclassId = 0x49504454;  // "IPDT"

// The field's parts (its edits), left to right, in the field's coordinates.
std::vector<std::pair<RECT, HWND>> AddressParts(HWND field)
{
    std::vector<std::pair<RECT, HWND>> parts;
    for (HWND part = ::GetWindow(field, GW_CHILD); part; part = ::GetWindow(part, GW_HWNDNEXT)) {
        RECT rect;
        ::GetWindowRect(part, &rect);
        ::MapWindowPoints(nullptr, field, reinterpret_cast<POINT*>(&rect), 2);
        parts.emplace_back(rect, part);
    }
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
    return parts;
}

// Clears each gap between two parts and draws its dot with the top of the
// dot's line where the digits' line starts, so both share a base line.
void DrawLevelDots(HWND field)
{
    const std::vector<std::pair<RECT, HWND>> parts = AddressParts(field);
    if (parts.size() < 2)
        return;
    const bool enabled = ::IsWindowEnabled(field) != FALSE;
    HDC dc = ::GetDC(field);
    // The digits' font: the parts may not have taken the field's own.
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(parts[0].second, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const RECT& left = parts[i].first;
        RECT formatting = {};
        ::SendMessageW(parts[i].second, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
        RECT gap = {left.right, left.top, parts[i + 1].first.left, left.bottom};
        if (gap.right <= gap.left)
            continue;
        ::FillRect(dc, &gap, ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        RECT line = {gap.left, left.top + formatting.top, gap.right, left.top + formatting.top + metrics.tmHeight};
        ::DrawTextW(dc, L".", 1, &line, DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(field, dc);
}

LRESULT CALLBACK LevelDotsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hwnd, LevelDotsProc, kDotsSubclassId);
    const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT || message == WM_ENABLE)
        DrawLevelDots(hwnd);
    return result;
}

} // namespace

void KeepAddressDotsOnTextLine(HWND parent)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        ::GetClassNameW(child, className, 32);
        if (::lstrcmpiW(className, WC_IPADDRESSW) == 0) {
            ::SetWindowSubclass(child, LevelDotsProc, kDotsSubclassId, 0);
            ::InvalidateRect(child, nullptr, TRUE);
        }
    }
}
