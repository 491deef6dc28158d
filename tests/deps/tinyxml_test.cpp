// TinyXML: parses a small document and prints it back.
#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// Parses a literal document, reads one attribute back as an integer and prints the tree through a
// visitor.
TEST(TinyXml, ParseAndPrint)
{
    TiXmlDocument doc;
    doc.Parse("<tree><plan id=\"3\" name=\"night\"/></tree>");
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* plan = doc.RootElement()->FirstChildElement("plan");
    ASSERT_NE(plan, nullptr);
    int id = 0;
    EXPECT_EQ(plan->QueryIntAttribute("id", &id), TIXML_SUCCESS);
    EXPECT_EQ(id, 3);

    TiXmlPrinter printer;
    // Both are emptied to keep the output on one line; the printer still puts a space before "/>".
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    EXPECT_EQ(printer.Str(), "<tree><plan id=\"3\" name=\"night\" /></tree>");
}

} // namespace
