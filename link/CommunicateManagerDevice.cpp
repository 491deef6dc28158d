// CommunicateManagerDevice.cpp: the command methods for the processor itself, its
// cards, its network and serial settings, feature probes and resets.
#include "link/CommunicateManagerDevice.h"

#include "link/CommandValues.h"
#include "link/RawFrames.h"

#include <algorithm>

using namespace commandset;

namespace {

// The block parameters are references to arrays, so this must equal the 18 written in the public
// signatures; a differing size would not compile.
constexpr int kNetworkValues = 18;

// The chassis code sits in bits 8 to 23 of the first "GBMG" value.
int ChassisCode(int value) { return (value >> 8) & 0xFFFF; }

// "RNET" on the device link or on a given link: exactly 18 values or -1.
int ReadNetworkBlock(int result, const CommandValues& values, int (&block)[kNetworkValues])
{
    // The sender returns the number of values, and its status results (0, -2, 0x10000, 0x10001)
    // all differ from 18, so this one test turns away failures, refusals and replies of another
    // length before the block is touched.
    if (result != kNetworkValues)
        return -1;
    // Reply values count from 1 and the block from 0, so block[0] takes value 1 and block[17]
    // takes value 18.
    for (int i = 0; i < kNetworkValues; ++i)
        block[i] = values.Reply(i + 1);
    return 0;
}

// Sends the block in the order "RNET" delivers it: MAC in 0 to 5, address in 6 to 9, mask in 10 to
// 13, gateway in 14 to 17. A block that was read can therefore be edited in place and written
// back.
int WriteNetworkBlock(CCommunicateCore& link, int frameType, UINT address, const int (&block)[kNetworkValues])
{
    CommandValues values;
    for (int value : block)
        values.Put(value);
    return RuleN(values.Send(link, "WNET", frameType, address));
}

} // namespace

int CCommunicateCore::ReadModelCode(UINT address, int frameType)
{
    return ReadFirstValue(*this, "RQZT", frameType, address, {});
}

int CDeviceCommandSet::ReadModelCodeOnLink(UINT address, int frameType, CDeviceSocket& link)
{
    CommandValues values;
    // The count of 0 sends no parameters; the array is passed all the same because the reply
    // values come back in it.
    int result = SendCommandOnLink("RQZT", values.Data(), link, 0, frameType, address);
    return Failed(result) ? -1 : values.Reply(1);
}

int CDeviceCommandSet::ReadDeviceInfo(UINT address, int frameType)
{
    return ReadFirstValue(*this, "RDFN", frameType, address, {186});
}

int CDeviceCommandSet::ReadDeviceInfoOnLink(UINT address, int frameType, CDeviceSocket& link)
{
    // The same array carries the parameter out and the reply back, so Reply(1) counts as an answer
    // only after Failed has been ruled out.
    CommandValues values({192});
    int result = SendCommandOnLink("RDFN", values.Data(), link, values.Count(), frameType, address);
    return Failed(result) ? -1 : values.Reply(1);
}

int CDeviceCommandSet::GetDeviceStatus(UINT address, int frameType)
{
    return ReadFirstValue(*this, "GSTA", frameType, address, {});
}

void CDeviceCommandSet::ClearOverTemperature()
{
    const std::string frame = devicelink::ClearOverTemperatureFrame();
    // The raw sender reads no status word and its result is dropped, so the caller cannot learn
    // here whether the command arrived.
    SendRawString(frame.data(), static_cast<int>(frame.size()));
}

std::vector<char> CDeviceCommandSet::QueryRunStateText(const std::string& target, int index)
{
    const std::string frame = devicelink::RunStateFrame(target, index);
    return SendRawString(frame.data(), static_cast<int>(frame.size()));
}

int CDeviceCommandSet::ReadDeviceCode(UINT address, int frameType, int (&code)[4])
{
    return ReadValues(*this, "RCOD", frameType, address, {}, {&code[0], &code[1], &code[2], &code[3]});
}

int CCommunicateCore::SetUdpMode(UINT address, int frameType)
{
    CommandValues values;
    int result = values.Send(*this, "UDPS", frameType, address);
    // The unsigned cast folds two refusals into one comparison: "RTNS" (-2) becomes 4294967294,
    // and a reply of two or more values is also above 1. Only "RTOK" or a single value gets
    // through.
    if (Failed(result) || static_cast<unsigned>(result) > 1)
        return -1;
    return values.Reply(1);
}

int CDeviceCommandSet::GetComRate(int& rateIndex)
{
    return ReadValues(*this, "GCOM", kProcessorFrame, kPlaceholder, {}, {&rateIndex});
}

int CDeviceCommandSet::SetComRate(int rateIndex)
{
    return RuleF(SendValues(*this, "SCOM", kProcessorFrame, kPlaceholder, {rateIndex}));
}

int CDeviceCommandSet::ReadNetworkSettings(UINT address, int frameType, int (&block)[18])
{
    CommandValues values;
    return ReadNetworkBlock(values.Send(*this, "RNET", frameType, address), values, block);
}

// The frame type comes before the address here, the reverse of ReadNetworkSettings. Both are
// integers that convert silently, so swapped arguments would still compile.
int CDeviceCommandSet::ReadCardNetworkSettings(int, int frameType, UINT address, int (&block)[18])
{
    return ReadNetworkSettings(address, frameType, block);
}

int CDeviceCommandSet::WriteNetworkSettings(UINT address, int frameType, const int (&block)[18])
{
    return WriteNetworkBlock(*this, frameType, address, block);
}

int CDeviceCommandSet::WriteCardNetworkSettings(int, int frameType, UINT address, const int (&block)[18])
{
    return WriteNetworkBlock(*this, frameType, address, block);
}

int CDeviceCommandSet::GetChassisInfo(int& chassisCode, int& value2, int& value3, int*)
{
    int first = 0;
    int result = ReadValues(*this, "GBMG", kProcessorFrame, kPlaceholder, {}, {&first, &value2, &value3});
    // The raw first value stays in a local so that chassisCode changes only on success. A first
    // value of 0x123456 gives chassis code 0x1234.
    if (result == 0)
        chassisCode = ChassisCode(first);
    return result;
}

int CDeviceCommandSet::GetChassisInfoEx(int& chassisCode, int& value3, int& value2, int& value4, int& value5)
{
    // The parameter list names value3 ahead of value2, while the reply brings value 2 first; the
    // locals keep reply order and are copied out by name below.
    int first = 0, second = 0, third = 0;
    int result = ReadValues(*this, "GBMG", kProcessorFrame, kPlaceholder, {},
                            {&first, &second, &third, &value4, &value5});
    if (result == 0) {
        chassisCode = ChassisCode(first);
        value3 = third;
        value2 = second;
    }
    return result;
}

int CDeviceCommandSet::ReadSlotInfo(int slot, int& cardType, int& value3)
{
    // The closing 2 starts the outputs at reply value 2, so value 1 is skipped.
    return ReadValues(*this, "RSMG", kProcessorFrame, kPlaceholder, {slot}, {&cardType, &value3}, 2);
}

int CDeviceCommandSet::ReadSlotInfoEx(int slot, int& cardType, int& value3, int& value4)
{
    return ReadValues(*this, "RSMG", kProcessorFrame, kPlaceholder, {slot}, {&cardType, &value3, &value4}, 2);
}

int CDeviceCommandSet::GetCardInfo(int, int, int parameter, int& countA, int& countB, std::vector<int>& listA,
                                     std::vector<int>& listB)
{
    CommandValues values({parameter});
    int result = values.Send(*this, "GCMG", kProcessorFrame, kPlaceholder);
    if (Failed(result))
        return -1;
    countA = values.Reply(1);
    // Both counts are handed back as announced, even when the lists below end up shorter; loop
    // over a list by its own size.
    countB = values.Reply(2);
    // The lists hold what the reply carried, however large the counts it
    // announces: a count never reaches past the values received.
    int received = std::max(result, 0);
    // Two of the received values are the counts themselves. With 7 values received and counts 4
    // and 9, available is 5, takeA is 4 and takeB is 1: listA gets values 3 to 6 and listB gets
    // value 7. After "RTNS" nothing was received and both lists end empty.
    int available = std::max(received - 2, 0);
    // std::clamp needs an upper bound no lower than 0; the max above ensures it here, and takeA
    // never exceeding available ensures it for takeB.
    int takeA = std::clamp(countA, 0, available);
    int takeB = std::clamp(countB, 0, available - takeA);
    listA.clear();
    listB.clear();
    for (int i = 0; i < takeA; ++i)
        listA.push_back(values.Reply(3 + i));
    for (int i = 0; i < takeB; ++i)
        listB.push_back(values.Reply(3 + takeA + i));
    return 0;
}

int CDeviceCommandSet::GetCardType(UINT address, int frameType, int& cardType)
{
    return ReadValues(*this, "GCTP", frameType, address, {}, {&cardType}, 1, Refusal::Fails);
}

int CDeviceCommandSet::ReadCardId(UINT address, int frameType)
{
    return ReadFirstValue(*this, "RDID", frameType, address, {});
}

int CDeviceCommandSet::GetCardVersion(UINT address, int frameType, int& fpgaVersion, int& firmwareVersion,
                                        int& suffixCode)
{
    return ReadValues(*this, "GVER", frameType, address, {}, {&fpgaVersion, &firmwareVersion, &suffixCode});
}

int CDeviceCommandSet::GetFirmwareDate(UINT address, int frameType, int& first, int& second)
{
    return ReadValues(*this, "GFWD", frameType, address, {}, {&first, &second});
}

int CDeviceCommandSet::GetReadyState(UINT address, int frameType)
{
    return ReadFirstValue(*this, "GRDY", frameType, address, {});
}

int CDeviceCommandSet::GetRunState(UINT address, int frameType)
{
    return ReadFirstValue(*this, "GRUN", frameType, address, {});
}

int CDeviceCommandSet::GetTemperature(UINT address, int frameType)
{
    CommandValues values({0});
    int result = values.Send(*this, "GTMP", frameType, address);
    // The reading is in value 2, which is why ReadFirstValue does not serve here; 251 means 25.1
    // degrees.
    return Failed(result) ? -1 : values.Reply(2);
}

int CDeviceCommandSet::GetSyncState(UINT address, int frameType)
{
    return ReadFirstValue(*this, "GYNC", frameType, address, {0});
}

int CDeviceCommandSet::GetFeature(UINT address, int frameType, int feature)
{
    CommandValues values({feature});
    int result = values.Send(*this, "GFNS", frameType, address);
    if (Failed(result))
        return kFailure;
    // Zero is the positive answer here, so the result must not be tested as a boolean.
    return values.Reply(2) == 1 ? 0 : -2;
}

int CCommunicateCore::ProbeSceneFeature(UINT address, int frameType)
{
    CommandValues values({256});
    int result = values.Send(*this, "GFNS", frameType, address);
    if (Failed(result))
        return 0xFF;
    // This asks with the same word as GetFeature but looks for 2, not 1: a reply value of 1 gives
    // 0xFE here.
    return values.Reply(2) == 2 ? 0 : 0xFE;
}

int CDeviceCommandSet::ResetPort(UINT address, int frameType)
{
    // No parameters are sent; the address and frame type alone select what is reset.
    return RuleN(SendValues(*this, "RSTF", frameType, address, {}));
}

int CDeviceCommandSet::GetBypassPortSettings(int& baudRate, int& parityIndex, int& stopBitCode)
{
    return ReadValues(*this, "GBYP", kProcessorFrame, kPlaceholder, {}, {&baudRate, &parityIndex, &stopBitCode});
}

int CDeviceCommandSet::SetBypassPort(int baudRate, int parityIndex, int stopBitCode, int dataBits)
{
    // For example 9600, 2, 1, 8 goes out as "9600,2,1,8". GetBypassPortSettings returns only the
    // first three, so a caller restoring settings must supply the data bits itself.
    std::string text = Format("%d,%d,%d,%d", baudRate, parityIndex, stopBitCode, dataBits);
    return RuleN(SendText(*this, "SBYP", text, kProcessorFrame, kPlaceholder));
}

int CDeviceCommandSet::SendBypassData(int hexMode, const CString& code)
{
    // The converted text needs a named local, since GetString points into it while Format runs.
    CStringA ansi(code);
    std::string text = Format("%d,%s", hexMode, ansi.GetString());
    return RuleN(SendText(*this, "WBYP", text, kProcessorFrame, kPlaceholder));
}
