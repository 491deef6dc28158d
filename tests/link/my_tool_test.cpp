// Tests of the link's tools: address texts, value lookup, resource files.
#include "link/MyTool.h"
#include "res/resource.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Bits 16 to 23 only decide whether the number is split; once it is, all sixteen upper bits are
// printed after the point. So 0x1010003 gives 3 and 0x101, "3.257", while 0x1000003 has those bits
// clear and stays one number.
TEST(AddressText, WritesTheSubNumberOnlyWhenBits16To23AreSet)
{
    struct Case {
        uint32_t port;
        const char* x;
        const char* plain;
    };
    const Case cases[] = {
        {7, "7X", "7"},
        {0x20003, "3.2X", "3.2"},
        {0x10005, "5.1X", "5.1"},
        {0xA0003, "3.10X", "3.10"},            // the dual-input "A" form
        {0x1000003, "16777219X", "16777219"},  // bits 24 and up only: one number
        {0x1010003, "3.257X", "3.257"},
        {0xFFFF, "65535X", "65535"},
        {0, "0X", "0"},
        {0xFFFFFFFF, "65535.65535X", "65535.65535"},
        {0xFF000003, "-16777213X", "-16777213"},  // whole, as the numeric frames write it: signed
    };
    for (const Case& c : cases) {
        // Names the failing row by its port in decimal: 0x20003 shows as 131075.
        SCOPED_TRACE(c.port);
        EXPECT_EQ(c.x, FormatAddressX(c.port));
        EXPECT_EQ(c.plain, FormatAddressPlain(c.port));
        // A std::string, because a suffix literal cannot be added to a const char*.
        std::string plain = c.plain;
        EXPECT_EQ(plain + "Y", FormatAddressY(c.port));
        EXPECT_EQ(plain + "R", FormatAddressR(c.port));
        EXPECT_EQ(plain + "T", FormatAddressT(c.port));
    }
    EXPECT_EQ("3X", FormatAddressXShort(3));
    EXPECT_EQ("65535X", FormatAddressXShort(0xFFFF));
}

TEST(ContainsValue, FindsAnEqualElement)
{
    EXPECT_FALSE(ContainsValue(3, {1, 2}));
    EXPECT_TRUE(ContainsValue(2, {1, 2}));
    // An empty list holds nothing, not even the zero a default element would have.
    EXPECT_FALSE(ContainsValue(0, {}));
    EXPECT_TRUE(ContainsValue(-1, {5, -1, 5}));
}

TEST(ExtractResourceToFile, CreatesTheFolderAndWritesTheBytes)
{
    MessageBoxRecorder boxes;
    std::wstring path = testsupport::FreshTestFolder() + L"new\\deeper\\AppData.xml";
    EXPECT_EQ(1, ExtractResourceToFile(path.c_str(), IDR_APPDATA_XML, L"XML"));
    // Binary mode keeps line-end translation from altering the bytes compared below.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // The extra parentheses around the first iterator stop this line from being parsed as a
    // function declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Position 0 also rules out a byte order mark before the declaration.
    EXPECT_EQ(0u, bytes.find("<?xml"));
    EXPECT_NE(std::string::npos, bytes.find("<item>FANTI</item>"));
    EXPECT_EQ(0u, boxes.Count());
}

TEST(ExtractResourceToFile, MissingResourceOrUnwritableFileGivesZero)
{
    MessageBoxRecorder boxes;
    std::wstring folder = testsupport::FreshTestFolder();
    EXPECT_EQ(0, ExtractResourceToFile((folder + L"x.xml").c_str(), 29999, L"XML"));
    // ASSERT, since the next lines index the first box.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_STREQ(L"没有找到资源 ", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Boxes()[0].type & MB_TYPEMASK);

    // A file stands where the folder would go: nothing can be written.
    std::ofstream(std::filesystem::path(folder + L"plainfile")) << "x";
    EXPECT_EQ(0, ExtractResourceToFile((folder + L"plainfile\\AppData.xml").c_str(), IDR_APPDATA_XML, L"XML"));
    // Still the one box from the missing resource: a failed write is reported by the return value
    // alone.
    EXPECT_EQ(1u, boxes.Count());
}

TEST(MyTool, IsOneObject)
{
    // Addresses are compared, so two separate but equal objects would fail.
    EXPECT_EQ(&ManagerFactory<CMyTool>::Instance(), &ManagerFactory<CMyTool>::Instance());
}

} // namespace
