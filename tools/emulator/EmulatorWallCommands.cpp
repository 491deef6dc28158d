// EmulatorWallCommands.cpp: windows on the six walls ("OPEN", "MOVE", "SIZE",
// "SHUT", "MOVS", "MOVZ", "WICT", "RICT"), the splice configuration of each
// wall ("RCN1"-"RCN6", "WCN1"-"WCN6"), its screens ("SOPS"; "GOPS" is in
// EmulatorLinkCommands.cpp), active area, aligning lines, on/off flag and blend map.
#include "tools/emulator/CommandTable.h"
#include "tools/emulator/WallRules.h"

#include <algorithm>

namespace emulator {

namespace {

// The wall and window (or screen) number of a "<n><wall letter>" field.
Wall* WallOf(CommandContext& c, size_t field, int& number)
{
    int wall = 0;
    if (!ParseWallRef(c.Text(field), number, wall))
        return nullptr;
    return c.state.FindWall(wall);
}

Window* FindWindow(Wall& wall, int id)
{
    for (Window& window : wall.windows)
        if (window.id == id)
            return &window;
    return nullptr;
}

// The wall index of the "<n><wall letter>" field 0 (valid once WallOf found the wall).
int WallIndexOf(CommandContext& c)
{
    int number = 0, wall = 0;
    ParseWallRef(c.Text(0), number, wall);
    return wall;
}

bool SourceExists(DeviceState& state, uint32_t source)
{
    return state.FindInput(source) || state.FindInput(source & 0xFFFF);
}

// A wall by its number 1 to 6 in field "field".
Wall* WallByNumber(CommandContext& c, size_t field)
{
    return c.state.FindWall(static_cast<int>(c.Int(field)) - 1);
}

// "<id>,source,value,left,top,right,bottom" into a window; false when the
// source or the rectangle is not usable (nothing changed then).
bool ReadPlacement(CommandContext& c, Window& window)
{
    uint32_t source = c.Port(1);
    int left = static_cast<int>(c.Int(3)), top = static_cast<int>(c.Int(4));
    int right = static_cast<int>(c.Int(5)), bottom = static_cast<int>(c.Int(6));
    if (c.Count() < 7 || !SourceExists(c.state, source) || right < left || bottom < top)
        return false;
    window.source = source;
    window.value = static_cast<int>(c.Int(2));
    window.left = left;
    window.top = top;
    window.right = right;
    window.bottom = bottom;
    return true;
}

// "OPEN": a new window on top of the others; its id must be free.
std::string OpenWindow(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    if (!wall || id < 1 || FindWindow(*wall, id))
        return c.Error(kErrorBadParameter);
    Window window;
    window.id = id;
    if (!ReadPlacement(c, window))
        return c.Error(kErrorBadParameter);
    if (int refusal = CheckWindowPlacement(c.state, WallIndexOf(c), window, 0))
        return c.Error(refusal);
    int top = 0;
    for (const Window& other : wall->windows)
        top = std::max(top, other.layer);
    window.layer = top + 1;
    wall->windows.push_back(window);
    return c.Ok();
}

// "MOVE", "SIZE": a window's source, value and rectangle.
std::string PlaceWindow(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    Window* window = wall ? FindWindow(*wall, id) : nullptr;
    if (!window)
        return c.Error(kErrorNoSuchTarget);
    Window moved = *window;
    if (!ReadPlacement(c, moved))
        return c.Error(kErrorBadParameter);
    if (int refusal = CheckWindowPlacement(c.state, WallIndexOf(c), moved, id))
        return c.Error(refusal);
    *window = moved;
    return c.Ok();
}

// "SHUT": closes a window; window 0 closes every window of the wall.
std::string ShutWindow(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    if (!wall)
        return c.Error(kErrorBadParameter);
    if (id == 0) {
        wall->windows.clear();
        return c.Ok();
    }
    auto it = std::find_if(wall->windows.begin(), wall->windows.end(), [id](const Window& w) { return w.id == id; });
    if (it == wall->windows.end())
        return c.Error(kErrorNoSuchTarget);
    wall->windows.erase(it);
    return c.Ok();
}

// "MOVS": a window's new source.
std::string ChangeSource(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    Window* window = wall ? FindWindow(*wall, id) : nullptr;
    if (!window)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2 || !SourceExists(c.state, c.Port(1)))
        return c.Error(kErrorBadParameter);
    Window changed = *window;
    changed.source = c.Port(1);
    if (int refusal = CheckWindowPlacement(c.state, WallIndexOf(c), changed, id))
        return c.Error(refusal);
    window->source = c.Port(1);
    return c.Ok();
}

// "MOVZ": a window's new layer; the others shift to make room.
std::string ChangeLayer(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    Window* window = wall ? FindWindow(*wall, id) : nullptr;
    if (!window)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2 || c.Int(1) < 1)
        return c.Error(kErrorBadParameter);
    PlaceWindowAtLayer(*wall, id, static_cast<int>(c.Int(1)));
    return c.Ok();
}

// "WICT": a window's source and its cut (all 0: no cut).
std::string WriteWindowCut(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    Window* window = wall ? FindWindow(*wall, id) : nullptr;
    if (!window)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 6 || !SourceExists(c.state, c.Port(1)))
        return c.Error(kErrorBadParameter);
    window->source = c.Port(1);
    for (size_t i = 0; i < 4; ++i)
        window->cut[i] = static_cast<int>(c.Int(2 + i));
    return c.Ok();
}

// "RICT": the window id, its source, then its cut.
std::string ReadWindowCut(CommandContext& c)
{
    int id = 0;
    Wall* wall = WallOf(c, 0, id);
    Window* window = wall ? FindWindow(*wall, id) : nullptr;
    if (!window)
        return c.Error(kErrorNoSuchTarget);
    const auto& cut = window->cut;
    return c.Values({c.Text(0), FormatPortValue(window->source), FormatNumber(cut[0]), FormatNumber(cut[1]),
                     FormatNumber(cut[2]), FormatNumber(cut[3])});
}

// The wall of "RCNn" / "WCNn".
Wall* LayoutWall(CommandContext& c)
{
    return c.state.FindWall(c.request.word.back() - '1');
}

// "RCN1"-"RCN6": enabled, the output timing (processor order), rows,
// columns, gaps, second and first aligning-line counts, mode.
std::string ReadLayout(CommandContext& c)
{
    Wall* wall = LayoutWall(c);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    const WallLayout& l = wall->layout;
    const Timing& t = l.timing;
    return c.Numbers({l.enabled, t.refresh, t.hTotal, t.hActive, t.hFrontPorch, t.hSync, t.hPolarity, t.vTotal,
                      t.vActive, t.vFrontPorch, t.vSync, t.vPolarity, t.pixelClock, wall->rows, wall->columns,
                      l.hGap, l.vGap, l.alignLines2, l.alignLines1, l.mode});
}

// A new grid keeps the outputs of the screens that stay.
void RebuildScreens(Wall& wall)
{
    std::vector<Screen> old = wall.screens;
    wall.screens.clear();
    const Timing& t = wall.layout.timing;
    for (int r = 0; r < wall.rows; ++r) {
        for (int col = 0; col < wall.columns; ++col) {
            Screen screen;
            screen.number = r * wall.columns + col + 1;
            for (const Screen& previous : old)
                if (previous.number == screen.number)
                    screen.outputPort = previous.outputPort;
            screen.left = col * t.hActive;
            screen.top = r * t.vActive;
            screen.right = screen.left + t.hActive;
            screen.bottom = screen.top + t.vActive;
            wall.screens.push_back(screen);
        }
    }
}

// "WCN1"-"WCN6": the twenty values "RCN" answers (the first value as given).
std::string WriteLayout(CommandContext& c)
{
    Wall* wall = LayoutWall(c);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    int rows = static_cast<int>(c.Int(13)), columns = static_cast<int>(c.Int(14));
    if (c.Count() < 20 || rows < 0 || columns < 0 || rows * columns > 256)
        return c.Error(kErrorBadParameter);
    WallLayout& l = wall->layout;
    Timing& t = l.timing;
    int* timing[] = {&t.refresh, &t.hTotal,      &t.hActive, &t.hFrontPorch, &t.hSync,    &t.hPolarity,
                     &t.vTotal,  &t.vActive,     &t.vFrontPorch, &t.vSync,   &t.vPolarity, &t.pixelClock};
    l.enabled = static_cast<int>(c.Int(0));
    for (size_t i = 0; i < 12; ++i)
        *timing[i] = static_cast<int>(c.Int(1 + i));
    l.hGap = static_cast<int>(c.Int(15));
    l.vGap = static_cast<int>(c.Int(16));
    l.alignLines2 = static_cast<int>(c.Int(17));
    l.alignLines1 = static_cast<int>(c.Int(18));
    l.mode = static_cast<int>(c.Int(19));
    bool regrid = rows != wall->rows || columns != wall->columns;
    wall->rows = rows;
    wall->columns = columns;
    if (regrid)
        RebuildScreens(*wall);
    return c.Ok();
}

// "SOPS": a screen's output port and rectangle, right and bottom inclusive
// (two further values may follow).
std::string SetScreen(CommandContext& c)
{
    int number = 0;
    Wall* wall = WallOf(c, 0, number);
    if (!wall || c.Count() < 6)
        return c.Error(kErrorBadParameter);
    uint32_t output = static_cast<uint32_t>(c.Int(1));
    if (output != 0 && !c.state.FindOutput(output))
        return c.Error(kErrorNoSuchTarget);
    for (Screen& screen : wall->screens) {
        if (screen.number != number)
            continue;
        screen.outputPort = output;
        screen.left = static_cast<int>(c.Int(2));
        screen.top = static_cast<int>(c.Int(3));
        screen.right = static_cast<int>(c.Int(4)) + 1;
        screen.bottom = static_cast<int>(c.Int(5)) + 1;
        return c.Ok();
    }
    return c.Error(kErrorNoSuchTarget);
}

// "GACT": the wall number, then its active area (zeros: none).
std::string GetActiveArea(CommandContext& c)
{
    Wall* wall = WallByNumber(c, 0);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    const auto& a = wall->activeArea;
    return c.Numbers({c.Int(0), a[0], a[1], a[2], a[3]});
}

// "SACT": wall number, left, top, right, bottom (inclusive). An empty area
// resets: all 0, or 0, 0, -1, -1 (the controller's area of size 0 x 0).
std::string SetActiveArea(CommandContext& c)
{
    Wall* wall = WallByNumber(c, 0);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    std::array<int, 4> area{static_cast<int>(c.Int(1)), static_cast<int>(c.Int(2)), static_cast<int>(c.Int(3)),
                            static_cast<int>(c.Int(4))};
    bool reset = area == std::array<int, 4>{} || area == std::array<int, 4>{0, 0, -1, -1};
    if (c.Count() < 5 || (!reset && (area[2] < area[0] || area[3] < area[1])))
        return c.Error(kErrorBadParameter);
    wall->activeArea = reset ? std::array<int, 4>{} : area;
    return c.Ok();
}

// "WLGN": wall number, vertical and horizontal aligning lines.
std::string WriteAlignLines(CommandContext& c)
{
    Wall* wall = WallByNumber(c, 0);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 3)
        return c.Error(kErrorBadParameter);
    wall->layout.alignLines1 = static_cast<int>(c.Int(1));
    wall->layout.alignLines2 = static_cast<int>(c.Int(2));
    return c.Ok();
}

// "RRPE": the wall number, then its on/off flag.
std::string ReadWallState(CommandContext& c)
{
    Wall* wall = WallByNumber(c, 0);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    return c.Numbers({c.Int(0), wall->onOff});
}

// "WRPE" wall number,flag: sets the wall's on/off flag.
std::string WriteWallState(CommandContext& c)
{
    Wall* wall = WallByNumber(c, 0);
    if (!wall)
        return c.Error(kErrorNoSuchTarget);
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    wall->onOff = static_cast<int>(c.Int(1));
    return c.Ok();
}

// "WGMP": output, input blended onto it (0 removes).
std::string WriteBlendMap(CommandContext& c)
{
    if (c.Count() < 2)
        return c.Error(kErrorBadParameter);
    int output = static_cast<int>(c.Int(0)), input = static_cast<int>(c.Int(1));
    if (input == 0)
        c.state.blendMap.erase(output);
    else
        c.state.blendMap[output] = input;
    return c.Ok();
}

const CommandEntry kWallCommands[] = {
    {"OPEN", OpenWindow},    {"MOVE", PlaceWindow},     {"SIZE", PlaceWindow},      {"SHUT", ShutWindow},
    {"MOVS", ChangeSource},  {"MOVZ", ChangeLayer},     {"WICT", WriteWindowCut},   {"RICT", ReadWindowCut},
    {"RCN1", ReadLayout},    {"RCN2", ReadLayout},      {"RCN3", ReadLayout},       {"RCN4", ReadLayout},
    {"RCN5", ReadLayout},    {"RCN6", ReadLayout},      {"WCN1", WriteLayout},      {"WCN2", WriteLayout},
    {"WCN3", WriteLayout},   {"WCN4", WriteLayout},     {"WCN5", WriteLayout},      {"WCN6", WriteLayout},
    {"SOPS", SetScreen},     {"GACT", GetActiveArea},   {"SACT", SetActiveArea},    {"WLGN", WriteAlignLines},
    {"RRPE", ReadWallState}, {"WRPE", WriteWallState},   {"WGMP", WriteBlendMap},
};

} // namespace

std::span<const CommandEntry> WallCommands()
{
    return kWallCommands;
}

} // namespace emulator
