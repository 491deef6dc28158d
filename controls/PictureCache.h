// PictureCache.h: the PNG pictures of the own controls, decoded once per
// resource id and kept for the process, so a control that repaints every
// 200 ms does not decode its pictures at every paint; and their sizes,
// which layout asks for before anything is drawn.
#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

// The decoded "PNG" resource "id" of the program's module, owned by the
// cache (do not delete or change it); null when it is missing or does not
// decode. Starts GDI+ on first use. Safe from any thread.
Gdiplus::Image* GetCachedPicture(UINT id);

// The width and height of the "PNG" resource "id": the decoded picture's
// when it is decoded already, else read from the file's header without
// decoding it (the first decode of the process loads and starts the image
// codecs, a tenth of a second under Wine, which a layout made while the
// main window opens need not pay). Falls back to decoding when the header
// is not a PNG one; (0, 0) when the picture is missing or does not decode.
SIZE GetCachedPictureSize(UINT id);

// A new copy of the cached picture turned clockwise by rotation × 90 degrees
// (GDI+ rotate-flip codes 0 to 3); the caller deletes it. Null when the
// picture is missing.
Gdiplus::Image* CopyCachedPictureRotated(UINT id, int rotation);
