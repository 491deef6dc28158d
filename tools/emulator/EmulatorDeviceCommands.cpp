// EmulatorDeviceCommands.cpp: the words about the processor and its cards that the
// device link's command set sends — serial settings, card versions and
// health, the pass-through serial port ("GBYP", "SBYP", "WBYP"), resets and
// the inputs' run-state entries ("GDRS").
// (Identity, network settings and feature probes are in EmulatorLinkCommands.cpp;
// the card inventory and port read-out words in the device-model group.)
#include "tools/emulator/CommandTable.h"

namespace emulator {

namespace {

// The card a request is about: the addressed card (or a port's card), the
// system card without an address.
Card* TargetCard(CommandContext& c)
{
    if (!c.request.address.Empty())
        return c.AddressedCard();
    for (Card& card : c.state.chassis.cards)
        if (card.type == kCardSystem)
            return &card;
    return nullptr;
}

// "GCOM": baud-rate index of the processor's serial port.
std::string GetComRate(CommandContext& c)
{
    return c.Numbers({c.state.comRate});
}

// "SCOM": a new baud-rate index (0 to 9).
std::string SetComRate(CommandContext& c)
{
    long long index = c.Int(0, -1);
    if (index < 0 || index > 9)
        return c.Error(kErrorBadParameter);
    c.state.comRate = static_cast<int>(index);
    return c.Ok();
}

// "GVER": FPGA version, firmware version, version suffix of a card.
std::string GetCardVersion(CommandContext& c)
{
    Card* card = TargetCard(c);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({card->fpgaVersion, card->firmwareVersion, card->versionSuffix});
}

// "GFWD": the two numbers of the firmware date.
std::string GetFirmwareDate(CommandContext& c)
{
    Card* card = TargetCard(c);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({card->firmwareDate1, card->firmwareDate2});
}

// "GRDY", "GRUN": initial and working state.
std::string GetReadyState(CommandContext& c)
{
    Card* card = TargetCard(c);
    return card ? c.Numbers({card->readyState}) : c.Error(kErrorNoSuchTarget);
}

std::string GetRunState(CommandContext& c)
{
    Card* card = TargetCard(c);
    return card ? c.Numbers({card->runState}) : c.Error(kErrorNoSuchTarget);
}

// "GTMP" 0: the sensor number, then the temperature in tenths of a degree.
std::string GetTemperature(CommandContext& c)
{
    Card* card = TargetCard(c);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({c.Int(0), card->temperature});
}

// "GYNC": at a card, whether it runs synchronously; without an address the
// walls' synchronisation: first value, mode, input port, fourth value.
std::string GetSync(CommandContext& c)
{
    if (c.request.address.Empty()) {
        const auto& s = c.state.wallSync;
        return c.Numbers({s[0], s[1], s[2], s[3]});
    }
    Card* card = c.AddressedCard();
    return card ? c.Numbers({card->synchronous}) : c.Error(kErrorNoSuchTarget);
}

// "SYNC": the walls' synchronisation, four values as "GYNC" gives them.
// The controller's -1 ("no input") travels as "65535.65535".
std::string SetSync(CommandContext& c)
{
    long long mode = c.Int(1, -1);
    if (c.Count() < 4 || mode < 0 || mode > 2)
        return c.Error(kErrorBadParameter);
    for (size_t i = 0; i < 4; ++i)
        c.state.wallSync[i] = static_cast<int>(c.Port(i));
    return c.Ok();
}

// "GBYP": baud rate, parity index, stop-bit code of the pass-through port.
std::string GetBypassPort(CommandContext& c)
{
    const auto& b = c.state.bypassPort;
    return c.Numbers({b[0], b[1], b[2]});
}

// "SBYP": baud rate (4800 to 115200), parity (0 even, 1 odd, 2 none),
// stop-bit code (0, 1, 2), data bits.
std::string SetBypassPort(CommandContext& c)
{
    long long baud = c.Int(0), parity = c.Int(1, -1), stop = c.Int(2, -1);
    if (c.Count() < 4 || baud < 4800 || baud > 115200 || parity < 0 || parity > 2 || stop < 0 || stop > 2)
        return c.Error(kErrorBadParameter);
    for (size_t i = 0; i < 4; ++i)
        c.state.bypassPort[i] = static_cast<int>(c.Int(i));
    return c.Ok();
}

// "WBYP": hex flag and the text passed through the port.
std::string SendBypassData(CommandContext& c)
{
    long long hex = c.Int(0, -1);
    if (c.Count() < 2 || (hex != 0 && hex != 1))
        return c.Error(kErrorBadParameter);
    c.state.bypassData.push_back(c.TextFrom(1));
    return c.Ok();
}

// "GDRS" n at an input: the number of run-state entries, the index asked
// for, then that entry's numbers. The first value is always the count, so
// the same frame serves as the count query (n = 0) and as the query of
// entry 0; with no entries, index 0 answers the count alone.
std::string GetDeviceRunState(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    long long index = c.Int(0, -1);
    const auto& entries = input->runStates;
    if (entries.empty() && index == 0)
        return c.Numbers({0});
    if (index < 0 || index >= static_cast<long long>(entries.size()))
        return c.Error(kErrorBadParameter);
    std::vector<long long> values{static_cast<long long>(entries.size()), index};
    for (uint32_t value : entries[static_cast<size_t>(index)])
        values.push_back(value);
    return c.Numbers(values);
}

// "RSTF": reset the processor, a port or a card.
std::string Reset(CommandContext& c)
{
    bool known = c.request.address.Empty() || c.AddressedInput() || c.AddressedOutput() || c.AddressedCard();
    if (!known)
        return c.Error(kErrorNoSuchTarget);
    ++c.state.resets;
    return c.Ok();
}

const CommandEntry kDeviceCommands[] = {
    {"GCOM", GetComRate},      {"SCOM", SetComRate},       {"GVER", GetCardVersion}, {"GFWD", GetFirmwareDate},
    {"GRDY", GetReadyState},   {"GRUN", GetRunState},      {"GTMP", GetTemperature}, {"GYNC", GetSync},
    {"SYNC", SetSync},         {"GBYP", GetBypassPort},    {"SBYP", SetBypassPort},  {"WBYP", SendBypassData},
    {"RSTF", Reset},           {"GDRS", GetDeviceRunState},
};

} // namespace

std::span<const CommandEntry> DeviceCommands()
{
    return kDeviceCommands;
}

} // namespace emulator
