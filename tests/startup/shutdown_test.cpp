// shutdown_test.cpp: the managers' creation and deletion — the card objects
// made beside the inventory and deleted after it, and a shutdown while the
// send queue and the web service are busy on the link: both stop before
// the communication manager goes, and nothing uses it afterwards.
#include <winsock2.h>  // before every other Windows header

#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "link/AyncSendQueue.h"
#include "link/CommunicateManager.h"
#include "startup/InitialManager.h"
#include "tests/external/soap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using soaptest::SoapServiceTest;

class Shutdown : public SoapServiceTest {
protected:
    void TearDown() override
    {
        DeleteInitialManager();
        SoapServiceTest::TearDown();
    }
};

TEST_F(Shutdown, TheCardObjectsLiveFromTheManagersCreationToTheirDeletion)
{
    GetInitialManager()->CreateManagers();
    EXPECT_NE(nullptr, g_ctrlCard.Peek());
    EXPECT_NE(nullptr, g_inputCard.Peek());
    EXPECT_NE(nullptr, g_outputCard.Peek());
    DeleteInitialManager();
    EXPECT_EQ(nullptr, g_ctrlCard.Peek());
    EXPECT_EQ(nullptr, g_inputCard.Peek());
    EXPECT_EQ(nullptr, g_outputCard.Peek());
}

// Web-service clients sending without a pause and a queue of subtitle
// frames, each exchange slowed by the processor, while the managers are
// deleted. The worker and the connections went on using the communication
// manager as it was deleted (and made a new one after it); now they have
// ended when the deletion returns, and nothing more reaches the processor.
TEST_F(Shutdown, TheSendQueueAndTheWebServiceStopBeforeTheLinkGoes)
{
    StartDevice();
    GetInitialManager()->CreateManagers();
    m_device->Misbehave("MOVE", emulator::Misbehaviour().Delay(50), 0);
    m_device->Misbehave("STLT", emulator::Misbehaviour().Delay(50), 0);
    StartService();

    // The client runs beside this thread until its time is up.
    // The clients run past the first queue's end: while the queue's worker
    // sends without a pause, a quiet machine may let it hold the link until
    // the clients' first requests are past their time.
    apptest::WriteBytes(m_root + L"job.txt", "deadlines\t8\t20\t10\n");
    const std::wstring result = m_root + L"result.txt";
    std::thread client([&] {
        testsupport::RunUnixProgram({"/usr/bin/python3", "-I", ORVANTA_SOAP_CLIENT,
                                     testsupport::UnixPath(m_root + L"job.txt"), testsupport::UnixPath(result),
                                     m_address, std::to_string(soaptest::kTestPort)},
                                    result, 120000);
    });
    for (int i = 0; i < 200; ++i) {
        std::string frame = "<STLT,1A," + std::to_string(i) + ">";
        CAyncSendQueue::Instance().Push(std::vector<char>(frame.begin(), frame.end()));
    }
    // Both are at work on the link.
    auto count = [&](const char* word) {
        size_t n = 0;
        for (const std::string& frame : Requests())
            n += frame.rfind(word, 0) == 0;
        return n;
    };
    DWORD start = GetTickCount();
    while ((count("<MOVE,") < 5 || count("<STLT,") < 5) && GetTickCount() - start < 30000)
        Sleep(10);
    ASSERT_GE(count("<MOVE,"), 5u);
    ASSERT_GE(count("<STLT,"), 5u);
    // The queue at work again as the managers go.
    const size_t queued = count("<STLT,");
    for (int i = 0; i < 200; ++i) {
        std::string frame = "<STLT,2A," + std::to_string(i) + ">";
        CAyncSendQueue::Instance().Push(std::vector<char>(frame.begin(), frame.end()));
    }
    start = GetTickCount();
    while (count("<STLT,") < queued + 5 && GetTickCount() - start < 30000)
        Sleep(10);
    ASSERT_GE(count("<STLT,"), queued + 5);

    DeleteInitialManager();
    EXPECT_EQ(0, ActiveSoapConnections()) << "connections still at work";
    EXPECT_EQ(SoapServerState::Stopped, GetSoapServerState());
    const size_t after = m_device->RequestCount();
    Sleep(500);
    EXPECT_EQ(nullptr, g_communicateManager.Peek()) << "made again by a thread still sending";
    EXPECT_EQ(after, m_device->RequestCount()) << "frames sent after the shutdown";
    client.join();

    // The service starts again at the next read-out, and the queue sends.
    ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(m_address.c_str()), false));
    m_device->ClearMisbehaviour();
    m_device->ClearLog();
    StartService();
    EXPECT_EQ(200, RunOne(soaptest::Call("shutWindow", {{"Winid", "2A"}})).status);
    CAyncSendQueue::Instance().Push(std::vector<char>{'<', 'S', 'T', 'L', 'T', ',', '1', 'A', ',', 'x', '>'});
    ASSERT_TRUE(m_device->WaitForRequests(2, 10000));
    EXPECT_EQ((std::vector<std::string>{"<SHUT,2A>", "<STLT,1A,x>"}), Requests());
}

} // namespace
