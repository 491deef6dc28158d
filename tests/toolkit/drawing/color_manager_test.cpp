// The toolkit colour manager: table entries derived from seamed system
// colours, high contrast, low colour, style detection, and the overridable
// colour values with their archive form.
#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "toolkit/drawing/ColorManager.h"

namespace {

// Slots are COLOR_* indices 0 to 30. The array is shared by every test that builds a SeamedColors,
// whose constructor reloads it, so a test has to make its own edits after that.
COLORREF g_system[31];

// Stands in for GetSysColor. The index is not checked, so it must stay within 0 to 30.
COLORREF SeamedSysColor(int index)
{
    return g_system[index];
}

// Gives the manager chosen system colours for one test and refreshes it.
class SeamedColors {
public:
    explicit SeamedColors(int bitsPerPixel = 32)
    {
        // Starting from the machine's real colours lets a test set just the entries it checks, and
        // wipes what an earlier test left in the array.
        for (int i = 0; i < 31; ++i)
            g_system[i] = ::GetSysColor(i);
        m_source.pfnGetSysColor = SeamedSysColor;
        m_source.nBitsPerPixel = bitsPerPixel;
        // With the override on and the theme inactive, the result does not depend on whether the
        // desktop is themed. A test that wants a theme sets bThemeActive itself.
        m_source.bThemeOverride = TRUE;
        m_source.bThemeActive = FALSE;
        // The manager is given a pointer, not a finished table. Nothing is recomputed here, so
        // each test edits its colours first and then calls RefreshColors.
        CKitColorManager::SetSystemSource(&m_source);
    }
    ~SeamedColors()
    {
        // The source has to go before the refresh. In the other order the singleton would be
        // rebuilt from g_system and carry this test's colours into later ones.
        CKitColorManager::SetSystemSource(nullptr);
        CKitColorManager::Instance()->RefreshColors();
    }
    CKitColorManager::SystemSource m_source;
};

} // namespace

TEST(ColorManager, LiteralColoursPassThrough)
{
    CKitColorManager* cm = CKitColorManager::Instance();
    EXPECT_EQ(cm->GetColor(RGB(0, 0, 255)), RGB(0, 0, 255));
    // 63 comes back as the literal colour it is, while COLOR_BTNFACE, which is 15, is taken as an
    // index and looked up.
    EXPECT_EQ(cm->GetColor(63), 63u);
    EXPECT_EQ(cm->GetColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(cm->GetColor(0), 0u);
    EXPECT_FALSE(cm->IsLunaColorsDisabled());
}

TEST(ColorManager, HighContrastCopiesHighlightInsteadOfBlending)
{
    SeamedColors seam;
    g_system[COLOR_BTNFACE] = 0;
    g_system[COLOR_BTNTEXT] = RGB(255, 255, 255);
    g_system[COLOR_HIGHLIGHT] = RGB(0, 0, 200);
    g_system[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 0);
    CKitColorManager* cm = CKitColorManager::Instance();
    // Edits to g_system show up in GetColor only after this call.
    cm->RefreshColors();
    EXPECT_EQ(cm->GetColor(36), RGB(0, 0, 200));
    EXPECT_EQ(cm->GetColor(50), RGB(0, 0, 200));
    EXPECT_EQ(cm->GetColor(45), RGB(255, 255, 0));
    EXPECT_EQ(cm->GetColor(48), RGB(35, 35, 35));  // black face brightened
    EXPECT_EQ(cm->GetColor(49), RGB(127, 127, 127));

    // The reverse pairing is high contrast too.
    g_system[COLOR_BTNFACE] = RGB(255, 255, 255);
    g_system[COLOR_BTNTEXT] = 0;
    cm->RefreshColors();
    EXPECT_EQ(cm->GetColor(36), RGB(0, 0, 200));
}

TEST(ColorManager, ClassicColoursFollowTheBlendRules)
{
    SeamedColors seam;
    g_system[COLOR_BTNFACE] = RGB(212, 208, 200);
    g_system[COLOR_WINDOW] = RGB(255, 255, 255);
    g_system[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
    g_system[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    g_system[COLOR_BTNTEXT] = 0;
    CKitColorManager* cm = CKitColorManager::Instance();
    cm->RefreshColors();
    // The menu-bar face is 14.3 % face over window; the gradient of the
    // plain theme blends the same pair.
    EXPECT_EQ(cm->GetColor(41), CKitColorManager::BlendColors(RGB(212, 208, 200), RGB(255, 255, 255), 143));
    EXPECT_EQ(cm->GetColor(22), RGB(227, 223, 215));  // face + 15
    EXPECT_EQ(cm->GetColor(53), cm->GetColor(30));
    EXPECT_EQ(cm->GetColor(60), cm->GetColor(40));
    EXPECT_EQ(cm->GetColor(59), 0u);
    EXPECT_EQ(cm->GetSystemTheme(), kitThemeUnknown);
    const CKitPaintManagerColorGradient& g2 = cm->GetGradientColor(2);
    EXPECT_EQ(g2.clrLight.GetEffectiveColor(), RGB(212, 208, 200));
    EXPECT_EQ(g2.clrDark.GetEffectiveColor(), RGB(128, 128, 128));
    const CKitPaintManagerColorGradient& g7 = cm->GetGradientColor(7);
    EXPECT_EQ(g7.clrLight.GetEffectiveColor(), RGB(255, 213, 140));
    // A set top byte would mean a marker value such as -1 had been left in an entry instead of a
    // real RGB colour.
    for (int i = 0; i < KIT_COLOR_LAST; ++i)  // no rule fills 62
        EXPECT_EQ(cm->GetColor(i) & 0xFF000000u, 0u) << i;
}

TEST(ColorManager, LowColourStopsAfterTheGradientsWithSolidFaces)
{
    // Eight bits per pixel is what makes IsLowColor answer TRUE below.
    SeamedColors seam(8);
    g_system[COLOR_BTNFACE] = RGB(192, 192, 192);
    CKitColorManager* cm = CKitColorManager::Instance();
    cm->RefreshColors();
    EXPECT_TRUE(CKitColorManager::IsLowColor(nullptr));
    // The defaults stand unblended.
    EXPECT_EQ(cm->GetColor(30), RGB(192, 192, 192));
    // In full colour this entry is a blend of face and window; here it must be the window colour
    // itself.
    EXPECT_EQ(cm->GetColor(41), g_system[COLOR_WINDOW]);
    // Light and dark ends are equal, so these gradients paint as one solid face.
    for (int g : {1, 3}) {
        EXPECT_EQ(cm->GetGradientColor(g).clrLight.GetEffectiveColor(), RGB(192, 192, 192));
        EXPECT_EQ(cm->GetGradientColor(g).clrDark.GetEffectiveColor(), RGB(192, 192, 192));
    }
}

TEST(ColorManager, StyleDetectionByThemeFileAndColourName)
{
    // The cases vary the folder and the letter case, so neither may affect the match. A known file
    // with an unknown colour name, such as Zune, is still unknown.
    const struct {
        const wchar_t* file;
        const wchar_t* color;
        KitCurrentSystemTheme kind;
    } cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", kitThemeBlue},
        {L"c:\\x\\luna.msstyles", L"HomeStead", kitThemeOlive},
        {L"c:\\x\\luna.msstyles", L"Metallic", kitThemeSilver},
        {L"c:\\x\\luna.msstyles", L"Zune", kitThemeUnknown},
        {L"c:\\x\\Royale.msstyles", L"NormalColor", kitThemeRoyale},
        {L"c:\\x\\aero.msstyles", L"NormalColor", kitThemeAero},
        {L"c:\\x\\light.msstyles", L"", kitThemeUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKitColorManager::ClassifyTheme(c.file, c.color), c.kind) << c.file;

    SeamedColors seam;
    // These fields change after the constructor passed the pointer, and RefreshColors still has to
    // see them. The strings are literals, so they outlive the seam.
    seam.m_source.bThemeActive = TRUE;
    seam.m_source.lpszThemeFile = L"c:\\x\\luna.msstyles";
    seam.m_source.lpszThemeColor = L"homestead";
    CKitColorManager* cm = CKitColorManager::Instance();
    cm->RefreshColors();
    EXPECT_EQ(cm->GetCurrentSystemTheme(), kitThemeOlive);
    EXPECT_EQ(cm->GetLunaColor(30), RGB(217, 217, 167));
    EXPECT_EQ(cm->GetColor(KIT_COLOR_FRAME), RGB(96, 128, 88));
    EXPECT_FLOAT_EQ(cm->GetGradientColor(3).GetGradientFactor(), 0.3f);
}

TEST(ColorManager, PaintManagerColoursPreferTheCustomValueAndArchiveBoth)
{
    CKitPaintManagerColor color(RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(color), RGB(1, 2, 3));
    color.SetCustomValue(RGB(4, 5, 6));
    EXPECT_EQ(COLORREF(color), RGB(4, 5, 6));

    CKitPaintManagerColorGradient gradient;
    gradient.SetStandardColors(RGB(10, 0, 0), RGB(20, 0, 0), 0.25f);
    // Only the dark end gets a custom value, so the stream shows one unset and one set custom
    // colour.
    gradient.clrDark.SetCustomValue(RGB(30, 0, 0));
    CMemFile file;
    {
        // The archive buffers its output. Its scope must end before the file's length and bytes
        // are read.
        CArchive ar(&file, CArchive::store);
        gradient.Serialize(ar);
    }
    // Five 4-byte values: standard and custom colour of the light end, the same for the dark end,
    // then the factor. An unset custom colour is stored as four 0xFF bytes, and 0.25f is
    // 0x3E800000, low byte first.
    const BYTE expected[] = {10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0x80, 0x3E};
    ASSERT_EQ(file.GetLength(), sizeof(expected));
    file.SeekToBegin();
    BYTE bytes[sizeof(expected)];
    file.Read(bytes, sizeof(bytes));
    EXPECT_EQ(memcmp(bytes, expected, sizeof(expected)), 0);

    file.SeekToBegin();
    CKitPaintManagerColorGradient loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.clrLight.GetEffectiveColor(), RGB(10, 0, 0));
    EXPECT_EQ(loaded.clrDark.GetEffectiveColor(), RGB(30, 0, 0));
    EXPECT_EQ(loaded.clrDark.GetStandardColor(), RGB(20, 0, 0));
    EXPECT_FLOAT_EQ(loaded.GetGradientFactor(), 0.25f);

    CKitPaintManagerColorGradient copy;
    // Copies effective colours into the standard slots: the custom 30 of the source becomes the
    // standard value here, and no custom value is set.
    copy.SetStandardValue(loaded);
    EXPECT_EQ(copy.clrDark.GetStandardColor(), RGB(30, 0, 0));
    EXPECT_TRUE(copy.clrDark.IsDefaultValue());
}
