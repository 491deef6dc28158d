// Entry of every test program: the services the program installs at its
// start (program_services.h), no error boxes (a crash must end the test, not
// wait for a click), fatal failures that end the whole test, the shared
// pointer parked around window tests, the running test's name in the
// environment (test_paths.h), then GoogleTest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/input_driver.h"
#include "tests/support/program_services.h"
#include "tests/support/test_paths.h"

namespace {

// A fatal assertion inside a helper (an emulator that cannot listen, a
// connection that fails) returns only from the helper; the test would go on
// and wait for what can never come. Thrown on the test's own thread, the
// failure ends the test at once. Other threads keep the plain behaviour:
// an exception there would end the program.
class EndTestOnFatalFailure : public testing::EmptyTestEventListener {
public:
    explicit EndTestOnFatalFailure(DWORD testThread) : m_testThread(testThread) {}

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.fatally_failed() && ::GetCurrentThreadId() == m_testThread)
            throw testing::AssertionException(result);
    }

private:
    DWORD m_testThread;
};

} // namespace

int main(int argc, char** argv)
{
    // Before any test makes a window, as the program's own start does.
    testsupport::InstallProgramServices();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EndTestOnFatalFailure(::GetCurrentThreadId()));
    testsupport::NameRunningTestsInEnvironment();
    // Window tests start and leave the shared pointer where no window lies
    // (input_driver.h): a test that moved it leaves none of its moves to the next.
    // (cmake/OrvantaTargets.cmake sets the variable for window tests.)
    const char* park = std::getenv("ORVANTA_PARK_POINTER");
    const bool windows = park && std::strcmp(park, "1") == 0;
    if (windows)
        testsupport::ParkPointer();
    const int result = RUN_ALL_TESTS();
    if (windows)
        testsupport::ParkPointer();
    return result;
}
