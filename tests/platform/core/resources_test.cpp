// Tests of resource loading in the process's user-interface language, with
// the program's own string tables (linked into every test program).
#include "platform/core/CString.h"
#include "platform/core/Resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace {

constexpr LANGID kSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr LANGID kTraditional = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

class Resources : public testing::Test {
protected:
    void TearDown() override { AfxSetUILanguage(kSimplified); }
};

TEST_F(Resources, DefaultsAreTheExeAndSimplifiedChinese)
{
    EXPECT_EQ(GetModuleHandleW(nullptr), AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    EXPECT_EQ(2052, AfxGetUILanguage());
}

TEST_F(Resources, StringTableEntryPerUiLanguage)
{
    const struct {
        LANGID language;
        const wchar_t* text;
    } cases[] = {
        {kSimplified, L"当前温度过高！"},
        {kTraditional, L"當前溫度過高！"},
        {kEnglish, L"Current equipment temperature is too high!"},
    };
    for (const auto& c : cases) {
        AfxSetUILanguage(c.language);
        EXPECT_EQ(c.language, AfxGetUILanguage());
        CString text;
        EXPECT_TRUE(text.LoadString(IDS_OVER_TEMPERATURE)) << c.language;
        EXPECT_STREQ(c.text, text) << c.language;
        CStringA narrow;
        EXPECT_TRUE(narrow.LoadString(IDS_OVER_TEMPERATURE));
        EXPECT_EQ(CStringA(c.text), narrow);  // converted in the ANSI code page
    }
    // The class library's form: a MAKEINTRESOURCE pointer loads the entry.
    AfxSetUILanguage(kEnglish);
    EXPECT_STREQ(L"Current equipment temperature is too high!", CString(MAKEINTRESOURCEW(IDS_OVER_TEMPERATURE)));
}

TEST_F(Resources, MissingEntriesAndLanguageFallback)
{
    // English has no text for id 104 (its block holds other strings): the
    // string comes from another language rather than not at all.
    AfxSetUILanguage(kEnglish);
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_SOCKETS_INIT_FAILED));
    EXPECT_FALSE(text.IsEmpty());

    // An empty slot in an existing block and an id without a block.
    AfxSetUILanguage(kSimplified);
    text = L"stale";
    EXPECT_FALSE(text.LoadString(98));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(text.LoadString(40000));
    LPCWSTR raw = nullptr;
    EXPECT_EQ(0, AfxGetStringResource(40000, &raw));
    EXPECT_EQ(nullptr, raw);

    // The icon is stored language-neutral and is found in every UI language.
    AfxSetUILanguage(kTraditional);
    EXPECT_NE(nullptr, AfxFindResource(MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON));
    EXPECT_EQ(nullptr, AfxLoadDialogTemplate(MAKEINTRESOURCEW(9999)));
    EXPECT_EQ(nullptr, AfxLoadMenu(MAKEINTRESOURCEW(9999)));
}

TEST_F(Resources, AfxLoadStringCopiesWithTruncation)
{
    AfxSetUILanguage(kEnglish);
    wchar_t buffer[8];
    EXPECT_EQ(7, AfxLoadString(IDS_OVER_TEMPERATURE, buffer, 8));
    EXPECT_STREQ(L"Current", buffer);
    wchar_t full[256];
    EXPECT_EQ(42, AfxLoadString(IDS_OVER_TEMPERATURE, full));
    EXPECT_EQ(0, AfxLoadString(40000, full));
    EXPECT_STREQ(L"", full);
}

TEST_F(Resources, AppNameIsTheExeTitleUntilSet)
{
    EXPECT_STREQ(L"platform_resources_test", AfxGetAppName());
    AfxSetAppName(L"Orvanta");
    EXPECT_STREQ(L"Orvanta", AfxGetAppName());
    AfxSetAppName(nullptr);
    EXPECT_STREQ(L"platform_resources_test", AfxGetAppName());
}

}  // namespace
