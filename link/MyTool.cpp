// MyTool.cpp: address texts, value lookup and resource files.
#include "link/MyTool.h"

#include "app/ResourceFiles.h"
#include "link/DeviceFrames.h"
#include "platform/ui/Image.h"

#include <algorithm>

using devicelink::AddressText;

// The sub-number follows the low 16 bits: port 65541 (0x10005) gives "5.1X", and port 5 gives
// "5X".
std::string FormatAddressX(uint32_t port) { return AddressText(port, "X"); }
std::string FormatAddressY(uint32_t port) { return AddressText(port, "Y"); }
std::string FormatAddressR(uint32_t port) { return AddressText(port, "R"); }
std::string FormatAddressT(uint32_t port) { return AddressText(port, "T"); }
std::string FormatAddressPlain(uint32_t port) { return AddressText(port, ""); }
// The 16-bit parameter drops any sub-number before formatting, so 65541 passed in gives "5X", not
// "5.1X".
std::string FormatAddressXShort(uint16_t port) { return std::to_string(port) + "X"; }

bool ContainsValue(int value, std::vector<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

int ExtractResourceToFile(LPCWSTR path, UINT id, LPCWSTR type)
{
    return WriteResourceToFile(path, id, type) ? 1 : 0;
}

COLORREF CMyTool::GetImagePixel(const CString& path, int x, int y)
{
    CImage image;
    if (FAILED(image.Load(path)) || image.IsNull())
        return 0;
    // Columns and rows count from 0, so x equal to the width is already outside. The 0 returned is
    // also the COLORREF of black, so a caller cannot tell the two apart.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return 0;
    return image.GetPixel(x, y);
}
