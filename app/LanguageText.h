// LanguageText.h: user-interface texts by (section, key) from the language
// file in use, read anew at every lookup; safe from any thread.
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
// ASCII names, widened with the ANSI code page), at most 255 characters; an
// empty text when the key is missing. A missing file is made (empty, as every
// settings file is), so every text is empty from then on.
CString GetLanguageText(const char* section, const char* key);
CString GetLanguageText(const LanguageKey& key);

// The full path of the language file in use (set by the language choice at
// start-up; empty until then).
void SetLanguageFilePath(const CString& path);
CString GetLanguageFilePath();
