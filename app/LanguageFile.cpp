// LanguageFile.cpp: the language file choice and the built-in language files.
#include "app/LanguageFile.h"

#include "app/AppData.h"
#include "app/AppEnvironment.h"
#include "app/LanguageText.h"
#include "app/ResourceFiles.h"
#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "res/resource.h"

#include <string>
#include <vector>

namespace {

BOOL UseBuiltInEnglish()
{
    CString path = GetTempFolder() + L"Config\\ENG.ini";
    // Written only when it is not the built-in text already: a language
    // file written in the last seconds is read afresh at every lookup (its
    // time may not have moved yet), and the main window makes hundreds of
    // them while it opens, at every start of a program folder that has no
    // language list.
    if (!FileHoldsResource(path, IDR_LANG_ENG, L"ini") && !ExtractLanguageResource(path))
        return FALSE;
    SetLanguageFilePath(path);
    return TRUE;
}

} // namespace

BOOL LoadLanguageFile(const int* index)
{
    std::vector<std::wstring> names(CAppData::Instance().m_LanguageFileName.begin(),
                                    CAppData::Instance().m_LanguageFileName.end());
    unsigned wanted = index ? static_cast<unsigned>(*index) : 0;
    if (names.size() < static_cast<size_t>(wanted) + 1)
        return UseBuiltInEnglish();
    CString path = GetProgramFolder() + L"Config\\" + names[wanted].c_str() + L".ini";
    SetLanguageFilePath(path);
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    return UseBuiltInEnglish();
}

BOOL ExtractLanguageResource(LPCWSTR path)
{
    if (!path)
        return FALSE;
    // The file name decides; a folder named like a language must not.
    CString name(path);
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    name.MakeUpper();
    UINT id;
    if (name.Find(L"CHN") >= 0)
        id = IDR_LANG_CHN;
    else if (name.Find(L"ENG") >= 0)
        id = IDR_LANG_ENG;
    else if (name.Find(L"FANTI") >= 0)
        id = IDR_LANG_FANTI;
    else {
        AfxMessageBox(L"没有找到资源 ", MB_OK);
        return FALSE;
    }
    return WriteResourceToFile(path, id, L"ini");
}
