// LookApply.cpp: applying a row of the looks' table to the frame layer and
// the toolkit.
#include "mainframe/LookApply.h"

#include "mainframe/LookThemes.h"
#include "platform/core/Resources.h"
#include "platform/core/TextContrast.h"
#include "platform/frame/VisualManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"

namespace {

void ApplyFrameLook(const looks::LookTheme& look)
{
    switch (look.frame) {
    case looks::FrameLook::OfficeXP:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOfficeXP));
        break;
    case looks::FrameLook::Windows:
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
        break;
    case looks::FrameLook::Office2003:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2003));
        break;
    case looks::FrameLook::VisualStudio2005:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2005));
        break;
    case looks::FrameLook::Office2007: {
        using Style = CMFCVisualManagerOffice2007::Style;
        static const Style kStyles[] = {Style::Office2007_LunaBlue, Style::Office2007_LunaBlue,
            Style::Office2007_ObsidianBlack, Style::Office2007_Silver, Style::Office2007_Aqua};
        CMFCVisualManagerOffice2007::SetStyle(kStyles[static_cast<int>(look.style)]);
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        break;
    }
    case looks::FrameLook::Default:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager));
        break;
    }
}

// The theme id and colour set the look draws the toolkit with here: its
// skin theme when the program carries the skin (which is then loaded into
// the process-wide skin set), else its fallback. A look without a skin
// unloads the last one: the toolkit's controls and its ribbon draw from any
// loaded skin, whatever the theme.
void ChooseToolkitTheme(const looks::LookTheme& look, int& themeId, int& colorSet)
{
    themeId = look.fallbackThemeId;
    colorSet = look.fallbackColorSet;
    CKitResourceImages* pSkins = GetGlobalResourceImages();
    HMODULE module = AfxGetInstanceHandle();
    if (look.skin == nullptr || ::FindResourceW(module, look.skin, L"TEXTFILE") == nullptr) {
        if (pSkins->IsLoaded())
            pSkins->SetHandle(nullptr, nullptr);
        if (look.skin == nullptr) {
            themeId = look.themeId;
            colorSet = look.colorSet;
        }
        return;
    }
    if (pSkins->GetIniName().CompareNoCase(look.skin) != 0)
        pSkins->SetHandle(module, look.skin);
    if (!pSkins->IsLoaded())
        return;
    themeId = look.themeId;
    colorSet = look.colorSet;
}

CKitPaintManager* MakePaintManager(const looks::LookTheme& look)
{
    int themeId = 0, colorSet = looks::kColorSetThemeOwn;
    ChooseToolkitTheme(look, themeId, colorSet);
    CKitPaintManager* pTheme = CKitPaintManager::CreateTheme(themeId);
    if (colorSet != looks::kColorSetThemeOwn)
        pTheme->m_systemTheme = colorSet;
    return pTheme;
}

// The row of the look a visual manager stands for.
const looks::LookTheme& LookOfVisualManager(const CMFCVisualManager* pLook)
{
    looks::FrameLook frame = looks::FrameLook::Default;
    looks::Office2007Style style = looks::Office2007Style::None;
    const CRuntimeClass* pClass = pLook != nullptr ? pLook->GetRuntimeClass() : nullptr;
    if (pClass == RUNTIME_CLASS(CMFCVisualManagerOfficeXP)) {
        frame = looks::FrameLook::OfficeXP;
    } else if (pClass == RUNTIME_CLASS(CMFCVisualManagerWindows)) {
        frame = looks::FrameLook::Windows;
    } else if (pClass == RUNTIME_CLASS(CMFCVisualManagerOffice2003)) {
        frame = looks::FrameLook::Office2003;
    } else if (pClass == RUNTIME_CLASS(CMFCVisualManagerVS2005)) {
        frame = looks::FrameLook::VisualStudio2005;
    } else if (pClass == RUNTIME_CLASS(CMFCVisualManagerOffice2007)) {
        frame = looks::FrameLook::Office2007;
        using Style = CMFCVisualManagerOffice2007::Style;
        switch (CMFCVisualManagerOffice2007::GetStyle()) {
        case Style::Office2007_LunaBlue:
            style = looks::Office2007Style::Blue;
            break;
        case Style::Office2007_ObsidianBlack:
            style = looks::Office2007Style::Black;
            break;
        case Style::Office2007_Silver:
            style = looks::Office2007Style::Silver;
            break;
        case Style::Office2007_Aqua:
            style = looks::Office2007Style::Aqua;
            break;
        }
    }
    for (unsigned id = looks::kFirstLook; id <= looks::kLastLook; ++id) {
        const looks::LookTheme& row = looks::FindLookTheme(id);
        if (row.frame == frame && row.style == style)
            return row;
    }
    return looks::FindLookTheme(looks::kFirstLook);
}

// The system-colour ribbon on the look's bar face: the faces of the tab row
// and the captions of the tabs that stand on it (the selected tab and the
// groups keep the system's light face and text).
void TintSystemRibbon(CKitPaintManager* pTheme, const CMFCVisualManager* pLook)
{
    auto* pRibbon = dynamic_cast<CKitRibbonSystemTheme*>(pTheme->GetRibbonPaintManager());
    if (pRibbon == nullptr || pLook == nullptr)
        return;
    const COLORREF face = pLook->Colors().barFace;
    pRibbon->m_clrRibbonFace = face;
    pRibbon->m_clrRibbonInactiveFace = face;
    CKitTabPaintManager* pTabs = pRibbon->GetTabPaintManager();
    CKitTabPaintManagerColorSet* pColors = pTabs != nullptr ? pTabs->GetColorSet() : nullptr;
    if (pColors == nullptr)
        return;
    for (CKitPaintManagerColor* pText : {&pColors->m_clrTextNormal, &pColors->m_clrTextHighlight})
        pText->SetStandardValue(textcontrast::TextColorFor(*pText, face));
}

}  // namespace

void ApplyApplicationLook(UINT lookId)
{
    const looks::LookTheme& look = looks::FindLookTheme(lookId);
    ApplyFrameLook(look);
    CKitPaintManager* pTheme = MakePaintManager(look);
    const int themeId = pTheme->GetCurrentTheme();
    SetCustomPaintManager(pTheme);  // refreshes its metrics with the colour set
    pTheme->SetCurrentTheme(themeId);
}

void ApplyLookToToolkitSite(CKitCommandBarSite* pSite, const CMFCVisualManager* pLook)
{
    if (pSite == nullptr)
        return;
    CKitPaintManager* pTheme = MakePaintManager(LookOfVisualManager(pLook));
    pSite->SetPaintManager(pTheme);  // refreshes its metrics with the colour set
    TintSystemRibbon(pTheme, pLook);
}
