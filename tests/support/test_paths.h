// Per-test folders: tests run in parallel processes, so each writes only
// below a folder named after itself.
#pragma once

#include <string>

namespace testsupport {

// A fresh, empty folder for the running test ("<build>/testtmp/<suite>.<test>"),
// as a Windows path with a trailing backslash.
std::wstring FreshTestFolder();

// A loopback address of the test's own (127.0.x.y), stable for one test name,
// so servers of parallel tests never collide on a port.
std::string OwnLoopbackAddress();

// From now on ORVANTA_TEST_NAME holds the running test ("Suite.Case"; empty
// between tests), for code that labels its output by the test without
// knowing GoogleTest (the emulator's frame log files); programs a test
// starts inherit it. The test programs' start calls it.
void NameRunningTestsInEnvironment();

} // namespace testsupport
