// KitButtonIcon.cpp: the icon operations of CKitButton. The toolkit's image
// manager is not built yet, so a button takes no icon: every setter answers
// FALSE and the button draws caption only.
#include "toolkit/controls/KitButton.h"

CSize CKitButton::GetImageSize()
{
    return CSize(0, 0);
}

void CKitButton::DrawImage(CDC*, CRect)
{
}

BOOL CKitButton::SetIcon(CSize, HICON, HICON, BOOL)
{
    return FALSE;
}

BOOL CKitButton::SetIcon(CSize, UINT, UINT, BOOL)
{
    return FALSE;
}

BOOL CKitButton::SetIcon(CSize, LPCTSTR, LPCTSTR, BOOL)
{
    return FALSE;
}

BOOL CKitButton::SetBitmap(CSize, UINT, BOOL)
{
    return FALSE;
}

BOOL CKitButton::SetIconObject(CKitImageManagerIcon* pIcon, BOOL bRedraw)
{
    m_pIcon = pIcon;
    if (bRedraw && ::IsWindow(m_hWnd))
        Invalidate(FALSE);
    return TRUE;
}
