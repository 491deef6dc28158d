// UserManager.h: CUserManager, the operator accounts of "userinfo.dat" in
// the configuration folder; and the process-wide current user and language
// index that a login sets.
#pragma once

#include "app/BaseFileManager.h"
#include "app/UserRecord.h"
#include "platform/core/CString.h"

#include <vector>

class CUserManager : public CBaseFileManager {
public:
    // Points at "userinfo.dat" (creating its folder), loads it and makes sure
    // an administrator exists.
    CUserManager();

    // True when records were read; false when the file cannot be opened or
    // is shorter than one record (the list stays as it was). Only the first
    // kMaxUserRecords records of a longer file are read (logged).
    BOOL Load(LPCWSTR path = nullptr, BOOL flag = FALSE) override;
    // Writes every record in list order; false when the file cannot be made.
    BOOL Save(LPCWSTR path = nullptr, BOOL flag = FALSE) override;

    // Adds "Admin" (empty password, level 2) when no record has level 2. It
    // takes id 0 when that is free, else the first free id, so no two
    // records share an id.
    void EnsureAdministrator();
    // Appends a zero-filled record and saves; false (nothing added) when the
    // name or the password does not fit its field.
    BOOL AddUser(int id, LPCWSTR name, LPCWSTR password, int level);
    // Inserts at the record's place in id order (a duplicate id is not
    // inserted) and saves.
    void InsertUser(tagUserData record);
    // Rewrites the record with that id and saves; false when no record has
    // the id or the texts do not fit.
    BOOL UpdateUser(int id, LPCWSTR name, LPCWSTR password, int level);
    // Removes the record at the index and saves; other indexes do nothing.
    void DeleteUser(int index);

    int FindUserByName(LPCWSTR name) const;
    int FindAdministrator() const;
    const tagUserData* GetUserAt(int index) const;
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    int GetFreeUserId() const { return FreeUserId(m_users); }

private:
    std::vector<tagUserData> m_users;
};

// The path of "userinfo.dat".
CString GetUserFilePath();

// The logged-in account (id -1 before the first login) and the current
// language index; safe from any thread.
tagUserData GetCurrentUser();
void SetCurrentUser(const tagUserData& user);
int GetCurrentLanguageIndex();
void SetCurrentLanguageIndex(int index);

// Conversions between the record's texts and CString.
CString UserText(const std::u16string& text);
std::u16string UserText(LPCWSTR text);
