// The registry manager (profile and full-path sections) and the system
// fonts and metrics cache.
#include <gtest/gtest.h>

#include "tests/support/test_paths.h"
#include "toolkit/drawing/AuxData.h"
#include "toolkit/drawing/RegistryManager.h"

namespace {
// A key path of this test's own below HKCU\Software.
CString OwnPath()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    CString path;
    path.Format(L"Software\\OrvantaKitTest\\%S", info->name());
    return path;
}
} // namespace

TEST(RegistryManager, FullPathSectionsCreateEveryLevel)
{
    CString section = L"HKCU\\" + OwnPath() + L"\\Level1\\Level2\\Level3";
    CKitRegistryManager registry;
    EXPECT_TRUE(registry.WriteProfileString(section, L"Value", L"X"));
    EXPECT_STREQ(registry.GetProfileString(section, L"Value", L"default"), L"X");
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, OwnPath() + L"\\Level1\\Level2\\Level3", 0, KEY_READ, &hKey),
        ERROR_SUCCESS);
    ::RegCloseKey(hKey);

    // A null value deletes the entry.
    EXPECT_TRUE(registry.WriteProfileString(section, L"Value", nullptr));
    EXPECT_STREQ(registry.GetProfileString(section, L"Value", L"default"), L"default");
    EXPECT_EQ(registry.GetLastError(), ERROR_FILE_NOT_FOUND);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, OwnPath());
}

TEST(RegistryManager, ProfileSectionsNeedTheApplicationsNames)
{
    CKitRegistryManager registry;
    // No application object with a registry key: defaults and failures.
    EXPECT_STREQ(registry.GetProfileString(L"Columns", L"List", L"10,20,"), L"10,20,");
    EXPECT_FALSE(registry.WriteProfileString(L"Columns", L"List", L"1,"));
    EXPECT_FALSE(registry.WriteProfileString(nullptr, L"List", L"1,"));
    EXPECT_EQ(registry.GetSectionKey(nullptr, KEY_READ), nullptr);

    CString company = L"OrvantaKitTest";
    registry.SetNames(company, OwnPath().Mid(24));
    EXPECT_TRUE(registry.WriteProfileString(L"Columns", L"List", L"1,2,"));
    EXPECT_STREQ(registry.GetProfileString(L"Columns", L"List", L""), L"1,2,");
    // A null entry deletes the whole section key.
    EXPECT_TRUE(registry.WriteProfileString(L"Columns", nullptr, nullptr));
    HKEY hKey = nullptr;
    EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, OwnPath() + L"\\Columns", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    // Only this test's own key: the tests of this file run side by side.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, OwnPath());
}

TEST(AuxData, FontsAndMetrics)
{
    CKitAuxData& aux = CKitAuxData::Instance();
    EXPECT_NE(aux.font.m_hObject, nullptr);
    EXPECT_NE(aux.fontSmCaption.m_hObject, nullptr);
    EXPECT_NE(aux.fontMarlettIcon.m_hObject, nullptr);
    LOGFONT lf = {};
    aux.fontBold.GetObject(sizeof(lf), &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    aux.fontVert.GetObject(sizeof(lf), &lf);
    EXPECT_EQ(lf.lfEscapement, 2700);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(aux.cxSize, 18);
    EXPECT_EQ(aux.m_colors[0], ::GetSysColor(COLOR_BTNFACE));
    EXPECT_STREQ(CKitAuxData::VerticalFace(L"Tahoma"), L"Tahoma");
    // The toolkit's cursors come from the program's resources.
    for (HCURSOR cursor : {aux.m_hcurDragNone, aux.m_hcurDragMove, aux.m_hcurDragCopy, aux.m_hcurHand,
             aux.m_hcurHSplitBar, aux.m_hcurVSplitBar, aux.m_hcurMove})
        EXPECT_NE(cursor, nullptr);
}
