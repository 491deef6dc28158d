// Tests of LookThemes.h: the table of the application looks — one row per
// look, the default look for an unknown id, and no look that could end up
// on a skin theme without its skin.
#include "mainframe/LookThemes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LookThemeTable, EveryLookHasItsOwnRowAndUnknownIdsTheDefault)
{
    std::set<int> office2007Styles;
    for (unsigned id = looks::kFirstLook; id <= looks::kLastLook; ++id) {
        const looks::LookTheme& row = looks::FindLookTheme(id);
        EXPECT_EQ(id, row.lookId);
        // The Office 2007 looks differ only by their colour style, each its own.
        const bool office2007 = row.frame == looks::FrameLook::Office2007;
        EXPECT_EQ(office2007, row.style != looks::Office2007Style::None) << id;
        if (office2007)
            EXPECT_TRUE(office2007Styles.insert(static_cast<int>(row.style)).second) << id;
    }
    EXPECT_EQ(4u, office2007Styles.size());
    for (unsigned id : {0u, 209u, 219u, 0xFFFFFFFFu})
        EXPECT_EQ(looks::kFirstLook, looks::FindLookTheme(id).lookId) << id;
}

// The skin themes (resource 5, ribbon 6) draw nothing where their pictures
// are missing: only a row with a skin names one, and its fallback never does.
TEST(LookThemeTable, OnlyASkinnedLookUsesASkinThemeAndItsFallbackDoesNot)
{
    for (unsigned id = looks::kFirstLook; id <= looks::kLastLook; ++id) {
        const looks::LookTheme& row = looks::FindLookTheme(id);
        const bool skinTheme = row.themeId == looks::kThemeResource || row.themeId == looks::kThemeRibbon;
        EXPECT_EQ(row.skin != nullptr, skinTheme) << id;
        EXPECT_NE(looks::kThemeResource, row.fallbackThemeId) << id;
        EXPECT_NE(looks::kThemeRibbon, row.fallbackThemeId) << id;
        if (row.skin == nullptr) {
            EXPECT_EQ(row.themeId, row.fallbackThemeId) << id;
            EXPECT_EQ(row.colorSet, row.fallbackColorSet) << id;
        }
    }
}

}  // namespace
