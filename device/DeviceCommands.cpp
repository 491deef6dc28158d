// DeviceCommands.cpp: the device model's commands over the communication
// manager's senders.
#include "device/DeviceCommands.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManager.h"

#include <algorithm>
#include <cstring>

namespace devicecmd {

namespace {

// Bit 16 of a non-negative result: no usable reply or "RTER". The negative
// answers ("RTNS" -2 and the text sender's -3 and -4) are replies.
bool Failed(int result) { return result >= 0 && (result & 0x10000) != 0; }

// The values array of one numeric command: cleared, so a value the reply
// does not carry reads as 0.
struct Values {
    std::vector<UINT> v = std::vector<UINT>(CCommunicateManager::kValueCapacity, 0);
    int result = 0;

    int Send(const char* word, int count, int frameType, UINT address)
    {
        result = GetCommunicateManager()->SendCommand(word, v.data(), count, frameType, address);
        return result;
    }
    int operator[](size_t i) const { return static_cast<int>(v[i]); }
};

// A command with no parameters whose first value is wanted (rule F).
bool FirstValue(const char* word, int frameType, UINT address, int& out)
{
    Values values;
    if (Failed(values.Send(word, 0, frameType, address)))
        return false;
    out = values[0];
    return true;
}

// N: 0 on "RTOK" only.
int RuleN(int result) { return result == 0 ? 0 : -1; }

// A text command through the text sender (its 8192-byte buffer).
int SendText(const char* word, const CStringA& text, int frameType, UINT address)
{
    std::vector<char> buffer(8192, 0);
    size_t length = std::min(static_cast<size_t>(text.GetLength()), buffer.size() - 1);
    std::memcpy(buffer.data(), text.GetString(), length);
    return GetCommunicateManager()->SendCommandWithText(word, buffer.data(), 1, frameType, address);
}

} // namespace

bool GetCardInfo(int parameter, std::vector<uint32_t>& inputs, std::vector<uint32_t>& outputs)
{
    Values values;
    values.v[0] = static_cast<UINT>(parameter);
    int result = values.Send("GCMG", 1, kProcessor, kPlaceholderAddress);
    if (Failed(result))
        return false;
    // The counts come first; a reply that promises more statuses than it
    // carries gives only those it carries.
    size_t stored = result > 0 ? static_cast<size_t>(result) : 0;
    size_t inputCount = std::max(values[0], 0);
    size_t outputCount = std::max(values[1], 0);
    size_t first = std::min<size_t>(2, stored);
    size_t inputEnd = std::min(first + inputCount, stored);
    size_t outputEnd = std::min(inputEnd + outputCount, stored);
    inputs.assign(values.v.begin() + static_cast<ptrdiff_t>(first), values.v.begin() + static_cast<ptrdiff_t>(inputEnd));
    outputs.assign(values.v.begin() + static_cast<ptrdiff_t>(inputEnd),
                   values.v.begin() + static_cast<ptrdiff_t>(outputEnd));
    return true;
}

bool GetCardType(int frameType, UINT address, int& type) { return FirstValue("GCTP", frameType, address, type); }

bool GetPortMode(UINT input, int& mode) { return FirstValue("GPMD", kInput, input, mode); }

bool GetPortMode3(UINT input, int& mode) { return FirstValue("GPM3", kInput, input, mode); }

bool ReadPortMode3(UINT input, int& mode) { return FirstValue("RPM3", kInput, input, mode); }

bool GetPortTiming(UINT input, tagTiming& timing)
{
    Values values;
    if (Failed(values.Send("GETR", 0, kInput, input)))
        return false;
    timing.refresh = values[0];
    timing.hTotal = values[1];
    timing.hActive = values[2];
    timing.vTotal = values[3];
    timing.vActive = values[4];
    return true;
}

bool ReadInputSwitchMode(UINT input, int outs[4])
{
    Values values;
    if (Failed(values.Send("RBKP", 0, kInput, input)))
        return false;
    if (values[0] != 2) {
        outs[0] = -1;
        return true;
    }
    outs[0] = values[1];
    outs[1] = values[0];
    outs[2] = values[3];
    outs[3] = values[2];
    return true;
}

int ReadCameraIp(UINT input, CString& address)
{
    std::vector<char> buffer(8192, 0);
    int result = GetCommunicateManager()->SendCommandWithText("RIIP", buffer.data(), 0, kInput, input);
    if (!Failed(result)) {
        buffer.back() = '\0';
        address = CString(CStringA(buffer.data()));
    }
    return result;
}

int WriteCameraIp(UINT input, const CString& address)
{
    return SendText("WIIP", CStringA(address), kInput, input);
}

int GetFeature(int frameType, UINT address, int feature)
{
    Values values;
    values.v[0] = static_cast<UINT>(feature);
    if (Failed(values.Send("GFNS", 1, frameType, address)))
        return 0x10000;
    return values[1] == 1 ? 0 : -2;
}

int GetLogoParams(UINT input, int out[7])
{
    Values values;
    if (Failed(values.Send("GLGP", 0, kInput, input)))
        return 0x10000;
    for (size_t i = 0; i < 7; ++i)
        out[i] = values[i];
    return 0;
}

bool GetOutputFunction(int output, int& value)
{
    Values values;
    values.v[0] = static_cast<UINT>(output);
    if (Failed(values.Send("GOFN", 1, kProcessor, kPlaceholderAddress)))
        return false;
    value = values[1];
    return true;
}

bool GetRates(int output, int& value) { return FirstValue("GRTS", kOutput, static_cast<UINT>(output), value); }

bool ReadResolution(int output, int& first, int& second)
{
    Values values;
    if (Failed(values.Send("RRTN", 0, kOutput, static_cast<UINT>(output))))
        return false;
    first = values[0];
    second = values[1];
    return true;
}

int WriteEdid(UINT input, const std::vector<int>& bytes)
{
    Values values;
    size_t count = std::min(bytes.size(), values.v.size());
    for (size_t i = 0; i < count; ++i)
        values.v[i] = static_cast<UINT>(bytes[i]);
    return RuleN(values.Send("WEDI", static_cast<int>(count), kInput, input));
}

int ResetPort(int frameType, UINT address)
{
    Values values;
    return RuleN(values.Send("RSTF", 0, frameType, address));
}

CStringA SwitchInputText(UINT input)
{
    CStringA text;
    CInputManager* matrix = GetMatrixInputManager();
    int index = matrix->FindIndexByPortNumber(static_cast<int>(input));
    int level = index >= 0 ? matrix->GetPortLevel(index) : 0;
    if (index < 0 || level == 0)
        text.Format("%d", static_cast<int>(input));
    else if (matrix->GetLetteredFlag(index))
        text.Format("%d%c", static_cast<int>(input & 0xFFFF), matrix->GetSubPortIndex(index) == 1 ? 'A' : 'B');
    else
        text.Format("%d.%d", static_cast<int>(input & 0xFFFF), static_cast<int>(input >> 16));
    return text;
}

int SwitchInput(UINT input, int /*kind*/, int output, int mode)
{
    CStringA text;
    text.Format("%d,%s,%d", mode, SwitchInputText(input).GetString(), output);
    return RuleN(SendText("SWCH", text, kProcessor, kPlaceholderAddress));
}

int SwitchOutput(UINT input, int /*kind*/, int mode)
{
    CStringA text;
    if (input == 0)
        text.Format("%d,%d", mode, 0);
    else
        text.Format("%d,%s", mode, SwitchInputText(input).GetString());
    return RuleN(SendText("SWCH", text, kProcessor, kPlaceholderAddress));
}

bool GetChassisInfo(int& code, int& columns, int& rows)
{
    Values values;
    if (Failed(values.Send("GBMG", 0, kProcessor, kPlaceholderAddress)))
        return false;
    code = static_cast<int>((values.v[0] >> 8) & 0xFFFF);
    columns = values[1];
    rows = values[2];
    return true;
}

bool ReadSlotInfo(int slot, int& type, int& number)
{
    Values values;
    values.v[0] = static_cast<UINT>(slot);
    if (Failed(values.Send("RSMG", 1, kProcessor, kPlaceholderAddress)))
        return false;
    type = values[1];
    number = values[2];
    return true;
}

bool Get3DSyncCount(int& count) { return FirstValue("GSYN", kProcessor, kPlaceholderAddress, count); }

bool Get3DSyncSettings(int card, int out[4])
{
    Values values;
    if (Failed(values.Send("GSYS", 0, k3dSyncCard, static_cast<UINT>(card))))
        return false;
    for (size_t i = 0; i < 4; ++i)
        out[i] = values[i];
    return true;
}

bool Get3DSyncPort(int card, int out[6])
{
    Values values;
    if (Failed(values.Send("GSYP", 0, k3dSyncCard, static_cast<UINT>(card))))
        return false;
    for (size_t i = 0; i < 6; ++i)
        out[i] = values[i];
    return true;
}

} // namespace devicecmd
