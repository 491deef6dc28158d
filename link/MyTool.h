// MyTool.h: small tools of the device link — the address texts put in front
// of a command word, a value lookup in a list of ints, and writing a
// built-in resource out to a file. CMyTool is the module's singleton.
#pragma once

#include "link/ManagerFactory.h"
#include "platform/core/CString.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CMyTool : public ManagerFactory<CMyTool> {
public:
    virtual ~CMyTool() = default;

    // The colour (COLORREF) of the pixel in column x, row y of a picture
    // file, loaded afresh; 0 when the file does not load or the point lies
    // outside the picture.
    COLORREF GetImagePixel(const CString& path, int x, int y);
};

// A port value keeps the port (or card) number in its low 16 bits and a
// sub-number in bits 16 to 31; the sub-number is written ("n.m") only when
// any of bits 16 to 23 is set; a whole value is written as a signed decimal,
// as the numeric frames write it.
std::string FormatAddressX(uint32_t port);      // "%d.%dX" or "%dX"
std::string FormatAddressY(uint32_t port);      // "%d.%dY" or "%dY"
std::string FormatAddressR(uint32_t port);      // "%d.%dR" or "%dR"
std::string FormatAddressT(uint32_t port);      // "%d.%dT" or "%dT"
std::string FormatAddressPlain(uint32_t port);  // "%d.%d" or "%d"
std::string FormatAddressXShort(uint16_t port); // "%dX"

// True when some element of "values" equals "value".
bool ContainsValue(int value, std::vector<int> values);

// Writes resource "id" of type "type" to "path", creating its folders first:
// 1 when it was found and written, 0 otherwise (a missing or unloadable
// resource also shows its message box; see WriteResourceToFile).
int ExtractResourceToFile(LPCWSTR path, UINT id, LPCWSTR type);
