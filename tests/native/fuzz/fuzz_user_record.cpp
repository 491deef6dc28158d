// Fuzz target: any bytes as "userinfo.dat": the complete 304-byte records
// read back, write out to the same bytes, give names and passwords that end
// within their fields, and the free-id search finds an id no record uses.
#include "app/UserRecord.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<tagUserData> users = ParseUserFile(bytes);
    if (users.size() != size / kUserRecordSize)
        __builtin_trap();
    if (SerializeUserFile(users) != bytes.substr(0, users.size() * kUserRecordSize))
        __builtin_trap();
    for (const tagUserData& user : users) {
        // A file may fill a field without its zero: the text ends with the field.
        if (UserName(user).size() > std::size(user.name) || UserPassword(user).size() > std::size(user.password))
            __builtin_trap();
    }
    const int id = FreeUserId(users);
    if (id < 0 || id > static_cast<int>(users.size()))
        __builtin_trap();
    for (const tagUserData& user : users) {
        if (user.id == id)
            __builtin_trap();
    }
    tagUserData added = EmptyUserRecord();
    if (!MakeUserRecord(added, id, u"fuzz", u"", kLevelNormalUser) || !InsertUserInIdOrder(users, added))
        __builtin_trap();
    return 0;
}
