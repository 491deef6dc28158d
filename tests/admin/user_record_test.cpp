// Tests of the account record and "userinfo.dat": golden bytes, the id
// rules, the input rules of the administration dialog, and the manager's
// file behaviour (first administrator, torn files, overlong texts).
#include "app/UserManager.h"
#include "app/UserRecord.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/process_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes "userinfo.dat" (its folder first).
void WriteUserFile(const std::wstring& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    apptest::WriteBytes(path, bytes);
}

std::vector<tagUserData> Users(std::initializer_list<int> ids)
{
    std::vector<tagUserData> users;
    for (int id : ids) {
        tagUserData u;
        MakeUserRecord(u, id, u"u" + std::u16string(1, static_cast<char16_t>(u'0' + id)), u"", kLevelNormalUser);
        users.push_back(u);
    }
    return users;
}

// The record of "Admin", "", level 2, id 0 as the file holds it.
std::string AdminBytes(int id = 0)
{
    std::string bytes(304, '\0');
    bytes[0] = static_cast<char>(id);
    const char name[] = "Admin";
    for (int i = 0; i < 5; ++i)
        bytes[4 + 2 * i] = name[i];
    bytes[300] = 2;
    return bytes;
}

TEST(UserRecord, GoldenBytesAndRoundTrip)
{
    tagUserData admin;
    ASSERT_TRUE(MakeUserRecord(admin, 0, u"Admin", u"", kLevelAdministrator));
    EXPECT_EQ(AdminBytes(), SerializeUserFile({admin}));

    tagUserData other;
    ASSERT_TRUE(MakeUserRecord(other, 7, u"\u5F20\u4E09", u"pw_1", kLevelSceneUser));
    std::string bytes = SerializeUserFile({admin, other});
    ASSERT_EQ(608u, bytes.size());
    EXPECT_EQ(std::string("\x07\0\0\0", 4), bytes.substr(304, 4));
    EXPECT_EQ(std::string("\x20\x5F\x09\x4E\0\0", 6), bytes.substr(308, 6));   // UTF-16LE, then zeros
    EXPECT_EQ(std::string("p\0w\0_\0" "1\0\0\0", 10), bytes.substr(304 + 260, 10));
    EXPECT_EQ(std::string("\x05\0\0\0", 4), bytes.substr(304 + 300, 4));

    std::vector<tagUserData> back = ParseUserFile(bytes);
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(u"\u5F20\u4E09", UserName(back[1]));
    EXPECT_EQ(u"pw_1", UserPassword(back[1]));
    EXPECT_EQ(kLevelSceneUser, back[1].level);
}

// A torn last record is left out; less than one record reads nothing.
TEST(UserRecord, FileOfNoWholeNumberOfRecordsKeepsItsCompleteOnes)
{
    std::string bytes = AdminBytes() + AdminBytes(1);
    EXPECT_EQ(2u, ParseUserFile(bytes + std::string(100, 'x')).size());
    EXPECT_EQ(0u, ParseUserFile(std::string(303, '\0')).size());
}

TEST(UserRecord, FieldsNeverOverrun)
{
    tagUserData record;
    EXPECT_TRUE(MakeUserRecord(record, 1, std::u16string(127, u'n'), std::u16string(19, u'p'), 3));
    EXPECT_EQ(0, record.name[127]);
    EXPECT_EQ(0, record.password[19]);
    EXPECT_FALSE(MakeUserRecord(record, 1, std::u16string(128, u'n'), u"", 3));
    EXPECT_FALSE(MakeUserRecord(record, 1, u"n", std::u16string(20, u'p'), 3));
}

TEST(UserRecord, FreeIdAndIdOrder)
{
    struct Case {
        std::initializer_list<int> ids;
        int free;
    } cases[] = {{{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{}, 0}, {{2, 0}, 1}, {{5, 6}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.free, FreeUserId(Users(c.ids)));

    std::vector<tagUserData> users = Users({2, 4});
    for (int id : {3, 0, 9, 4}) {
        tagUserData u;
        MakeUserRecord(u, id, u"x", u"", 3);
        EXPECT_EQ(id != 4, InsertUserInIdOrder(users, u)) << id;  // a duplicate id stays out
    }
    std::vector<int> order;
    for (const tagUserData& u : users)
        order.push_back(u.id);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 4, 9}), order);

    // A list in file order, not sorted (the administrator appended last):
    // the front when below the first id, the end when above the last,
    // else after the first pair of neighbours around the id.
    struct Unsorted {
        std::initializer_list<int> ids;
        int id;
        std::vector<int> after;
    } unsorted[] = {
        {{1, 5, 2, 6}, 3, {1, 3, 5, 2, 6}},  // after the first pair around it
        {{3, 5, 0}, 1, {1, 3, 5, 0}},        // below the first: the front comes first
        {{3, 5, 0}, 4, {3, 5, 0, 4}},        // above the last: the end
        {{0, 4, 1}, 2, {0, 4, 1, 2}},
        {{2, 1}, 3, {2, 1, 3}},
    };
    for (const Unsorted& c : unsorted) {
        std::vector<tagUserData> list = Users(c.ids);
        tagUserData u;
        MakeUserRecord(u, c.id, u"x", u"", 3);
        EXPECT_TRUE(InsertUserInIdOrder(list, u)) << c.id;
        std::vector<int> ids;
        for (const tagUserData& r : list)
            ids.push_back(r.id);
        EXPECT_EQ(c.after, ids) << c.id;
    }
}

// Every rule of the administration dialog, in its order.
TEST(UserRecord, InputRules)
{
    using F = UserInputFault;
    auto base = [] {
        UserInput in;
        in.adding = true;
        in.name = u"bob";
        in.password = in.repeat = u"abc_09";
        in.currentUserLevel = kLevelAdministrator;
        in.currentUserName = u"Admin";
        in.administratorExists = true;
        in.levelEntry = 1;
        return in;
    };
    struct Case {
        const char* what;
        void (*change)(UserInput&);
        F fault;
    } cases[] = {
        {"valid", [](UserInput&) {}, F::None},
        {"empty password", [](UserInput& in) { in.password = in.repeat = u""; }, F::None},
        {"name in list", [](UserInput& in) { in.nameInList = true; }, F::NameExists},
        {"name in list, changing", [](UserInput& in) { in.nameInList = true; in.adding = false; }, F::None},
        {"normal user adds", [](UserInput& in) { in.currentUserLevel = kLevelNormalUser; }, F::NormalUserChangesOther},
        {"normal user changes own", [](UserInput& in) {
             in.adding = false; in.currentUserLevel = kLevelNormalUser; in.currentUserName = u"bob"; }, F::None},
        {"empty name", [](UserInput& in) { in.name = u""; }, F::EmptyName},
        {"name 127", [](UserInput& in) { in.name = std::u16string(127, u'n'); }, F::None},
        {"name 128", [](UserInput& in) { in.name = std::u16string(128, u'n'); }, F::NameTooLong},
        {"password 19", [](UserInput& in) { in.password = in.repeat = std::u16string(19, u'p'); }, F::None},
        {"password 20", [](UserInput& in) { in.password = std::u16string(20, u'p'); }, F::PasswordTooLong},
        {"capital", [](UserInput& in) { in.password = u"Abc"; }, F::PasswordInvalid},
        {"space", [](UserInput& in) { in.password = u"a b"; }, F::PasswordInvalid},
        {"repeat 20", [](UserInput& in) { in.repeat = std::u16string(20, u'p'); }, F::RepeatTooLong},
        {"repeat capital", [](UserInput& in) { in.repeat = u"ABC"; }, F::RepeatInvalid},
        {"differs", [](UserInput& in) { in.repeat = u"abc_0"; }, F::RepeatDiffers},
        {"second admin by entry", [](UserInput& in) { in.levelEntry = 0; }, F::SecondAdministrator},
        {"second admin by name", [](UserInput& in) { in.name = u"Admin"; }, F::SecondAdministrator},
        {"admin entry, changing", [](UserInput& in) { in.levelEntry = 0; in.adding = false; }, F::None},
        {"first admin", [](UserInput& in) { in.levelEntry = 0; in.administratorExists = false; }, F::None},
    };
    for (const Case& c : cases) {
        UserInput in = base();
        c.change(in);
        EXPECT_EQ(c.fault, CheckUserInput(in)) << c.what;
    }
}

class UserFile : public apptest::AppTest {};

TEST_F(UserFile, MissingFileGetsTheAdministrator)
{
    std::wstring path = std::wstring(GetUserFilePath());
    ASSERT_FALSE(apptest::Exists(path));
    CUserManager users;
    EXPECT_EQ(AdminBytes(), apptest::ReadBytes(path));
    EXPECT_EQ(0, users.FindUserByName(L"Admin"));
    EXPECT_EQ(-1, users.FindUserByName(L"admin"));
}

// All records of level 3, one of them id 0: the administrator takes a free
// id rather than a second id 0.
TEST_F(UserFile, SecondRecordWithIdZeroIsNotMade)
{
    std::wstring path = std::wstring(GetUserFilePath());
    std::vector<tagUserData> users = Users({0, 1});
    WriteUserFile(path, SerializeUserFile(users));
    CUserManager manager;
    ASSERT_EQ(3, manager.GetUserCount());
    EXPECT_EQ(2, manager.GetUserAt(2)->id);
    EXPECT_EQ(kLevelAdministrator, manager.GetUserAt(2)->level);
    EXPECT_EQ(912u, apptest::ReadBytes(path).size());
}

TEST_F(UserFile, TornFileLoadsItsCompleteRecordsAndShortOneIsReplaced)
{
    std::wstring path = std::wstring(GetUserFilePath());
    WriteUserFile(path, AdminBytes() + AdminBytes(1).substr(0, 200));
    {
        CUserManager manager;
        EXPECT_EQ(1, manager.GetUserCount());
    }
    WriteUserFile(path, std::string(100, 'x'));
    CUserManager manager;
    EXPECT_EQ(1, manager.GetUserCount());
    EXPECT_EQ(AdminBytes(), apptest::ReadBytes(path));
}

// A 2 GB file (1.9 GB once cost 3.8 GB and was written back whole): only
// the cap's records are read, and the save that adds the administrator
// writes no more than was read.
TEST_F(UserFile, HugeFileIsReadUpToTheCapAndNotWrittenBackLarger)
{
    std::wstring path = std::wstring(GetUserFilePath());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    apptest::WriteSparseFile(path, SerializeUserFile(Users({7})), 2LL * 1024 * 1024 * 1024);
    int count = 0;
    size_t growth = 0;
    // Counted, not timed: the bytes read show a file read whole on any load.
    const std::optional<size_t> read = testsupport::BytesReadDuring([&] {
        growth = testsupport::MemoryGrowthDuring([&] {
            CUserManager manager;
            count = manager.GetUserCount();
        });
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_LE(*read, 50 * testsupport::kMegabyte);
    EXPECT_LE(growth, 50 * testsupport::kMegabyte);
    EXPECT_EQ(kMaxUserRecords + 1, count);  // the cap, then the administrator
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(0u, data.nFileSizeHigh);
    EXPECT_EQ(static_cast<DWORD>((kMaxUserRecords + 1) * kUserRecordSize), data.nFileSizeLow);
}

TEST_F(UserFile, OperationsSaveAtOnceAndRefuseWhatDoesNotFit)
{
    std::wstring path = std::wstring(GetUserFilePath());
    CUserManager manager;
    EXPECT_TRUE(manager.AddUser(3, L"carol", L"pw", kLevelNormalUser));
    EXPECT_FALSE(manager.AddUser(4, std::wstring(128, L'n').c_str(), L"", kLevelNormalUser));
    EXPECT_FALSE(manager.UpdateUser(3, L"carol", std::wstring(20, L'p').c_str(), kLevelNormalUser));
    EXPECT_FALSE(manager.UpdateUser(42, L"x", L"", kLevelNormalUser));
    EXPECT_EQ(608u, apptest::ReadBytes(path).size());
    EXPECT_EQ(u"pw", UserPassword(*manager.GetUserAt(1)));
    tagUserData inserted;
    MakeUserRecord(inserted, 1, u"dan", u"", kLevelSceneUser);
    manager.InsertUser(inserted);
    EXPECT_EQ(1, manager.FindUserByName(L"dan"));
    manager.DeleteUser(7);  // outside: nothing
    manager.DeleteUser(1);
    std::vector<tagUserData> onDisk = ParseUserFile(apptest::ReadBytes(path));
    ASSERT_EQ(2u, onDisk.size());
    EXPECT_EQ(u"carol", UserName(onDisk[1]));
    EXPECT_EQ(nullptr, manager.GetUserAt(2));
    EXPECT_EQ(nullptr, manager.GetUserAt(-1));
}

} // namespace
