// DeviceEngine.cpp: answering requests, scripted misbehaviour and the frame
// log of the emulated processor.
#include "tools/emulator/DeviceEngine.h"

#include <windows.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace emulator {

namespace {

// Answers request frames with the command table and the device state, bends the answers by queued
// misbehaviour orders and reply pacing, and logs what arrives. Process appends the frame to the
// log, picks an order, runs the handler, shapes and paces the reply and stores it in the log
// entry; only then, with the lock released, does Notify wake waiters and call the observer. State,
// orders, log, violations and numbering share one mutex that is not recursive, so Append relies on
// its caller holding it and Notify on its caller not holding it. If the environment names a
// folder, Append also writes each frame to a text file there.
const char* FrameKindName(LoggedFrame::Kind kind)
{
    switch (kind) {
    case LoggedFrame::Request: return "request";
    case LoggedFrame::Noise: return "noise";
    case LoggedFrame::Broken: return "broken";
    }
    return "?";
}

// The label of the frame log file: the running test, or else the program.
std::string FrameLogLabel()
{
    if (const char* test = std::getenv("ORVANTA_TEST_NAME"); test && *test)
        return test;
    char path[MAX_PATH] = {};
    // A failed call gives length 0, so the name stays empty and the last line falls back to
    // "emulator".
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place is kept, as cutting there would leave nothing; "tool.exe" becomes
    // "tool".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? "emulator" : name;
}

// Every engine of the process gets its own file, the first number 1.
std::FILE* OpenFrameLogFile()
{
    const char* folder = std::getenv("ORVANTA_EMULATOR_FRAME_LOG");
    if (!folder || !*folder)
        return nullptr;
    static std::atomic<int> engines{0};
    const std::string name = FrameLogFileName(FrameLogLabel(), ::GetCurrentProcessId(), ++engines);
    std::string path = folder;
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    // Binary mode keeps the line end a single "\n" instead of "\r\n". A failed open gives null,
    // which the engine treats like no log wanted.
    return std::fopen((path + name).c_str(), "wb");
}

} // namespace

std::string FrameLogLine(const LoggedFrame& frame)
{
    std::string line = std::to_string(frame.millis) + ' ' + TransportName(frame.transport) + ' ' +
                       std::to_string(frame.connection) + ' ' + FrameKindName(frame.kind) + ' ';
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : frame.bytes) {
        // Plain char may be signed; without the cast a byte above 0x7F would be negative, fail the
        // range test and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too (as \x5C), so a received text "\x0A" cannot be mistaken for
        // an escaped line feed.
        if (byte < 0x20 || byte > 0x7E || byte == '\\') {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        } else {
            line += c;
        }
    }
    line += '\n';
    return line;
}

namespace {

// Whether a file name opens a device instead: its part before the first
// dot (trailing spaces aside) is CON, CONIN$, CONOUT$, PRN, AUX, NUL,
// COM1-9 or LPT1-9, in any case ("nul.Case.1.1.frames" is the null device,
// "CONOUT$.x" the console).
bool IsDeviceName(const std::string& name)
{
    std::string base = name.substr(0, name.find('.'));
    // Without this "nul .txt" would pass as harmless: its base is "nul " with the space, "NUL"
    // after trimming and upper-casing.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "CONIN$" || base == "CONOUT$" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    // The length test keeps "COM10" and "COM" out, and guards the read of base[3].
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1'
        && base[3] <= '9';
}

// A file name's part holds at most 255 characters; the label's share.
constexpr size_t kMaxLabelChars = 180;

} // namespace

std::string FrameLogFileName(const std::string& label, unsigned long pid, int instance)
{
    std::string name = label;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            c = '_';
    if (name.size() > kMaxLabelChars) {
        // Cut, with a hash of the whole label so two long labels stay apart.
        uint32_t hash = 2166136261u;
        // Hashes the label as given, not the cleaned name, so long labels that differ only in
        // replaced characters or in the part cut off still get different tails, barring a hash
        // collision.
        for (unsigned char c : label)
            hash = (hash ^ c) * 16777619u;
        char tail[10];
        std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(hash));
        // The tail is "~" and 8 hex digits, 9 characters: 171 of the name plus 9 make exactly 180.
        name = name.substr(0, kMaxLabelChars - 9) + tail;
    }
    // Checked last, on the name as it will be used, because replacing and cutting may change it.
    if (IsDeviceName(name))
        name = '_' + name;
    return name + '.' + std::to_string(pid) + '.' + std::to_string(instance) + ".frames";
}

const char* TransportName(Transport transport)
{
    switch (transport) {
    case Transport::Tcp: return "TCP";
    case Transport::Udp: return "UDP";
    case Transport::Serial: return "serial";
    }
    return "?";
}

DeviceEngine::DeviceEngine(DeviceState initial)
    : m_state(std::move(initial)),
      m_table(CommandTable::Standard()),
      m_start(std::chrono::steady_clock::now()),
      m_frameFile(OpenFrameLogFile())
{
}

DeviceEngine::~DeviceEngine()
{
    if (m_frameFile)
        std::fclose(m_frameFile);
}

// Returns a copy taken under the lock, so later requests do not alter it and changing it does not
// reach the engine; Modify is the way to change the state.
DeviceState DeviceEngine::State() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void DeviceEngine::Misbehave(const std::string& word, Misbehaviour order, int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders.push_back({word, std::move(order), times});
}

void DeviceEngine::ClearMisbehaviour()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders.clear();
}

void DeviceEngine::SetReplyPacing(ReplyPacing pacing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pacing = std::move(pacing);
}

std::vector<LoggedFrame> DeviceEngine::Frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

std::vector<std::string> DeviceEngine::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> requests;
    for (const LoggedFrame& frame : m_log)
        if (frame.kind == LoggedFrame::Request)
            requests.push_back(frame.bytes);
    return requests;
}

std::vector<std::string> DeviceEngine::Requests(Transport transport) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> requests;
    for (const LoggedFrame& frame : m_log)
        if (frame.kind == LoggedFrame::Request && frame.transport == transport)
            requests.push_back(frame.bytes);
    return requests;
}

size_t DeviceEngine::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const LoggedFrame& frame : m_log)
        count += frame.kind == LoggedFrame::Request;
    return count;
}

// Counts the requests logged since the last ClearLog, including those from before the call, so it
// can return at once. Process holds the lock from logging to storing the reply, so a request
// counted here already has its reply in the log.
bool DeviceEngine::WaitForRequests(size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t count = 0;
        for (const LoggedFrame& frame : m_log)
            count += frame.kind == LoggedFrame::Request;
        return count >= n;
    });
}

// The sequence counter, interleave marks and log file are left alone: cleared after frame 5, the
// next frame is still number 6.
void DeviceEngine::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_violations.clear();
}

std::vector<Violation> DeviceEngine::Violations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_violations;
}

void DeviceEngine::SetObserver(std::function<void(const LoggedFrame&)> observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

// The caller must hold the lock. The returned reference points into m_log and holds only until the
// next append or clear, so it must not be used after unlocking.
LoggedFrame& DeviceEngine::Append(LoggedFrame frame)
{
    frame.sequence = ++m_sequence;
    frame.millis = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
                       .count();
    if (frame.kind == LoggedFrame::Request) {
        // RecordInterleave sets this mark and the next request on the same transport and
        // connection takes it, so one intrusion marks one request. Noise and broken frames leave
        // it standing.
        bool& intruded = m_intruded[{frame.transport, frame.connection}];
        frame.interleaved = intruded;
        intruded = false;
    }
    if (m_frameFile) {
        // Written and flushed at once: a test ended by its time-out keeps
        // what had arrived.
        const std::string line = FrameLogLine(frame);
        std::fwrite(line.data(), 1, line.size(), m_frameFile);
        std::fflush(m_frameFile);
    }
    m_log.push_back(std::move(frame));
    return m_log.back();
}

void DeviceEngine::Notify(const LoggedFrame& frame)
{
    std::function<void(const LoggedFrame&)> observer;
    {
        // Only the copy is made under the lock; the observer runs without it and may therefore
        // call the engine's own methods.
        std::lock_guard<std::mutex> lock(m_mutex);
        observer = m_observer;
    }
    m_changed.notify_all();
    if (observer)
        observer(frame);
}

Response DeviceEngine::Process(const RequestFrame& request, Transport transport, int connection)
{
    LoggedFrame copy;
    Response response;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        LoggedFrame entry;
        entry.transport = transport;
        entry.connection = connection;
        entry.kind = LoggedFrame::Request;
        entry.shape = request.shape;
        entry.bytes = request.bytes;
        entry.word = request.word;
        entry.address = request.address.text;
        entry.fields = request.fields;
        LoggedFrame& logged = Append(std::move(entry));

        // The first order in the queue that fits wins, so an earlier "*" order comes before a
        // later one for the exact word. An order with a firstField skips requests whose first
        // field differs or is absent.
        const Misbehaviour* order = nullptr;
        for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
            if (it->word != "*" && it->word != request.word)
                continue;
            const std::string& only = it->misbehaviour.firstField;
            if (!only.empty() && (request.fields.empty() || request.fields[0] != only))
                continue;
            order = &it->misbehaviour;
            break;
        }
        // Copied before the order is used up, since erasing it below leaves the pointer dangling;
        // from then on the pointer is only tested for null.
        Misbehaviour orderCopy = order ? *order : Misbehaviour{};
        for (auto it = m_orders.begin(); order && it != m_orders.end(); ++it) {
            if (&it->misbehaviour != order)
                continue;
            // An order for 2 requests goes from 2 to 1 and stays, then from 1 to 0 and is erased.
            // One that started at 0 or below is never counted down and stays until
            // ClearMisbehaviour.
            if (it->timesLeft > 0 && --it->timesLeft == 0)
                m_orders.erase(it);
            break;
        }

        std::string reply;
        // When the order refuses, no handler runs, so the request leaves the device state
        // unchanged. Raw bytes and frames without a word also get an empty reply.
        if (!order || !orderCopy.Refuses()) {
            if (request.shape == FrameShape::Binary) {
                reply = request.bytes;  // a binary frame is acknowledged by its echo
            } else if (request.shape == FrameShape::Ascii && !request.word.empty()) {
                CommandContext context{m_state, request};
                CommandHandler handler = m_table.Find(request.word);
                // A number no 32-bit field can hold is refused before any
                // handler reads it.
                reply = request.tooLarge ? context.Error(kErrorBadParameter)
                        : handler        ? handler(context)
                                         : context.NotSupported();
            }
        }
        // Pacing comes after shaping, so it cuts up the reply as the order left it.
        response = PaceResponse(ShapeResponse(reply, order ? &orderCopy : nullptr, request.address.text, request.word),
                                m_pacing);
        logged.reply = response.AllBytes();
        copy = logged;
    }
    Notify(copy);
    return response;
}

void DeviceEngine::RecordUnanswered(const ScanEvent& event, Transport transport, int connection)
{
    LoggedFrame copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        LoggedFrame entry;
        entry.transport = transport;
        entry.connection = connection;
        entry.kind = event.kind == ScanEvent::Noise ? LoggedFrame::Noise : LoggedFrame::Broken;
        entry.bytes = event.bytes;
        copy = Append(std::move(entry));
        if (event.kind == ScanEvent::Broken)
            m_violations.push_back({transport, connection, "",
                                    "an unfinished frame was cut off by another: " + event.bytes});
    }
    Notify(copy);
}

// Must come before Process for the intruding request, because Append reads the mark while logging
// it. Nothing is added to the frame log here and nobody is notified.
void DeviceEngine::RecordInterleave(Transport transport, int connection, const std::string& pendingWord,
                                    const std::string& detail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_violations.push_back({transport, connection, pendingWord, detail});
    m_intruded[{transport, connection}] = true;
}

std::string DeviceEngine::Greeting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.GreetingText();
}

// Each transport counts for itself from 1 and numbers are not reused, so TCP 1 and UDP 1 can both
// exist; per-connection data therefore needs the transport in its key.
int DeviceEngine::NewConnectionNumber(Transport transport)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ++m_connections[transport];
}

} // namespace emulator
