// BitmapPng.cpp: CKitGraphicBitmapPng, PNG data decoded by libpng into a
// 32-bit DIB section (see ImageManager.h). libpng reports errors by a long
// jump to png_jmpbuf, so no C++ exception ever crosses its C frames and no
// object with a destructor lives in the frame that sets the jump.
#include "toolkit/drawing/ImageManager.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

namespace {

// Lives on LoadFromStream's stack and is handed to libpng as its io pointer, so it must outlast
// every read made through the png struct.
struct PngSource {
    CFile* pFile;
};

// libpng calls this for each block it needs. It must deliver exactly length bytes or not return,
// so a short read, an end of file and a thrown CException all end in png_error.
void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    UINT read = 0;
    try {
        read = source->pFile->Read(data, static_cast<UINT>(length));
    } catch (CException* e) {
        e->Delete();
        read = 0;
    }
    // The error is raised here, after the catch block has closed and deleted its exception, so the
    // jump does not leave an active handler.
    if (read != length)
        png_error(png, "end of file");  // long-jumps to the decoder's handler
}

// The decoded picture: rows of width x channels bytes, top row first.
struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    size_t rowBytes = 0;
    png_bytep pixels = nullptr;
};

// Decodes after the 8 signature bytes; false on any libpng error.
bool Decode(png_structp png, png_infop info, Decoded& out)
{
    // Both pointers change after setjmp and are read again after the jump. Without volatile their
    // values would be indeterminate there. Starting as null lets the handler free them whichever
    // step failed.
    png_bytep volatile pixels = nullptr;
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        free(pixels);
        free(rows);
        return false;
    }
    // LoadFromStream has already consumed the signature, so libpng must be told not to expect it
    // again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // These requests bring each colour type to 8 bits per channel, RGB or RGBA. A 1-bit grey image
    // is expanded to 8 bits and then to three channels; grey with alpha ends up with four.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Compositing onto the file's own background colour also strips alpha, so such an image comes
    // out with 3 channels.
    png_color_16p background = nullptr;
    if (png_get_bKGD(png, info, &background))
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.2, gamma);
    // Applies the requests above to info. Row size and channel count must be read after this call,
    // or the buffers would be sized for the untransformed rows.
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    size_t rowBytes = png_get_rowbytes(png, info);
    int channels = png_get_channels(png, info);
    // The limit of 0x4000 (16384) per side keeps the largest buffer at 16384 x 16384 x 4 bytes,
    // which is 2^30 and fits a 32-bit size_t.
    if ((channels != 3 && channels != 4) || width == 0 || height == 0 || width > 0x4000 || height > 0x4000)
        png_error(png, "unsupported layout");
    pixels = static_cast<png_bytep>(malloc(rowBytes * height));
    rows = static_cast<png_bytepp>(malloc(sizeof(png_bytep) * height));
    if (pixels == nullptr || rows == nullptr)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + y * rowBytes;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    free(rows);
    // The output is filled in only after the last libpng read, so a failed decode leaves its
    // pixels null. From here the caller owns the buffer and frees it with free().
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.rowBytes = rowBytes;
    out.pixels = pixels;
    return true;
}

} // namespace

BOOL CKitGraphicBitmapPng::LoadFromStream(CFile* pFile)
{
    // The old picture is dropped before anything is read, so a failed load leaves no bitmap
    // attached.
    m_bAlpha = FALSE;
    DeleteObject();
    BYTE signature[8] = {};
    UINT read = 0;
    try {
        read = pFile->Read(signature, 8);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    if (read != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return FALSE;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return FALSE;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FALSE;
    }
    PngSource source = {pFile};
    png_set_read_fn(png, &source, ReadData);
    Decoded decoded;
    bool ok = Decode(png, info, decoded);
    // Runs for success and failure alike. The decoded pixels come from malloc, not from libpng,
    // and outlive this call.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return FALSE;

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = static_cast<LONG>(decoded.width);
    bmi.bmiHeader.biHeight = -static_cast<LONG>(decoded.height);  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hBitmap == nullptr || bits == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        free(decoded.pixels);
        return FALSE;
    }
    BYTE* out = static_cast<BYTE*>(bits);
    // A 32-bit DIB row has no padding, so pixel (x, y) starts at (y * width + x) * 4. The source
    // rows use libpng's own row size instead.
    for (png_uint_32 y = 0; y < decoded.height; ++y) {
        const BYTE* row = decoded.pixels + y * decoded.rowBytes;
        for (png_uint_32 x = 0; x < decoded.width; ++x) {
            const BYTE* p = row + x * decoded.channels;
            BYTE* q = out + (static_cast<size_t>(y) * decoded.width + x) * 4;
            // The DIB stores blue first: R, G, B of 10, 20, 30 are written as 30, 20, 10. Colours
            // are copied without being multiplied by alpha, and a 3-channel picture gets 0 in the
            // fourth byte.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = decoded.channels == 4 ? p[3] : 0;
        }
    }
    free(decoded.pixels);
    m_bAlpha = decoded.channels == 4;
    Attach(hBitmap);
    return TRUE;
}

BOOL CKitGraphicBitmapPng::LoadFromFile(LPCWSTR lpszFileName)
{
    CFile file;
    // Other programs may read the file during the load but not write to it.
    if (!file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    return LoadFromStream(&file);
}

BOOL CKitGraphicBitmapPng::LoadFromResource(HMODULE hModule, HRSRC hRes)
{
    if (hRes == nullptr)
        return FALSE;
    DWORD size = ::SizeofResource(hModule, hRes);
    if (size <= 9)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hRes);
    BYTE* data = hData != nullptr ? static_cast<BYTE*>(::LockResource(hData)) : nullptr;
    if (data == nullptr)
        return FALSE;
    CMemFile file(data, size);
    BOOL result = LoadFromStream(&file);
    // The bytes belong to the module's resource, so the file object gives up the pointer before it
    // is destroyed.
    file.Detach();
    return result;
}
