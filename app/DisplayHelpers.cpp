// DisplayHelpers.cpp: port type tables, hexadecimal text, GDI+ loading.
#include "app/DisplayHelpers.h"

#include "app/LanguageText.h"
#include "platform/core/Resources.h"

#include <algorithm>
using std::max;
using std::min;
#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

namespace {

struct PortTypeText {
    int code;
    LanguageKey key;
};

// The codes have gaps, so lookups compare the code field and never index by it. Rows hold language
// keys, not texts, so the wording is looked up on each call.
const PortTypeText kPortTypeTexts[] = {
    {0, LANGUAGE_KEY("GlobalDefines", "strPortNameCVBS")},
    {1, LANGUAGE_KEY("GlobalDefines", "strPortNameYPbPr")},
    {2, LANGUAGE_KEY("GlobalDefines", "strPortNameVGA")},
    {3, LANGUAGE_KEY("GlobalDefines", "strPortNameSDI")},
    {6, LANGUAGE_KEY("GlobalDefines", "strPortNameHDMI")},
    {7, LANGUAGE_KEY("GlobalDefines", "strPortNameHDBASET")},
    {8, LANGUAGE_KEY("GlobalDefines", "strPortNameDVI_D")},
    {9, LANGUAGE_KEY("GlobalDefines", "strPortNameDP")},
    {10, LANGUAGE_KEY("GlobalDefines", "strPortNameIP")},
    {16, LANGUAGE_KEY("GlobalDefines", "strPortNameDVI_I")},
    {18, LANGUAGE_KEY("GlobalDefines", "strPortNameDVI_A")},
    {22, LANGUAGE_KEY("GlobalDefines", "strPortNameHDMI4K")},
    {23, LANGUAGE_KEY("GlobalDefines", "strPortNameHDBASET4K")},
    {24, LANGUAGE_KEY("GlobalDefines", "strPortNameDL_DVI")},
    {38, LANGUAGE_KEY("GlobalDefines", "strPortNameHDMI4K60")},
    {128, LANGUAGE_KEY("GlobalDefines", "strPortNameDVI_M")},
};

struct PortTypeShortName {
    int code;
    const wchar_t* name;
};

// Covers a different set of codes from the table above: 25, 32 to 35, 48 to 50 and 160 appear only
// here, while 16, 18 and 128 are absent and so give an empty name.
const PortTypeShortName kPortTypeNames[] = {
    {0, L"CVBS"},      {1, L"YPbPr"},       {2, L"VGA"},     {3, L"SDI"},      {6, L"HDMI"},
    {7, L"HDBASET"},   {8, L"DVI"},         {9, L"DP"},      {10, L"IP"},      {22, L"4K_HDMI"},
    {23, L"4K_HDBASET"}, {24, L"DLDVI"},    {25, L"DP4K60"}, {32, L"PAL_D"},   {33, L"NTSC_D"},
    {34, L"PAL_W"},    {35, L"NTSC_W"},     {38, L"HDMI4K60"}, {48, L"SDI_HD"}, {49, L"SDI_SD"},
    {50, L"SDI_3G"},   {160, L"Audio"},
};

struct PortTypeColour {
    int code;
    COLORREF colour;
};

// COLORREF keeps red in the low byte (0xBBGGRR), so 0x8B0000 for code 24 is a dark blue, not a
// dark red.
const PortTypeColour kPortTypeColours[] = {
    {0, 0x395BA9},  {1, 0x9E922E},  {2, 0x7F4125},  {3, 0x8F296E},  {6, 0xFE3A8C},
    {7, 0x155C32},  {8, 0xB25252},  {9, 0xE52A9C},  {22, 0xE0739B}, {24, 0x8B0000},
    {32, 0x266C5D}, {33, 0xAB22E5}, {34, 0xE5567C}, {35, 0xAA5839},
};

} // namespace

CString PortTypeDisplayName(int code)
{
    // Code 160 has no row in kPortTypeTexts; without this test it would get the "!" text below.
    if (code == 160)
        return L"AUDIO端口";
    for (const PortTypeText& entry : kPortTypeTexts)
        if (entry.code == code)
            return GetLanguageText(entry.key);
    // Code 25, for example, ends here although PortTypeName knows it as "DP4K60".
    return L"!" + GetLanguageText("ZelTreeCtrl", "strPort");
}

CString PortTypeName(int code)
{
    for (const PortTypeShortName& entry : kPortTypeNames)
        if (entry.code == code)
            return entry.name;
    return CString();
}

COLORREF GetPortTypeColor(int code)
{
    for (const PortTypeColour& entry : kPortTypeColours)
        if (entry.code == code)
            return entry.colour;
    return 0x242424;
}

int HexTextToInt(LPCWSTR text)
{
    if (!text)
        return 0;
    // Only the first 15 characters count; anything after them is ignored, not rejected.
    size_t length = wcsnlen(text, 15);
    unsigned value = 0, place = 1;
    // Works from the last character back, with place as that digit's weight: "1F" gives 15 * 1 + 1
    // * 16 = 31. After eight digits place wraps to 0, so "123456789" yields 0x23456789. Unsigned
    // arithmetic keeps that wrap well defined.
    for (size_t i = length; i-- > 0; place *= 16) {
        wchar_t c = text[i];
        // A character that is no digit still takes up a place: "1G2" gives 0x102, which is 258.
        unsigned digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        value += digit * place;
    }
    // Values from 0x80000000 up come out negative: "FFFFFFFF" gives -1.
    return static_cast<int>(value);
}

BOOL LoadBitmapFromFile(LPCWSTR path, Gdiplus::Bitmap** bitmap)
{
    // On FALSE the caller's pointer is left unchanged.
    if (!path || !*path || !bitmap)
        return FALSE;
    *bitmap = Gdiplus::Bitmap::FromFile(path);
    return TRUE;
}

BOOL LoadImageFromResource(UINT id, LPCWSTR type, Gdiplus::Image** image)
{
    if (!image)
        return FALSE;
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return FALSE;
    DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    // The locked bytes belong to the loaded module, so no path here frees them.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return FALSE;
    // CreateStreamOnHGlobal needs a movable global block, which resource memory is not, hence the
    // copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = block ? GlobalLock(block) : nullptr;
    if (!target) {
        if (block)
            GlobalFree(block);
        return FALSE;
    }
    memcpy(target, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release. Only when no stream
    // was made must it be freed here.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return FALSE;
    }
    // GDI+ holds its own reference to the stream for the image's lifetime.
    *image = Gdiplus::Image::FromStream(stream, FALSE);
    // Gives up this function's own reference, so the stream and its block go away with the image.
    stream->Release();
    return *image != nullptr;
}
