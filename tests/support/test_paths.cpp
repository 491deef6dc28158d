// Per-test folders and loopback addresses.
#include "tests/support/test_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {

// "Suite.Case".
std::string TestName(const testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "." + test.name();
}

std::string CurrentTestName()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test GoogleTest reports no test info, so such callers all share one name.
    if (!info)
        return "no-test";
    std::string name = TestName(*info);
    // Parameterized tests have slashes in their names; left in, they would split the single folder
    // into nested ones.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return name;
}

class NameTheRunningTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override
    {
        const std::string setting = "ORVANTA_TEST_NAME=" + TestName(test);
        _putenv(setting.c_str());
    }
    // An empty assignment removes the variable from the C runtime's environment, so getenv then
    // returns null.
    void OnTestEnd(const testing::TestInfo&) override { _putenv("ORVANTA_TEST_NAME="); }
};

} // namespace

void NameRunningTestsInEnvironment()
{
    // The listener list takes ownership and deletes the object.
    testing::UnitTest::GetInstance()->listeners().Append(new NameTheRunningTest);
}

std::wstring FreshTestFolder()
{
    const char* root = std::getenv("ORVANTA_TEST_TMP");
    std::filesystem::path base = root ? std::filesystem::path(root) : std::filesystem::temp_directory_path() / "orvanta-tests";
    std::filesystem::path dir = base / CurrentTestName();
    std::error_code ec;
    // With ec passed, failures of either call do not throw, and the path is returned regardless.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::wstring path = dir.wstring();
    // A root taken from the environment may use forward slashes, which wstring() keeps.
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path + L"\\";
}

std::string OwnLoopbackAddress()
{
    // FNV-1a of the test name spread over 127.0.1.1 - 127.0.254.254.
    unsigned hash = 2166136261u;
    for (char c : CurrentTestName())
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The remainder 0 to 253 plus 1 keeps both parts off 0 and 255: hash 65535 gives a = 1 + 255 %
    // 254 = 2 and b = 1 + 3 = 4, so 127.0.2.4.
    unsigned a = 1 + (hash >> 8) % 254, b = 1 + hash % 254;
    return "127.0." + std::to_string(a) + "." + std::to_string(b);
}

} // namespace testsupport
