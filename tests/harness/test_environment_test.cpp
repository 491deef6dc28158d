// Every variable CTest is given for a test reaches the test program: the
// per-test folders, the screenshots and the pointer parking all depend on it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_paths.h"

namespace {

TEST(TestEnvironment, EveryVariableReachesTheTestAndFoldersLieBelowTheTestFolder)
{
    for (const char* name : {"ORVANTA_SCREENSHOTS", "ORVANTA_TEST_TMP", "ORVANTA_PARK_POINTER"})
        EXPECT_NE(std::getenv(name), nullptr) << name << " did not reach the test";
    const char* root = std::getenv("ORVANTA_TEST_TMP");
    ASSERT_NE(root, nullptr);
    std::wstring expected;
    for (const char* c = root; *c; ++c)
        expected += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    const std::wstring folder = testsupport::FreshTestFolder();
    EXPECT_EQ(folder.rfind(expected + L"\\", 0), 0u) << "the test's folder is not below ORVANTA_TEST_TMP";
    EXPECT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
