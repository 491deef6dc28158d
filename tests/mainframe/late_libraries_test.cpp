// The system libraries that only later commands need (video drawing, the
// common dialogs, address probes, menu sounds) are not loaded while a
// program linked with the whole application starts; each loads when its
// first call comes.
#include <windows.h>

#include <gtest/gtest.h>

#include "media/RtspPlayer.h"

namespace {

// Runs first in its program, before anything has called into them.
TEST(LateLibraries, NoneLoadedAtStartTheFirstCallLoadsIt)
{
    for (const wchar_t* library : {L"d2d1.dll", L"comdlg32.dll", L"iphlpapi.dll", L"winmm.dll"})
        EXPECT_EQ(::GetModuleHandleW(library), nullptr) << "loaded at start: " << testing::PrintToString(library);
    ASSERT_TRUE(CreateD2DFactory());
    EXPECT_NE(::GetModuleHandleW(L"d2d1.dll"), nullptr);
}

} // namespace
