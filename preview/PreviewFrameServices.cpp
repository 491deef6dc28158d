// PreviewFrameServices.cpp: the registered main-window services of the
// preview windows (see PreviewFrameServices.h).
#include "preview/PreviewFrameServices.h"

#include "preview/PreviewDlg.h"

#include <atomic>

namespace {
// Keeps one process-wide pointer to the registered services and answers with a built-in base
// object while that pointer is null, so callers get a usable object at any time.
CPreviewFrameServices g_baseServices;
std::atomic<CPreviewFrameServices*> g_services{nullptr};
} // namespace

CPreviewFrameServices* SetPreviewFrameServices(CPreviewFrameServices* services)
{
    CPreviewFrameServices* previous = g_services.exchange(services);
    return previous != nullptr ? previous : &g_baseServices;
}

CPreviewFrameServices& GetPreviewFrameServices()
{
    CPreviewFrameServices* services = g_services.load();
    return services != nullptr ? *services : g_baseServices;
}

void EndSignalShowDialog()
{
    // The handle is tested because a kept dialog object can exist without a window.
    if (CDlgSignalShow* dialog = GetPreviewFrameServices().GetSignalShow())
        if (dialog->m_hWnd != nullptr)
            dialog->EndDialog(0);
}
