// LookThemes.h: what each application look (commands 210 to 218) means, in
// one table: the frame's own palette (its visual manager and, for the Office
// 2007 looks, the colour style) and the toolkit theme, with its colour set,
// that the toolkit's bars and ribbon draw with. The look handler applies a
// row to both layers (LookApply.h); nothing else decides what a look is.
// No Windows header: it builds natively too.
#pragma once

namespace looks {

inline constexpr unsigned kFirstLook = 210;  // the default look
inline constexpr unsigned kLastLook = 218;

// The frame layer's visual manager a look makes current.
enum class FrameLook { Default, OfficeXP, Windows, Office2003, VisualStudio2005, Office2007 };
// The colour style of the Office 2007 visual manager (None for other looks).
enum class Office2007Style { None, Blue, Black, Silver, Aqua };

// Ids of the toolkit's theme factory (CKitPaintManager::CreateTheme).
enum ToolkitTheme : int {
    kThemeDefault = 0,
    kThemeOffice = 1,
    kThemeOffice2003 = 2,
    kThemeNativeXP = 3,
    kThemeWhidbey = 4,
    kThemeResource = 5,
    kThemeRibbon = 6,
};
// The colour set of the Office 2003 theme family: the paint manager's
// system-theme selector (blue, olive, silver), or the theme's own choice.
enum ToolkitColorSet : int { kColorSetThemeOwn = -1, kColorSetBlue = 1, kColorSetOlive = 2, kColorSetSilver = 3 };

struct LookTheme {
    unsigned lookId;
    FrameLook frame;
    Office2007Style style;
    int themeId;  // ToolkitTheme
    int colorSet;  // ToolkitColorSet
    // The skin (a "TEXTFILE" resource) the ribbon theme draws from, or null.
    // A program that carries no such skin gets the fallback theme instead,
    // since the skin themes draw nothing where their pictures are missing.
    const wchar_t* skin;
    int fallbackThemeId;
    int fallbackColorSet;
};

// The row of a look; an id outside 210..218 answers the default look's row
// (what the look handler makes of it).
const LookTheme& FindLookTheme(unsigned lookId);

}  // namespace looks
