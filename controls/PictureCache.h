// PictureCache.h: the PNG pictures of the own controls, decoded once per
// resource id and kept for the process, so a control that repaints every
// 200 ms does not decode its pictures at every paint.
#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

// The decoded "PNG" resource "id" of the program's module, owned by the
// cache (do not delete or change it); null when it is missing or does not
// decode. Starts GDI+ on first use. Safe from any thread.
Gdiplus::Image* GetCachedPicture(UINT id);

// A new copy of the cached picture turned clockwise by rotation × 90 degrees
// (GDI+ rotate-flip codes 0 to 3); the caller deletes it. Null when the
// picture is missing.
Gdiplus::Image* CopyCachedPictureRotated(UINT id, int rotation);
