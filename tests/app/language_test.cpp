// Tests of the language texts: lookups in the three built-in files, the
// language file choice and its fallback, writing the built-in files, and
// the display helpers beside them.
#include "app/AppData.h"
#include "app/DisplayHelpers.h"
#include "app/LanguageFile.h"
#include "app/LanguageText.h"
#include "tests/app/app_resources.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/message_box_recorder.h"

#include <algorithm>
using std::max;
using std::min;
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::AppTest;
using apptest::Exists;
using apptest::HourAgo;
using apptest::ReadBytes;
using apptest::SetWriteTime;

class Language : public AppTest {};

ULONGLONG WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

TEST_F(Language, EachFileAnswersInItsLanguage)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* recordCard;
        const wchar_t* ipPort;
        const wchar_t* port;
    };
    const Case cases[] = {
        {L"ENG", L"Preview card", L"IP Port ", L"Port"},  // the trailing blank survives
        {L"CHN", L"预览卡", L"IP端口", L"端口"},
        {L"FANTI", L"預覽卡", L"IP端口", L"端口"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.file).GetString());
        UseLanguage(c.file);
        EXPECT_STREQ(c.recordCard, GetLanguageText("GlobalDefines", "strRecordCard"));
        EXPECT_STREQ(c.ipPort, GetLanguageText("GlobalDefines", "strPortNameIP"));
        EXPECT_STREQ(c.port, GetLanguageText(LANGUAGE_KEY("ZelTreeCtrl", "strPort")));
        EXPECT_STREQ(L"", GetLanguageText("GlobalDefines", "strNoSuchKey"));
        EXPECT_STREQ(L"", GetLanguageText("NoSuchSection", "strPort"));
    }
}

TEST_F(Language, BuiltInFilesHaveTheirEncodings)
{
    std::string eng = ReadBytes(UseLanguage(L"ENG"));
    std::string chn = ReadBytes(UseLanguage(L"CHN"));
    std::string fanti = ReadBytes(UseLanguage(L"FANTI"));
    EXPECT_TRUE(std::all_of(eng.begin(), eng.end(), [](char c) { return c > 0; }));
    // Plain ASCII from the first section on (sections in alphabetical order).
    EXPECT_EQ(0u, eng.find("["));
    EXPECT_NE(std::string::npos, eng.find("\r\n[BaseFileManager]\r\n"));
    for (const std::string* bytes : {&chn, &fanti}) {
        ASSERT_GE(bytes->size(), 4u);
        EXPECT_EQ(std::string("\xFF\xFE[\0", 4), bytes->substr(0, 4));
        EXPECT_EQ(0u, bytes->size() % 2);
    }
}

// A lookup reads through the settings manager: a file deleted while the
// program runs is made again, empty, at the next lookup (and every text is
// empty from then on); a missing folder is made with it.
TEST_F(Language, ALookupMakesAMissingFileEmpty)
{
    std::wstring path = UseLanguage(L"ENG");
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_STREQ(L"", GetLanguageText("GlobalDefines", "strRecordCard"));
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(std::string("\xFF\xFE"), ReadBytes(path).substr(0, 2));
    EXPECT_STREQ(L"", GetLanguageText("GlobalDefines", "strRecordCard"));

    std::wstring inMissingFolder = m_root + L"NoFolder\\CHN.ini";
    SetLanguageFilePath(inMissingFolder.c_str());
    EXPECT_STREQ(L"", GetLanguageText("GlobalDefines", "strRecordCard"));
    EXPECT_TRUE(Exists(inMissingFolder));
}

// A text is cut at 255 characters, as every settings value.
TEST_F(Language, LongTextsAreCutAt255Characters)
{
    std::wstring path = m_root + L"long.ini";
    std::wstring text(600, L'长');
    WritePrivateProfileStringW(L"S", L"k", text.c_str(), path.c_str());
    SetLanguageFilePath(path.c_str());
    EXPECT_STREQ(text.substr(0, 255).c_str(), GetLanguageText("S", "k"));
}

// A language file is read whatever its size: one of several megabytes (far
// more than the few hundred texts of a language) answers its texts, just
// written and an hour old.
TEST_F(Language, ALargeFileIsReadWhole)
{
    std::wstring path = m_root + L"large.ini";
    std::string filler;
    for (int i = 0; filler.size() < 3 * 1024 * 1024; ++i)
        filler += "key" + std::to_string(i) + "=" + std::string(100, 'x') + "\r\n";
    apptest::WriteBytes(path, "[Filler]\r\n" + filler + "[GlobalDefines]\r\nstrRecordCard=Preview card\r\n");
    SetLanguageFilePath(path.c_str());
    for (bool aged : {false, true}) {
        SCOPED_TRACE(aged ? "an hour old" : "just written");
        if (aged)
            SetWriteTime(path, HourAgo());
        EXPECT_STREQ(L"Preview card", GetLanguageText("GlobalDefines", "strRecordCard"));
        EXPECT_STREQ(L"xxxxx", GetLanguageText("Filler", "key7").Left(5));
    }
}

// Every lookup reads the file anew: a file that changes answers with its
// new texts, rewritten now or rewritten with its old time kept.
TEST_F(Language, AChangedFileAnswersWithItsNewTexts)
{
    std::wstring path = m_root + L"changing.ini";
    // An hour old, as an installed file is; the same time on every write.
    const FILETIME aged = HourAgo();
    auto writeAged = [&](const wchar_t* value, bool ageIt) {
        WritePrivateProfileStringW(L"S", L"k", value, path.c_str());
        if (ageIt)
            SetWriteTime(path, aged);
    };
    SetLanguageFilePath(path.c_str());
    writeAged(L"one", true);
    EXPECT_STREQ(L"one", GetLanguageText("S", "k"));
    EXPECT_STREQ(L"one", GetLanguageText("S", "k"));
    writeAged(L"two", false);
    EXPECT_STREQ(L"two", GetLanguageText("S", "k"));
    writeAged(L"three", true);
    EXPECT_STREQ(L"three", GetLanguageText("S", "k"));
}

TEST_F(Language, ChoiceUsesTheProgramFolderFileOrFallsBackToBuiltInEnglish)
{
    CAppData::Instance().m_LanguageFileName = {L"CHN", L"ENG", L"FANTI", L"EYU"};
    std::wstring chn = m_root + L"Program\\Config\\CHN.ini";
    ASSERT_TRUE(ExtractLanguageResource(chn.c_str()));
    std::wstring fallback = m_root + L"Temp\\Config\\ENG.ini";

    int index = 0;
    EXPECT_TRUE(LoadLanguageFile(&index));
    EXPECT_STREQ(chn.c_str(), GetLanguageFilePath());
    EXPECT_STREQ(L"预览卡", GetLanguageText("GlobalDefines", "strRecordCard"));
    EXPECT_FALSE(Exists(fallback));

    for (int missing : {3, 4, -1, 1000}) {  // "EYU" has no file; the rest lie outside the list
        SCOPED_TRACE(missing);
        DeleteFileW(fallback.c_str());
        EXPECT_TRUE(LoadLanguageFile(&missing));
        EXPECT_STREQ(fallback.c_str(), GetLanguageFilePath());
        EXPECT_STREQ(L"Preview card", GetLanguageText("GlobalDefines", "strRecordCard"));
    }
    CAppData::Instance().m_LanguageFileName.clear();
}

// The fallback file is written again only when it is not the built-in text:
// a file written moments ago is read afresh at every lookup, and the main
// window makes hundreds of them while it opens.
TEST_F(Language, TheFallbackIsRewrittenOnlyWhenItDiffersFromTheBuiltInText)
{
    CAppData::Instance().m_LanguageFileName.clear();
    const std::wstring fallback = m_root + L"Temp\\Config\\ENG.ini";
    int missing = 0;
    ASSERT_TRUE(LoadLanguageFile(&missing));
    const std::string builtIn = ReadBytes(fallback);
    ASSERT_NE(std::string::npos, builtIn.find("[BaseFileManager]"));

    const FILETIME aged = HourAgo();
    SetWriteTime(fallback, aged);
    EXPECT_TRUE(LoadLanguageFile(&missing));
    EXPECT_EQ((ULONGLONG{aged.dwHighDateTime} << 32) | aged.dwLowDateTime, WriteTime(fallback)) << "rewritten";
    EXPECT_STREQ(fallback.c_str(), GetLanguageFilePath());
    EXPECT_STREQ(L"Preview card", GetLanguageText("GlobalDefines", "strRecordCard"));

    for (const std::string& other : {std::string("[GlobalDefines]\r\nstrRecordCard=x\r\n"), builtIn + " ",
                                     builtIn.substr(0, builtIn.size() - 1) + "?", std::string()}) {
        apptest::WriteBytes(fallback, other);
        SetWriteTime(fallback, aged);
        EXPECT_TRUE(LoadLanguageFile(&missing));
        EXPECT_TRUE(ReadBytes(fallback) == builtIn) << "not restored from: " << other.substr(0, 40);
    }
}

TEST_F(Language, BuiltInFileIsChosenByTheFileNameAlone)
{
    MessageBoxRecorder boxes;
    // A folder named like another language must not decide.
    std::wstring path = m_root + L"CHN\\FANTI\\ENG.ini";
    ASSERT_TRUE(ExtractLanguageResource(path.c_str()));
    std::string english = ReadBytes(path);
    EXPECT_EQ(0u, english.find("["));  // ASCII: the English file
    EXPECT_NE(std::string::npos, english.find("[BaseFileManager]"));

    std::wstring fanti = m_root + L"ENG\\fanti.ini";
    ASSERT_TRUE(ExtractLanguageResource(fanti.c_str()));
    SetLanguageFilePath(fanti.c_str());
    EXPECT_STREQ(L"預覽卡", GetLanguageText("GlobalDefines", "strRecordCard"));
    EXPECT_EQ(0u, boxes.Count());

    EXPECT_FALSE(ExtractLanguageResource((m_root + L"ENG\\EYU.ini").c_str()));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_STREQ(L"没有找到资源 ", boxes.Boxes()[0].text);
}

TEST_F(Language, WritingABuiltInFileThatCannotBeCreatedFails)
{
    apptest::WriteBytes(m_root + L"plainfile", "x");
    EXPECT_FALSE(ExtractLanguageResource((m_root + L"plainfile\\Config\\ENG.ini").c_str()));
    // And so does the choice that needs it.
    AppEnvironmentOverrides overrides = SetAppEnvironmentOverrides({});
    AppEnvironmentOverrides blocked = overrides;
    blocked.tempFolder = (m_root + L"plainfile").c_str();
    SetAppEnvironmentOverrides(blocked);
    int index = 99;
    EXPECT_FALSE(LoadLanguageFile(&index));
    SetAppEnvironmentOverrides(overrides);
}

TEST_F(Language, PortTypeNamesAndColours)
{
    UseLanguage(L"ENG");
    struct Case {
        int code;
        const wchar_t* display;
        const wchar_t* name;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, L"CVBS Port", L"CVBS", 0x395BA9},        {6, L"HDMI Port", L"HDMI", 0xFE3A8C},
        {8, L"DVI_D Port", L"DVI", 0xB25252},        {10, L"IP Port ", L"IP", 0x242424},
        {22, L"HDMI4K Port", L"4K_HDMI", 0xE0739B},  {24, L"DL_DVI Port", L"DLDVI", 0x8B0000},
        {25, L"!Port", L"DP4K60", 0x242424},         {38, L"HDMI4K60 Port", L"HDMI4K60", 0x242424},
        {128, L"DVI_M Port", L"", 0x242424},         {160, L"AUDIO端口", L"Audio", 0x242424},
        {5, L"!Port", L"", 0x242424},                {23, L"HDBASET4K Port", L"4K_HDBASET", 0x242424},
        {35, L"!Port", L"NTSC_W", 0xAA5839},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(c.display, PortTypeDisplayName(c.code));
        EXPECT_STREQ(c.name, PortTypeName(c.code));
        EXPECT_EQ(c.colour, GetPortTypeColor(c.code));
    }
    UseLanguage(L"CHN");
    EXPECT_STREQ(L"HDMI端口", PortTypeDisplayName(6));
    EXPECT_STREQ(L"!端口", PortTypeDisplayName(5));
}

TEST(HexText, ConvertsDigitsFromTheRight)
{
    struct Case {
        const wchar_t* text;
        int value;
    };
    const Case cases[] = {
        {L"1aF", 431},   {L"0x1F", 31},  // no prefix: "x" counts as 0
        {L"", 0},        {L"ff", 255},   {L"7FFFFFFF", 0x7FFFFFFF},
        {L"FFFFFFFF", -1}, {L"100000001", 1},  // nine digits wrap around
        {L"1 2", 0x102}, {L"G", 0},
        {L"0000000000000001", 0},  // only the first 15 characters count
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, HexTextToInt(c.text)) << CStringA(c.text).GetString();
    EXPECT_EQ(0, HexTextToInt(nullptr));
}

TEST(GdiplusLoading, BitmapsAndResourceImages)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&token, &input, nullptr));
    {
        Gdiplus::Bitmap* bitmap = nullptr;
        EXPECT_FALSE(LoadBitmapFromFile(nullptr, &bitmap));
        EXPECT_FALSE(LoadBitmapFromFile(L"", &bitmap));
        EXPECT_TRUE(LoadBitmapFromFile(L"Z:\\no\\such\\file.png", &bitmap));
        ASSERT_NE(nullptr, bitmap);
        EXPECT_NE(Gdiplus::Ok, bitmap->GetLastStatus());  // the caller tests the state
        delete bitmap;

        Gdiplus::Image* image = nullptr;
        EXPECT_FALSE(LoadImageFromResource(29999, L"PNG", &image));
        ASSERT_TRUE(LoadImageFromResource(IDR_TEST_IMAGE, L"PNG", &image));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(Gdiplus::Ok, image->GetLastStatus());
        EXPECT_EQ(3u, image->GetWidth());
        EXPECT_EQ(2u, image->GetHeight());
        delete image;
    }
    Gdiplus::GdiplusShutdown(token);
}

} // namespace
