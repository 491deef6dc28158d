// CommunicateManagerCore.h: CCommunicateCore, the link half of the
// communication manager (CommunicateManager.h) — it frames a command,
// exchanges it on the serial link when that is open, else on the network
// link, logs request and reply, and reads the reply's status word and
// values; plus connect, disconnect, discovery and the serial port list.
// The command sets of the topic headers (CommunicateManagerDevice.h,
// ...Scene.h, ...Wall.h, ...Port.h, ...Overlay.h) are built on it; a caller
// includes only the topics it uses.
//
// Every exchange holds the link lock from the first byte sent to the last
// byte received, so the threads that send (user interface, read-out stages,
// tours, SOAP connections, the send queue, transfers) never interleave on
// the wire. An operation that needs several exchanges in a row holds a
// transaction around them:
//
//     CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
//     ... SendCommand(...) ... SendCommand(...) ...
//
// Never wait for a window message while holding it.
//
// Every command method of the topics lays out its parameters, calls one
// sender and maps the sender's result by its rule: F (-1 only when the
// exchange failed or the device answered "RTER"; "RTNS" is success), FR
// (as F, but "RTNS" fails too: the reads and settings whose callers must not
// take a refusal for a value or a change), N (0 on "RTOK" only, else -1), S (as N, but -2 for "RTNS"), B (0 or 0x10000),
// V (-1 when failed, else reply value 1), raw (the sender's result).
// Out-parameters are written only after a successful exchange unless a
// method says otherwise. "Fixed" methods address the processor as a whole
// (frame type 1, address 22530) and take no address.
#pragma once

#include "link/DeviceFrames.h"
#include "link/DeviceSocket.h"
#include "link/LanDiscovery.h"
#include "link/LinkLock.h"
#include "link/LinkState.h"
#include "link/SerialPort.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class CCommunicateCore : public CObject {
public:
    // Results of the senders (callers test bit 16 for "no usable reply").
    static constexpr int kOk = devicelink::kReplyOk;
    static constexpr int kNotSupported = devicelink::kReplyNotSupported;
    static constexpr int kNolk = devicelink::kReplyNolk;
    static constexpr int kNopw = devicelink::kReplyNopw;
    static constexpr int kFailure = devicelink::kLinkFailure;
    static constexpr int kDeviceError = devicelink::kReplyDeviceError;
    // Values the callers' arrays hold (the numeric senders store at most this many).
    static constexpr int kValueCapacity = 8192;
    // The model code of processors that take commands over UDP.
    static constexpr int kUdpModelCode = 1408;
    // The placeholder address of the connect-time exchanges.
    static constexpr UINT kConnectAddress = 22530;

    // ---- Construction
    CCommunicateCore();
    ~CCommunicateCore() override;

    // ---- Senders
    // A numeric command: "word", "count" parameters from "values", frame
    // type 1 to 8 with "address". Reply values come back in "values" (at
    // most valueCapacity). Returns 0 (RTOK), -2 (RTNS), 0x10001 (RTER, the
    // code in values[0]), 0x10000 (no link, failure, wrong reply), else the
    // number of values.
    int SendCommand(const char* word, UINT* values, int count, int frameType, UINT address,
                    int valueCapacity = kValueCapacity);
    // The same on the given link only (discovery); frame types 1 to 7, and
    // only "WEDI" keeps its values plain.
    int SendCommandOnLink(const char* word, UINT* values, CDeviceSocket& link, int count, int frameType,
                          UINT address, int valueCapacity = kValueCapacity);
    // Every parameter plain; reply fields but the last read signed; frame
    // types 1, 2, 3 and 6.
    int SendCommandPlain(const char* word, UINT* values, int count, int frameType, UINT address,
                         int valueCapacity = kValueCapacity);
    // A command with a text parameter (the zero-terminated text in "buffer",
    // appended when textFlag is non-zero); reply values come back one byte
    // each in "buffer" (8192 bytes). "STLT", "STLZ" and "STLC" go to the send
    // queue and return 0 at once. Also -3 (NOLK) and -4 (NOPW).
    int SendCommandWithText(const char* word, char* buffer, int textFlag, int frameType, UINT address);
    // A command with a text parameter whose reply fields come back as texts
    // (31 characters at most) in "slots", at most slotCount of them.
    int SendCommandTextFields(const char* word, const char* text, devicelink::TextSlot* slots, int slotCount,
                              int frameType, UINT address);
    // A command with an optional text of textLength bytes (in "buffer", 8192
    // bytes); the raw reply comes back in "buffer". Returns its length, or
    // 0x10000.
    int SendCommandRaw(const char* word, char* buffer, int textLength, int frameType, UINT address);
    // Ready-made frame bytes (fewer than 3000); the reply bytes, empty when
    // there is no link or no reply. No status word is read.
    std::vector<char> SendRawString(const char* bytes, int count);
    std::vector<char> SendRawStringCopy(const char* bytes, int count);

    // ---- Link state
    bool IsConnected() const { return LinkState.load() != 0; }
    // The link check of the main window's timer: always 1, and nothing is
    // sent (the processor is never probed).
    int CheckLink();
    // Opens the serial link (0-based index, 8N1); non-zero when open.
    int OpenSerial(int portIndex, DWORD baud);
    // Connects the network link; in UDP mode a TCP connection first checks
    // the model code ("RQZT") and, for 1408, switches the device ("UDPS").
    int ConnectNetwork(const CString& address, bool udp);
    void Disconnect();
    // "RQZT": the model code, -1 on failure (the placeholder address with
    // frame type 1); at an address: 1408 for the processors this program
    // drives. V.
    int ReadModelCode();
    int ReadModelCode(UINT address, int frameType);
    // "UDPS": the device's answer, -1 on failure or refusal; at an address
    // -1 when failed or above 1 (also "RTNS").
    int SetUdpMode();
    int SetUdpMode(UINT address, int frameType);
    // "GFNS" with 256 (the scene commands ask it): 0 when value 2 is 2
    // (paged scene protocol), 0xFE otherwise, 0xFF when there was no answer.
    int ProbeSceneFeature(UINT address, int frameType);

    // ---- Serial ports
    // Appends ",COMn" for the ports the registry lists, in its order, up to
    // the first one it cannot read (a name of 6 or more characters too).
    void EnumerateComPorts(CString& list);
    // The same from an open key whose values name the ports.
    static void EnumerateComPortsFrom(HKEY key, CString& list);

    // ---- Implementation
    // The lock of the device link (serial and main network link).
    CLinkLock& GetLinkLock() { return m_linkLock; }
    CSerialPort& GetSerialLink() { return m_serial; }
    CDeviceSocket& GetNetworkLink() { return m_network; }
    CDeviceSocket& GetDiscoveryLink() { return m_discovery; }
    void SetFastPoll(int fast) { m_bFastPoll = fast; }
    int GetFastPoll() const { return m_bFastPoll.load(); }

    int m_nLogoFeature;  // 513, the input-logo feature code of "GFNS"

protected:
    // One chunk frame of a bitmap upload (head, raw bytes, ">") on the open
    // link, serial before network: 0 when answered "RTOK", -2 when not,
    // 0x10000 without a link.
    int ExchangeUploadChunk(const std::string& frame);

    CLinkLock m_linkLock;
    CLinkLock m_discoveryLock;  // exchanges on any other link (discovery)
    CSerialPort m_serial;
    CDeviceSocket m_network;
    std::atomic<int> m_bFastPoll;
    CDeviceSocket m_discovery;

private:
    // The exchange every framed sender makes: on the serial link when open,
    // else the given network link. 0x10000 when neither is open.
    int ExchangeFrame(const devicelink::FrameBuilder& frame, char* reply, int replySize, const char* word,
                      CDeviceSocket* networkLink, bool serialToo);
    // ExchangeFrame, failing with 0x10000 when the reply is not for "word".
    int ExchangeForReply(const devicelink::FrameBuilder& frame, char* reply, int replySize, const char* word,
                         CDeviceSocket* networkLink, bool serialToo);
    int RefuseLongFrame(const char* word);
    int SendNumeric(const char* word, UINT* values, int count, int frameType, UINT address, int valueCapacity,
                    devicelink::HeadTypes heads, devicelink::ParameterRule rule, bool signedFields,
                    CDeviceSocket* networkLink, bool serialToo);
};

// The manager as its link core, made on first use (GetCommunicateManager).
CCommunicateCore* GetCommunicateCore();
// Disconnects and deletes the manager when one was made (a tear-down).
void DeleteCommunicateManager();

// Who hears that the link was dropped (the read-out forgets its link check,
// so the link-check timer is not armed again); null until it registers.
using LinkDroppedListener = void (*)();
void SetLinkDroppedListener(LinkDroppedListener listener);

// Writes one line of the communication log (narrow text, up to its first zero byte).
void WriteLinkLog(std::string_view text);
// Writes two such lines, as WriteLinkLog of each in turn, handed over at once.
void WriteLinkLogPair(std::string_view first, std::string_view second);
