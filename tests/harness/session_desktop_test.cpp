// The desktop process belongs to the test session, not to a test: a test
// that started it would hand it its output pipe, and CTest would wait for
// that test after it passed until its time-out (tests/support/session_desktop.cpp).
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct ProcessEntry {
    DWORD parent = 0;
    std::wstring image;
};

std::map<DWORD, ProcessEntry> Processes()
{
    std::map<DWORD, ProcessEntry> all;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return all;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        all[entry.th32ProcessID] = {entry.th32ParentProcessID, entry.szExeFile};
    CloseHandle(snapshot);
    return all;
}

TEST(SessionDesktop, HeldByTheSessionNotStartedByATest)
{
    const auto before = Processes();
    bool keeper = false;
    for (const auto& [pid, entry] : before)
        keeper = keeper || _wcsicmp(entry.image.c_str(), L"session_desktop.exe") == 0;
    EXPECT_TRUE(keeper) << "no desktop keeper runs: scripts/display.sh starts it for a test session";

    HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(desktop, &owner);
    const auto after = Processes();
    auto found = after.find(owner);
    ASSERT_NE(found, after.end()) << "the desktop window's process is not listed";
    EXPECT_NE(found->second.parent, GetCurrentProcessId())
        << "this test started the desktop process, which now holds its output open";
}

} // namespace
