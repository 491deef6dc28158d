// unix_program.h: starting a Linux program (python3, curl) from a test that
// runs under Wine — a real peer outside the Windows process. Wine starts a
// Unix executable through CreateProcess but hands back no process handle, so
// the program reports by creating a result file in one step (a rename),
// which the test waits for.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The Unix path of a Windows path ("Z:\work\x" -> "/work/x").
std::string UnixPath(const std::wstring& windowsPath);

// Starts argv (argv[0] a Unix path, e.g. "/usr/bin/python3") and waits until
// resultFile (a Windows path) exists or timeoutMs passed; its bytes, or
// nothing when the program could not start or wrote nothing in time.
std::optional<std::string> RunUnixProgram(const std::vector<std::string>& argv, const std::wstring& resultFile,
                                          DWORD timeoutMs);

} // namespace testsupport
