// CommunicateManager.cpp: the link core of CCommunicateManager — framing,
// exchanging, logging and reading replies; connecting and disconnecting the
// device link — and the manager's accessors.
#include "link/CommunicateManager.h"

#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "link/AyncSendQueue.h"

#include <cstring>

using namespace devicelink;

// Zero makes the device senders refuse at once. They read it before taking the link lock, hence
// the atomic.
std::atomic<int> LinkState{0};
std::atomic<int> WorkModeFixed{0};

ManagerSingleton<CCommunicateManager> g_communicateManager;

CCommunicateManager* GetCommunicateManager()
{
    return g_communicateManager.Get();
}

// These accessors return the one manager seen through different bases, so its links and locks are
// shared whichever command set a caller uses.
CCommunicateCore* GetCommunicateCore() { return GetCommunicateManager(); }
CDeviceCommandSet* GetDeviceCommandSet() { return GetCommunicateManager(); }
CSceneCommandSet* GetSceneCommandSet() { return GetCommunicateManager(); }
CWallCommandSet* GetWallCommandSet() { return GetCommunicateManager(); }
CPortCommandSet* GetPortCommandSet() { return GetCommunicateManager(); }
COverlayCommandSet* GetOverlayCommandSet() { return GetCommunicateManager(); }

void DeleteCommunicateManager()
{
    // Disconnecting comes first, while the manager still exists: it closes the links and calls the
    // listener. Without a manager there is nothing to disconnect.
    if (CCommunicateManager* manager = g_communicateManager.Peek())
        manager->Disconnect();
    g_communicateManager.Delete();
}

namespace {

std::atomic<LinkDroppedListener> g_linkDropped{nullptr};

// The words whose frames SendCommandWithText hands to the queue instead of exchanging them itself.
bool IsQueuedWord(std::string_view word)
{
    return word == "STLT" || word == "STLZ" || word == "STLC";
}

// Finds the word anywhere in the reply text, not at a fixed field.
bool ReplyCarries(const char* reply, size_t size, const char* word)
{
    return ReplyText(reply, size).find(word) != std::string_view::npos;
}

} // namespace

void SetLinkDroppedListener(LinkDroppedListener listener)
{
    g_linkDropped.store(listener);
}

namespace {

// A view may run past the text into zero bytes, and the log takes pointer and length, so the
// length must end at the first zero.
std::string_view UpToZero(std::string_view text)
{
    size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

} // namespace

void WriteLinkLog(std::string_view text)
{
    text = UpToZero(text);
    if (!text.empty())
        GetLogManager()->WriteLog(text.data(), static_cast<int>(text.size()));
}

// Unlike WriteLinkLog this also writes empty texts, so a frame without an answer is still logged
// as a pair.
void WriteLinkLogPair(std::string_view first, std::string_view second)
{
    first = UpToZero(first);
    second = UpToZero(second);
    GetLogManager()->WriteLogLines(first.data(), static_cast<int>(first.size()), second.data(),
                                   static_cast<int>(second.size()));
}

IMPLEMENT_DYNAMIC(CCommunicateManager, CObject)

CCommunicateCore::CCommunicateCore() : m_nLogoFeature(513), m_bFastPoll(0)
{
    // Passes the flag's address, not its value, so the flag has to stay in place as long as the
    // serial link may read it.
    m_serial.SetFastPollFlag(&m_bFastPoll);
    m_discovery.SetDeviceLink(0);
}

CCommunicateCore::~CCommunicateCore() = default;

// Callers pass a zeroed reply buffer: if no link is open the buffer stays empty, the word is not
// found and the result is a failure. The word test overrides even a good result of the exchange.
int CCommunicateCore::ExchangeForReply(const FrameBuilder& frame, char* reply, int replySize, const char* word,
                                          CDeviceSocket* networkLink, bool serialToo)
{
    int result = ExchangeFrame(frame, reply, replySize, word, networkLink, serialToo);
    // A reply for another word (or none) is a failed exchange.
    if (!ReplyCarries(reply, static_cast<size_t>(replySize), word))
        return kLinkFailure;
    return result;
}

// Returns the same failure as a broken exchange, so callers need no extra case; only the log tells
// the two apart.
int CCommunicateCore::RefuseLongFrame(const char* word)
{
    std::string line = std::string("frame too long for its buffer, not sent: ") + word;
    WriteLinkLog(line);
    return kLinkFailure;
}

// Sends one finished frame over whichever link is open and logs it with its reply. The serial link
// comes first when serialToo is set, the socket only if the serial port is closed.
int CCommunicateCore::ExchangeFrame(const FrameBuilder& frame, char* reply, int replySize, const char* word,
                                       CDeviceSocket* networkLink, bool serialToo)
{
    // The discovery link is a socket of its own: probing other hosts never
    // holds up the device link.
    bool deviceLink = serialToo || networkLink == &m_network;
    CLinkTransaction hold(deviceLink ? m_linkLock : m_discoveryLock);
    std::string_view bytes = frame.Frame();
    int count = static_cast<int>(bytes.size());
    int result;
    if (serialToo && m_serial.IsOpen())
        result = m_serial.Transact(bytes.data(), count, reply, replySize, word);
    else if (networkLink && networkLink->IsOpen())
        result = networkLink->Exchange(bytes.data(), count, reply, replySize, word);
    else
        return kLinkFailure;  // no link open: nothing sent, nothing logged
    // Written while the link is still held, so the pairs of one link stand in the log in the order
    // of their exchanges.
    WriteLinkLogPair(bytes, ReplyText(reply, static_cast<size_t>(replySize)));
    return result;
}

// The common path of the three numeric senders: build the frame, exchange it, parse the reply. The
// values array serves both ways, holding the parameters first and the reply fields afterwards, so
// a caller must not expect its parameters back after a successful call.
int CCommunicateCore::SendNumeric(const char* word, UINT* values, int count, int frameType, UINT address,
                                     int valueCapacity, HeadTypes heads, ParameterRule rule, bool signedFields,
                                     CDeviceSocket* networkLink, bool serialToo)
{
    // The device link needs LinkState; a probing link needs only to be open
    // (ExchangeFrame checks), so discovery never has to switch LinkState.
    bool deviceLink = serialToo || networkLink == &m_network;
    if (deviceLink && LinkState.load() == 0)
        return kLinkFailure;
    char frameBuffer[kNumericBufferSize] = {};
    char reply[kNumericBufferSize] = {};
    FrameBuilder frame(frameBuffer, sizeof frameBuffer);
    frame.Head(frameType, address, word, heads).Numbers(values, count, word, rule).Close();
    // Checked once after the whole frame is built, so a frame that outgrew its buffer is never
    // sent in part.
    if (!frame.Fits())
        return RefuseLongFrame(word);
    int result = ExchangeForReply(frame, reply, sizeof reply, word, networkLink, serialToo);
    if (result & kLinkFailure)
        return result;
    // A negative capacity becomes 0; cast directly, -1 would turn into a huge size.
    return ParseNumericReply(ReplyText(reply, sizeof reply), word, values,
                             static_cast<size_t>(valueCapacity > 0 ? valueCapacity : 0), signedFields);
}

int CCommunicateCore::SendCommand(const char* word, UINT* values, int count, int frameType, UINT address,
                                     int valueCapacity)
{
    return SendNumeric(word, values, count, frameType, address, valueCapacity, HeadTypes::UpTo8,
                       ParameterRule::SplitExceptCountedWords, false, &m_network, true);
}

// With serialToo false the frame goes over the given socket even while the serial port is open.
// Unless that socket is m_network, the call needs no LinkState and takes the discovery lock.
int CCommunicateCore::SendCommandOnLink(const char* word, UINT* values, CDeviceSocket& link, int count,
                                           int frameType, UINT address, int valueCapacity)
{
    return SendNumeric(word, values, count, frameType, address, valueCapacity, HeadTypes::UpTo7,
                       ParameterRule::SplitExceptWedi, false, &link, false);
}

// The one numeric sender that has reply fields parsed as signed.
int CCommunicateCore::SendCommandPlain(const char* word, UINT* values, int count, int frameType, UINT address,
                                          int valueCapacity)
{
    return SendNumeric(word, values, count, frameType, address, valueCapacity, HeadTypes::Types1236,
                       ParameterRule::Plain, true, &m_network, true);
}

// The buffer carries the text out and the reply bytes back, so it must have room for
// kTextBufferSize bytes whatever the length of the text.
int CCommunicateCore::SendCommandWithText(const char* word, char* buffer, int textFlag, int frameType,
                                             UINT address)
{
    if (LinkState.load() == 0)
        return kLinkFailure;
    char frameBuffer[kTextBufferSize] = {};
    FrameBuilder frame(frameBuffer, sizeof frameBuffer);
    frame.Head(frameType, address, word, HeadTypes::Types1236);
    // Without the flag the word goes out alone and the buffer serves for the reply only.
    if (textFlag)
        frame.Text(std::string_view(buffer, strnlen(buffer, kTextBufferSize)));
    frame.Close();
    if (!frame.Fits())
        return RefuseLongFrame(word);
    if (IsQueuedWord(word)) {
        // Subtitle frames go out from the queue's worker; the caller goes on.
        std::string_view bytes = frame.Frame();
        // The frame is copied because frameBuffer ends with this call, while the worker may send
        // later.
        ManagerFactory<CAyncSendQueue>::Instance().Push(std::vector<char>(bytes.begin(), bytes.end()));
        // Means queued, not acknowledged: no reply is read and the buffer keeps the text.
        return kReplyOk;
    }
    char reply[kTextBufferSize] = {};
    int result = ExchangeForReply(frame, reply, sizeof reply, word, &m_network, true);
    if (result & kLinkFailure)
        return result;
    return ParseByteReply(ReplyText(reply, sizeof reply), word, reinterpret_cast<unsigned char*>(buffer),
                          kTextBufferSize);
}

// Text and reply have separate places here, so the caller's text survives the exchange. A null
// text goes out as an empty one.
int CCommunicateCore::SendCommandTextFields(const char* word, const char* text, TextSlot* slots, int slotCount,
                                               int frameType, UINT address)
{
    if (LinkState.load() == 0)
        return kLinkFailure;
    char frameBuffer[kTextBufferSize] = {};
    FrameBuilder frame(frameBuffer, sizeof frameBuffer);
    frame.Head(frameType, address, word, HeadTypes::Types1236).Text(text ? text : "").Close();
    if (!frame.Fits())
        return RefuseLongFrame(word);
    char reply[kTextBufferSize] = {};
    int result = ExchangeForReply(frame, reply, sizeof reply, word, &m_network, true);
    if (result & kLinkFailure)
        return result;
    return ParseTextFieldReply(ReplyText(reply, sizeof reply), word, slots,
                               static_cast<size_t>(slotCount > 0 ? slotCount : 0));
}

int CCommunicateCore::SendCommandRaw(const char* word, char* buffer, int textLength, int frameType, UINT address)
{
    if (LinkState.load() == 0)
        return kLinkFailure;
    char frameBuffer[kNumericBufferSize] = {};
    char reply[kNumericBufferSize] = {};
    FrameBuilder frame(frameBuffer, sizeof frameBuffer);
    frame.Head(frameType, address, word, HeadTypes::UpTo6);
    // textLength only switches the text on or off; how much is sent depends on the first zero in
    // the buffer.
    if (textLength != 0)
        frame.Text(std::string_view(buffer, strnlen(buffer, kTextBufferSize)));
    frame.Close();
    if (!frame.Fits())
        return RefuseLongFrame(word);
    int result = ExchangeForReply(frame, reply, sizeof reply, word, &m_network, true);
    if (result & kLinkFailure)
        return result;
    // The caller gets the reply's bytes as well as their count.
    std::memset(buffer, 0, kTextBufferSize);
    std::memcpy(buffer, reply, static_cast<size_t>(result));
    return result;
}

// Sends the bytes as they are, without framing, and returns what came back without testing it for
// a command word. An empty result can mean no link, a refused length or no answer.
std::vector<char> CCommunicateCore::SendRawString(const char* bytes, int count)
{
    if (LinkState.load() == 0)
        return {};
    // The limit itself is refused too, which leaves at least one zero byte behind the copied
    // frame.
    if (count < 0 || static_cast<size_t>(count) >= kRawStringBufferSize) {
        WriteLinkLog("frame too long for its buffer, not sent");
        return {};
    }
    char frame[kRawStringBufferSize] = {};
    char reply[kRawStringBufferSize] = {};
    std::memcpy(frame, bytes, static_cast<size_t>(count));
    int received = 0;
    {
        CLinkTransaction hold(m_linkLock);
        // Logged before the exchange, so the frame is on record even when no answer comes; the
        // lock keeps other exchanges of the device link from logging in between.
        WriteLinkLog(std::string_view(frame, static_cast<size_t>(count)));
        if (m_serial.IsOpen()) {
            received = m_serial.Transact(frame, count, reply, sizeof reply);
            // received serves as a length below, so a result with the failure bit must not reach
            // it.
            if (received & kLinkFailure)
                received = 0;
        } else if (m_network.IsOpen()) {
            received = m_network.ExchangeSimple(frame, count, reply, sizeof reply);
        }
        WriteLinkLog(ReplyText(reply, static_cast<size_t>(received)));
    }
    return std::vector<char>(reply, reply + received);
}

std::vector<char> CCommunicateCore::SendRawStringCopy(const char* bytes, int count)
{
    return SendRawString(bytes, count);
}

// The link is never probed: a processor that went away shows itself by the
// next exchange's failure.
int CCommunicateCore::CheckLink() { return 1; }

// Opens the port with 8 data bits, one stop bit and no parity. The state is set under the link
// lock, so it can't change in the middle of another thread's exchange.
int CCommunicateCore::OpenSerial(int portIndex, DWORD baud)
{
    CLinkTransaction hold(m_linkLock);
    int opened = m_serial.Open(portIndex, baud, 8, ONESTOPBIT, NOPARITY);
    LinkState = opened ? kLinkSerial : kLinkNone;
    return opened;
}

// Connects the socket first and moves to UDP only on request. Each failing step before that move
// leaves LinkState at kLinkNone and returns 0.
int CCommunicateCore::ConnectNetwork(const CString& address, bool udp)
{
    // The UDP check is several exchanges in a row: no other thread may use
    // the link between them.
    CLinkTransaction hold(m_linkLock);
    m_network.SetAddress(address);
    if (!m_network.Connect()) {
        LinkState = kLinkNone;
        return 0;
    }
    // Has to be set before the UDP check, because the senders refuse while the state is 0. The
    // check's exchanges take the link lock again on this thread, so that lock must allow re-entry.
    LinkState = kLinkNetwork;
    if (!udp)
        return 1;
    // Only a device with this model code must be switched by command, and only a failed switch
    // ends the connection; other models go straight on to OpenUdp.
    if (ReadModelCode() == kUdpModelCode && SetUdpMode() != 1) {
        ShowLinkMessageBox(GetLinkOwnerWindow(), GetLanguageText("CommunicateManager", "MessBox2"), nullptr, MB_OK);
        m_network.Close();
        LinkState = kLinkNone;
        return 0;
    }
    int made = m_network.OpenUdp();
    m_network.SetUdp(1);
    LinkState = made ? kLinkNetwork : kLinkNone;
    return made;
}

// Closes whatever is open and resets the state in one locked step, so no exchange sees a closed
// link with the old state. It may be called with nothing open; the listener is called then as
// well.
void CCommunicateCore::Disconnect()
{
    {
        CLinkTransaction hold(m_linkLock);
        if (m_network.IsOpen())
            m_network.Close();
        if (m_serial.IsOpen())
            m_serial.Close();
        LinkState = kLinkNone;
        WorkModeFixed = 0;
        GetLogManager()->UseDeviceIndependentFile();
    }
    // Called after the lock is released, so a listener may wait for a thread that needs the link.
    // The pointer is loaded once, so it can't become null between test and call.
    if (LinkDroppedListener listener = g_linkDropped.load())
        listener();
}

int CCommunicateCore::ReadModelCode()
{
    return ReadModelCode(kConnectAddress, 1);
}

int CCommunicateCore::SetUdpMode()
{
    return SetUdpMode(kConnectAddress, 1);
}

// Adds to the list without clearing it; if the registry key can't be opened the list stays as it
// was.
void CCommunicateCore::EnumerateComPorts(CString& list)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return;
    EnumerateComPortsFrom(key, list);
    RegCloseKey(key);
}

// Each port is appended with a comma in front, so an empty list becomes ",COM1,COM3" for two
// ports. Callers must expect the leading comma.
void CCommunicateCore::EnumerateComPortsFrom(HKEY key, CString& list)
{
    DWORD valueCount = 0, longestName = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, &longestName,
                         nullptr, nullptr, nullptr)
        != ERROR_SUCCESS)
        return;
    // A port's name is read into 6 bytes ("COM99" and its zero at most); the
    // first value that cannot be read, a longer name among them, ends the
    // list. One byte more than the read may fill keeps the text terminated.
    constexpr DWORD kNameBytes = 6;
    // The longest name is reported without its closing zero, hence the extra character.
    std::vector<char> name(longestName + 1);
    for (DWORD i = 0; i < valueCount; ++i) {
        // Both sizes are set anew for each value, because the call overwrites them with the
        // lengths it found; a short name would otherwise shrink the room for the next.
        DWORD nameLength = static_cast<DWORD>(name.size());
        char data[kNameBytes + 1] = {};
        DWORD dataBytes = kNameBytes;
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                          &dataBytes)
            != ERROR_SUCCESS)
            break;
        list += L",";
        list += CString(CStringA(data));
    }
}
