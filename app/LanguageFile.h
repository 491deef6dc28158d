// LanguageFile.h: choosing the language file at start-up, and writing a
// built-in language file ("ini" resources 514 CHN, 510 ENG, 511 FANTI).
#pragma once

#include <windows.h>

// Chooses the language file for language *index of the application data's
// language file list: "<program folder>Config\<entry>.ini" when it exists,
// else the built-in English file written to "<temporary folder>Config\ENG.ini"
// (also for an index outside the list). Sets the path the language texts are
// read from. FALSE when the built-in file could not be written.
BOOL LoadLanguageFile(const int* index);

// Writes the built-in language file named by the file name of "path"
// ("...\CHN.ini", "...\ENG.ini", "...\FANTI.ini") to that path. FALSE when
// the name matches no built-in file or the file cannot be written.
BOOL ExtractLanguageResource(LPCWSTR path);
