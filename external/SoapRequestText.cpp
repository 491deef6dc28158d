// SoapRequestText.cpp: the checks and command texts of the web service.
#include "external/SoapRequestText.h"

#include <cstdarg>
#include <cstdio>

namespace soapservice {

const char* CheckFrameField(const char* text)
{
    if (!text)
        return "is missing";
    if (!*text)
        return "is empty";
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // '"' after a comma announces a counted data block to the device.
        if (c == '<' || c == '>' || c == ',' || c == '"')
            return "holds a character that would change the device command";
        if (c < 0x20 || c == 0x7F)
            return "holds a control character";
    }
    return nullptr;
}

bool IsCoordinate(int value)
{
    return value >= kMinCoordinate && value <= kMaxCoordinate;
}

bool IsLayer(int value)
{
    return value >= kMinLayer && value <= kMaxLayer;
}

bool IsScene(int value)
{
    return value >= kMinScene && value <= kMaxScene;
}

bool IsSceneGroup(int value)
{
    return (value >= 0 && value <= 5) || value == kMatrixSceneGroup;
}

bool FormatCommandText(char (&buffer)[kCommandTextSize], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) {
        buffer[0] = 0;
        return false;
    }
    return true;
}

std::string SignalIdText(int portNumber, int level, int subPortIndex, int subSubPortIndex)
{
    char text[48];
    int port = portNumber & 0xFFFF;
    switch (level) {
    case 0:
        std::snprintf(text, sizeof text, "%d", portNumber);
        break;
    // Counted from 1 in 64 bits: no index overflows the text.
    case 1:
        std::snprintf(text, sizeof text, "%d.%lld", port, subPortIndex + 1LL);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%d.%lld.%lld", port, subPortIndex + 1LL, subSubPortIndex + 1LL);
        break;
    default:
        return std::string();
    }
    return text;
}

} // namespace soapservice
