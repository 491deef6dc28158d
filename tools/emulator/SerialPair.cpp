// SerialPair.cpp: socat pty pairs mapped as COM ports. A Windows process
// under Wine can start a Unix program with CreateProcess (it gets no process
// handle back), so the set-up and the clean-up are small shell scripts whose
// progress is read back from files.
#include "tools/emulator/SerialPair.h"

#include <windows.h>

#include "platform/core/Wine.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace emulator {

namespace {

// The Windows path of a Unix path (Wine maps "/" to Z: by default).
std::wstring DosPath(const std::string& unixPath)
{
    using ToDos = WCHAR* (*)(const char*);
    // Looked up at run time, since this export belongs to Wine's kernel32. When it is absent or
    // returns null, the Z: mapping below is used.
    auto toDos = reinterpret_cast<ToDos>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (toDos) {
        if (WCHAR* path = toDos(unixPath.c_str())) {
            std::wstring result(path);
            // The returned path lies on the process heap and is the caller's to free, so it is
            // copied into the result first.
            HeapFree(GetProcessHeap(), 0, path);
            return result;
        }
    }
    // "/tmp/a" becomes "Z:\tmp\a". Bytes are widened one by one, which suits ASCII paths only.
    std::wstring path = L"Z:";
    for (char c : unixPath)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

// A file that cannot be opened reads as "", the same as an empty one; WaitForFile relies on this
// while the script has not written yet.
std::string ReadText(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts "/bin/sh script" and returns at once.
bool RunShell(const std::string& script)
{
    // The argument is a script path followed by its arguments. Nothing is quoted, so none of them
    // may contain a space.
    std::wstring command = L"/bin/sh ";
    for (char c : script)
        command += static_cast<wchar_t>(c);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to its command line, hence the mutable buffer. Success means only
    // that the shell was started, not that the script worked.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    return true;
}

// Waits until the file exists and is not empty; its text, or "" on time-out.
std::string WaitForFile(const std::wstring& path, int timeoutMs)
{
    // Only the sleeps are counted, so the real wait is somewhat longer than timeoutMs.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        std::string text = ReadText(path);
        if (!text.empty())
            return text;
        Sleep(20);
    }
    return {};
}

// $1 is the pair's folder. Waiting for the ptys takes about 5 s at most (250 rounds of 0.02 s),
// within the constructor's 10 s. If com10 is taken, the links become com11 and com12 and the
// status reads "ok 11 12". That line arrives by rename, so a reader never sees half of it.
const char kSetUp[] = R"SH(d="$1"
command -v socat >/dev/null 2>&1 || { echo "nosocat" > "$d/status"; exit 0; }
socat pty,raw,echo=0,link="$d/ttyA" pty,raw,echo=0,link="$d/ttyB" > "$d/socat.log" 2>&1 &
echo $! > "$d/socat.pid"
i=0
while [ ! -e "$d/ttyA" ] || [ ! -e "$d/ttyB" ]; do
    sleep 0.02; i=$((i + 1))
    [ $i -gt 250 ] && { echo "noptys" > "$d/status"; exit 0; }
done
dev="${WINEPREFIX:-$HOME/.wine}/dosdevices"
# Mappings left behind by pairs whose folder is gone are free again.
for link in "$dev"/com*; do
    target=$(readlink "$link" 2>/dev/null) || continue
    case "$target" in /tmp/orvanta-serial-*) [ -e "$target" ] || rm -f "$link" ;; esac
done
# "ln -s" fails on a name that exists, so parallel pairs never share one.
a=0; b=0; n=10
while [ $n -le 250 ]; do
    if [ $a -eq 0 ]; then
        ln -s "$d/ttyA" "$dev/com$n" 2>/dev/null && a=$n
    elif ln -s "$d/ttyB" "$dev/com$n" 2>/dev/null; then
        b=$n; break
    fi
    n=$((n + 1))
done
if [ $b -eq 0 ]; then [ $a -ne 0 ] && rm -f "$dev/com$a"; echo "nocom" > "$d/status"; exit 0; fi
echo "ok $a $b" > "$d/status.tmp" && mv "$d/status.tmp" "$d/status"
)SH";

// A COM number of 0 means there is no link to remove. The folder goes last, because socat.pid is
// read from it and its disappearance tells the destructor that the clean-up is done.
const char kTearDown[] = R"SH(d="$1"; a="$2"; b="$3"
dev="${WINEPREFIX:-$HOME/.wine}/dosdevices"
[ -f "$d/socat.pid" ] && kill "$(cat "$d/socat.pid")" 2>/dev/null
[ "$a" != 0 ] && rm -f "$dev/com$a"
[ "$b" != 0 ] && rm -f "$dev/com$b"
rm -rf "$d"
)SH";

} // namespace

SerialPair::SerialPair()
{
    if (!RunningUnderWine()) {
        m_error = "a serial pair needs Wine (socat ptys mapped as COM ports)";
        return;
    }
    static std::atomic<int> counter{0};
    // The counter separates pairs of one process, the tick count a reused process id. The prefix
    // must match the pattern by which kSetUp recognises stale links.
    m_unixFolder = "/tmp/orvanta-serial-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++counter) + "-" + std::to_string(GetTickCount());
    std::wstring folder = DosPath(m_unixFolder);
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        m_error = "cannot create " + m_unixFolder;
        return;
    }
    std::string script = m_unixFolder + "/setup.sh";
    // The temporary stream closes at the end of the statement, so the script is complete before
    // the shell starts. Binary mode keeps the line ends as LF, which sh needs.
    std::ofstream(std::filesystem::path(DosPath(script)), std::ios::binary) << kSetUp;
    std::ofstream(std::filesystem::path(DosPath(m_unixFolder + "/teardown.sh")), std::ios::binary) << kTearDown;
    if (!RunShell(script + " " + m_unixFolder)) {
        m_error = "cannot start /bin/sh";
        return;
    }
    std::istringstream status(WaitForFile(DosPath(m_unixFolder + "/status"), 10000));
    std::string word;
    status >> word;
    if (word == "ok" && status >> m_comA >> m_comB) {
        m_ready = true;
        return;
    }
    // A partly read status must not leave a number behind, as teardown would remove that link.
    m_comA = m_comB = 0;
    m_error = word == "nosocat" ? "socat is not installed (apt-get install socat)"
              : word == "noptys" ? "socat made no pty pair: " + ReadText(DosPath(m_unixFolder + "/socat.log"))
              : word == "nocom"  ? "no free COM number in the Wine prefix"
                                 : "the serial pair set-up did not finish";
}

SerialPair::~SerialPair()
{
    if (m_unixFolder.empty())
        return;
    std::wstring folder = DosPath(m_unixFolder);
    RunShell(m_unixFolder + "/teardown.sh " + m_unixFolder + " " + std::to_string(m_comA) + " " +
             std::to_string(m_comB));
    // RunShell does not wait for the script, so the folder is polled for up to about 3 s.
    for (int waited = 0; waited < 3000 && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 20)
        Sleep(20);
}

} // namespace emulator
