// Tests of the process globals: manager singletons made exactly once, the
// current device name and the folders it selects, the program folder.
#include "app/ManagerAccessors.h"
#include "app/ProcessGlobals.h"
#include "tests/app/app_test_environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using apptest::AppTest;

// A manager whose construction takes a while, so that racing first calls overlap.
struct SlowManager {
    // Shared by all instances, so the test can tell how many constructors ran, on whichever
    // thread. It is atomic because a broken guard would let several run at once.
    static inline std::atomic<int> constructed{0};
    int value = 0;
    SlowManager()
    {
        ++constructed;
        Sleep(50);
    }
};

TEST(ManagerSingleton, MadeExactlyOnceWhenFirstAskedFromManyThreads)
{
    static ManagerSingleton<SlowManager> singleton;
    // Starting a thread takes time, so the threads spin on this flag until all eight exist.
    // Without it the first could finish its call before the last began, and nothing would race.
    std::atomic<bool> go{false};
    std::vector<SlowManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            // Each thread writes only its own slot, so the vector needs no lock. The joins below
            // make the slots visible to the checks.
            seen[i] = singleton.Get();
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, SlowManager::constructed.load());
    for (SlowManager* object : seen)
        EXPECT_EQ(seen[0], object);

    // After the shutdown deletes it, a call makes a fresh, empty one.
    singleton.Get()->value = 42;
    // The 42 marks the old object: reading 0 after this call proves that a new one was built, not
    // the old one handed back.
    singleton.Delete();
    EXPECT_EQ(nullptr, singleton.Peek());
    EXPECT_EQ(0, singleton.Get()->value);
    // One construction came from the race, the second from the Get after Delete. Peek added none.
    EXPECT_EQ(2, SlowManager::constructed.load());
    singleton.Delete();
}

class Globals : public AppTest {};

TEST_F(Globals, AccessorsAnswerTheSameObjectUntilDeleted)
{
    EXPECT_EQ(GetGlobalManager(), GetGlobalManager());
    EXPECT_EQ(2052, GetGlobalManager()->m_nLanguageId);
    EXPECT_EQ(2, GetGlobalManager()->m_nMode);
    // Moves the mode off its starting value of 2, so that reading 2 after Delete can only come
    // from a new object.
    GetGlobalManager()->m_nMode = 1;
    g_globalManager.Delete();
    EXPECT_EQ(2, GetGlobalManager()->m_nMode);
    g_globalManager.Delete();

    CLogManager* log = GetLogManager();
    EXPECT_EQ(log, GetLogManager());
    SetCurrentDeviceName(L"1-2-3-4");
    log->FollowCurrentDevice();
    // From here "log" points to a deleted object, so the next check asks the accessor again.
    g_logManager.Delete();
    EXPECT_STREQ(SharedLogPath().c_str(), GetLogManager()->GetFilePath());  // fresh: no device path
}

TEST_F(Globals, DeviceFolderFollowsTheCurrentName)
{
    std::wstring deviceInfo = ConfigFolder() + L"DeviceInfo";
    EXPECT_STREQ(L"", GetCurrentDeviceName());
    EXPECT_STREQ(deviceInfo.c_str(), GetCurrentDeviceFolder());  // no device: the folder itself
    SetCurrentDeviceName(L"192-168-1-200");
    EXPECT_STREQ((deviceInfo + L"\\192-168-1-200").c_str(), GetCurrentDeviceFolder());
    EXPECT_STREQ(ConfigFolder().c_str(), GetConfigFolder());
}

TEST_F(Globals, DeviceNameIsReadWholeWhileAnotherThreadWritesIt)
{
    // The names have 9 and 34 characters, so a read mixing the two, or cutting one short, equals
    // neither.
    const CString first = L"10-1-1-20", second = L"192-168-100-200-with-a-longer-name";
    // Set before the writer starts, so that even the first read finds one of the two names.
    SetCurrentDeviceName(first);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            SetCurrentDeviceName(i % 2 ? first : second);
    });
    for (int i = 0; i < 20000; ++i) {
        // Read once into a local, so both comparisons judge the same value. Two separate reads
        // could straddle a write.
        CString name = GetCurrentDeviceName();
        ASSERT_TRUE(name == first || name == second) << CStringA(name).GetString();
    }
    // Must come before the join: the writer loops until it sees this flag.
    stop = true;
    writer.join();
}

TEST(ExeFolder, IsTheProgramsFolderWithOneBackslash)
{
    WCHAR module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    CGlobalManager manager;
    CString folder = manager.GetExeFolder();
    // Stops the test here on a short result, because the next checks index the last two
    // characters.
    ASSERT_GT(folder.GetLength(), 1);
    EXPECT_EQ(L'\\', folder[folder.GetLength() - 1]);
    EXPECT_NE(L'\\', folder[folder.GetLength() - 2]);
    // For a module at C:\bin\tests.exe the folder must be "C:\bin\", its first 7 characters. The
    // rest, "tests.exe", then has no backslash and contains ".exe".
    EXPECT_EQ(CString(module).Left(folder.GetLength()), folder);
    EXPECT_EQ(-1, CString(module).Mid(folder.GetLength()).Find(L'\\'));
    EXPECT_NE(-1, CString(module).Mid(folder.GetLength()).Find(L".exe"));
}

} // namespace
