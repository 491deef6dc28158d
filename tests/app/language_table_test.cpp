// Tests of the language file read into memory: every lookup answers what
// GetPrivateProfileStringW answers for the same file (odd lines, each
// encoding), the file is read once (and again once a writer lets it go),
// and a language change takes effect.
#include "app/LanguageTable.h"
#include "app/LanguageText.h"
#include "tests/app/app_test_environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using apptest::AppTest;

class LanguageTable : public AppTest {};

// Lines the profile functions read in their own way, with the three line
// ends mixed.
const wchar_t kOddLines[] =
    L"before=a key ahead of every section\r\n"
    L"[Plain]\r\n"
    L"a=one\r\n"
    L"B = two  \n"
    L"c=   three   \r"
    L"  d  =four\r\n"
    L"\te\t=\tfive\t\r\n"
    L"quoted=\"in quotes\"\r\n"
    L"single='in single quotes'\r\n"
    L"open=\"unbalanced\r\n"
    L"mixed='mixed\"\r\n"
    L"lone=\"\r\n"
    L"empty=\"\"\r\n"
    L"inner=\"a\"b\"\r\n"
    L"equals=a=b\r\n"
    L"nothing=\r\n"
    L"novalue\r\n"
    L"novalue=later\r\n"
    L"twice=first\r\n"
    L"TWICE=second\r\n"
    L"semi=with ; semicolon\r\n"
    L";comment=hidden\r\n"
    L"chinese=中文 文本\r\n"
    L"wide=\u3000padded\u3000\r\n"
    L"nbsp=\u00a0padded\u00a0\r\n"
    L"eof=end\x1a\r\n"
    L"nul=ab\0cd\r\n"
    L"\r\n"
    L"   \r\n"
    L" [Spaced]\r\n"
    L"x=1\r\n"
    L"[ Padded ]\r\n"
    L"y=2\r\n"
    L"[Dup]\r\n"
    L"a=first section\r\n"
    L"[dup]\r\n"
    L"a=second section\r\n"
    L"b=only in the second\r\n"
    L"[Broken\r\n"
    L"z=3\r\n"
    L"[Tail] ; after the name\r\n"
    L"w=4\r\n"
    L"[ Two  Words\t]\r\n"
    L"t=6\r\n"
    L"[x]y]\r\n"
    L"v=5\r\n"
    L"[Last]\r\n"
    L"k=no line end";
const std::wstring kOddFile(kOddLines, std::size(kOddLines) - 1);  // with its NUL character

const std::vector<std::pair<std::wstring, std::wstring>> kLookups = {
    {L"", L"before"},       {L"Plain", L"a"},        {L"plain", L"A"},       {L" Plain ", L" a "},
    {L"Plain", L"b"},       {L"Plain", L"c"},        {L"Plain", L"d"},       {L"Plain", L"e"},
    {L"Plain", L"quoted"},  {L"Plain", L"single"},   {L"Plain", L"open"},    {L"Plain", L"mixed"},
    {L"Plain", L"lone"},    {L"Plain", L"empty"},    {L"Plain", L"inner"},   {L"Plain", L"equals"},
    {L"Plain", L"nothing"}, {L"Plain", L"novalue"},  {L"Plain", L"twice"},   {L"Plain", L"semi"},
    {L"Plain", L";comment"}, {L"Plain", L"chinese"}, {L"Plain", L"wide"},    {L"Plain", L"eof"},
    {L"Plain", L"nul"},     {L"Plain", L"missing"},  {L"Plain", L"x"},       {L"Spaced", L"x"},
    {L"Padded", L"y"},      {L" Padded ", L"y"},     {L"Dup", L"a"},         {L"Dup", L"b"},
    {L"Broken", L"z"},      {L"Dup", L"z"},          {L"Tail", L"w"},        {L"x]y", L"v"},
    {L"x", L"v"},           {L"Last", L"k"},         {L"Missing", L"a"},     {L"Plain", L"nbsp"},
    {L"Two  Words", L"t"},  {L"Two Words", L"t"},
};

std::string Encoded(const std::wstring& text, const char* encoding)
{
    const std::string name = encoding;
    if (name == "ansi" || name == "utf8") {
        // The whole text, its NUL characters too.
        const UINT codePage = name == "ansi" ? CP_ACP : CP_UTF8;
        int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
        std::string bytes(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                            nullptr);
        return name == "utf8" ? "\xEF\xBB\xBF" + bytes : bytes;
    }
    const bool bigEndian = name == "utf16be";
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::wstring ProfileText(const std::wstring& path, const std::wstring& section, const std::wstring& key)
{
    std::vector<wchar_t> value(65536);
    DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", value.data(),
                                            static_cast<DWORD>(value.size()), path.c_str());
    return std::wstring(value.data(), length);
}

TEST_F(LanguageTable, AnswersAsTheProfileFunctionsInEveryEncoding)
{
    for (const char* encoding : {"ansi", "utf8", "utf16le", "utf16be"}) {
        SCOPED_TRACE(encoding);
        const std::wstring path = m_root + L"odd_" + std::wstring(encoding, encoding + strlen(encoding)) + L".ini";
        apptest::WriteBytes(path, Encoded(kOddFile, encoding));
        CLanguageTable table;
        table.Load(path.c_str());
        for (const auto& [section, key] : kLookups) {
            SCOPED_TRACE(testing::Message() << "[" << CStringA(section.c_str()).GetString() << "] "
                                            << CStringA(key.c_str()).GetString());
            EXPECT_EQ(ProfileText(path, section, key), std::wstring(table.Find(section.c_str(), key.c_str())));
        }
    }
}

// A file too large for one widening call is widened in pieces cut between
// characters: whatever the piece, the text is the one a single call gives
// (two- to four-byte UTF-8 characters, double-byte GBK characters).
TEST(LanguageTableText, WidenedInPiecesAsInOne)
{
    const struct {
        unsigned codePage;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {CP_UTF8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z\r\nk=\xE6\x96\x87", L"a\u00E9\u4E2D\U0001F600z\r\nk=\u6587"},
        {936, "\xD6\xD0\xCE\xC4" "A\r\nk=\xD6\xD0", L"\u4E2D\u6587A\r\nk=\u4E2D"},
    };
    for (const auto& c : cases) {
        for (size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
            SCOPED_TRACE(testing::Message() << c.codePage << " in pieces of " << piece);
            EXPECT_EQ(c.text, WidenInPieces(c.bytes.data(), c.bytes.size(), c.codePage, piece));
        }
    }
}

TEST_F(LanguageTable, AnEmptyOrMissingFileHasNoTexts)
{
    const std::wstring empty = m_root + L"empty.ini";
    apptest::WriteBytes(empty, "");
    CLanguageTable table;
    table.Load(empty.c_str());
    EXPECT_STREQ(L"", table.Find(L"Plain", L"a"));
    table.Parse("[Plain]\r\na=one\r\n");
    EXPECT_STREQ(L"one", table.Find(L"Plain", L"a"));
    table.Load((m_root + L"missing.ini").c_str());
    EXPECT_STREQ(L"", table.Find(L"Plain", L"a"));
}

// An installed language file: written an hour ago.
std::wstring InstalledFile(const std::wstring& path, const std::string& bytes)
{
    apptest::WriteBytes(path, bytes);
    apptest::SetWriteTime(path, apptest::HourAgo());
    return path;
}

// The main window looks up over a hundred texts while it opens: the file is
// read at the first of them, not at each (a file no one may open any more
// still answers every text).
TEST_F(LanguageTable, TheLanguageFileIsReadOnce)
{
    const std::wstring path =
        InstalledFile(m_root + L"once.ini", "[MainFrm]\r\nstrOpen=Open\r\nstrSave=Save\r\n[Other]\r\nstrClose=Close\r\n");
    SetLanguageFilePath(path.c_str());
    EXPECT_STREQ(L"Open", GetLanguageText("MainFrm", "strOpen"));
    HANDLE locked = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    EXPECT_STREQ(L"Save", GetLanguageText("MainFrm", "strSave"));
    EXPECT_STREQ(L"Close", GetLanguageText("Other", "strClose"));
    EXPECT_STREQ(L"", GetLanguageText("Other", "strMissing"));
    CloseHandle(locked);
}

// A file held by another program when first asked for (a writer mid-way)
// answers with its texts once it is free, not with empty texts for good.
TEST_F(LanguageTable, AFileHeldWhenFirstReadIsReadWhenFree)
{
    const std::wstring path = InstalledFile(m_root + L"held.ini", "[MainFrm]\r\nstrOpen=Open\r\n");
    SetLanguageFilePath(path.c_str());
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_STREQ(L"", GetLanguageText("MainFrm", "strOpen"));
    CloseHandle(held);
    EXPECT_STREQ(L"Open", GetLanguageText("MainFrm", "strOpen"));
}

TEST_F(LanguageTable, ALanguageChangeTakesEffect)
{
    const std::wstring english = InstalledFile(m_root + L"ENG.ini", "[MainFrm]\r\nstrOpen=Open\r\n");
    const std::wstring chinese = InstalledFile(m_root + L"CHN.ini", Encoded(L"[MainFrm]\r\nstrOpen=打开\r\n", "utf16le"));
    SetLanguageFilePath(english.c_str());
    EXPECT_STREQ(L"Open", GetLanguageText("MainFrm", "strOpen"));
    SetLanguageFilePath(chinese.c_str());
    EXPECT_STREQ(L"打开", GetLanguageText("MainFrm", "strOpen"));
    SetLanguageFilePath(english.c_str());
    EXPECT_STREQ(L"Open", GetLanguageText("MainFrm", "strOpen"));
}

} // namespace
