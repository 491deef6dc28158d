// PictureCache.cpp: the decoded-picture cache (see PictureCache.h).
#include "controls/PictureCache.h"

#include <gdiplus.h>

#include <map>
#include <memory>
#include <mutex>

#include "app/DisplayHelpers.h"
#include "controls/PngSize.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"

namespace {

std::mutex& CacheLock()
{
    static std::mutex lock;
    return lock;
}

// Never destroyed: GDI+ objects must not outlive GDI+, which is never shut down.
std::map<UINT, Gdiplus::Image*>& Cache()
{
    static auto* cache = new std::map<UINT, Gdiplus::Image*>();
    return *cache;
}

// The size in the header of the "PNG" resource "id"; false when there is
// no such resource or its header is not a PNG one.
bool ResourcePngSize(UINT id, SIZE& size)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    uint32_t width = 0, height = 0;
    if (!bytes || !ReadPngSize(bytes, ::SizeofResource(module, resource), width, height))
        return false;
    size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    return true;
}

SIZE SizeOf(Gdiplus::Image* image)
{
    return image ? SIZE{static_cast<LONG>(image->GetWidth()), static_cast<LONG>(image->GetHeight())} : SIZE{};
}

} // namespace

SIZE GetCachedPictureSize(UINT id)
{
    {
        std::lock_guard<std::mutex> guard(CacheLock());
        auto found = Cache().find(id);
        if (found != Cache().end())
            return SizeOf(found->second);
    }
    SIZE size{};
    if (ResourcePngSize(id, size))
        return size;
    return SizeOf(GetCachedPicture(id));
}

Gdiplus::Image* GetCachedPicture(UINT id)
{
    if (!StartGdiplus())
        return nullptr;
    std::lock_guard<std::mutex> guard(CacheLock());
    auto found = Cache().find(id);
    if (found != Cache().end())
        return found->second;
    Gdiplus::Image* image = nullptr;
    if (!LoadImageFromResource(id, L"PNG", &image) || image == nullptr
        || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) {
        delete image;
        image = nullptr;
    }
    // A missing picture is remembered too: resources do not change.
    Cache()[id] = image;
    return image;
}

Gdiplus::Image* CopyCachedPictureRotated(UINT id, int rotation)
{
    Gdiplus::Image* cached = GetCachedPicture(id);
    if (cached == nullptr)
        return nullptr;
    Gdiplus::Image* copy = nullptr;
    {
        std::lock_guard<std::mutex> guard(CacheLock());
        copy = cached->Clone();
    }
    if (copy != nullptr && rotation >= 1 && rotation <= 3)
        copy->RotateFlip(static_cast<Gdiplus::RotateFlipType>(rotation));
    return copy;
}
