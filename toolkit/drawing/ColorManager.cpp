// ColorManager.cpp: the toolkit colour table, style detection and gradients
// (see ColorManager.h).
#include "toolkit/drawing/ColorManager.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include "toolkit/drawing/ColorMath.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {

// Null means the real system is asked. Otherwise the source can stand in for the screen depth, the
// theme and the system colours, each one separately.
const CKitColorManager::SystemSource* g_pSource = nullptr;

// Lowercases for comparison regardless of case; null becomes an empty string.
std::wstring Lower(LPCWSTR text)
{
    std::wstring s = text != nullptr ? text : L"";
    for (wchar_t& ch : s)
        ch = static_cast<wchar_t>(std::towlower(ch));
    return s;
}

bool Contains(const std::wstring& s, const wchar_t* part)
{
    return s.find(part) != std::wstring::npos;
}

// One row of the style colour table: entry, blue, olive, silver.
struct LunaRow {
    int entry;
    COLORREF blue, olive, silver;
};

// Only the entries listed here get a style colour. RefreshLunaColors leaves the others at
// COLORREF(-1), so the 0 of entry 47 means real black, not a missing value.
const LunaRow g_lunaRows[] = {
    {38, RGB(39, 65, 118), RGB(81, 94, 51), RGB(84, 84, 117)},
    {39, RGB(106, 140, 203), RGB(96, 128, 88), RGB(110, 109, 143)},
    {40, RGB(109, 150, 208), RGB(159, 174, 122), RGB(168, 167, 190)},
    {41, RGB(246, 246, 246), RGB(244, 244, 238), RGB(253, 250, 255)},
    {43, RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148)},
    {31, RGB(255, 238, 194), RGB(255, 238, 194), RGB(255, 238, 194)},
    {32, RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)},
    {50, RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)},
    {37, RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)},
    {33, RGB(254, 128, 62), RGB(254, 128, 62), RGB(254, 128, 62)},
    {36, RGB(255, 192, 111), RGB(255, 192, 111), RGB(255, 192, 111)},
    {30, RGB(158, 190, 245), RGB(217, 217, 167), RGB(215, 215, 229)},
    {47, 0, 0, 0},
    {59, RGB(22, 30, 54), RGB(31, 34, 25), RGB(36, 32, 41)},
};

struct GradientRow {
    COLORREF light, dark;
    float factor;
};

// Gradients 0 to 6 for blue, olive and silver.
const GradientRow g_gradients[3][7] = {
    {{RGB(89, 135, 214), RGB(0, 45, 150), 0.5f}, {RGB(158, 190, 245), RGB(196, 218, 250), 0.5f},
        {RGB(89, 135, 214), RGB(0, 45, 150), 0.5f}, {RGB(221, 236, 254), RGB(129, 169, 226), 0.75f},
        {RGB(227, 239, 255), RGB(135, 173, 228), 0.5f}, {RGB(203, 221, 246), RGB(121, 161, 220), 0.5f},
        {RGB(227, 239, 255), RGB(147, 181, 231), 0.5f}},
    {{RGB(175, 192, 130), RGB(99, 122, 68), 0.5f}, {RGB(217, 217, 167), RGB(242, 241, 228), 0.5f},
        {RGB(120, 142, 111), RGB(73, 91, 67), 0.5f}, {RGB(244, 247, 222), RGB(183, 198, 145), 0.3f},
        {RGB(255, 255, 237), RGB(184, 199, 146), 0.3f}, {RGB(230, 230, 209), RGB(164, 180, 120), 0.3f},
        {RGB(236, 240, 213), RGB(194, 206, 159), 0.5f}},
    {{RGB(168, 167, 191), RGB(112, 111, 145), 0.5f}, {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f},
        {RGB(168, 167, 191), RGB(119, 118, 151), 0.5f}, {RGB(249, 249, 255), RGB(156, 155, 183), 0.75f},
        {RGB(249, 249, 255), RGB(159, 157, 185), 0.75f}, {RGB(215, 215, 226), RGB(128, 126, 158), 0.75f},
        {RGB(233, 231, 241), RGB(186, 185, 205), 0.5f}},
};
// Indexed by LunaColumn, in the same blue, olive, silver order as the gradient table.
const COLORREF g_frameColors[3] = {RGB(0, 45, 150), RGB(96, 128, 88), RGB(124, 124, 148)};

// 0 blue, 1 olive, 2 silver, -1 none.
int LunaColumn(KitCurrentSystemTheme kind)
{
    // Royale and Aero have no column of their own and share the blue one.
    switch (kind) {
    case kitThemeBlue:
    case kitThemeRoyale:
    case kitThemeAero:
        return 0;
    case kitThemeOlive:
        return 1;
    case kitThemeSilver:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// Keeps the pointer, not a copy, so the source must live as long as it is set. Colours already in
// the table change only at the next RefreshColors. To affect the first table, set it before the
// first Instance call.
void AFXAPI CKitColorManager::SetSystemSource(const SystemSource* pSource)
{
    g_pSource = pSource;
}

// The manager is built on the first call, and its constructor already fills the whole colour
// table.
CKitColorManager* AFXAPI CKitColorManager::Instance()
{
    static CKitColorManager s_instance;
    return &s_instance;
}

CKitColorManager::CKitColorManager() : m_systemTheme(kitThemeUnknown)
{
    for (int i = 0; i < KIT_COLOR_COUNT; ++i)
        m_arrColor[i] = m_arrLunaColor[i] = COLORREF(-1);
    RefreshColors();
    // Gradients 7 to 9 are fixed colours. RefreshGradients touches only 0 to 6, so setting these
    // once is enough.
    m_grcGradients[7].SetStandardColors(RGB(255, 213, 140), RGB(255, 173, 85), 0.5f);
    m_grcGradients[8].SetStandardColors(RGB(254, 142, 75), RGB(255, 207, 139), 0.5f);
    m_grcGradients[9].SetStandardColors(RGB(255, 242, 200), RGB(255, 212, 151), 0.5f);
}

CKitColorManager::~CKitColorManager() = default;

// A value outside the table is handed back as a colour, so callers can pass either an entry number
// or a COLORREF. RGB(64, 128, 255) comes back as itself, but RGB(5, 0, 0) equals 5 and is read as
// entry 5.
COLORREF CKitColorManager::GetColor(int nIndex) const
{
    if (nIndex >= 0 && nIndex < KIT_COLOR_COUNT)
        return m_arrColor[nIndex];
    return static_cast<COLORREF>(nIndex);
}

// An index outside the table is ignored. RefreshColors recomputes the entries it fills, so a
// colour set here lasts only until then.
void CKitColorManager::SetColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex < KIT_COLOR_COUNT)
        m_arrColor[nIndex] = clr;
}

// COLORREF(-1) covers both an index outside the table and an entry for which the current style has
// no colour.
COLORREF CKitColorManager::GetLunaColor(int nIndex) const
{
    return nIndex >= 0 && nIndex < KIT_COLOR_COUNT ? m_arrLunaColor[nIndex] : COLORREF(-1);
}

// Returns 0 if no screen DC can be had, which IsLowColor does not count as low colour.
int CKitColorManager::ScreenBitsPerPixel()
{
    if (g_pSource != nullptr && g_pSource->nBitsPerPixel != 0)
        return g_pSource->nBitsPerPixel;
    HDC hdc = ::GetDC(nullptr);
    if (hdc == nullptr)
        return 0;
    int bits = ::GetDeviceCaps(hdc, BITSPIXEL);
    ::ReleaseDC(nullptr, hdc);
    return bits;
}

BOOL AFXAPI CKitColorManager::IsLowColor(HDC hDC)
{
    int bits = hDC != nullptr ? ::GetDeviceCaps(hDC, BITSPIXEL) : ScreenBitsPerPixel();
    // Low colour means 1 to 8 bits, so palette displays count and 16 or 24 bits do not.
    return bits >= 1 && bits <= 8;
}

COLORREF AFXAPI CKitColorManager::BlendColors(COLORREF crA, COLORREF crB, int nAmountA)
{
    return kitcolor::BlendPerMille(crA, crB, nAmountA);
}

// With bAdjust the contrast test decides, otherwise the plain distance.
BOOL AFXAPI CKitColorManager::IsFarColor(COLORREF crA, COLORREF crB, BOOL bAdjust, float fThreshold)
{
    if (bAdjust)
        return kitcolor::IsContrastEnough(crA, crB, fThreshold);
    const double t = kitcolor::Distance(crA, crB);
    // Comparing squares makes a negative threshold act like its absolute value. A distance equal
    // to the threshold is not far: 5 against 5 gives FALSE.
    return t * t > static_cast<double>(fThreshold) * fThreshold;
}

// Looks for known theme file names anywhere in the path, ignoring case. A Luna file with an
// unknown colour scheme falls through the remaining tests and, unless one matches, ends as
// kitThemeUnknown.
KitCurrentSystemTheme AFXAPI CKitColorManager::ClassifyTheme(LPCWSTR lpszFileName, LPCWSTR lpszColorName)
{
    std::wstring file = Lower(lpszFileName);
    if (Contains(file, L"luna.msstyles") || Contains(file, L"winxp.luna.qxstyles")) {
        std::wstring color = Lower(lpszColorName);
        if (color == L"normalcolor")
            return kitThemeBlue;
        if (color == L"homestead")
            return kitThemeOlive;
        if (color == L"metallic")
            return kitThemeSilver;
    }
    if (Contains(file, L"royale.msstyles") || Contains(file, L"winxp.royale.qxstyles"))
        return kitThemeRoyale;
    if (Contains(file, L"aero.msstyles"))
        return kitThemeAero;
    return kitThemeUnknown;
}

// An inactive theme, a failed query or a low-colour screen gives kitThemeUnknown, which makes the
// table use system colours alone.
KitCurrentSystemTheme CKitColorManager::DetectSystemTheme()
{
    if (g_pSource != nullptr && g_pSource->bThemeOverride) {
        if (!g_pSource->bThemeActive || IsLowColor(nullptr))
            return kitThemeUnknown;
        return ClassifyTheme(g_pSource->lpszThemeFile, g_pSource->lpszThemeColor);
    }
    CKitWinThemeWrapper wrapper;
    if (!wrapper.IsThemeActive() || IsLowColor(nullptr))
        return kitThemeUnknown;
    WCHAR file[MAX_PATH] = {}, color[MAX_PATH] = {}, size[MAX_PATH] = {};
    if (FAILED(wrapper.GetCurrentThemeName(file, MAX_PATH, color, MAX_PATH, size, MAX_PATH)))
        return kitThemeUnknown;
    return ClassifyTheme(file, color);
}

void CKitColorManager::ReadSystemColors()
{
    auto sysColor = (g_pSource != nullptr && g_pSource->pfnGetSysColor != nullptr)
        ? g_pSource->pfnGetSysColor
        : [](int i) -> COLORREF { return ::GetSysColor(i); };
    // Entry 0 is fixed at black; from 1 on, the entry number is the GetSysColor index, so entry 5
    // is the window colour and 15 the button face.
    m_arrColor[0] = 0;
    for (int i = 1; i < KIT_COLOR_BASE; ++i)
        m_arrColor[i] = sysColor(i);
}

// Needs ReadSystemColors first. The source entries run from 5 to 18 and are not themselves
// targets, so the order of the rows does not matter.
void CKitColorManager::SetDefaultColors()
{
    // Entry, then the system colour it starts from.
    static const int s_defaults[][2] = {{30, 15}, {31, 5}, {32, 13}, {33, 13}, {34, 16}, {35, 17}, {36, 5},
        {37, 13}, {38, 16}, {39, 16}, {40, 16}, {41, 5}, {42, 16}, {43, 16}, {44, 8}, {45, 7}, {46, 18},
        {47, 14}, {48, 16}, {49, 14}, {50, 13}, {51, 15}, {52, 16}, {53, 15}, {54, 16}, {55, 15}, {56, 15},
        {57, 16}, {58, 17}, {60, 16}, {61, 16}};
    for (const auto& row : s_defaults)
        m_arrColor[row[0]] = m_arrColor[row[1]];
    m_arrColor[59] = 0;
}

void CKitColorManager::RefreshLunaColors()
{
    // Clearing first removes colours left over from an earlier style.
    for (COLORREF& clr : m_arrLunaColor)
        clr = COLORREF(-1);
    int column = LunaColumn(m_systemTheme);
    if (column < 0)
        return;
    for (const LunaRow& row : g_lunaRows)
        m_arrLunaColor[row.entry] = column == 0 ? row.blue : column == 1 ? row.olive : row.silver;
}

// A style with a column takes its frame colour and gradients from the tables. Otherwise they are
// derived from entries 5, 15 and 16, so those must be filled beforehand.
void CKitColorManager::RefreshGradients()
{
    const COLORREF* c = m_arrColor;
    int column = LunaColumn(m_systemTheme);
    if (column >= 0) {
        m_arrColor[KIT_COLOR_FRAME] = g_frameColors[column];
        for (int i = 0; i < 7; ++i) {
            const GradientRow& g = g_gradients[column][i];
            m_grcGradients[i].SetStandardColors(g.light, g.dark, g.factor);
        }
    } else {
        auto b = [c](int n) { return BlendColors(c[15], c[5], n); };
        m_grcGradients[0].SetStandardColors(c[16], c[16]);
        m_grcGradients[1].SetStandardColors(c[15], b(215));
        m_grcGradients[2].SetStandardColors(c[15], c[16]);
        m_grcGradients[3].SetStandardColors(b(205), c[15]);
        m_grcGradients[4].SetStandardColors(b(145), b(93));
        m_grcGradients[5].SetStandardColors(b(40), BlendColors(c[15], c[16], 95));
        m_grcGradients[6].SetStandardColors(b(165), b(42));
    }
    // With few colours gradients 1 and 3 become a single colour, entry 15. DetectSystemTheme
    // reports no style on such screens, so this follows the derived branch.
    if (IsLowColor(nullptr)) {
        m_grcGradients[1].SetStandardColor(c[15]);
        m_grcGradients[3].SetStandardColor(c[15]);
    }
}

// Works in place on entries already holding their defaults: blend, limit, enforce contrast, then
// mix entry 36. Later steps read what earlier ones wrote, so their order matters.
void CKitColorManager::ApplyContrastRules(BOOL bHighContrast)
{
    COLORREF* c = m_arrColor;
    if (!bHighContrast) {
        // Each row is target, two source entries and the blend amount. No source is a target in
        // this table, so these rows are independent. They are skipped in high contrast to keep the
        // user's pure colours.
        static const int s_blend[][4] = {{30, 5, 15, 165}, {31, 13, 5, 30}, {33, 13, 5, 50}, {41, 15, 5, 143},
            {35, 17, 5, 70}, {38, 16, 5, 75}, {39, 16, 5, 70}, {43, 46, 16, 20}, {61, 46, 16, 15},
            {40, 16, 5, 90}, {42, 15, 16, 90}};
        for (const auto& r : s_blend)
            c[r[0]] = BlendColors(c[r[1]], c[r[2]], r[3]);
    }
    // Keeps entry 30 near the button face. This comes before the table below because many of its
    // rows measure against entry 30.
    if (kitcolor::IsContrastEnough(c[15], c[30], 35))
        c[30] = kitcolor::LimitDistance(c[15], c[30], 35);
    // Each row is target, reference entry, entry to adjust and required contrast. Row order
    // counts: entry 31 is settled before entry 45 is tested against it, and 33 before 37 and 47.
    // Row 32 starts from entry 13 rather than from itself.
    static const int s_contrast[][4] = {{31, 30, 31, 50}, {32, 30, 13, 100}, {33, 30, 33, 30},
        {35, 41, 35, 80}, {37, 33, 37, 100}, {38, 30, 38, 85}, {39, 30, 39, 50}, {43, 41, 43, 100},
        {61, 30, 61, 100}, {40, 30, 40, 80}, {44, 41, 44, 180}, {45, 31, 45, 180}, {46, 30, 46, 180},
        {47, 33, 47, 180}};
    for (const auto& r : s_contrast) {
        if (!kitcolor::IsContrastEnough(c[r[1]], c[r[2]], r[3]))
            c[r[0]] = kitcolor::EnsureContrast(c[r[1]], c[r[2]], r[3]);
    }
    // The table has just given entry 35 a minimum contrast of 80 against entry 41; this step sets
    // the upper limit of 145.
    if (kitcolor::IsContrastEnough(c[41], c[35], 145))
        c[35] = kitcolor::LimitDistance(c[41], c[35], 145);
    if (!bHighContrast) {
        auto mix = [c](int shift) {
            // Half of entry 30, 40 percent of entry 5 and 10 percent of entry 13, each part
            // truncated: 200, 255 and 50 give 100 + 102 + 5 = 207. The largest sum is 127 + 102 +
            // 25 = 254, so a channel cannot overflow.
            int v = ((c[30] >> shift) & 0xFF) * 50 / 100 + ((c[5] >> shift) & 0xFF) * 40 / 100
                + ((c[13] >> shift) & 0xFF) * 10 / 100;
            return static_cast<COLORREF>(v % 256);
        };
        c[36] = mix(0) | (mix(8) << 8) | (mix(16) << 16);
    }
}

// Rebuilds everything in dependency order: the style, then system colours, the defaults copied
// from them, and the adjustments on top. Running a later step first would work on old colours.
void CKitColorManager::RefreshColors()
{
    m_systemTheme = DetectSystemTheme();
    BOOL bLowColor = IsLowColor(nullptr);
    ReadSystemColors();
    SetDefaultColors();
    RefreshLunaColors();
    // With 8 bits or fewer the blends and contrast rules are skipped, so the table stays at its
    // defaults.
    if (bLowColor) {
        RefreshGradients();
        return;
    }
    COLORREF* c = m_arrColor;
    const COLORREF white = RGB(255, 255, 255);
    // High contrast is recognised by the button face and button text being pure black and white,
    // in either order.
    BOOL bHighContrast = (c[15] == 0 && c[18] == white) || (c[15] == white && c[18] == 0);
    if (bHighContrast) {
        c[31] = c[13];
        c[36] = c[13];
        c[45] = c[14];
        c[32] = c[18];
        c[37] = c[18];
        c[50] = c[13];
        c[43] = c[18];
        c[38] = c[18];
    }
    ApplyContrastRules(bHighContrast);
    c[48] = kitcolor::BrightenBy35(c[15]);
    c[49] = kitcolor::DarkenShadow(c[15], c[16]);
    COLORREF highlight = c[31];
    // Three quarters of the final highlight, so it has to follow the contrast rules: a channel of
    // 200 becomes 150.
    c[34] = RGB(GetRValue(highlight) * 3 / 4, GetGValue(highlight) * 3 / 4, GetBValue(highlight) * 3 / 4);
    // Brightens by 15 and stops at 255, so 250 gives 255 rather than wrapping round.
    auto plus15 = [](int ch) { return ch + 15 > 255 ? 255 : ch + 15; };
    c[22] = RGB(plus15(GetRValue(c[15])), plus15(GetGValue(c[15])), plus15(GetBValue(c[15])));
    // These three are plain copies and must be taken after entries 30 and 40 have their final
    // values.
    c[53] = c[30];
    c[58] = c[40];
    c[60] = c[40];
    RefreshGradients();

    // Entry 57 takes the themed tree view border only if the theme supplies one; otherwise it
    // keeps the default copied from entry 16.
    CKitWinThemeWrapper wrapper;
    wrapper.OpenThemeData(nullptr, L"TREEVIEW");
    if (wrapper.GetThemeHandle() != nullptr && wrapper.IsAppThemed()) {
        COLORREF border = 0;
        if (SUCCEEDED(wrapper.GetThemeColor(0, 0, 3801, &border)))
            c[57] = border;
    }
    wrapper.CloseThemeData();
}

// Call after a change of system colours or theme. If the manager does not exist yet, its
// constructor fills the table and this call then fills it again.
void AFXAPI RefreshToolkitColors()
{
    CKitColorManager::Instance()->RefreshColors();
}
