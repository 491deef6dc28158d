// WallRules.cpp: active area, output-card load and layer order of the
// emulated processor's walls.
#include "tools/emulator/WallRules.h"

#include <algorithm>
#include <set>

namespace emulator {

namespace {

// The output card slots whose screens on the wall the window touches.
std::set<int> CardsUnder(const DeviceState& state, const Wall& wall, const Window& w)
{
    // A set, so a card that feeds several of the touched screens is listed once and the window's
    // weight is added to it once.
    std::set<int> cards;
    for (const Screen& screen : wall.screens) {
        // Window edges are inclusive while a screen's right and bottom are exclusive. With screens
        // meeting at x = 1920, a window ending at 1919 misses the right one (1920 <= 1919 fails)
        // and one starting at 1920 misses the left one.
        bool overlaps = w.left < screen.right && screen.left <= w.right && w.top < screen.bottom &&
                        screen.top <= w.bottom;
        if (!overlaps || screen.outputPort == 0)
            continue;
        for (const OutputPort& output : state.outputs)
            if (output.port == screen.outputPort)
                cards.insert(output.cardSlot);
    }
    return cards;
}

// Adds to what "loads" already holds, so calls for several walls sum up. The callers pass -1 as
// skipId to leave no window out.
void AddWallLoads(const DeviceState& state, const Wall& wall, int skipId, std::map<int, int>& loads)
{
    for (const Window& window : wall.windows) {
        if (window.id == skipId)
            continue;
        int weight = WindowWeight(state, window.source);
        for (int card : CardsUnder(state, wall, window))
            loads[card] += weight;
    }
}

} // namespace

int WindowWeight(const DeviceState& state, uint32_t source)
{
    const InputPort* input = nullptr;
    // An exact port match wins wherever it stands in the list; a match on the low 16 bits is taken
    // only while nothing has been found. Source 0x10003 thus falls back to port 3 when no port has
    // the full value.
    for (const InputPort& port : state.inputs)
        if (port.port == source || (!input && port.port == (source & 0xFFFF)))
            input = &port;
    switch (input ? input->cardType : -1) {
    case 25:
        return 4;
    case 24:
    case 9:
    case 23:
    case 22:
        return 2;
    default:
        return 1;
    }
}

std::map<int, int> CardLoads(const DeviceState& state, int wall)
{
    std::map<int, int> loads;
    for (int i = 0; i < DeviceState::kWallCount; ++i)
        if (wall < 0 || wall == i)
            AddWallLoads(state, state.walls[static_cast<size_t>(i)], -1, loads);
    return loads;
}

int CheckWindowPlacement(const DeviceState& state, int wallIndex, const Window& window, int replacing)
{
    const Wall& wall = state.walls[static_cast<size_t>(wallIndex)];
    const auto& area = wall.activeArea;
    bool hasArea = area != std::array<int, 4>{};
    if (hasArea && (window.left < area[0] || window.top < area[1] || window.right > area[2] ||
                    window.bottom > area[3]))
        return kErrorOutsideActiveArea;
    std::map<int, int> loads;
    // Windows of every wall count, since the loads are kept per card slot and not per wall. The
    // replaced window is left out on its own wall only, so the same id on another wall still
    // counts.
    for (int i = 0; i < DeviceState::kWallCount; ++i)
        AddWallLoads(state, state.walls[static_cast<size_t>(i)], i == wallIndex ? replacing : -1, loads);
    int weight = WindowWeight(state, window.source);
    // A card at 6 takes a window of weight 2 (8 is the limit) but refuses one of weight 4 (10). A
    // card without windows yet starts at 0 through operator[].
    for (int card : CardsUnder(state, wall, window))
        if (loads[card] + weight > kMaxOutputCardLoad)
            return kErrorCardOverloaded;
    return 0;
}

void PlaceWindowAtLayer(Wall& wall, int id, int layer)
{
    bool taken = std::any_of(wall.windows.begin(), wall.windows.end(),
                             [id, layer](const Window& w) { return w.id != id && w.layer == layer; });
    // A free layer is stored as given, without clamping or renumbering, so gaps between layers can
    // stay.
    if (!taken) {
        for (Window& window : wall.windows)
            if (window.id == id)
                window.layer = layer;
        return;
    }
    // The sort works on a copy: the wall's own window order stays and only the layer numbers
    // change. Being stable, it keeps windows of equal layer in their wall order.
    std::vector<Window> order = wall.windows;
    std::stable_sort(order.begin(), order.end(), [](const Window& a, const Window& b) { return a.layer < b.layer; });
    auto it = std::find_if(order.begin(), order.end(), [id](const Window& w) { return w.id == id; });
    if (it == order.end())
        return;
    // Copied first, because erase invalidates the iterator.
    Window moved = *it;
    order.erase(it);
    // "order" no longer holds the moved window, hence the + 1 for the top place. With A, B, C on
    // layers 1, 2, 3, moving C to 1 gives position 0 and the order C, A, B, numbered 1, 2, 3.
    size_t at = static_cast<size_t>(std::clamp(layer, 1, static_cast<int>(order.size()) + 1) - 1);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), moved);
    for (Window& window : wall.windows)
        for (size_t k = 0; k < order.size(); ++k)
            if (order[k].id == window.id)
                window.layer = static_cast<int>(k + 1);
}

} // namespace emulator
