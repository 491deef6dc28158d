// AboutText.h: the about box's build text without Windows — the program
// file's local write time as "Build Version:YYYYMMDD-hh:mm:ss".
#pragma once

#include <string>

// "Build Version:" then the date as year, two-digit month and two-digit day
// without separators, a hyphen, and two-digit hours, minutes and seconds
// separated by colons (every field zero-padded).
std::wstring FormatBuildText(int year, int month, int day, int hour, int minute, int second);
