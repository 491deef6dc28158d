// Tests of the count check of the wide XML archives: every spelling the
// archive library's tag parser reads as a count is checked, and the counts
// of sound files pass. No Windows header (also built natively).
#include "app/XmlArchiveCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list of two items, its count element replaced by "count".
std::string List(const std::string& count)
{
    return "<devs class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n\t" + count +
           "\r\n\t<item_version>0</item_version>\r\n\t<item class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
           "\t\t<name>a</name>\r\n\t</item>\r\n\t<item>\r\n\t\t<name>b</name>\r\n\t</item>\r\n</devs>\r\n";
}

TEST(XmlArchiveCheck, CountsAsTheLibraryReadsThem)
{
    struct Case {
        const char* count;
        bool sane;
    };
    const Case cases[] = {
        {"<count>2</count>", true},
        {"<count>0</count>", true},
        {"<count>+2</count>", true},               // the stream takes a sign
        {"<count>2 </count >", true},              // white space before the end tag's ">"
        {"<count>3</count>", false},               // more than the items that follow
        {"<count>-1</count>", false},              // read as 2^64 - 1
        {"<count >-1</count>", false},             // white space in the start tag
        {"<count\t>8000000</count>", false},
        {"<count\r\n>8000000</count>", false},
        {"<count class_id=\"4\">8000000</count>", false},  // attributes
        {"<size>8000000</count>", false},          // the start tag's name is not compared
        {"<count>8000000</count\t>", false},
        {"<count>18446744073709551617</count>", false},  // wraps past 2^64
        {"<count>-0</count>", false},
        {"<count></count>", false},
        {"<count>2x</count>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sane, ArchiveCountsAreSane(List(c.count))) << c.count;
}

// The archive's UTF-8 reader takes overlong forms, and a four-byte form
// loses its top bits in a 16-bit character: "</\xC1\xA3ount>" once ended
// the count for the parser and not for the check, and "-1" grew the
// program to 21 GB.
TEST(XmlArchiveCheck, EndTagsAreFoundInEverySpellingTheReaderDecodes)
{
    const char* const spellings[] = {
        "</\xC1\xA3ount>",                  // "c" in two bytes
        "</\xE0\x81\xA3ount>",              // three
        "</\xF0\x80\x81\xA3ount>",          // four
        "</\xF0\x90\x81\xA3ount>",          // U+10063, which 16 bits make "c"
        "</\xF8\x80\x80\x81\xA3ount>",      // five
        "</\xFC\x80\x80\x80\x81\xA3ount>",  // six
        "<\xC0\xAF" "count>",               // the "/"
        "</coun\xC1\xB4>",                  // the "t"
        "</count\xC0\xBE",                  // the ">"
    };
    for (const char* end : spellings) {
        EXPECT_FALSE(ArchiveCountsAreSane(List(std::string("<count>-1") + end))) << end;
        EXPECT_FALSE(ArchiveCountsAreSane(List(std::string("<count>8000000") + end))) << end;
        EXPECT_TRUE(ArchiveCountsAreSane(List(std::string("<count>2") + end))) << end;
    }
    // The digits too are what the reader decodes: "-" in two bytes.
    EXPECT_FALSE(ArchiveCountsAreSane(List("<count>\xC0\xAD" "1</count>")));
    // Sound text beyond ASCII (Chinese names) changes nothing.
    EXPECT_TRUE(ArchiveCountsAreSane(List("<count>2</count><name>\xE4\xB8\xAD\xE6\x96\x87</name>")));
    // The reader stops at a byte that starts no sequence, or at one cut off
    // by the end: items after that point are never read, so they do not
    // count for a count before it.
    EXPECT_FALSE(ArchiveCountsAreSane("<count>1</count>\xFF<item></item>"));
    EXPECT_FALSE(ArchiveCountsAreSane("<count>1</count>\x80<item></item>"));
    EXPECT_FALSE(ArchiveCountsAreSane("<count>1</count>\xC1<item></item>"));  // no continuation
    EXPECT_TRUE(ArchiveCountsAreSane("<count>1</count><item></item>\xE4\xB8"));
}

TEST(XmlArchiveCheck, ItemsAreCountedByTheirEndTagsAfterTheCount)
{
    // Only end tags count: "<item_version>" and "</itemx>" are no items.
    EXPECT_FALSE(ArchiveCountsAreSane("<count>1</count><item_version>0</item_version><itemx></itemx>"));
    EXPECT_TRUE(ArchiveCountsAreSane("<count>1</count><x></item >"));
    // Items before the count do not count for it.
    EXPECT_FALSE(ArchiveCountsAreSane("<item></item><count>1</count>"));
    // Nested lists: a count is held against the end tags after it, its
    // list's and those of the lists around it (a bound, not an exact match).
    EXPECT_TRUE(ArchiveCountsAreSane("<count>1</count><item><count>2</count><item></item></item>"));
    EXPECT_FALSE(ArchiveCountsAreSane("<count>1</count><item><count>3</count><item></item></item>"));
    // The cap holds whatever the file holds.
    std::string many = "<count>3</count>";
    for (int i = 0; i < 3; ++i)
        many += "<item></item>";
    EXPECT_TRUE(ArchiveCountsAreSane(many, 3));
    EXPECT_FALSE(ArchiveCountsAreSane(many, 2));
    // No count at all: nothing to refuse.
    EXPECT_TRUE(ArchiveCountsAreSane("<appData><a>1</a></appData>"));
    EXPECT_TRUE(ArchiveCountsAreSane(""));
    EXPECT_FALSE(ArchiveCountsAreSane("5</count>"));  // no start tag before it
}

// Only the archive is read: the library stops at the end tag of its root,
// and a text-mode read of the file at a Ctrl-Z byte. Items after either once
// let a count through that the archive did not back; the library reserved
// room for 100,000 entries before it failed.
TEST(XmlArchiveCheck, ItemsAfterTheEndOfTheArchiveDoNotCount)
{
    const std::string archive = "<boost_serialization signature=\"serialization::archive\">"
                                "<devs><count>2</count><item></item>";
    const std::string after = "<item></item>";
    const char* const ends[] = {"</boost_serialization>", "</boost_serialization \r\n>",
                                "</\xC1\xA2oost_serialization>",  // "b" in two bytes
                                "\x1A", "</devs>\x1A</boost_serialization>"};
    for (const char* end : ends) {
        EXPECT_FALSE(ArchiveCountsAreSane(archive + end + after)) << end;
        EXPECT_TRUE(ArchiveCountsAreSane(archive + after + end + after)) << end;
    }
    // A longer form of Ctrl-Z is a character like any other; an end tag of
    // another name ends nothing.
    EXPECT_TRUE(ArchiveCountsAreSane(archive + "\xC0\x9A" + after));
    EXPECT_TRUE(ArchiveCountsAreSane(archive + "</boost_serializationx>" + after));
}

} // namespace
