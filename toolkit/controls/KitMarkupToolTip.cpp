// KitMarkupToolTip.cpp: the tooltip context of a markup context, whose tips
// come from the markup tree; handed to the markup below (MarkupPlatform.h)
// by InstallMarkupToolTips (KitMarkupToolTip.h).
#include "toolkit/controls/KitMarkupToolTip.h"

#include <windows.h>

#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupPlatform.h"

// Connects the markup's tooltip needs to the toolkit's tooltip context through three functions
// that InstallMarkupToolTips registers. The markup creates a context bound to one markup context,
// passes window messages to it and destroys it; when a tool is looked up, the question goes back
// to that markup context.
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
    // Gives up a reference instead of deleting the object directly.
    pTooltipContext->InternalRelease();
}

void FilterTooltipMessage(CKitMarkupContext::CTooltipContext* pTooltipContext, HWND hWnd, unsigned message,
    uintptr_t wParam, intptr_t lParam)
{
    pTooltipContext->FilterMessage(CWnd::FromHandle(hWnd), message, static_cast<WPARAM>(wParam),
        static_cast<LPARAM>(lParam));
}

} // namespace

void InstallMarkupToolTips()
{
    // The braces fill the services by position: create, destroy, filter.
    MarkupSetTooltipServices({&CreateTooltipContext, &DestroyTooltipContext, &FilterTooltipMessage});
}
