// ProcessorEmulator.h: the emulated processor on real transports — a TCP
// listener and a UDP socket on port 62452 of one address, and serial lines —
// around the device engine (state, command table, misbehaviour, frame log).
//
// A test runs it in-process on its own loopback address:
//
//   emulator::ProcessorEmulator device;                  // preset "wall2x2"
//   ASSERT_TRUE(device.Listen(testsupport::OwnLoopbackAddress()));  // TCP; or
//   device.Listen(address, emulator::ProcessorEmulator::ListenMode::TcpAndUdp);
//   device.Misbehave("GETR", emulator::Misbehaviour().SplitAt({6}));
//   device.SetReplyPacing({2, 50});  // every reply in two sends 50 ms apart
//   ... talk to it ...
//   EXPECT_EQ(device.Requests(), (std::vector<std::string>{"<1X,GETR>"}));
//   EXPECT_TRUE(device.Violations().empty());
//
// Each TCP connection gets the greeting, then one thread that reads requests
// and answers them in order; a request that arrives before the previous
// reply was completely sent is recorded as a violation. UDP datagrams are
// answered to their sender, one datagram per reply piece.
#pragma once

#include "tools/emulator/DeviceEngine.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace emulator {

inline constexpr unsigned short kDevicePort = 62452;
// The device address of tests that talk UDP (see ProcessorEmulator::Listen).
inline constexpr char kUdpDeviceAddress[] = "127.0.0.1";

class ProcessorEmulator : public DeviceEngine {
public:
    ProcessorEmulator();  // the "wall2x2-blank" preset
    explicit ProcessorEmulator(DeviceState initial);
    ~ProcessorEmulator() override;

    // Binds TCP (listening) and, for TcpAndUdp, UDP on address:port and
    // starts answering. False when either cannot be bound (LastError says
    // why). Under Wine a UDP socket bound to a loopback address other than
    // 127.0.0.1 really listens on every address, and its replies leave from
    // 127.0.0.1, which a link that takes datagrams only from the address it
    // sent to drops: tests that need UDP put the device on
    // kUdpDeviceAddress. Emulators would collide there, so the UDP side (and
    // with it the TCP port, bound after it) is taken by one emulator of the
    // machine (of the Wine prefix) at a time, under a named mutex that
    // Listen waits for (up to 120 s). Tests that need UDP ask for it; the
    // others keep the TCP-only default on their own addresses and stay
    // parallel.
    enum class ListenMode { Tcp, TcpAndUdp };
    bool Listen(const std::string& address, ListenMode mode = ListenMode::Tcp, unsigned short port = kDevicePort);
    // Opens a serial line ("COM7", "\\.\COM7") at the baud rate, 8N1, and
    // answers on it. False when it cannot be opened.
    bool OpenSerial(const std::string& path, unsigned long baud = 115200);
    // Stops every transport and joins its threads (the destructor does too).
    void Stop();
    // Closes every open TCP connection now; listening goes on.
    void DropConnections();

    // TCP connections accepted so far, and those still open.
    int ConnectionsAccepted() const { return m_accepted.load(); }
    // Reply pieces sent so far (a duplicate counts as a piece of its own):
    // a test waits for one to be on the wire rather than sleeping.
    size_t PiecesSent() const { return m_piecesSent.load(); }
    int OpenConnections() const;
    // The address (network order) and port of the last datagram's sender
    // (0 before any came).
    uint32_t LastUdpPeerAddress() const { return m_udpPeerAddress.load(); }
    unsigned short LastUdpPeerPort() const { return m_udpPeerPort.load(); }
    std::string LastError() const;

private:
    struct Connection;
    class Channel;
    class TcpChannel;
    class UdpChannel;
    class SerialChannel;

    void AcceptLoop();
    void ConnectionLoop(Connection* connection);
    // Binds UDP (address in network order) and answers datagrams; the bind's
    // outcome ("" or why it failed) goes to "bound".
    void UdpLoop(uint32_t address, unsigned short port, std::promise<std::string>* bound);
    void SerialLoop(void* handle, int number);
    // Answers the frames of one read (or datagram); false when the order was
    // to drop the connection.
    bool Answer(Channel& channel, std::vector<ScanEvent>& events, const RequestScanner& scanner);
    void Fail(const std::string& why);

    bool m_winsock = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_accepted{0};
    std::atomic<size_t> m_piecesSent{0};
    std::atomic<uint32_t> m_udpPeerAddress{0};
    std::atomic<unsigned short> m_udpPeerPort{0};
    uintptr_t m_listenSocket;
    std::thread m_acceptThread;
    std::thread m_udpThread;
    mutable std::mutex m_connectionsMutex;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<std::thread> m_serialThreads;
    std::vector<void*> m_serialHandles;
    mutable std::mutex m_errorMutex;
    std::string m_lastError;
};

} // namespace emulator
