// Tests of the plan tree file's depth check: the nesting the XML library
// would recurse through, with comments, declarations, self-closing items
// and quoted values that hold ">". No Windows header (also built natively).
#include "scenes/TreeFileDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<Item ID=\"1\" Title=\"a\">";
    for (int i = 0; i < levels; ++i)
        text += "</Item>";
    return text;
}

TEST(TreeFileDepth, MeasuresTheNesting)
{
    struct Case {
        std::string xml;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML><Items/></XML>", 1},
        {"<XML><Items><Item ID=\"1\" Title=\"a\" /><Item ID=\"2\" Title=\"b\"></Item></Items></XML>", 3},
        {"<XML><!-- <a><b><c> --><Items></Items></XML>", 2},
        {"<XML><![CDATA[<a><b><c>]]></XML>", 1},
        {"<!DOCTYPE x><XML Title=\"1 > 0\"><Items></Items></XML>", 2},
        {"<a></a><b><c></c></b>", 2},
        {"</a></a></a><b></b>", 1},  // stray end tags at the top take nothing off
        {Nested(100), 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.depth, XmlElementDepth(c.xml, 1000)) << c.xml;
}

TEST(TreeFileDepth, StopsPastTheLimitAndWhenTheTextIsAmbiguous)
{
    EXPECT_EQ(101, XmlElementDepth(Nested(10000), 100));
    EXPECT_EQ(100, XmlElementDepth(Nested(100), 100));
    // Unclosed nesting counts as deep as it goes.
    EXPECT_EQ(6, XmlElementDepth(std::string(200000, '<').replace(0, 0, "<a><a><a><a><a><a>"), 5));
    // A "<" inside a tag or a quoted value: a parser could read such text
    // more than one way, so it counts as too deep.
    for (const char* ambiguous : {"<a b=\"<c>\"></a>", "<a <b>", "</a <b>", "<a><b c='<'>"})
        EXPECT_EQ(11, XmlElementDepth(ambiguous, 10)) << ambiguous;
    // Cut off inside a tag: the count ends there.
    EXPECT_EQ(2, XmlElementDepth("<a><b c=\"x", 10));
    EXPECT_EQ(3, XmlElementDepth("<XML><Items><Item Tit", 10));
}

} // namespace
