// UserManager.cpp: CUserManager over "userinfo.dat", and the current user.
#include "app/UserManager.h"

#include "app/AtomicSave.h"
#include "app/ProcessGlobals.h"

#include <mutex>
#include <string>

namespace {

// Guards both the user and the language index. The getters return copies, so no caller keeps a
// reference to the shared values after the lock is released.
std::mutex g_currentLock;
tagUserData g_currentUser = EmptyUserRecord();
int g_currentLanguage = 0;

} // namespace

CString GetUserFilePath()
{
    return GetConfigFolder() + L"userinfo.dat";
}

// The cast relies on wchar_t being 16 bits wide, as it is on Windows.
CString UserText(const std::u16string& text)
{
    return CString(reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()));
}

// A null pointer becomes an empty text, since building a std::u16string from null is not allowed.
std::u16string UserText(LPCWSTR text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

tagUserData GetCurrentUser()
{
    std::lock_guard<std::mutex> hold(g_currentLock);
    return g_currentUser;
}

void SetCurrentUser(const tagUserData& user)
{
    std::lock_guard<std::mutex> hold(g_currentLock);
    g_currentUser = user;
}

int GetCurrentLanguageIndex()
{
    std::lock_guard<std::mutex> hold(g_currentLock);
    return g_currentLanguage;
}

void SetCurrentLanguageIndex(int index)
{
    std::lock_guard<std::mutex> hold(g_currentLock);
    g_currentLanguage = index;
}

// The order matters: EnsureAdministrator looks through the loaded accounts, and before Load it
// would find none and save a list holding just the new administrator. A failed Load is accepted,
// so a missing file ends up with that one account.
CUserManager::CUserManager()
{
    SetFilePath(GetUserFilePath());
    Load();
    EnsureAdministrator();
}

// Appends to m_users without clearing it, so it expects an empty list, as in the constructor.
BOOL CUserManager::Load(LPCWSTR path, BOOL)
{
    // The first read passes no buffer and serves to learn the file's length; the second fetches
    // the bytes.
    int length = 0;
    if (!ReadFile(path, nullptr, &length, FALSE))
        return FALSE;
    // No more than the cap is read: a huge (or sparse) file costs a few
    // megabytes, and a save after it writes back no more than was read.
    constexpr int kMaxBytes = kMaxUserRecords * kUserRecordSize;
    // A torn or oversized file is kept aside before a save replaces it.
    if (length % kUserRecordSize != 0 || length > kMaxBytes)
        NoteUnreadableStoredFile(path ? CString(path) : GetFilePath());
    // Less than one whole record means no account to read. An empty file gets here without being
    // noted above, since 0 is a multiple of the record size.
    if (length < kUserRecordSize)
        return FALSE;
    if (length > kMaxBytes) {
        CString message;
        message.Format(L"%s: %d bytes, only the first %d accounts are read",
                       (path ? CString(path) : GetFilePath()).GetString(), length, kMaxUserRecords);
        LogFailure(message);
        // The cap is a whole number of records, so the cut never splits one.
        length = kMaxBytes;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    int read = length;
    if (!ReadFile(path, bytes.data(), &read, FALSE))
        return FALSE;
    // Complete records only: a torn last record is left out.
    for (const tagUserData& record : ParseUserFile(bytes))
        m_users.push_back(record);
    return TRUE;
}

BOOL CUserManager::Save(LPCWSTR path, BOOL)
{
    std::string bytes = SerializeUserFile(m_users);
    return WriteFile(path, bytes.data(), static_cast<int>(bytes.size()), FALSE);
}

void CUserManager::EnsureAdministrator()
{
    if (FindAdministrator() >= 0)
        return;
    // The new administrator gets id 0 unless a loaded account already holds it; then a free id is
    // taken, so that UpdateUser, which stops at the first match, still reaches the right record.
    bool zeroUsed = false;
    for (const tagUserData& user : m_users)
        zeroUsed = zeroUsed || user.id == 0;
    AddUser(zeroUsed ? GetFreeUserId() : 0, L"Admin", L"", kLevelAdministrator);
}

// The record is built before the list is touched, so a refused name, password or level leaves both
// list and file as they were.
BOOL CUserManager::AddUser(int id, LPCWSTR name, LPCWSTR password, int level)
{
    tagUserData record;
    if (!MakeUserRecord(record, id, UserText(name), UserText(password), level))
        return FALSE;
    m_users.push_back(record);
    Save();
    return TRUE;
}

// Takes a finished record and so does not go through MakeUserRecord, unlike AddUser.
void CUserManager::InsertUser(tagUserData record)
{
    InsertUserInIdOrder(m_users, record);
    Save();
}

BOOL CUserManager::UpdateUser(int id, LPCWSTR name, LPCWSTR password, int level)
{
    for (tagUserData& user : m_users) {
        if (user.id != id)
            continue;
        // Built apart from the stored record, which stays whole if the new values are refused.
        tagUserData record;
        if (!MakeUserRecord(record, id, UserText(name), UserText(password), level))
            return FALSE;
        user = record;
        Save();
        return TRUE;
    }
    return FALSE;
}

// An index out of range is ignored and nothing is saved. Later accounts move down by one: after
// deleting index 1, the former index 2 is found at 1.
void CUserManager::DeleteUser(int index)
{
    if (index < 0 || index >= GetUserCount())
        return;
    m_users.erase(m_users.begin() + index);
    Save();
}

int CUserManager::FindUserByName(LPCWSTR name) const
{
    std::u16string wanted = UserText(name);
    for (int i = 0; i < GetUserCount(); ++i)
        if (UserName(m_users[static_cast<size_t>(i)]) == wanted)
            return i;
    return -1;
}

int CUserManager::FindAdministrator() const
{
    for (int i = 0; i < GetUserCount(); ++i)
        if (m_users[static_cast<size_t>(i)].level == kLevelAdministrator)
            return i;
    return -1;
}

// The pointer leads into m_users, so adding, inserting or deleting an account can invalidate it;
// copy the record to keep it longer.
const tagUserData* CUserManager::GetUserAt(int index) const
{
    return index >= 0 && index < GetUserCount() ? &m_users[static_cast<size_t>(index)] : nullptr;
}
