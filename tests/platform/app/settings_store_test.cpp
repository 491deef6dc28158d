// Tests of CSettingsStore: values of every kind written, read back after the
// key is opened again, wrong kinds refused, a read-only store writing
// nothing, and the key deleted with its contents.
#include "platform/app/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kPath[] = L"Software\\OrvantaTests\\SettingsStore";

TEST(SettingsStore, ValuesSurviveReopeningAndWrongKindsAreRefused)
{
    {
        CSettingsStore store;
        ASSERT_TRUE(store.CreateKey(kPath));
        BYTE bytes[] = {0, 1, 0xFE, 0xFF};
        EXPECT_TRUE(store.Write(L"Look", 216));
        EXPECT_TRUE(store.Write(L"Name", L"主页 Main"));
        EXPECT_TRUE(store.Write(L"Blob", bytes, UINT(sizeof(bytes))));
    }
    CSettingsStore store(FALSE, TRUE);
    ASSERT_TRUE(store.Open(kPath));
    int look = 0;
    CString name;
    BYTE* pData = nullptr;
    UINT size = 0;
    EXPECT_TRUE(store.Read(L"Look", look));
    EXPECT_EQ(look, 216);
    EXPECT_TRUE(store.Read(L"Name", name));
    EXPECT_EQ(name, CString(L"主页 Main"));
    ASSERT_TRUE(store.Read(L"Blob", &pData, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(pData[2], 0xFE);
    delete[] pData;
    // A number is not a text, a missing value is not zero.
    EXPECT_FALSE(store.Read(L"Look", name));
    EXPECT_FALSE(store.Read(L"Missing", look));
    EXPECT_EQ(look, 216);
    // Read-only: nothing is written or deleted.
    EXPECT_FALSE(store.Write(L"Look", 1));
    EXPECT_FALSE(store.DeleteKey(kPath));

    CSettingsStore writer;
    EXPECT_TRUE(writer.DeleteKey(kPath));
    EXPECT_FALSE(writer.Open(kPath));
}

}  // namespace
