// KitButtonIcon.cpp: the icon operations of CKitButton, over the toolkit's
// image-manager icons.
#include "toolkit/controls/KitButton.h"

#include "platform/core/Resources.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

// Gives a button its icon and draws the image that fits its state. The SetIcon overloads and
// SetBitmap turn resources, handles or bitmaps into images and meet in the overload that takes two
// images, which builds the icon and passes its reference to SetIconObject. A source that fails to
// load returns FALSE before that point, so the present icon stays.
CSize CKitButton::GetImageSize()
{
    return m_pIcon != nullptr ? CSize(m_pIcon->GetWidth(), m_pIcon->GetHeight()) : CSize(0, 0);
}

void CKitButton::DrawImage(CDC* pDC, CRect rc)
{
    if (m_pIcon == nullptr)
        return;
    CKitImageManagerImage* image = &m_pIcon->GetNormalIcon();
    // Disabled wins over everything else; after it come checked, pressed and hot, in that order. A
    // third-state check box also takes the checked image, as its check value is not zero.
    if (!IsWindowEnabled())
        image = &m_pIcon->GetDisabledIcon(TRUE);
    else if (IsHighlighted() || GetChecked() || IsPushed())
        image = GetChecked() ? &m_pIcon->GetCheckedIcon()
            : IsPushed() ? &m_pIcon->GetPressedIcon() : &m_pIcon->GetHotIcon();
    m_pIcon->DrawIconImageScaled(pDC, rc.TopLeft(), *image, rc.Size());
}

BOOL CKitButton::SetIconObject(CKitImageManagerIcon* pIcon, BOOL bRedraw)
{
    if (m_pIcon != nullptr)
        m_pIcon->InternalRelease();
    m_pIcon = pIcon;
    if (bRedraw && ::IsWindow(m_hWnd))
        Invalidate(FALSE);
    return TRUE;
}

BOOL CKitButton::SetIcon(CSize size, CKitImageManagerImage& imageNormal, CKitImageManagerImage& imageHot,
    BOOL bRedraw)
{
    if (imageNormal.IsEmpty())
        return FALSE;
    // One zero side replaces both: 32 by 0 with a 16 by 16 image gives 16 by 16.
    if (size.cx == 0 || size.cy == 0)
        size = imageNormal.GetExtent();
    CKitImageManagerIcon* icon = new CKitImageManagerIcon(0, size.cx, size.cy);
    icon->SetNormalIcon(imageNormal);
    if (!imageHot.IsEmpty())
        icon->SetHotIcon(imageHot);
    return SetIconObject(icon, bRedraw);
}

// The button takes the handles over: the icon keeps copies and the handles
// given are destroyed.
BOOL CKitButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw)
{
    BOOL result = FALSE;
    {
        // The inner block ends the images' lifetime before the handles they were made from are
        // destroyed.
        CKitImageManagerImage normal(hIcon, FALSE);
        CKitImageManagerImage hot(hIconHot, FALSE);
        result = SetIcon(size, normal, hot, bRedraw);
    }
    if (hIcon != nullptr)
        ::DestroyIcon(hIcon);
    if (hIconHot != nullptr)
        ::DestroyIcon(hIconHot);
    return result;
}

BOOL CKitButton::SetIcon(CSize size, LPCTSTR lpszID, LPCTSTR lpszHotID, BOOL bRedraw)
{
    CKitImageManagerImage normal, hot;
    if (!normal.LoadIcon(lpszID, size.cx, size.cy))
        return FALSE;
    // A hot icon that was asked for but cannot be loaded fails the whole call.
    if (lpszHotID != nullptr && !hot.LoadIcon(lpszHotID, size.cx, size.cy))
        return FALSE;
    return SetIcon(size, normal, hot, bRedraw);
}

BOOL CKitButton::SetIcon(CSize size, UINT nID, UINT nHotID, BOOL bRedraw)
{
    // Hot id 0 means no hot icon.
    return SetIcon(size, MAKEINTRESOURCEW(nID), nHotID != 0 ? MAKEINTRESOURCEW(nHotID) : nullptr, bRedraw);
}

BOOL CKitButton::SetBitmap(CSize size, UINT nID, BOOL bRedraw)
{
    BOOL alpha = FALSE;
    HBITMAP bitmap = CKitImageManager::LoadBitmapFromResource(MAKEINTRESOURCEW(nID), &alpha);
    if (bitmap == nullptr)
        return FALSE;
    if (!alpha) {
        // Without alpha the bitmap becomes an icon, and SetIcon destroys that handle.
        HICON icon = CTransparentBitmap(bitmap).ConvertToIcon();
        ::DeleteObject(bitmap);
        return icon != nullptr && SetIcon(size, icon, nullptr, bRedraw);
    }
    BOOL result = FALSE;
    {
        CKitImageManagerImage normal(bitmap), none;
        result = SetIcon(size, normal, none, bRedraw);
    }
    ::DeleteObject(bitmap);
    return result;
}
