// MarkupSystemColors.h: the platform's current system colours as the markup
// builder reads them (a colour reference 0x00BBGGRR per colour index 0-30).
// The Windows build asks GetSysColor; the native build (tests and fuzzing)
// answers from a fixed table of the classic defaults.
#pragma once

#include <cstdint>

uint32_t MarkupGetSysColor(int nIndex);
