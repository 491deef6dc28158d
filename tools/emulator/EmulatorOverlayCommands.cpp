// EmulatorOverlayCommands.cpp: input logos ("GLGP", "SLGB", "SLGE", "SLGP",
// "SLGZ"; the bitmap's "WLGD" is in EmulatorLinkCommands.cpp), subtitle layers of
// the walls ("GTLN", "GTLP", "STLE", "STLP", "STLM", "STLR", "STLB"; the
// queued words and "WTLD" are in EmulatorTextLayerCommands.cpp), background images
// ("GBGN"), preview cards ("GMN?", "SMN?"), network cameras ("OV??") and the
// 3D-sync settings ("SSY?"; their reads are with the device-model words).
#include "tools/emulator/CommandTable.h"

namespace emulator {

namespace {

// ---- Logos

std::string GetLogo(CommandContext& c)
{
    InputPort* input = c.PhysicalInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    const LogoSettings& l = input->logo;
    auto bitmap = c.state.logos.find(input->port);
    long long size = bitmap == c.state.logos.end() ? 0 : static_cast<long long>(bitmap->second.size());
    return c.Numbers({l.enabled, l.transparency, l.x, l.y, l.width, l.height, size});
}

// "SLGT" box width, box height, content width, content height, colour.
std::string SetLogoText(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 5)
        return c.Error(kErrorBadParameter);
    LogoSettings& l = input->logo;
    l.boxWidth = static_cast<int>(c.Int(0));
    l.boxHeight = static_cast<int>(c.Int(1));
    l.contentWidth = static_cast<int>(c.Int(2));
    l.contentHeight = static_cast<int>(c.Int(3));
    l.color = static_cast<int>(c.Int(4));
    return c.Ok();
}

// "SLGR": 0, the background is transparent; -1, it is not.
std::string SetLogoBackground(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    input->logo.transparentBackground = static_cast<int>(c.Int(0));
    return c.Ok();
}

// "SLGB" transparency, "SLGE" on/off, "SLGP" x,y, "SLGZ" width,height.
std::string SetLogo(CommandContext& c)
{
    InputPort* input = c.AddressedInput();
    if (!input)
        return c.Error(kErrorNoSuchTarget);
    const std::string& word = c.request.word;
    LogoSettings& l = input->logo;
    size_t needed = word == "SLGP" || word == "SLGZ" ? 2 : 1;
    if (c.Count() < needed)
        return c.Error(kErrorBadParameter);
    int a = static_cast<int>(c.Int(0)), b = static_cast<int>(c.Int(1));
    if (word == "SLGB")
        l.transparency = a;
    else if (word == "SLGE")
        l.enabled = a != 0;
    else if (word == "SLGP")
        l.x = a, l.y = b;
    else
        l.width = a, l.height = b;
    return c.Ok();
}

// ---- Subtitles and background images

// The wall of a wall number 1 to 6 in field 0.
Wall* NumberedWall(CommandContext& c)
{
    return c.state.FindWall(static_cast<int>(c.Int(0)) - 1);
}

std::string GetSubtitleLayers(CommandContext& c)
{
    Wall* wall = NumberedWall(c);
    return wall ? c.Numbers({c.Int(0), wall->subtitleLayers}) : c.Error(kErrorNoSuchTarget);
}

std::string GetBackgroundImage(CommandContext& c)
{
    Wall* wall = NumberedWall(c);
    return wall ? c.Numbers({c.Int(0), wall->backgroundImage}) : c.Error(kErrorNoSuchTarget);
}

// The subtitle layer of field 0 ("2C"); null when malformed.
SubtitleLayer* LayerOf(CommandContext& c)
{
    int layer = 0, wall = 0;
    if (!ParseWallRef(c.Text(0), layer, wall) || layer < 1)
        return nullptr;
    return &c.state.subtitles[c.Text(0)];
}

// "GTLP": the layer id, then twelve values: on/off, position, movement,
// roll, background, bitmap size, colours.
std::string GetSubtitleParams(CommandContext& c)
{
    SubtitleLayer* s = LayerOf(c);
    if (!s)
        return c.Error(kErrorBadParameter);
    std::vector<std::string> fields{c.Text(0)};
    for (long long value : {s->enabled, s->position[0], s->position[1], s->move[0], s->move[1], s->roll,
                            s->background[0], s->background[1], s->width, s->height, s->colour1, s->colour2})
        fields.push_back(FormatNumber(value));
    return c.Values(fields);
}

// "STLE" on, "STLR" roll; "STLP" position, "STLM" movement, "STLB"
// background (two values each).
std::string SetSubtitle(CommandContext& c)
{
    SubtitleLayer* s = LayerOf(c);
    const std::string& word = c.request.word;
    size_t needed = word == "STLE" || word == "STLR" ? 2 : 3;
    if (!s || c.Count() < needed)
        return c.Error(kErrorBadParameter);
    int a = static_cast<int>(c.Int(1)), b = static_cast<int>(c.Int(2));
    if (word == "STLE")
        s->enabled = a;
    else if (word == "STLR")
        s->roll = a;
    else if (word == "STLP")
        s->position = {a, b};
    else if (word == "STLM")
        s->move = {a, b};
    else
        s->background = {a, b};
    return c.Ok();
}

// ---- Preview (record) cards

Card* PreviewCard(CommandContext& c, int number)
{
    return c.state.FindCard(kCardPreview, number);
}

// The addressed preview card, or the first one without an address.
Card* AddressedPreviewCard(CommandContext& c)
{
    return c.request.address.Empty() ? PreviewCard(c, 1) : PreviewCard(c, static_cast<int>(c.request.address.number));
}

std::string GetPreviewCardCount(CommandContext& c)
{
    long long count = 0;
    for (const Card& card : c.state.chassis.cards)
        count += card.type == kCardPreview;
    return c.Numbers({count});
}

// "GMNT" kind: the kind, then three values of that table.
std::string GetMonitorTable(CommandContext& c)
{
    Card* card = AddressedPreviewCard(c);
    long long kind = c.Int(0);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    if (kind < 1 || kind > 4)
        return c.Error(kErrorBadParameter);
    std::array<int, 3>& t = card->monitorTables[static_cast<int>(kind)];
    return c.Numbers({kind, t[0], t[1], t[2]});
}

// "SMNT" kind and one value (kinds 1 to 3) or three (kind 4).
std::string SetMonitorTable(CommandContext& c)
{
    Card* card = AddressedPreviewCard(c);
    long long kind = c.Int(0);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    size_t needed = kind == 4 ? 4 : 2;
    if (kind < 1 || kind > 4 || c.Count() != needed)
        return c.Error(kErrorBadParameter);
    std::array<int, 3>& t = card->monitorTables[static_cast<int>(kind)];
    for (size_t i = 1; i < needed; ++i)
        t[i - 1] = static_cast<int>(c.Int(i));
    return c.Ok();
}

// "GMNP" card: the card number, then its two port values.
std::string GetMonitorPort(CommandContext& c)
{
    Card* card = PreviewCard(c, static_cast<int>(c.Int(0)));
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({c.Int(0), card->monitorPort[0], card->monitorPort[1]});
}

// "SMNP" card, two port values.
std::string SetMonitorPort(CommandContext& c)
{
    Card* card = PreviewCard(c, static_cast<int>(c.Int(0)));
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 3)
        return c.Error(kErrorBadParameter);
    card->monitorPort = {static_cast<int>(c.Int(1)), static_cast<int>(c.Int(2))};
    return c.Ok();
}

// "SMNM": three mode values of the addressed preview card.
std::string SetMonitorMode(CommandContext& c)
{
    Card* card = AddressedPreviewCard(c);
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 3)
        return c.Error(kErrorBadParameter);
    for (size_t i = 0; i < 3; ++i)
        card->monitorMode[i] = static_cast<int>(c.Int(i));
    return c.Ok();
}

// "GMNI" card, cell: them, then the port, the kind and its cells.
std::string GetMonitorInfo(CommandContext& c)
{
    if (!AddressedPreviewCard(c))
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    // A card with scripted cells answers them (an unscripted cell is empty).
    Card* card = PreviewCard(c, static_cast<int>(c.Int(0)));
    if (card && !card->monitorCells.empty()) {
        std::vector<long long> values{c.Int(0), c.Int(1)};
        auto cell = card->monitorCells.find(static_cast<int>(c.Int(1)));
        if (cell == card->monitorCells.end())
            values.insert(values.end(), {0, 0, 0});
        else
            values.insert(values.end(), cell->second.begin(), cell->second.end());
        return c.Numbers(values);
    }
    return c.Numbers({c.Int(0), c.Int(1), 1, 18, 1920, 1080});
}

// "GMNR" channel: the channel, then its region; "SMNR" sets it.
std::string GetMonitorRegion(CommandContext& c)
{
    if (c.Count() < 1)
        return c.Error(kErrorBadParameter);
    const std::array<int, 4>& r = c.state.monitorRegions[static_cast<int>(c.Int(0))];
    return c.Numbers({c.Int(0), r[0], r[1], r[2], r[3]});
}

std::string SetMonitorRegion(CommandContext& c)
{
    if (c.Count() < 5)
        return c.Error(kErrorBadParameter);
    std::array<int, 4>& r = c.state.monitorRegions[static_cast<int>(c.Int(0))];
    for (size_t i = 0; i < 4; ++i)
        r[i] = static_cast<int>(c.Int(1 + i));
    return c.Ok();
}

// ---- Network cameras (numbered from 1)

NetworkCamera* CameraOf(CommandContext& c)
{
    long long number = c.Int(0);
    if (number < 1 || static_cast<size_t>(number) > c.state.cameras.size())
        return nullptr;
    return &c.state.cameras[static_cast<size_t>(number - 1)];
}

std::string GetCameraCount(CommandContext& c)
{
    return c.Numbers({static_cast<long long>(c.state.cameras.size())});
}

// "OVIP" n: the number, then the camera's address.
std::string GetCameraAddress(CommandContext& c)
{
    NetworkCamera* camera = CameraOf(c);
    return camera ? c.Values({c.Text(0), camera->address.empty() ? "0" : camera->address})
                  : c.Error(kErrorNoSuchTarget);
}

// "OVRP" n: the number, the stream count, then the stream addresses.
std::string GetCameraStreams(CommandContext& c)
{
    NetworkCamera* camera = CameraOf(c);
    if (!camera)
        return c.Error(kErrorNoSuchTarget);
    std::vector<std::string> fields{c.Text(0), FormatNumber(static_cast<long long>(camera->streams.size()))};
    fields.insert(fields.end(), camera->streams.begin(), camera->streams.end());
    return c.Values(fields);
}

// "OVTM", "OVMD" n,stream: both, then three values of that stream.
std::string GetCameraStreamValues(CommandContext& c)
{
    NetworkCamera* camera = CameraOf(c);
    long long stream = c.Int(1);
    if (!camera || stream < 1 || static_cast<size_t>(stream) > camera->streams.size())
        return c.Error(kErrorNoSuchTarget);
    const std::array<int, 3>& v = c.request.word == "OVTM" ? camera->timing : camera->mode;
    return c.Numbers({c.Int(0), stream, v[0], v[1], v[2]});
}

// "OVPW" n,user,password.
std::string SetCameraLogin(CommandContext& c)
{
    NetworkCamera* camera = CameraOf(c);
    if (!camera)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 3)
        return c.Error(kErrorBadParameter);
    camera->user = c.Text(1);
    camera->password = c.Text(2);
    return c.Ok();
}

// ---- 3D sync: "SSYM" source and output mode, "SSYD" delay, "SSYW" pulse
// width, "SSYV" polarity, "SSYG" trigger edge, at a 3D-sync card.
std::string Set3dSync(CommandContext& c)
{
    Card* card = c.Letter() == 'T' ? c.AddressedCard() : nullptr;
    if (!card)
        return c.Error(kErrorNoSuchTarget);
    const std::string& word = c.request.word;
    if (c.Count() < (word == "SSYM" ? 2u : 1u))
        return c.Error(kErrorBadParameter);
    Sync3dPort& s = card->sync3d;
    int value = static_cast<int>(c.Int(0));
    if (word == "SSYM") {
        s.inputSource = value;
        s.outputMode = static_cast<int>(c.Int(1));
    } else if (word == "SSYD") {
        s.outputDelay = value;
    } else if (word == "SSYW") {
        s.pulseWidth = value;
    } else if (word == "SSYV") {
        s.outputInverted = value;
    } else {
        s.syncEdge = value;
    }
    return c.Ok();
}

const CommandEntry kOverlayCommands[] = {
    {"GLGP", GetLogo},           {"SLGB", SetLogo},            {"SLGE", SetLogo},
    {"SLGP", SetLogo},           {"SLGZ", SetLogo},            {"SLGT", SetLogoText},
    {"SLGR", SetLogoBackground}, {"GTLN", GetSubtitleLayers},
    {"GTLP", GetSubtitleParams}, {"STLE", SetSubtitle},        {"STLP", SetSubtitle},
    {"STLM", SetSubtitle},       {"STLR", SetSubtitle},        {"STLB", SetSubtitle},
    {"GBGN", GetBackgroundImage}, {"GMNN", GetPreviewCardCount}, {"GMNT", GetMonitorTable},
    {"SMNT", SetMonitorTable},   {"GMNP", GetMonitorPort},     {"SMNP", SetMonitorPort},
    {"SMNM", SetMonitorMode},    {"GMNI", GetMonitorInfo},     {"GMNR", GetMonitorRegion},
    {"SMNR", SetMonitorRegion},  {"OVNM", GetCameraCount},     {"OVIP", GetCameraAddress},
    {"OVRP", GetCameraStreams},  {"OVTM", GetCameraStreamValues}, {"OVMD", GetCameraStreamValues},
    {"OVPW", SetCameraLogin},    {"SSYM", Set3dSync},          {"SSYD", Set3dSync},
    {"SSYW", Set3dSync},         {"SSYV", Set3dSync},          {"SSYG", Set3dSync},
};

} // namespace

std::span<const CommandEntry> OverlayCommands()
{
    return kOverlayCommands;
}

} // namespace emulator
