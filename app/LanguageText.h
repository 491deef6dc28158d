// LanguageText.h: user-interface texts by (section, key) from the language
// file in use. The file is read once and kept while its time and size stay
// as they were (a changed file is read again); safe from any thread.
#pragma once

#include "platform/core/CString.h"

// A (section, key) pair kept in a table. Write table entries with
// LANGUAGE_KEY so the language-file check finds them like direct lookups.
struct LanguageKey {
    const char* section;
    const char* key;
};
#define LANGUAGE_KEY(section, key) (LanguageKey{section, key})

// The value of "key" in "section" of the current language file (narrow
// ASCII names, widened with the ANSI code page); an empty text when the key
// or the file is missing. A lookup only reads: it never creates the file.
CString GetLanguageText(const char* section, const char* key);
CString GetLanguageText(const LanguageKey& key);

// The full path of the language file in use (set by the language choice at
// start-up; empty until then).
void SetLanguageFilePath(const CString& path);
CString GetLanguageFilePath();
