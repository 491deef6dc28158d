// StreamAddress.cpp: composing IP-input stream addresses with a login.
#include "media/StreamAddress.h"

std::wstring CameraAddressWithLogin(const std::wstring& address, const std::wstring& user,
                                    const std::wstring& password)
{
    if (user.empty())
        return address;
    const std::wstring scheme = L"rtsp://";
    const std::wstring replacement = scheme + user + L":" + password + L"@";
    std::wstring result;
    size_t from = 0;
    for (size_t at; (at = address.find(scheme, from)) != std::wstring::npos; from = at + scheme.size())
        result += address.substr(from, at - from) + replacement;
    return result + address.substr(from);
}

std::wstring LoginPromptAddress(const std::wstring& user, const std::wstring& password, const std::wstring& address)
{
    if (password.empty())
        return L"rtsp://" + user + L"@" + address;
    return L"rtsp://" + user + L":" + password + L"@" + address;
}
