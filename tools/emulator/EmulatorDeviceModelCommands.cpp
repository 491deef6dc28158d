// EmulatorDeviceModelCommands.cpp: the words of the card inventory and the port
// read-out — the chassis and its slots ("GBMG", "RSMG"), the card status
// lists ("GCMG"), the card type of a port ("GCTP"), the port text ("GPTX",
// "SPTX"), the channel list of a multi-channel input ("GPTN"),
// and the per-port reads ("GPMD", "GPM3", "RPM3", "RBKP", "GOFN", "GRTS",
// "RRTN"; "GETR" is in EmulatorLinkCommands.cpp). Parts and sub-parts of a split
// input are answered by their port, as are "GETR", "GLGP" and "RIIP".
#include "tools/emulator/CommandTable.h"

#include <algorithm>

namespace emulator {

namespace {

constexpr long long kWallStatusList = 176;
constexpr long long kMatrixStatusList = 160;

// "GBMG": chassis code in bits 8-23 of value 1, the slot columns and rows,
// slot numbering order and orientation.
std::string GetChassisInfo(CommandContext& c)
{
    const Chassis& chassis = c.state.chassis;
    return c.Numbers({static_cast<long long>(chassis.code & 0xFFFF) << 8, chassis.columns, chassis.rows,
                      chassis.numbering, chassis.orientation});
}

// "RSMG" slot: the slot, its card's type, number and model code (zeros for
// an empty slot).
std::string ReadSlotInfo(CommandContext& c)
{
    long long slot = c.Int(0, 0);
    const Chassis& chassis = c.state.chassis;
    if (c.Count() < 1 || slot < 1 || slot > static_cast<long long>(chassis.rows) * chassis.columns)
        return c.Error(kErrorBadParameter);
    for (const Card& card : chassis.cards)
        if (card.slot == slot)
            return c.Numbers({slot, card.type, card.number, card.model});
    return c.Numbers({slot, 0, 0, 0});
}

// "GCMG" 176 (wall) or 160 (matrix): the input and output counts, then one
// status per input position and one per output position (0 where there is
// no port).
std::string GetCardStatusList(CommandContext& c)
{
    long long list = c.Int(0, -1);
    if (list != kWallStatusList && list != kMatrixStatusList)
        return c.Error(kErrorBadParameter);
    bool matrix = list == kMatrixStatusList;
    uint32_t inputCount = 0, outputCount = 0;
    for (const InputPort& input : c.state.inputs)
        inputCount = std::max(inputCount, input.port & 0xFFFF);
    for (const OutputPort& output : c.state.outputs)
        outputCount = std::max(outputCount, output.port & 0xFFFF);
    std::vector<long long> values{inputCount, outputCount};
    for (uint32_t port = 1; port <= inputCount; ++port) {
        const InputPort* input = c.state.FindInput(port);
        values.push_back(input ? (matrix ? input->matrixStatus : input->status) : 0);
    }
    for (uint32_t port = 1; port <= outputCount; ++port) {
        const OutputPort* output = c.state.FindOutput(port);
        values.push_back(output ? (matrix ? output->matrixStatus : output->status) : 0);
    }
    return c.Numbers(values);
}

// "GCTP": the card type of an input (any part of it) or an output.
std::string GetCardType(CommandContext& c)
{
    if (InputPort* input = c.PhysicalInput())
        return c.Numbers({input->cardType});
    if (OutputPort* output = c.AddressedOutput())
        return c.Numbers({output->cardType});
    return c.Error(kErrorNoSuchTarget);
}

// "GPTX": the port text values of an input.
std::string GetPortText(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers(std::vector<long long>(input->portText.begin(), input->portText.end()));
}

// "SPTX" a,b: sets the port text values (the double-input state first).
std::string SetPortText(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() != 2 || c.Int(0, -1) < 0 || c.Int(1, -1) < 0)
        return c.Error(kErrorBadParameter);
    input->portText = {static_cast<uint32_t>(c.Int(0, 0)), static_cast<uint32_t>(c.Int(1, 0))};
    return c.Ok();
}

// "GPTN": the input's channel list (a count or card value, then the codes).
std::string GetInputChannels(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers(std::vector<long long>(input->channels.begin(), input->channels.end()));
}

// "GPMD": the port mode of an input, or of one part of it.
std::string GetPortMode(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    auto part = input->partModes.find(static_cast<int>(c.request.address.PortValue() >> 16));
    if (part == input->partModes.end())
        return c.Numbers({input->portMode});
    if (part->second == InputPort::kNoAnswer)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({part->second});
}

// "GPM3": the signal mode the input detects, which names a 4K input's
// interface (25, 27, 283, 539: DP; 26, 38: 4K HDMI).
std::string GetSignalMode(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    return input ? c.Numbers({input->signalMode}) : c.Error(kErrorNoSuchTarget);
}

// "RPM3": the forced signal mode "WPM3" left (255: none forced), which the
// read-out keeps as the port's signal type.
std::string GetForcedMode(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    return input ? c.Numbers({input->forcedMode}) : c.Error(kErrorNoSuchTarget);
}

// "RBKP": the switch-mode values as "WBKP" left them (a first value of 2:
// the port has switch-mode settings).
std::string ReadSwitchMode(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    const auto& s = input->switchMode;
    return c.Numbers({s[0], s[1], s[2], s[3]});
}

// "GOFN" output: the output and its function value (bit 1 usable, bit 2 a
// corrected channel).
std::string GetOutputFunction(CommandContext& c)
{
    OutputPort* output = c.state.FindOutput(static_cast<uint32_t>(c.Int(0, 0)));
    if (c.Count() < 1 || !output)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({output->port, output->function});
}

// "GRTS" at an output: its rate value (3: it can rotate).
std::string GetRates(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    return output ? c.Numbers({output->rates}) : c.Error(kErrorNoSuchTarget);
}

// "RRTN": at an output its resolution code and rotation; with a screen id
// ("1A") the screen's resolution code after the id.
std::string ReadResolution(CommandContext& c)
{
    if (OutputPort* output = c.AddressedOutput())
        return c.Numbers({output->resolutionCode, output->rotation});
    int number = 0, wallIndex = 0;
    if (!ParseWallRef(c.Text(0), number, wallIndex))
        return c.Error(c.Letter() == 'Y' ? kErrorNoSuchTarget : kErrorBadParameter);
    for (const Screen& screen : c.state.walls[static_cast<size_t>(wallIndex)].screens)
        if (screen.number == number)
            return c.Values({c.Text(0), FormatNumber(screen.resolutionCode)});
    return c.Error(kErrorNoSuchTarget);
}

// "GSYN": the number of 3D-sync ports (one per 3D-sync card).
std::string Get3dSyncCount(CommandContext& c)
{
    long long count = 0;
    for (const Card& card : c.state.chassis.cards)
        count += card.type == kCard3dSync;
    return c.Numbers({count});
}

// "GSYS" at 3D-sync port n ("nT"): version, input signal, high and low time.
std::string Get3dSyncStatus(CommandContext& c)
{
    Card* card = c.Letter() == 'T' ? c.AddressedCard() : nullptr;
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    const Sync3dPort& s = card->sync3d;
    return c.Numbers({s.version, s.inputSignal, s.highTime, s.lowTime});
}

// "GSYP" at 3D-sync port n: source, output mode, delay, inversion, pulse
// width, sync edge.
std::string Get3dSyncPort(CommandContext& c)
{
    Card* card = c.Letter() == 'T' ? c.AddressedCard() : nullptr;
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    const Sync3dPort& s = card->sync3d;
    return c.Numbers({s.inputSource, s.outputMode, s.outputDelay, s.outputInverted, s.pulseWidth, s.syncEdge});
}

// "GBDN" type: the type, the count of its cards, then their numbers in
// ascending order.
std::string GetCardNumbers(CommandContext& c)
{
    long long type = c.Int(0, -1);
    if (c.Count() < 1 || type < 0)
        return c.Error(kErrorBadParameter);
    std::vector<long long> numbers;
    for (const Card& card : c.state.chassis.cards)
        if (card.type == type)
            numbers.push_back(card.number);
    std::sort(numbers.begin(), numbers.end());
    std::vector<long long> values{type, static_cast<long long>(numbers.size())};
    values.insert(values.end(), numbers.begin(), numbers.end());
    return c.Numbers(values);
}

const CommandEntry kDeviceModelCommands[] = {
    {"GBMG", GetChassisInfo}, {"RSMG", ReadSlotInfo},    {"GCMG", GetCardStatusList}, {"GCTP", GetCardType},
    {"GPTX", GetPortText},    {"SPTX", SetPortText},     {"GPTN", GetInputChannels},
    {"GPMD", GetPortMode},     {"GPM3", GetSignalMode},     {"RPM3", GetForcedMode},
    {"RBKP", ReadSwitchMode}, {"GOFN", GetOutputFunction}, {"GRTS", GetRates},        {"RRTN", ReadResolution},
    {"GSYN", Get3dSyncCount}, {"GSYS", Get3dSyncStatus}, {"GSYP", Get3dSyncPort}, {"GBDN", GetCardNumbers},
};

} // namespace

std::span<const CommandEntry> DeviceModelCommands()
{
    return kDeviceModelCommands;
}

} // namespace emulator
