// ProgressCtrl.cpp: CProgressCtrl creation.
#include "platform/ui/ProgressCtrl.h"

#include "platform/ui/CommonControls.h"

// Creates the progress-bar window, asking for its window class first, since creation by an
// unregistered class name fails.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_PROGRESS_CLASS);
    return CWnd::Create(PROGRESS_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}
