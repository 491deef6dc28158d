// Tests of CString/CStringA: printf-style formatting, conversions between
// widths and code pages, and the editing members.
#include "platform/core/CString.h"
#include "platform/core/Conversions.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the wide and narrow string classes by comparing whole results with literal text:
// formatting first, then code-page conversion, searching, editing, splitting into fields and
// direct access to the buffer. Narrow text is taken in the ANSI code page, expected to be 936, so
// byte escapes such as \xD6\xD0 are GBK characters. Many tests edit one string step by step, which
// makes the order of their calls matter. The last one copies a single string from eight threads at
// once.
TEST(StringFormat, TableOfFormatsGivesExactText)
{
    CString s;
    s.Format(L"%d-%d-%d-%d", 10, 0, 255, -3);
    EXPECT_STREQ(L"10-0-255--3", s);

    s.Format(L"[%d-%d-%d %d:%d:%d] %s\n", 2024, 5, 7, 9, 3, 0, L"连接成功");
    EXPECT_STREQ(L"[2024-5-7 9:3:0] 连接成功\n", s);

    // The 0 flag has no effect without a width; the 0x in the result is literal text of the
    // format.
    s.Format(L"%s(0x%0x)", L"COM端口", 0x1fa);
    EXPECT_STREQ(L"COM端口(0x1fa)", s);

    s.Format(L"%d x %d @%dHz", 1920, 1080, 60);
    EXPECT_STREQ(L"1920 x 1080 @60Hz", s);

    BYTE mac[6] = {0x00, 0x1a, 0xB3, 0x0c, 0xff, 0x07};
    // Two digits at least, so 0x07 gives 07 and not 7.
    s.Format(L"%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    EXPECT_STREQ(L"00-1A-B3-0C-FF-07", s);

    // The width of 4 counts the point and pads 3.1 with one space; it is a minimum, so 123.5 below
    // is not cut.
    s.Format(L"%4.1f", 3.14159);
    EXPECT_STREQ(L" 3.1", s);
    s.Format(L"%4.1f", 45.26f);
    EXPECT_STREQ(L"45.3", s);
    s.Format(L"%4.1f", 123.46);
    EXPECT_STREQ(L"123.5", s);

    s.Format(L"%d.%d", 2, 14);
    EXPECT_STREQ(L"2.14", s);

    CString name(L"输入");
    s.Format(L"%s%d", (LPCWSTR)name, 3);
    EXPECT_STREQ(L"输入3", s);
    s.Format(L"%s%d", name, 4);  // a CString passed as it is
    EXPECT_STREQ(L"输入4", s);
}

TEST(StringFormat, ConversionsAndFlags)
{
    struct Case {
        const wchar_t* expected;
        CString actual;
    };
    // Takes its arguments by value, so string literals arrive as plain pointers, as they would in
    // a direct call.
    auto fmt = [](const wchar_t* f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // The size prefixes cut the value before it is printed: 65535 as %hd is -1, and 511 as %hhu
    // keeps the low byte, 255. A * takes the width from the argument before the value. %S means
    // the other width of text, narrow here. An unknown conversion such as %y is copied as it
    // stands, and a null string prints as (null).
    const Case cases[] = {
        {L"42 -7 4294967295", fmt(L"%u %i %u", 42u, -7, -1)},
        {L"ff FF 00ff 0XFF", fmt(L"%x %X %04x %#X", 255, 255, 255, 255)},
        {L"000042 -00042", fmt(L"%06d %06d", 42, -42)},
        {L"0.5 -1.3", fmt(L"%.1f %.1f", 0.49, -1.26)},
        {L"A中%", fmt(L"%c%c%%", L'A', L'中')},
        {L"wide 宽 narrow", fmt(L"%ls %s %S", L"wide", L"宽", "narrow")},
        {L"[  ab][ab  ][abc]", fmt(L"[%4s][%-4s][%.3s]", L"ab", L"ab", L"abcdef")},
        {L"[   7][7   ][  -7]", fmt(L"[%*d][%-*d][%*d]", 4, 7, 4, 7, 4, -7)},
        {L"1234567890123 ffffffffffffffff", fmt(L"%I64d %llx", 1234567890123LL, -1LL)},
        {L"-1 65535 255", fmt(L"%hd %hu %hhu", 65535, -1, 511)},
        {L"(null)", fmt(L"%s", static_cast<const wchar_t*>(nullptr))},
        {L"100%", fmt(L"%d%%", 100)},
        {L"%y stays", fmt(L"%y stays")},
        {L"0000000000001234", fmt(L"%p", reinterpret_cast<void*>(0x1234))},
        {L"中文", fmt(L"%s", "\xD6\xD0\xCE\xC4")},  // narrow (GBK) text for a wide %s is converted
        {L"+5  5 17 0x1f", fmt(L"%+d % d %o %#x", 5, 5, 15, 31)},
        {L"1.500000e+00 0.25 [3.14  ]", fmt(L"%e %g [%-6.2f]", 1.5, 0.25, 3.14159)},
        {L"4000000000 -2 2.500000", fmt(L"%lu %ld %lf", 4000000000u, -2L, 2.5)},
        {L"-1 4294967296 77", fmt(L"%I32d %Iu %zu", -1, 4294967296ULL, size_t(77))},
        {L"[    x][宽]", fmt(L"[%5c][%ws]", L'x', L"宽")},
        {L"[]", fmt(L"[%.0s]", L"gone")},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.actual);
}

TEST(StringFormat, AppendFormatAndNarrowClass)
{
    CString s(L"Ports:");
    s.AppendFormat(L" %d", 1);
    s.AppendFormat(L",%d", 2);
    EXPECT_STREQ(L"Ports: 1,2", s);

    CStringA a;
    // In the narrow class the meanings swap: %s takes narrow text and %S wide text, which is
    // converted.
    a.Format("%s=%d %S %c", "key", 5, L"宽", 'x');
    EXPECT_STREQ("key=5 \xBF\xED x", a);  // "宽" in code page 936
}

// Passes its variable arguments on as a va_list, the way a caller with its own "..." parameter
// would; the list is ended only after FormatV has read it.
CString FormatThroughList(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s;
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

TEST(StringFormat, FormatVReadsTheArgumentList)
{
    EXPECT_STREQ(L"[2024-1-2 3:4:5] 日志\n",
        FormatThroughList(L"[%d-%d-%d %d:%d:%d] %s\n", 2024, 1, 2, 3, 4, 5, L"日志"));
    // Mixes integers, a double, a 64-bit value and narrow text, so that reading one with the wrong
    // type could also spoil those after it.
    EXPECT_STREQ(L"x=-5 y=3.5 c=Z big=123456789012 s=ab",
        FormatThroughList(L"x=%d y=%.1f c=%c big=%lld s=%hs", -5, 3.5, L'Z', 123456789012LL, "ab"));
}

TEST(StringConversion, NarrowTextIsTakenInTheAnsiCodePage)
{
    // The test programs run with code page 936.
    CString wide("\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6");
    EXPECT_STREQ(L"超时跳出", wide);
    CStringA narrow(wide);
    EXPECT_STREQ("\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6", narrow);
    // Nothing is lost on the way back, because code page 936 has all four characters.
    CString back = narrow;
    EXPECT_EQ(back, wide);
}

TEST(StringConversion, ExplicitCodePagesBothWays)
{
    // Eight bytes for four characters, two bytes each in code page 936.
    const char gbk[] = "\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6";
    EXPECT_STREQ(L"超时跳出", CA2W(gbk, 936));
    EXPECT_STREQ(gbk, CW2A(L"超时跳出", 936));
    EXPECT_STREQ(L"超时跳出", CA2T(gbk, CP_ACP));
    EXPECT_STREQ(gbk, CT2A(L"超时跳出", CP_OEMCP));  // OEM code page is 936 here too
    // UTF-8 needs three bytes for each of these two characters.
    EXPECT_STREQ("\xE8\xB6\x85\xE6\x97\xB6", CW2A(L"超时", CP_UTF8));

    // A character code page 936 lacks becomes the default char, as
    // WideCharToMultiByte makes it; valid neighbours are kept.
    EXPECT_STREQ("\xCE\xC2?A", CW2A(L"温\x0E01" L"A", 936));
    // Asks Windows directly whether 936 lacks this character, which confirms that the ? above is a
    // substitute.
    BOOL usedDefault = FALSE;
    char probe[8] = {};
    WideCharToMultiByte(936, 0, L"\x0E01", 1, probe, sizeof probe, nullptr, &usedDefault);
    EXPECT_TRUE(usedDefault);

    // Null stays null, whereas an empty string converts to an empty string.
    EXPECT_EQ(nullptr, static_cast<LPCSTR>(CW2A(nullptr)));
    EXPECT_EQ(nullptr, static_cast<LPCWSTR>(CA2W(nullptr)));
    EXPECT_STREQ(L"", CA2W(""));
    EXPECT_STREQ(L"直通", CW2T(L"直通"));
}

TEST(StringEdit, SearchAndExtract)
{
    // The dots are at indexes 3, 7 and 9; the searches below rely on these positions.
    CString s(L"192.168.1.100");
    EXPECT_EQ(13, s.GetLength());
    EXPECT_EQ(3, s.Find(L'.'));
    // The search starts at index 4, just past the first dot, and the result still counts from the
    // start of the string.
    EXPECT_EQ(7, s.Find(L'.', 4));
    EXPECT_EQ(-1, s.Find(L'.', 20));
    EXPECT_EQ(4, s.Find(L"168"));
    EXPECT_EQ(-1, s.Find(L"168", 5));
    EXPECT_EQ(9, s.ReverseFind(L'.'));
    EXPECT_STREQ(L"192", s.Left(3));
    EXPECT_STREQ(L"168.1", s.Mid(4, 5));
    EXPECT_STREQ(L"1.100", s.Mid(8));
    EXPECT_STREQ(L"100", s.Right(3));
    // Out-of-range counts are clamped, never undefined.
    EXPECT_STREQ(L"", s.Left(-1));
    EXPECT_STREQ(s, s.Left(100));
    EXPECT_STREQ(L"", s.Mid(50, 2));
    // The negative start is moved to 0 while the count stays 3, so the result is 192 and not just
    // its first character.
    EXPECT_STREQ(L"192", s.Mid(-2, 3));
    EXPECT_STREQ(s, s.Right(99));
    EXPECT_EQ(L'1', s[0]);
    // Reading past the end gives the terminator.
    EXPECT_EQ(L'\0', s.GetAt(99));
}

TEST(StringEdit, ModifyCaseTrimReplace)
{
    CString s(L"  Wall 拼接 01\t\r\n");
    // Without an argument, Trim removes spaces, tabs and line ends at both ends and leaves the
    // inner spaces alone.
    s.Trim();
    EXPECT_STREQ(L"Wall 拼接 01", s);
    s.MakeUpper();
    EXPECT_STREQ(L"WALL 拼接 01", s);
    s.MakeLower();
    EXPECT_STREQ(L"wall 拼接 01", s);
    // Replace and Remove return how many places they changed.
    EXPECT_EQ(2, s.Replace(L' ', L'_'));
    EXPECT_STREQ(L"wall_拼接_01", s);
    EXPECT_EQ(1, s.Replace(L"拼接", L"splice"));
    EXPECT_STREQ(L"wall_splice_01", s);
    EXPECT_EQ(3, s.Replace(L"l", L"ll"));  // the inserted text is not searched again
    EXPECT_STREQ(L"wallll_spllice_01", s);
    EXPECT_EQ(2, s.Remove(L'_'));
    EXPECT_STREQ(L"wallllspllice01", s);
    // An empty search text matches nothing, so the string stays as it is.
    EXPECT_EQ(0, s.Replace(L"", L"x"));

    CString t(L"xxabcxx");
    // The trim functions edit the string they are called on, so each check works on a copy and t
    // stays whole for the steps below.
    EXPECT_STREQ(L"abcxx", CString(t).TrimLeft(L'x'));
    EXPECT_STREQ(L"xxabc", CString(t).TrimRight(L"x"));
    // The argument is a set of characters, not a word: x, a and c are stripped from both ends
    // until b stops it.
    EXPECT_STREQ(L"b", CString(t).Trim(L"xac"));
    // Delete and Insert return the new length: 7 - 2 = 5, then 5 + 1 = 6.
    EXPECT_EQ(5, t.Delete(0, 2));
    EXPECT_EQ(6, t.Insert(0, L'['));
    EXPECT_STREQ(L"[abcxx", t);
}

TEST(StringEdit, CompareAndConcatenate)
{
    CString a(L"abc"), b(L"ABD");
    EXPECT_LT(a.Compare(L"abd"), 0);
    EXPECT_EQ(0, a.CompareNoCase(L"ABC"));
    // With case ignored, the third letter decides: c comes before d.
    EXPECT_LT(a.CompareNoCase(b), 0);
    EXPECT_TRUE(a == L"abc");
    EXPECT_TRUE(L"abc" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b < a);  // ordinal: 'A' < 'a'
    // The + operators build new strings, so a is still abc when it is appended to c below.
    EXPECT_STREQ(L"abc-ABD!", a + L"-" + b + L'!');
    CString c;
    EXPECT_TRUE(c.IsEmpty());
    c += a;
    c += L'.';
    c += L"x";
    EXPECT_STREQ(L"abc.x", c);
    c.Empty();
    EXPECT_EQ(0, c.GetLength());
}

TEST(StringEdit, TokenizeWalksTheFields)
{
    CString reply(L",RCOD,1,,22,333");
    std::vector<std::wstring> tokens;
    int pos = 0;
    // pos becomes -1 only on the call after the last field, so 333 is still stored. The leading
    // comma and the doubled one give no empty tokens: six pieces between commas, four tokens.
    for (CString token = reply.Tokenize(L",", pos); pos != -1; token = reply.Tokenize(L",", pos))
        tokens.push_back(token.GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"RCOD", L"1", L"22", L"333"}), tokens);

    // Index 0 is the comma and 1 the R, so the walk starts at the C; with no delimiters the commas
    // no longer split the text.
    pos = 2;
    EXPECT_STREQ(L"COD,1", reply.Tokenize(L"", pos).Left(5));
    EXPECT_EQ(-1, pos);  // an empty delimiter set ends the walk
}

TEST(StringBuffer, GetBufferAndReleaseBuffer)
{
    CString s;
    wchar_t* buffer = s.GetBuffer(MAX_PATH);
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // Without an argument the length is found from the terminator, which GetModuleFileNameW has
    // written; this has to come before the string is used again.
    s.ReleaseBuffer();
    EXPECT_EQ(static_cast<int>(n), s.GetLength());
    EXPECT_NE(-1, s.Find(L".exe"));

    CString t(L"abcdef");
    wchar_t* p = t.GetBuffer();
    // The terminator written at index 2 makes ReleaseBuffer cut abcdef to ab.
    p[2] = L'\0';
    t.ReleaseBuffer();
    EXPECT_STREQ(L"ab", t);
    // The first two characters, ab, are kept; the two new places are filled in before the release.
    p = t.GetBufferSetLength(4);
    p[2] = L'y';
    p[3] = L'z';
    // With the length given, no terminator has to be written first.
    t.ReleaseBuffer(4);
    EXPECT_STREQ(L"abyz", t);
    t.GetBuffer(10);
    // Asking for a larger buffer keeps the text, and the length of 3 then drops the z.
    t.ReleaseBuffer(3);
    EXPECT_STREQ(L"aby", t);
}

TEST(StringThreads, CopiesAreIndependentAcrossThreads)
{
    CString shared(L"来源");
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector does
    // not move its storage.
    std::vector<CString> results(8);
    for (int i = 0; i < 8; ++i) {
        // i is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, i] {
            for (int k = 0; k < 2000; ++k) {
                // All threads only read shared; the text is appended to the copy, so neither
                // shared nor the other copies may change.
                CString copy = shared;
                copy.AppendFormat(L"%d", i);
                results[i] = copy;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CString(L"来源") + CString(std::to_wstring(i).c_str()), results[i]);
    EXPECT_STREQ(L"来源", shared);
}

}  // namespace
