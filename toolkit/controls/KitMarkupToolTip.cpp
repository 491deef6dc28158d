// KitMarkupToolTip.cpp: the tooltip context of a markup context, whose tips
// come from the markup tree; handed to the markup below (MarkupPlatform.h).
#include <windows.h>

#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupPlatform.h"

class CKitMarkupContext::CTooltipContext : public CKitToolTipContext {
public:
    explicit CTooltipContext(CKitMarkupContext* pContext) : m_pMarkupContext(pContext) { SetStyle(7); }
    INT_PTR ToolHitTest(CWnd*, CPoint point, TOOLINFO* pToolInfo) override
    {
        return m_pMarkupContext->OnToolHitTest({point.x, point.y}, pToolInfo);
    }

private:
    CKitMarkupContext* m_pMarkupContext;
};

namespace {

CKitMarkupContext::CTooltipContext* CreateTooltipContext(CKitMarkupContext* pContext)
{
    return new CKitMarkupContext::CTooltipContext(pContext);
}

void DestroyTooltipContext(CKitMarkupContext::CTooltipContext* pTooltipContext)
{
    pTooltipContext->InternalRelease();
}

void FilterTooltipMessage(CKitMarkupContext::CTooltipContext* pTooltipContext, HWND hWnd, unsigned message,
    uintptr_t wParam, intptr_t lParam)
{
    pTooltipContext->FilterMessage(CWnd::FromHandle(hWnd), message, static_cast<WPARAM>(wParam),
        static_cast<LPARAM>(lParam));
}

// Installed before any markup context is made: the toolkit library makes the
// linker keep this object (see toolkit/CMakeLists.txt) in every program.
struct MarkupTooltipInstaller {
    MarkupTooltipInstaller()
    {
        MarkupSetTooltipServices({&CreateTooltipContext, &DestroyTooltipContext, &FilterTooltipMessage});
    }
};
const MarkupTooltipInstaller g_markupTooltipInstaller;

} // namespace

extern "C" {
// Referenced by the link options of the toolkit library alone.
extern const int orvanta_keep_markup_tooltips;
const int orvanta_keep_markup_tooltips = 1;
}
