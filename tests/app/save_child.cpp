// save_child.cpp: a program that saves one store over and over until it is
// killed; the atomic-save tests start it and kill it at random moments.
// Arguments: the kind of store ("file", "ini", "appdata", "resource": the
// English and Chinese built-in language files in turn), the file, and the
// name of an event it sets once the first save is done.
#include "app/AppData.h"
#include "app/BaseFileManager.h"
#include "app/IniFile.h"
#include "app/ResourceFiles.h"
#include "platform/core/ScopedHandle.h"
#include "res/resource.h"
#include "tests/app/save_child_contents.h"

#include <windows.h>

#include <string>

namespace {

class WholeFileManager : public CBaseFileManager {
public:
    BOOL Load(LPCWSTR, BOOL) override { return TRUE; }
    BOOL Save(LPCWSTR, BOOL) override { return TRUE; }
};

void Signal(const wchar_t* eventName, bool& signalled)
{
    if (signalled)
        return;
    signalled = true;
    CScopedHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName));
    if (event.IsValid())
        SetEvent(event.Get());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4)
        return 2;
    std::wstring kind = argv[1], path = argv[2];
    bool signalled = false;
    for (unsigned round = 0;; ++round) {
        bool second = round % 2 != 0;
        if (kind == L"file") {
            WholeFileManager manager;
            std::string bytes = savechild::FileContents(second);
            if (!manager.WriteFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size()), FALSE))
                return 4;
        } else if (kind == L"ini") {
            CIniFile file;
            file.SetFileName(path.c_str());
            for (int key = 0; key < savechild::kIniKeys; key += 37)
                if (!file.WriteString(L"Settings", savechild::IniKey(key).c_str(),
                                      savechild::IniValue(key, second).c_str()))
                    return 4;
        } else if (kind == L"appdata") {
            if (!savechild::AppDataContents(second).SaveTo(path))
                return 4;
        } else if (kind == L"resource") {
            if (!WriteResourceToFile(path.c_str(), second ? IDR_LANG_CHN : IDR_LANG_ENG, L"ini"))
                return 4;
        } else {
            return 2;
        }
        Signal(argv[3], signalled);
    }
}
