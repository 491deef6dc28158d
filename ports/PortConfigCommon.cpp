// PortConfigCommon.cpp: the parts the two port configuration dialogs share.
#include "ports/PortConfigCommon.h"

#include "res/port_config_ids.h"

#include <commctrl.h>

namespace portconfig {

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

void UpdateTimingControls(CDialog& dialog, CResolutionManager& timings, int index)
{
    LPCWSTR text = timings.GetTimingText(index);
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

void SetSliderRange(CDialog& dialog, int count, int position)
{
    HWND slider = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_PORT_TIMING_SLIDER);
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, count > 0 ? count - 1 : 0));
    ::SendMessageW(slider, TBM_SETTIC, 0, 1);
    ::SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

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
