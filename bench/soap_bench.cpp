// Benchmark of the web service: "moveWindow" posted by 16 concurrent SOAP
// clients (plain Winsock) against the emulated processor, beside the device
// link's own rate for the same command measured in the same run; and a
// check that no frame on the wire was interleaved with another. The clients
// stay from round to round on their kept-alive connections ("ratio"), and,
// for comparison, open one connection per request ("ratio_new_connections"),
// or run outside Wine (bench/native_soap_clients.py, "ratio_native_clients"):
// under Wine the clients' own socket calls go through the one wineserver the
// service and the link use. BM_SoapKeptAliveClients runs kept-alive clients
// alone, the run to trace for a request's wineserver calls;
// BM_SoapClientsBesideResetters busy clients beside clients that keep
// resetting their connections.
#include <winsock2.h>  // before every other Windows header

#include "app/AppEnvironment.h"
#include "external/SoapServer.h"
#include "link/CommunicateManagerCore.h"
#include "tools/emulator/DeviceDescription.h"
#include "tests/support/unix_program.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <benchmark/benchmark.h>

#include "tests/support/program_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kAddress[] = "127.0.78.1";
const char kMoveText[] = "2A,5,0,0,0,1919,1079";
const std::string kMoveFrame = "<MOVE,2A,5,0,0,0,1919,1079>";
const char* const kNativeClients = ORVANTA_NATIVE_SOAP_CLIENTS;
constexpr int kClients = 16;

std::string MoveRequest(bool keepAlive)
{
    std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:ns=\"http://tempuri.org/ns.xsd\"><SOAP-ENV:Body><ns:moveWindow><left>0</left><top>0</top>"
        "<right>1919</right><bottom>1079</bottom><sourceID>5</sourceID><Winid>2A</Winid></ns:moveWindow>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "POST / HTTP/1.1\r\nHost: bench\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nSOAPAction: \"\"\r\n" + (keepAlive ? "" : "Connection: close\r\n") +
           "\r\n" + body;
}

SOCKET Connect()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(8087);
    peer.sin_addr.s_addr = inet_addr(kAddress);
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

bool Answered(const std::string& answer)
{
    return answer.rfind("HTTP/1.1 200", 0) == 0 && answer.find("<result>0</result>") != std::string::npos;
}

// A client on a kept-alive connection: sends a request, reads its answer
// (as long as its length says), and connects again when the service has
// closed the connection.
class KeptAliveClient {
public:
    ~KeptAliveClient()
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }

    bool Post(const std::string& request)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_socket == INVALID_SOCKET && (m_socket = Connect()) == INVALID_SOCKET)
                return false;
            std::string answer;
            if (send(m_socket, request.data(), static_cast<int>(request.size()), 0) > 0 && ReadAnswer(answer))
                return Answered(answer);
            closesocket(m_socket);  // closed by the service: once more on a new connection
            m_socket = INVALID_SOCKET;
        }
        return false;
    }

private:
    bool ReadAnswer(std::string& answer)
    {
        size_t headEnd;
        while ((headEnd = m_pending.find("\r\n\r\n")) == std::string::npos)
            if (!Receive())
                return false;
        size_t at = m_pending.find("Content-Length: ");
        size_t length = at < headEnd ? std::stoul(m_pending.substr(at + 16)) : 0;
        while (m_pending.size() < headEnd + 4 + length)
            if (!Receive())
                return false;
        answer = m_pending.substr(0, headEnd + 4 + length);
        m_pending.erase(0, headEnd + 4 + length);
        if (answer.find("Connection: close") != std::string::npos) {
            closesocket(m_socket);
            m_socket = INVALID_SOCKET;
        }
        return true;
    }

    bool Receive()
    {
        char buffer[4096];
        int n = recv(m_socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            m_pending.clear();
            return false;
        }
        m_pending.append(buffer, static_cast<size_t>(n));
        return true;
    }

    SOCKET m_socket = INVALID_SOCKET;
    std::string m_pending;
};

// One request on its own connection; true when answered 200 with result 0.
bool PostOnce(const std::string& request)
{
    SOCKET s = Connect();
    if (s == INVALID_SOCKET)
        return false;
    send(s, request.data(), static_cast<int>(request.size()), 0);
    std::string answer;
    char buffer[4096];
    for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    closesocket(s);
    return Answered(answer);
}

emulator::ProcessorEmulator& Device()
{
    static emulator::ProcessorEmulator* device = [] {
        emulator::DeviceState state;
        emulator::PresetDevice("wall2x2-blank", state);
        emulator::DescribeDevice("window A id=2 source=5 rect=0,0,960,540", state);
        auto* d = new emulator::ProcessorEmulator(state);
        d->Listen(kAddress);
        return d;
    }();
    return *device;
}

using Clock = std::chrono::steady_clock;

// Requests answered and seconds spent, summed over the rounds of a phase.
struct Tally {
    long long answered = 0;
    long long failed = 0;
    double seconds = 0;

    double Rate() const { return seconds > 0 ? answered / seconds : 0; }
};

// The link's own rate: the same "MOVE" through CCommunicateManager, one
// exchange after the other, for "duration".
void LinkRound(Clock::duration duration, Tally& tally)
{
    CCommunicateCore* link = GetCommunicateCore();
    Clock::time_point start = Clock::now(), end = start + duration;
    while (Clock::now() < end) {
        char text[8192];
        std::strcpy(text, kMoveText);
        if (link->SendCommandWithText("MOVE", text, 1, 1, CCommunicateCore::kConnectAddress) == 0)
            ++tally.answered;
        else
            ++tally.failed;
    }
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// "clientCount" clients posting for "duration", on kept-alive connections
// or on one connection per request.
void SoapRound(int clientCount, Clock::duration duration, bool keepAlive, Tally& tally)
{
    std::string request = MoveRequest(keepAlive);
    std::atomic<long long> answered{0}, failed{0};
    Clock::time_point start = Clock::now(), end = start + duration;
    std::vector<std::thread> clients;
    for (int i = 0; i < clientCount; ++i)
        clients.emplace_back([&] {
            KeptAliveClient client;
            while (Clock::now() < end) {
                bool ok = keepAlive ? client.Post(request) : PostOnce(request);
                (ok ? answered : failed).fetch_add(1);
            }
        });
    for (std::thread& client : clients)
        client.join();
    tally.answered += answered.load();
    tally.failed += failed.load();
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// Clients that stay between rounds, each on its kept-alive connection,
// as clients of the service do: a round makes no thread and, unless the
// service closed one, no connection (those would count against the service
// in a round of half a second).
class StandingClients {
public:
    explicit StandingClients(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { Serve(); });
    }
    ~StandingClients()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_signal.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Every client posts for "duration"; returns when all are done.
    void Round(Clock::duration duration, Tally& tally)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_answered = m_failed = 0;
        m_busy = static_cast<int>(m_threads.size());
        Clock::time_point start = Clock::now();
        m_end = start + duration;
        ++m_round;
        m_signal.notify_all();
        m_done.wait(lock, [this] { return m_busy == 0; });
        tally.answered += m_answered;
        tally.failed += m_failed;
        tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    void Serve()
    {
        std::string request = MoveRequest(true);
        KeptAliveClient client;
        long long seen = 0;
        for (;;) {
            Clock::time_point end;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_signal.wait(lock, [&] { return m_stop || m_round != seen; });
                if (m_stop)
                    return;
                seen = m_round;
                end = m_end;
            }
            long long answered = 0, failed = 0;
            while (Clock::now() < end)
                ++(client.Post(request) ? answered : failed);
            std::lock_guard<std::mutex> lock(m_lock);
            m_answered += answered;
            m_failed += failed;
            if (--m_busy == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_signal, m_done;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
    long long m_round = 0, m_answered = 0, m_failed = 0;
    int m_busy = 0;
    Clock::time_point m_end;
};

// The same round with "clientCount" native clients (Linux threads of one
// Python process): its own count of requests and of seconds spent; false
// when it did not report.
bool NativeSoapRound(int clientCount, Clock::duration duration, Tally& tally)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring stem = std::wstring(temp) + L"orvanta-soap-clients-" + std::to_wstring(GetCurrentProcessId());
    std::wstring requestFile = stem + L".request", result = stem + L".result";
    {
        std::ofstream file(std::filesystem::path(requestFile), std::ios::binary);
        file << MoveRequest(true);
    }
    DeleteFileW(result.c_str());
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    std::optional<std::string> report = testsupport::RunUnixProgram(
        {"/usr/bin/python3", "-I", kNativeClients, kAddress, "8087", std::to_string(clientCount), std::to_string(ms),
         testsupport::UnixPath(requestFile), testsupport::UnixPath(result)},
        result, static_cast<DWORD>(ms + 20000));
    DeleteFileW(result.c_str());
    DeleteFileW(requestFile.c_str());
    long long answered = 0, failed = 0;
    double seconds = 0;
    if (!report || std::sscanf(report->c_str(), "%lld %lld %lf", &answered, &failed, &seconds) != 3)
        return false;
    tally.answered += answered;
    tally.failed += failed;
    tally.seconds += seconds;
    return true;
}

// Frames that are not the move as sent, plus requests the emulator saw
// arrive before the previous reply had gone out.
int InterleavedFrames()
{
    int bad = static_cast<int>(Device().Violations().size());
    for (const std::string& frame : Device().Requests())
        bad += frame != kMoveFrame;
    return bad;
}

// The emulator, the link connected to it and the service listening; false
// (and the benchmark skipped) otherwise.
bool Ready(benchmark::State& state)
{
    Device();
    CCommunicateCore* link = GetCommunicateCore();
    if (!link->IsConnected() && !link->ConnectNetwork(CString(kAddress), false)) {
        state.SkipWithError("no connection to the emulator");
        return false;
    }
    if (GetSoapServerState() != SoapServerState::Listening) {
        SoapServerSettings settings;
        settings.host = kAddress;
        SetSoapServerSettings(settings);
        StartSoapServer();
        if (!WaitForSoapServer(10000)) {
            state.SkipWithError("the service did not start");
            return false;
        }
    }
    return true;
}

void BM_SoapMoveWindowVersusLink(benchmark::State& state)
{
    if (!Ready(state))
        return;
    // Short rounds, taking turns, so that the machine's load drifts alike
    // for both rates.
    const auto round = std::chrono::milliseconds(500);
    Tally exchanges, soap, newConnections, oneClient, native;
    int interleaved = 0;
    bool nativeRan = true;
    StandingClients clients(kClients);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            LinkRound(round, exchanges);
            Device().ClearLog();
            clients.Round(round, soap);
            interleaved += InterleavedFrames();
            Device().ClearLog();
            SoapRound(kClients, round, false, newConnections);
            interleaved += InterleavedFrames();
            Device().ClearLog();
            nativeRan = NativeSoapRound(kClients, round, native) && nativeRan;
            interleaved += InterleavedFrames();
        }
        SoapRound(1, std::chrono::seconds(2), true, oneClient);  // the latency of one request
    }
    state.counters["link_per_s"] = exchanges.Rate();
    state.counters["soap_per_s"] = soap.Rate();
    state.counters["ratio"] = soap.Rate() / exchanges.Rate();
    state.counters["ratio_new_connections"] = newConnections.Rate() / exchanges.Rate();
    state.counters["one_client_per_s"] = oneClient.Rate();
    if (nativeRan)
        state.counters["ratio_native_clients"] = native.Rate() / exchanges.Rate();
    state.counters["failed"] =
        static_cast<double>(exchanges.failed + soap.failed + newConnections.failed + oneClient.failed + native.failed);
    state.counters["interleaved"] = interleaved;
}
BENCHMARK(BM_SoapMoveWindowVersusLink)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Kept-alive clients alone (state.range(0) of them, 3 s): the cost of a
// request without the rounds around it, and the run to trace when counting
// a request's wineserver calls (wineserver -d1).
void BM_SoapKeptAliveClients(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Tally soap;
    for (auto _ : state)
        SoapRound(static_cast<int>(state.range(0)), std::chrono::seconds(3), true, soap);
    state.counters["soap_per_s"] = soap.Rate();
    state.counters["answered"] = static_cast<double>(soap.answered);
    state.counters["failed"] = static_cast<double>(soap.failed);
    state.counters["interleaved"] = InterleavedFrames();
}
BENCHMARK(BM_SoapKeptAliveClients)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The client's report of a "busy" step ("answered=A refused=R ..."); empty
// when it did not report.
std::string BusyRound(int clients, int seconds, int resetters)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring stem = std::wstring(temp) + L"orvanta-soap-busy-" + std::to_wstring(GetCurrentProcessId());
    std::wstring job = stem + L".job", result = stem + L".result";
    {
        std::ofstream file(std::filesystem::path(job), std::ios::binary);
        file << "busy\t" << clients << "\t" << seconds << "\t" << resetters << "\n";
    }
    DeleteFileW(result.c_str());
    std::optional<std::string> report = testsupport::RunUnixProgram(
        {"/usr/bin/python3", "-I", ORVANTA_SOAP_CLIENT, testsupport::UnixPath(job), testsupport::UnixPath(result),
         kAddress, "8087"},
        result, static_cast<DWORD>(seconds * 1000 + 60000));
    DeleteFileW(result.c_str());
    DeleteFileW(job.c_str());
    if (!report)
        return {};
    size_t tab = report->find('\t', report->find('\t') + 1), line = report->find('\n');
    return tab < line ? report->substr(line + 1, std::atoi(report->c_str() + tab + 1)) : std::string();
}

int AnsweredCount(const std::string& report)
{
    size_t at = report.find("answered=");
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 9);
}

double Median(std::vector<int> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Clients beside resetters: 20 kept-alive SOAP clients (ORVANTA_BENCH_CLIENTS
// another number) posting for 3 s, alone and beside state.range(0)
// processes that open connections and reset them (a zero linger) without a
// pause, in three alternating turns so that the machine's load drifts alike
// for both; the median answers of each and their ratio. Clients and
// resetters run outside Wine, in the test client
// (tests/external/soap_client.py, its "busy" step), whose report of each
// turn is printed: how many connects waited a second or more (their first
// SYN dropped because the listen queue was full) and how many connections
// the resetters made. The service should give the clients beside five
// resetters at least half of what they get alone. bench/soap_resetters.sh
// runs it alone and notes the machine's load.
void BM_SoapClientsBesideResetters(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const int clients = std::getenv("ORVANTA_BENCH_CLIENTS") ? std::atoi(std::getenv("ORVANTA_BENCH_CLIENTS")) : 20;
    const int seconds = 3, resetters = static_cast<int>(state.range(0)), turns = 3;
    std::vector<int> alone, beside;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            const std::string without = BusyRound(clients, seconds, 0), with = BusyRound(clients, seconds, resetters);
            alone.push_back(AnsweredCount(without));
            beside.push_back(AnsweredCount(with));
            std::printf("turn %d: alone %s; beside %d resetters %s\n", turn + 1, without.c_str(), resetters,
                        with.c_str());
            std::fflush(stdout);
        }
    }
    const double a = Median(alone), b = Median(beside);
    state.counters["alone"] = a;
    state.counters["beside"] = b;
    state.counters["ratio"] = a > 0 ? b / a : 0;
    state.counters["interleaved"] = InterleavedFrames();
    Device().ClearLog();
}
BENCHMARK(BM_SoapClientsBesideResetters)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    testsupport::InstallProgramServices();
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    // The communication log goes to a folder of the benchmark's own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    AppEnvironmentOverrides overrides;
    overrides.localAppDataFolder = CString(temp) + L"orvanta-soap-bench";
    SetAppEnvironmentOverrides(overrides);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
