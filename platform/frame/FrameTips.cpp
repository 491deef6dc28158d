// FrameTips.cpp: area tips of frame parts, their tip control made when the
// pointer first comes.
#include "platform/frame/FrameTips.h"

#include <commctrl.h>

#include "platform/ui/ToolTipCtrl.h"

void AfxUseHoverTimeForTips(HWND hTip)
{
    if (hTip == nullptr)
        return;
    UINT hover = 400;
    ::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    ::SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hover, 0));
}

namespace {

// The areas a tip control shows, as one number kept on the control: the
// owners give their areas at every layout, mostly unchanged, and making the
// tools again (each subclassing its owner) cost a frame's start-up more than
// all its tips' other work.
const wchar_t kAreasProp[] = L"FrameAreaTips";

UINT_PTR AreasKey(HWND hOwner, const std::vector<CFrameAreaTip>& areas)
{
    UINT64 hash = 14695981039346656037ull;  // FNV-1a
    auto mix = [&hash](UINT64 value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(reinterpret_cast<UINT_PTR>(hOwner));
    for (const CFrameAreaTip& area : areas) {
        mix(UINT64(UINT32(area.rect.left)) | (UINT64(UINT32(area.rect.top)) << 32));
        mix(UINT64(UINT32(area.rect.right)) | (UINT64(UINT32(area.rect.bottom)) << 32));
        for (int i = 0; i < area.text.GetLength(); ++i)
            mix(area.text[i]);
        mix(0x10000);  // the end of a text
    }
    return UINT_PTR(hash) | 1;  // never the "no property" answer
}

}  // namespace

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
    const UINT_PTR key = AreasKey(hOwner, areas);
    if (reinterpret_cast<UINT_PTR>(::GetPropW(hTip, kAreasProp)) == key)
        return;  // the tools show these areas already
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
    ::SetPropW(hTip, kAreasProp, reinterpret_cast<HANDLE>(key));
}

void CFrameAreaTips::Set(HWND hOwner, const std::vector<CFrameAreaTip>& areas)
{
    if (m_bPointerCame)
        AfxSetAreaTips(hOwner, m_hTip, areas);
    else
        m_areas = areas;
}

void CFrameAreaTips::PointerCame(HWND hOwner, WPARAM wParam, LPARAM lParam)
{
    if (m_bPointerCame || hOwner == nullptr)
        return;
    m_bPointerCame = true;
    AfxSetAreaTips(hOwner, m_hTip, m_areas);
    m_areas = {};
    if (m_hTip == nullptr)
        return;
    // The tip control's hook on the owner came after this move.
    RelayAsCurrent(m_hTip, hOwner, WM_MOUSEMOVE, wParam, lParam);
}

void CFrameAreaTips::Forget()
{
    m_hTip = nullptr;
    m_bPointerCame = false;
    m_areas = {};
}
