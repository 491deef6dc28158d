// soap_service_test.cpp: the wall-control web service against a real SOAP
// client and the emulated processor — each operation's device command, the
// requests refused before anything is sent, malformed traffic, idle, busy
// and slow clients, the signal list, the service description and the
// server's life.
#include <winsock2.h>  // before every other Windows header

#include "tests/external/soap_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <set>
#include <thread>

namespace soaptest {
namespace {

using Children = std::vector<std::pair<std::string, std::string>>;

const Children kMove = {{"left", "0"}, {"top", "0"}, {"right", "1919"}, {"bottom", "1079"}, {"sourceID", "5"},
                        {"Winid", "2A"}};
const char kMoveFrame[] = "<MOVE,2A,5,0,0,0,1919,1079>";

Children With(Children children, const std::string& name, const std::string& value)
{
    for (auto& child : children)
        if (child.first == name)
            child.second = value;
    return children;
}

Children Without(Children children, const std::string& name)
{
    children.erase(std::remove_if(children.begin(), children.end(), [&](const auto& c) { return c.first == name; }),
                   children.end());
    return children;
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(SoapServiceTest, EachOperationSendsItsCommandAndAnswersZero)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    StartService();
    // Children in another order, an extra child, and missing numbers.
    std::vector<std::pair<std::string, std::string>> cases = {
        {Call("moveWindow", {{"bottom", "1079"}, {"Winid", "2A"}, {"extra", "1"}, {"right", "1919"},
                             {"sourceID", "5"}, {"top", "0"}, {"left", "0"}}),
         kMoveFrame},
        {Call("MoveWindowLVL", {{"z", "3"}, {"Winid", "2A"}}), "<MOVZ,2A,3>"},
        {Call("openWindow", {{"Winid", "3A"}, {"sourceID", "3.1"}, {"left", "10"}, {"top", "20"}, {"right", "30"},
                             {"bottom", "40"}}),
         "<OPEN,3A,3.1,0,10,20,30,40>"},
        {Call("MoveWindowSignl", {{"Winid", "2A"}, {"signlID", "4"}}), "<MOVS,2A,4>"},
        {Call("MoveWindowLVL", {{"Winid", "3A"}}), "<MOVZ,3A,0>"},
        {Call("moveWindow", {{"Winid", "3A"}, {"sourceID", "2"}, {"right", "99"}}), "<MOVE,3A,2,0,0,0,99,0>"},
        {Call("shutWindow", {{"Winid", "3A"}}), "<SHUT,3A>"},
        {Call("savescene", {{"iSceneID", "5"}, {"wallID", "0"}}), "<SAVE,5A>"},
        {Call("moveWindow", kMove, "call12"), kMoveFrame},
    };
    std::vector<std::string> steps, frames;
    for (const auto& [step, frame] : cases) {
        steps.push_back(step);
        frames.push_back(frame);
    }
    std::vector<Answer> answers = Run(steps);
    ASSERT_EQ(answers.size(), cases.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(200, answers[i].status) << answers[i].body;
        EXPECT_TRUE(Holds(answers[i].body, "Response>")) << answers[i].body;
        EXPECT_TRUE(Holds(answers[i].body, "<result>0</result>")) << answers[i].body;
    }
    EXPECT_EQ(Requests(), frames);
    // The processor took the move as meant.
    emulator::Window moved = m_device->State().walls[0].windows.at(0);
    EXPECT_EQ(1919, moved.right);
    EXPECT_EQ(1079, moved.bottom);
}

TEST_F(SoapServiceTest, SceneCallAnswersAnEmptyWindowList)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    m_device->Modify([](emulator::DeviceState& state) {
        emulator::Scene scene;
        scene.windows = state.walls[0].windows;
        state.scenes[{0, 5}] = scene;
    });
    StartService();
    std::vector<Answer> answers = Run({Call("callscene", {{"iSceneID", "5"}, {"wallID", "0"}}),
                                       Call("callscene", {{"iSceneID", "7"}, {"wallID", "20"}})});
    for (const Answer& answer : answers) {
        EXPECT_EQ(200, answer.status);
        EXPECT_TRUE(Holds(answer.body, "callsceneResponse>")) << answer.body;
        EXPECT_TRUE(std::regex_search(answer.body, std::regex("<buf-out(/>|></buf-out>)"))) << answer.body;
        EXPECT_FALSE(Holds(answer.body, "<item")) << answer.body;
    }
    std::vector<std::string> requests = Requests();
    EXPECT_TRUE(std::find(requests.begin(), requests.end(), "<CALL,5A>") != requests.end());
    EXPECT_TRUE(std::find(requests.begin(), requests.end(), "<CALL,7N>") != requests.end());
}

// On firmware that pages its window lists the "CALL" is one exchange and
// the list read after it others: the answer follows the "CALL" alone. A
// call the processor took is not a fault because the list read failed
// afterwards; a refused call is one, however readable the list.
TEST_F(SoapServiceTest, PagedSceneCallAnswersFromTheCallItself)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540\nfeature 256 2");
    m_device->Modify([](emulator::DeviceState& state) {
        emulator::Scene scene;
        scene.windows = state.walls[0].windows;
        state.scenes[{0, 5}] = scene;
    });
    StartService();
    struct Case {
        const char* what;
        const char* word;  // the exchange that goes wrong
        emulator::Misbehaviour order;
        bool fault;
    } cases[] = {
        {"all answered", "", {}, false},
        {"window count refused", "GWNN", emulator::Misbehaviour().Error(3), false},
        {"window page refused", "GWNM", emulator::Misbehaviour().Error(3), false},
        {"window page of another count", "GWNM", emulator::Misbehaviour().Reply("<GWNM,5A,1,7>"), false},
        {"call refused", "CALL", emulator::Misbehaviour().Error(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_device->ClearLog();
        m_device->ClearMisbehaviour();
        if (*c.word)
            m_device->Misbehave(c.word, c.order);
        Answer answer = RunOne(Call("callscene", {{"iSceneID", "5"}, {"wallID", "0"}}));
        std::vector<std::string> requests = Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ("<CALL,5A>", requests.front() == "<GFNS,256>" ? requests.at(1) : requests.front());
        EXPECT_TRUE(std::find(requests.begin(), requests.end(), "<GWNN,5A>") != requests.end());
        if (c.fault) {
            EXPECT_EQ(500, answer.status) << answer.body;
            EXPECT_TRUE(Holds(answer.body, "the scene could not be called")) << answer.body;
        } else {
            EXPECT_EQ(200, answer.status) << answer.body;
            EXPECT_TRUE(Holds(answer.body, "callsceneResponse>")) << answer.body;
            EXPECT_FALSE(Holds(answer.body, "<item")) << answer.body;
        }
    }
}

TEST_F(SoapServiceTest, RequestsThatWouldChangeTheFrameGetAFaultAndSendNothing)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    StartService();
    struct Case {
        std::string step;
        std::string fault;  // in the fault's text; empty: any fault
    };
    const Case cases[] = {
        {Call("moveWindow", With(kMove, "Winid", "2A><SAVE,1A")), "Winid"},
        {Call("moveWindow", With(kMove, "sourceID", "5,6")), "sourceID"},
        {Call("moveWindow", With(kMove, "sourceID", "\"12")), "sourceID"},
        {Call("moveWindow", With(kMove, "Winid", "2A\r\n")), "Winid"},
        {Call("openWindow", With(kMove, "Winid", "2A\x01")), "Winid"},
        {Call("moveWindow", With(kMove, "top", "2147483648")), ""},
        {Call("moveWindow", With(kMove, "Winid", std::string(9000, '2'))), ""},
        {Call("MoveWindowSignl", {{"Winid", "2A"}, {"signlID", "4>"}}), "signlID"},
        {Call("shutWindow", {{"Winid", "2A\t"}}), "Winid"},
        // Scene groups whose letter would be "<", ">" or ",".
        {Call("savescene", {{"iSceneID", "1"}, {"wallID", "-5"}}), "wallID"},
        {Call("callscene", {{"iSceneID", "1"}, {"wallID", "-3"}}), "wallID"},
        {Call("savescene", {{"iSceneID", "1"}, {"wallID", "235"}}), "wallID"},
        {Call("saveEverything", kMove), ""},
        {Call("shutWindow", {{"Winid", "2A><SAVE,1A"}}, "call12"), "Winid"},
    };
    std::vector<std::string> steps;
    for (const Case& c : cases)
        steps.push_back(c.step);
    steps.push_back(Call("moveWindow", kMove));  // the service goes on serving
    std::vector<Answer> answers = Run(steps);
    ASSERT_EQ(answers.size(), steps.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].step);
        EXPECT_GE(answers[i].status, 400) << answers[i].body;
        EXPECT_TRUE(Holds(answers[i].body, "Fault>")) << answers[i].body;
        EXPECT_TRUE(Holds(answers[i].body, cases[i].fault)) << answers[i].body;
    }
    EXPECT_EQ(200, answers.back().status);
    EXPECT_EQ(Requests(), std::vector<std::string>{kMoveFrame});
}

// Numbers and ids go to the processor as received: negative or large
// coordinates and layers, any scene number, any group whose letter keeps the
// frame whole, empty and missing ids (an empty text). They were refused
// with a fault before.
TEST_F(SoapServiceTest, NumbersAndIdsGoOutAsReceived)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    StartService();
    const std::pair<std::string, std::string> cases[] = {
        {Call("moveWindow", With(With(kMove, "left", "-1"), "top", "-20")), "<MOVE,2A,5,0,-1,-20,1919,1079>"},
        {Call("openWindow", With(kMove, "bottom", "65536")), "<OPEN,2A,5,0,0,0,1919,65536>"},
        {Call("MoveWindowLVL", {{"Winid", "2A"}, {"z", "-1"}}), "<MOVZ,2A,-1>"},
        {Call("MoveWindowLVL", {{"Winid", "2A"}, {"z", "70000"}}), "<MOVZ,2A,70000>"},
        {Call("shutWindow", {{"Winid", ""}}), "<SHUT,>"},
        {Call("shutWindow", {}), "<SHUT,>"},
        {Call("moveWindow", Without(kMove, "sourceID")), "<MOVE,2A,,0,0,0,1919,1079>"},
        {Call("MoveWindowSignl", {{"Winid", "2A"}}), "<MOVS,2A,>"},
        {Call("savescene", {{"iSceneID", "0"}, {"wallID", "0"}}), "<SAVE,0A>"},
        // A group that is neither a wall nor the matrix has no scene id.
        {Call("savescene", {{"iSceneID", "129"}, {"wallID", "6"}}), "<SAVE,>"},
        {Call("savescene", {{"iSceneID", "-2"}, {"wallID", "-1"}}), "<SAVE,>"},
    };
    std::vector<std::string> steps, frames;
    for (const auto& [step, frame] : cases) {
        steps.push_back(step);
        frames.push_back(frame);
    }
    std::vector<Answer> answers = Run(steps);
    ASSERT_EQ(answers.size(), steps.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        EXPECT_EQ(200, answers[i].status) << answers[i].body;
        EXPECT_FALSE(Holds(answers[i].body, "Fault>")) << answers[i].body;
    }
    EXPECT_EQ(Requests(), frames);
    m_device->ClearLog();
    EXPECT_NE(0, RunOne(Call("callscene", {{"iSceneID", "0"}, {"wallID", "0"}})).status);
    std::vector<std::string> requests = Requests();
    EXPECT_TRUE(std::find(requests.begin(), requests.end(), "<CALL,0A>") != requests.end());
}

TEST_F(SoapServiceTest, SoapVersionTwelveFaultsSpeakTwelve)
{
    StartService();
    Answer answer = RunOne(Call("shutWindow", {{"Winid", "2A>"}}, "call12"));
    EXPECT_TRUE(Holds(answer.body, "SOAP-ENV:Code")) << answer.body;
    EXPECT_TRUE(Holds(answer.body, "SOAP-ENV:Reason")) << answer.body;
}

// A command the processor never got is not reported as done: "result" -1,
// or a fault for the scene call, whose answer has no result. With the
// processor gone every request once answered 0 and none reached it.
TEST_F(SoapServiceTest, CommandsThatCouldNotBeSentAreAnsweredAsFailed)
{
    const std::vector<std::string> steps = {
        Call("moveWindow", kMove),
        Call("openWindow", kMove),
        Call("shutWindow", {{"Winid", "2A"}}),
        Call("MoveWindowLVL", {{"Winid", "2A"}, {"z", "3"}}),
        Call("MoveWindowSignl", {{"Winid", "2A"}, {"signlID", "4"}}),
        Call("savescene", {{"iSceneID", "1"}, {"wallID", "0"}}),
        Call("callscene", {{"iSceneID", "1"}, {"wallID", "0"}}),
    };
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "the processor stopped" : "no link");
        if (connected) {
            StartDevice("window A id=2 source=5 rect=0,0,960,540");
            m_device->Stop();
        }
        if (GetSoapServerState() != SoapServerState::Listening)
            StartService();
        std::vector<Answer> answers = Run(steps);
        ASSERT_EQ(steps.size(), answers.size());
        for (size_t i = 0; i + 1 < answers.size(); ++i) {
            SCOPED_TRACE(steps[i]);
            EXPECT_EQ(200, answers[i].status) << answers[i].body;
            EXPECT_TRUE(Holds(answers[i].body, "<result>-1</result>")) << answers[i].body;
        }
        EXPECT_EQ(500, answers.back().status) << answers.back().body;
        EXPECT_TRUE(Holds(answers.back().body, "faultstring")) << answers.back().body;
    }
}

tagBasePort Port(int number, int level, int part = 0, int subPart = 0)
{
    tagBasePort port = {};
    port.portNumber = number;
    port.namingLevel = level;
    port.partIndex = part;
    port.subPartIndex = subPart;
    return port;
}

std::string SignalList(const std::string& body)
{
    std::smatch match;
    if (std::regex_search(body, match, std::regex("<signlList>([^<]*)</signlList>")))
        return match[1];
    return std::regex_search(body, std::regex("<signlList/>")) ? "" : "(none)";
}

TEST_F(SoapServiceTest, SignalListNamesEveryWallInputPort)
{
    StartService();
    CInputManager* inputs = GetInputManager();
    inputs->RemoveAllPorts();
    EXPECT_EQ("", SignalList(RunOne(Call("getSignls", {})).body));

    for (const tagBasePort& port : {Port(1, 0), Port(2, 0), Port(3, 1, 0), Port(3, 1, 1), Port(4, 2, 1, 2)}) {
        tagBasePort copy = port;
        inputs->AddPort(copy);
    }
    EXPECT_EQ("1,2,3.1,3.2,4.2.3", SignalList(RunOne(Call("getSignls", {})).body));

    // Far more than fits in a thousand bytes: every id comes back whole.
    inputs->RemoveAllPorts();
    std::string expected;
    for (int i = 1; i <= 600; ++i) {
        tagBasePort port = Port(1000 + i, 0);
        inputs->AddPort(port);
        expected += (i > 1 ? "," : "") + std::to_string(1000 + i);
    }
    EXPECT_EQ(expected, SignalList(RunOne(Call("getSignls", {})).body));
}

TEST_F(SoapServiceTest, MalformedTrafficLeavesTheServiceAnsweringAndTheWireClean)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    SoapServerSettings settings = Settings();
    settings.ioTimeout = 1;  // requests that promise more bytes than they send end soon
    StartService(settings);
    std::vector<Answer> answers = Run({"fuzz\t1000\t7", Call("moveWindow", kMove)}, 280000);
    ASSERT_EQ(2u, answers.size());
    std::cout << "malformed requests: " << answers[0].body << "\n";
    EXPECT_TRUE(Holds(answers[0].body, "sent=1000 ")) << answers[0].body;
    EXPECT_EQ(200, answers[1].status) << answers[1].body;
    // Whatever got through is one whole frame: a word and its fields, no
    // separator or control character inside a field, no second frame. (The
    // numbers and ids go out as received: moves with any rectangle, layers,
    // scene calls and saves of any number reach the processor.)
    std::vector<std::string> requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(kMoveFrame, requests.back());
    std::regex clean("<[A-Z0-9]{4}(,[^<>,\"\\x00-\\x1f\\x7f]*)*>");
    for (const std::string& frame : requests)
        EXPECT_TRUE(std::regex_match(frame, clean)) << frame;
    EXPECT_TRUE(m_device->Violations().empty());
}

// Connections that hold a place without a request give it up to a new
// client at once. Those holding half of one keep theirs (what a client sent
// is never thrown away), and the new client is refused with "503" at once,
// nothing sent: read and answered while places for refusals are left, and
// answered as it is accepted once those are busy too (it was closed without
// a word then).
TEST_F(SoapServiceTest, HeldConnectionsMakeRoomForANewClient)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.maxConnections = 4;
    settings.maxRefusals = 4;
    StartService(settings);
    for (const char* hold : {"idle\t10", "partial\t6", "partial\t10"}) {
        SCOPED_TRACE(hold);
        const bool partial = Holds(hold, "partial");
        m_device->ClearLog();
        std::vector<Answer> answers = Run({hold, Call("moveWindow", kMove), "elapsed", "release"});
        ASSERT_EQ(4u, answers.size());
        EXPECT_EQ(partial ? 503 : 200, answers[1].status) << answers[1].body;
        EXPECT_LT(std::stoi(answers[2].body), 2000) << "milliseconds to the answer";
        EXPECT_EQ(Requests(), partial ? std::vector<std::string>{} : std::vector<std::string>{kMoveFrame});
    }
    DWORD start = GetTickCount();
    while (ActiveSoapConnections() != 0 && GetTickCount() - start < 5000)
        Sleep(10);
    EXPECT_EQ(0, ActiveSoapConnections());
}

// Ten thousand connections that send nothing, opened at the pace the
// service takes them: a request behind them is answered as soon as one
// without them, measured first in the same run. Before the oldest idle one
// made room, it waited for a held one's idle time (kept long here, so that
// such a wait stands out on a loaded machine too).
TEST_F(SoapServiceTest, TenThousandIdleConnectionsLeaveTheServiceAnswering)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.idleTimeout = 60;
    settings.requestTimeout = 120;
    StartService(settings);
    std::vector<Answer> answers = Run({Call("moveWindow", kMove), "elapsed", "idle\t10000", Call("moveWindow", kMove),
                                       "elapsed", "release"},
                                      280000);
    ASSERT_EQ(6u, answers.size());
    const int alone = std::stoi(answers[1].body), behindIdle = std::stoi(answers[4].body);
    std::cout << "a request answered in " << alone << " ms alone, in " << behindIdle << " ms behind 10,000 idle "
              << "connections (" << answers[2].body << "; " << answers[5].body << ")\n";
    EXPECT_EQ(200, answers[0].status) << answers[0].body;
    EXPECT_EQ("open=10000", answers[2].body);
    EXPECT_EQ(200, answers[3].status) << answers[3].body;
    // Taking the few connections still queued ahead of it may cost a
    // loaded machine some seconds; a held connection's idle time is a
    // minute.
    EXPECT_LT(behindIdle, 10 * alone + settings.idleTimeout * 1000 / 4) << "milliseconds to the answer";
}

// A connection may wait a few seconds for its request and take a bounded
// time over it (a minute per receive, without end for the whole, before).
TEST_F(SoapServiceTest, ConnectionsWithoutARequestOrWithASlowOneAreClosedInTime)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.idleTimeout = 1;
    settings.requestTimeout = 2;
    StartService(settings);
    std::vector<Answer> answers = Run({"idle\t3", "sleep\t2.5", "release", "trickle\t0.1", "elapsed"});
    ASSERT_EQ(5u, answers.size());
    EXPECT_EQ("closed=3", answers[2].body);
    EXPECT_TRUE(Holds(answers[3].body, "sent=")) << answers[3].body;
    int elapsed = std::stoi(answers[4].body);
    EXPECT_GE(elapsed, 1500) << "a request that keeps arriving has its whole deadline";
    EXPECT_LT(elapsed, 4500) << "and no more";
    EXPECT_TRUE(Requests().empty());
}

// More kept-alive clients than places, sending without a pause: every
// request is answered, or refused before anything of it went to the
// processor ("503", or its connection closed before any of it was read, and
// then sent again). Before, a connection whose request had arrived was
// closed to make room: its command went out and its answer was lost, 5,598
// times in 60 s with 200 clients. ORVANTA_SOAP_LOAD="CLIENTS,SECONDS" runs
// that many with the program's own places.
TEST_F(SoapServiceTest, BusyClientsGetAnAnswerForEveryCommandCarriedOut)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    SoapServerSettings settings = Settings();
    int clients = 40, seconds = 5;
    if (const char* load = std::getenv("ORVANTA_SOAP_LOAD")) {
        std::sscanf(load, "%d,%d", &clients, &seconds);
    } else {
        settings.maxConnections = 8;
        settings.maxRefusals = 4;
    }
    StartService(settings);
    std::vector<Answer> answers =
        Run({"busy\t" + std::to_string(clients) + "\t" + std::to_string(seconds)}, (seconds + 60) * 1000);
    ASSERT_EQ(1u, answers.size());
    const std::string& body = answers[0].body;
    std::cout << clients << " clients for " << seconds << " s: " << body << ", frames " << Requests().size() << "\n";
    int answered = -1, refused = -1, closed = -1, other = -1;
    ASSERT_EQ(4, std::sscanf(body.c_str(), "answered=%d refused=%d closed=%d other=%d", &answered, &refused, &closed,
                             &other))
        << body;
    EXPECT_GT(answered, 0);
    EXPECT_GT(refused, 0) << "more clients than places: some are refused";
    EXPECT_EQ(0, other);
    std::vector<std::string> requests = Requests();
    EXPECT_EQ(static_cast<size_t>(answered), requests.size()) << "a command for each answer, and no more";
    EXPECT_EQ(requests, std::vector<std::string>(requests.size(), kMoveFrame));
}

// A client's time for an exchange counts from when the service begins to
// wait for its request: one that waits almost the idle time before it
// trickles its request is refused ("503") at the deadline, not a whole
// request time after its first byte. It was closed without a word.
TEST_F(SoapServiceTest, ASlowClientIsRefusedAtItsExchangesDeadline)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.idleTimeout = 2;
    settings.requestTimeout = 3;
    StartService(settings);
    Answer answer = RunOne("slow\t1.8\t0.2");
    ASSERT_TRUE(Holds(answer.body, "refused=")) << answer.body;
    int elapsed = std::stoi(answer.body.substr(8));
    std::cout << "refused after " << elapsed << " ms\n";
    EXPECT_GE(elapsed, 2800) << "the whole request time";
    EXPECT_LT(elapsed, 3800) << "and no more (4,800 ms before)";
    EXPECT_TRUE(Requests().empty());
}

// A request's deadline counts its wait for the device link: one still
// waiting at its deadline is answered "503" and never carried out, however
// long the link stays busy. It was carried out once the link came free,
// long after its client had given up.
TEST_F(SoapServiceTest, ARequestStillWaitingForTheLinkAtItsDeadlineIsRefusedAndNeverSent)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.requestTimeout = 1;
    StartService(settings);
    std::vector<Answer> answers;
    {
        // Another part of the program holds the link meanwhile.
        CLinkTransaction busy(GetCommunicateCore()->GetLinkLock());
        answers = Run({Call("moveWindow", kMove), "elapsed"});
    }
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(503, answers[0].status) << answers[0].body;
    EXPECT_LT(std::stoi(answers[1].body), 2500) << "milliseconds to the refusal";
    DWORD start = GetTickCount();
    while (ActiveSoapConnections() != 0 && GetTickCount() - start < 5000)
        Sleep(10);
    EXPECT_TRUE(Requests().empty()) << "carried out after its deadline";
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
}

// How many of the requests a "deadlines" step's client gave up on (its
// body's "ids=" list, "f" after a connection's first) reached the processor
// all the same; "first" counts those that were a connection's first.
int LateCommands(const std::string& body, const std::vector<std::string>& requests, int* first = nullptr)
{
    size_t ids = body.find(" ids=");
    if (ids == std::string::npos)
        return -1;
    std::set<std::string> carried;
    for (const std::string& frame : requests)
        carried.insert(frame.substr(6, frame.find(',', 6) - 6));  // "<MOVE,<N>A,..."
    int late = 0;
    if (first)
        *first = 0;
    std::string list = body.substr(ids + 5);
    for (size_t at = 0; at < list.size();) {
        size_t comma = list.find(',', at);
        std::string id = list.substr(at, comma - at);
        const bool isFirst = !id.empty() && id.back() == 'f';
        if (isFirst)
            id.pop_back();
        if (carried.count(id + "A")) {
            ++late;
            if (first)
                *first += isFirst;
        }
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return late;
}

// Many kept-alive clients on a slow processor: the requests take the link
// in turn, and none is carried out after its client gave up on it (more
// than a hundred were in a minute with 1,000 clients, before).
// ORVANTA_SOAP_DEADLINES="CLIENTS,SECONDS" runs that many with the
// program's own settings and a client that waits 30 s.
TEST_F(SoapServiceTest, NoCommandIsCarriedOutAfterItsClientGaveUp)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    int clients = 60, seconds = 5;
    double clientTimeout = 5;
    if (const char* load = std::getenv("ORVANTA_SOAP_DEADLINES")) {
        std::sscanf(load, "%d,%d", &clients, &seconds);
        clientTimeout = 30;
    } else {
        settings.requestTimeout = 1;
        m_device->Misbehave("MOVE", emulator::Misbehaviour().Delay(100), 0);
    }
    StartService(settings);
    Answer answer = Run({"deadlines\t" + std::to_string(clients) + "\t" + std::to_string(seconds) + "\t" +
                         std::to_string(clientTimeout)},
                        (seconds + 120) * 1000)
                        .at(0);
    DWORD start = GetTickCount();
    while (ActiveSoapConnections() != 0 && GetTickCount() - start < 20000)
        Sleep(10);
    const std::string& body = answer.body;
    size_t ids = body.find(" ids=");
    ASSERT_NE(std::string::npos, ids) << body;
    std::vector<std::string> requests = Requests();
    int lateFirst = 0;
    int late = LateCommands(body, requests, &lateFirst);
    std::cout << clients << " clients for " << seconds << " s: " << body.substr(0, ids) << ", frames "
              << requests.size() << ", carried out after the client gave up: " << late << " (" << lateFirst
              << " the first of a new connection)\n";
    EXPECT_EQ(0, late);
    EXPECT_EQ(0u, std::count_if(requests.begin(), requests.end(),
                                [](const std::string& frame) { return frame.rfind("<MOVE,", 0) != 0; }));
}

// Clients that open a new connection for every request, beside sixty that
// connect and close without a pause: the listen queue never empties (and
// never overflows, which would hold connections back before they enter it,
// unseen by the service).
// A connection's arrival was put at the last moment the queue was seen
// empty, so once it had stayed full longer than a request's time every
// request was closed unanswered (none answered after the first seconds;
// the program's 20 clients alone, at load 30, had half of theirs closed).
// Each is answered now, "503" at worst, and none is carried out after its
// client gave up. ORVANTA_SOAP_QUEUE="CLIENTS,SECONDS,CLOSERS[,kept]" runs
// that many with the program's own settings, clients waiting 10 s.
TEST_F(SoapServiceTest, FirstRequestsAreAnsweredWhileTheListenQueueNeverEmpties)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    int clients = 10, seconds = 12, closers = 60;
    double clientTimeout = 8;
    char kept[8] = "";
    if (const char* load = std::getenv("ORVANTA_SOAP_QUEUE")) {
        std::sscanf(load, "%d,%d,%d,%7s", &clients, &seconds, &closers, kept);
        clientTimeout = settings.requestTimeout;
    } else {
        settings.requestTimeout = 4;
    }
    StartService(settings);
    std::string step = "deadlines\t" + std::to_string(clients) + "\t" + std::to_string(seconds) + "\t" +
                       std::to_string(clientTimeout) + "\tclosers=" + std::to_string(closers);
    if (std::string(kept) != "kept")
        step += "\tfresh";
    Answer answer = Run({step}, (seconds + 120) * 1000).at(0);
    DWORD start = GetTickCount();
    while (ActiveSoapConnections() != 0 && GetTickCount() - start < 20000)
        Sleep(10);
    const std::string& body = answer.body;
    size_t ids = body.find(" ids=");
    ASSERT_NE(std::string::npos, ids) << body;
    int answered = -1, refused = -1, gaveup = -1, closed = -1, timedout = -1, unconnected = -1, second = -1;
    ASSERT_EQ(7, std::sscanf(body.c_str(),
                             "answered=%d refused=%d gaveup=%d closed=%d timedout=%d unconnected=%d second=%d",
                             &answered, &refused, &gaveup, &closed, &timedout, &unconnected, &second))
        << body.substr(0, ids);
    std::vector<std::string> requests = Requests();
    const int late = LateCommands(body, requests);
    std::cout << clients << " clients beside " << closers << " closers for " << seconds << " s: " << body.substr(0, ids)
              << ", frames " << requests.size() << ", carried out after the client gave up: " << late << "\n";
    EXPECT_GT(answered, 0);
    EXPECT_GE(second * 10, answered) << "answers go on in the second half";
    EXPECT_LE(closed * 10, answered + refused) << "closed without an answer";
    EXPECT_EQ(0, late);
    EXPECT_EQ(static_cast<size_t>(answered), requests.size()) << "a command for each answer, and no more";
}

// An element swollen with attributes or namespace declarations, small or
// megabytes, with a length or in chunks, is refused at once and sends
// nothing; the service goes on answering.
TEST_F(SoapServiceTest, SwollenRequestsAreRefusedAtOnce)
{
    StartDevice();
    StartService();
    const char* hostile[] = {"bloat\tattributes\t200000", "bloat\tnamespaces\t50000",
                             "bloat\tattributes\t200000\tchunked", "bloat\tattributes\t100",
                             "bloat\tnamespaces\t40", "bloat\tattributes\t100\tchunked"};
    std::vector<std::string> steps(std::begin(hostile), std::end(hostile));
    steps.push_back(Call("moveWindow", kMove));
    std::vector<Answer> answers = Run(steps);
    ASSERT_EQ(steps.size(), answers.size());
    for (size_t i = 0; i < std::size(hostile); ++i) {
        SCOPED_TRACE(hostile[i]);
        // A refusal the client could read, or the end of the connection
        // while it was still sending.
        const Answer& refused = answers[i];
        EXPECT_TRUE(refused.status == 0 || refused.status >= 400) << refused.status;
        size_t at = refused.body.find("ms=");
        ASSERT_NE(std::string::npos, at) << refused.body;
        int elapsed = std::stoi(refused.body.substr(at + 3));
        std::cout << hostile[i] << ": status " << refused.status << " after " << elapsed << " ms\n";
        EXPECT_LT(elapsed, 1000) << "milliseconds to the refusal";
        if (refused.status != 0) {
            EXPECT_TRUE(Holds(refused.body, "too many attributes") || Holds(refused.body, "larger than"));
        }
    }
    EXPECT_EQ(200, answers.back().status) << answers.back().body;
    EXPECT_EQ(Requests(), std::vector<std::string>{kMoveFrame});
}

// Requests on one kept-alive connection, one after the other or sent all at
// once, are each answered and sent in order; after the hundredth (the
// hundred and first, before) the service ends the connection. Pipelined
// requests each within the size limit are answered however far their sum
// exceeds it.
TEST_F(SoapServiceTest, KeptAliveConnectionsServeRequestAfterRequest)
{
    StartDevice("window A id=2 source=5 rect=0,0,960,540");
    StartService();
    std::vector<Answer> answers = Run({"kept\t3", "kept\t3\tpipelined", "kept\t150",
                                       "kept\t4\tpipelined\tpad=6000", "kept\t100", "kept\t101"});
    ASSERT_EQ(6u, answers.size());
    EXPECT_EQ("answered=3 connections=1", answers[0].body);
    EXPECT_EQ("answered=3 connections=1", answers[1].body);
    EXPECT_EQ("answered=150 connections=2", answers[2].body);
    EXPECT_EQ("answered=4 connections=1", answers[3].body);
    EXPECT_EQ("answered=100 connections=1", answers[4].body);
    EXPECT_EQ("answered=101 connections=2", answers[5].body);
    EXPECT_EQ(Requests(), std::vector<std::string>(361, kMoveFrame));
    EXPECT_TRUE(m_device->Violations().empty());
}

TEST_F(SoapServiceTest, ServiceDescriptionOnlyForExactlyQuestionMarkWsdl)
{
    ASSERT_TRUE(CopyFileW(L"" ORVANTA_WSDL_FILE, (m_root + L"ns.wsdl").c_str(), FALSE));
    std::string wsdl = apptest::ReadBytes(m_root + L"ns.wsdl");
    ASSERT_TRUE(Holds(wsdl, "<definitions"));
    StartService();

    // curl, as another program would fetch it.
    std::wstring result = m_root + L"curl.txt";
    std::string body = testsupport::UnixPath(m_root + L"curl-body.xml");
    std::string url = "http://" + m_address + ":" + std::to_string(kTestPort) + "/?wsdl";
    std::optional<std::string> curl = testsupport::RunUnixProgram(
        {"/bin/sh", "-c",
         "curl -s -o \"$1\" -w '%{http_code} %{content_type}' \"$2\" > \"$3.part\"; mv \"$3.part\" \"$3\"", "sh",
         body, url, testsupport::UnixPath(result)},
        result, 30000);
    ASSERT_TRUE(curl);
    EXPECT_EQ("200 text/xml", *curl);
    EXPECT_EQ(wsdl, apptest::ReadBytes(m_root + L"curl-body.xml"));

    std::vector<Answer> refused = Run({"get\t/?wsdlx", "get\t/", "get\t/x?y?wsdl", "get\t/??wsdl", "get\t/ns.wsdl"});
    for (const Answer& answer : refused) {
        EXPECT_GE(answer.status, 400);
        EXPECT_FALSE(Holds(answer.body, "<definitions"));
    }

    ASSERT_TRUE(DeleteFileW((m_root + L"ns.wsdl").c_str()));
    EXPECT_EQ(404, RunOne("get\t/?wsdl").status);
}

TEST_F(SoapServiceTest, OneServerRunsHoweverOftenItIsStarted)
{
    StartDevice();
    StartService();
    EXPECT_FALSE(StartSoapServer());
    EXPECT_FALSE(StartSoapServer());
    EXPECT_EQ(SoapServerState::Listening, GetSoapServerState());
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
    EXPECT_EQ(Requests(), std::vector<std::string>{kMoveFrame});
}

// Clients that reset their connection before the service took it (closed
// with a zero linger) make that accept fail: it ends that connection only.
// Such an accept error once ended the service until the next read-out, and
// every valid request after it was refused.
TEST_F(SoapServiceTest, ConnectionsResetBeforeTheyAreTakenLeaveTheServiceAnswering)
{
    StartDevice();
    StartService();
    std::vector<std::string> steps = {"reset\t50"};
    for (int i = 0; i < 100; ++i)
        steps.push_back(Call("moveWindow", kMove));
    std::vector<Answer> answers = Run(steps);
    ASSERT_EQ(steps.size(), answers.size());
    int answered = 0;
    for (size_t i = 1; i < answers.size(); ++i)
        answered += answers[i].status == 200;
    EXPECT_EQ(100, answered);
    EXPECT_EQ(Requests(), std::vector<std::string>(100, kMoveFrame));
    EXPECT_EQ(SoapServerState::Listening, GetSoapServerState());
}

// Connections reset before they were taken, and a client right behind
// them: under Wine each reset fails its accept with "not connected", which
// the accept loop once paused 50 ms for, so the client waited some 3 s
// behind 60 resets (20 clients beside one resetter got 1 % of the answers
// they got alone). It waits no longer than half that more than a client
// without resets ahead of it.
TEST_F(SoapServiceTest, AClientBehindResetConnectionsIsAnsweredWithoutTheirPauses)
{
    StartDevice();
    StartService();
    std::vector<Answer> answers =
        Run({Call("moveWindow", kMove), "elapsed", "reset\t60", Call("moveWindow", kMove), "elapsed"});
    ASSERT_EQ(5u, answers.size());
    EXPECT_EQ(200, answers[0].status);
    EXPECT_EQ(200, answers[3].status);
    const int alone = std::atoi(answers[1].body.c_str()), behind = std::atoi(answers[4].body.c_str());
    std::cout << "a call alone: " << alone << " ms; behind 60 resets: " << behind << " ms\n";
    EXPECT_LT(behind, alone + 1500);
    EXPECT_EQ(SoapServerState::Listening, GetSoapServerState());
}

// A connection that waited to be accepted (the server thread held up, as
// by a crowd of clients or resets ahead of it) was given its client's
// whole time anew from its accept: its command went out after the client
// had given up (49 to 87 of them with 1,000 clients). The time counts from
// when it arrived: one accepted after its time is never carried out, and is
// answered "503".
TEST_F(SoapServiceTest, ARequestThatWaitedToBeAcceptedPastItsTimeIsNeverCarriedOut)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.requestTimeout = 2;
    SetSoapServerSettings(settings);
    // The server thread is this test's own, so that it can be held.
    HANDLE server = CreateThread(nullptr, 0, SoapServerThread, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, server);
    for (int i = 0; i < 1000 && GetSoapServerState() != SoapServerState::Listening; ++i)
        Sleep(10);
    ASSERT_EQ(SoapServerState::Listening, GetSoapServerState());
    Sleep(300);  // in its wait for a connection
    ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(server));
    // The client connects and sends at once; it is accepted a second after
    // its time ran out.
    std::thread resume([server] {
        Sleep(3000);
        ResumeThread(server);
    });
    Answer late = RunOne(Call("moveWindow", kMove));
    resume.join();
    EXPECT_EQ(503, late.status) << late.body;  // told so, not closed unanswered
    EXPECT_TRUE(Requests().empty());
    // A client whose request comes only after its connection was accepted
    // late is still told: it was closed unanswered the moment it was taken.
    ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(server));
    std::thread resumeAgain([server] {
        Sleep(3000);
        ResumeThread(server);
    });
    Answer after = RunOne("slow\t3.5\t0.001");
    resumeAgain.join();
    EXPECT_TRUE(Holds(after.body, "refused=")) << after.body;
    EXPECT_TRUE(Requests().empty());
    // The service goes on: a request now is answered and carried out.
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
    EXPECT_EQ(std::vector<std::string>{kMoveFrame}, Requests());
    CloseHandle(server);
}

// The socket of this process that listens on the address and port; an
// invalid one when there is none.
SOCKET ListeningSocket(const std::string& address, int port)
{
    for (UINT_PTR handle = 4; handle < 0x10000; handle += 4) {
        sockaddr_in bound = {};
        int length = sizeof bound;
        if (getsockname(static_cast<SOCKET>(handle), reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
            bound.sin_family != AF_INET || bound.sin_port != htons(static_cast<u_short>(port)) ||
            bound.sin_addr.s_addr != inet_addr(address.c_str()))
            continue;
        BOOL listening = FALSE;
        length = sizeof listening;
        if (getsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_ACCEPTCONN, reinterpret_cast<char*>(&listening),
                       &length) == 0 &&
            listening)
            return static_cast<SOCKET>(handle);
    }
    return INVALID_SOCKET;
}

// Should its listening socket be gone, the service listens again by itself
// instead of waiting for the next read-out.
TEST_F(SoapServiceTest, AServerWhoseListeningSocketIsGoneListensAgain)
{
    StartDevice();
    StartService();
    SOCKET listening = ListeningSocket(m_address, kTestPort);
    ASSERT_NE(INVALID_SOCKET, listening);
    ASSERT_EQ(0, closesocket(listening));
    DWORD start = GetTickCount();
    while (ListeningSocket(m_address, kTestPort) == INVALID_SOCKET && GetTickCount() - start < 10000)
        Sleep(20);
    ASSERT_NE(INVALID_SOCKET, ListeningSocket(m_address, kTestPort)) << "not listening again";
    EXPECT_EQ(SoapServerState::Listening, GetSoapServerState());
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
    EXPECT_EQ(Requests(), std::vector<std::string>{kMoveFrame});
}

// A port another program holds ends the server at its bind, with nothing
// shown, printed or logged; the next start takes the port once it is free.
TEST_F(SoapServiceTest, APortInUseEndsTheServerAtItsBind)
{
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    SOCKET holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(kTestPort);
    address.sin_addr.s_addr = inet_addr(m_address.c_str());
    ASSERT_EQ(0, bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(holder, 5));

    SetSoapServerSettings(Settings());
    ASSERT_TRUE(StartSoapServer());
    EXPECT_FALSE(WaitForSoapServer(10000));
    EXPECT_EQ(SoapServerState::Stopped, GetSoapServerState());
    EXPECT_EQ(WSAEADDRINUSE, SoapServerBindError());
    // Each read-out starts it again; nothing is said of it.
    ASSERT_TRUE(StartSoapServer());
    EXPECT_FALSE(WaitForSoapServer(10000));
    EXPECT_EQ(WSAEADDRINUSE, SoapServerBindError());
    DrainLog();
    std::string log = apptest::ReadBytes(SharedLogPath());
    EXPECT_EQ(std::string::npos, log.find(std::to_string(kTestPort))) << log;

    closesocket(holder);
    StartService();  // the next start takes the port
    EXPECT_EQ(0, SoapServerBindError());
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
    WSACleanup();
}

// A server that closed connections itself leaves them lingering on its
// port (TIME_WAIT) for a minute: the next start binds all the same. The
// closes are waited for, however long a loaded machine takes to make them.
TEST_F(SoapServiceTest, TheNextStartBindsWhileTheLastServersClosedConnectionsLinger)
{
    StartDevice();
    SoapServerSettings settings = Settings();
    settings.idleTimeout = 1;
    settings.acceptTimeout = 2;
    StartService(settings);
    std::vector<Answer> answers = Run({"idle\t3", "release\t30"});
    ASSERT_EQ(2u, answers.size());
    ASSERT_EQ("closed=3", answers[1].body) << "the server closed them";
    DWORD start = GetTickCount();
    while (GetSoapServerState() != SoapServerState::Stopped && GetTickCount() - start < 20000)
        Sleep(20);
    ASSERT_EQ(SoapServerState::Stopped, GetSoapServerState());

    settings.acceptTimeout = 3600;
    StartService(settings);
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
}

TEST_F(SoapServiceTest, AnIdleServerEndsAndTheNextStartBringsItBack)
{
    SoapServerSettings settings = Settings();
    settings.acceptTimeout = 1;
    StartService(settings);
    DWORD start = GetTickCount();
    while (GetSoapServerState() != SoapServerState::Stopped && GetTickCount() - start < 10000)
        Sleep(20);
    ASSERT_EQ(SoapServerState::Stopped, GetSoapServerState());
    EXPECT_EQ(0, RunOne(Call("moveWindow", kMove)).status);

    settings.acceptTimeout = 3600;
    StartService(settings);
    EXPECT_EQ(200, RunOne(Call("moveWindow", kMove)).status);
}

} // namespace
} // namespace soaptest
