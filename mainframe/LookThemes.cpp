// LookThemes.cpp: the table of the application looks (see LookThemes.h).
#include "mainframe/LookThemes.h"

namespace looks {

namespace {

// The Office 2003 look is the blue scheme in the frame's palette, so the
// toolkit takes the blue set rather than following the system. Without
// their skins the Office 2007 looks take the Office 2003 set nearest to
// their colour (black: the grey silver set under its dark bars; aqua: the
// blue set).
const LookTheme kLooks[] = {
    {210, FrameLook::Default, Office2007Style::None, kThemeDefault, kColorSetThemeOwn, nullptr, kThemeDefault,
        kColorSetThemeOwn},
    {211, FrameLook::OfficeXP, Office2007Style::None, kThemeOffice, kColorSetThemeOwn, nullptr, kThemeOffice,
        kColorSetThemeOwn},
    {212, FrameLook::Windows, Office2007Style::None, kThemeNativeXP, kColorSetThemeOwn, nullptr, kThemeNativeXP,
        kColorSetThemeOwn},
    {213, FrameLook::Office2003, Office2007Style::None, kThemeOffice2003, kColorSetBlue, nullptr, kThemeOffice2003,
        kColorSetBlue},
    {214, FrameLook::VisualStudio2005, Office2007Style::None, kThemeWhidbey, kColorSetThemeOwn, nullptr,
        kThemeWhidbey, kColorSetThemeOwn},
    {215, FrameLook::Office2007, Office2007Style::Blue, kThemeRibbon, kColorSetThemeOwn, L"OFFICE2007BLUE_INI",
        kThemeOffice2003, kColorSetBlue},
    {216, FrameLook::Office2007, Office2007Style::Black, kThemeRibbon, kColorSetThemeOwn, L"OFFICE2007BLACK_INI",
        kThemeOffice2003, kColorSetSilver},
    {217, FrameLook::Office2007, Office2007Style::Silver, kThemeRibbon, kColorSetThemeOwn, L"OFFICE2007SILVER_INI",
        kThemeOffice2003, kColorSetSilver},
    {218, FrameLook::Office2007, Office2007Style::Aqua, kThemeRibbon, kColorSetThemeOwn, L"OFFICE2007AQUA_INI",
        kThemeOffice2003, kColorSetBlue},
};

static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == kLastLook - kFirstLook + 1, "one row per look, in order");

}  // namespace

const LookTheme& FindLookTheme(unsigned lookId)
{
    if (lookId < kFirstLook || lookId > kLastLook)
        return kLooks[0];
    return kLooks[lookId - kFirstLook];
}

}  // namespace looks
