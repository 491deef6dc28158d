// BatchFileGrammar.h: the lines of a batch command file — device commands,
// "delay" pauses and the "loop" count — and the numbers the batch runner
// reads from them. No Windows header: the rules are table-tested natively.
#pragma once

#include <string>
#include <vector>

namespace batchfile {

// A decimal read as the wide-text-to-integer conversion reads it: leading
// white space and one sign, reading stops at the first other character, no
// digits give 0; values beyond the int range are held at its ends.
int ReadDecimal(const std::wstring& text);

// The text after the line's first "(" up to its first ")"; from the start
// when there is no "("; empty when that ")" does not follow the "(".
std::wstring ArgumentText(const std::wstring& line);

// Applies one line of a batch file: a command ("<" through ">", upper-cased;
// empty when no ">" follows the "<") or a "delay..." entry is appended to
// "commands"; a "loop" line sets "loopCount". Everything from "//" on is a
// comment; keywords are recognised in any case, anywhere on the line.
void ReadLine(const std::wstring& line, std::vector<std::wstring>& commands, int& loopCount);

// True for an entry made by a "delay" line.
bool IsDelayEntry(const std::wstring& entry);
// The pause of a delay entry in milliseconds: every "delay" removed, the
// rest read as a decimal. A negative value is no pause at all (0).
int DelayMilliseconds(const std::wstring& entry);

// Passes a counted run makes for a loop count: n + 1 for n >= 0, none below
// -1. -1 (endless) answers kEndless.
constexpr int kEndless = -1;
int PassCount(int loopCount);

} // namespace batchfile
