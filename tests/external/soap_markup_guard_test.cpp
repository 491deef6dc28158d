// soap_markup_guard_test.cpp: the per-element count of a web-service
// request's attributes and namespace declarations, and where a request ends
// among pipelined ones, fed whole and byte by byte (a request arrives in
// pieces of any size).
#include "external/SoapMarkupGuard.h"
#include "external/SoapMessageExtent.h"

#include <gtest/gtest.h>

#include <string>

namespace soapservice {
namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

const std::string kHeader = "POST / HTTP/1.1\r\nContent-Type: text/xml; charset=utf-8\r\nCookie: " +
                            Repeat("a=b;", 50) + "\r\n\r\n";

bool Accepted(const std::string& message, bool bytewise)
{
    SoapMarkupGuard guard;
    guard.Reset();
    if (!bytewise)
        return guard.Feed(message.data(), message.size());
    bool ok = true;
    for (char c : message)
        ok = guard.Feed(&c, 1);
    return ok;
}

TEST(SoapMarkupGuardTest, CountsEachElementOnItsOwn)
{
    struct Case {
        std::string message;
        bool accepted;
    };
    const std::string envelope =
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:ns=\"http://tempuri.org/ns.xsd\"><SOAP-ENV:Body><ns:moveWindow><left>0</left>";
    const Case cases[] = {
        // The header's "=" are not attributes.
        {kHeader + envelope, true},
        {kHeader + "<e" + Repeat(" a=\"1\"", 32) + ">", true},
        {kHeader + "<e" + Repeat(" a=\"1\"", 33) + ">", false},
        // Spread over many elements, any number.
        {kHeader + Repeat("<e a=\"1\" b=\"2\"/>", 1000), true},
        {kHeader + "<e" + Repeat(" xmlns:n=\"u\"", 16) + ">", true},
        {kHeader + "<e" + Repeat(" xmlns:n=\"u\"", 17) + ">", false},
        // Quotes and ">" in values hide nothing.
        {kHeader + "<e a=\">\"" + Repeat(" b='\"'", 40) + ">", false},
        // No HTTP header: the markup is counted from its first byte.
        {"\r\n<e" + Repeat(" a=\"1\"", 33) + ">", false},
        {"<e" + Repeat(" a=\"1\"", 32) + ">", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 120));
        EXPECT_EQ(c.accepted, Accepted(c.message, false));
        EXPECT_EQ(c.accepted, Accepted(c.message, true));
    }
}

TEST(SoapMarkupGuardTest, ARefusalLastsUntilTheNextMessage)
{
    SoapMarkupGuard guard;
    std::string swollen = kHeader + "<e" + Repeat(" a=\"1\"", 40) + ">";
    EXPECT_FALSE(guard.Feed(swollen.data(), swollen.size()));
    EXPECT_FALSE(guard.Feed("<f/>", 4));
    guard.Reset();
    std::string fine = kHeader + "<f/>";
    EXPECT_TRUE(guard.Feed(fine.data(), fine.size()));
}

// The bytes of one read that belong to the request, fed at once and one by
// one; -1 for "to the end of what arrives".
TEST(SoapMessageExtentTest, ARequestEndsAfterItsAnnouncedBody)
{
    const std::string body = "<e>12345</e>";  // 12 bytes
    const std::string kept = "POST / HTTP/1.1\r\nHost: s\r\nContent-Length: 12\r\n\r\n" + body;
    struct Case {
        const char* what;
        std::string bytes;
        long long own;
    };
    const Case cases[] = {
        {"one request", kept, static_cast<long long>(kept.size())},
        {"three pipelined", kept + kept + kept, static_cast<long long>(kept.size())},
        {"blank lines between requests are the next one's", "\r\n\r\n" + kept + "\r\n" + kept,
         static_cast<long long>(kept.size() + 4)},
        {"any case and blanks", "POST / HTTP/1.1\ncontent-LENGTH:\t  3\n\nabcPOST", 40},
        {"an empty body", "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\nPOST", 38},
        {"chunked runs on", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabcdef", -1},
        {"no length runs on", "POST / HTTP/1.1\r\nHost: s\r\n\r\nabcdef", -1},
        {"a length without digits runs on", "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\nabc", -1},
        {"plain markup runs on", "\r\n<e/><f/>", -1},
        {"a length past any limit", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999999\r\n\r\nabc", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t expected = c.own < 0 ? c.bytes.size() : static_cast<size_t>(c.own);
        SoapMessageExtent whole;
        EXPECT_EQ(expected, whole.Feed(c.bytes.data(), c.bytes.size()));
        SoapMessageExtent bytewise;
        size_t own = 0;
        for (char ch : c.bytes)
            own += bytewise.Feed(&ch, 1);
        EXPECT_EQ(expected, own);
        EXPECT_EQ(c.own >= 0, bytewise.Ended());
    }
    SoapMessageExtent extent;
    EXPECT_EQ(kept.size(), extent.Feed((kept + kept).data(), 2 * kept.size()));
    EXPECT_EQ(0u, extent.Feed(kept.data(), kept.size())) << "nothing more is the ended request's";
    extent.Reset();
    EXPECT_EQ(kept.size(), extent.Feed(kept.data(), kept.size())) << "the next request starts afresh";
}

} // namespace
} // namespace soapservice
