// PlanRules.cpp: the window-free rules of the system plans (see PlanRules.h).
#include "scenes/PlanRules.h"

#include <algorithm>
#include <climits>

// Turns the plans' texts into numbers, bytes and times, and decides when a time of day is due.
// Splitting and one strtol-like reader are the base: clock texts are split at colons and read as
// decimals, byte commands are split at spaces and read as hexadecimal. The time-of-day check takes
// two steps: NextClockWindow gives the seconds a tick covers, then TimeOfDayDue tests one second
// of the day against them. Nothing is kept between calls, so the last check time must come from
// the caller.
int SplitString(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& pieces)
{
    pieces.clear();
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return static_cast<int>(pieces.size());
}

namespace plans {

namespace {

bool IsCSpace(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

int HexValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

// strtol over a wide text: the value (saturated at the 32-bit long range, as
// on Windows) and how many characters the number took (0 when none).
long long ParseLong(const std::wstring& text, int base, size_t& used)
{
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // The prefix is skipped only when a hex digit follows. A bare "0x" therefore reads as 0 with
    // one character used, and ParseByteCommand refuses it for the leftover "x".
    if (base == 16 && i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')
        && HexValue(text[i + 2]) >= 0)
        i += 2;
    size_t digitsStart = i;
    long long value = 0;
    for (; i < text.size(); ++i) {
        int digit = HexValue(text[i]);
        if (digit < 0 || digit >= base)
            break;
        // Capping at 2147483648 on every digit keeps the multiplication from overflowing however
        // long the text is. The cap is one above INT32_MAX so that a negative number can still
        // reach INT32_MIN.
        value = std::min<long long>(value * base + digit, static_cast<long long>(INT32_MAX) + 1);
    }
    // Without digits, skipped spaces and a sign do not count as used: "-" gives 0 used, not 1.
    if (i == digitsStart) {
        used = 0;
        return 0;
    }
    used = i;
    if (negative)
        return -std::min<long long>(value, static_cast<long long>(INT32_MAX) + 1);
    return std::min<long long>(value, INT32_MAX);
}

} // namespace

int ParseDecimal(const std::wstring& text)
{
    size_t used = 0;
    return static_cast<int>(ParseLong(text, 10, used));
}

// Only the number of pieces is checked, not their ranges: "25:70:0" passes and "::" gives three
// zeros. On false, "clock" is left as it was.
bool ParseClockText(const std::wstring& text, ClockText& clock)
{
    std::vector<std::wstring> pieces;
    if (SplitString(text, L':', pieces) != 3)
        return false;
    clock.hours = ParseDecimal(pieces[0]);
    clock.minutes = ParseDecimal(pieces[1]);
    clock.seconds = ParseDecimal(pieces[2]);
    return true;
}

// 0:1:30 gives 90001 ms. The added 1 makes 0:0:0 a valid 1 ms interval, and negative totals are
// raised to 1.
uint32_t PollIntervalMs(const ClockText& clock)
{
    int64_t ms = (static_cast<int64_t>(clock.hours) * 3600 + static_cast<int64_t>(clock.minutes) * 60
                  + static_cast<int64_t>(clock.seconds))
                     * 1000
                 + 1;
    return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, 0x7FFFFFFF));
}

unsigned HotKeyModifiers(unsigned hotKeyFlags)
{
    unsigned modifiers = 0;
    if (hotKeyFlags & 1)
        modifiers |= 4;  // HOTKEYF_SHIFT -> MOD_SHIFT
    if (hotKeyFlags & 2)
        modifiers |= 2;  // HOTKEYF_CONTROL -> MOD_CONTROL
    if (hotKeyFlags & 4)
        modifiers |= 1;  // HOTKEYF_ALT -> MOD_ALT
    return modifiers;
}

bool ParseByteCommand(const std::wstring& text, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    std::vector<std::wstring> pieces;
    SplitString(text, L' ', pieces);
    for (const std::wstring& piece : pieces) {
        size_t used = 0;
        long long value = ParseLong(piece, 16, used);
        // strtol leaves its end at the start when it read no number: an
        // empty piece is then fully read, any other text is not.
        if (used != piece.size()) {
            bytes.clear();
            return false;
        }
        // Masking keeps the low byte of larger and negative values: "1FF" and "-1" both give 0xFF.
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    }
    return true;
}

ClockWindow NextClockWindow(int64_t lastCheck, int64_t now, int64_t maxCatchUp)
{
    if (lastCheck == kNoClockCheck)
        return {now - 1, now};
    if (now <= lastCheck)
        return {now, now};
    // With a limit of 60, a last check at 100 and now at 103 covers 101 to 103; now at 500 covers
    // only 441 to 500.
    return {std::max(lastCheck, now - maxCatchUp), now};
}

bool TimeOfDayDue(int secondOfDay, const ClockWindow& window)
{
    if (window.Empty() || secondOfDay < 0 || secondOfDay >= 86400)
        return false;
    int64_t first = window.from + 1;
    int64_t firstOfDay = ((first % 86400) + 86400) % 86400;
    // Counts the seconds from the window's first second to the next occurrence of the wanted one;
    // adding 86400 keeps the remainder from going negative. For the window (86398, 86401] and
    // second 0, first is 86399 and ahead is 1, so 86400 lies inside and the call is due.
    int64_t ahead = ((secondOfDay - firstOfDay) % 86400 + 86400) % 86400;
    return first + ahead <= window.to;
}

} // namespace plans
