// PaintManager.cpp: the paint manager's construction, colours, fonts,
// metrics, drawing helpers by colour index, the theme factory and the
// process-wide paint manager.
#include "toolkit/commandbars/themes/PaintManager.h"

#include <cstdlib>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/NativeXPTheme.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/commandbars/themes/OfficeTheme.h"
#include "toolkit/commandbars/themes/PaintManagerMath.h"
#include "toolkit/commandbars/themes/GalleryPaintManager.h"
#include "toolkit/commandbars/themes/ProgressPaintManager.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"
#include "toolkit/commandbars/themes/VisualStudio6Theme.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {
// Owns one reference to the manager in use. SetCustomPaintManager replaces it and
// ReleaseGlobalPaintManager gives it up; GetCurrent and GetGlobalPaintManager hand out the bare
// pointer without adding a reference.
CKitPaintManager* g_pPaintManager = nullptr;
// Stored by SetCustomPaintManager as the id of a manager the caller supplied. CreateTheme has no
// case for it.
const int kThemeIdCustom = 10;
const int kTmtTextColor = 3803;
} // namespace

// A custom font with a live handle wins and the call does nothing. A font object without a handle
// takes the standard font whatever the flag says, which is how a font deleted elsewhere gets
// rebuilt.
void CKitPaintManagerFont::SetStandardFont(const LOGFONT* pLogFont)
{
    if (!m_bStandardValue && m_font.GetSafeHandle() != nullptr)
        return;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(pLogFont);
    m_bStandardValue = TRUE;
}

// A null pointer drops the custom font and hands the slot back to the system: there is no handle
// until SetStandardFont runs again, normally through UpdateFonts.
void CKitPaintManagerFont::SetCustomFont(const LOGFONT* pLogFont)
{
    m_font.DeleteObject();
    if (pLogFont != nullptr)
        m_font.CreateFontIndirect(pLogFont);
    m_bStandardValue = pLogFont == nullptr;
}

// ---- construction ----

// How the ribbon's paint manager is made and released (set by the ribbon).
static PFNCREATERIBBONPAINTMANAGER g_pfnCreateRibbonPaintManager = nullptr;
static PFNRIBBONPAINTMANAGEROP g_pfnRefreshRibbonPaintManager = nullptr;
static PFNRIBBONPAINTMANAGEROP g_pfnReleaseRibbonPaintManager = nullptr;
// How the ribbon's look is made and a ribbon paint manager draws a group's
// control (set by the ribbon).
static PFNCREATEPAINTMANAGER g_pfnCreateRibbonTheme = nullptr;
static PFNRIBBONDRAWGROUPCONTROL g_pfnDrawRibbonGroupControl = nullptr;

// Leaves the fonts unmade and the row height at 0. RefreshMetrics has to run before the manager
// measures or paints; SetCustomPaintManager does that, CreateTheme does not. The frame and ribbon
// painters stay null here and are made when first asked for.
CKitPaintManager::CKitPaintManager()
    : m_clrStatusTextColor(0), m_clrStatusTextGrayColor(0), m_clrMessageBarText(0), m_bThickCheckMark(FALSE),
      m_bThemedStatusBar(FALSE), m_bThemedCheckBox(FALSE), m_bClearTypeTextQuality(FALSE), m_bFlatToolBar(FALSE),
      m_bFlatMenuBar(FALSE), m_nPopupBarTextPadding(4), m_bEnableAnimation(FALSE), m_bThinSplitArrow(FALSE),
      m_bOffsetPopupLabelText(TRUE), m_bWrapCaptionBelowText(TRUE), m_nSplitButtonDropDownWidth(11),
      m_nSplitButtonPopupWidth(20), m_bAutoResizeIcons(FALSE), m_pGalleryPaintManager(nullptr),
      m_pSliderPaintManager(nullptr), m_pProgressPaintManager(nullptr), m_pRibbonPaintManager(nullptr),
      m_pFramePaintManager(nullptr), m_pfnSetLayeredWindowAttributes(nullptr), m_bUseOfficeFont(FALSE),
      m_strOfficeFont(L"Tahoma"), m_nRowHeight(0), m_nEditHeight(0), m_nFontHeight(0), m_bUseStandardFont(TRUE),
      m_bEmbossedDisabledText(TRUE), m_themeStatusBar(new CKitWinThemeWrapper()),
      m_themeButton(new CKitWinThemeWrapper()), m_nThemeId(0), m_bFadedIcons(FALSE),
      m_bSelectImageInPopupBar(FALSE), m_bShadowIcons(FALSE), m_bColorizeDisabledIcons(FALSE),
      m_bGrayDisabledIcons(FALSE),
      m_nAnimationSteps(10), m_nAnimationTime(100), m_bShowKeyboardCues(-1), m_systemTheme(7),
      m_pShadowManager(nullptr)
{
    CKitImageManager::Instance()->RefreshAll();
    m_pGalleryPaintManager = new CKitControlGalleryPaintManager(this);
    m_pSliderPaintManager = new CKitSliderPaintManager(this);
    m_pProgressPaintManager = new CKitProgressPaintManager(this);
    // GetModuleHandleW adds no reference to the module, so there is nothing to free later. If the
    // lookup fails, the function pointer stays null from the initialiser list.
    HMODULE hUser32 = ::GetModuleHandleW(L"USER32");
    if (hUser32 != nullptr)
        m_pfnSetLayeredWindowAttributes = reinterpret_cast<PFNSETLAYEREDWINDOWATTRIBUTES>(
            reinterpret_cast<void*>(::GetProcAddress(hUser32, "SetLayeredWindowAttributes")));
    m_pShadowManager = new CKitShadowManager();
}

// The shadow manager is reference counted and is released, while the helper painters and theme
// wrappers belong to this object alone and are deleted. The ribbon painter goes back through the
// function the ribbon registered, since its type is handled here just as a pointer.
CKitPaintManager::~CKitPaintManager()
{
    if (m_pShadowManager != nullptr)
        m_pShadowManager->InternalRelease();
    delete m_pGalleryPaintManager;
    m_pGalleryPaintManager = nullptr;
    delete m_pSliderPaintManager;
    m_pSliderPaintManager = nullptr;
    delete m_pProgressPaintManager;
    m_pProgressPaintManager = nullptr;
    delete m_pFramePaintManager;
    m_pFramePaintManager = nullptr;
    delete m_themeStatusBar;
    delete m_themeButton;
    if (m_pRibbonPaintManager != nullptr && g_pfnReleaseRibbonPaintManager != nullptr)
        g_pfnReleaseRibbonPaintManager(m_pRibbonPaintManager);
}

// Records the id and nothing else: colours, fonts and metrics stay as they were.
void CKitPaintManager::SetCurrentTheme(int nThemeId)
{
    m_nThemeId = nThemeId;
}

// ---- colours ----

COLORREF CKitPaintManager::GetColor(int nIndex) const
{
    // A value outside the index range is taken as a colour already, so drawing helpers accept
    // either an index or an RGB value in the same argument. Very dark reds collide with the
    // indexes: RGB(5, 0, 0) equals 5 and is looked up as index 5.
    if (nIndex < 0 || nIndex > COLOR_KIT_LAST)
        return static_cast<COLORREF>(nIndex);
    return m_arrColor[nIndex].GetEffectiveColor();
}

// Entry i of one array belongs to entry i of the other, so both need nCount entries. Indexes out
// of range are skipped, not reported.
void CKitPaintManager::SetStandardColors(int nCount, const int* pIndexes, const COLORREF* pColors)
{
    for (int i = 0; i < nCount; ++i)
        if (pIndexes[i] >= 0 && pIndexes[i] <= COLOR_KIT_LAST)
            m_arrColor[pIndexes[i]].SetStandardValue(pColors[i]);
}

void CKitPaintManager::SetCustomColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex <= COLOR_KIT_LAST)
        m_arrColor[nIndex].SetCustomValue(clr);
}

// The toolkit's colours are refreshed first so that the loop copies current values. The loop
// writes the standard value of every index, so a look with its own standard colours has to call
// SetStandardColors after this, or they are overwritten.
void CKitPaintManager::UpdateColors()
{
    RefreshToolkitColors();
    CKitColorManager* pColors = CKitColorManager::Instance();
    for (int i = 0; i <= COLOR_KIT_LAST; ++i)
        m_arrColor[i].SetStandardValue(pColors->GetColor(i));
}

// ---- fonts ----

BOOL CKitPaintManager::ClearTypeApplies() const
{
    return m_bClearTypeTextQuality && IsWindowsXPOrLater();
}

// Picks a face for rotated text, because GDI cannot rotate raster fonts. A GUI font with a charset
// above SYMBOL_CHARSET (2), such as Shift-JIS at 128, keeps its own face unless that is MS Shell
// Dlg. With charset 0 and both faces installed, the result is Tahoma if bPreferOffice is set and
// Arial if not. Without Arial the GUI font's face is returned before Tahoma is considered.
CString AFXAPI CKitPaintManager::VerticalFaceName(BOOL bPreferOffice)
{
    LOGFONT lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (lf.lfCharSet > SYMBOL_CHARSET && CString(lf.lfFaceName) != L"MS Shell Dlg")
        return lf.lfFaceName;
    if (!FontExists(L"Arial"))
        return lf.lfFaceName;
    if (bPreferOffice && FontExists(L"Tahoma"))
        return L"Tahoma";
    return L"Arial";
}

// Rebuilds the fonts from the system settings. The order matters: SetCommandBarsFont deletes the
// bold icon font, and the SetStandardFont calls at the end make it again. Command bar fonts set by
// the caller are left alone because m_bUseStandardFont is then off.
void CKitPaintManager::UpdateFonts()
{
    NONCLIENTMETRICSW ncm = {};
    // Ten 4-byte fields and five 92-byte LOGFONTW structures make 500 bytes. The padded border
    // width would make it 504, a size that Windows before Vista rejects.
    ncm.cbSize = 500;  // without the padded border width
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    // Replaces the charset Windows reports in each font built below, so the fonts follow the
    // resource manager's choice.
    const BYTE charset = CKitResourceManager::Instance()->GetFontCharset();
    const BOOL bClearType = ClearTypeApplies();

    if (m_bUseStandardFont) {
        // Width, escapement and orientation are not copied and stay 0, so the font mapper picks
        // the natural width and the text is level.
        LOGFONT lf = {};
        lf.lfHeight = paintmath::MenuFontHeight(ncm.lfMenuFont.lfHeight);
        lf.lfWeight = ncm.lfMenuFont.lfWeight;
        lf.lfItalic = ncm.lfMenuFont.lfItalic;
        lf.lfQuality = ncm.lfMenuFont.lfQuality;
        lstrcpynW(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);
        lf.lfCharSet = charset;
        // A height setting of 0 means the system menu font's height is kept.
        if (m_nFontHeight > 0)
            lf.lfHeight = paintmath::FontHeightFromSetting(m_nFontHeight);
        if (bClearType)
            lf.lfQuality = CLEARTYPE_QUALITY;
        SetCommandBarsFont(&lf, TRUE);
    }

    LOGFONT lfIcon = {};
    GetIconTitleLogFont(&lfIcon);
    lfIcon.lfCharSet = charset;
    ncm.lfSmCaptionFont.lfCharSet = charset;
    ncm.lfStatusFont.lfCharSet = charset;
    if (bClearType) {
        lfIcon.lfQuality = CLEARTYPE_QUALITY;
        ncm.lfSmCaptionFont.lfQuality = CLEARTYPE_QUALITY;
        ncm.lfStatusFont.lfQuality = CLEARTYPE_QUALITY;
    }
    m_fontSmCaption.SetStandardFont(&ncm.lfSmCaptionFont);
    m_fontIcon.SetStandardFont(&lfIcon);
    // Copied after charset and quality are settled, so the bold font differs from the plain one in
    // weight alone.
    LOGFONT lfIconBold = lfIcon;
    lfIconBold.lfWeight = FW_BOLD;
    m_fontIconBold.SetStandardFont(&lfIconBold);
    m_fontStatus.SetStandardFont(&ncm.lfStatusFont);
}

// Builds the regular, bold and two vertical fonts from one LOGFONT, then derives the row height.
// The caller's structure is used as scratch space and comes back changed in face, weight and
// angles. A null pointer just records the flag: with TRUE the next UpdateFonts rebuilds from the
// system font, with FALSE it leaves the present fonts in place.
void CKitPaintManager::SetCommandBarsFont(LOGFONT* pLogFont, BOOL bStandardFont)
{
    m_bUseStandardFont = bStandardFont;
    if (pLogFont == nullptr)
        return;
    if (ClearTypeApplies())
        pLogFont->lfQuality = CLEARTYPE_QUALITY;
    m_fontRegular.DeleteObject();
    m_fontRegularBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontVertBold.DeleteObject();
    // Made again by the next UpdateFonts (it has no handle then), also when
    // it was set by the caller.
    m_fontIconBold.GetFont()->DeleteObject();

    const BOOL bInstalled = FontExists(m_strOfficeFont);
    // Passing the Office face by name, in any letter case, switches the Office preference on, and
    // nothing here switches it off. A later standard font then takes that face too if it is
    // installed, and VerticalFaceName prefers Tahoma.
    if (m_strOfficeFont.CompareNoCase(pLogFont->lfFaceName) == 0)
        m_bUseOfficeFont = TRUE;
    if (bStandardFont && m_bUseOfficeFont && bInstalled)
        lstrcpynW(pLogFont->lfFaceName, m_strOfficeFont, LF_FACESIZE);

    m_fontRegular.CreateFontIndirect(pLogFont);
    // Kept because the same structure is set to bold next and has to return to the original weight
    // for the plain vertical font.
    const LONG nWeight = pLogFont->lfWeight;
    pLogFont->lfWeight = FW_BOLD;
    m_fontRegularBold.CreateFontIndirect(pLogFont);

    // Angles are in tenths of a degree, counter-clockwise: an escapement of 2700 turns the
    // baseline by 270 degrees, so text runs from top to bottom. In GDI's compatible graphics mode
    // the escapement decides and the orientation is ignored.
    pLogFont->lfOrientation = 900;
    pLogFont->lfEscapement = 2700;
    pLogFont->lfWeight = nWeight;
    lstrcpynW(pLogFont->lfFaceName, VerticalFaceName(m_bUseOfficeFont), LF_FACESIZE);
    m_fontVert.CreateFontIndirect(pLogFont);
    pLogFont->lfWeight = FW_BOLD;
    m_fontVertBold.CreateFontIndirect(pLogFont);

    // The extent of a single space is enough, since its height is the height of the font's line.
    // The old font is selected back before the screen DC is released.
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, m_fontRegular.GetSafeHandle());
    SIZE sz = {};
    ::GetTextExtentPoint32W(hdc, L" ", 1, &sz);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    m_nRowHeight = sz.cy + 6;
}

// Fonts and colours come first, because the steps after them read colours through GetColor and the
// helper painters, refreshed last, were given this manager to work with.
void CKitPaintManager::RefreshMetrics()
{
    UpdateFonts();
    UpdateColors();
    m_pShadowManager->SetShadowColor(0);
    // These hold resolved colours, not indexes, so a later SetCustomColor does not show in them
    // until this method runs again.
    m_clrStatusTextColor = GetColor(COLOR_BTNTEXT);
    m_clrStatusTextGrayColor = GetColor(COLOR_GRAYTEXT);
    m_clrMessageBarText = GetColor(COLOR_INFOTEXT);
    m_clrFloatingGripper.SetStandardValue(GetColor(COLOR_BTNSHADOW));
    m_clrFloatingGripperText.SetStandardValue(GetColor(COLOR_BTNHIGHLIGHT));
    m_clrDisabledIcon.SetStandardColors(GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNSHADOW));
    // Closed whether or not the flag is set: this drops a handle from the previous theme and
    // leaves the wrapper closed when themed status bars have been turned off.
    m_themeStatusBar->CloseThemeData();
    if (m_bThemedStatusBar) {
        m_themeStatusBar->OpenThemeData(nullptr, L"STATUS");
        COLORREF clr = 0;
        // The theme's text colour replaces the system one only when the lookup succeeds; otherwise
        // COLOR_BTNTEXT from above stands.
        if (m_themeStatusBar->IsAppThemed() && SUCCEEDED(m_themeStatusBar->GetThemeColor(1, 0, kTmtTextColor, &clr)))
            m_clrStatusTextColor = clr;
    }
    m_themeButton->CloseThemeData();
    if (m_bThemedCheckBox)
        m_themeButton->OpenThemeData(nullptr, L"BUTTON");
    if (m_pGalleryPaintManager != nullptr)
        m_pGalleryPaintManager->RefreshMetrics();
    if (m_pSliderPaintManager != nullptr)
        m_pSliderPaintManager->RefreshMetrics();
    if (m_pProgressPaintManager != nullptr)
        m_pProgressPaintManager->RefreshMetrics();
    // Null until GetFramePaintManager has been called, which refreshes the new painter itself.
    if (m_pFramePaintManager != nullptr)
        m_pFramePaintManager->RefreshMetrics();
    if (m_pRibbonPaintManager != nullptr && g_pfnRefreshRibbonPaintManager != nullptr)
        g_pfnRefreshRibbonPaintManager(m_pRibbonPaintManager);
}

CFont* CKitPaintManager::GetControlFont(CKitControl* pControl)
{
    const BOOL bVertical = GetControlTextOrientation(pControl) == 1;
    const BOOL bBold = pControl->IsDefaultItem();
    if (bVertical)
        return bBold ? &m_fontVertBold : &m_fontVert;
    return bBold ? &m_fontRegularBold : &m_fontRegular;
}

// Orientation 1 forces vertical text and any other nonzero value forces horizontal. With 0 the
// docking side decides: a bar at the left or right gets the vertical font.
CFont* CKitPaintManager::GetCommandBarFont(CKitCommandBar* pBar)
{
    const int orientation = pBar->GetTextOrientation();
    if (orientation == 1)
        return &m_fontVert;
    if (orientation != 0)
        return &m_fontRegular;
    return pBar->GetPosition() == barLeft || pBar->GetPosition() == barRight ? &m_fontVert : &m_fontRegular;
}

// Resolves the automatic setting 0 by docking side to 1 (vertical) or 2 (horizontal), so callers
// do not see 0. A control without a bar counts as horizontal.
int CKitPaintManager::GetControlTextOrientation(CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (pBar == nullptr)
        return 2;
    if (pBar->GetTextOrientation() != 0)
        return pBar->GetTextOrientation();
    return pBar->GetPosition() == barLeft || pBar->GetPosition() == barRight ? 1 : 2;
}

// ---- metrics ----

int CKitPaintManager::GetButtonHeight() const
{
    return paintmath::ButtonHeight(m_nRowHeight);
}

CSize CKitPaintManager::GetIconSize(BOOL bLarge) const
{
    paintmath::Size sz = paintmath::IconSize(m_bAutoResizeIcons != FALSE, m_nRowHeight, bLarge != FALSE);
    return CSize(sz.cx, sz.cy);
}

int CKitPaintManager::GetLargeSplitArrowHeight() const
{
    return paintmath::LargeSplitArrowHeight(m_nRowHeight, m_nEditHeight);
}

// Overrides the measured size in place with the control's own, where that is above 0. On a
// vertical bar the axes swap: width 80 and height 0 set cy to 80 and leave cx as measured.
void CKitPaintManager::GetControlSize(CKitControl* pControl, int& cx, int& cy, BOOL bVertical) const
{
    const int width = pControl->GetWidth(), height = pControl->GetHeight();
    if (!bVertical) {
        if (width > 0)
            cx = width;
        if (height > 0)
            cy = height;
    } else {
        if (height > 0)
            cx = height;
        if (width > 0)
            cy = width;
    }
}

// Large icons apply to captions below the image, except on popup bars, where the control's own
// icon size is used.
CSize CKitPaintManager::GetControlImageSize(CKitControl* pControl) const
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow && pBar != nullptr && pBar->GetType() != barTypePopup)
        return pBar->GetLargeIconSize();
    return pControl->GetIconSize();
}

void CKitPaintManager::DrawDisabledVariant(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage)
{
    // The coloured variant is made on demand, and an icon that already has a disabled image keeps
    // it.
    if (m_bColorizeDisabledIcons && !pImage->HasDisabledIcon())
        pImage->CreateDisabledIcon(m_clrDisabledIcon.clrLight.GetEffectiveColor(),
            m_clrDisabledIcon.clrDark.GetEffectiveColor());
    pImage->DrawIconImageScaled(pDC, pt, pImage->GetDisabledIcon(TRUE), sz);
}

void CKitPaintManager::DrawHotImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage)
{
    CKitImageManagerImage& shadow = pImage->GetShadowIcon();
    if (m_bShadowIcons && !shadow.IsEmpty()) {
        // Drawn first so that the image covers it. At point (10, 10) the shadow lands at (11, 11)
        // and the image at (9, 9), which makes the icon look raised.
        pImage->DrawIconImageScaled(pDC, CPoint(pt.x + 1, pt.y + 1), shadow, sz);
        pImage->DrawIconImageScaled(pDC, CPoint(pt.x - 1, pt.y - 1), pImage->GetHotIcon(), sz);
    } else {
        pImage->DrawIconImageScaled(pDC, pt, pImage->GetHotIcon(), sz);
    }
}

CSize AFXAPI CKitPaintManager::FitImageSize(CKitImageManagerIcon* pImage, int cx, int cy)
{
    if (pImage == nullptr)
        return CSize(cx, cy);
    paintmath::Size sz = paintmath::FitImageSize(pImage->GetWidth(), pImage->GetHeight(), cx, cy);
    return CSize(sz.cx, sz.cy);
}

CSize CKitPaintManager::GetPopupBarImageCellSize(CKitCommandBar* pBar)
{
    CSize szImage = pBar->GetIconSize();
    paintmath::Size sz = paintmath::PopupImageCellSize(m_nRowHeight, {szImage.cx, szImage.cy});
    return CSize(sz.cx, sz.cy);
}

int CKitPaintManager::GetPopupBarIconColumnWidth(CKitCommandBar* pBar)
{
    if (pBar->GetType() != barTypePopup)
        return 0;
    // A popup bar with a double gripper has a column two image cells wide:
    // its check marks stand in the first, its images in the second, and the
    // captions start after both.
    const auto* pPopup = pBar->IsPopupBar() ? dynamic_cast<const CKitPopupBar*>(pBar) : nullptr;
    const int k = pPopup != nullptr && pPopup->m_bDoubleGripper ? 2 : 1;
    // A cell 22 pixels wide gives a column of 23, or 45 with a double gripper. The extra pixel is
    // added once, not per cell.
    return k * GetPopupBarImageCellSize(pBar).cx + 1;
}

// Accepts a null bar and answers FALSE for it, as for a bar that is not a popup.
BOOL CKitPaintManager::HasSeparateCheckColumn(CKitCommandBar* pBar)
{
    const auto* pPopup = pBar != nullptr && pBar->IsPopupBar() ? dynamic_cast<const CKitPopupBar*>(pBar) : nullptr;
    return pPopup != nullptr && pPopup->HasSeparateCheckColumn();
}

BOOL CKitPaintManager::IsFaceColorBar(CKitCommandBar* pBar)
{
    return pBar->GetType() == barTypeMenuBar ? m_bFlatMenuBar : m_bFlatToolBar;
}

CRect CKitPaintManager::GetCommandBarBorders(CKitCommandBar* /*pBar*/)
{
    return CRect(2, 2, 2, 2);
}

int CKitPaintManager::GetCurrentSystemTheme() const
{
    // 7, the constructor's value, follows the colour manager and gives 0 when Luna colours are
    // disabled. 6 asks the colour manager for the current system theme without that check. Other
    // values are returned as fixed choices.
    if (m_systemTheme == 7)
        return CKitColorManager::Instance()->IsLunaColorsDisabled() ? 0
                                                                     : CKitColorManager::Instance()->GetSystemTheme();
    if (m_systemTheme == 6)
        return CKitColorManager::Instance()->GetCurrentSystemTheme();
    return m_systemTheme;
}

CKitFramePaintManager* CKitPaintManager::GetFramePaintManager()
{
    // Made on first use: the system-colour frame painter.
    if (m_pFramePaintManager == nullptr) {
        m_pFramePaintManager = new CKitRibbonSystemFrameTheme(this);
        // Needed here because the manager's own RefreshMetrics passes over the painter while it is
        // null.
        m_pFramePaintManager->RefreshMetrics();
    }
    return m_pFramePaintManager;
}

// Returns null as long as no factory is registered, so callers have to check.
CKitRibbonPaintManager* CKitPaintManager::GetRibbonPaintManager()
{
    // Made on first use once the ribbon has said how.
    if (m_pRibbonPaintManager == nullptr && g_pfnCreateRibbonPaintManager != nullptr)
        m_pRibbonPaintManager = g_pfnCreateRibbonPaintManager(this);
    return m_pRibbonPaintManager;
}

void AFXAPI SetRibbonPaintManagerFactory(PFNCREATERIBBONPAINTMANAGER pfnCreate, PFNRIBBONPAINTMANAGEROP pfnRefresh,
    PFNRIBBONPAINTMANAGEROP pfnRelease)
{
    // The three functions serve all managers in the process: replacing them also changes how
    // ribbon painters already made are refreshed and released.
    g_pfnCreateRibbonPaintManager = pfnCreate;
    g_pfnRefreshRibbonPaintManager = pfnRefresh;
    g_pfnReleaseRibbonPaintManager = pfnRelease;
}

BOOL CKitPaintManager::DrawRibbonGroupBackground(CDC* pDC, CKitControl* pControl)
{
    // Only a ribbon paint manager already made: drawing never makes one.
    return m_pRibbonPaintManager != nullptr && pControl->GetRibbonGroup() != nullptr
        && g_pfnDrawRibbonGroupControl != nullptr && g_pfnDrawRibbonGroupControl(m_pRibbonPaintManager, pDC, pControl);
}

void AFXAPI SetRibbonThemeFactory(PFNCREATEPAINTMANAGER pfnCreate)
{
    // Used by CreateTheme for id 6, which gives the default look while this is null.
    g_pfnCreateRibbonTheme = pfnCreate;
}

void AFXAPI SetRibbonGroupControlPainter(PFNRIBBONDRAWGROUPCONTROL pfnDrawGroupControl)
{
    g_pfnDrawRibbonGroupControl = pfnDrawGroupControl;
}

// ---- drawing by colour index ----

void CKitPaintManager::DrawRectangle(CDC* pDC, CRect rc, int nBorder, int nFill)
{
    // -1 means no fill, or no border below. It has to be tested before GetColor, which would pass
    // -1 through as a colour. A border equal to the fill is skipped because it would not show.
    if (nFill != -1)
        pDC->FillSolidRect(rc, GetColor(nFill));
    if (nBorder != -1 && nBorder != nFill)
        pDC->Draw3dRect(rc, GetColor(nBorder), GetColor(nBorder));
}

void CKitPaintManager::Draw3dRectangle(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight)
{
    pDC->Draw3dRect(rc, GetColor(nTopLeft), GetColor(nBottomRight));
}

void CKitPaintManager::DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, int nColor)
{
    // Straight lines are one-pixel rectangles, which need no pen. The end point is left out, as
    // with LineTo: from x1 = 2 to x2 = 10 the pixels 2 to 9 are painted.
    if (x1 == x2) {
        pDC->FillSolidRect(x1, y1, 1, y2 - y1, GetColor(nColor));
    } else if (y1 == y2) {
        pDC->FillSolidRect(x1, y1, x2 - x1, 1, GetColor(nColor));
    } else {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetColor(nColor));
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
        // The pen has to be out of the DC before it goes out of scope, since GDI does not delete a
        // selected pen.
        pDC->SelectObject(pOld);
    }
}

void CKitPaintManager::DrawHorizontalLine(CDC* pDC, int x1, int y, int x2, int nColor)
{
    DrawLine(pDC, x1, y, x2, y, nColor);
}

void CKitPaintManager::DrawVerticalLine(CDC* pDC, int x, int y1, int y2, int nColor)
{
    DrawLine(pDC, x, y1, x, y2, nColor);
}

// The global scope operator matters: an unqualified call would find this member again, take the
// colour as an index and recurse without end.
void CKitPaintManager::DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, int nColor)
{
    ::DrawTriangle(pDC, pt0, pt1, pt2, GetColor(nColor));
}

// Takes real colours, not indexes, and wraps them in a gradient pair because that is the form the
// drawing helper accepts.
void CKitPaintManager::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz,
    LPCRECT lpClip)
{
    CKitPaintManagerColorGradient grc;
    grc.SetStandardColors(crFrom, crTo);
    CKitDrawHelpers::Instance().GradientFill(pDC, lpRect, grc, bHorz, lpClip);
}

// ---- factory and the process-wide paint manager ----

CKitPaintManager* AFXAPI CKitPaintManager::CreateTheme(int nThemeId)
{
    // Ids without a look of their own yet make the default look.
    CKitPaintManager* pTheme = nullptr;
    switch (nThemeId) {
    case 1:
        pTheme = new CKitOfficeTheme();
        break;
    case 2:
        pTheme = new CKitOffice2003Theme();
        break;
    case 4:
        pTheme = new CKitWhidbeyTheme();
        break;
    case 3:
        pTheme = new CKitNativeXPTheme();
        break;
    case 5:
        pTheme = new CKitResourceTheme();
        break;
    case 6:
        pTheme = g_pfnCreateRibbonTheme != nullptr ? g_pfnCreateRibbonTheme() : new CKitDefaultTheme();
        break;
    case 7:
        pTheme = new CKitVisualStudio2008Theme();
        break;
    case 8:
        pTheme = new CKitVisualStudio6Theme();
        break;
    case 9:
        pTheme = new CKitVisualStudio2010Theme();
        break;
    // Id 0 and unknown ids end here. The requested id is still stored below, so the id alone does
    // not prove which class was made.
    default:
        pTheme = new CKitDefaultTheme();
        break;
    }
    // The new manager has no fonts or colours yet, and its reference belongs to the caller.
    pTheme->m_nThemeId = nThemeId;
    return pTheme;
}

// May return null; GetGlobalPaintManager is the variant that makes a manager when there is none.
CKitPaintManager* AFXAPI CKitPaintManager::GetCurrent()
{
    return g_pPaintManager;
}

void AFXAPI SetCustomPaintManager(CKitPaintManager* pPaintManager)
{
    if (pPaintManager == nullptr)
        return;
    // Registered once per process, however often the manager is replaced, so the last one is
    // released at exit.
    static bool bExitHandler = false;
    if (!bExitHandler) {
        bExitHandler = true;
        std::atexit([] { ReleaseGlobalPaintManager(); });
    }
    // The caller hands over a reference of its own, also when it sets the
    // current one again: the store's reference goes either way.
    CKitPaintManager* pOld = g_pPaintManager;
    // Stored before the old manager is released and the new one refreshed, so code that runs
    // during either step and asks for the current manager gets the new one. Setting the same
    // manager again raises its count from 1 to 2, and the release brings it back to 1.
    g_pPaintManager = pPaintManager;
    if (pOld != nullptr)
        pOld->InternalRelease();
    pPaintManager->m_nThemeId = kThemeIdCustom;
    pPaintManager->RefreshMetrics();
}

void AFXAPI SetGlobalPaintManager(int nThemeId)
{
    SetCustomPaintManager(CKitPaintManager::CreateTheme(nThemeId));
    // Written again because SetCustomPaintManager has just marked the manager as custom. During
    // the RefreshMetrics call inside it, the id is still the custom one.
    g_pPaintManager->m_nThemeId = nThemeId;
}

CKitPaintManager* AFXAPI GetGlobalPaintManager()
{
    // Also true after ReleaseGlobalPaintManager, so a late call makes a new default look.
    if (g_pPaintManager == nullptr)
        SetGlobalPaintManager(0);
    return g_pPaintManager;
}

void AFXAPI ReleaseGlobalPaintManager()
{
    CKitPaintManager* pOld = g_pPaintManager;
    // Cleared before the release so that code run by the destructor does not find a manager that
    // is being destroyed. A second call finds null and does nothing.
    g_pPaintManager = nullptr;
    if (pOld != nullptr)
        pOld->InternalRelease();
}
