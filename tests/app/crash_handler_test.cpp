// Tests of the crash handler: a child program faults in several ways and
// must show the message, leave a minidump "crashdump.dmp" in its current
// directory and end with exit code 1.
#include "platform/core/ScopedHandle.h"
#include "tests/app/app_test_environment.h"

#include <dbghelp.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::Exists;
using apptest::ReadBytes;

const char kCrashMessage[] = "软件发生了一些问题！正在写入错误日志!\n";

std::wstring ChildProgram()
{
    WCHAR module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    return path.substr(0, path.rfind(L'\\') + 1) + L"app_crash_child.exe";
}

// Runs the child in "folder" and answers its exit code (-1 when it did not end).
// Writing a minidump under Wine takes seconds alone and much longer on a
// loaded machine, so the wait is generous (the test's own limit is 300 s).
DWORD RunChild(const std::wstring& mode, const std::wstring& folder)
{
    std::wstring command = L"\"" + ChildProgram() + L"\" " + mode + L" \"" + folder + L"messages.txt\"";
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
        return static_cast<DWORD>(-2);
    CScopedHandle process(info.hProcess), thread(info.hThread);
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.Get(), 200000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.Get(), &exitCode);
    else
        TerminateProcess(process.Get(), 99);
    return exitCode;
}

// The exception code recorded in a minidump, read with the debug-help reader.
bool ReadDumpException(const std::wstring& path, DWORD* code)
{
    CScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    CScopedHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    void* view = mapping.IsValid() ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    bool found = false;
    if (view) {
        PMINIDUMP_DIRECTORY directory = nullptr;
        void* stream = nullptr;
        ULONG size = 0;
        if (MiniDumpReadDumpStream(view, ExceptionStream, &directory, &stream, &size) && stream) {
            *code = static_cast<MINIDUMP_EXCEPTION_STREAM*>(stream)->ExceptionRecord.ExceptionCode;
            found = true;
        }
        UnmapViewOfFile(view);
    }
    return found;
}

struct CrashCase {
    const wchar_t* mode;
    DWORD exceptionCode;  // 0: the point of the call, captured by the handler
};

class CrashHandler : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashHandler, ShowsTheMessageWritesTheDumpAndEndsWithCodeOne)
{
    const CrashCase& c = GetParam();
    std::wstring folder = testsupport::FreshTestFolder();
    apptest::WriteBytes(folder + L"crashdump.dmp", "an older dump");  // is overwritten
    ASSERT_EQ(1u, RunChild(c.mode, folder));
    EXPECT_EQ(kCrashMessage, ReadBytes(folder + L"messages.txt"));  // shown once
    std::string dump = ReadBytes(folder + L"crashdump.dmp");
    ASSERT_GT(dump.size(), 32u);
    EXPECT_EQ("MDMP", dump.substr(0, 4));
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(ReadDumpException(folder + L"crashdump.dmp", &code));
    EXPECT_EQ(c.exceptionCode, code);
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashHandler,
                         testing::Values(CrashCase{L"purecall", 0}, CrashCase{L"access", EXCEPTION_ACCESS_VIOLATION},
                                         CrashCase{L"worker-access", EXCEPTION_ACCESS_VIOLATION},
                                         CrashCase{L"abort", 0}, CrashCase{L"uncaught", 0}),
                         [](const testing::TestParamInfo<CrashCase>& info) {
                             std::string name = CStringA(info.param.mode).GetString();
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(CrashHandlerWithoutDump, StillShowsTheMessageAndEndsWithCodeOne)
{
    std::wstring folder = testsupport::FreshTestFolder();
    // "crashdump.dmp" cannot be created: a folder stands in its place.
    ASSERT_TRUE(CreateDirectoryW((folder + L"crashdump.dmp").c_str(), nullptr));
    ASSERT_EQ(1u, RunChild(L"access", folder));
    EXPECT_EQ(kCrashMessage, ReadBytes(folder + L"messages.txt"));
}

TEST(CrashHandlerChild, EndsNormallyWithoutAFault)
{
    std::wstring folder = testsupport::FreshTestFolder();
    EXPECT_EQ(3u, RunChild(L"none", folder));
    EXPECT_FALSE(Exists(folder + L"crashdump.dmp"));
}

} // namespace
