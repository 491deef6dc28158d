// AboutText.cpp: the about box's build text (no Windows header).
#include "mainframe/AboutText.h"

#include <cwchar>

std::wstring FormatBuildText(int year, int month, int day, int hour, int minute, int second)
{
    wchar_t text[64] = {};
    std::swprintf(text, sizeof text / sizeof text[0], L"%ls:%d%02d%02d-%02d:%02d:%02d", L"Build Version", year, month,
                  day, hour, minute, second);
    return text;
}
