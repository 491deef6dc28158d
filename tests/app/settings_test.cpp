// Tests of the settings file "sys.ini": CIniFile and CSysConfManager.
#include "app/IniFile.h"
#include "app/SysConfManager.h"
#include "tests/app/app_test_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::AppTest;
using apptest::Exists;
using apptest::ReadBytes;

// Each test either writes "sys.ini" by hand, to check how given text is read, or lets the manager
// create it, to check defaults and round trips.
class Settings : public AppTest {
protected:
    std::wstring SysIni() const { return ConfigFolder() + L"sys.ini"; }

    // A "sys.ini" written by hand: UTF-16LE with the byte-order mark.
    void WriteSysIni(const std::wstring& text)
    {
        CreateFolderPath(SysIni().c_str());
        // The mark comes first because it tells the Windows profile functions that the file is
        // UTF-16. Without it they would take the bytes for ANSI text.
        std::string bytes = "\xFF\xFE";
        // The length is passed in bytes, two per character on Windows. It can't be left to a
        // terminator, since plain letters have a zero high byte: "L" is 4C 00.
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        apptest::WriteBytes(SysIni(), bytes);
    }
};

TEST_F(Settings, FirstReadCreatesAFileOfOnlyTheByteOrderMark)
{
    // Makes sure that the file found below was created by the read and not left by the fixture.
    ASSERT_FALSE(Exists(SysIni()));
    EXPECT_EQ(0, CSysConfManager().GetInt(L"TCPorUDP", L"TCPorUDP", 0));
    // Two bytes exactly: the read created the file but did not store the default it answered.
    EXPECT_EQ(std::string("\xFF\xFE", 2), ReadBytes(SysIni()));
}

TEST_F(Settings, IntegersConvertLikeTheDecimalConversion)
{
    WriteSysIni(L"[DefaultAdddresss]\r\nLastMode=12x\r\n[TCPorUDP]\r\nTCPorUDP=abc\r\n"
                L"[T]\r\nneg=-7\r\nplus= +5\r\nempty=\r\n");
    // Conversion stops at the first character that is no digit, so "12x" gives 12 and "abc" gives
    // 0. The calls on section T pass a nonzero default, which tells a converted 0 from a fallback.
    CSysConfManager settings;
    EXPECT_EQ(12, settings.GetInt(SysConfKeys::LastMode));
    EXPECT_EQ(0, settings.GetTcpOrUdp());
    EXPECT_EQ(-7, settings.GetInt(L"T", L"neg", 1));
    EXPECT_EQ(5, settings.GetInt(L"T", L"plus", 1));
    EXPECT_EQ(0, settings.GetInt(L"T", L"empty", 1));  // present but no digits
    // The default is used only when the key is absent. An empty value counts as present and gives
    // 0.
    EXPECT_EQ(99, settings.GetInt(L"T", L"missing", 99));
}

TEST_F(Settings, TypedAccessorsUseTheStoredNames)
{
    // Stored names, misspellings included; the subtitle keys carry the
    // subtitle number before the wall number.
    WriteSysIni(L"[DefaultAdddresss]\r\nDefaultIP=10.1.1.20\r\n"
                L"[LastSubtitleType]\r\nLastSubtitle5FontSizeInWall2=33\r\nLastSubtitle5TypeInWall2=4\r\n"
                L"[OutputResolution]\r\nLastTryRes=1920x1080@60\r\n"
                L"[InputResolution]\r\nLastTryRes=1024x768@60\r\n"
                L"[LastConnectMode]\r\nLastDealyTime=500\r\n"
                L"[SnapToGirdLine]\r\nSnapMinDistance=40\r\n"
                L"[LastInputLogoSubtitleType]\r\nLastInputLogoSubtitleFont=12\r\n"
                L"[LastInputLogoSubtitleColor]\r\nLastInputLogoSubtitleFont=255\r\n");
    CSysConfManager settings;
    EXPECT_STREQ(L"10.1.1.20", settings.GetDefaultIP());
    // The arguments are wall, then subtitle: (2, 5) reads LastSubtitle5FontSizeInWall2, which
    // holds 33.
    EXPECT_EQ(33, settings.GetSubtitleFontSize(2, 5));
    EXPECT_EQ(4, settings.GetSubtitleType(2, 5));
    // The swapped pair looks for LastSubtitle2FontSizeInWall5, which the file lacks, so the
    // default 70 comes back. An accessor that mixed up the numbers would answer 33.
    EXPECT_EQ(70, settings.GetSubtitleFontSize(5, 2));
    // Both resolutions are stored under the key LastTryRes, so only the section tells them apart:
    // FALSE reads OutputResolution, TRUE reads InputResolution.
    EXPECT_STREQ(L"1920x1080@60", settings.GetLastTryResolution(FALSE));
    EXPECT_STREQ(L"1024x768@60", settings.GetLastTryResolution(TRUE));
    EXPECT_EQ(500, settings.GetInt(SysConfKeys::LastDealyTime));
    EXPECT_EQ(40, settings.GetInt(SysConfKeys::SnapToGirdLine));
    // Size and colour also share one key name, in two sections. The values 12 and 255 show that
    // each accessor reads its own.
    EXPECT_EQ(12, settings.GetLogoSubtitleFontSize());
    EXPECT_EQ(255, settings.GetLogoSubtitleColor());
}

TEST_F(Settings, MissingKeysGiveTheTableDefaults)
{
    // No file is written first, so every answer below is a default.
    CSysConfManager settings;
    EXPECT_STREQ(L"192.168.1.200", settings.GetDefaultIP());
    EXPECT_EQ(0, settings.GetTcpOrUdp());
    // This default is not a fixed text but the config folder of the running environment.
    EXPECT_STREQ(ConfigFolder().c_str(), settings.GetDefaultSceneFilePath());
    EXPECT_STREQ(L"", settings.GetLastUserName());
    EXPECT_STREQ(L"新宋体", settings.GetLogoSubtitleFontType());
    EXPECT_EQ(70, settings.GetLogoSubtitleFontSize());
    EXPECT_STREQ(L"新宋体", settings.GetSubtitleFontType(1, 1));
    EXPECT_EQ(1, settings.GetSubtitleType(6, 2));

    struct IntCase {
        SysConfIntKey key;
        int expected;
    };
    // The two check-type keys have different defaults, 2 and 0, so they can't stand in for each
    // other.
    const IntCase ints[] = {
        {SysConfKeys::Restart, 0},          {SysConfKeys::CurLang, 0},
        {SysConfKeys::LastComRate, 115200}, {SysConfKeys::ScreenPowerComRate, 9600},
        {SysConfKeys::LastComID, -1},       {SysConfKeys::LastComDataBit, 8},
        {SysConfKeys::LastComCheckType, 2}, {SysConfKeys::LastComCheckTypeInMainWindow, 0},
        {SysConfKeys::LastComBits, 1},      {SysConfKeys::LastDealyTime, 2000},
        {SysConfKeys::RefreshTime, 15},     {SysConfKeys::SnapToWnd, 26},
    };
    // Section and key are added to the message, as a failure in the loop would otherwise not say
    // which row it was.
    for (const IntCase& c : ints)
        EXPECT_EQ(c.expected, settings.GetInt(c.key)) << CStringA(c.key.section).GetString() << "/"
                                                      << CStringA(c.key.key).GetString();
    EXPECT_STREQ(L"COM1", settings.GetString(SysConfKeys::LastConnectCom));
}

TEST_F(Settings, TextsInAnyLanguageRoundTrip)
{
    // No single ANSI code page holds all these scripts, so a narrow conversion on the way would
    // lose characters. The empty text comes last and must replace the one stored before it.
    const wchar_t* texts[] = {L"管理员", L"拼接處理器 Ωmega", L"운영자 ÄÖ", L""};
    CSysConfManager settings;
    for (const wchar_t* text : texts) {
        settings.SetLastUserName(text);
        EXPECT_STREQ(text, settings.GetLastUserName());
        settings.SetInPortName(7, text);
        EXPECT_STREQ(text, settings.GetInPortName(7));
    }
    EXPECT_EQ("\xFF\xFE", ReadBytes(SysIni()).substr(0, 2));  // still UTF-16
}

TEST_F(Settings, UserFolderOutsideTheAnsiCodePage)
{
    if (!apptest::CanNameFilesOutsideTheAnsiCodePage(m_root))
        GTEST_SKIP() << apptest::kNoUnicodeFileNames;
    // The call returns the overrides it replaces. They are kept to build the changed set and to
    // put the fixture's own back at the end.
    AppEnvironmentOverrides overrides = SetAppEnvironmentOverrides({});
    AppEnvironmentOverrides korean = overrides;
    korean.localAppDataFolder = (m_root + L"사용자 데이터").c_str();  // not in GBK
    SetAppEnvironmentOverrides(korean);
    // Created after the overrides are in place, so that its file lands under the Korean folder.
    CSysConfManager settings;
    settings.SetLastUserName(L"운영자");
    EXPECT_STREQ(L"운영자", settings.GetLastUserName());
    EXPECT_TRUE(Exists(m_root + L"사용자 데이터\\Ostrelle Controller\\Config\\sys.ini"));
    SetAppEnvironmentOverrides(overrides);
}

TEST_F(Settings, LongValuesAreCutAt255Characters)
{
    CSysConfManager settings;
    // Each of these characters is one UTF-16 unit but more than one byte in UTF-8 or GBK, so the
    // expected 255 is a limit in characters, not bytes.
    std::wstring text(300, L'字');
    settings.SetString(L"Long", L"Text", text.c_str());
    EXPECT_EQ(255, settings.GetString(L"Long", L"Text", L"").GetLength());
}

TEST_F(Settings, PointedAtAnotherFileCreatesThatOne)
{
    CSysConfManager settings;
    // The test does not make the folder "Walls" itself, yet SetFilePath has to succeed.
    std::wstring other = m_root + L"Walls\\LastTrySpliceModel1.ini";
    EXPECT_TRUE(settings.SetFilePath(other.c_str()));
    settings.SetInt(L"Wall", L"Columns", 4);
    EXPECT_EQ(4, settings.GetInt(L"Wall", L"Columns", 0));
    EXPECT_EQ("\xFF\xFE", ReadBytes(other).substr(0, 2));
}

TEST_F(Settings, IniFileThatCannotBeCreatedAnswersFalseAndDefaults)
{
    CIniFile file;
    std::wstring path = m_root + L"no-such-folder\\sys.ini";
    // Unlike the manager above, CIniFile does not create a missing folder, so the call fails. The
    // object stays usable, and its reads answer the caller's defaults.
    EXPECT_FALSE(file.SetFileName(path.c_str()));
    EXPECT_EQ(5, file.GetInt(L"S", L"K", 5));
    EXPECT_STREQ(L"d", file.GetString(L"S", L"K", L"d"));
}

} // namespace
