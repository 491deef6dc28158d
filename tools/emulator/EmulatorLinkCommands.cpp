// EmulatorLinkCommands.cpp: the words of the link itself and of the device check —
// identity ("RQZT", "RDFN", "RCOD", "RDID"), health ("GSTA", "CTMP"), the
// UDP switch, network settings, feature probes — and the per-port basics the
// link's own exchanges use: timing, routing and the outputs showing an
// input ("SWCH", "GCHM"), screen parameters, IP stream addresses and the
// counted-block logo upload.
#include "tools/emulator/CommandTable.h"

namespace emulator {

namespace {

// "RQZT": the model code (1408 for the processors the controller accepts).
std::string ReadModelCode(CommandContext& c)
{
    return c.Numbers({c.state.modelCode});
}

// "UDPS": switch to UDP mode; answers 1.
std::string SetUdpMode(CommandContext& c)
{
    if (!c.state.udpSupported)
        return c.NotSupported();
    c.state.udpMode = true;
    return c.Numbers({1});
}

// "RDFN": the device function word (model type in the top byte), of the
// processor or, at a card or port address, of that card. Sent signed, as
// the device does (0xBA000001 reads -1174405119).
std::string ReadDeviceInfo(CommandContext& c)
{
    if (c.request.address.Empty())
        return c.Numbers({static_cast<int32_t>(c.state.functionCode)});
    Card* card = c.AddressedCard();
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({card->function});
}

// "RCOD": the four numbers of the device name.
std::string ReadDeviceCode(CommandContext& c)
{
    const auto& code = c.state.deviceCode;
    return c.Numbers({code[0], code[1], code[2], code[3]});
}

// "GSTA": device status; 256 = over-temperature.
std::string GetDeviceStatus(CommandContext& c)
{
    return c.Numbers({c.state.status});
}

// "CTMP": acknowledges the over-temperature alarm.
std::string ClearTemperatureAlarm(CommandContext& c)
{
    ++c.state.temperatureAlarmsCleared;
    return c.Ok();
}

// The network card a "RNET"/"WNET" with an address is about: an input card
// ("P") or a preview card ("R"); others have no network settings.
Card* NetworkCard(CommandContext& c)
{
    return c.Letter() == 'P' || c.Letter() == 'R' ? c.AddressedCard() : nullptr;
}

// "RNET": MAC, address, mask, gateway of the processor (18 values), or of
// an IP input or preview card at its address.
std::string ReadNetworkSettings(CommandContext& c)
{
    if (!c.request.address.Empty()) {
        Card* card = NetworkCard(c);
        if (!card)
            return c.NotSupported();
        return c.Numbers(std::vector<long long>(card->network.begin(), card->network.end()));
    }
    std::vector<long long> values(c.state.network.begin(), c.state.network.end());
    return c.Numbers(values);
}

// "WNET": new network settings, taken over at the next restart (a card
// takes them at once).
std::string WriteNetworkSettings(CommandContext& c)
{
    if (c.Count() != c.state.networkAfterRestart.size())
        return c.request.address.Empty() || NetworkCard(c) ? c.Error(kErrorBadParameter) : c.NotSupported();
    if (!c.request.address.Empty()) {
        Card* card = NetworkCard(c);
        if (!card)
            return c.NotSupported();
        for (size_t i = 0; i < card->network.size(); ++i)
            card->network[i] = static_cast<int>(c.Int(i));
        return c.Ok();
    }
    for (size_t i = 0; i < c.state.networkAfterRestart.size(); ++i)
        c.state.networkAfterRestart[i] = static_cast<int>(c.Int(i));
    c.state.networkChanged = true;
    return c.Ok();
}

// "RDID": card identifier of the addressed card (or port's card), or of the
// processor itself without an address.
std::string ReadCardId(CommandContext& c)
{
    if (c.request.address.Empty())
        return c.Numbers({c.state.cardId});
    Card* card = c.AddressedCard();
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({card->id});
}

// "GFNS": feature probe; answers the feature code and 0 (absent), 1
// (present) or 2 (present, second form — e.g. paged scenes).
std::string GetFeature(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    long long code = c.Int(0);
    int value = c.state.Feature(c.request.address.text, static_cast<int>(code));
    return c.Values({c.Text(0), FormatNumber(value)});
}

// "GETR": the input's signal: refresh, h-total, h-active, v-total, v-active
// (zeros without a signal).
std::string GetPortTiming(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (!input->signal)
        return c.Numbers({0, 0, 0, 0, 0});
    const Timing& t = input->timing;
    return c.Numbers({t.refresh, t.hTotal, t.hActive, t.vTotal, t.vActive});
}

bool InputExists(DeviceState& state, uint32_t value)
{
    return state.FindInput(value) || state.FindInput(value & 0xFFFF);
}

// An input as "SWCH" writes it: "N", "N.H", or "N" with the letter A or B
// of a dual input's sub-port (A = 1, B = 2 in the high half).
uint32_t SwitchInputValue(const std::string& text)
{
    FrameAddress input = ParseAddress(text);
    if (input.letter == 'A' || input.letter == 'B')
        return (static_cast<uint32_t>(input.number) & 0xFFFF) | (static_cast<uint32_t>(input.letter - 'A' + 1) << 16);
    return input.PortValue();
}

// "SWCH": matrix routing. Mode 0: "0,input,output" routes one output
// (input 0 disconnects it); mode 2: "2,input" routes every output.
std::string SwitchInput(CommandContext& c)
{
    long long mode = c.Int(0, -1);
    uint32_t input = SwitchInputValue(c.Text(1));
    if (c.Count() < 2 || (input != 0 && !InputExists(c.state, input)))
        return c.Error(c.Count() < 2 ? kErrorBadParameter : kErrorNoSuchTarget);
    if (mode == 0) {
        if (c.Count() < 3)
            return c.Error(kErrorBadParameter);
        uint32_t output = static_cast<uint32_t>(c.Int(2));
        if (!c.state.FindOutput(output))
            return c.Error(kErrorNoSuchTarget);
        c.state.routing[output] = input;
        return c.Ok();
    }
    if (mode == 2) {
        for (const OutputPort& output : c.state.outputs)
            c.state.routing[output.port] = input;
        return c.Ok();
    }
    return c.Error(kErrorBadParameter);
}

// "GCHM" 0,input: the outputs now showing that input ("N" or "N.H"): the
// two arguments again, the number of outputs, then the outputs in order.
std::string GetChannelMap(CommandContext& c)
{
    if (c.Count() < 2 || c.Int(0, -1) != 0)
        return c.Error(kErrorBadParameter);
    uint32_t input = SwitchInputValue(c.Text(1));
    if (!InputExists(c.state, input))
        return c.Error(kErrorNoSuchTarget);
    std::vector<std::string> outputs;
    for (const auto& [output, routed] : c.state.routing)
        if (routed == input)
            outputs.push_back(FormatNumber(output));
    std::vector<std::string> fields{c.Text(0), c.Text(1), FormatNumber(static_cast<long long>(outputs.size()))};
    fields.insert(fields.end(), outputs.begin(), outputs.end());
    return c.Values(fields);
}

// "GOPS": one screen of a wall, asked as "<n><wall letter>": screen number,
// output port, left, top, right, bottom, with right and bottom inclusive as
// "SOPS" carries them (a 1920 x 1080 screen at the origin answers 1919, 1079).
std::string GetOutputParams(CommandContext& c)
{
    int number = 0, wallIndex = 0;
    if (!ParseWallRef(c.Text(0), number, wallIndex))
        return c.Error(kErrorBadParameter);
    const Wall& wall = c.state.walls[static_cast<size_t>(wallIndex)];
    for (const Screen& s : wall.screens)
        if (s.number == number)
            return c.Numbers({s.number, s.outputPort, s.left, s.top, s.right - 1, s.bottom - 1});
    return c.Error(kErrorNoSuchTarget);
}

// "RIIP": the stream address of an IP input, as the last field.
std::string ReadCameraIp(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (!input->ipInput)
        return c.NotSupported();
    return c.Values({input->streamUrl});
}

// "WIIP": a new stream address. "NOLK" when the stream cannot be reached,
// "NOPW" when it wants a login; the address is kept only when accepted.
std::string WriteCameraIp(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (!input->ipInput)
        return c.NotSupported();
    if (c.Count() < 1 || c.TextFrom(0).empty())
        return c.Error(kErrorBadParameter);
    if (input->streamUnreachable)
        return c.Status("NOLK");
    if (input->streamNeedsLogin)
        return c.Status("NOPW");
    input->streamUrl = c.TextFrom(0);
    return c.Ok();
}

// "WLGD": one chunk of an input's logo bitmap: position (from 1) and a
// counted data block; the chunks are assembled in the state.
std::string WriteLogoData(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    long long position = c.Int(0);
    if (!c.request.hasDataBlock || position < 1 || position > 16 * 1024 * 1024)
        return c.Error(kErrorBadParameter);
    std::string& logo = c.state.logos[input->port];
    size_t at = static_cast<size_t>(position - 1);
    if (logo.size() < at + c.request.dataBlock.size())
        logo.resize(at + c.request.dataBlock.size());
    logo.replace(at, c.request.dataBlock.size(), c.request.dataBlock);
    return c.Ok();
}

const CommandEntry kLinkCommands[] = {
    {"RQZT", ReadModelCode},
    {"UDPS", SetUdpMode},
    {"RDFN", ReadDeviceInfo},
    {"RCOD", ReadDeviceCode},
    {"GSTA", GetDeviceStatus},
    {"CTMP", ClearTemperatureAlarm},
    {"RNET", ReadNetworkSettings},
    {"WNET", WriteNetworkSettings},
    {"RDID", ReadCardId},
    {"GFNS", GetFeature},
    {"GETR", GetPortTiming},
    {"SWCH", SwitchInput},
    {"GCHM", GetChannelMap},
    {"GOPS", GetOutputParams},
    {"RIIP", ReadCameraIp},
    {"WIIP", WriteCameraIp},
    {"WLGD", WriteLogoData},
};

} // namespace

std::span<const CommandEntry> LinkCommands()
{
    return kLinkCommands;
}

} // namespace emulator
