// PlanRules.h: the decision rules of the system plans that need no window —
// splitting texts, reading numbers and clock texts, polling intervals, hot-key
// modifiers, command targets, byte commands and the time-of-day window. No
// Windows header: tested natively too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "external/PlanTargets.h"

// Splits "text" at every "separator": the part before each separator is one
// piece, the rest after the last one is the final piece (also when empty).
// "pieces" is emptied first; returns the number of pieces.
int SplitString(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& pieces);

namespace plans {

// A decimal number as the plan attributes and the delay column hold it:
// leading white space and one sign allowed, reading stops at the first other
// character; no digits give 0. Saturates at the int range.
int ParseDecimal(const std::wstring& text);

// Hours, minutes and seconds of a time attribute ("timepoll", "timecall"):
// false unless the text splits at ":" into exactly three pieces.
struct ClockText {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
bool ParseClockText(const std::wstring& text, ClockText& clock);

// The polling interval of a plan: (h x 3600 + m x 60 + s) x 1000 + 1 ms,
// computed in 64 bits and clamped to what a window timer takes (1 ms to
// 0x7FFFFFFF ms), so a negative or huge entry never wraps.
uint32_t PollIntervalMs(const ClockText& clock);

// The system hot-key modifiers (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4) of the
// hot-key control's modifier byte (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2,
// HOTKEYF_ALT 4, HOTKEYF_EXT 8, which has no counterpart).
unsigned HotKeyModifiers(unsigned hotKeyFlags);

// Where a plan command goes: Target, ClassifyTarget and the target texts
// are external/PlanTargets.h (the device dialog refuses the same names).

// A byte command for an external device: the text split at every single
// space, each piece read as a base-16 number in the manner of strtol
// (leading white space, a sign, "0x"), its low 8 bits one byte; an empty
// piece is the byte 0. False (bytes emptied) when any piece has characters
// left over after its number.
bool ParseByteCommand(const std::wstring& text, std::vector<unsigned char>& bytes);

// The time-of-day check. Local times are counted in whole seconds on one
// running scale (seconds since some fixed day); each clock tick covers the
// seconds in (from, to]. The first tick covers only its own second; a tick
// in the same second as the last, or earlier (the clock was set back),
// covers nothing; a tick long after the last covers at most the last
// "maxCatchUp" seconds, so a late or doubled tick neither misses nor repeats
// a call.
struct ClockWindow {
    int64_t from = 0;  // exclusive
    int64_t to = 0;    // inclusive
    bool Empty() const { return to <= from; }
};
inline constexpr int64_t kNoClockCheck = INT64_MIN;
inline constexpr int64_t kMaxClockCatchUp = 60;
ClockWindow NextClockWindow(int64_t lastCheck, int64_t now, int64_t maxCatchUp = kMaxClockCatchUp);
// True when some second of the window falls on "secondOfDay" (0..86399) of
// its day; midnight is crossed naturally.
bool TimeOfDayDue(int secondOfDay, const ClockWindow& window);

} // namespace plans
