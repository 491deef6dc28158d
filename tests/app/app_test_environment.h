// app_test_environment.h: the fixture of the application-core tests — the
// local application-data, program and temporary folders inside the test's
// own folder, a fixed clock, and helpers to read files back.
#pragma once

#include "app/AppEnvironment.h"
#include "app/LanguageFile.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "app/ProcessGlobals.h"
#include "platform/core/Resources.h"
#include "tests/support/test_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace apptest {

// 3 March 2031, 9:05:00 — stamped "[2031-3-3 9:5:0] ".
inline SYSTEMTIME FixedTime()
{
    SYSTEMTIME time = {};
    time.wYear = 2031;
    time.wMonth = 3;
    time.wDay = 3;
    time.wHour = 9;
    time.wMinute = 5;
    return time;
}

// Log lines reach the disk on the log's writer thread: every read waits for
// the lines written before it, so a test reads what it logged.
inline std::string ReadBytes(const std::wstring& path)
{
    DrainLog();
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes "head" and extends the file to "size" bytes without writing the
// rest (sparse where the file system allows): a huge file that costs the
// test no disk and no time.
inline void WriteSparseFile(const std::wstring& path, const std::string& head, long long size)
{
    WriteBytes(path, head);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER end;
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
}

// An hour before now, as an installed file's time is.
inline FILETIME HourAgo()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER old{};
    old.LowPart = now.dwLowDateTime;
    old.HighPart = now.dwHighDateTime;
    old.QuadPart -= 3600ULL * 10000000ULL;
    return FILETIME{old.LowPart, old.HighPart};
}

inline void SetWriteTime(const std::wstring& path, const FILETIME& time)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

inline bool Exists(const std::wstring& path)
{
    DrainLog();
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string Ansi(const std::wstring& text, UINT codePage = CP_ACP)
{
    int length = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

// Wine names Unix files in the Unix locale's character set: without a
// generated UTF-8 locale (LC_ALL=zh_CN.UTF-8 alone gives code page 936 but
// an ASCII file system) no file name outside ASCII can be made at all.
inline bool CanNameFilesOutsideTheAnsiCodePage(const std::wstring& folder)
{
    std::wstring probe = folder + L"\uC7A5\u5B50";  // Korean and Chinese
    if (!CreateDirectoryW(probe.c_str(), nullptr))
        return false;
    RemoveDirectoryW(probe.c_str());
    return true;
}

inline const char kNoUnicodeFileNames[] =
    "this Wine cannot name files outside ASCII (generate the zh_CN.UTF-8 locale: localedef -i zh_CN -f UTF-8 zh_CN.UTF-8)";

// Every test starts with empty folders of its own, no device, no language
// file and a fresh log manager.
class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = testsupport::FreshTestFolder();
        AppEnvironmentOverrides overrides;
        overrides.localAppDataFolder = (m_root + L"LocalAppData").c_str();
        overrides.programFolder = (m_root + L"Program\\").c_str();
        overrides.tempFolder = (m_root + L"Temp\\").c_str();
        overrides.clock = [] { return FixedTime(); };
        m_previous = SetAppEnvironmentOverrides(overrides);
        CreateDirectoryW((m_root + L"Program").c_str(), nullptr);
        SetCurrentDeviceName(L"");
        SetLanguageFilePath(L"");
        g_logManager.Delete();
        m_uiLanguage = AfxGetUILanguage();
    }

    void TearDown() override
    {
        DrainLog();  // no line of this test lands after its folders are gone
        g_logManager.Delete();
        SetLanguageFilePath(L"");
        SetCurrentDeviceName(L"");
        SetAppEnvironmentOverrides(m_previous);
        AfxSetUILanguage(m_uiLanguage);
    }

    // Writes the built-in language file "name" ("ENG", "CHN", "FANTI") into
    // the test folder and makes it the language file in use; resources
    // (string tables, dialog templates) then load in the same language, as
    // after the login dialog, so no window mixes two languages. The file
    // gets an installed file's time, an hour ago: a language file written
    // in the last seconds is read afresh at every lookup, which would make
    // a test's first seconds slower than the program's ever are.
    std::wstring UseLanguage(const std::wstring& name)
    {
        std::wstring path = m_root + L"Lang\\" + name + L".ini";
        EXPECT_TRUE(ExtractLanguageResource(path.c_str()));
        SetWriteTime(path, HourAgo());
        SetLanguageFilePath(path.c_str());
        AfxSetUILanguage(name == L"ENG" ? 1033 : name == L"FANTI" ? 1028 : 2052);
        return path;
    }

    std::wstring ConfigFolder() const { return m_root + L"LocalAppData\\Ostrelle Controller\\Config\\"; }
    std::wstring SharedLogPath() const { return ConfigFolder() + L"DeviceInfo\\rezuvez.log"; }

    std::wstring m_root;  // with a trailing backslash

private:
    AppEnvironmentOverrides m_previous;
    LANGID m_uiLanguage = 0;
};

} // namespace apptest
