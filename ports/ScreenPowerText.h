// ScreenPowerText.h: the texts of screen power control without Windows — the
// hexadecimal command conversion, the stored command lists ("turnOnOrder.DAT",
// "turnOffOrder.DAT": UTF-16LE, no byte-order mark) and the command script
// files the settings dialog imports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of one hexadecimal digit ('0'-'9', 'A'-'F', 'a'-'f'); 16 for any
// other character.
int HexDigitValue(wchar_t ch);

// Converts digit pairs into bytes: blanks between pairs are skipped, a lone
// last digit is dropped and the first pair holding a non-digit ends the
// conversion. Only the low byte of each character counts. Writes at most
// "capacity" bytes (a longer line is cut there) and answers how many.
int HexTextToBytes(std::u16string_view text, uint8_t* out, size_t capacity);

// Every blank (U+0020) removed: the hexadecimal form of a command list.
std::u16string RemoveBlanks(std::u16string_view text);

// The bytes of a command-list file: the text's UTF-16 units, little-endian,
// no byte-order mark, nothing added.
std::string EncodeCommandList(std::u16string_view text);

// The commands of a command-list file, as the line-by-line read of the
// sender sees them: each line without its line feed and carriage returns.
// The read ends at the end of the file or at the first line that is empty
// before its carriage returns are removed (a bare line feed); a blank
// command stored as CR LF is kept as an empty command. A last odd byte is
// ignored.
std::vector<std::u16string> DecodeCommandList(std::string_view bytes);

// What a command script file says.
struct ScreenPowerScript {
    bool hasHeader = false;
    int power = -1;               // 0 power on ("4001"), 1 power off ("4002"), -1 none
    bool hex = false;             // "HEX" on the settings line
    std::optional<int> interval;  // "delay(ms)" on the settings line
    std::string commandText;      // each command followed by CR LF
};

// The header marker of line 1.
inline constexpr std::string_view kScreenPowerScriptMarker = "0044615368691408";

// Reads a script's lines (8-bit text, line ends already removed). "//" starts
// a comment in every line; with the marker in line 1, line 2 holds the
// settings and a line 3 holding "code=" is dropped; every other line is a
// command, empty ones too, except a line that is only a comment (so a
// script of comments gives an empty list). Settings apply only with a
// header.
ScreenPowerScript ParseScreenPowerScript(const std::vector<std::string>& lines);
