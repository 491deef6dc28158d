// unix_program.cpp: Linux peers started from tests under Wine.
#include "tests/support/unix_program.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

// One argument by the rules the command line is split with: quoted, with
// backslashes doubled before a quotation mark.
std::string QuoteArgument(const std::string& argument)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::wstring Wide(const std::string& text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    return wide;
}

} // namespace

std::string UnixPath(const std::wstring& windowsPath)
{
    // Wine's own mapping when it offers it; else drive Z: is the root.
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix) {
        if (char* name = toUnix(windowsPath.c_str())) {
            std::string path = name;
            HeapFree(GetProcessHeap(), 0, name);
            return path;
        }
    }
    std::wstring rest = windowsPath.size() > 2 && windowsPath[1] == L':' ? windowsPath.substr(2) : windowsPath;
    std::string path;
    for (wchar_t c : rest)
        path += c == L'\\' ? '/' : static_cast<char>(c);
    return path;
}

std::optional<std::string> RunUnixProgram(const std::vector<std::string>& argv, const std::wstring& resultFile,
                                          DWORD timeoutMs)
{
    DeleteFileW(resultFile.c_str());
    std::string commandLine;
    for (const std::string& argument : argv)
        commandLine += (commandLine.empty() ? "" : " ") + QuoteArgument(argument);
    std::wstring wideLine = Wide(commandLine);
    // The program's standard streams go nowhere: were they the test's, a
    // program that outlives the test would keep CTest waiting on its pipe.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                  &process);
    if (nowhere != INVALID_HANDLE_VALUE)
        CloseHandle(nowhere);
    if (!started)
        return std::nullopt;
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    DWORD start = GetTickCount();
    while (GetFileAttributesW(resultFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > timeoutMs)
            return std::nullopt;
        Sleep(10);
    }
    std::ifstream file(std::filesystem::path(resultFile), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testsupport
