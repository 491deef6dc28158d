// EmulatorSceneCommands.cpp: stored scenes — calling ("CALL"), saving in one block
// ("SAVE") or in pages of windows ("SWNN", "SWNM", "SWCT"), reading back in
// pages ("GWNN", "GWNM", "GWCT"), and names ("RSCN", "WSCN"). A scene id is
// "<number><wall letter>", or "<number>N" for the matrix scenes, which keep
// the routing. A processor whose feature 256 answers 2 speaks the paged
// protocol: its "CALL" answers only whether the scene is stored; older ones
// answer with the whole window list. Scene 0 is no stored scene but what is
// shown now: the windows on the wall ("0A" ... "0F"), or the current
// routing ("0N"); calling it changes nothing.
#include "tools/emulator/CommandTable.h"

#include <algorithm>

namespace emulator {

namespace {

constexpr int kMatrixGroup = 20;
constexpr size_t kRecordFields = 9;
constexpr size_t kContentFields = 6;

// A scene id: number and group (wall index, or 20 for "N").
bool SceneRef(const std::string& text, int& number, int& group)
{
    if (!text.empty() && text.back() == 'N') {
        std::string digits = text.substr(0, text.size() - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        number = static_cast<int>(ParseLeadingNumber(digits));
        group = kMatrixGroup;
        return true;
    }
    return ParseWallRef(text, number, group);
}

bool Paged(const DeviceState& state)
{
    return state.Feature("", 256) == 2;
}

// The nine fields of a window record: marker, id with the wall letter,
// source, layer, value, left, top, right, bottom.
void AppendRecord(std::vector<std::string>& fields, const Window& w, int wall)
{
    for (const std::string& field :
         {std::string("1"), FormatWallRef(w.id, wall), FormatPortValue(w.source), FormatNumber(w.layer),
          FormatNumber(w.value), FormatNumber(w.left), FormatNumber(w.top), FormatNumber(w.right),
          FormatNumber(w.bottom)})
        fields.push_back(field);
}

// A window record from fields at..at+8; false when it is malformed.
bool ReadRecord(CommandContext& c, size_t at, int wall, Window& window)
{
    int number = 0, recordWall = 0;
    if (c.Int(at) != 1 || !ParseWallRef(c.Text(at + 1), number, recordWall) || recordWall != wall)
        return false;
    window.id = number;
    window.source = c.Port(at + 2);
    window.layer = static_cast<int>(c.Int(at + 3));
    window.value = static_cast<int>(c.Int(at + 4));
    window.left = static_cast<int>(c.Int(at + 5));
    window.top = static_cast<int>(c.Int(at + 6));
    window.right = static_cast<int>(c.Int(at + 7));
    window.bottom = static_cast<int>(c.Int(at + 8));
    return true;
}

std::vector<std::pair<uint32_t, uint32_t>> CurrentRoutes(const DeviceState& state)
{
    std::vector<std::pair<uint32_t, uint32_t>> routes(state.routing.begin(), state.routing.end());
    return routes;
}

// The windows of wall scene "number" of a wall: scene 0 is the wall itself;
// null when a stored scene does not exist.
std::vector<Window>* SceneWindows(DeviceState& state, int group, int number)
{
    if (number == 0)
        return &state.walls[static_cast<size_t>(group)].windows;
    auto it = state.scenes.find({group, number});
    return it == state.scenes.end() ? nullptr : &it->second.windows;
}

// A routing as the matrix scenes answer it: the number of outputs n, then
// the input shown on each output 1 to n (0 for none).
void AppendRouting(std::vector<std::string>& fields, const DeviceState& state,
                   const std::vector<std::pair<uint32_t, uint32_t>>& routes)
{
    uint32_t outputs = 0;
    for (const OutputPort& output : state.outputs)
        outputs = std::max(outputs, output.port & 0xFFFF);
    for (const auto& [output, input] : routes)
        outputs = std::max(outputs, output);
    std::vector<uint32_t> inputs(outputs, 0);
    for (const auto& [output, input] : routes)
        if (output >= 1)
            inputs[output - 1] = input;
    fields.push_back(FormatNumber(outputs));
    for (uint32_t input : inputs)
        fields.push_back(FormatPortValue(input));
}

// "CALL" id[,1]: applies a stored scene (",1": only reads it) and answers
// the scene id, then (older firmware, and matrix scenes) its contents, or
// (paged firmware) 1 when it is stored; 0 when there is nothing.
std::string CallScene(CommandContext& c)
{
    int number = 0, group = 0;
    if (!SceneRef(c.Text(0), number, group))
        return c.Error(kErrorBadParameter);
    bool readOnly = c.Count() > 1 && c.Int(1) == 1;
    auto it = c.state.scenes.find({group, number});
    std::vector<std::string> fields{c.Text(0)};
    if (group == kMatrixGroup) {
        if (number == 0) {
            AppendRouting(fields, c.state, CurrentRoutes(c.state));
            return c.Values(fields);
        }
        bool stored = it != c.state.scenes.end();
        if (!stored) {
            fields.push_back("0");
            return c.Values(fields);
        }
        if (!readOnly)
            for (const auto& [output, input] : it->second.routes)
                c.state.routing[output] = input;
        AppendRouting(fields, c.state, it->second.routes);
        return c.Values(fields);
    }
    std::vector<Window>* windows = SceneWindows(c.state, group, number);
    if (windows && number != 0 && !readOnly)
        c.state.walls[static_cast<size_t>(group)].windows = *windows;
    if (Paged(c.state)) {
        fields.push_back(windows ? "1" : "0");
        return c.Values(fields);
    }
    if (windows)
        for (const Window& window : *windows)
            AppendRecord(fields, window, group);
    if (fields.size() == 1)
        fields.push_back("0");
    return c.Values(fields);
}

// "SAVE" id: stores what is on the wall (or the routing) as the scene;
// "SAVE" id,1,records...: stores the windows given.
std::string SaveScene(CommandContext& c)
{
    int number = 0, group = 0;
    if (!SceneRef(c.Text(0), number, group))
        return c.Error(kErrorBadParameter);
    Scene& scene = c.state.scenes[{group, number}];
    if (group == kMatrixGroup) {
        scene.routes = CurrentRoutes(c.state);
        return c.Ok();
    }
    if (c.Count() == 1) {
        scene.windows = c.state.walls[static_cast<size_t>(group)].windows;
        return c.Ok();
    }
    if (c.Int(1) != 1 || (c.Count() - 2) % kRecordFields != 0)
        return c.Error(kErrorBadParameter);
    std::vector<Window> windows((c.Count() - 2) / kRecordFields);
    for (size_t i = 0; i < windows.size(); ++i)
        if (!ReadRecord(c, 2 + i * kRecordFields, group, windows[i]))
            return c.Error(kErrorBadParameter);
    scene.windows = windows;
    return c.Ok();
}

// The windows of the wall scene named by the id in field 0 (scene 0: the
// wall's own); null (with the error reply in "refusal") when there is none.
std::vector<Window>* WallScene(CommandContext& c, int& group, std::string& refusal)
{
    int number = 0;
    if (!SceneRef(c.Text(0), number, group) || group == kMatrixGroup) {
        refusal = c.Error(kErrorBadParameter);
        return nullptr;
    }
    std::vector<Window>* windows = SceneWindows(c.state, group, number);
    if (!windows)
        refusal = c.Error(kErrorNoSuchTarget);
    return windows;
}

// "GWNN" id: the id, then the number of windows (0 when not stored).
std::string GetWindowCount(CommandContext& c)
{
    int number = 0, group = 0;
    if (!SceneRef(c.Text(0), number, group) || group == kMatrixGroup)
        return c.Error(kErrorBadParameter);
    std::vector<Window>* windows = SceneWindows(c.state, group, number);
    size_t count = windows ? windows->size() : 0;
    return c.Values({c.Text(0), FormatNumber(static_cast<long long>(count))});
}

// "SWNN" id,count: a paged save of that many windows begins.
std::string SetWindowCount(CommandContext& c)
{
    int number = 0, group = 0;
    long long count = c.Int(1, -1);
    if (!SceneRef(c.Text(0), number, group) || group == kMatrixGroup || count < 0 || count > 1024)
        return c.Error(kErrorBadParameter);
    std::vector<Window>& windows =
        number == 0 ? c.state.walls[static_cast<size_t>(group)].windows : c.state.scenes[{group, number}].windows;
    windows.assign(static_cast<size_t>(count), Window{});
    return c.Ok();
}

// The page "first,count" of fields 1 and 2 within a scene of "total"
// windows; false when it is not inside.
bool PageOf(CommandContext& c, size_t total, size_t& first, size_t& count)
{
    long long from = c.Int(1), size = c.Int(2);
    if (from < 1 || size < 0 || static_cast<size_t>(from - 1) > total)
        return false;
    first = static_cast<size_t>(from - 1);
    count = std::min(static_cast<size_t>(size), total - first);
    return true;
}

// The page of a stored wall scene that "id,first,count[,records]" names.
struct ScenePage {
    std::vector<Window>* windows = nullptr;
    int group = 0;
    size_t first = 0;
    size_t count = 0;
};

// Finds the page a request names; a write (fieldsPerRecord > 0) must also
// carry exactly "count" records of that many fields. Returns the refusal to
// answer, or an empty text when the page is good.
std::string OpenPage(CommandContext& c, ScenePage& page, size_t fieldsPerRecord = 0)
{
    std::string refusal;
    page.windows = WallScene(c, page.group, refusal);
    if (!page.windows)
        return refusal;
    if (!PageOf(c, page.windows->size(), page.first, page.count))
        return c.Error(kErrorBadParameter);
    if (fieldsPerRecord != 0 &&
        (page.count != static_cast<size_t>(c.Int(2)) || c.Count() != 3 + page.count * fieldsPerRecord))
        return c.Error(kErrorBadParameter);
    return {};
}

// "GWNM" id,first,count: the page's window records (fewer when the scene
// ends before the page does).
std::string GetWindowPage(CommandContext& c)
{
    ScenePage page;
    if (std::string refusal = OpenPage(c, page); !refusal.empty())
        return refusal;
    std::vector<std::string> fields{c.Text(0), c.Text(1), FormatNumber(static_cast<long long>(page.count))};
    for (size_t i = page.first; i < page.first + page.count; ++i)
        AppendRecord(fields, (*page.windows)[i], page.group);
    return c.Values(fields);
}

// "GWCT" id,first,count: per window its id and five content values.
std::string GetContentPage(CommandContext& c)
{
    ScenePage page;
    if (std::string refusal = OpenPage(c, page); !refusal.empty())
        return refusal;
    std::vector<std::string> fields{c.Text(0), c.Text(1), FormatNumber(static_cast<long long>(page.count))};
    for (size_t i = page.first; i < page.first + page.count; ++i) {
        const Window& w = (*page.windows)[i];
        fields.push_back(FormatWallRef(w.id, page.group));
        for (int value : w.contents)
            fields.push_back(FormatNumber(value));
    }
    return c.Values(fields);
}

// "SWNM" id,first,count,records: one page of a paged save.
std::string SetWindowPage(CommandContext& c)
{
    ScenePage page;
    if (std::string refusal = OpenPage(c, page, kRecordFields); !refusal.empty())
        return refusal;
    std::vector<Window> records(page.count);
    for (size_t i = 0; i < page.count; ++i) {
        records[i].contents = (*page.windows)[page.first + i].contents;
        if (!ReadRecord(c, 3 + i * kRecordFields, page.group, records[i]))
            return c.Error(kErrorBadParameter);
    }
    std::copy(records.begin(), records.end(), (*page.windows).begin() + static_cast<std::ptrdiff_t>(page.first));
    return c.Ok();
}

// "SWCT" id,first,count,(id,five values)*: the page's window contents.
std::string SetContentPage(CommandContext& c)
{
    ScenePage page;
    if (std::string refusal = OpenPage(c, page, kContentFields); !refusal.empty())
        return refusal;
    for (size_t i = 0; i < page.count; ++i)
        for (size_t k = 0; k < 5; ++k)
            (*page.windows)[page.first + i].contents[k] = static_cast<int>(c.Int(3 + i * kContentFields + 1 + k));
    return c.Ok();
}

// "RSCN" id: the id, the name's kind, then the name as a counted block
// ("5A,4,"5"Lobby"); only the id and 0 when the scene has no name.
std::string ReadSceneName(CommandContext& c)
{
    int number = 0, group = 0;
    if (!SceneRef(c.Text(0), number, group))
        return c.Error(kErrorBadParameter);
    auto it = c.state.scenes.find({group, number});
    if (it == c.state.scenes.end() || it->second.name.empty())
        return c.Values({c.Text(0), "0"});
    std::string reply = c.Values({c.Text(0), FormatNumber(it->second.nameKind)});
    reply.insert(reply.size() - 1, DataBlock(it->second.name));
    return reply;
}

// "WSCN" id,kind,"n"name: names a stored scene.
std::string WriteSceneName(CommandContext& c)
{
    int number = 0, group = 0;
    if (!SceneRef(c.Text(0), number, group) || c.Count() < 2 || !c.request.hasDataBlock)
        return c.Error(kErrorBadParameter);
    auto it = c.state.scenes.find({group, number});
    if (it == c.state.scenes.end())
        return c.Error(kErrorNoSuchTarget);
    it->second.nameKind = static_cast<int>(c.Int(1));
    it->second.name = c.request.dataBlock;
    return c.Ok();
}

const CommandEntry kSceneCommands[] = {
    {"CALL", CallScene},      {"SAVE", SaveScene},       {"GWNN", GetWindowCount}, {"SWNN", SetWindowCount},
    {"GWNM", GetWindowPage},  {"GWCT", GetContentPage},  {"SWNM", SetWindowPage},  {"SWCT", SetContentPage},
    {"RSCN", ReadSceneName},  {"WSCN", WriteSceneName},
};

} // namespace

std::span<const CommandEntry> SceneCommands()
{
    return kSceneCommands;
}

} // namespace emulator
