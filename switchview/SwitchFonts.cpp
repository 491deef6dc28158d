// SwitchFonts.cpp: the strips' font families (see SwitchFonts.h).
#include "switchview/SwitchFonts.h"

#include "app/LanguageText.h"

#include <windows.h>

#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>

// Looks up a strip's font family by section, builds it once and keeps it in a static map that owns
// it, so callers only borrow the pointer. The generic family is shared by GDI+, hence the clone.
const Gdiplus::FontFamily* SwitchFontFamily(const char* section)
{
    static std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families;
    std::unique_ptr<Gdiplus::FontFamily>& family = families[section];
    if (!family) {
        family = std::make_unique<Gdiplus::FontFamily>(GetLanguageText(section, "strFont").GetString());
        if (!family->IsAvailable() || family->GetLastStatus() != Gdiplus::Ok)
            family.reset(Gdiplus::FontFamily::GenericSansSerif()->Clone());
    }
    return family.get();
}
