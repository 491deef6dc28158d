// ScreenPowerText.cpp: hexadecimal commands, command-list files and command
// scripts of screen power control (no Windows header).
#include "ports/ScreenPowerText.h"

#include <cstdlib>

// Converts between command text and the bytes that are sent or stored, and parses imported
// scripts. HexTextToBytes builds each byte from two HexDigitValue results, where 16 lies outside
// the digit range and so marks a character that is no digit. EncodeCommandList and
// DecodeCommandList are the two directions of the list file format, though decoding also splits
// the text into commands. ParseScreenPowerScript treats the first lines by their position and
// collects the others as CR LF text. The functions share no state.
int HexDigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    return 16;
}

// "A1 0F 7" gives 161 (10 * 16 + 1) and 15, drops the lone 7 and returns 2. A blank is skipped
// only in front of a pair: in "A 1" it is taken as the second digit and ends the conversion with 0
// bytes.
int HexTextToBytes(std::u16string_view text, uint8_t* out, size_t capacity)
{
    size_t count = 0;
    size_t i = 0;
    while (i < text.size() && count < capacity) {
        // With the high byte masked off, U+0141 counts as "A" (0x41).
        wchar_t c = static_cast<wchar_t>(text[i] & 0xFF);
        if (c == L' ') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            break;  // a lone last digit
        int hi = HexDigitValue(c);
        int lo = HexDigitValue(static_cast<wchar_t>(text[i + 1] & 0xFF));
        if (hi == 16 || lo == 16)
            break;
        out[count++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return static_cast<int>(count);
}

std::u16string RemoveBlanks(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (char16_t ch : text)
        if (ch != u' ')
            result.push_back(ch);
    return result;
}

std::string EncodeCommandList(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first: "A" is stored as 41 00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// "A", CR LF, CR LF, "B" gives three commands, the middle one empty. With bare line feeds instead,
// the second one ends the read and only "A" is returned.
std::vector<std::u16string> DecodeCommandList(std::string_view bytes)
{
    std::vector<std::u16string> commands;
    std::u16string line;
    bool any = false;  // the line read so far holds a unit
    auto finishLine = [&]() -> bool {
        if (line.empty())
            return false;  // what the line read gives at the end: the loop stops
        std::u16string command;
        for (char16_t unit : line)
            if (unit != u'\r')
                command.push_back(unit);
        // The emptiness test above saw the line with its carriage returns, so a line of CR alone
        // arrives here and is stored as an empty command.
        commands.push_back(std::move(command));
        line.clear();
        return true;
    };
    // Testing i + 1 leaves out a last odd byte and also copes with empty input, where size() - 1
    // would wrap around.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the uint8_t casts a low byte of 0x80 or more could be sign-extended and
        // overwrite the high byte.
        char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                              (static_cast<uint8_t>(bytes[i + 1]) << 8));
        any = true;
        if (unit == u'\n') {
            if (!finishLine())
                return commands;
            any = false;
            continue;
        }
        line.push_back(unit);
    }
    // The last line counts even without a line feed after it.
    if (any)
        finishLine();
    return commands;
}

namespace {

bool Contains(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// The line up to its first "//".
std::string_view WithoutComment(std::string_view line)
{
    size_t comment = line.find("//");
    return comment == std::string_view::npos ? line : line.substr(0, comment);
}

// A line that holds nothing but a comment (blanks before it at most): no
// command, unlike an empty line, which is an empty command.
bool IsCommentLine(std::string_view line)
{
    size_t comment = line.find("//");
    return comment != std::string_view::npos &&
           line.substr(0, comment).find_first_not_of(" \t") == std::string_view::npos;
}

void ReadSettingsLine(std::string_view line, ScreenPowerScript& script)
{
    // "4001" is tested first and wins if the line holds both numbers.
    if (Contains(line, "4001"))
        script.power = 0;
    else if (Contains(line, "4002"))
        script.power = 1;
    script.hex = Contains(line, "HEX");
    if (Contains(line, "delay")) {
        size_t open = line.find('(');
        size_t close = line.find(')');
        // Without a "(...)" pair the interval stays as it was.
        if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
            std::string number(line.substr(open + 1, close - open - 1));
            // "delay(500)" gives 500; text without a leading number gives 0, which still counts as
            // a set interval.
            script.interval = std::atoi(number.c_str());
        }
    }
}

} // namespace

ScreenPowerScript ParseScreenPowerScript(const std::vector<std::string>& lines)
{
    ScreenPowerScript script;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Comments go before any test, so a marker or setting behind "//" has no effect.
        std::string_view line = WithoutComment(lines[i]);
        const size_t number = i + 1;
        if (number == 1 && Contains(line, kScreenPowerScriptMarker)) {
            script.hasHeader = true;
            continue;
        }
        if (script.hasHeader && number == 2) {
            ReadSettingsLine(line, script);
            continue;
        }
        if (script.hasHeader && number == 3 && Contains(line, "code="))
            continue;
        // This looks at the original line: once stripped, a comment at the start of a line could
        // not be told from an empty line, which is kept as a command.
        if (IsCommentLine(lines[i]))
            continue;
        script.commandText.append(line);
        script.commandText.append("\r\n");
    }
    return script;
}
