// Tests of the application data file "AppData.xml": the built-in default,
// the save/load round trip, the archive's exact bytes (golden file) and
// damaged files.
#include "app/AppData.h"
#include "app/ResourceFiles.h"
#include "res/resource.h"
#include "tests/app/app_resources.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/damaged_archives.h"
#include "tests/support/hostile_archive_counts.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apptest::AppTest;
using apptest::ReadBytes;
using apptest::WriteBytes;
using StringList = CAppData::StringList;

std::string ResourceBytes(UINT id, LPCWSTR type)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return std::string();
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    return std::string(bytes, SizeofResource(nullptr, resource));
}

// Every member set, with texts that need escaping and lists of every length.
CAppData Populated()
{
    CAppData data;
    data.m_LanguageList = {L"中文", L"English & <more>"};
    data.m_LanguageFileName = {L"CHN", L"ENG"};
    data.m_SubTitleText = L"欢迎 \"Welcome\" 'here'";
    data.m_SubTitleSize = L"864x192";
    data.m_InputLogoTextContent = L"";
    LOGFONTW& font = data.m_InputLogo;
    font.lfHeight = -24;
    font.lfWidth = 0;
    font.lfEscapement = 900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 0;
    font.lfStrikeOut = 1;
    font.lfCharSet = 134;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 49;
    wcscpy(font.lfFaceName, L"微软雅黑");
    data.m_InputColor = 0x00FF8000;
    data.SetBgLayout(1, 2, {L"D:\\背景\\a.bmp", L"b.png"}, {L"0", L"1920"}, {L"0", L"0"}, {L"1920", L"1920"},
                     {L"1080", L"1080"});
    data.SetBgLayout(0, 5, {L""}, {L"-10"}, {L"5"}, {L"100"}, {L"50"});
    return data;
}

void ExpectSame(const CAppData& a, const CAppData& b)
{
    EXPECT_EQ(a.m_LanguageList, b.m_LanguageList);
    EXPECT_EQ(a.m_LanguageFileName, b.m_LanguageFileName);
    EXPECT_EQ(a.m_SubTitleText, b.m_SubTitleText);
    EXPECT_EQ(a.m_SubTitleSize, b.m_SubTitleSize);
    EXPECT_EQ(a.m_InputLogoTextContent, b.m_InputLogoTextContent);
    EXPECT_EQ(0, memcmp(&a.m_InputLogo, &b.m_InputLogo, sizeof(LOGFONTW)));
    EXPECT_EQ(a.m_InputColor, b.m_InputColor);
    for (int wall = 0; wall < 6; ++wall)
        for (int group = 0; group < 2; ++group) {
            SCOPED_TRACE(testing::Message() << "wall " << wall << " group " << group);
            EXPECT_EQ(a.GetBgPaths(group, wall), b.GetBgPaths(group, wall));
            EXPECT_EQ(a.GetBgStartX(group, wall), b.GetBgStartX(group, wall));
            EXPECT_EQ(a.GetBgStartY(group, wall), b.GetBgStartY(group, wall));
            EXPECT_EQ(a.GetBgWidths(group, wall), b.GetBgWidths(group, wall));
            EXPECT_EQ(a.GetBgHeights(group, wall), b.GetBgHeights(group, wall));
        }
}

class AppData : public AppTest {
protected:
    std::wstring File() const { return m_root + L"Program\\AppData.xml"; }
};

TEST_F(AppData, BuiltInDefaultLoadsAndIsExactlyWhatTheArchiveWrites)
{
    ASSERT_TRUE(WriteResourceToFile(File().c_str(), IDR_APPDATA_XML, L"XML"));
    EXPECT_EQ(CAppData::FilePath(), File());
    CAppData data;
    data.LoadFrom(File());
    EXPECT_EQ((StringList{L"中文", L"英文", L"繁体", L"俄语"}), data.m_LanguageList);
    EXPECT_EQ((StringList{L"CHN", L"ENG", L"FANTI", L"EYU"}), data.m_LanguageFileName);
    EXPECT_EQ(L"fxgdfgfdg", data.m_SubTitleText);
    EXPECT_EQ(L"864x192", data.m_SubTitleSize);
    EXPECT_EQ(L"", data.m_InputLogoTextContent);
    EXPECT_EQ(-1163005939, data.m_InputLogo.lfHeight);
    EXPECT_EQ(-1163005939, data.m_InputColor);
    EXPECT_EQ(13, data.m_InputLogo.lfItalic);
    EXPECT_EQ(186, data.m_InputLogo.lfPitchAndFamily);
    EXPECT_EQ(61453, data.m_InputLogo.lfFaceName[0]);
    EXPECT_EQ(47789, data.m_InputLogo.lfFaceName[31]);
    EXPECT_TRUE(data.GetBgPaths(1, 5).empty());

    ASSERT_TRUE(data.SaveTo(m_root + L"again.xml"));
    EXPECT_EQ(ResourceBytes(IDR_APPDATA_XML, L"XML"), ReadBytes(m_root + L"again.xml"));
}

TEST_F(AppData, InstanceLoadsTheProgramFolderFileOnce)
{
    ASSERT_TRUE(WriteResourceToFile(File().c_str(), IDR_APPDATA_XML, L"XML"));
    CAppData& data = CAppData::Instance();
    EXPECT_EQ(4u, data.m_LanguageFileName.size());
    data.m_SubTitleText = L"changed";
    EXPECT_EQ(&data, &CAppData::Instance());
    EXPECT_EQ(L"changed", CAppData::Instance().m_SubTitleText);
    CAppData::Reload();
    EXPECT_EQ(L"fxgdfgfdg", CAppData::Instance().m_SubTitleText);
    CAppData::Instance().m_SubTitleText = L"saved";
    ASSERT_TRUE(CAppData::Save(CAppData::Instance()));
    CAppData back;
    back.LoadFrom(File());
    EXPECT_EQ(L"saved", back.m_SubTitleText);
}

TEST_F(AppData, EveryMemberSurvivesSaveAndLoad)
{
    CAppData original = Populated();
    ASSERT_TRUE(original.SaveTo(File()));
    CAppData back;
    back.LoadFrom(File());
    ExpectSame(original, back);

    CAppData empty;  // empty lists and texts survive too
    ASSERT_TRUE(empty.SaveTo(File()));
    CAppData loaded = Populated();
    loaded.LoadFrom(File());
    ExpectSame(empty, loaded);
}

TEST_F(AppData, FileMatchesTheGolden)
{
    ASSERT_TRUE(Populated().SaveTo(File()));
    std::string golden = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, ReadBytes(File()));
}

TEST_F(AppData, RootNameIsNotCompared)
{
    std::string text = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    size_t open = text.find("<appData "), close = text.find("</appData>");
    ASSERT_NE(std::string::npos, open);
    text.replace(close, 10, "</g_appData>");
    text.replace(open, 9, "<g_appData ");
    WriteBytes(File(), text);
    MessageBoxRecorder boxes;
    CAppData data;
    data.LoadFrom(File());
    EXPECT_EQ(0u, boxes.Count());
    ExpectSame(Populated(), data);
}

TEST_F(AppData, DamagedFileShowsOneErrorAndKeepsWhatWasThere)
{
    std::string golden = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    // The first list's count replaced: the library would size the list from
    // it before reading an item (-1 asked for gigabytes and crashed).
    auto withCount = [&golden](const std::string& count) {
        size_t at = golden.find("<count>") + 7;
        return golden.substr(0, at) + count + golden.substr(golden.find('<', at));
    };
    const std::string damaged[] = {
        golden.substr(0, golden.size() / 2),                   // truncated in the middle
        golden.substr(0, golden.find("<m_SubTitleSize>")),     // after the language lists
        "not xml at all",
        "",
        withCount("-1"),
        withCount("18446744073709551615"),
        withCount("5000"),  // more than the items that follow
        withCount(""),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(File(), bytes);
        MessageBoxRecorder boxes;
        CAppData data;
        data.m_LanguageList = {L"kept"};
        data.m_SubTitleText = L"kept too";
        data.LoadFrom(File());
        auto shown = boxes.Boxes();
        ASSERT_EQ(1u, shown.size());
        EXPECT_STREQ(L"配置文件错误!", shown[0].text);
        EXPECT_EQ(StringList{L"kept"}, data.m_LanguageList);
        EXPECT_EQ(L"kept too", data.m_SubTitleText);
        EXPECT_TRUE(data.m_LanguageFileName.empty());
    }
}

// The files beside "file" whose names start "<name>.unreadable-".
std::vector<std::wstring> KeptAside(const std::wstring& file)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((file + L".unreadable-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// A file cut by one byte was replaced by the built-in file at the login
// and saved over at the exit: its subtitle, logo and background layouts
// were gone for good. The file a load could not read is copied beside it,
// dated, before anything is written over it (once), whichever save comes
// first; a file that loads is never copied.
TEST_F(AppData, AnUnreadableFileIsKeptAsideBeforeItIsWrittenOver)
{
    const std::string golden = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    const std::string cut = golden.substr(0, golden.rfind('>'));  // its last ">" gone
    struct Writer {
        const char* name;
        bool (*write)(const std::wstring& file);
    } const writers[] = {
        {"the built-in file at the login",
         [](const std::wstring& file) { return WriteResourceToFile(file.c_str(), IDR_APPDATA_XML, L"XML") != FALSE; }},
        {"the exit's save", [](const std::wstring&) { return CAppData::Save(CAppData::Instance()) != FALSE; }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        for (const std::wstring& name : KeptAside(File()))
            ::DeleteFileW((m_root + L"Program\\" + name).c_str());
        WriteBytes(File(), cut);
        {
            MessageBoxRecorder boxes;
            CAppData::Reload();
            EXPECT_GE(boxes.Count(), 1u);
        }
        ASSERT_TRUE(writer.write(File()));
        std::vector<std::wstring> kept = KeptAside(File());
        ASSERT_EQ(1u, kept.size());
        EXPECT_EQ(cut, ReadBytes(m_root + L"Program\\" + kept[0]));
        EXPECT_NE(cut, ReadBytes(File()));
        // Written again, or loaded whole and written: no further copy.
        ASSERT_TRUE(CAppData::Save(CAppData::Instance()));
        CAppData::Reload();
        ASSERT_TRUE(CAppData::Save(CAppData::Instance()));
        EXPECT_EQ(1u, KeptAside(File()).size());
    }
}

// A file cut into its closing tag, or with a byte no UTF-8 text holds, once
// ended the process at every start: the library read the closing tag in its
// reader's destructor and threw there (a cut by 10 bytes, the byte 0x89 at
// 8460), and the wide file stream threw from its refill (0x89 at 0, 40 or
// 7615). Each such file now shows the box and keeps the data, and a byte the
// reader cannot tell from text loads as text.
TEST_F(AppData, CutOrUndecodableFilesShowTheBoxAndNeverEndTheProgram)
{
    const std::string golden = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    ASSERT_FALSE(golden.empty());
    for (const testsupport::DamagedArchive& copy : testsupport::DamagedCopies(golden, {0, 40, 7615, 8460})) {
        SCOPED_TRACE(copy.what);
        WriteBytes(File(), copy.bytes);
        MessageBoxRecorder boxes;
        CAppData data;
        data.m_LanguageList = {L"kept"};
        data.LoadFrom(File());
        if (copy.damaged) {
            ASSERT_EQ(1u, boxes.Count());
            EXPECT_STREQ(L"配置文件错误!", boxes.Boxes()[0].text);
            EXPECT_EQ(StringList{L"kept"}, data.m_LanguageList);
        } else {
            EXPECT_EQ(0u, boxes.Count());
        }
    }
}

// Every spelling of a count the library reads is checked: "<count >-1" once
// overflowed the stack at start-up and "<count\t>8000000" cost 487 MB.
TEST_F(AppData, HostileCountsAreRefusedWithTheBoxAndCostNoMemory)
{
    std::vector<std::string> hostile =
        testsupport::WithHostileCounts(ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML"));
    ASSERT_FALSE(hostile.empty());
    for (const std::string& bytes : hostile) {
        SCOPED_TRACE(testsupport::AroundTheCount(bytes));
        WriteBytes(File(), bytes);
        MessageBoxRecorder boxes;
        CAppData data;
        data.m_LanguageList = {L"kept"};
        size_t growth = testsupport::MemoryGrowthDuring([&] { data.LoadFrom(File()); });
        EXPECT_LE(growth, 20 * testsupport::kMegabyte);
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_STREQ(L"配置文件错误!", boxes.Boxes()[0].text);
        EXPECT_EQ(StringList{L"kept"}, data.m_LanguageList);
    }
}

// Items after the end of the archive are never read, so they back no count:
// 100,000 of them once let a count of 100,000 through, and the library
// reserved room for as many entries (5 to 29 MB) before it failed.
TEST_F(AppData, ItemsAfterTheArchiveBackNoCount)
{
    std::string golden = ResourceBytes(IDR_TEST_APPDATA_GOLDEN, L"XML");
    size_t count = golden.find("<count>2</count>");
    ASSERT_NE(std::string::npos, count);
    const std::string rootEnd = "</boost_serialization>\r\n";
    std::string body = golden.substr(0, count) + "<count>100000</count>" + golden.substr(count + 16);
    ASSERT_EQ(rootEnd, body.substr(body.size() - rootEnd.size()));
    body.resize(body.size() - rootEnd.size());
    std::string trailing;
    for (int i = 0; i < 100000; ++i)
        trailing += "<item></item>";
    for (const std::string& file : {body + rootEnd + trailing, body + "\x1A" + trailing + rootEnd}) {
        SCOPED_TRACE(file.find('\x1A') == std::string::npos ? "after the root's end" : "after a Ctrl-Z");
        WriteBytes(File(), file);
        MessageBoxRecorder boxes;
        CAppData data;
        data.m_LanguageList = {L"kept"};
        size_t growth = testsupport::MemoryGrowthDuring([&] { data.LoadFrom(File()); });
        EXPECT_LE(growth, testsupport::kMegabyte);
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_STREQ(L"配置文件错误!", boxes.Boxes()[0].text);
        EXPECT_EQ(StringList{L"kept"}, data.m_LanguageList);
    }
}

TEST_F(AppData, MissingFileIsSilentAndChangesNothing)
{
    MessageBoxRecorder boxes;
    CAppData data;
    data.m_LanguageFileName = {L"CHN"};
    data.LoadFrom(File());
    EXPECT_EQ(StringList{L"CHN"}, data.m_LanguageFileName);
    EXPECT_TRUE(CAppData::Instance().m_LanguageList.empty());  // a fresh installation
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(AppData, BackgroundListsAreIndexedWallThenGroup)
{
    CAppData data = Populated();
    EXPECT_EQ((StringList{L"D:\\背景\\a.bmp", L"b.png"}), data.m_bgPaths[2][1]);
    EXPECT_EQ((StringList{L"1080", L"1080"}), data.m_bgHeiht[2][1]);
    EXPECT_EQ((StringList{L"-10"}), data.GetBgStartX(0, 5));
    EXPECT_TRUE(data.GetBgPaths(0, 2).empty());
    EXPECT_TRUE(data.GetBgPaths(2, 0).empty());   // no group 2
    EXPECT_TRUE(data.GetBgWidths(0, 6).empty());  // no wall 7
    EXPECT_TRUE(data.GetBgHeights(-1, 0).empty());
}

TEST_F(AppData, UnwritableFileIsSilent)
{
    MessageBoxRecorder boxes;
    EXPECT_FALSE(Populated().SaveTo(m_root + L"no-folder\\AppData.xml"));
    EXPECT_EQ(0u, boxes.Count());
}

} // namespace
