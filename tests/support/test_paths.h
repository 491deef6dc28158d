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

} // namespace testsupport
