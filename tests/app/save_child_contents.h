// save_child_contents.h: the two contents the save child writes in turn
// and the tests accept after a kill: the old one or the new one, whole.
#pragma once

#include "app/AppData.h"

#include <string>

namespace savechild {

// Big enough that a save takes a while, so kills land inside one.
inline std::string FileContents(bool second)
{
    return second ? std::string(300000, 'b') : std::string(200000, 'a');
}

inline constexpr int kIniKeys = 400;
inline std::wstring IniKey(int key) { return L"Key" + std::to_wstring(key); }
inline std::wstring IniValue(int key, bool second)
{
    return (second ? L"second value of " : L"first value of ") + std::to_wstring(key);
}

inline CAppData AppDataContents(bool second)
{
    CAppData data;
    for (int i = 0; i < 2000; ++i) {
        data.m_LanguageList.push_back(L"Language " + std::to_wstring(i));
        data.m_LanguageFileName.push_back(L"LANG" + std::to_wstring(i));
    }
    data.m_SubTitleText = second ? L"second" : L"first";
    return data;
}

} // namespace savechild
