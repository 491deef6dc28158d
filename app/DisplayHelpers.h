// DisplayHelpers.h: small display functions beside the language texts —
// port type names and colours, hexadecimal text, and GDI+ image loading.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

namespace Gdiplus {
class Bitmap;
class Image;
}

// The language text naming a port type (section "GlobalDefines"); code 160
// gives the fixed "AUDIO端口", an unknown code "!" and the "ZelTreeCtrl"
// "strPort" text.
CString PortTypeDisplayName(int code);

// The fixed short name of a port type ("HDMI", "DVI" ...), empty for an
// unknown code.
CString PortTypeName(int code);

// The colour of a port type in the switch view's source bar; 0x242424 for
// a code without its own.
COLORREF GetPortTypeColor(int code);

// Hexadecimal digits (no prefix; a non-digit counts as 0) of at most 15
// characters to an int; more than eight digits wrap around in 32 bits.
int HexTextToInt(LPCWSTR text);

// A GDI+ bitmap of the file (new; the caller deletes it). FALSE without a
// path; a file that cannot be decoded gives a bitmap in an error state,
// which the caller tests.
BOOL LoadBitmapFromFile(LPCWSTR path, Gdiplus::Bitmap** bitmap);

// A GDI+ image (new; the caller deletes it) of the resource "id" of "type"
// in the program's module. FALSE when the resource is missing or cannot be
// loaded. GDI+ must have been started.
BOOL LoadImageFromResource(UINT id, LPCWSTR type, Gdiplus::Image** image);
