// DeviceCommands.cpp: the device model's commands, each one command method
// of the communication manager; and the matrix input look-up the matrix
// switch asks the device model for.
#include "device/DeviceCommands.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommandResult.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"
#include "link/CommunicateManagerPort.h"
#include "link/CommunicateManagerWall.h"

#include <algorithm>

namespace devicecmd {

namespace {

using commandset::Failed;

// The matrix switch writes a lettered sub-port or a part of an input by
// what the matrix input list knows of it.
bool FindMatrixInput(UINT input, MatrixInputTraits& traits)
{
    CInputManager* matrix = GetMatrixInputManager();
    int index = matrix->FindIndexByPortNumber(static_cast<int>(input));
    // An input the list does not hold ends here with the traits untouched, so the caller may read
    // them only after true.
    if (index < 0)
        return false;
    traits.level = matrix->GetPortLevel(index);
    traits.lettered = matrix->GetLetteredFlag(index);
    traits.subIndex = matrix->GetSubPortIndex(index);
    return true;
}

// Registered with the link when the device model is part of the program.
const bool g_lookupRegistered = [] {
    // Runs while the program's static objects are initialised, so no start-up code has to call it.
    // Only the function's address is handed over; the matrix input manager is first asked for when
    // a look-up is made.
    SetMatrixInputLookup(&FindMatrixInput);
    return true;
}();

} // namespace

bool GetCardInfo(int parameter, std::vector<uint32_t>& inputs, std::vector<uint32_t>& outputs, int* inputCount,
                 int* outputCount)
{
    int inCount = 0, outCount = 0;
    // The command fills lists of int while the callers hold uint32_t, so the reply lands here
    // first and is converted below.
    std::vector<int> inputList, outputList;
    // Returning before any assignment leaves the caller's lists and counts as they were when the
    // command fails.
    if (GetDeviceCommandSet()->GetCardInfo(0, 0, parameter, inCount, outCount, inputList, outputList) != 0)
        return false;
    if (inputCount)
        *inputCount = inCount;
    if (outputCount)
        *outputCount = outCount;
    // Replaces the old contents rather than appending. Each value is converted to unsigned, so -1
    // would arrive as 4294967295.
    inputs.assign(inputList.begin(), inputList.end());
    outputs.assign(outputList.begin(), outputList.end());
    return true;
}

bool GetCardType(int frameType, UINT address, int& type)
{
    // The order turns round here: callers give the frame type first, the command set wants the
    // address first. Both are integers, so the compiler would accept a mix-up.
    return GetDeviceCommandSet()->GetCardType(address, frameType, type) == 0;
}

bool GetPortMode(UINT input, int& mode) { return GetPortCommandSet()->GetPortMode(input, kInput, mode) == 0; }

bool GetPortMode3(UINT input, int& mode) { return GetPortCommandSet()->GetPortMode3(input, kInput, mode) == 0; }

bool ReadPortMode3(UINT input, int& mode) { return GetPortCommandSet()->ReadPortMode3(input, kInput, mode) == 0; }

bool GetPortTiming(UINT input, tagTiming& timing)
{
    return GetPortCommandSet()->GetPortTiming(input, kInput, timing) == 0;
}

bool ReadInputSwitchMode(UINT input, int outs[4])
{
    // The four elements go to the command by reference, without a local copy, so those a reply
    // does not set keep the caller's values. Set all four before the call.
    return GetPortCommandSet()->ReadInputSwitchMode(input, kInput, outs[0], outs[1], outs[2], outs[3]) == 0;
}

int ReadCameraIp(UINT input, CString& address)
{
    // An error reply carries its code, not an address.
    CString text;
    int result = GetPortCommandSet()->ReadCameraIp(input, kInput, text);
    // Tests with Failed rather than comparing with 0, and returns the raw result either way, so
    // the caller's address is replaced only by a usable reply while the reason for a failure still
    // gets through.
    if (!Failed(result))
        address = text;
    return result;
}

int WriteCameraIp(UINT input, const CString& address)
{
    return GetPortCommandSet()->WriteCameraIp(input, kInput, address);
}

int GetFeature(int frameType, UINT address, int feature)
{
    return GetDeviceCommandSet()->GetFeature(address, frameType, feature);
}

int GetLogoParams(UINT input, int out[7])
{
    // A local array takes the reply, so the caller's seven values change together on success or
    // not at all.
    int logo[7] = {};
    int result = GetOverlayCommandSet()->GetLogoParams(input, kInput, logo);
    if (result == 0)
        std::copy(std::begin(logo), std::end(logo), out);
    return result;
}

bool GetOutputFunction(int output, int& value)
{
    // The command goes to the processor and the output number travels as a parameter. GetRates and
    // ReadResolution differ: there the output itself is the address.
    return GetPortCommandSet()->GetOutputFunction(CCommunicateCore::kConnectAddress, kProcessor, output, value) == 0;
}

bool GetRates(int output, int& value)
{
    return GetPortCommandSet()->GetRates(static_cast<UINT>(output), kOutput, value) == 0;
}

bool ReadResolution(int output, int& first, int& second)
{
    return GetPortCommandSet()->ReadResolution(static_cast<UINT>(output), kOutput, first, second) == 0;
}

int WriteEdid(UINT input, const std::vector<int>& values)
{
    // The count goes along with the pointer because data() of an empty vector may be null; the
    // length is then 0.
    return GetPortCommandSet()->WriteEdid(input, kInput, values.data(), static_cast<int>(values.size()));
}

int ResetPort(int frameType, UINT address) { return GetDeviceCommandSet()->ResetPort(address, frameType); }

int SwitchInput(UINT input, int kind, int output, int mode)
{
    // Addressed to the processor, with input and output as parameters, because the switch is made
    // there and not at either port.
    return GetWallCommandSet()->SwitchInput(CCommunicateCore::kConnectAddress, kProcessor, input, kind, output, mode);
}

int SwitchOutput(UINT input, int kind, int mode)
{
    // Takes no output number, unlike SwitchInput, since this form reaches every output at once.
    return GetWallCommandSet()->SwitchOutput(CCommunicateCore::kConnectAddress, kProcessor, input, kind, mode);
}

bool GetChassisInfo(int& code, int& columns, int& rows)
{
    return GetDeviceCommandSet()->GetChassisInfo(code, columns, rows) == 0;
}

bool ReadSlotInfo(int slot, int& type, int& number)
{
    // Slots count from 1, as the inventory's refresh passes them. Type and number are separate
    // results: the type picks the list, the number orders the cards within it.
    return GetDeviceCommandSet()->ReadSlotInfo(slot, type, number) == 0;
}

bool Get3DSyncCount(int& count)
{
    return GetOverlayCommandSet()->Get3DSyncCount(CCommunicateCore::kConnectAddress, kProcessor, count) == 0;
}

bool Get3DSyncSettings(int card, int out[4])
{
    // The card number is the address here, whereas Get3DSyncCount asks the processor.
    return GetOverlayCommandSet()->Get3DSyncSettings(static_cast<UINT>(card), k3dSyncCard, out[0], out[1], out[2],
                                                     out[3]) == 0;
}

bool Get3DSyncPort(int card, int out[6])
{
    // The command fills ten values, more than the caller's array holds, so they are read into a
    // local record first.
    int record[10] = {};
    if (GetOverlayCommandSet()->Get3DSyncPort(static_cast<UINT>(card), k3dSyncCard, record) != 0)
        return false;
    // Drops the first four values and copies the last six: record[4] becomes out[0] and record[9]
    // becomes out[5]. After a failure the caller's array is unchanged.
    std::copy(record + 4, record + 10, out);
    return true;
}

} // namespace devicecmd
