// CommonControls.cpp: registration of common-control classes on first use.
#include "platform/ui/CommonControls.h"

#include <commctrl.h>

#include <atomic>

// Keeps the bits of registered classes in one atomic mask, so a request already covered skips the
// system call, while a failed call leaves the mask unchanged.
BOOL AfxInitCommonControls(DWORD dwClasses)
{
    static std::atomic<DWORD> registered{0};
    if ((registered.load() & dwClasses) == dwClasses)
        return TRUE;
    INITCOMMONCONTROLSEX init = {sizeof(init), dwClasses};
    if (!::InitCommonControlsEx(&init))
        return FALSE;
    registered.fetch_or(dwClasses);
    return TRUE;
}
