// UserRecord.cpp: the account record, "userinfo.dat" bytes, id order and the
// account input rules.
#include "app/UserRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Builds account records, converts them to and from the stored bytes, places them in a list by id
// and checks what is typed into the account dialog. Nothing is kept between calls: each function
// works on its arguments alone. Records are copied to and from bytes as raw memory, so the
// struct's layout is the file format, and changing a field changes what existing files mean.
tagUserData EmptyUserRecord()
{
    tagUserData record;
    std::memset(&record, 0, sizeof record);
    record.id = -1;
    return record;
}

bool MakeUserRecord(tagUserData& record, int id, std::u16string_view name, std::u16string_view password, int level)
{
    if (name.size() > static_cast<size_t>(kMaxUserNameLength) ||
        password.size() > static_cast<size_t>(kMaxPasswordLength))
        return false;
    // The copies below write no terminator; this fill supplies it, so a 127-character name still
    // ends at name[127]. It also clears the record first, so name and password must not be views
    // into that same record.
    std::memset(&record, 0, sizeof record);
    record.id = id;
    std::copy(name.begin(), name.end(), record.name);
    std::copy(password.begin(), password.end(), record.password);
    record.level = level;
    return true;
}

namespace {

template <size_t N>
std::u16string Field(const char16_t (&field)[N])
{
    size_t length = 0;
    // The bound matters for records copied straight from a file: a password field with no zero in
    // it yields all 20 characters instead of reading on into level.
    while (length < N && field[length] != 0)
        ++length;
    return std::u16string(field, length);
}

} // namespace

std::u16string UserName(const tagUserData& record)
{
    return Field(record.name);
}

std::u16string UserPassword(const tagUserData& record)
{
    return Field(record.password);
}

std::vector<tagUserData> ParseUserFile(const std::string& bytes)
{
    std::vector<tagUserData> users;
    // With 700 bytes, records are taken at 0 and 304; the next would end at 912, so the last 92
    // bytes are dropped.
    for (size_t at = 0; at + kUserRecordSize <= bytes.size(); at += kUserRecordSize) {
        tagUserData record;
        std::memcpy(&record, bytes.data() + at, kUserRecordSize);
        users.push_back(record);
    }
    return users;
}

std::string SerializeUserFile(const std::vector<tagUserData>& users)
{
    std::string bytes(users.size() * kUserRecordSize, '\0');
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!users.empty())
        std::memcpy(bytes.data(), users.data(), bytes.size());
    return bytes;
}

int FreeUserId(const std::vector<tagUserData>& users)
{
    const size_t count = users.size();
    // A list of n records cannot use all of the n + 1 ids from 0 to n, so larger or negative ids
    // can be ignored. Ids 0, 1, 3 give 2; ids 0, 1, 2 give 3.
    std::vector<bool> used(count);
    for (const tagUserData& user : users)
        if (user.id >= 0 && static_cast<size_t>(user.id) < count)
            used[static_cast<size_t>(user.id)] = true;
    size_t id = 0;
    while (id < count && used[id])
        ++id;
    return static_cast<int>(id);
}

bool InsertUserInIdOrder(std::vector<tagUserData>& users, const tagUserData& record)
{
    // The list keeps the file's order, which need not be sorted (the
    // administrator is appended): the place is found by the neighbours'
    // ids, not by a search that assumes order.
    const int id = record.id;
    if (users.empty()) {
        users.push_back(record);
        return true;
    }
    if (id < users.front().id) {
        users.insert(users.begin(), record);
        return true;
    }
    if (id > users.back().id) {
        users.push_back(record);
        return true;
    }
    // An id equal to the first or last one passes both tests above and ends here. In 1, 4, 9 the
    // id 6 fits between 4 and 9 and goes to index 2, while 4 fits no gap.
    for (size_t i = 0; i + 1 < users.size(); ++i) {
        if (users[i].id < id && users[i + 1].id > id) {
            users.insert(users.begin() + static_cast<std::ptrdiff_t>(i + 1), record);
            return true;
        }
    }
    return false;
}

int LevelOfEntry(int entry)
{
    // The order must mirror EntryOfLevel: entry 2 gives level 5, which maps back to 2.
    static const int levels[] = {kLevelAdministrator, kLevelNormalUser, kLevelSceneUser};
    // Without a selection (-1) the result is a normal user, never an administrator.
    return entry >= 0 && entry < 3 ? levels[entry] : kLevelNormalUser;
}

int EntryOfLevel(int level)
{
    switch (level) {
    case kLevelAdministrator: return 0;
    case kLevelNormalUser: return 1;
    case kLevelSceneUser: return 2;
    default: return -1;
    }
}

bool IsValidPassword(std::u16string_view password)
{
    return std::all_of(password.begin(), password.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

UserInputFault CheckUserInput(const UserInput& in)
{
    // The first failing rule is the one reported, so the order of the tests matters. When changing
    // an account, its name is expected in the list.
    if (in.adding && in.nameInList)
        return UserInputFault::NameExists;
    // This precedes the empty-name test, so a normal user who clears the name gets this fault. The
    // comparison is case-sensitive.
    if (in.currentUserLevel == kLevelNormalUser && in.name != in.currentUserName)
        return UserInputFault::NormalUserChangesOther;
    if (in.name.empty())
        return UserInputFault::EmptyName;
    // The fields hold 127 and 19 characters with their terminating zero:
    // longer input is refused rather than cut or written past the field.
    if (in.name.size() > static_cast<size_t>(kMaxUserNameLength))
        return UserInputFault::NameTooLong;
    if (in.password.size() > static_cast<size_t>(kMaxPasswordLength))
        return UserInputFault::PasswordTooLong;
    if (!IsValidPassword(in.password))
        return UserInputFault::PasswordInvalid;
    if (in.repeat.size() > static_cast<size_t>(kMaxPasswordLength))
        return UserInputFault::RepeatTooLong;
    // Password "abc" repeated as "ABC" is reported here as invalid, not as different.
    if (!IsValidPassword(in.repeat))
        return UserInputFault::RepeatInvalid;
    if (in.password != in.repeat)
        return UserInputFault::RepeatDiffers;
    // Once an administrator exists, the exact name "Admin" is refused for a new account at any
    // level.
    if (in.adding && in.administratorExists && (in.name == u"Admin" || in.levelEntry == 0))
        return UserInputFault::SecondAdministrator;
    return UserInputFault::None;
}
