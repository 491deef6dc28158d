// FrameTips.cpp: area tips of frame parts.
#include "platform/frame/FrameTips.h"

#include <commctrl.h>

void AfxUseHoverTimeForTips(HWND hTip)
{
    if (hTip == nullptr)
        return;
    UINT hover = 400;
    ::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    ::SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hover, 0));
}

void AfxSetAreaTips(HWND hOwner, HWND& hTip, const std::vector<CFrameAreaTip>& areas)
{
    if (hOwner == nullptr)
        return;
    if (hTip != nullptr && !::IsWindow(hTip))
        hTip = nullptr;
    if (hTip == nullptr) {
        hTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr, nullptr, nullptr);
        if (hTip == nullptr)
            return;
        AfxUseHoverTimeForTips(hTip);
    }
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = hOwner;
    while (::SendMessageW(hTip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info))) {
        ::SendMessageW(hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        info = {};
        info.cbSize = sizeof(info);
    }
    UINT_PTR id = 1;
    for (const CFrameAreaTip& area : areas) {
        if (area.text.IsEmpty() || ::IsRectEmpty(&area.rect))
            continue;
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hOwner;
        tool.uId = id++;
        tool.rect = area.rect;
        tool.lpszText = const_cast<LPWSTR>(area.text.GetString());
        ::SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}
