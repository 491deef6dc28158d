// SwitchFonts.h: the font family of a switch-view strip — the family named
// by key "strFont" of its language section, or the generic sans-serif
// family when that one is not installed (GDI+ draws no text at all with a
// family that failed). Kept for the process after the first use.
#pragma once

namespace Gdiplus {
class FontFamily;
}

// User-interface thread only.
const Gdiplus::FontFamily* SwitchFontFamily(const char* section);
