// CommunicateManagerOverlay.cpp: the processor's overlays (input logos, subtitle
// layers, background-image flags), its preview cards, the network cameras it
// pulls streams from, and its 3D-sync cards; with the two bitmap uploads
// that go out in chunks of raw bytes.
#include "link/AyncSendQueue.h"
#include "link/CommunicateManagerOverlay.h"

#include "link/CommandRecords.h"
#include "link/CommandValues.h"
#include "link/RawFrames.h"

#include "platform/core/CString.h"

#include <algorithm>
#include <cstring>

using namespace commandset;

namespace {

constexpr int kUploadChunk = 384;
constexpr int kMaxPreviewCards = 4;
// The widest wall in pixels: the most screens a layout's grid holds, each as
// wide as the largest display mode.
constexpr int kMaxWallExtent = kMaxSpliceCount * timing::kMaxTotal;

std::string LayerId(int layer, int wall) { return Format("%d%c", layer, WallLetter(wall)); }

// A subtitle word for layer "layer" (counted from 1) and its values: B.
int SubtitleCommand(CCommunicateCore& link, const char* word, int frameType, UINT address, int wall, int layer,
                    std::initializer_list<int> values)
{
    std::string text = LayerId(layer, wall);
    for (int value : values)
        text += Format(",%d", value);
    return RuleB(SendText(link, word, text, frameType, address));
}

// One upload frame: the ASCII head, the chunk's raw bytes, ">".
std::string UploadFrame(const std::string& head, const BYTE* bytes, int count)
{
    std::string frame = head;
    frame.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    frame += '>';
    return frame;
}

std::string LogoHead(UINT port, int position, int count)
{
    return "<" + devicelink::AddressText(port, "X") + Format(",WLGD,%d,\"%d\"", position, count);
}

// A camera read's reply: the sender's result (as the text-fields sender
// gives it) and the fields after the command word exactly as the device
// wrote them. Addresses and stream locations are texts: the text-fields
// sender would turn "192.168.1.64" into a number (its "." rule) and cut a
// location at 31 characters.
struct TextReply {
    int result = CCommunicateCore::kFailure;
    std::vector<std::string> fields;
};

TextReply ReadTextReply(CCommunicateCore& link, const char* word, const std::string& text, int frameType,
                        UINT address)
{
    TextBuffer buffer;
    TextReply reply;
    if (!buffer.Set(text))
        return reply;
    int length = link.SendCommandRaw(word, buffer.Data(), static_cast<int>(text.size()), frameType, address);
    if (Failed(length))
        return reply;
    std::string_view answer = devicelink::ReplyText(buffer.Data(), devicelink::kTextBufferSize);
    auto carries = [&](const char* status) { return answer.find(status) != std::string_view::npos; };
    size_t at = answer.find(word);
    bool fields = at != std::string_view::npos && at + 4 < answer.size() && answer[at + 4] == ',';
    reply.result = carries("RTOK")                 ? 0
                   : carries("RTNS")               ? CCommunicateCore::kNotSupported
                   : carries("RTER")               ? CCommunicateCore::kDeviceError
                   : !fields                       ? 0
                                                   : CCommunicateCore::kFailure;
    if (reply.result != CCommunicateCore::kFailure)
        return reply;
    std::string_view rest = answer.substr(at + 5);
    rest = rest.substr(0, rest.find('>'));
    // As many fields as the text-fields sender has slots (8192); the rest of
    // a longer reply is not read.
    const size_t slots = static_cast<size_t>(CCommunicateCore::kValueCapacity);
    for (size_t comma; reply.fields.size() < slots && (comma = rest.find(',')) != std::string_view::npos;
         rest.remove_prefix(comma + 1))
        reply.fields.emplace_back(rest.substr(0, comma));
    if (reply.fields.size() < slots)
        reply.fields.emplace_back(rest);
    reply.result = static_cast<int>(reply.fields.size());
    return reply;
}

CString AnsiText(const std::string& text)
{
    return CString(CStringA(text.c_str()));
}

} // namespace

int CCommunicateCore::ExchangeUploadChunk(const std::string& frame)
{
    if (LinkState.load() == 0)
        return kFailure;
    std::unique_ptr<char[]> reply(new char[devicelink::kTextBufferSize]());
    int size = static_cast<int>(devicelink::kTextBufferSize);
    int count = static_cast<int>(frame.size());
    CLinkTransaction hold(m_linkLock);
    if (m_serial.IsOpen()) {
        m_serial.Transact(frame.data(), count, reply.get(), size);
        WriteLinkLog(frame);
    } else if (m_network.IsOpen()) {
        // The block exchange logs the chunk itself, in hex: the raw bitmap
        // bytes would cut a text line at their first zero.
        m_network.ExchangeBlock(frame.data(), count, reply.get(), size);
    } else {
        return kFailure;
    }
    std::string_view answer = devicelink::ReplyText(reply.get(), devicelink::kTextBufferSize);
    WriteLinkLog(answer);
    if (answer.find("RTOK") == std::string_view::npos)
        return -2;
    return 0;
}

int COverlayCommandSet::GetLogoParams(UINT address, int frameType, int (&logo)[7])
{
    // A failed read leaves the record cleared, never the caller's old values.
    std::fill(std::begin(logo), std::end(logo), 0);
    int result = ReadValues(*this, "GLGP", frameType, address, {},
                            {&logo[0], &logo[1], &logo[2], &logo[3], &logo[4], &logo[5], &logo[6]});
    return result == 0 ? 0 : kFailure;
}

int COverlayCommandSet::SetLogoTransparency(UINT address, int frameType, int transparency)
{
    return RuleFR(SendValues(*this, "SLGB", frameType, address, {transparency}));
}

int COverlayCommandSet::SetLogoEnable(UINT address, int frameType, int enable)
{
    return RuleFR(SendValues(*this, "SLGE", frameType, address, {enable}));
}

int COverlayCommandSet::SetLogoPosition(UINT address, int frameType, int x, int y)
{
    return RuleFR(SendText(*this, "SLGP", Format("%d,%d", x, y), frameType, address));
}

int COverlayCommandSet::SetLogoSize(UINT address, int frameType, int width, int height)
{
    return RuleFR(SendValues(*this, "SLGZ", frameType, address, {width, height}));
}

int COverlayCommandSet::UploadLogo(UINT port, int, const BYTE* bytes, int count)
{
    // The chunks of one bitmap follow each other on the link without a
    // foreign command between them.
    CLinkTransaction hold(m_linkLock);
    for (int position = 0; bytes && position < count; position += kUploadChunk) {
        int chunk = std::min(kUploadChunk, count - position);
        std::string frame = UploadFrame(LogoHead(port, position + 1, chunk), bytes + position, chunk);
        int result = ExchangeUploadChunk(frame);
        if (result != 0)
            return result;
    }
    return 0;
}

int COverlayCommandSet::GetSubtitleLayerCount(UINT address, int frameType, int wall, int& count)
{
    ReadValuesAlways(*this, "GTLN", frameType, address, {wall + 1}, {&count}, 2);
    return 0;
}

int COverlayCommandSet::GetSubtitleParams(UINT address, int frameType, int wall, int layer, int (&record)[12])
{
    std::fill(std::begin(record), std::end(record), 0);
    TextFields fields;
    if (Failed(fields.Send(*this, "GTLP", LayerId(layer + 1, wall), frameType, address)))
        return kFailure;
    // Fields 1 to 12 go to the record's ints 1, 2, 3, 12, 4, ..., 11.
    static const int kTarget[12] = {0, 1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int field = 1; field <= 12; ++field)
        record[kTarget[field - 1]] = fields.Number(field);
    return 0;
}

int COverlayCommandSet::SetSubtitleEnable(UINT address, int frameType, int wall, int layer, int value)
{
    return SubtitleCommand(*this, "STLE", frameType, address, wall, layer, {value});
}

int COverlayCommandSet::SetSubtitlePosition(UINT address, int frameType, int wall, int layer, int value1,
                                             int value2)
{
    return SubtitleCommand(*this, "STLP", frameType, address, wall, layer, {value1, value2});
}

int COverlayCommandSet::SetSubtitleMove(UINT address, int frameType, int wall, int layer, int value1, int value2)
{
    return SubtitleCommand(*this, "STLM", frameType, address, wall, layer, {value1, value2});
}

int COverlayCommandSet::SetSubtitleRoll(UINT address, int frameType, int wall, int layer, int value)
{
    return SubtitleCommand(*this, "STLR", frameType, address, wall, layer, {value});
}

int COverlayCommandSet::SetSubtitleBackground(UINT address, int frameType, int wall, int layer, int value1,
                                               int value2)
{
    return SubtitleCommand(*this, "STLB", frameType, address, wall, layer, {value1, value2});
}

int COverlayCommandSet::SetSubtitleText(UINT address, int frameType, int wall, int layer, int width, int height)
{
    return SubtitleCommand(*this, "STLT", frameType, address, wall, layer + 1, {width, height, 1});
}

int COverlayCommandSet::SetSubtitleTextEx(UINT address, int frameType, int wall, int layer, int width, int height,
                                           int value1, int value2)
{
    return SubtitleCommand(*this, "STLT", frameType, address, wall, layer + 1, {width, height, value1, value2, 1});
}

int COverlayCommandSet::SetSubtitleFont(UINT address, int frameType, int wall, int layer, int width, int height)
{
    return SubtitleCommand(*this, "STLZ", frameType, address, wall, layer + 1, {width, height});
}

int COverlayCommandSet::SetSubtitleColor(UINT address, int frameType, int wall, int layer, int colour1, int colour2)
{
    return SubtitleCommand(*this, "STLC", frameType, address, wall, layer + 1, {colour1, colour2});
}

int COverlayCommandSet::UploadSubtitle(int, int, int wall, int layer, const BYTE* bits, int count)
{
    std::vector<std::string> frames;
    for (int position = 0; bits && position < count; position += kUploadChunk) {
        int chunk = std::min(kUploadChunk, count - position);
        std::string head = Format("<WTLD,%s,%d,\"%d\"", LayerId(layer + 1, wall).c_str(), position + 1, chunk);
        frames.push_back(UploadFrame(head, bits + position, chunk));
    }
    if (LinkState.load() == 0)
        return kFailure;
    if (!m_serial.IsOpen()) {
        // On the network link the chunks join the send queue behind the
        // subtitle's size ("STLT") and go out in order, unanswered.
        for (const std::string& frame : frames)
            ManagerFactory<CAyncSendQueue>::Instance().Push(std::vector<char>(frame.begin(), frame.end()));
        return 0;
    }
    // On the serial link each chunk waits for its answer; the chunks hold
    // the link together.
    CLinkTransaction hold(m_linkLock);
    for (const std::string& frame : frames) {
        int result = ExchangeUploadChunk(frame);
        if (result != 0)
            return result;
    }
    return 0;
}

int COverlayCommandSet::GetBackgroundState(UINT address, int frameType, int wall, int& state)
{
    ReadValuesAlways(*this, "GBGN", frameType, address, {wall + 1}, {&state}, 2);
    return 0;
}

int COverlayCommandSet::GetMonitorState(int, int frameType, int& cards)
{
    CommandValues values;
    int result = values.Send(*this, "GMNN", frameType, static_cast<UINT>(cards));
    cards = Failed(result) ? 0 : values.Reply(1);
    if (cards > kMaxPreviewCards) {
        ShowLinkMessageBox(GetLinkOwnerWindow(), CString(L"错误，预监卡启动失败！"), nullptr, MB_OK | MB_ICONWARNING);
        return kFailure;
    }
    return 0;
}

int COverlayCommandSet::GetMonitorTable(UINT address, int frameType, int kind, int& value2, int& value3,
                                         int& value4)
{
    return ReadValuesAlways(*this, "GMNT", frameType, address, {kind}, {&value2, &value3, &value4}, 2);
}

int COverlayCommandSet::GetMonitorPort(UINT address, int frameType, int card, int& value2, int& value3)
{
    return ReadValuesAlways(*this, "GMNP", frameType, address, {card}, {&value2, &value3}, 2, Refusal::Fails);
}

int COverlayCommandSet::GetMonitorInfo(UINT address, int frameType, int value1, int value2, int& recordFirst,
                                        int& kind, int& a, int& b, int& c, int& d)
{
    CommandValues values({value1, value2});
    if (Failed(values.Send(*this, "GMNI", frameType, address)))
        return -1;
    recordFirst = values.Reply(3);
    kind = values.Reply(4);
    a = values.Reply(5);
    if (kind == 18 || kind == 20)
        b = values.Reply(6);
    if (kind == 20) {
        c = values.Reply(7);
        d = values.Reply(8);
    }
    return 0;
}

int COverlayCommandSet::GetMonitorRegion(UINT address, int frameType, int channel, int& value2, int& value3,
                                          int& value4, int& value5)
{
    int region[4] = {};
    if (ReadValues(*this, "GMNR", frameType, address, {channel}, {&region[0], &region[1], &region[2], &region[3]},
                   2) != 0)
        return -1;
    // The region is in wall pixels: a value past the widest wall a layout can
    // describe is a damaged answer, read as the failed read it is; taken, its
    // width and its scaled edges overflowed int.
    for (int value : region)
        if (value < -kMaxWallExtent || value > kMaxWallExtent)
            return -1;
    value2 = region[0];
    value3 = region[1];
    value4 = region[2];
    value5 = region[3];
    return 0;
}

int COverlayCommandSet::SetMonitorMode(UINT address, int frameType, int value1, int value2, int value3)
{
    return RuleN(SendValues(*this, "SMNM", frameType, address, {value1, value2, value3}));
}

int COverlayCommandSet::SetMonitorPort(UINT address, int frameType, int value1, int value2, int value3)
{
    return RuleN(SendValues(*this, "SMNP", frameType, address, {value1, value2, value3}));
}

int COverlayCommandSet::SetMonitorRegion(UINT address, int frameType, int channel, int value2, int value3,
                                          int value4, int value5)
{
    return RuleF(SendValues(*this, "SMNR", frameType, address, {channel, value2, value3, value4, value5}));
}

int COverlayCommandSet::SetMonitorTable(UINT address, int frameType, int kind, int value1, int value2, int value3)
{
    CommandValues values({kind});
    if (kind >= 1 && kind <= 4)
        values.Put(value1);
    if (kind == 4) {
        values.Put(value2);
        values.Put(value3);
    }
    return RuleFR(values.Send(*this, "SMNT", frameType, address));
}

int COverlayCommandSet::GetCameraName(UINT address, int frameType, int& count)
{
    return ReadValues(*this, "OVNM", frameType, address, {}, {&count});
}

int COverlayCommandSet::GetCameraAddress(UINT address, int frameType, int camera, CString& text)
{
    TextReply reply = ReadTextReply(*this, "OVIP", Format("%d", camera), frameType, address);
    // The address follows the camera number. A reply with fields is not a
    // status "RTOK", so the result is -1 even when it carries the address.
    if (reply.fields.size() >= 2)
        text = AnsiText(reply.fields[1]);
    return reply.result == 0 ? 0 : -1;
}

int COverlayCommandSet::GetCameraStream(UINT address, int frameType, int camera, int& count,
                                         std::vector<CString>& streams)
{
    TextReply reply = ReadTextReply(*this, "OVRP", Format("%d", camera), frameType, address);
    if (reply.fields.size() >= 2) {
        // As many texts as the device counts (none for a count below 1, and
        // no more than a reply could describe); only the first two are named.
        count = std::clamp(devicelink::LeadingSigned(reply.fields[1]), 0, CommandValues::kCapacity);
        streams.assign(static_cast<size_t>(count), CString());
        if (count == 1 || count == 2)
            for (size_t i = 0; i < static_cast<size_t>(count) && i + 2 < reply.fields.size(); ++i)
                streams[i] = AnsiText(reply.fields[i + 2]);
    }
    // As for "OVIP": only a status "RTOK" is 0.
    return reply.result == 0 ? 0 : -1;
}

int COverlayCommandSet::GetCameraTiming(UINT address, int frameType, int camera, int stream, int& value3,
                                         int& value4, int& value5)
{
    return ReadValues(*this, "OVTM", frameType, address, {camera, stream}, {&value3, &value4, &value5}, 3);
}

int COverlayCommandSet::GetCameraMode(UINT address, int frameType, int camera, int stream, int& value3,
                                       int& value4, int& value5)
{
    return ReadValues(*this, "OVMD", frameType, address, {camera, stream}, {&value3, &value4, &value5}, 3);
}

int COverlayCommandSet::SetCameraLogin(UINT address, int frameType, int camera, const CString& user,
                                        const CString& password)
{
    CStringA ansiUser(user), ansiPassword(password);
    std::string text = Format("%d,%s,%s", camera, ansiUser.GetString(), ansiPassword.GetString());
    return RuleN(SendText(*this, "OVPW", text, frameType, address));
}

int COverlayCommandSet::Get3DSyncCount(UINT address, int frameType, int& count)
{
    return ReadValues(*this, "GSYN", frameType, address, {}, {&count});
}

int COverlayCommandSet::Get3DSyncSettings(UINT address, int frameType, int& version, int& inputState,
                                           int& highTime, int& lowTime)
{
    return ReadValues(*this, "GSYS", frameType, address, {}, {&version, &inputState, &highTime, &lowTime});
}

int COverlayCommandSet::Get3DSyncPort(UINT address, int frameType, int (&record)[10])
{
    return ReadValues(*this, "GSYP", frameType, address, {},
                      {&record[4], &record[5], &record[6], &record[7], &record[8], &record[9]});
}

int COverlayCommandSet::Set3DSyncMode(UINT address, int frameType, int source, int mode)
{
    return RuleFR(SendValues(*this, "SSYM", frameType, address, {source, mode}));
}

int COverlayCommandSet::Set3DSyncDelay(UINT address, int frameType, int delay)
{
    return RuleFR(SendValues(*this, "SSYD", frameType, address, {delay}));
}

int COverlayCommandSet::Set3DSyncWidth(UINT address, int frameType, int width)
{
    return RuleFR(SendValues(*this, "SSYW", frameType, address, {width}));
}

int COverlayCommandSet::Set3DSyncV(UINT address, int frameType, int inverted)
{
    return RuleFR(SendValues(*this, "SSYV", frameType, address, {inverted}));
}

int COverlayCommandSet::Set3DSyncG(UINT address, int frameType, int edge)
{
    return RuleFR(SendValues(*this, "SSYG", frameType, address, {edge}));
}

void COverlayCommandSet::SetLogoBox(UINT port, int boxWidth, int boxHeight, int contentWidth, int contentHeight,
                                    uint32_t deviceColor)
{
    const std::string frame =
        devicelink::LogoBoxFrame(port, boxWidth, boxHeight, contentWidth, contentHeight, deviceColor);
    SendRawString(frame.data(), static_cast<int>(frame.size()));
}

void COverlayCommandSet::SetLogoBackground(UINT port, int value)
{
    const std::string frame = devicelink::LogoBackgroundFrame(port, value);
    SendRawString(frame.data(), static_cast<int>(frame.size()));
}
