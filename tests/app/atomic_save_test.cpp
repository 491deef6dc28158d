// Tests of the atomic saves: a child process saves a store over and over
// and is killed at random moments; the file must then hold the old contents
// or the new ones, whole — never a cut, empty or mixed file. Also the
// failure paths: a folder that is not there, a file that cannot be replaced;
// and a reader holding the old file, which delays a save but fails none.
#include "app/AppData.h"
#include "app/AtomicSave.h"
#include "app/BaseFileManager.h"
#include "app/IniFile.h"
#include "app/ResourceFiles.h"
#include "platform/core/ScopedHandle.h"
#include "res/resource.h"
#include "tests/app/app_test_environment.h"
#include "tests/app/save_child_contents.h"
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

namespace {

using apptest::AppTest;
using apptest::ReadBytes;

std::wstring ChildProgram()
{
    WCHAR module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    return path.substr(0, path.rfind(L'\\') + 1) + L"app_save_child.exe";
}

// Starts the child saving "kind" to "path", waits for its first whole save,
// lets it go on for "extraMs" and kills it. False when it never saved.
bool SaveAndKill(const std::wstring& kind, const std::wstring& path, DWORD extraMs, unsigned round)
{
    std::wstring eventName = L"OrvantaSaveChild-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(round);
    CScopedHandle saved(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    std::wstring command = L"\"" + ChildProgram() + L"\" " + kind + L" \"" + path + L"\" " + eventName;
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CScopedHandle process(info.hProcess), thread(info.hThread);
    HANDLE waits[2] = {saved.Get(), process.Get()};
    bool ok = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    Sleep(extraMs);
    TerminateProcess(process.Get(), 9);
    WaitForSingleObject(process.Get(), 10000);
    return ok;
}

// The INI file as the profile functions leave it: UTF-16 with its mark, one
// section, every key once with one of its two values.
::testing::AssertionResult IniIsWhole(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE')
        return ::testing::AssertionFailure() << "no byte-order mark in " << bytes.size() << " bytes";
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    if (text.find(L"[Settings]") != 0)
        return ::testing::AssertionFailure() << "no section at the start";
    for (int key = 0; key < savechild::kIniKeys; ++key) {
        std::wstring name = L"\n" + savechild::IniKey(key) + L"=";
        size_t at = text.find(name);
        if (at == std::wstring::npos)
            return ::testing::AssertionFailure() << "key " << key << " lost";
        size_t end = text.find(L"\r\n", at + name.size());
        std::wstring value = text.substr(at + name.size(), end == std::wstring::npos ? end : end - at - name.size());
        if (value != savechild::IniValue(key, false) && value != savechild::IniValue(key, true))
            return ::testing::AssertionFailure() << "key " << key << " damaged";
    }
    return ::testing::AssertionSuccess();
}

class AtomicSave : public AppTest {
protected:
    std::wstring Folder() const { return m_root + L"Program\\"; }

    // Kills the child during saves "rounds" times; after each kill checks.
    template <class Check> void KillDuringSaves(const std::wstring& kind, const std::wstring& path, Check check)
    {
        std::mt19937 random(12345);
        const int rounds = 12;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(SaveAndKill(kind, path, random() % 40, static_cast<unsigned>(round)));
            check();
            if (HasFailure())
                return;
        }
    }
};

TEST_F(AtomicSave, KilledFileManagerSaveLeavesTheOldOrTheNewFile)
{
    std::wstring path = Folder() + L"Store.dat";
    KillDuringSaves(L"file", path, [&] {
        std::string bytes = ReadBytes(path);
        EXPECT_TRUE(bytes == savechild::FileContents(false) || bytes == savechild::FileContents(true))
            << bytes.size() << " bytes";
    });
}

TEST_F(AtomicSave, KilledIniWriteLeavesEverySetting)
{
    std::wstring path = Folder() + L"sys.ini";
    CIniFile file;
    ASSERT_TRUE(file.SetFileName(path.c_str()));
    for (int key = 0; key < savechild::kIniKeys; ++key)
        ASSERT_TRUE(file.WriteString(L"Settings", savechild::IniKey(key).c_str(),
                                     savechild::IniValue(key, false).c_str()));
    ASSERT_TRUE(IniIsWhole(path));
    KillDuringSaves(L"ini", path, [&] { EXPECT_TRUE(IniIsWhole(path)); });
}

TEST_F(AtomicSave, KilledAppDataSaveLeavesALoadableFile)
{
    std::wstring path = Folder() + L"AppData.xml";
    KillDuringSaves(L"appdata", path, [&] {
        MessageBoxRecorder boxes;
        CAppData loaded;
        loaded.LoadFrom(path);
        EXPECT_EQ(0u, boxes.Count());
        EXPECT_EQ(2000u, loaded.m_LanguageList.size());
        EXPECT_TRUE(loaded.m_SubTitleText == L"first" || loaded.m_SubTitleText == L"second");
    });
}

// The built-in language files and the application data are written out of
// the program's resources (at login, on a language change): that write once
// cut the file to nothing before writing it.
TEST_F(AtomicSave, KilledResourceWriteLeavesTheOldOrTheNewFile)
{
    std::wstring path = Folder() + L"Config\\ENG.ini";
    KillDuringSaves(L"resource", path, [&] {
        EXPECT_TRUE(FileHoldsResource(path.c_str(), IDR_LANG_ENG, L"ini") ||
                    FileHoldsResource(path.c_str(), IDR_LANG_CHN, L"ini"))
            << ReadBytes(path).size() << " bytes";
    });
}

TEST_F(AtomicSave, FailedSavesLeaveTheOldFileAndNoTemporaryFile)
{
    std::wstring path = Folder() + L"Store.dat";
    ASSERT_TRUE(SaveFileAtomically(path.c_str(), "old", 3));
    EXPECT_EQ("old", ReadBytes(path));

    // A folder where the file should be: the move cannot replace it.
    std::wstring blocked = Folder() + L"Blocked";
    ASSERT_TRUE(CreateDirectoryW(blocked.c_str(), nullptr));
    EXPECT_FALSE(SaveFileAtomically(blocked.c_str(), "new", 3));
    EXPECT_FALSE(SaveFileAtomically((Folder() + L"Missing\\Store.dat").c_str(), "new", 3));

    CIniFile ini;
    EXPECT_FALSE(ini.SetFileName((Folder() + L"Missing\\sys.ini").c_str()));
    EXPECT_FALSE(ini.WriteInt(L"A", L"B", 1));

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder() + L"*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "left behind: " << CStringA(found.cFileName).GetString();
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    EXPECT_EQ("old", ReadBytes(path));
}

// A reader that opened the old file as fopen and ifstream do (its deletion
// not shared) refuses the replacing rename while it holds the file: the
// plan settings dialog's save failed that way when a reader looked at the
// file at that moment, and "saved" was reported with the old file left.
TEST_F(AtomicSave, AReaderHoldingTheOldFileDelaysTheSaveInsteadOfFailingIt)
{
    std::wstring path = Folder() + L"Store.dat";
    ASSERT_TRUE(SaveFileAtomically(path.c_str(), "old", 3));
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    std::atomic<int> saved{-1};
    std::thread saver([&] { saved = SaveFileAtomically(path.c_str(), "new", 3); });
    Sleep(200);  // the saver meets the held file
    CloseHandle(reader);
    saver.join();
    EXPECT_EQ(TRUE, saved.load());
    EXPECT_EQ("new", ReadBytes(path));
}

// Temporaries of a save that ended (here of a process id no process has)
// are removed whichever separator the path is written with: a path with "/"
// once left every one of them (27 after 40 killed saves).
TEST_F(AtomicSave, StaleTemporariesGoWhateverTheSeparator)
{
    std::wstring forward = Folder();
    for (wchar_t& c : forward)
        if (c == L'\\')
            c = L'/';
    const std::wstring paths[] = {Folder() + L"Store.dat", forward + L"Store.dat", Folder() + L"sub/../Store.dat"};
    CreateDirectoryW((Folder() + L"sub").c_str(), nullptr);
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(CStringA(path.c_str()).GetString());
        const std::wstring stale = Folder() + L"Store.dat.fffffff1-2a.tmp";
        apptest::WriteBytes(stale, "half");
        RemoveStaleTemporaries(path.c_str());
        EXPECT_FALSE(apptest::Exists(stale));
    }
}

} // namespace
