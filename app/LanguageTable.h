// LanguageTable.h: CLanguageTable, the texts of one language file read into
// memory at once and looked up as GetPrivateProfileStringW finds them.
#pragma once

#include "platform/core/CString.h"

#include <string>
#include <unordered_map>

// A language file's (section, key) -> text table. The file is decoded and
// read line by line as the profile functions read it: the encoding by its
// byte-order mark (UTF-8, UTF-16 little or big endian, else the ANSI code
// page); "[name]" up to the line's last "]" opens a section (blanks around
// the name dropped); "key=value" with blanks around the key and before the
// value dropped (blanks are ASCII ones and ^Z); a line without
// "=" names a key without a value; names match without regard to case, and
// only the first section of a name and the first key of a name in it count;
// a value in matching quotes ('...' or "...") loses them.
class CLanguageTable {
public:
    // Reads the file anew, whole, whatever its size; an empty file leaves
    // the table empty (every text missing). FALSE (and an empty table) when
    // the file cannot be read or its texts do not fit in memory.
    bool Load(const CString& path);
    // Reads the file's bytes (as they are on disk).
    void Parse(const std::string& bytes);

    // The text, or an empty text when the section, the key or its value is
    // missing (the profile functions' answer with an empty default).
    CString Find(const CString& section, const CString& key) const;

private:
    // A name as the table keeps it: blanks around it dropped, lower case.
    static std::wstring Normalize(const wchar_t* name, size_t length);

    std::unordered_map<std::wstring, std::unordered_map<std::wstring, CString>> m_sections;
};

// Text of a code page (CP_UTF8 too) widened as MultiByteToWideChar widens
// it, in calls of at most "pieceBytes" bytes each cut between characters:
// the call counts bytes in an int, a language file need not fit one.
std::wstring WidenInPieces(const char* bytes, size_t count, unsigned codePage, size_t pieceBytes = size_t{1} << 30);
