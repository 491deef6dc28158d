// EmulatorTextLayerCommands.cpp: the words the text command layer sends — colour
// parameters of an output, the 3D modes of a port, subtitle layers, segments
// and groups, and the clock-data checks. The reads repeat their arguments
// before the values, as the processor does.
#include "tools/emulator/CommandTable.h"

namespace emulator {

namespace {

// "RCMS": colour parameter setting enabled (1) or not (0) on an output.
std::string ReadColourEnable(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({output->colour.enabled ? 1 : 0});
}

// "WCMS": "1" enables, "0" disables colour parameter setting.
std::string WriteColourEnable(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    output->colour.enabled = c.Int(0) != 0;
    return c.Ok();
}

// The three colour values of an output, each a map from colour index.
std::map<int, int>* ColourMap(CommandContext& c, OutputPort& output)
{
    const std::string& word = c.request.word;
    if (word == "RSTN" || word == "WSTN")
        return &output.colour.saturation;
    if (word == "RHUE" || word == "WHUE")
        return &output.colour.hue;
    return &output.colour.temperature;
}

// "RSTN", "RHUE", "RCTP": the colour index, then its value (0 until written).
std::string ReadColourValue(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    std::map<int, int>& values = *ColourMap(c, *output);
    int index = static_cast<int>(c.Int(0));
    auto it = values.find(index);
    return c.Numbers({index, it == values.end() ? 0 : it->second});
}

// "WSTN", "WHUE", "WCTP": colour index and new value.
std::string WriteColourValue(CommandContext& c)
{
    OutputPort* output = c.AddressedOutput();
    if (!output)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    (*ColourMap(c, *output))[static_cast<int>(c.Int(0))] = static_cast<int>(c.Int(1));
    return c.Ok();
}

// The 3D words need an input whose feature 774 is present.
InputPort* Input3d(CommandContext& c, std::string& refusal)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        refusal = c.Error(kErrorNoSuchTarget);
    else if (c.state.Feature(c.request.address.text, 774) == 0)
        refusal = c.NotSupported();
    return refusal.empty() ? input : nullptr;
}

// "RO3D": the port's 3D output mode.
std::string Read3dOutputMode(CommandContext& c)
{
    std::string refusal;
    InputPort* input = Input3d(c, refusal);
    return input ? c.Numbers({input->outputMode3d}) : refusal;
}

// "WO3D": sets the 3D output mode.
std::string Write3dOutputMode(CommandContext& c)
{
    std::string refusal;
    InputPort* input = Input3d(c, refusal);
    if (!input)
        return refusal;
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    input->outputMode3d = static_cast<int>(c.Int(0));
    return c.Ok();
}

// "G3DM": the port's 3D input mode values (one 0 until set).
std::string Get3dInputMode(CommandContext& c)
{
    std::string refusal;
    InputPort* input = Input3d(c, refusal);
    if (!input)
        return refusal;
    std::vector<long long> values(input->inputMode3d.begin(), input->inputMode3d.end());
    if (values.empty())
        values.push_back(0);
    return c.Numbers(values);
}

// "STLT": a subtitle layer's bitmap size: "<layer><wall>,width,height[,more...],1".
std::string SetSubtitleText(CommandContext& c)
{
    int layer = 0, wall = 0;
    if (c.Count() < 4 || !ParseWallRef(c.Text(0), layer, wall))
        return c.Error(kErrorBadParameter);
    SubtitleLayer& s = c.state.subtitles[c.Text(0)];
    s.width = static_cast<int>(c.Int(1));
    s.height = static_cast<int>(c.Int(2));
    s.extra.clear();
    for (size_t i = 3; i < c.Count(); ++i)
        s.extra.push_back(static_cast<int>(c.Int(i)));
    s.bitmap.clear();
    return c.Ok();
}

// "STLZ": "<layer><wall>,width,height" of the subtitle font.
std::string SetSubtitleFont(CommandContext& c)
{
    int layer = 0, wall = 0;
    if (c.Count() < 3 || !ParseWallRef(c.Text(0), layer, wall))
        return c.Error(kErrorBadParameter);
    SubtitleLayer& s = c.state.subtitles[c.Text(0)];
    s.fontWidth = static_cast<int>(c.Int(1));
    s.fontHeight = static_cast<int>(c.Int(2));
    return c.Ok();
}

// "STLC": "<layer><wall>,colour,colour".
std::string SetSubtitleColour(CommandContext& c)
{
    int layer = 0, wall = 0;
    if (c.Count() < 3 || !ParseWallRef(c.Text(0), layer, wall))
        return c.Error(kErrorBadParameter);
    SubtitleLayer& s = c.state.subtitles[c.Text(0)];
    s.colour1 = static_cast<int>(c.Int(1));
    s.colour2 = static_cast<int>(c.Int(2));
    return c.Ok();
}

// "WTLD": one chunk of a subtitle bitmap: "<layer><wall>,position" and a
// counted data block.
std::string WriteSubtitleData(CommandContext& c)
{
    int layer = 0, wall = 0;
    long long position = c.Int(1);
    if (!ParseWallRef(c.Text(0), layer, wall) || !c.request.hasDataBlock || position < 1 ||
        position > 16 * 1024 * 1024)
        return c.Error(kErrorBadParameter);
    std::string& bitmap = c.state.subtitles[c.Text(0)].bitmap;
    size_t at = static_cast<size_t>(position - 1);
    if (bitmap.size() < at + c.request.dataBlock.size())
        bitmap.resize(at + c.request.dataBlock.size());
    bitmap.replace(at, c.request.dataBlock.size(), c.request.dataBlock);
    return c.Ok();
}

// "GTLQ": the identifier repeated, then its segment count.
std::string GetSegmentCount(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    auto it = c.state.subtitleSegmentCounts.find(c.Text(0));
    int count = it == c.state.subtitleSegmentCounts.end() ? 0 : it->second;
    return c.Values({c.Text(0), FormatNumber(count)});
}

// "STLQ": identifier, segment count.
std::string SetSegmentCount(CommandContext& c)
{
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    c.state.subtitleSegmentCounts[c.Text(0)] = static_cast<int>(c.Int(1));
    return c.Ok();
}

// "GTLL": the arguments repeated, then the list kept under the first one,
// eight fields in all (zeros fill up).
std::string GetSegmentList(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    std::vector<std::string> fields = c.request.fields;
    auto it = c.state.subtitleSegmentLists.find(c.Text(0));
    if (it != c.state.subtitleSegmentLists.end())
        for (const std::string& value : it->second)
            if (fields.size() < 8)
                fields.push_back(value);
    while (fields.size() < 8)
        fields.push_back("0");
    return c.Values(fields);
}

// "STLL": identifier, then the values of its list.
std::string SetSegmentList(CommandContext& c)
{
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    c.state.subtitleSegmentLists[c.Text(0)].assign(c.request.fields.begin() + 1, c.request.fields.end());
    return c.Ok();
}

// "GTLG": the identifier repeated, then 1 (group on) or 0.
std::string GetGroupState(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    auto it = c.state.subtitleGroups.find(c.Text(0));
    bool on = it != c.state.subtitleGroups.end() && it->second;
    return c.Values({c.Text(0), on ? "1" : "0"});
}

// "STLG": identifier, "1" (on) or "0".
std::string SetGroupState(CommandContext& c)
{
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    c.state.subtitleGroups[c.Text(0)] = c.Text(1) == "1";
    return c.Ok();
}

// "GHXS": the clock-data type repeated, then the device's state for it
// (1 = ready, the default).
std::string QueryHexState(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    const auto& states = c.state.hexTargets[c.AddressKey()].stateByType;
    auto it = states.find(c.Text(0));
    return c.Values({c.Text(0), FormatNumber(it == states.end() ? 1 : it->second)});
}

// "CHEX": type, version, block count; answers the type and 1 (accepted, the
// default) or 0.
std::string CheckHexBlock(CommandContext& c)
{
    if (c.Count() < 3)
        return c.Error(kErrorBadParameter);
    const auto& accepts = c.state.hexTargets[c.AddressKey()].acceptByType;
    auto it = accepts.find(c.Text(0));
    return c.Values({c.Text(0), FormatNumber(it == accepts.end() ? 1 : it->second)});
}

const CommandEntry kTextLayerCommands[] = {
    {"RCMS", ReadColourEnable},
    {"WCMS", WriteColourEnable},
    {"RSTN", ReadColourValue},
    {"RHUE", ReadColourValue},
    {"RCTP", ReadColourValue},
    {"WSTN", WriteColourValue},
    {"WHUE", WriteColourValue},
    {"WCTP", WriteColourValue},
    {"RO3D", Read3dOutputMode},
    {"WO3D", Write3dOutputMode},
    {"G3DM", Get3dInputMode},
    {"STLT", SetSubtitleText},
    {"STLZ", SetSubtitleFont},
    {"STLC", SetSubtitleColour},
    {"WTLD", WriteSubtitleData},
    {"GTLQ", GetSegmentCount},
    {"STLQ", SetSegmentCount},
    {"GTLL", GetSegmentList},
    {"STLL", SetSegmentList},
    {"GTLG", GetGroupState},
    {"STLG", SetGroupState},
    {"GHXS", QueryHexState},
    {"CHEX", CheckHexBlock},
};

} // namespace

std::span<const CommandEntry> TextLayerCommands()
{
    return kTextLayerCommands;
}

} // namespace emulator
