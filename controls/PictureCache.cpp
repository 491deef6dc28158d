// PictureCache.cpp: the decoded-picture cache (see PictureCache.h).
#include "controls/PictureCache.h"

#include <gdiplus.h>

#include <map>
#include <memory>
#include <mutex>

#include "app/DisplayHelpers.h"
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

} // namespace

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
