// UserRecord.h: the operator account record of "userinfo.dat" (304 bytes),
// the file's reading and writing, the id rules of the account list and the
// input rules of the user administration dialog. No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One account; the same bytes in memory and in the file (little-endian, no
// padding). Both texts end with their terminating zero, so a name holds at
// most 127 characters and a password at most 19.
struct tagUserData {
    int32_t id;              // unique within the list; -1: nobody logged in
    char16_t name[128];      // zero-terminated, the rest zero
    char16_t password[20];   // plain text, zero-terminated, the rest zero
    int32_t level;           // 2 administrator, 3 normal user, 5 scene user
};
static_assert(sizeof(tagUserData) == 304, "tagUserData is a stored 304-byte record");

inline constexpr int kUserRecordSize = 304;
inline constexpr int kMaxUserNameLength = 127;
inline constexpr int kMaxPasswordLength = 19;
inline constexpr int kLevelAdministrator = 2;
inline constexpr int kLevelNormalUser = 3;
inline constexpr int kLevelSceneUser = 5;
// The most accounts the file is read for: a longer (damaged or hostile)
// file is read up to this many records, so loading it costs at most a few
// megabytes and the next save never writes more than was read.
inline constexpr int kMaxUserRecords = 10000;

// A zero-filled record with id -1 (the current user before any login).
tagUserData EmptyUserRecord();
// Fills a zero-filled record; false (record untouched) when the name is
// longer than 127 or the password longer than 19 characters, which would
// overrun their fields.
bool MakeUserRecord(tagUserData& record, int id, std::u16string_view name, std::u16string_view password, int level);
std::u16string UserName(const tagUserData& record);
std::u16string UserPassword(const tagUserData& record);

// The complete 304-byte records of a file's bytes, in file order; a
// trailing partial record is left out. Empty for fewer than 304 bytes.
std::vector<tagUserData> ParseUserFile(const std::string& bytes);
std::string SerializeUserFile(const std::vector<tagUserData>& users);

// The smallest of 0 .. count-1 no record uses, else the count (one pass).
int FreeUserId(const std::vector<tagUserData>& users);
// Inserts at the record's place in id order: at the front when its id is
// below the first record's, at the end when above the last's, else after
// the first record whose id is below it while the next one's is above it.
// An id that finds no such place (one already in a sorted list) is not
// inserted (false).
bool InsertUserInIdOrder(std::vector<tagUserData>& users, const tagUserData& record);

// The level of a level-box entry (0 administrator, 1 normal, 2 scene user)
// and back (-1 for an unknown level).
int LevelOfEntry(int entry);
int EntryOfLevel(int level);

// What the user administration dialog checks before it adds or changes an
// account, and the first rule that fails.
struct UserInput {
    bool adding = false;
    std::u16string name, password, repeat;
    bool nameInList = false;          // a row already shows this name
    int currentUserLevel = 0;
    std::u16string currentUserName;
    bool administratorExists = false;
    int levelEntry = -1;              // the level box's selection
};
enum class UserInputFault {
    None,
    NameExists,              // string 132
    NormalUserChangesOther,  // the fixed text for normal users
    EmptyName,               // "strMessBox4"
    NameTooLong,             // "strMessBox5"
    PasswordTooLong,         // "strMessBox6", the password edit
    PasswordInvalid,         // "strMessBox7", the password edit
    RepeatTooLong,           // "strMessBox6", the repeat edit
    RepeatInvalid,           // "strMessBox7", the repeat edit
    RepeatDiffers,           // "strMessBox8"
    SecondAdministrator,     // "strMessBox10"
};
UserInputFault CheckUserInput(const UserInput& input);
// Only "a".."z", "0".."9" and "_"; an empty password is valid.
bool IsValidPassword(std::u16string_view password);
