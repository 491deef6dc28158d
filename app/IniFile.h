// IniFile.h: CIniFile, one INI file read and written through the profile
// functions; a file it creates starts with the UTF-16 byte-order mark, so
// the profile functions keep writing UTF-16 and any language survives.
// Each write goes to a temporary copy beside the file that is then moved
// over it. A write killed before its move leaves that copy behind; reads
// leave it (they run on every setting asked for, and a scan of the folder
// each time would cost more than the copy), and the next successful write
// removes it.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

class CIniFile {
public:
    // Stores the path; when no file exists there, creates one holding only
    // the two bytes FF FE. FALSE when it cannot be created.
    BOOL SetFileName(LPCWSTR path);

    // The value as decimal text converted like wcstol (leading blanks, sign,
    // digits up to the first other character; 0 without digits); "def" when
    // the key is missing.
    int GetInt(LPCWSTR section, LPCWSTR key, int def) const;
    // The value, at most 255 characters (a longer one is cut); "def" when
    // the key is missing.
    CString GetString(LPCWSTR section, LPCWSTR key, LPCWSTR def) const;

    // WritePrivateProfileStringW's result.
    BOOL WriteInt(LPCWSTR section, LPCWSTR key, int value) const;
    BOOL WriteString(LPCWSTR section, LPCWSTR key, LPCWSTR text) const;

    const CString& GetFileName() const { return m_strFileName; }

private:
    CString m_strFileName;
};
