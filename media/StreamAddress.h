// StreamAddress.h: the stream addresses given to an IP input — a stored
// camera's address with its login put in, and the address the login prompt
// composes. No Windows header.
#pragma once

#include <string>

// "rtsp://" becomes "rtsp://user:password@" everywhere in the address when
// a user name is given (the colon stays with an empty password); with no
// user name the address is unchanged.
std::wstring CameraAddressWithLogin(const std::wstring& address, const std::wstring& user,
                                    const std::wstring& password);

// "rtsp://user@address" with an empty password, else
// "rtsp://user:password@address"; the address text is put in unchanged.
std::wstring LoginPromptAddress(const std::wstring& user, const std::wstring& password, const std::wstring& address);
