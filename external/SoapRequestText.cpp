// SoapRequestText.cpp: the checks and command texts of the web service.
#include "external/SoapRequestText.h"

#include <cstdarg>
#include <cstdio>

namespace soapservice {

const char* CheckFrameField(const char* text)
{
    if (!text)
        return nullptr;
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

char SceneGroupLetter(int group)
{
    // The low byte of 'A' + group, worked out without the signed overflow a
    // group near the int's ends would make.
    return group == kMatrixSceneGroup ? 'N' : static_cast<char>(static_cast<unsigned>('A') + static_cast<unsigned>(group));
}

const char* CheckSceneGroup(int group)
{
    const char letter[2] = {SceneGroupLetter(group), 0};
    // A zero letter would end the text early: the frame would lose its
    // scene's group.
    return letter[0] == 0 ? "holds a control character" : CheckFrameField(letter);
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
