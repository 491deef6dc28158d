// Markup tokenizer: token sequences for tags, attributes, text and entities,
// comments and sections, error texts, and line counting.
#include "toolkit/markup/MarkupParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One token as "kind:text": the tag name for tags, name=value for
// attributes, the value buffer for text, white space, data and errors.
std::vector<std::wstring> Tokenize(const std::wstring& text, int* pLine = nullptr, int* pColumn = nullptr) {
    CKitMarkupParser parser;
    parser.SetInput(text.c_str(), text.c_str() + text.size());
    std::vector<std::wstring> tokens;
    // Caps the loop at 1000 tokens, so a tokenizer that reaches neither the end nor an error fails
    // a comparison instead of hanging the test.
    for (int guard = 0; guard < 1000; ++guard) {
        int token = parser.NextToken();
        std::wstring entry = std::to_wstring(token) + L":";
        switch (token) {
        case CKitMarkupParser::tokenStartTag:
        case CKitMarkupParser::tokenEndTag:
            entry += parser.GetTagName();
            break;
        case CKitMarkupParser::tokenAttribute:
            entry += std::wstring(parser.GetAttributeName()) + L"=" + parser.GetValue();
            break;
        default:
            entry += parser.GetValue();
            break;
        }
        // The end token is not recorded, while an error is kept as the last entry. That is why "<a
        // b" is expected to give just "1:a": the input ends there without an error.
        if (token == CKitMarkupParser::tokenEnd) break;
        tokens.push_back(entry);
        if (token == CKitMarkupParser::tokenError) break;
    }
    // Read after the loop, so line and column tell where the parser stopped.
    if (pLine) *pLine = parser.GetLine();
    if (pColumn) *pColumn = parser.GetColumn();
    return tokens;
}

std::string Show(const std::vector<std::wstring>& tokens) {
    std::string out;
    for (const std::wstring& t : tokens) {
        for (wchar_t ch : t) out += ch < 128 ? static_cast<char>(ch) : '?';
        out += " | ";
    }
    return out;
}

}  // namespace

// The number before the colon is the raw token value: 1 opens a tag, 2 closes it (also for
// "<Run/>"), 3 is an attribute, 4 text, 5 white space, 6 data, -1 an error. An entity starts a new
// text token that also takes in the text after it, so "a&amp;b" gives "a" and "&b". Digits after
// "&#" follow the C prefixes: 0101 is octal for 65, 'A', where decimal 101 would be 'e'. An
// unknown entity such as "&nbsp;" stays as written.
TEST(MarkupParser, TokenTable) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> tokens;
    };
    const Case cases[] = {
        {L"<a>a&amp;b</a>", {L"1:a", L"4:a", L"4:&b", L"2:a"}},
        {L"<a>&#65;&#x41;</a>", {L"1:a", L"4:A", L"4:A", L"2:a"}},
        {L"<a>&#X41;</a>", {L"1:a", L"4:&#X41;", L"2:a"}},
        {L"<a>&nbsp; x</a>", {L"1:a", L"4:&nbsp;", L"5: ", L"4:x", L"2:a"}},
        {L"<a>&#0101;&#0x41;</a>", {L"1:a", L"4:A", L"4:A", L"2:a"}},
        {L"<a>&lt;&gt;&apos;&quot;</a>", {L"1:a", L"4:<", L"4:>", L"4:'", L"4:\"", L"2:a"}},
        {L"<Run/>", {L"1:Run", L"2:Run"}},
        {L"<Run >text", {L"1:Run", L"4:text"}},
        {L"<Run a='x\"y' b = \"p'q\" />", {L"1:Run", L"3:a=x\"y", L"3:b=p'q", L"2:Run"}},
        {L"<Run a=\"&lt;&amp;\"/>", {L"1:Run", L"3:a=<&", L"2:Run"}},
        {L"<!-- note --><a/>", {L"7:", L"6: note ", L"8: note ", L"1:a", L"2:a"}},
        {L"<![CDATA[x<y]]>", {L"9:", L"6:x<y", L"10:x<y"}},
        {L"<?xml version = \"1.0\"?>", {L"11:", L"6:xmlversion=\"1.0\"", L"12:xmlversion=\"1.0\""}},
        {L"<a>\r\n\tb</a >", {L"1:a", L"5:\r\n\t", L"4:b", L"2:a"}},
        // Errors
        {L"<a", {L"-1:Unexpected end of file has occurred."}},
        {L"</a b>", {L"-1:Unexpected token. The expected token is '>'"}},
        {L"<a/ >", {L"1:a", L"-1:Unexpected token. The expected token is '>'"}},
        {L"<a b>", {L"1:a", L"-1:'>' is an unexpected token. The expected token is '='"}},
        {L"<a b<", {L"1:a", L"-1:'<' is an unexpected token. The expected token is '='"}},
        {L"<a b c=\"\">", {L"1:a", L"-1:Unexpected token. The expected token is '='"}},
        {L"<a b=c>", {L"1:a", L"-1:Unexpected token. The expected token is '\"' or '''"}},
        {L"<a b=\"c", {L"1:a", L"-1:Unexpected token. The expected token is '\"' or '''"}},
        {L"<a b", {L"1:a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> tokens = Tokenize(c.text);
        EXPECT_EQ(tokens, c.tokens) << Show(tokens);
    }
}

TEST(MarkupParser, LongNamesKeepFirst127Units) {
    // The 73 units past the limit are dropped without an error, in tag and attribute names alike,
    // and the value after the cut name is still read.
    std::wstring name(200, L'n');
    std::vector<std::wstring> tokens = Tokenize(L"<" + name + L" " + name + L"=\"v\"/>");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], L"1:" + name.substr(0, 127));
    EXPECT_EQ(tokens[1], L"3:" + name.substr(0, 127) + L"=v");
}

TEST(MarkupParser, LongCommentArrivesInChunks) {
    std::wstring body(2500, L'c');
    std::vector<std::wstring> tokens = Tokenize(L"<!--" + body + L"-->");
    ASSERT_EQ(tokens.size(), 5u) << Show(tokens);
    // 2500 units split into 1023 + 1023 + 454. The 2 added here is the "6:" prefix; the first and
    // last entries are the comment's start and end tokens.
    EXPECT_EQ(tokens[1].size(), 2u + 1023u);
    EXPECT_EQ(tokens[2].size(), 2u + 1023u);
    EXPECT_EQ(tokens[3], L"6:" + body.substr(0, 2500 - 2046));
    EXPECT_EQ(tokens[4].substr(0, 2), L"8:");
}

TEST(MarkupParser, ValueBufferGrowsForLongText) {
    // Text is not split the way comment data is: all 5000 units come back in one token.
    std::wstring text(5000, L'x');
    std::vector<std::wstring> tokens = Tokenize(L"<a>" + text + L"</a>");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1], L"4:" + text);
}

TEST(MarkupParser, CarriageReturnLineFeedIsOneLine) {
    struct Case {
        const wchar_t* text;
        int line;
    };
    // The error (an unclosed quote) is met on the third line in each text.
    const Case cases[] = {
        {L"<a>\r\n<b>\r\n<c d=\"", 2},
        {L"<a>\n<b>\n<c d=\"", 2},
        {L"<a>\r<b>\r<c d=\"", 2},
        {L"<a>\n\r<b>\r\n\r\n<c d=\"", 4},
    };
    for (const Case& c : cases) {
        int line = -1, column = -1;
        std::vector<std::wstring> tokens = Tokenize(c.text, &line, &column);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back().substr(0, 3), L"-1:");
        EXPECT_EQ(line, c.line) << Show(tokens);
        // The column restarts at each break and counts the units read since: <c d=" is six.
        EXPECT_EQ(column, 6);
    }
}

TEST(MarkupParser, SkipToRootWantsATagFirst) {
    struct Case {
        const wchar_t* text;
        bool found;
    };
    for (const Case& c : {Case{L"  \r\n<a/>", true}, Case{L"x<a/>", false}, Case{L"   ", false}, Case{L"", false}}) {
        std::wstring text = c.text;
        CKitMarkupParser parser;
        parser.SetInput(text.c_str(), text.c_str() + text.size());
        EXPECT_EQ(parser.SkipToRoot(), c.found);
        // Finding the root must leave its '<' unread, or the next token could not be the start
        // tag.
        if (c.found) {
            EXPECT_EQ(parser.NextToken(), CKitMarkupParser::tokenStartTag);
        }
    }
}

TEST(MarkupParser, ZeroUnitEndsTheInput) {
    // The explicit length of 10 carries the zero into the string; built from the literal alone it
    // would stop after "x". The 'y' and the end tag are then ignored without an error, although
    // <a> is still open.
    std::wstring text(L"<a>x\0y</a>", 10);
    std::vector<std::wstring> tokens = Tokenize(text);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"1:a", L"4:x"}));
}
