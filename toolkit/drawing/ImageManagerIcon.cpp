// ImageManagerIcon.cpp: icons with their state images, the generated
// disabled, faded and shadow images, icon drawing, icon sets and image-list
// entries (see ImageManager.h).
#include "toolkit/drawing/ImageManager.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/DC.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/PixelMath.h"

namespace {

// Applies a colour change to every opaque pixel of an icon (mask bit 0) and
// rebuilds the icon in the image.
template <class F>
void RecolourIcon(CKitImageManagerImage& image, bool recolour, F change)
{
    // GetIconInfo hands back fresh copies of the colour and mask bitmaps, which belong to this
    // function, so from here on they have to be deleted whether or not the icon can be rebuilt.
    ICONINFO info = {};
    if (image.m_hIcon == nullptr || !::GetIconInfo(image.m_hIcon, &info))
        return;
    if (info.hbmColor != nullptr && recolour) {
        HDC dcColor = ::CreateCompatibleDC(nullptr);
        HDC dcMask = ::CreateCompatibleDC(nullptr);
        HGDIOBJ oldColor = ::SelectObject(dcColor, info.hbmColor);
        HGDIOBJ oldMask = ::SelectObject(dcMask, info.hbmMask);
        BITMAP bm = {};
        ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
        for (int y = 0; y < bm.bmHeight; ++y) {
            for (int x = 0; x < bm.bmWidth; ++x) {
                // The mask reads 0 (black) where the icon is opaque and white where it is
                // transparent, so transparent pixels keep their stored colour.
                if (::GetPixel(dcMask, x, y) == 0)
                    ::SetPixel(dcColor, x, y, change(::GetPixel(dcColor, x, y)));
            }
        }
        ::SelectObject(dcColor, oldColor);
        ::SelectObject(dcMask, oldMask);
        ::DeleteDC(dcColor);
        ::DeleteDC(dcMask);
    }
    // CreateIconIndirect copies both bitmaps, which must not be selected into a device context at
    // that moment, hence the clean-up above comes first.
    HICON hIcon = ::CreateIconIndirect(&info);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    if (hIcon != nullptr) {
        // SetIcon overwrites the recorded size with the extent of the new handle, so the size is
        // saved and put back. If no icon could be created, the image keeps its old one.
        CSize size(image.m_nWidth, image.m_nHeight);
        image.SetIcon(hIcon);
        image.m_nWidth = size.cx;
        image.m_nHeight = size.cy;
    }
}

// Runs a row operation over the premultiplied pixels of an alpha image.
template <class F>
void ChangeAlphaPixels(CKitImageManagerImage& image, F change)
{
    // GetBits can replace m_hBitmap by a premultiplied copy, so it has to run before GetObjectW
    // looks at the handle.
    LPBYTE bits = image.GetBits();
    BITMAP bm = {};
    if (bits == nullptr || ::GetObjectW(image.m_hBitmap, sizeof(bm), &bm) == 0)
        return;
    ::GdiFlush();
    change(reinterpret_cast<uint32_t*>(bits), static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
}

} // namespace

// ---------------------------------------------------------------------------
// CKitImageManagerIcon

CKitImageManagerIcon::CKitImageManagerIcon(UINT nID, int nWidth, int nHeight, CKitImageManagerIconSet* pIconSet)
    : m_bDrawComposited(FALSE), m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight), m_pIconSet(pIconSet),
      m_pImageList(nullptr)
{
    // Copy puts pixels into the manager's shared strips only when the target image knows a
    // manager; without an icon set the images keep standalone copies.
    CKitImageManager* pManager = pIconSet != nullptr ? pIconSet->GetManager() : nullptr;
    for (CKitImageManagerImage& image : m_images)
        image.m_pManager = pManager;
}

// The images get no manager here, because such an entry is drawn through the image list in
// DrawIconImageScaled, by its ID and not from its images.
CKitImageManagerIcon::CKitImageManagerIcon(UINT nID, int nWidth, int nHeight, CKitImageManagerImageList* pImageList)
    : m_bDrawComposited(FALSE), m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight), m_pIconSet(nullptr),
      m_pImageList(pImageList)
{
}

CKitImageManagerIcon::~CKitImageManagerIcon()
{
    Clear(TRUE);
}

CKitImageManager* CKitImageManagerIcon::GetManager() const
{
    return m_pIconSet != nullptr ? m_pIconSet->GetManager() : nullptr;
}

CKitImageManagerImage& CKitImageManagerIcon::GetHotIcon()
{
    return !m_images[imageHot].IsEmpty() ? m_images[imageHot] : m_images[imageNormal];
}

CKitImageManagerImage& CKitImageManagerIcon::GetCheckedIcon()
{
    return !m_images[imageChecked].IsEmpty() ? m_images[imageChecked] : GetHotIcon();
}

CKitImageManagerImage& CKitImageManagerIcon::GetPressedIcon()
{
    return !m_images[imagePressed].IsEmpty() ? m_images[imagePressed] : GetHotIcon();
}

CKitImageManagerImage& CKitImageManagerIcon::GetDisabledIcon(BOOL bCreate)
{
    // A supplied disabled image wins over the generated one. They have separate slots so that
    // ClearDerived can drop the generated image without losing the supplied one. With bCreate
    // false the result can be empty.
    if (!m_images[imageDisabled].IsEmpty())
        return m_images[imageDisabled];
    if (m_images[imageDisabledAuto].IsEmpty() && bCreate)
        CreateDisabledIcon();
    return m_images[imageDisabledAuto];
}

CKitImageManagerImage& CKitImageManagerIcon::GetFadedIcon()
{
    if (m_images[imageFaded].IsEmpty())
        CreateFadedIcon();
    return !m_images[imageFaded].IsEmpty() ? m_images[imageFaded] : m_images[imageNormal];
}

CKitImageManagerImage& CKitImageManagerIcon::GetShadowIcon()
{
    if (m_images[imageShadow].IsEmpty())
        CreateShadowIcon();
    return m_images[imageShadow];
}

CKitImageManagerImage& CKitImageManagerIcon::GetIconImageByState(int nState)
{
    switch (nState) {
    case kitImageDisabled:
        return GetDisabledIcon(TRUE);
    case kitImageHot:
        return GetHotIcon();
    case kitImageChecked:
        return GetCheckedIcon();
    case kitImagePressed:
        return GetPressedIcon();
    default:
        return m_images[imageNormal];
    }
}

BOOL CKitImageManagerIcon::HasDisabledIcon() const
{
    return !m_images[imageDisabled].IsEmpty() || !m_images[imageDisabledAuto].IsEmpty();
}

BOOL CKitImageManagerIcon::SetNormalIcon(CKitImageManagerImage& image)
{
    // Clear(TRUE) empties the state images from imageFaded upwards along with the normal one, so a
    // state image there has to be supplied after the normal image, not before.
    Clear(TRUE);
    m_images[imageNormal].Copy(image);
    CSize size = m_images[imageNormal].GetExtent();
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    // Generated images of the whole set are dropped, to be made afresh on next use. The map key of
    // this icon does not change, even when the new image has another width.
    if (m_pIconSet != nullptr)
        m_pIconSet->RefreshIcons();
    return TRUE;
}

BOOL CKitImageManagerIcon::SetHotIcon(CKitImageManagerImage& image)
{
    // The shadow is made from the hot image, so one generated earlier would show the old shape.
    ClearDerived();
    m_images[imageHot].Copy(image);
    return TRUE;
}

BOOL CKitImageManagerIcon::SetCheckedIcon(CKitImageManagerImage& image)
{
    ClearDerived();
    m_images[imageChecked].Copy(image);
    return TRUE;
}

BOOL CKitImageManagerIcon::SetPressedIcon(CKitImageManagerImage& image)
{
    ClearDerived();
    m_images[imagePressed].Copy(image);
    return TRUE;
}

BOOL CKitImageManagerIcon::SetDisabledIcon(CKitImageManagerImage& image)
{
    ClearDerived();
    m_images[imageDisabled].Copy(image);
    return TRUE;
}

void CKitImageManagerIcon::Clear(BOOL bIncludeNormal)
{
    for (int i = imageFaded; i < imageCount; ++i)
        m_images[i].Clear();
    if (bIncludeNormal)
        m_images[imageNormal].Clear();
}

void CKitImageManagerIcon::ClearDerived()
{
    m_images[imageFaded].Clear();
    m_images[imageShadow].Clear();
    m_images[imageDisabledAuto].Clear();
}

void CKitImageManagerIcon::CreateDisabledIcon(COLORREF clrLight, COLORREF clrDark)
{
    // A generated image is kept until ClearDerived or Clear, so a later call with other colours
    // has no effect before that.
    if (!m_images[imageDisabledAuto].IsEmpty())
        return;
    bool twoColour = clrLight != COLORREF(-1) && clrDark != COLORREF(-1);
    // The local copy has no manager, so Copy gives it pixels of its own, and changing them leaves
    // the shared strip and the normal image untouched. The last Copy may then place the result in
    // a strip.
    CKitImageManagerImage copy;
    copy.Copy(m_images[imageNormal]);
    if (copy.IsAlpha()) {
        ChangeAlphaPixels(copy, [&](uint32_t* p, size_t n) { kitpixel::DisableRow(p, n, twoColour, clrLight, clrDark); });
    } else {
        RecolourIcon(copy, true, [&](COLORREF c) {
            return kitpixel::DisabledColor(GetRValue(c), GetGValue(c), GetBValue(c), twoColour, clrLight, clrDark);
        });
    }
    m_images[imageDisabledAuto].Copy(copy);
}

void CKitImageManagerIcon::CreateFadedIcon()
{
    if (!m_images[imageNormal].m_bShareable)
        return;
    CKitImageManagerImage copy;
    copy.Copy(m_images[imageNormal]);
    if (copy.IsAlpha()) {
        ChangeAlphaPixels(copy, [](uint32_t* p, size_t n) { kitpixel::FadeRow(p, n); });
    } else {
        // On a low-colour display the icon is rebuilt with its colours unchanged, so the faded
        // image then looks like the normal one.
        bool recolour = !CKitColorManager::IsLowColor(nullptr);
        RecolourIcon(copy, recolour, [](COLORREF c) { return LightenColor(c, 0.3); });
    }
    m_images[imageFaded].Copy(copy);
}

void CKitImageManagerIcon::CreateShadowIcon()
{
    if (!m_images[imageNormal].m_bShareable)
        return;
    COLORREF base = CKitColorManager::Instance()->GetColor(KIT_COLOR_HIGHLIGHT);
    // Each channel is multiplied before it is divided, to stay in whole numbers: 200 gives 150 and
    // 255 gives 191.
    COLORREF shadow = RGB(GetRValue(base) * 3 / 4, GetGValue(base) * 3 / 4, GetBValue(base) * 3 / 4);
    CKitImageManagerImage copy;
    // The shape comes from the hot image, or the normal one if there is none, while the shareable
    // test above looks at the normal image alone.
    copy.Copy(GetHotIcon());
    if (copy.IsAlpha())
        ChangeAlphaPixels(copy, [shadow](uint32_t* p, size_t n) { kitpixel::ShadowRow(p, n, shadow); });
    else
        RecolourIcon(copy, true, [shadow](COLORREF) { return shadow; });
    m_images[imageShadow].Copy(copy);
}

void CKitImageManagerIcon::DrawIconImage(CDC* pDC, CPoint pt)
{
    DrawIconImageScaled(pDC, pt, m_images[imageNormal], CSize(0, 0));
}

void CKitImageManagerIcon::DrawIconImageSized(CDC* pDC, CPoint pt, CSize sz)
{
    DrawIconImageScaled(pDC, pt, m_images[imageNormal], sz);
}

void CKitImageManagerIcon::DrawIconImageScaled(CDC* pDC, CPoint pt, CKitImageManagerImage& image, CSize sz,
    COLORREF clrBK, COLORREF clrFG, UINT nStyle)
{
    // Zero means the icon's own width. A zero height then follows from the width in the icon's
    // proportions, rounded down: a 16 x 15 icon drawn 24 wide gets 24 * 15 / 16 = 22. The
    // zero-width test avoids a division by zero.
    if (sz.cx == 0)
        sz.cx = m_nWidth;
    if (sz.cy == 0)
        sz.cy = m_nWidth == 0 ? 0 : static_cast<int>(static_cast<UINT>(sz.cx) * static_cast<UINT>(m_nHeight)
                                                   / static_cast<UINT>(m_nWidth));
    // For an image-list entry the image argument is ignored; the colours and nStyle have an effect
    // on this path alone.
    if (m_pImageList != nullptr) {
        m_pImageList->Draw(pDC, pt, this, sz, clrBK, clrFG, nStyle);
        return;
    }
    image.Draw(pDC, pt.x, pt.y, sz.cx, sz.cy, m_bDrawComposited);
}

void CKitImageManagerIcon::DrawMono(CDC* pDC, CPoint pt, CKitImageManagerImage& image, CSize sz, COLORREF clr)
{
    if (image.IsAlpha())
        return;
    if (sz.cx == 0)
        sz.cx = m_nWidth;
    if (sz.cy == 0 && m_nWidth != 0)
        sz.cy = static_cast<int>(static_cast<UINT>(sz.cx) * static_cast<UINT>(m_nHeight) / static_cast<UINT>(m_nWidth));
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), sz.cx, sz.cy);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
    HGDIOBJ old = ::SelectObject(dc.m_hDC, hBitmap);
    // White is laid down first so that pixels the icon leaves transparent have a defined ground
    // when DSS_MONO reduces the bitmap to one colour drawn with the brush.
    dc.FillSolidRect(0, 0, sz.cx, sz.cy, RGB(255, 255, 255));
    DrawIconImageScaled(&dc, CPoint(0, 0), image, sz);
    ::SelectObject(dc.m_hDC, old);
    HBRUSH brush = ::CreateSolidBrush(clr);
    ::DrawStateW(pDC->GetSafeHdc(), brush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, sz.cx, sz.cy,
        DST_BITMAP | DSS_MONO);
    ::DeleteObject(brush);
    ::DeleteObject(hBitmap);
}

// ---------------------------------------------------------------------------
// CKitImageManagerIconSet

CKitImageManagerIconSet::CKitImageManagerIconSet(UINT nID, CKitImageManager* pManager) : m_nID(nID), m_pManager(pManager)
{
}

CKitImageManagerIconSet::~CKitImageManagerIconSet()
{
    RemoveAll();
}

std::vector<CKitImageManagerIcon*> CKitImageManagerIconSet::GetIcons() const
{
    // Bucket (width / 16) mod 17, newest first inside a bucket.
    std::vector<UINT> widths(m_arrOrder.rbegin(), m_arrOrder.rend());
    // Widths 16, 32 and 24 added in that order come out as 24, 16, 32: 24 and 16 share bucket 1
    // and the newer one leads. A width of 272 falls into bucket 0 and would precede them. GetIcon
    // settles ties by this order.
    std::stable_sort(widths.begin(), widths.end(), [](UINT a, UINT b) { return (a / 16) % 17 < (b / 16) % 17; });
    std::vector<CKitImageManagerIcon*> icons;
    for (UINT width : widths)
        icons.push_back(m_mapIcons.at(width));
    return icons;
}

CKitImageManagerIcon* CKitImageManagerIconSet::GetIcon(UINT nWidth, BOOL bNearest)
{
    if (m_mapIcons.empty())
        return nullptr;
    std::vector<CKitImageManagerIcon*> icons = GetIcons();
    // 0 asks for the narrowest icon and 1 for the widest, so neither can be looked up as a real
    // width. The strict comparisons keep the first icon in GetIcons order among equals.
    if (nWidth == 0 || nWidth == 1) {
        CKitImageManagerIcon* pBest = nullptr;
        for (CKitImageManagerIcon* pIcon : icons) {
            if (pBest == nullptr || (nWidth == 0 ? pIcon->GetWidth() < pBest->GetWidth()
                                                 : pIcon->GetWidth() > pBest->GetWidth()))
                pBest = pIcon;
        }
        return pBest;
    }
    auto it = m_mapIcons.find(nWidth);
    if (it != m_mapIcons.end())
        return it->second;
    if (!bNearest)
        return nullptr;
    CKitImageManagerIcon* pBest = nullptr;
    int bestDistance = 0;
    // Distance is measured to the icon's current width, which SetNormalIcon may have moved away
    // from its key. On a tie the earlier icon stays: with 16 and 32 present, 24 gives 16, as its
    // bucket comes first.
    for (CKitImageManagerIcon* pIcon : icons) {
        int distance = std::abs(pIcon->GetWidth() - static_cast<int>(nWidth));
        if (pBest == nullptr || distance < bestDistance) {
            pBest = pIcon;
            bestDistance = distance;
        }
    }
    return pBest;
}

void CKitImageManagerIconSet::SetIcon(UINT nWidth, CKitImageManagerIcon* pIcon)
{
    auto it = m_mapIcons.find(nWidth);
    if (it != m_mapIcons.end()) {
        // The set takes over the caller's reference to pIcon and gives up the one to the icon
        // replaced. The width keeps its old place in m_arrOrder, so no duplicate entry arises.
        it->second->InternalRelease();
        it->second = pIcon;
        return;
    }
    m_mapIcons[nWidth] = pIcon;
    m_arrOrder.push_back(nWidth);
}

CKitImageManagerIcon* CKitImageManagerIconSet::GetOrCreateIcon(UINT nWidth)
{
    auto it = m_mapIcons.find(nWidth);
    if (it != m_mapIcons.end())
        return it->second;
    CKitImageManagerIcon* pIcon = new CKitImageManagerIcon(m_nID, static_cast<int>(nWidth), 15, this);
    SetIcon(nWidth, pIcon);
    return pIcon;
}

void CKitImageManagerIconSet::SetNormalIcon(CKitImageManagerImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetNormalIcon(image);
}

void CKitImageManagerIconSet::SetDisabledIcon(CKitImageManagerImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetDisabledIcon(image);
}

void CKitImageManagerIconSet::SetHotIcon(CKitImageManagerImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetHotIcon(image);
}

void CKitImageManagerIconSet::SetCheckedIcon(CKitImageManagerImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetCheckedIcon(image);
}

void CKitImageManagerIconSet::SetPressedIcon(CKitImageManagerImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetPressedIcon(image);
}

void CKitImageManagerIconSet::RefreshIcons()
{
    for (auto& [width, pIcon] : m_mapIcons)
        pIcon->ClearDerived();
}

void CKitImageManagerIconSet::RemoveAll()
{
    for (auto& [width, pIcon] : m_mapIcons) {
        // Images are emptied before the reference goes, so an icon still held elsewhere gives its
        // strip cells back now.
        pIcon->Clear(TRUE);
        pIcon->InternalRelease();
    }
    m_mapIcons.clear();
    m_arrOrder.clear();
}

// ---------------------------------------------------------------------------
// CKitImageManagerImageList

CKitImageManagerImageList::CKitImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroyImageList)
    : m_hImageList(hImageList), m_bDestroyImageList(bDestroyImageList), m_nBaseCommand(nBaseCommand)
{
}

CKitImageManagerImageList::~CKitImageManagerImageList()
{
    // The entries go first, since they draw through this list; the handle is destroyed only if the
    // constructor was told to do so.
    RemoveAll();
    if (m_bDestroyImageList && m_hImageList != nullptr)
        ::ImageList_Destroy(m_hImageList);
}

BOOL CKitImageManagerImageList::ContainsId(UINT nID) const
{
    return nID >= m_nBaseCommand && nID < m_nBaseCommand + static_cast<UINT>(::ImageList_GetImageCount(m_hImageList));
}

CSize CKitImageManagerImageList::GetIconSize() const
{
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
    return CSize(cx, cy);
}

CKitImageManagerIcon* CKitImageManagerImageList::GetIcon(UINT nID)
{
    // Entries are made on first request and kept, one per ID. The ID is not compared with the
    // list's range here; ContainsId does that.
    auto it = m_mapIcons.find(nID);
    if (it != m_mapIcons.end())
        return it->second;
    CSize size = GetIconSize();
    CKitImageManagerIcon* pIcon = new CKitImageManagerIcon(nID, size.cx, size.cy, this);
    m_mapIcons[nID] = pIcon;
    return pIcon;
}

void CKitImageManagerImageList::RemoveAll()
{
    for (auto& [id, pIcon] : m_mapIcons)
        pIcon->InternalRelease();
    m_mapIcons.clear();
}

// The image index is the ID less the base command, so 103 with base 100 draws image 3.
// DrawIconImageScaled has already replaced zeros in sz.
void CKitImageManagerImageList::Draw(CDC* pDC, CPoint pt, CKitImageManagerIcon* pIcon, CSize sz, COLORREF clrBK,
    COLORREF clrFG, UINT nStyle)
{
    ::ImageList_DrawEx(m_hImageList, static_cast<int>(pIcon->GetID() - m_nBaseCommand), pDC->GetSafeHdc(), pt.x,
        pt.y, sz.cx, sz.cy, clrBK, clrFG, nStyle | ILD_TRANSPARENT);
}
