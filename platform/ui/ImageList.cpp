// ImageList.cpp: CImageList, its handle map and the drag-image calls.
#include "platform/ui/ImageList.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DC.h"
#include "platform/ui/HandleMap.h"
#include "platform/ui/Wnd.h"

// Keeps an image list handle in an object that owns it, and keeps the maps that lead from a handle
// back to its object. The Create overloads end in Attach, which stores the handle and registers
// the object; Detach undoes both, and DeleteImageList destroys what Detach hands back. Attached
// objects are found in one map shared by all threads, while temporary wrappers belong to a
// per-thread map that DeleteTempMap empties. The drawing, editing and drag members hand their
// arguments to the matching ImageList_ function.
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// Sets the handle directly instead of calling Attach, so the wrapper is not registered as the
// permanent object of that handle.
CImageList* NewTemporaryImageList(HIMAGELIST hImageList)
{
    auto* p = new CImageList;
    p->m_hImageList = hImageList;
    return p;
}

void ReleaseTemporaryImageList(CImageList* p)
{
    // With the handle cleared, the destructor's DeleteImageList finds nothing to destroy, and the
    // borrowed list outlives its wrapper.
    p->m_hImageList = nullptr;
}

CSharedPermanentMap<CImageList, HIMAGELIST>& SharedImageListMap()
{
    // Never deleted: lists with static storage detach while the process ends.
    static auto* map = new CSharedPermanentMap<CImageList, HIMAGELIST>;
    return *map;
}

// One per thread: the map makes and releases temporaries with the two functions above, and is
// given the shared map for permanent objects.
struct ImageListMap : CNoTrackObject {
    CHandleMap<CImageList, HIMAGELIST> map{&NewTemporaryImageList, &ReleaseTemporaryImageList,
        &SharedImageListMap()};
};

CThreadLocal<ImageListMap> t_imageListMap;

// A null pointer gives a null bitmap handle, so a caller can leave out the mask.
HBITMAP BitmapOf(const CBitmap* pBitmap)
{
    return static_cast<HBITMAP>(pBitmap ? pBitmap->m_hObject : nullptr);
}

// The colour flag of an image list holding bitmaps of this depth.
UINT ColorFlagFor(int bitsPerPixel)
{
    // Depths round up to the next flag: 1 bit gives ILC_COLOR4, 5 bits give ILC_COLOR8, and above
    // 24 gives ILC_COLOR32.
    if (bitsPerPixel <= 4)
        return ILC_COLOR4;
    if (bitsPerPixel <= 8)
        return ILC_COLOR8;
    if (bitsPerPixel <= 16)
        return ILC_COLOR16;
    if (bitsPerPixel <= 24)
        return ILC_COLOR24;
    return ILC_COLOR32;
}

}  // namespace

CImageList::CImageList() : m_hImageList(nullptr)
{
    AfxInitCommonControls(ICC_WIN95_CLASSES);
}

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // Found in the UI language, kept as a DIB section so its depth (and the
    // alpha of a 32-bit strip) reaches the list.
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = AfxFindResource(lpszBitmapID, RT_BITMAP);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* info = loaded ? static_cast<const BITMAPINFO*>(::LockResource(loaded)) : nullptr;
    CBitmap strip;
    if (info == nullptr
        || !strip.Attach(AfxCreateBitmapFromPackedDIB(info, ::SizeofResource(module, found), TRUE)))
        return FALSE;
    BITMAP bm = {};
    strip.GetBitmap(&bm);
    // Rejects a zero cx before the division below, and a strip too narrow for even one image.
    if (cx <= 0 || bm.bmWidth < cx)
        return FALSE;
    UINT flags = ColorFlagFor(bm.bmBitsPixel) | (crMask != CLR_NONE ? ILC_MASK : 0);
    // A strip 64 pixels wide with cx 16 starts with room for 4 images, each as tall as the strip.
    if (!Create(cx, bm.bmHeight, flags, bm.bmWidth / cx, nGrow))
        return FALSE;
    int added = crMask != CLR_NONE ? Add(&strip, crMask) : Add(&strip, static_cast<CBitmap*>(nullptr));
    // The list is already attached here, so it is destroyed to leave the object empty; otherwise a
    // second Create would trip the assertion in Attach.
    if (added < 0) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2,
                        int dx, int dy)
{
    return Attach(::ImageList_Merge(imagelist1.m_hImageList, nImage1, imagelist2.m_hImageList,
        nImage2, dx, dy));
}

BOOL CImageList::Create(CImageList* pImageList)
{
    // The duplicate is a separate list, so either object can be destroyed without touching the
    // other.
    return Attach(::ImageList_Duplicate(pImageList->GetSafeHandle()));
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach runs first, so the map entry is gone before the handle value can be reused for
    // another list.
    return ::ImageList_Destroy(Detach());
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return t_imageListMap->map.FromHandle(hImageList);
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    // Never makes a wrapper: the answer is null for a handle no object is attached to.
    return hImageList ? SharedImageListMap().Lookup(hImageList) : nullptr;
}

void PASCAL CImageList::DeleteTempMap()
{
    // Asks for the thread's map without insisting on one; a thread without a map has no
    // temporaries to delete.
    if (ImageListMap* map = t_imageListMap.GetDataNA())
        map->map.DeleteTemp();
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // An object holds one handle at a time. Call Detach or DeleteImageList before attaching
    // another, or the old list loses its owner.
    ASSERT(m_hImageList == nullptr);
    // ImageList_Create, ImageList_Merge and ImageList_Duplicate answer null on failure; this test
    // turns that into the FALSE their Create overloads return.
    if (hImageList == nullptr)
        return FALSE;
    m_hImageList = hImageList;
    t_imageListMap->map.SetPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    // Goes straight to the shared map, so the object may be detached on a different thread from
    // the one that attached it.
    if (hImageList != nullptr)
        SharedImageListMap().Remove(hImageList, this);
    m_hImageList = nullptr;
    // From here the caller owns the list and must destroy it or attach it elsewhere.
    return hImageList;
}

int CImageList::GetImageCount() const
{
    return ::ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::SetImageCount(UINT uNewCount)
{
    return ::ImageList_SetImageCount(m_hImageList, uNewCount);
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ::ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ::ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ::ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon)
{
    // Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
    return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}

int CImageList::AddIconBitmaps(HICON hIcon)
{
    ICONINFO info = {};
    // GetIconInfo creates new bitmaps that the caller must delete; returning here is fine because
    // a failed call leaves none.
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return -1;
    // A monochrome icon (its mask bitmap holding both halves) goes the slow way.
    const int nIndex = info.hbmColor != nullptr ? ::ImageList_Add(m_hImageList, info.hbmColor, info.hbmMask)
                                                : ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
    // ImageList_Add has copied the pixels by now, so both bitmaps are freed whether or not the add
    // succeeded. The colour one is null for a monochrome icon.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return nIndex;
}

BOOL CImageList::Remove(int nImage)
{
    return ::ImageList_Remove(m_hImageList, nImage);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Replace(int nImage, HICON hIcon)
{
    return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}

HICON CImageList::ExtractIcon(int nImage)
{
    // The icon is a new one, which the caller must free with DestroyIcon.
    return ::ImageList_GetIcon(m_hImageList, nImage, 0);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg,
                        UINT nStyle)
{
    return ::ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy,
        clrBk, clrFg, nStyle);
}

BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* pimldp)
{
    // Overwrites the caller's himl; the other fields, cbSize included, must be filled in
    // beforehand.
    pimldp->himl = m_hImageList;
    return ::ImageList_DrawIndirect(pimldp);
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    return ::ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay);
}

BOOL CImageList::Copy(int iDst, int iSrc, UINT uFlags)
{
    return ::ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, uFlags);
}

BOOL CImageList::Copy(int iDst, CImageList* pSrc, int iSrc, UINT uFlags)
{
    return ::ImageList_Copy(m_hImageList, iDst, pSrc->GetSafeHandle(), iSrc, uFlags);
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    // A drag runs BeginDrag, DragEnter, DragMove for each mouse move, DragLeave, then EndDrag. The
    // hot spot is measured from the image's upper-left corner.
    return ::ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

BOOL PASCAL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    // The point counts from the window's upper-left corner, not from its client area.
    return ::ImageList_DragEnter(pWndLock->GetSafeHwnd(), point.x, point.y);
}

BOOL PASCAL CImageList::DragMove(CPoint pt)
{
    return ::ImageList_DragMove(pt.x, pt.y);
}

BOOL PASCAL CImageList::DragLeave(CWnd* pWndLock)
{
    return ::ImageList_DragLeave(pWndLock->GetSafeHwnd());
}

void PASCAL CImageList::EndDrag()
{
    ::ImageList_EndDrag();
}

BOOL PASCAL CImageList::DragShowNolock(BOOL bShow)
{
    return ::ImageList_DragShowNolock(bShow);
}

BOOL CImageList::SetDragCursorImage(int nDrag, CPoint ptHotSpot)
{
    return ::ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
}

CImageList* PASCAL CImageList::GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot)
{
    return FromHandle(::ImageList_GetDragImage(lpPoint, lpPointHotSpot));
}
