// ImageManager.cpp: the image manager — lookup, filing images, cutting
// bitmaps and image lists, .ico files, icon and toolbar resources, bitmap
// loaders (see ImageManager.h).
#include "toolkit/drawing/ImageManager.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/File.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {
// A second separator id besides 0. IsSeparator treats both alike, so a command array may mark a
// gap with either value.
constexpr UINT kSeparatorMarker = 0xDEADBEAF;

// Tells the image cutting loops which commands have no picture of their own. Those loops ask it
// when the command count differs from the number of pictures.
bool IsSeparator(UINT id)
{
    return id == 0 || id == kSeparatorMarker;
}
} // namespace

// Starts with strip sharing on, reversal following the DC's layout, and a mask colour of -1, which
// makes SetIconsFromBitmap take the mask from the bitmap's own top left pixel.
CKitImageManager::CKitImageManager()
    : m_bUseResources(TRUE), m_nDrawReverse(2), m_nCustomID(0x10AAA), m_clrMask(COLORREF(-1))
{
}

CKitImageManager::~CKitImageManager()
{
    RemoveAll();
}

CKitImageManager* AFXAPI CKitImageManager::Instance()
{
    // Both statics are built on the first call, not at program start, and C++ makes that
    // initialisation happen once even when threads race. The manager lives until the program's
    // static objects are destroyed.
    static CKitImageManager* s_pInstance = [] {
        static CKitImageManager s_instance;
        return &s_instance;
    }();
    return s_pInstance;
}

// Hands back the old colour so that a caller can change it for one load and put it back. It
// affects later masked cuts; icons already filed are not recut.
COLORREF CKitImageManager::SetMaskColor(COLORREF clrMask)
{
    COLORREF previous = m_clrMask;
    m_clrMask = clrMask;
    return previous;
}

// Mode 1 needs no DC. Mode 2 is true when the DC has a layout flag set, so a null DC counts as
// left-to-right; other modes give FALSE.
BOOL CKitImageManager::IsDrawReverse(CDC* pDC) const
{
    if (m_nDrawReverse == 1)
        return TRUE;
    return m_nDrawReverse == 2 && pDC != nullptr && GetDCLayout(pDC->GetSafeHdc()) != 0;
}

// Looks in the map without running pending loads. LoadOnDemand and SetIcon depend on that: a
// look-up that loaded would call back into LoadOnDemand.
CKitImageManagerIconSet* CKitImageManager::FindIconSet(UINT nCommand) const
{
    auto it = m_mapImages.find(nCommand);
    return it != m_mapImages.end() ? it->second : nullptr;
}

CKitImageManagerIconSet* CKitImageManager::GetIconSet(UINT nCommand) const
{
    LoadOnDemand(nCommand, -1);  // the caller may look at any size
    return FindIconSet(nCommand);
}

// Files everything still pending before exposing the map, so a walk over it misses no registered
// size. The returned reference is the live map, and later SetIcon or RemoveAll calls change it.
const std::map<UINT, CKitImageManagerIconSet*>& CKitImageManager::GetIconSets() const
{
    // Starts from begin() on each turn because LoadOnDemand erases the command's entry, which
    // would invalidate a kept iterator. Width -1 takes all of that command's loads, so the entry
    // does go away.
    while (!m_onDemand.empty())
        LoadOnDemand(m_onDemand.begin()->first, -1);
    return m_mapImages;
}

void CKitImageManager::SetIconOnDemand(UINT nCommand, int nWidth, std::function<void()> load)
{
    // One command may have several pending loads, kept in registration order. Nothing is checked
    // for duplicates, so registering a width twice keeps both loads.
    m_onDemand[nCommand].emplace_back(nWidth, std::move(load));
}

// Works in three steps: note the widths already filed, move the loads that could change the answer
// out of the pending list, then run them. It is const because look-ups call it, which is why
// m_onDemand is mutable.
void CKitImageManager::LoadOnDemand(UINT nCommand, int nWidth) const
{
    if (m_onDemand.empty())
        return;
    auto it = m_onDemand.find(nCommand);
    if (it == m_onDemand.end())
        return;
    // The widths present: a pending one matters where it is asked for, or
    // where it would be the nearest, smallest or largest.
    CKitImageManagerIconSet* pSet = FindIconSet(nCommand);
    // Taken once, before any load runs. Pending entries are therefore judged against the filed
    // widths and not against each other, so several may be chosen in one call.
    std::vector<int> present;
    if (pSet != nullptr)
        for (CKitImageManagerIcon* pIcon : pSet->GetIcons())
            present.push_back(pIcon->GetWidth());
    // With 16 and 32 filed and 22 asked for, a pending 24 is 2 away against 6 for the 16, so it is
    // loaded. A pending 48 is 26 away and stays pending.
    auto matters = [&](int pending) {
        // With nothing filed yet there is no nearest width to compare with, so all the command's
        // pending loads run.
        if (nWidth < 0 || present.empty())
            return true;
        const auto [low, high] = std::minmax_element(present.begin(), present.end());
        if (nWidth == 0)
            return pending < *low;
        if (nWidth == 1)
            return pending > *high;
        // An exact match already filed cannot be beaten, so the pending loads can wait.
        if (std::find(present.begin(), present.end(), nWidth) != present.end())
            return false;
        // The comparison is strict, so a tie loads. With 16 filed and 24 asked for, a pending 32
        // is also 8 away and is loaded, leaving the choice between the two to the icon set.
        return std::none_of(present.begin(), present.end(),
                            [&](int width) { return std::abs(width - nWidth) < std::abs(pending - nWidth); });
    };
    std::vector<std::function<void()>> loads;
    std::vector<std::pair<int, std::function<void()>>>& pending = it->second;
    for (auto entry = pending.begin(); entry != pending.end();) {
        if (matters(entry->first)) {
            loads.push_back(std::move(entry->second));
            // erase returns the next entry, so the iterator moves on without an increment in this
            // branch.
            entry = pending.erase(entry);
        } else {
            ++entry;
        }
    }
    // An emptied entry is dropped so that the early return on an empty map works and the loop in
    // GetIconSets comes to an end.
    if (pending.empty())
        m_onDemand.erase(it);
    // Taken out first: a load adds through SetIcon and may look the command up.
    for (const std::function<void()>& load : loads)
        load();
}

// Returns the first list that claims the id, so where two lists overlap the one earlier in the
// array wins.
CKitImageManagerImageList* CKitImageManager::FindImageList(UINT nCommand) const
{
    for (CKitImageManagerImageList* pList : m_arrImageList) {
        if (pList->ContainsId(nCommand))
            return pList;
    }
    return nullptr;
}

// An icon set takes precedence over an image list for the same command. The set may answer with
// its nearest width; the list is asked by id alone, so nWidth plays no part there.
CKitImageManagerIcon* CKitImageManager::GetImage(UINT nCommand, int nWidth) const
{
    LoadOnDemand(nCommand, nWidth);
    if (CKitImageManagerIconSet* pSet = FindIconSet(nCommand))
        return pSet->GetIcon(static_cast<UINT>(nWidth), TRUE);
    if (CKitImageManagerImageList* pList = FindImageList(nCommand))
        return pList->GetIcon(nCommand);
    return nullptr;
}

// Unlike GetImage, this asks the set with the nearest-width fallback off. An image list has one
// size, so it answers for that width or for 0.
BOOL CKitImageManager::IsIconAvailable(UINT nCommand, int nWidth) const
{
    LoadOnDemand(nCommand, nWidth);
    CKitImageManagerIconSet* pSet = FindIconSet(nCommand);
    if (pSet != nullptr && pSet->GetIcon(static_cast<UINT>(nWidth), FALSE) != nullptr)
        return TRUE;
    CKitImageManagerImageList* pList = FindImageList(nCommand);
    return pList != nullptr && (nWidth == 0 || nWidth == pList->GetIconSize().cx);
}

// Finds or creates the strip shared by images of one size. The manager owns the strip and deletes
// it in RemoveAll, so callers must not keep the pointer past that.
CKitImageManagerResource* CKitImageManager::GetResource(CSize szIcon)
{
    // Height goes in the high word and width in the low word, so 16 by 24 gives 0x00180010.
    // Dimensions must fit in 16 bits to keep the keys distinct.
    DWORD key = (static_cast<DWORD>(szIcon.cy) << 16) | (static_cast<DWORD>(szIcon.cx) & 0xFFFF);
    auto it = m_mapResources.find(key);
    if (it != m_mapResources.end())
        return it->second;
    CKitImageManagerResource* pResource = new CKitImageManagerResource(this, szIcon);
    m_mapResources[key] = pResource;
    return pResource;
}

// The point where the other adding methods end up. It files the image in the command's existing
// set, or creates a set if the image is a normal one.
BOOL CKitImageManager::SetIcon(CKitImageManagerImage& image, UINT nCommand, CSize szIcon, int nState)
{
    if (image.IsEmpty())
        return FALSE;
    // A size of (0, 0) means the image's own extent. If that is also empty there is no width to
    // file under, and the call fails.
    if (szIcon == CSize(0, 0))
        szIcon = image.GetExtent();
    if (szIcon == CSize(0, 0))
        return FALSE;
    // Icons are keyed by width alone; the height is not passed on to the set.
    UINT width = static_cast<UINT>(szIcon.cx);
    if (CKitImageManagerIconSet* pSet = FindIconSet(nCommand)) {
        switch (nState) {
        case kitImageNormal: pSet->SetNormalIcon(image, width); break;
        case kitImageDisabled: pSet->SetDisabledIcon(image, width); break;
        case kitImageHot: pSet->SetHotIcon(image, width); break;
        case kitImageChecked: pSet->SetCheckedIcon(image, width); break;
        case kitImagePressed: pSet->SetPressedIcon(image, width); break;
        default: break;
        }
        return TRUE;
    }
    if (nState != kitImageNormal)
        return FALSE;  // a state image cannot come before the normal one
    // The set enters the map after its normal icon is in place. The map holds the reference that
    // RemoveAll later releases.
    CKitImageManagerIconSet* pSet = new CKitImageManagerIconSet(nCommand, this);
    pSet->SetNormalIcon(image, width);
    m_mapImages[nCommand] = pSet;
    return TRUE;
}

// A group resource is expanded into its separate sizes; otherwise the name is loaded as a single
// icon. The group test uses the same module handle that is then passed on.
BOOL CKitImageManager::SetIconFromResource(LPCWSTR lpszResourceName, UINT nCommand, CSize szIcon, int nState)
{
    HMODULE hModule = AfxGetResourceHandle();
    if (::FindResourceW(hModule, lpszResourceName, RT_GROUP_ICON) != nullptr)
        return SetIconsFromGroupResource(hModule, lpszResourceName, nCommand, szIcon, nState);
    CKitImageManagerImage image;
    if (!image.LoadIcon(lpszResourceName, szIcon.cx, szIcon.cy))
        return FALSE;
    return SetIcon(image, nCommand, szIcon, nState);
}

// Reads the group directory and files each listed size under the command, or just the size asked
// for when szIcon is not (0, 0). It stops at the first image that fails, and sizes filed before
// that stay.
BOOL CKitImageManager::SetIconsFromGroupResource(HMODULE hModule, LPCWSTR lpszResourceName, UINT nCommand,
    CSize szIcon, int nState)
{
    HRSRC hGroup = ::FindResourceW(hModule, lpszResourceName, RT_GROUP_ICON);
    // No group of this name exists, so the name is tried as a single icon image, and a szIcon of
    // (0, 0) lets SetIcon use the loaded extent.
    if (hGroup == nullptr) {
        CKitImageManagerImage image;
        return image.LoadIconResource(hModule, lpszResourceName, szIcon.cx, szIcon.cy, FALSE)
            && SetIcon(image, nCommand, szIcon, nState);
    }
    HGLOBAL hData = ::LoadResource(hModule, hGroup);
    const BYTE* data = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    std::vector<kiticon::GroupEntry> entries;
    if (data == nullptr || !kiticon::ParseGroup(data, ::SizeofResource(hModule, hGroup), entries))
        return FALSE;
    for (const kiticon::GroupEntry& entry : entries) {
        if (szIcon != CSize(0, 0) && szIcon != CSize(entry.width, entry.height))
            continue;
        CKitImageManagerImage image;
        CSize size(entry.width, entry.height);
        if (!image.LoadIconResource(hModule, MAKEINTRESOURCEW(entry.id), size.cx, size.cy, FALSE)
            || !SetIcon(image, nCommand, size, nState))
            return FALSE;
    }
    return TRUE;
}

// Builds a DIB section from an icon image that CheckImage has already accepted; the header values
// and the 40-byte offset are used here without another check. The caller receives the bitmap
// handle, or null if creation fails.
HBITMAP AFXAPI CKitImageManager::CreateAlphaBitmap(const BYTE* pData, const kiticon::ImageHeader& header)
{
    BITMAPINFOHEADER bih = {};
    memcpy(&bih, pData, sizeof(bih));
    bih.biSize = sizeof(BITMAPINFOHEADER);
    // Icon data declares double height because a mask follows the colour rows. A 32-pixel icon
    // stores 64, which is halved here to the height of the picture.
    bih.biHeight = header.height / 2;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(header.pixelBytes);
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS, &bits,
        nullptr, 0);
    if (hBitmap == nullptr || bits == nullptr)
        return hBitmap;
    memcpy(bits, pData + 40, header.pixelBytes);
    return hBitmap;
}

// Reads the directory first, then each wanted image by its offset. A bad entry is skipped rather
// than ending the load, and the result is TRUE once at least one image has been filed.
BOOL CKitImageManager::SetIconsFromIcoFile(LPCWSTR lpszFileName, UINT nCommand, CSize szIcon, int nState)
{
    CFile file;
    if (!file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    ULONGLONG fileSize = file.GetLength();
    BYTE head[6] = {};
    int count = 0;
    if (file.Read(head, 6) != 6 || !kiticon::ParseIcoHeader(head, 6, count))
        return FALSE;
    // The header is 6 bytes and each directory entry 16, so three images need 54 bytes. The header
    // is copied back in front because ParseIcoDirectory is given the whole block.
    std::vector<BYTE> directory(6 + static_cast<size_t>(count) * 16);
    memcpy(directory.data(), head, 6);
    UINT dirBytes = static_cast<UINT>(count) * 16;
    std::vector<kiticon::IcoEntry> entries;
    if (file.Read(directory.data() + 6, dirBytes) != dirBytes
        || !kiticon::ParseIcoDirectory(directory.data(), directory.size(), entries))
        return FALSE;
    BOOL filed = FALSE;
    for (const kiticon::IcoEntry& entry : entries) {
        CSize size(entry.width, entry.height);
        if (szIcon != CSize(0, 0) && szIcon != size)
            continue;
        // An entry whose data lies outside the file is damaged: skip it.
        if (!kiticon::EntryInFile(entry, fileSize))
            continue;
        std::vector<BYTE> data(entry.bytes);
        file.Seek(entry.offset, CFile::begin);
        if (file.Read(data.data(), entry.bytes) != entry.bytes)
            continue;
        kiticon::ImageHeader header;
        kiticon::Verdict verdict = kiticon::CheckImage(data.data(), data.size(), header);
        if (verdict == kiticon::Verdict::Bad)
            continue;
        CKitImageManagerImage image;
        // 32-bit alpha images go in as bitmaps built here; the other accepted kinds are turned
        // into icon handles by the system.
        if (verdict == kiticon::Verdict::Alpha32) {
            HBITMAP hBitmap = CreateAlphaBitmap(data.data(), header);
            if (hBitmap != nullptr)
                image.SetBitmap(hBitmap);
        } else {
            HICON hIcon = ::CreateIconFromResourceEx(data.data(), entry.bytes, TRUE, 0x30000, size.cx, size.cy, 0);
            if (hIcon != nullptr)
                image.SetIcon(hIcon);
        }
        if (!image.IsEmpty() && SetIcon(image, nCommand, size, nState))
            filed = TRUE;
    }
    return filed;
}

// Cuts a horizontal row of pictures and files one per command. Without alpha, an image list does
// the masking and cutting; with alpha, SplitBitmap cuts 32-bit cells so that the alpha values are
// kept.
BOOL CKitImageManager::SetIconsFromBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon,
    int nState, BOOL bAlpha)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObjectW(hBitmap, sizeof(bm), &bm) == 0)
        return FALSE;
    // Either the count or the cell size may be left out and is derived from the other. A 64 by 16
    // bitmap with four commands gives 16 by 16 cells; with no count and a width of 16 it gives
    // four.
    if (szIcon == CSize(0, 0) && nCount > 0)
        szIcon = CSize(bm.bmWidth / nCount, bm.bmHeight);
    if (nCount == 0 && szIcon.cx > 0)
        nCount = bm.bmWidth / szIcon.cx;
    // Both divisions by the cell width further down rely on this test. It also catches a call that
    // gives neither size nor count.
    if (szIcon.cx == 0)
        return FALSE;
    if (!bAlpha) {
        HIMAGELIST hList = ::ImageList_Create(szIcon.cx, szIcon.cy, ILC_COLOR24 | ILC_MASK, 0, 1);
        if (hList == nullptr)
            return FALSE;
        // Without a set mask colour, the top left pixel is taken as the background, so it should
        // not belong to the picture.
        COLORREF mask = m_clrMask != COLORREF(-1) ? m_clrMask : GetBitmapPixel(hBitmap, 0, 0);
        ::ImageList_AddMasked(hList, hBitmap, mask);
        BOOL result = SetIconsFromImageList(hList, pCommands, nCount, szIcon, nState);
        ::ImageList_Destroy(hList);
        return result;
    }
    // The alpha path needs a whole number of cells; a 70-pixel bitmap with 16-pixel cells is
    // refused.
    if (bm.bmWidth % szIcon.cx != 0)
        return FALSE;
    int n = bm.bmWidth / szIcon.cx;
    std::vector<HBITMAP> cells(static_cast<size_t>(n), nullptr);
    if (!SplitBitmap(hBitmap, n, cells.data()))
        return FALSE;
    int i = 0;
    for (int j = 0; j < nCount; ++j) {
        // When counts match, a separator id uses up a cell like any other. Otherwise it is passed
        // over: ids 100, 0, 101 over two cells put cell 0 under 100 and cell 1 under 101. Commands
        // beyond the last cell get nothing.
        bool use = i < n && (pCommands == nullptr || nCount == n || !IsSeparator(pCommands[j]));
        if (!use)
            continue;
        CKitImageManagerImage image(cells[static_cast<size_t>(i)]);
        // Without a command array the pictures are filed under their positions 0, 1, 2 and so on.
        SetIcon(image, pCommands != nullptr ? pCommands[j] : static_cast<UINT>(j), szIcon, nState);
        ++i;
    }
    // Runs over all n cells, so those that no command took are freed as well.
    for (HBITMAP h : cells)
        ::DeleteObject(h);
    return TRUE;
}

// Files list images under the commands in order and leaves the list itself to the caller. If the
// commands outnumber the images, extraction fails and the call returns FALSE, with the earlier
// images still filed.
BOOL CKitImageManager::SetIconsFromImageList(HIMAGELIST hImageList, const UINT* pCommands, int nCount, CSize szIcon,
    int nState)
{
    if (hImageList == nullptr)
        return FALSE;
    int listCount = ::ImageList_GetImageCount(hImageList);
    if (nCount == 0 && pCommands == nullptr)
        nCount = listCount;
    // The size comes from the first image's rectangle, as the images of one list share a size.
    if (szIcon == CSize(0, 0) && nCount > 0) {
        IMAGEINFO info = {};
        if (::ImageList_GetImageInfo(hImageList, 0, &info))
            szIcon = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
    }
    // If there are as many commands as images, each id has its own picture, separators included.
    // Otherwise separators are skipped without advancing i.
    bool wholeList = nCount == listCount;
    int i = 0;
    for (int j = 0; j < nCount; ++j) {
        if (pCommands != nullptr && !wholeList && IsSeparator(pCommands[j]))
            continue;
        HICON hIcon = ::ImageList_GetIcon(hImageList, i, 0);
        if (hIcon == nullptr)
            return FALSE;
        CKitImageManagerImage image(hIcon, TRUE);
        SetIcon(image, pCommands != nullptr ? pCommands[j] : static_cast<UINT>(j), szIcon, nState);
        // The wrapper lets go of the icon before the handle is destroyed. ImageList_GetIcon makes
        // a new icon each time, so it has to be destroyed on every pass.
        image.Clear();
        ::DestroyIcon(hIcon);
        ++i;
    }
    return TRUE;
}

BOOL CKitImageManager::SetIconsFromBitmapResource(LPCWSTR lpszResourceName, const UINT* pCommands, int nCount,
    CSize szIcon, int nState)
{
    // The loader reports whether the bitmap has alpha, and that decides which cutting path
    // SetIconsFromBitmap takes.
    BOOL bAlpha = FALSE;
    HBITMAP hBitmap = LoadBitmapFromResource(lpszResourceName, &bAlpha);
    if (hBitmap == nullptr)
        return FALSE;
    BOOL result = SetIconsFromBitmap(hBitmap, pCommands, nCount, szIcon, nState, bAlpha);
    ::DeleteObject(hBitmap);
    return result;
}

// Empties arrCommands before anything can fail, so a failed call leaves no ids from an earlier
// one. szButton is set only on success.
BOOL AFXAPI CKitImageManager::LoadToolBarResource(UINT nIDResource, std::vector<UINT>& arrCommands, CSize& szButton)
{
    arrCommands.clear();
    if (nIDResource == 0)
        return FALSE;
    HMODULE hModule = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceW(hModule, MAKEINTRESOURCEW(nIDResource), MAKEINTRESOURCEW(241));
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
    const WORD* data = hData != nullptr ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
    if (data == nullptr)
        return FALSE;
    size_t words = ::SizeofResource(hModule, hRsrc) / sizeof(WORD);
    // The first test keeps data[3] from being read in a resource shorter than four words. The
    // second covers the ids: a count of 5 needs 9 words, or 18 bytes.
    if (words < 4 || words < 4 + static_cast<size_t>(data[3]))
        return FALSE;
    szButton = CSize(data[1], data[2]);
    for (WORD i = 0; i < data[3]; ++i) {
        if (data[4 + i] != 0)
            arrCommands.push_back(data[4 + i]);
    }
    return TRUE;
}

// Pairs the toolbar's ids with a bitmap that may have a different resource id. The size is passed
// as (0, 0), so the cell width is the bitmap width divided by the ids left after dropping
// separators: 96 pixels and six ids give 16.
BOOL CKitImageManager::SetIconsFromToolBar(UINT nIDToolBar, UINT nIDBitmap, int nState)
{
    std::vector<UINT> commands;
    CSize button;
    if (!LoadToolBarResource(nIDToolBar, commands, button))
        return FALSE;
    return SetIconsFromBitmapResource(MAKEINTRESOURCEW(nIDBitmap), commands.data(), static_cast<int>(commands.size()),
        CSize(0, 0), nState);
}

// Uses one id for both resources, the usual arrangement where a toolbar and its bitmap share a
// number.
BOOL CKitImageManager::SetIconsFromToolBarResource(UINT nIDResource, int nState)
{
    return SetIconsFromToolBar(nIDResource, nIDResource, nState);
}

BOOL CKitImageManager::SetIconsFromToolBarResource(UINT nIDResource, UINT* pCommands, UINT& nCount)
{
    std::vector<UINT> commands;
    CSize button;
    BOOL loaded = LoadToolBarResource(nIDResource, commands, button);
    // Copies all ids read, so pCommands needs room for the toolbar's full command count. It may be
    // null when just the number is wanted.
    if (loaded && pCommands != nullptr)
        std::copy(commands.begin(), commands.end(), pCommands);
    // Set on failure as well, where it becomes 0 because the loader cleared the list.
    nCount = static_cast<UINT>(commands.size());
    return loaded && SetIconsFromToolBarResource(nIDResource, 0);
}

// Keeps the sets and image list entries registered and has them drop or renew what they hold.
// Pending loads are left pending.
void CKitImageManager::RefreshAll()
{
    for (auto& [id, pSet] : m_mapImages)
        pSet->RefreshIcons();
    for (CKitImageManagerImageList* pList : m_arrImageList)
        pList->RemoveAll();
}

// Returns the manager to an empty state in which it can be filled again; the settings stay as they
// are. Icon, set and strip pointers obtained earlier must not be used afterwards.
void CKitImageManager::RemoveAll()
{
    // Pending loads are dropped without being run, so none of them can file images into a manager
    // that is being emptied.
    m_onDemand.clear();
    for (auto& [id, pSet] : m_mapImages) {
        // The sets are emptied before the strips are deleted further down, because an image may
        // occupy a cell of a strip. The set is then released rather than deleted, since it is
        // reference counted.
        pSet->RemoveAll();
        pSet->InternalRelease();
    }
    m_mapImages.clear();
    for (auto& [key, pResource] : m_mapResources)
        delete pResource;
    m_mapResources.clear();
    for (CKitImageManagerImageList* pList : m_arrImageList)
        delete pList;
    m_arrImageList.clear();
}

// ---------------------------------------------------------------------------
// Bitmap loaders

BOOL AFXAPI CKitImageManager::IsAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszResource)
{
    HRSRC hRsrc = ::FindResourceW(hModule, lpszResource, RT_BITMAP);
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
    const BITMAPINFOHEADER* bih = hData != nullptr ? static_cast<const BITMAPINFOHEADER*>(::LockResource(hData)) : nullptr;
    // The size is tested before the header field is read. A depth of 32 bits is taken as alpha;
    // the pixel values are not looked at.
    return bih != nullptr && ::SizeofResource(hModule, hRsrc) >= sizeof(BITMAPINFOHEADER) && bih->biBitCount == 32;
}

// Builds the bitmap from the raw resource bytes, so the fourth byte of each pixel arrives
// unchanged. The caller owns the result and deletes it.
HBITMAP AFXAPI CKitImageManager::LoadAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszResource)
{
    HRSRC hRsrc = ::FindResourceW(hModule, lpszResource, RT_BITMAP);
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
    const BYTE* data = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    DWORD size = hRsrc != nullptr ? ::SizeofResource(hModule, hRsrc) : 0;
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    // The copy made is a plain 32-bit header (no masks, no colour table:
    // the pixels follow the 40 bytes), and that copy is what is checked, so
    // a bit-fields header or a used-colours count loads as before.
    BITMAPINFOHEADER bih;
    memcpy(&bih, data, sizeof(bih));
    bih.biCompression = BI_RGB;
    bih.biClrUsed = 0;
    bih.biClrImportant = 0;
    if (!kiticon::CheckStoredHeader(reinterpret_cast<const uint8_t*>(&bih), sizeof(bih)))
        return nullptr;
    // A negative height marks top-down rows, so its absolute value is used for the size. A 16 by
    // 16 bitmap has 1024 pixel bytes and needs a resource of at least 1064.
    size_t pixels = static_cast<size_t>(bih.biWidth) * std::abs(bih.biHeight) * 4;
    if (size < pixels + 40)
        return nullptr;
    bih.biSize = sizeof(bih);
    bih.biSizeImage = static_cast<DWORD>(pixels);
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS, &bits,
        nullptr, 0);
    if (hBitmap != nullptr && bits != nullptr)
        memcpy(bits, data + 40, pixels);
    return hBitmap;
}

// Looks for a PNG resource first and a bitmap resource second. The PNG signature is checked too,
// and data without it falls through to the bitmap of the same name.
HBITMAP AFXAPI CKitImageManager::LoadBitmapFromResource(HMODULE hModule, LPCWSTR lpszResource, BOOL* pbAlpha)
{
    HRSRC hPng = ::FindResourceW(hModule, lpszResource, L"PNG");
    if (hPng != nullptr) {
        HGLOBAL hData = ::LoadResource(hModule, hPng);
        const BYTE* data = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
        if (data != nullptr && ::SizeofResource(hModule, hPng) >= 4 && memcmp(data, "\x89PNG", 4) == 0) {
            CKitGraphicBitmapPng png;
            // Once the signature matches, a decoding failure ends the call without trying the
            // bitmap resource, and pbAlpha is left unset.
            if (!png.LoadFromResource(hModule, hPng))
                return nullptr;
            if (pbAlpha != nullptr)
                *pbAlpha = png.IsAlpha();
            // Detach takes the handle out of the local object, which goes out of scope here; the
            // caller then owns it.
            return static_cast<HBITMAP>(png.Detach());
        }
    }
    BOOL alpha = IsAlphaBitmapResource(hModule, lpszResource);
    if (pbAlpha != nullptr)
        *pbAlpha = alpha;
    if (alpha)
        return LoadAlphaBitmapResource(hModule, lpszResource);
    return static_cast<HBITMAP>(::LoadImageW(hModule, lpszResource, IMAGE_BITMAP, 0, 0, 0));
}

HBITMAP AFXAPI CKitImageManager::LoadBitmapFromResource(LPCWSTR lpszResource, BOOL* pbAlpha)
{
    return LoadBitmapFromResource(AfxGetResourceHandle(), lpszResource, pbAlpha);
}

// Tries three decoders in turn: PNG by signature, LoadImageW for bitmaps, then the system picture
// loader. The caller owns the returned bitmap.
HBITMAP AFXAPI CKitImageManager::LoadBitmapFromFile(LPCWSTR lpszFileName, BOOL* pbAlpha)
{
    CFile file;
    // Room for a bitmap file's 14-byte file header and the 40-byte info header behind it, enough
    // to recognise a PNG or read the bit depth.
    BYTE head[14 + 40] = {};
    UINT read = 0;
    if (file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite)) {
        read = file.Read(head, sizeof(head));
        file.Close();
    }
    if (read >= 4 && memcmp(head, "\x89PNG", 4) == 0) {
        CKitGraphicBitmapPng png;
        if (!png.LoadFromFile(lpszFileName))
            return nullptr;
        if (pbAlpha != nullptr)
            *pbAlpha = png.IsAlpha();
        return static_cast<HBITMAP>(png.Detach());
    }
    // The depth is trusted only if all 54 bytes were read. If the file did not open, read is 0,
    // and the loaders below still get the path.
    BOOL alpha = read >= sizeof(head) && reinterpret_cast<const BITMAPINFOHEADER*>(head + 14)->biBitCount == 32;
    if (pbAlpha != nullptr)
        *pbAlpha = alpha;
    // A 32-bit file is loaded as a DIB section, so its pixels keep their format and are not
    // converted to the display's.
    HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, lpszFileName, IMAGE_BITMAP, 0, 0,
        LR_LOADFROMFILE | (alpha ? LR_CREATEDIBSECTION : 0)));
    if (hBitmap != nullptr)
        return hBitmap;
    // Other picture formats through the system's picture loader.
    IPicture* pPicture = nullptr;
    if (FAILED(::OleLoadPicturePath(const_cast<LPOLESTR>(lpszFileName), nullptr, 0, 0, IID_IPicture,
            reinterpret_cast<void**>(&pPicture))) || pPicture == nullptr)
        return nullptr;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    pPicture->get_Width(&hmWidth);
    pPicture->get_Height(&hmHeight);
    HDC screen = ::GetDC(nullptr);
    // Picture sizes are in hundredths of a millimetre, 2540 to the inch. A width of 1270 at 96
    // dots per inch becomes 48 pixels.
    int cx = ::MulDiv(hmWidth, ::GetDeviceCaps(screen, LOGPIXELSX), 2540);
    int cy = ::MulDiv(hmHeight, ::GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ::ReleaseDC(nullptr, screen);
    hBitmap = CreateDIBSection32(nullptr, cx, cy);
    if (hBitmap != nullptr) {
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(hdc, hBitmap);
        RECT rc = {0, 0, cx, cy};
        // The button face colour is painted first so that transparent parts of the picture show it
        // and not the section's initial contents.
        HBRUSH brush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        ::FillRect(hdc, &rc, brush);
        ::DeleteObject(brush);
        // The source rectangle starts at the full height and runs by a negative height, because
        // these picture coordinates count upwards while the bitmap's count downwards.
        pPicture->Render(hdc, 0, 0, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr);
        ::SelectObject(hdc, old);
        ::DeleteDC(hdc);
    }
    pPicture->Release();
    return hBitmap;
}

// Cuts a bitmap into nCount side by side 32-bit cells. pBitmaps needs nCount slots, and on success
// the caller owns the handles in them.
BOOL AFXAPI CKitImageManager::SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pBitmaps)
{
    if (nCount <= 0)
        return FALSE;
    PBITMAPINFO pInfo = nullptr;
    LPVOID pBits = nullptr;
    UINT nSize = 0;
    // Allocates the header and the pixel buffer, both released with free at the end.
    if (!GetBitmapBits32(nullptr, hBitmap, pInfo, pBits, nSize))
        return FALSE;
    BOOL ok = TRUE;
    int made = 0;
    try {
        int fullWidth = pInfo->bmiHeader.biWidth;
        int height = std::abs(pInfo->bmiHeader.biHeight);
        // Integer division leaves out a remainder: 70 pixels in four cells gives 17 each, and the
        // last 2 columns are not copied.
        int cellWidth = fullWidth / nCount;
        // Copying the header keeps the sign of the height, so source and cells store rows in the
        // same order and can be copied row by row.
        BITMAPINFO cellInfo = *pInfo;
        cellInfo.bmiHeader.biWidth = cellWidth;
        cellInfo.bmiHeader.biSizeImage = pInfo->bmiHeader.biSizeImage / nCount;
        for (; made < nCount; ++made) {
            void* bits = nullptr;
            pBitmaps[made] = ::CreateDIBSection(nullptr, &cellInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
            // The throw serves as a jump to the cleanup below, so the two buffers are freed on
            // this path as well.
            if (pBitmaps[made] == nullptr || bits == nullptr)
                throw std::bad_alloc();
            for (int row = 0; row < height; ++row) {
                // Offsets are counted in pixels and then multiplied by 4. With a width of 64 and
                // cells of 16, row 1 of cell 2 starts at pixel 64 + 32 = 96, byte 384, and goes to
                // byte 64 of the cell.
                memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(row) * cellWidth * 4,
                    static_cast<const BYTE*>(pBits) + (static_cast<size_t>(row) * fullWidth + made * cellWidth) * 4,
                    static_cast<size_t>(cellWidth) * 4);
            }
        }
    } catch (const std::bad_alloc&) {
        // Includes index made, the cell that was in progress, which may have a handle but no bits.
        // The slots visited are set to null, so the caller finds no stale handles there.
        for (int i = 0; i <= made && i < nCount; ++i) {
            if (pBitmaps[i] != nullptr)
                ::DeleteObject(pBitmaps[i]);
            pBitmaps[i] = nullptr;
        }
        ok = FALSE;
    }
    free(pInfo);
    free(pBits);
    return ok;
}
