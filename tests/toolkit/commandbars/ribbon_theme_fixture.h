// What the ribbon look's tests share: the look made and refreshed, and our
// skin with its "Ribbon" section and pictures loaded (a spacing value for
// "GroupSpacing", and pictures left out to show what their absence does).
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

#include "tests/toolkit/commandbars/resource_skin.h"
#include "toolkit/ribbon/themes/RibbonTheme.h"

namespace ribbontheme {

inline CKitRibbonTheme* MakeTheme()
{
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(6);
    theme->RefreshMetrics();
    return dynamic_cast<CKitRibbonTheme*>(theme);
}

inline bool LoadSkin(toolkittest::SkinModule& skin, const char* groupSpacing = nullptr,
    std::initializer_list<std::wstring> missing = {})
{
    skin.SetIni(toolkittest::RibbonSkinIni(groupSpacing));
    toolkittest::AddRibbonPictures(skin, missing);
    return skin.Load();
}

} // namespace ribbontheme
