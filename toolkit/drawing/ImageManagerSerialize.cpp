// ImageManagerSerialize.cpp: the image manager's persisted form through a
// property exchange or an archive — icon sets, icon records, image records
// and DIBs (see ImageManager.h).
#include "toolkit/drawing/ImageManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/PropExchange.h"

namespace {
// Saves and restores the icons of the image manager as nested sections. Serialize wraps an archive
// in a property exchange, ExchangeIconSets walks one section per command id, and ExchangeIconSet
// walks one section per icon width. Each icon is then streamed as a binary object through
// CKitImageManagerIcon::Serialize, which passes its images to SerializeImage and on to ReadDIB and
// WriteDIB. The binary part carries no tags, so the reading code must consume counts, headers and
// images in exactly the order the writing code emits them.
const wchar_t kCheckSum[] = L"CKitImageManagerIcons";
// Written into each icon and compared on loading. At 38 it passes the thresholds 7, 16 and 24 used
// below, so data stored now carries all five images and premultiplied pixels.
constexpr long kIconVersion = 38;
} // namespace

void CKitImageManager::Serialize(CArchive& ar)
{
    CKitPropExchangeArchive px(ar);
    ExchangeIconSets(&px);
}

void CKitImageManager::ExchangeIconSets(CKitPropExchange* pPX)
{
    // Sizes registered to load on first use are icons of the manager too:
    // they are loaded before the sets are counted, or a command known only
    // by such a size would be left out of what is stored.
    if (!pPX->IsLoading())
        GetIconSets();
    CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"IconSet"));
    POSITION pos = enumerator->GetPosition(static_cast<DWORD>(m_mapImages.size()), TRUE);
    if (pPX->IsLoading()) {
        // Loading replaces the manager's contents rather than merging into them.
        RemoveAll();
        while (pos != nullptr) {
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            int id = 0;
            ExchangeIntValue(section, L"Id", id);
            // The id travels as an int and is cast back, so a value above INT_MAX is stored as a
            // negative number and returns unchanged.
            ExchangeIconSet(static_cast<UINT>(id), section);
        }
        return;
    }
    // The map may not change while it is walked: take the ids first.
    std::vector<UINT> ids;
    for (auto& [id, pSet] : m_mapImages)
        ids.push_back(id);
    for (UINT id : ids) {
        if (pos == nullptr)
            break;
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        int value = static_cast<int>(id);
        ExchangeIntValue(section, L"Id", value);
        ExchangeIconSet(id, section);
    }
}

void CKitImageManager::ExchangeIconSet(UINT nCommand, CKitPropExchange* pPX)
{
    // Runs in both directions and keeps m_nCustomID no lower than any id exchanged: with 5000
    // held, id 7000 raises it to 7000 and id 300 leaves it alone.
    if (nCommand > m_nCustomID)
        m_nCustomID = nCommand;
    // Preset to the expected text, so storing writes exactly that. On loading, a different text
    // stops the exchange before the command's icon set is touched.
    CString check(kCheckSum);
    ExchangeTextProperty(pPX, L"CheckSum", check, kCheckSum);
    if (pPX->IsLoading()) {
        if (check != kCheckSum)
            AfxThrowArchiveException(CArchiveException::badClass);
        // An existing set is emptied and reused, so if an id occurs twice in the data, the icons
        // of the later section remain.
        CKitImageManagerIconSet* pSet = GetIconSet(nCommand);
        if (pSet != nullptr) {
            pSet->RemoveAll();
        } else {
            pSet = new CKitImageManagerIconSet(nCommand, this);
            m_mapImages[nCommand] = pSet;
        }
        CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Icon"));
        POSITION pos = enumerator->GetPosition(0, TRUE);
        while (pos != nullptr) {
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            int width = 16;
            ExchangeIntValue(section, L"Width", width);
            // The height of 15 is only a placeholder: the icon's own Serialize overwrites it with
            // the stored height, and takes both dimensions from the normal image if that has an
            // extent.
            CKitImageManagerIcon* pIcon = new CKitImageManagerIcon(nCommand, width, 15, pSet);
            ExchangeSerializedObject(section, L"Data", pIcon);
            // Filed under the width read from the section, even if loading the images changed the
            // icon's own width.
            pSet->SetIcon(static_cast<UINT>(width), pIcon);
        }
        return;
    }
    CKitImageManagerIconSet* pSet = GetIconSet(nCommand);
    CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Icon"));
    if (pSet == nullptr) {
        // A command without a set still announces a count of zero to the enumerator.
        enumerator->GetPosition(0, TRUE);
        return;
    }
    std::vector<CKitImageManagerIcon*> icons = pSet->GetIcons();
    POSITION pos = enumerator->GetPosition(static_cast<DWORD>(icons.size()), TRUE);
    for (CKitImageManagerIcon* pIcon : icons) {
        if (pos == nullptr)
            break;
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        int width = pIcon->GetWidth();
        ExchangeIntValue(section, L"Width", width);
        ExchangeSerializedObject(section, L"Data", pIcon);
    }
}

void CKitImageManagerIcon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        long version = kIconVersion;
        // Height and version go first, since the loader needs the version to know how many images
        // follow.
        ar << static_cast<LONG>(m_nHeight) << static_cast<LONG>(version);
        SerializeImage(m_images[imageNormal], ar, version);
        SerializeImage(m_images[imageDisabled], ar, version);
        SerializeImage(m_images[imageHot], ar, version);
        SerializeImage(m_images[imageChecked], ar, version);
        SerializeImage(m_images[imagePressed], ar, version);
        return;
    }
    LONG height = 0, version = 0;
    ar >> height >> version;
    m_nHeight = height;
    SerializeImage(m_images[imageNormal], ar, version);
    SerializeImage(m_images[imageDisabled], ar, version);
    SerializeImage(m_images[imageHot], ar, version);
    // Older data holds fewer images: version 10, for example, has normal, disabled, hot and
    // checked but no pressed one. Reading an image that was not stored would consume bytes
    // belonging to whatever comes next.
    if (version > 7)
        SerializeImage(m_images[imageChecked], ar, version);
    if (version > 16)
        SerializeImage(m_images[imagePressed], ar, version);
    // The real size of the normal image overrides the stored height and the width given at
    // construction. With an empty normal image those two values stay.
    CSize size = m_images[imageNormal].GetExtent();
    if (size.cx != 0 || size.cy != 0) {
        m_nWidth = size.cx;
        m_nHeight = size.cy;
    }
}

void CKitImageManagerIcon::SerializeImage(CKitImageManagerImage& image, CArchive& ar, long nVersion)
{
    if (ar.IsStoring()) {
        // GetBits is called on a local copy, not on the icon's live image.
        CKitImageManagerImage copy;
        copy.Copy(image);
        copy.GetBits();
        // Each branch emits two DIB slots, colour then mask, because the loader always reads two.
        // A zero count stands for an absent one.
        if (copy.IsEmpty()) {
            ar.WriteCount(0);
            ar.WriteCount(0);
        } else if (copy.IsAlpha()) {
            WriteDIB(ar, copy.m_hBitmap);
            ar.WriteCount(0);
        } else {
            // GetIconInfo creates new bitmaps that belong to the caller, so both must be deleted
            // once they are written.
            ICONINFO info = {};
            if (!::GetIconInfo(copy.m_hIcon, &info)) {
                ar.WriteCount(0);
                ar.WriteCount(0);
                return;
            }
            WriteDIB(ar, info.hbmColor);
            WriteDIB(ar, info.hbmMask);
            if (info.hbmColor != nullptr)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr)
                ::DeleteObject(info.hbmMask);
        }
        return;
    }
    // Will point into the pixel memory of hColor's DIB section, so it is valid only as long as
    // that bitmap exists.
    LPBYTE bits = nullptr;
    HBITMAP hColor = ReadDIB(ar, &bits);
    HBITMAP hMask = ReadDIB(ar);
    CKitImageManagerImage result;
    if (hColor != nullptr && hMask != nullptr) {
        BITMAP bm = {};
        ::GetObjectW(hColor, sizeof(bm), &bm);
        // Colour and mask together mean an icon. A one-image list combines them; it copies the
        // bitmaps and ImageList_GetIcon returns a separate icon, so list and bitmaps can be
        // destroyed afterwards.
        HIMAGELIST hList = ::ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
        if (hList != nullptr) {
            ::ImageList_Add(hList, hColor, hMask);
            HICON hIcon = ::ImageList_GetIcon(hList, 0, 0);
            if (hIcon != nullptr)
                result.SetIcon(hIcon);
            ::ImageList_Destroy(hList);
        }
        ::DeleteObject(hColor);
        ::DeleteObject(hMask);
    } else if (hColor != nullptr) {
        result.SetBitmap(hColor);
        // From version 25 on the stored pixels are premultiplied; older
        // data is premultiplied on first use.
        if (nVersion > 24)
            result.m_pBits = bits;
    } else if (hMask != nullptr) {
        ::DeleteObject(hMask);
    }
    // Assigned even when nothing was decoded, in which case the result is an empty image.
    image.Copy(result);
}

HBITMAP AFXAPI CKitImageManagerIcon::ReadDIB(CArchive& ar, LPBYTE* pBits)
{
    // The layout is header size, header, pixel size, pixels. A header size of zero ends the slot
    // at once, matching the single zero WriteDIB emits, so no pixel size may be read after it.
    DWORD headerSize = static_cast<DWORD>(ar.ReadCount());
    if (headerSize == 0)
        return nullptr;
    // A header outside 40..1064 bytes is damaged data, like a short read.
    if (headerSize < 40 || headerSize > 40 + 1024)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> header(headerSize);
    if (ar.Read(header.data(), headerSize) != headerSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    DWORD bitsSize = static_cast<DWORD>(ar.ReadCount());
    if (bitsSize == 0)
        return nullptr;
    // The pixel size is bounded by what the header describes before any of
    // it is allocated, and the pixels are taken in steps, so a size the
    // stream does not hold costs no more than the stream.
    if (!kiticon::CheckStoredHeader(header.data(), headerSize)
        || bitsSize > kiticon::StoredPixelLimit(header.data(), headerSize))
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> data;
    constexpr DWORD kStep = 64 * 1024;
    while (data.size() < bitsSize) {
        // For 150000 bytes the steps are 65536, 65536 and 18928.
        const DWORD step = std::min<DWORD>(kStep, bitsSize - static_cast<DWORD>(data.size()));
        const size_t at = data.size();
        data.resize(at + step);
        if (ar.Read(data.data() + at, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // A header may leave biSizeImage at zero for uncompressed pixels. It is filled in because it
    // takes part in the minimum below, where zero would copy nothing.
    BITMAPINFO* pInfo = reinterpret_cast<BITMAPINFO*>(header.data());
    if (pInfo->bmiHeader.biSizeImage == 0)
        pInfo->bmiHeader.biSizeImage = bitsSize;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hdc, pInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::DeleteDC(hdc);
    if (hBitmap == nullptr || bits == nullptr)
        return hBitmap;
    // Copy no more than the section really holds, whatever the header says.
    DIBSECTION ds = {};
    ::GetObjectW(hBitmap, sizeof(ds), &ds);
    // Bytes per row times rows: a 16 by 16 section at 32 bits holds 64 * 16 = 1024 bytes.
    size_t capacity = static_cast<size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight;
    size_t count = std::min<size_t>({size_t(bitsSize), size_t(pInfo->bmiHeader.biSizeImage), capacity});
    memcpy(bits, data.data(), count);
    // Set only after the pixels are copied; the earlier returns leave the caller's pointer as it
    // was, so it should start as null.
    if (pBits != nullptr)
        *pBits = static_cast<LPBYTE>(bits);
    return hBitmap;
}

// Writes one slot in the layout ReadDIB expects. A null bitmap, or one whose data cannot be
// obtained, becomes a single zero count, which keeps the stream aligned. The two buffers filled by
// GetDIBData belong to this method and are released with free, so they must come from the matching
// allocator.
void AFXAPI CKitImageManagerIcon::WriteDIB(CArchive& ar, HBITMAP hBitmap)
{
    LPVOID pBits = nullptr;
    PBITMAPINFO pInfo = nullptr;
    UINT nBitsSize = 0, nInfoSize = 0;
    if (hBitmap == nullptr || !GetDIBData(hBitmap, pBits, nBitsSize, pInfo, nInfoSize)) {
        ar.WriteCount(0);
        return;
    }
    ar.WriteCount(nInfoSize);
    ar.Write(pInfo, nInfoSize);
    ar.WriteCount(nBitsSize);
    ar.Write(pBits, nBitsSize);
    free(pBits);
    free(pInfo);
}
