// Tests of the IP-input stream addresses composed from a stored camera's
// login and by the login prompt.
#include "media/StreamAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(StreamAddress, CameraLoginIsPutIntoEveryScheme)
{
    struct Case {
        const wchar_t *address, *user, *password, *expected;
    } cases[] = {
        {L"rtsp://10.0.0.5/main", L"admin", L"12345", L"rtsp://admin:12345@10.0.0.5/main"},
        {L"rtsp://10.0.0.5/main", L"admin", L"", L"rtsp://admin:@10.0.0.5/main"},
        {L"rtsp://10.0.0.5/main", L"", L"secret", L"rtsp://10.0.0.5/main"},
        {L"http://10.0.0.5/main", L"admin", L"x", L"http://10.0.0.5/main"},
        {L"rtsp://a/rtsp://b", L"u", L"p", L"rtsp://u:p@a/rtsp://u:p@b"},
        {L"", L"u", L"p", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CameraAddressWithLogin(c.address, c.user, c.password)) << c.address;
}

TEST(StreamAddress, LoginPromptComposes)
{
    EXPECT_EQ(L"rtsp://admin:pw@10.0.0.5/main", LoginPromptAddress(L"admin", L"pw", L"10.0.0.5/main"));
    EXPECT_EQ(L"rtsp://admin@10.0.0.5/main", LoginPromptAddress(L"admin", L"", L"10.0.0.5/main"));
    EXPECT_EQ(L"rtsp://@rtsp://10.0.0.5/main", LoginPromptAddress(L"", L"", L"rtsp://10.0.0.5/main"));
}

} // namespace
