// Tests of the plan files ("plans\%dPlan.xml", Boost wide XML archives):
// golden bytes, round trips, renamed and damaged record elements, a missing
// folder.
#include "scenes/PlanFiles.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/damaged_archives.h"
#include "tests/support/process_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class PlanFiles : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CreateDirectoryW(PlansFolder().c_str(), nullptr);
    }

    std::wstring PlansFolder() const { return m_root + L"Program\\plans\\"; }

    static CPlanCommdInfo Record(int plan, const std::wstring& content, const std::wstring& target, int delay = 0,
                                 int enable = 1)
    {
        CPlanCommdInfo record;
        record.SetInfo(plan, L"新命令", kCustomCommandKind, enable, content, target);
        record.SetDelayTime(delay);
        return record;
    }
};

// The library writes archive version 18 (Boost 1.74); the rest is fixed.
const char kGolden12[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
    "<plansNum>2</plansNum>\n"
    "<planInfo class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
    "\t<m_planID>12</m_planID>\n"
    "\t<m_commandName>\xE6\x96\xB0\xE5\x91\xBD\xE4\xBB\xA4</m_commandName>\n"
    "\t<m_funcType>\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89\xE5\x91\xBD\xE4\xBB\xA4</m_funcType>\n"
    "\t<m_Enable>1</m_Enable>\n"
    "\t<m_commandContent>#&lt;CALL,1&gt;</m_commandContent>\n"
    "\t<m_controlDev>Controller</m_controlDev>\n"
    "\t<m_delayTime>0</m_delayTime>\n"
    "</planInfo>\n"
    "<planInfo>\n"
    "\t<m_planID>12</m_planID>\n"
    "\t<m_commandName>\xE6\x96\xB0\xE5\x91\xBD\xE4\xBB\xA4</m_commandName>\n"
    "\t<m_funcType>\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89\xE5\x91\xBD\xE4\xBB\xA4</m_funcType>\n"
    "\t<m_Enable>0</m_Enable>\n"
    "\t<m_commandContent>A1 B2\r\n33</m_commandContent>\n"
    "\t<m_controlDev>Dev1</m_controlDev>\n"
    "\t<m_delayTime>500</m_delayTime>\n"
    "</planInfo>\n"
    "</boost_serialization>\n";

TEST_F(PlanFiles, WritesTheArchiveAndReadsItBack)
{
    PlanCommandList records = {Record(12, L"#<CALL,1>", L"Controller"), Record(12, L"A1 B2\r\n33", L"Dev1", 500, 0)};
    WritePlanFile(12, records);
    std::string bytes = apptest::ReadBytes(PlansFolder() + L"12Plan.xml");
    // Written in text mode: line ends are CR LF on disk, the CR inside the
    // command stays a lone CR before its own CR LF.
    std::string expected;
    for (char ch : std::string(kGolden12)) {
        if (ch == '\n')
            expected += '\r';
        expected += ch;
    }
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ(records, ReadPlanFile(12));
}

TEST_F(PlanFiles, EdgeCasesOfTheFile)
{
    // No commands: "plansNum" 0 and no record.
    WritePlanFile(0, {});
    std::string bytes = apptest::ReadBytes(PlansFolder() + L"0Plan.xml");
    EXPECT_NE(std::string::npos, bytes.find("<plansNum>0</plansNum>"));
    EXPECT_EQ(std::string::npos, bytes.find("planInfo"));
    EXPECT_TRUE(ReadPlanFile(0).empty());
    // A missing file is a plan without commands.
    EXPECT_TRUE(ReadPlanFile(77).empty());
    // Deleting twice is no error.
    DeletePlanFile(0);
    DeletePlanFile(0);
    EXPECT_FALSE(apptest::Exists(PlansFolder() + L"0Plan.xml"));
}

TEST_F(PlanFiles, RecordElementsOfAnyNameAreRead)
{
    PlanCommandList records = {Record(3, L"#<A>", L"Controller"), Record(3, L"01", L"Dev1")};
    WritePlanFile(3, records);
    std::string bytes = apptest::ReadBytes(PlansFolder() + L"3Plan.xml");
    for (size_t at = bytes.find("planInfo"); at != std::string::npos; at = bytes.find("planInfo"))
        bytes.replace(at, 8, "plan");
    apptest::WriteBytes(PlansFolder() + L"3Plan.xml", bytes);
    EXPECT_EQ(records, ReadPlanFile(3));
}

TEST_F(PlanFiles, DamagedFileGivesTheRecordsBeforeTheDamage)
{
    PlanCommandList records = {Record(5, L"#1", L"Controller"), Record(5, L"#2", L"Controller"),
                               Record(5, L"#3", L"Controller")};
    WritePlanFile(5, records);
    std::string bytes = apptest::ReadBytes(PlansFolder() + L"5Plan.xml");
    // Cut inside the third record.
    size_t third = bytes.find("<m_commandContent>#3");
    ASSERT_NE(std::string::npos, third);
    apptest::WriteBytes(PlansFolder() + L"5Plan.xml", bytes.substr(0, third + 10));
    PlanCommandList read = ReadPlanFile(5);
    EXPECT_EQ(PlanCommandList(records.begin(), records.begin() + 2), read);
    EXPECT_NE(std::string::npos, apptest::ReadBytes(SharedLogPath()).find("5Plan.xml is damaged: 2 commands"));

    // Garbage reads as no commands, also without throwing.
    apptest::WriteBytes(PlansFolder() + L"5Plan.xml", "\x01\x02 not xml");
    EXPECT_TRUE(ReadPlanFile(5).empty());
}

// A plan cut into its closing tag, or with an undecodable byte, gives the
// complete commands before the damage, never an end of the program.
TEST_F(PlanFiles, CutOrUndecodableFilesGiveTheCommandsBeforeTheDamage)
{
    const PlanCommandList records = {Record(8, L"#1", L"Controller"), Record(8, L"#2", L"Dev1", 500, 0)};
    WritePlanFile(8, records);
    for (const testsupport::DamagedArchive& copy :
         testsupport::DamagedCopies(apptest::ReadBytes(PlansFolder() + L"8Plan.xml"))) {
        SCOPED_TRACE(copy.what);
        apptest::WriteBytes(PlansFolder() + L"8Plan.xml", copy.bytes);
        const PlanCommandList read = ReadPlanFile(8);
        ASSERT_LE(read.size(), records.size());
        if (copy.damaged)
            EXPECT_TRUE(std::equal(read.begin(), read.end(), records.begin()));
    }
}

// A file of gigabytes (here a sparse 2 GB one whose third command's text
// runs to its end) is read only up to a bound: the commands before it, in
// a moment and without taking the file's size in memory.
TEST_F(PlanFiles, AHugeFileIsReadOnlyUpToItsBound)
{
    PlanCommandList records = {Record(6, L"#1", L"Controller"), Record(6, L"#2", L"Controller"),
                               Record(6, L"#3", L"Controller")};
    WritePlanFile(6, records);
    std::string bytes = apptest::ReadBytes(PlansFolder() + L"6Plan.xml");
    size_t third = bytes.find("<m_commandContent>#3");
    ASSERT_NE(std::string::npos, third);
    std::wstring path = PlansFolder() + L"6Plan.xml";
    apptest::WriteBytes(path, bytes.substr(0, third + 20));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    size.QuadPart = 2LL << 30;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);

    PlanCommandList read;
    size_t growth = 0;
    // Reading the whole file takes a minute and gigabytes: counted, not
    // timed, so no load of the machine decides it.
    const std::optional<size_t> bytesRead = testsupport::BytesReadDuring(
        [&] { growth = testsupport::MemoryGrowthDuring([&] { read = ReadPlanFile(6); }); });
    ASSERT_TRUE(bytesRead.has_value());
    EXPECT_LE(*bytesRead, 50 * testsupport::kMegabyte);
    EXPECT_LE(growth, 50 * testsupport::kMegabyte);
    EXPECT_EQ(PlanCommandList(records.begin(), records.begin() + 2), read);
    EXPECT_NE(std::string::npos, apptest::ReadBytes(SharedLogPath()).find("6Plan.xml is damaged: 2 commands"));
    DeleteFileW(path.c_str());
}

TEST_F(PlanFiles, NoPlansFolderWritesNothingAndKeepsTheOldFile)
{
    WritePlanFile(4, {Record(4, L"#old", L"Controller")});
    ASSERT_TRUE(apptest::Exists(PlansFolder() + L"4Plan.xml"));
    // A replacement that cannot be written leaves the old file whole: the
    // new one goes to a temporary file first.
    std::string before = apptest::ReadBytes(PlansFolder() + L"4Plan.xml");
    HANDLE lock = CreateFileW((PlansFolder() + L"4Plan.xml").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    WritePlanFile(4, {Record(4, L"#new", L"Controller")});
    CloseHandle(lock);
    EXPECT_EQ(before, apptest::ReadBytes(PlansFolder() + L"4Plan.xml"));

    RemoveDirectoryW(PlansFolder().c_str());
    DeletePlanFile(4);
    ASSERT_TRUE(RemoveDirectoryW(PlansFolder().c_str()));
    WritePlanFile(9, {Record(9, L"#x", L"Controller")});
    EXPECT_FALSE(apptest::Exists(PlansFolder() + L"9Plan.xml"));
    EXPECT_EQ(m_root + L"Program\\plans\\9Plan.xml", PlanFilePath(9));
    char folder[500] = {};
    EXPECT_EQ(apptest::Ansi(m_root + L"Program"), std::string(GetModuleDirectory(folder)));
}

} // namespace
