// soap_markup_guard_test.cpp: the per-element count of a web-service
// request's attributes and namespace declarations, fed whole and byte by
// byte (a request arrives in pieces of any size).
#include "external/SoapMarkupGuard.h"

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

} // namespace
} // namespace soapservice
