// EmulatorPortCommands.cpp: the settings of one input or output port that the port
// dialogs write and read back — timings ("RINT"/"WINT", "ROUT"/"WOUT",
// "REDN"), modes ("SPMD", "WPM3", "RIMD", "WBKP"), crop, EDID, colour space,
// analogue sampling, brightness and phase, test patterns and on-screen
// display, background and window colours, resolution codes ("WRTN"), audio
// volume ("RADV"/"WADV").
// The reads of the port read-out ("GETR", "GPMD", "GPM3", "RPM3", "RBKP",
// "GRTS", "GOFN", "RRTN") live with the device-model words and read the same
// fields.
#include "tools/emulator/CommandTable.h"

#include <algorithm>

namespace emulator {

namespace {

// A timing in the processor's order: refresh, h-total, h-active, h-front,
// h-sync, h-polarity, v-total, v-active, v-front, v-sync, v-polarity, clock.
std::vector<long long> TimingValues(const Timing& t)
{
    return {t.refresh, t.hTotal,      t.hActive, t.hFrontPorch, t.hSync,     t.hPolarity,
            t.vTotal,  t.vActive,     t.vFrontPorch, t.vSync,   t.vPolarity, t.pixelClock};
}

// Twelve values from field "at" on in that order; false when the timing is
// not one a port can take.
bool ReadTiming(CommandContext& c, size_t at, Timing& timing)
{
    Timing t;
    int* fields[] = {&t.refresh, &t.hTotal,      &t.hActive, &t.hFrontPorch, &t.hSync,    &t.hPolarity,
                     &t.vTotal,  &t.vActive,     &t.vFrontPorch, &t.vSync,   &t.vPolarity, &t.pixelClock};
    if (c.Count() < at + 12)
        return false;
    for (int* field : fields)
        *field = static_cast<int>(c.Int(at++));
    if (t.hActive <= 0 || t.vActive <= 0 || t.hTotal <= t.hActive || t.vTotal <= t.vActive || t.pixelClock <= 0)
        return false;
    timing = t;
    return true;
}

// The port addressed, input or output; the refusal when there is none.
template <class Port> Port* Addressed(CommandContext& c, std::string& refusal);
template <> InputPort* Addressed<InputPort>(CommandContext& c, std::string& refusal)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        refusal = c.Error(kErrorNoSuchTarget);
    return input;
}
template <> OutputPort* Addressed<OutputPort>(CommandContext& c, std::string& refusal)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        refusal = c.Error(kErrorNoSuchTarget);
    return output;
}

// Generic read and write of a group of ints of the addressed port.
template <class Port, size_t N> using Member = std::array<int*, N> (*)(Port&);

template <class Port, size_t N> std::string ReadInts(CommandContext& c, Member<Port, N> member)
{
    std::string refusal;
    Port* port = Addressed<Port>(c, refusal);
    if (!port)
        return refusal;
    std::vector<long long> values;
    for (int* value : member(*port))
        values.push_back(*value);
    return c.Numbers(values);
}

template <class Port, size_t N> std::string WriteInts(CommandContext& c, Member<Port, N> member)
{
    std::string refusal;
    Port* port = Addressed<Port>(c, refusal);
    if (!port)
        return refusal;
    if (c.Count() < N)
        return c.Error(kErrorBadParameter);
    size_t i = 0;
    for (int* value : member(*port))
        *value = static_cast<int>(c.Int(i++));
    return c.Ok();
}

std::array<int*, 4> Cut(InputPort& p) { return {&p.cut[0], &p.cut[1], &p.cut[2], &p.cut[3]}; }
std::array<int*, 1> ColourSpace(InputPort& p) { return {&p.colourSpace}; }
std::array<int*, 4> Sampling(InputPort& p) { return {&p.sampling[0], &p.sampling[1], &p.sampling[2], &p.sampling[3]}; }
std::array<int*, 4> DefaultSampling(InputPort& p)
{
    return {&p.defaultSampling[0], &p.defaultSampling[1], &p.defaultSampling[2], &p.defaultSampling[3]};
}
std::array<int*, 2> Picture(InputPort& p) { return {&p.brightness, &p.contrast}; }
std::array<int*, 2> DefaultPicture(InputPort& p) { return {&p.defaultBrightness, &p.defaultContrast}; }
std::array<int*, 1> Phase(InputPort& p) { return {&p.phase}; }
std::array<int*, 1> PortMode(InputPort& p) { return {&p.portMode}; }
std::array<int*, 1> ForcedMode(InputPort& p) { return {&p.forcedMode}; }
std::array<int*, 4> SwitchMode(InputPort& p)
{
    return {&p.switchMode[0], &p.switchMode[1], &p.switchMode[2], &p.switchMode[3]};
}
std::array<int*, 4> Background(OutputPort& p)
{
    return {&p.background[0], &p.background[1], &p.background[2], &p.background[3]};
}
std::array<int*, 4> WindowColour(OutputPort& p)
{
    return {&p.windowColour[0], &p.windowColour[1], &p.windowColour[2], &p.windowColour[3]};
}

std::string ReadCut(CommandContext& c) { return ReadInts<InputPort, 4>(c, Cut); }
std::string ReadColourSpace(CommandContext& c) { return ReadInts<InputPort, 1>(c, ColourSpace); }
std::string ReadSampling(CommandContext& c) { return ReadInts<InputPort, 4>(c, Sampling); }
std::string ReadDefaultSampling(CommandContext& c) { return ReadInts<InputPort, 4>(c, DefaultSampling); }
std::string ReadPicture(CommandContext& c) { return ReadInts<InputPort, 2>(c, Picture); }
std::string ReadDefaultPicture(CommandContext& c) { return ReadInts<InputPort, 2>(c, DefaultPicture); }
std::string ReadPhase(CommandContext& c) { return ReadInts<InputPort, 1>(c, Phase); }
std::string WriteCut(CommandContext& c) { return WriteInts<InputPort, 4>(c, Cut); }
std::string WriteColourSpace(CommandContext& c) { return WriteInts<InputPort, 1>(c, ColourSpace); }
std::string WriteSampling(CommandContext& c) { return WriteInts<InputPort, 4>(c, Sampling); }
std::string WritePicture(CommandContext& c) { return WriteInts<InputPort, 2>(c, Picture); }
std::string WritePortMode(CommandContext& c) { return WriteInts<InputPort, 1>(c, PortMode); }
std::string WriteForcedMode(CommandContext& c) { return WriteInts<InputPort, 1>(c, ForcedMode); }
std::string WriteSwitchMode(CommandContext& c) { return WriteInts<InputPort, 4>(c, SwitchMode); }
std::string SetBackground(CommandContext& c) { return WriteInts<OutputPort, 4>(c, Background); }
std::string SetWindowColour(CommandContext& c) { return WriteInts<OutputPort, 4>(c, WindowColour); }

// "ATO1": automatic sampling puts the defaults back and answers them.
std::string AutoAdjust(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    input->sampling = input->defaultSampling;
    return ReadSampling(c);
}

// "WPHS": the phase runs 0 to 31; the answer is the phase taken.
std::string WritePhase(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    input->phase = static_cast<int>(std::clamp<long long>(c.Int(0), 0, 31));
    return c.Numbers({input->phase});
}

// "RINT" (one value): the input's timing.
std::string ReadInputTiming(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    return input ? c.Numbers(TimingValues(input->timing)) : c.Error(kErrorNoSuchTarget);
}

// "WINT": a first value, then a custom timing for the input.
std::string WriteInputTiming(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    return ReadTiming(c, 1, input->timing) ? c.Ok() : c.Error(kErrorBadParameter);
}

// "ROUT": 1, then the output's timing.
std::string ReadOutputTiming(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    std::vector<long long> values{1};
    for (long long value : TimingValues(output->timing))
        values.push_back(value);
    return c.Numbers(values);
}

// "WOUT": 1, then the output's new timing.
std::string WriteOutputTiming(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    return ReadTiming(c, 1, output->timing) ? c.Ok() : c.Error(kErrorBadParameter);
}

// "REDN": the attached display's timing without its refresh.
std::string ReadDownstreamTiming(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    std::vector<long long> values = TimingValues(output->downstream);
    values.erase(values.begin());
    return c.Numbers(values);
}

// "WRTN": at an output, its resolution code; without an address,
// "<screen><wall>,code" for a screen of a wall.
std::string WriteResolution(CommandContext& c)
{
    if (!c.request.address.Empty()) {
        OutputPort* output = c.AddressedOutput();
        if (!output)
            return c.Error(kErrorNoSuchTarget);
        if (c.Count() < 1)
            return c.Error(kErrorBadParameter);
        output->resolutionCode = static_cast<int>(c.Int(0));
        return c.Ok();
    }
    int number = 0, wall = 0;
    if (c.Count() < 2 || !ParseWallRef(c.Text(0), number, wall))
        return c.Error(kErrorBadParameter);
    for (Screen& screen : c.state.walls[static_cast<size_t>(wall)].screens)
        if (screen.number == number) {
            screen.resolutionCode = static_cast<int>(c.Int(1));
            return c.Ok();
        }
    return c.Error(kErrorNoSuchTarget);
}

// "RIMD": the port mode, the forced mode and whether a signal is there.
std::string ReadInputMode(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({input->portMode, input->forcedMode, input->signal ? 1 : 0});
}

// "WEDI": an EDID of 128 or 256 bytes, one value each; the controller
// writes each byte as a signed 8-bit number (0xFF as -1).
std::string WriteEdid(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() != 128 && c.Count() != 256)
        return c.Error(kErrorBadParameter);
    input->edid.clear();
    for (size_t i = 0; i < c.Count(); ++i) {
        long long byte = c.Int(i);
        if (byte < -128 || byte > 255)
            return c.Error(kErrorBadParameter);
        input->edid.push_back(static_cast<int>(byte & 0xFF));
    }
    return c.Ok();
}

// The test-pattern state of the addressed input or output.
PatternState* PatternOf(CommandContext& c)
{
    if (InputPort* input = c.AddressedInput())
        return &input->pattern;
    if (OutputPort* output = c.AddressedOutput())
        return &output->pattern;
    return nullptr;
}

// "TST0" (mode, red, green, blue) and "TST2" (the same, or with five more
// values): the pattern shown.
std::string SetTestPattern(CommandContext& c)
{
    PatternState* pattern = PatternOf(c);
    if (!pattern)
        return c.Error(kErrorNoSuchTarget);
    size_t count = c.Count();
    bool ok = c.request.word == "TST0" ? count == 4 : (count == 4 || count == 9);
    if (!ok)
        return c.Error(kErrorBadParameter);
    pattern->word = c.request.word;
    pattern->values.clear();
    for (size_t i = 0; i < count; ++i)
        pattern->values.push_back(static_cast<int>(c.Int(i)));
    return c.Ok();
}

// "COSD": closes the on-screen display; "YOSD" 16,value opens it.
std::string CloseOsd(CommandContext& c)
{
    PatternState* pattern = PatternOf(c);
    if (!pattern)
        return c.Error(kErrorNoSuchTarget);
    pattern->osd = -1;
    return c.Ok();
}

std::string SetOsd(CommandContext& c)
{
    PatternState* pattern = PatternOf(c);
    if (!pattern)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2 || c.Int(0) != 16)
        return c.Error(kErrorBadParameter);
    pattern->osd = static_cast<int>(c.Int(1));
    return c.Ok();
}

// The volume of the input ("nX", "n.mX": its port) or output ("nY") the
// frame is addressed to; null for any other address.
int* AddressedVolume(CommandContext& c)
{
    if (InputPort* input = c.PhysicalInput())
        return &input->volume;
    if (OutputPort* output = c.AddressedOutput())
        return &output->volume;
    return nullptr;
}

// "RADV": the port's audio volume.
std::string ReadVolume(CommandContext& c)
{
    int* volume = AddressedVolume(c);
    return volume ? c.Numbers({*volume}) : c.Error(kErrorNoSuchTarget);
}

// "WADV" volume: sets it (0 to 100).
std::string WriteVolume(CommandContext& c)
{
    int* volume = AddressedVolume(c);
    if (!volume)
        return c.Error(kErrorNoSuchTarget);
    long long value = c.Int(0, -1);
    if (c.Count() < 1 || value < 0 || value > 100)
        return c.Error(kErrorBadParameter);
    *volume = static_cast<int>(value);
    return c.Ok();
}

const CommandEntry kPortCommands[] = {
    {"RADV", ReadVolume},        {"WADV", WriteVolume},
    {"RINT", ReadInputTiming},   {"WINT", WriteInputTiming},  {"ROUT", ReadOutputTiming},
    {"WOUT", WriteOutputTiming}, {"REDN", ReadDownstreamTiming}, {"WRTN", WriteResolution},
    {"SPMD", WritePortMode},     {"WPM3", WriteForcedMode},   {"RIMD", ReadInputMode},
    {"WBKP", WriteSwitchMode},   {"RCUT", ReadCut},           {"WCUT", WriteCut},
    {"WEDI", WriteEdid},         {"RICS", ReadColourSpace},   {"WICS", WriteColourSpace},
    {"ATO1", AutoAdjust},        {"RPM1", ReadSampling},      {"WPM1", WriteSampling},
    {"RST1", ReadDefaultSampling}, {"RPM2", ReadPicture},     {"WPM2", WritePicture},
    {"RST2", ReadDefaultPicture}, {"RPHS", ReadPhase},        {"WPHS", WritePhase},
    {"TST0", SetTestPattern},    {"TST2", SetTestPattern},    {"COSD", CloseOsd},
    {"YOSD", SetOsd},            {"SBGC", SetBackground},     {"SWDC", SetWindowColour},
};

} // namespace

std::span<const CommandEntry> PortCommands()
{
    return kPortCommands;
}

} // namespace emulator
