// Tests of the camera file: golden bytes of a saved list, the round trip,
// the empty list, and files that are missing or not an archive.
#include "media/NetCameraStore.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/damaged_archives.h"
#include "tests/support/hostile_archive_counts.h"
#include "tests/support/process_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string ReadAll(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class NetCameras : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        std::filesystem::create_directories(ConfigFolder() + L"DeviceInfo");
    }
    std::wstring File() const { return ConfigFolder() + L"DeviceInfo\\NetCameraDevice.xml"; }
};

const NetCameraList kTwo = {
    {L"Gate & Yard <north> 门口", L"rtsp://192.168.1.64:554/Streaming/Channels/101", L"192.168.1.64", L"admin",
     L"pa\"ss'"},
    {L"Hall", L"", L"10.0.0.9", L"", L""},
};

TEST_F(NetCameras, SavedListMatchesGoldenFileAndLoadsBack)
{
    EXPECT_EQ(File(), NetCameraFilePath(kNetCameraListName));
    SaveNetCameras(kTwo, kNetCameraListName);
    EXPECT_EQ(ReadAll(std::wstring(L"" ORVANTA_MEDIA_GOLDEN) + L"/NetCameraDevice.xml"), ReadAll(File()));
    EXPECT_EQ(kTwo, LoadNetCameras(kNetCameraListName));
}

TEST_F(NetCameras, EmptyListSavesCountZero)
{
    SaveNetCameras({}, kNetCameraListName);
    std::string bytes = ReadAll(File());
    EXPECT_NE(std::string::npos,
              bytes.find("<devs class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n\t<count>0</count>\r\n"
                         "\t<item_version>0</item_version>\r\n</devs>\r\n</boost_serialization>"))
        << bytes;
    EXPECT_EQ(std::string::npos, bytes.find("<item>"));
    EXPECT_TRUE(LoadNetCameras(kNetCameraListName).empty());
}

TEST_F(NetCameras, MissingOrDamagedFilesGiveAnEmptyList)
{
    EXPECT_TRUE(LoadNetCameras(kNetCameraListName).empty());
    std::ofstream(File().c_str(), std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<devs><count>3";
    EXPECT_TRUE(LoadNetCameras(kNetCameraListName).empty());
    // No "DeviceInfo" folder: nothing is written, nothing is said.
    RemoveDirectoryW((ConfigFolder() + L"DeviceInfo").c_str());
    DeleteFileW(File().c_str());
    RemoveDirectoryW((ConfigFolder() + L"DeviceInfo").c_str());
    SaveNetCameras(kTwo, kNetCameraListName);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(File().c_str()));
}

// Cut into its closing tag, or with an undecodable byte near its end, the
// list ended the process; anywhere in the file such damage is an empty list.
TEST_F(NetCameras, CutOrUndecodableFilesReadAsEmpty)
{
    SaveNetCameras(kTwo, kNetCameraListName);
    for (const testsupport::DamagedArchive& copy : testsupport::DamagedCopies(ReadAll(File()))) {
        SCOPED_TRACE(copy.what);
        std::ofstream(File().c_str(), std::ios::binary | std::ios::trunc) << copy.bytes;
        const NetCameraList read = LoadNetCameras(kNetCameraListName);
        if (copy.damaged)
            EXPECT_TRUE(read.empty());
        else
            EXPECT_EQ(kTwo.size(), read.size());
    }
}

// The list had no count check: 8,000,000 cost 1.27 GB.
TEST_F(NetCameras, HostileCountsReadAsEmptyAndCostNoMemory)
{
    SaveNetCameras(kTwo, kNetCameraListName);
    for (const std::string& bytes : testsupport::WithHostileCounts(ReadAll(File()))) {
        SCOPED_TRACE(testsupport::AroundTheCount(bytes));
        std::ofstream(File().c_str(), std::ios::binary | std::ios::trunc) << bytes;
        NetCameraList read = kTwo;
        size_t growth = testsupport::MemoryGrowthDuring([&] { read = LoadNetCameras(kNetCameraListName); });
        EXPECT_LE(growth, 20 * testsupport::kMegabyte);
        EXPECT_TRUE(read.empty());
    }
}

// A save killed before its move leaves its temporary beside the list (as
// large as the list); the next save or load removes it, and a failed save
// leaves the old list whole.
TEST_F(NetCameras, SaveIsAtomicAndStaleTemporariesAreRemoved)
{
    SaveNetCameras(kTwo, kNetCameraListName);
    const std::string saved = ReadAll(File());
    // Temporaries of ended processes and an ended thread of this one.
    const std::wstring stale[] = {File() + L".7fffff01-12.tmp", File() + L".7fffff02-34.tmp"};
    for (const std::wstring& path : stale)
        std::ofstream(path.c_str(), std::ios::binary) << saved;
    // Not a temporary of this store: kept.
    const std::wstring other = File() + L".notes.tmp";
    std::ofstream(other.c_str(), std::ios::binary) << "x";
    EXPECT_EQ(kTwo, LoadNetCameras(kNetCameraListName));
    for (const std::wstring& path : stale)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(other.c_str()));

    std::ofstream((File() + L".7fffff03-56.tmp").c_str(), std::ios::binary) << saved;
    SaveNetCameras({kTwo[1]}, kNetCameraListName);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((File() + L".7fffff03-56.tmp").c_str()));
    EXPECT_EQ((NetCameraList{kTwo[1]}), LoadNetCameras(kNetCameraListName));
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW((File() + L".*-*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "a save left its temporary";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST(NetCameraArchive, OldArchiveWithoutItemVersionReads)
{
    std::wstringstream stream(
        L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
        L"<boost_serialization signature=\"serialization::archive\" version=\"3\">\n"
        L"<devs class_id=\"0\" tracking_level=\"0\" version=\"0\">\n\t<count>1</count>\n"
        L"\t<item class_id=\"1\" tracking_level=\"0\" version=\"0\">\n\t\t<camera_name>A</camera_name>\n"
        L"\t\t<rtsp_url>r</rtsp_url>\n\t\t<ip>i</ip>\n\t\t<user_name>u</user_name>\n\t\t<password>p</password>\n"
        L"\t</item>\n</devs>\n</boost_serialization>");
    NetCameraList list;
    ASSERT_TRUE(ReadNetCameraArchive(stream, list));
    EXPECT_EQ((NetCameraList{{L"A", L"r", L"i", L"u", L"p"}}), list);
}

} // namespace
