// DeviceDescription.cpp: the device description directives and the presets.
#include "tools/emulator/DeviceDescription.h"

#include "tools/emulator/FrameCodec.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

namespace emulator {

namespace {

// The chassis and wall A of "wall2x2" with nothing shown yet: the device the
// in-process tests start from (their expectations begin at empty walls).
const char kWall2x2Blank[] = R"(# 5 x 2 slots, 10 inputs, 4 outputs, a 2 x 2 wall A with no windows.
model 1408
function 0xBA000001
code 1 4 0 8
status 0
chassis 5x2 code=30 order=1 orientation=0
card slot=1 type=system id=0x5A01 model=0x5801
card slot=2 type=input ports=4 id=0x7011 timing=1920x1080@60 model=0x7011
card slot=3 type=input ports=4 id=0x7011 timing=1920x1080@60 model=0x70A1
card slot=4 type=input ports=2 id=28753 timing=1920x1080@30 ip=rtsp://127.0.0.1:8554/main model=0x7051
card slot=6 type=output ports=4 id=0x7321 timing=1920x1080@60 model=0x7321
input 8 signal=off
wall A 2x2 screen=1920x1080 outputs=1,2,3,4 subtitles=2
feature 256 2
feature 513 1
feature 769 1
feature 771 1
feature 772 1
feature 774 1
feature 784 1
feature 816 1
feature 848 1
)";

// What "wall2x2" adds to it: a second output card, walls B and C, windows,
// stored scenes and a routing.
const char kWall2x2Shown[] = R"(card slot=7 type=output ports=4 id=0x7321 timing=1920x1080@60 model=0x7321
wall B 1x2 screen=1920x1080 outputs=5,6
wall C 2x1 screen=1920x1080 outputs=7,8
window A id=1 source=1 rect=0,0,1919,1079 layer=1
window A id=2 source=2 rect=1920,0,3839,1079 layer=2
window A id=3 source=3 rect=480,540,2879,1619 layer=3
window B id=1 source=4 rect=0,0,3839,1079 layer=1
scene A 1 name=Opening
scene B 1 name=Lobby
route 1 1
route 2 3
route 3 5
scene N 1 name=Routing
)";

// A processor's wall outputs report themselves usable ("GOFN" bit 1); the
// output tree lists only those.
std::string UsableOutputs(int count)
{
    // Each line built here is an "output" directive, which fails for a port that no card has
    // created. The result therefore has to come after the card lines of a preset, and count must
    // not exceed the outputs those cards provide.
    std::string lines;
    for (int output = 1; output <= count; ++output)
        lines += "output " + std::to_string(output) + " function=2\n";
    return lines;
}

// Order matters in this sum: the second output card comes in with the shown part, and only then do
// outputs 5 to 8 exist for the "output" lines at the end. Two output cards of four ports give the
// 8.
const std::string kWall2x2 = std::string(kWall2x2Blank) + kWall2x2Shown + UsableOutputs(8);

// 6 walls driven by 64 outputs (16 output cards), 64 inputs (16 input cards).
const char kSixWalls64[] = R"(# A large processor: 5 x 8 slots, 64 inputs, 64 outputs, six walls.
model 1408
function 0xBA000001
code 1 4 0 9
status 0
chassis 5x8 code=30 order=1 orientation=0
card slot=1 type=system id=0x5A01 model=0x5801
card slot=2 type=input ports=4 id=0x7011 model=0x7011
card slot=3 type=input ports=4 id=0x7011 model=0x7011
card slot=4 type=input ports=4 id=0x7011 model=0x7011
card slot=5 type=input ports=4 id=0x7011 model=0x7011
card slot=6 type=input ports=4 id=0x7011 model=0x7011
card slot=7 type=input ports=4 id=0x7011 model=0x7011
card slot=8 type=input ports=4 id=0x7011 model=0x7011
card slot=9 type=input ports=4 id=0x7011 model=0x7011
card slot=10 type=input ports=4 id=0x7011 model=0x7011
card slot=11 type=input ports=4 id=0x7011 model=0x7011
card slot=12 type=input ports=4 id=0x7011 model=0x7011
card slot=13 type=input ports=4 id=0x7011 model=0x7011
card slot=14 type=input ports=4 id=0x7011 model=0x7011
card slot=15 type=input ports=4 id=0x7011 model=0x7011
card slot=16 type=input ports=4 id=0x7011 model=0x7011
card slot=17 type=input ports=4 id=0x7011 model=0x7011
card slot=18 type=output ports=4 id=0x7321 model=0x7321
card slot=19 type=output ports=4 id=0x7321 model=0x7321
card slot=20 type=output ports=4 id=0x7321 model=0x7321
card slot=21 type=output ports=4 id=0x7321 model=0x7321
card slot=22 type=output ports=4 id=0x7321 model=0x7321
card slot=23 type=output ports=4 id=0x7321 model=0x7321
card slot=24 type=output ports=4 id=0x7321 model=0x7321
card slot=25 type=output ports=4 id=0x7321 model=0x7321
card slot=26 type=output ports=4 id=0x7321 model=0x7321
card slot=27 type=output ports=4 id=0x7321 model=0x7321
card slot=28 type=output ports=4 id=0x7321 model=0x7321
card slot=29 type=output ports=4 id=0x7321 model=0x7321
card slot=30 type=output ports=4 id=0x7321 model=0x7321
card slot=31 type=output ports=4 id=0x7321 model=0x7321
card slot=32 type=output ports=4 id=0x7321 model=0x7321
card slot=33 type=output ports=4 id=0x7321 model=0x7321
wall A 4x4 screen=1920x1080 outputs=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16
wall B 4x4 screen=1920x1080 outputs=17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32
wall C 2x4 screen=1920x1080 outputs=33,34,35,36,37,38,39,40
wall D 2x4 screen=1920x1080 outputs=41,42,43,44,45,46,47,48
wall E 2x4 screen=1920x1080 outputs=49,50,51,52,53,54,55,56
wall F 2x4 screen=1920x1080 outputs=57,58,59,60,61,62,63,64
window A id=1 source=1 rect=0,0,3839,2159 layer=1
window A id=2 source=2 rect=3840,0,7679,2159 layer=2
window B id=1 source=3 rect=0,0,7679,4319 layer=1
window C id=1 source=4 rect=0,0,1919,1079 layer=1
window D id=1 source=5 rect=0,0,1919,1079 layer=1
window E id=1 source=6 rect=0,0,1919,1079 layer=1
window F id=1 source=7 rect=0,0,1919,1079 layer=1
scene A 1 name=Full
route 1 1
route 2 2
scene N 1 name=Routing
feature 256 2
feature 769 1
feature 771 1
feature 784 1
feature 848 1
)";

const char kBare[] = R"(# Identity only.
model 1408
function 0xBA000001
code 1 4 0 8
)";

// Holds bare pointers and owns nothing, so the texts must live as long as the table. They are all
// constants of this namespace.
struct Preset {
    const char* name;
    const char* text;
};
// 16 output cards of 4 ports give the 64 outputs named here.
const std::string kSixWalls64Usable = std::string(kSixWalls64) + UsableOutputs(64);

// The same processor with its walls full: an 8 x 8 grid of 64 windows on each
// wall in place of the one or two it shows, each on its own layer, sources
// taken in turn (its stored scene then holds them too): the heaviest read-out
// and drawing the program meets.
//
// An output card shows at most 8 weighted layers, and the grid puts 4
// windows on every screen of a 4 x 4 wall and 8 on every screen of a 2 x 4
// one: with four screens to a card the processor would refuse every window
// change on these walls. So each screen has an output card of its own (64
// output cards in a 9 x 9 chassis), driven from the card's first output;
// the card's other three outputs are not fitted (no port in the status
// lists), so the controller still reads 64 outputs.
std::string SixWallsOf64Windows()
{
    // Rows per wall, A to F. Times four screens that is 16 + 16 + 8 + 8 + 8 + 8 = 64 screens,
    // hence 64 output cards.
    const int rowsOf[] = {4, 4, 2, 2, 2, 2};  // every wall is four screens wide
    // Slots 18 to 81 take the 64 output cards, which exactly fills the 9 x 9 = 81 slots of the
    // chassis line written below.
    constexpr int kFirstOutputSlot = 18;      // after the system card and 16 input cards
    std::string cards, walls, windows, outputs;
    int screen = 0;  // over all walls: screen n is driven by output card n + 1
    for (int wall = 0; wall < 6; ++wall) {
        const std::string letter(1, static_cast<char>('A' + wall));
        std::string list;
        // s restarts on each wall and counts its screens, while screen runs on across the walls,
        // so that slots and output numbers never repeat.
        for (int s = 0; s < 4 * rowsOf[wall]; ++s, ++screen) {
            cards += "card slot=" + std::to_string(kFirstOutputSlot + screen) +
                     " type=output ports=4 id=0x7321 model=0x7321\n";
            // Ports are numbered through the cards in the order of their lines, four to a card, so
            // screen n starts at output 4n + 1. Wall A gets 1, 5, ... 61, and the first screen of
            // wall B (n = 16) gets 65.
            const int first = 4 * screen + 1;
            list += (s ? "," : "") + std::to_string(first);
            outputs += "output " + std::to_string(first) + " function=2\n";
            for (int spare = first + 1; spare < first + 4; ++spare)
                outputs += "output " + std::to_string(spare) + " status=0 matrix=0\n";
        }
        // The list is in screen order, row by row, which is how SetUpWall hands out the outputs.
        walls += "wall " + letter + " " + std::to_string(rowsOf[wall]) + "x4 screen=1920x1080 outputs=" + list + "\n";
        const int width = 4 * 1920, height = rowsOf[wall] * 1080;
        for (int n = 0; n < 64; ++n) {
            // Window edges are inclusive, hence the - 1 on right and bottom. On wall A (7680 x
            // 4320) a cell is 960 x 540, so n = 9 falls in column 1, row 1 and gets rect
            // 960,540,1919,1079, with id, source and layer 10.
            const int column = n % 8, row = n / 8;
            windows += "window " + letter + " id=" + std::to_string(n + 1) + " source=" + std::to_string(n + 1) +
                       " rect=" + std::to_string(column * width / 8) + "," + std::to_string(row * height / 8) + "," +
                       std::to_string((column + 1) * width / 8 - 1) + "," + std::to_string((row + 1) * height / 8 - 1) +
                       " layer=" + std::to_string(n + 1) + "\n";
        }
    }
    // The rest of the processor as "sixwalls64" describes it, its output
    // cards, walls and windows replaced in their places.
    std::string text;
    // Walks the smaller preset line by line and keeps its order, since later directives depend on
    // earlier ones: the "scene A 1" line follows the window lines and so stores all 64 windows.
    // Each std::exchange puts the whole new block where the first line of its kind stood and
    // leaves an empty string, so the remaining lines of that kind add nothing.
    std::istringstream lines(kSixWalls64);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#", 0) == 0)
            text += "# A large processor: 9 x 9 slots, 64 inputs, an output card per screen, six full walls.\n";
        else if (line.rfind("chassis ", 0) == 0)
            text += "chassis 9x9 code=30 order=1 orientation=0\n";
        else if (line.rfind("card ", 0) == 0 && line.find("type=output") != std::string::npos)
            text += std::exchange(cards, std::string());
        else if (line.rfind("wall ", 0) == 0)
            text += std::exchange(walls, std::string());
        else if (line.rfind("window ", 0) == 0)
            text += std::exchange(windows, std::string());
        else
            text += line + "\n";
    }
    // The "output" lines go last because they look up ports that the card lines must have created
    // by then.
    return text + outputs;
}
// Built once at start-up, and defined above kPresets because the table takes its c_str().
const std::string kSixWallsOf64Windows = SixWallsOf64Windows();

// The c_str() pointers are taken while this table is initialised. Objects of one source file are
// initialised in the order of their definitions, so every std::string used here has to stay
// defined above the table, and must not change afterwards.
const Preset kPresets[] = {{"wall2x2", kWall2x2.c_str()},
                           {"wall2x2-blank", kWall2x2Blank},
                           {"sixwalls64", kSixWalls64Usable.c_str()},
                           {"sixwalls64x64", kSixWallsOf64Windows.c_str()},
                           {"bare", kBare}};

// One line cut into positional arguments and key=value options.
struct Line {
    // Words without an equals sign, in the order written. The directive word itself is not among
    // them.
    std::vector<std::string> args;
    // Split at the first equals sign, so a value may contain more of them. When a key is repeated
    // on a line the last one wins.
    std::map<std::string, std::string> options;
    std::string rest;  // the text after the directive word, as written

    // True also for a key with an empty value. "layer=" thus counts as given and then fails in
    // ReadInt, instead of silently taking the default.
    bool Has(const char* key) const { return options.count(key) != 0; }
    std::string Option(const char* key, const std::string& fallback = "") const
    {
        // The fallback stands in for a missing key only, not for an empty value. With no fallback
        // given, a missing key reads as empty text, which ReadInt rejects; that is how required
        // options such as slot= and id= are enforced.
        auto it = options.find(key);
        return it == options.end() ? fallback : it->second;
    }
};

// Accepts the text only if strtoll uses up all of it, so "12x" fails. Base 0 lets the prefix
// choose the notation: "0x7011" and "28753" give the same number, and a leading zero means octal,
// so "010" is 8. The value may already be overwritten when this returns false.
bool ReadInt(const std::string& text, long long& value)
{
    // strtoll would turn empty text into 0 and leave end on the terminator, which the test below
    // would take for success.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return end && *end == '\0';
}

// Goes through the wider overload and, unlike it, leaves value alone on failure. Callers rely on
// this to read straight into a field that holds a default.
bool ReadInt(const std::string& text, int& value)
{
    long long wide = 0;
    if (!ReadInt(text, wide))
        return false;
    value = static_cast<int>(wide);
    return true;
}

// "1920x1080@60"
bool ReadTiming(const std::string& text, Timing& timing)
{
    // Reads number, letter, number, letter, number, and checks the two separators afterwards. The
    // caller's timing is replaced only on success, so a default set beforehand survives a failure.
    int width = 0, height = 0, refresh = 0;
    char x = 0, at = 0;
    std::istringstream in(text);
    if (!(in >> width >> x >> height >> at >> refresh) || x != 'x' || at != '@' || width <= 0 || height <= 0)
        return false;
    timing = Timing::Standard(width, height, refresh);
    return true;
}

// "2x5" -> 2, 5
bool ReadGrid(const std::string& text, int& rows, int& columns)
{
    // Serves both grids and sizes: SetUpWall passes screen=1920x1080 through here with width in
    // the place of rows. Zero is accepted, so a caller that needs at least one row or column
    // checks that itself. The numbers are written before the test and may have changed even when
    // it fails.
    char x = 0;
    std::istringstream in(text);
    return static_cast<bool>(in >> rows >> x >> columns) && x == 'x' && rows >= 0 && columns >= 0;
}

// Limits of a description: ports on one card, rows or columns of a wall.
constexpr int kMaxCardPorts = 64;
// Keeps a wall to at most 64 x 64 = 4096 screens, all of which SetUpWall builds one by one.
constexpr int kMaxWallSide = 64;

// "A" to "F" become 0 to 5, the index into the walls of the state. Lower case and longer words are
// refused, and index is then left as it was.
bool ReadWallLetter(const std::string& text, int& index)
{
    if (text.size() != 1 || text[0] < 'A' || text[0] > 'F')
        return false;
    index = text[0] - 'A';
    return true;
}

// One unreadable item makes the whole result empty, and so does empty text, so callers that need a
// fixed number of values just compare the size. "1,,2" comes back empty because of its middle
// item, while a trailing separator adds no item: "1,2," gives two values.
std::vector<int> ReadList(const std::string& text, char separator)
{
    std::vector<int> values;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        int value = 0;
        if (!ReadInt(item, value))
            return {};
        values.push_back(value);
    }
    return values;
}

// Passed through all directives of one description. It refers to the caller's state, so whatever a
// directive writes is visible there at once, and it carries the reason of a failure back to
// DescribeDevice, which adds the line number.
struct Parser {
    DeviceState& state;
    std::string error;

    // Returns false in every case, so a directive can record the reason and give up in one
    // expression, either as "return p.Fail(...)" or behind an || after a read.
    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }
};

using Directive = bool (*)(Parser&, const Line&);

// Checks for a minimum; arguments beyond count are ignored. Callers test it before touching args,
// and the short circuit of || and && keeps them from indexing past the end.
bool NeedArgs(Parser& p, const Line& line, size_t count)
{
    if (line.args.size() < count)
        return p.Fail("expected " + std::to_string(count) + " argument(s)");
    return true;
}

bool Model(Parser& p, const Line& line)
{
    return NeedArgs(p, line, 1) && (ReadInt(line.args[0], p.state.modelCode) || p.Fail("bad model code"));
}

bool Function(Parser& p, const Line& line)
{
    // Read as long long because a code such as 0xBA000001 is larger than the biggest int; it is
    // then stored as 32 unsigned bits.
    long long value = 0;
    if (!NeedArgs(p, line, 1) || !ReadInt(line.args[0], value))
        return p.Fail("bad function code");
    p.state.functionCode = static_cast<uint32_t>(value);
    return true;
}

bool Code(Parser& p, const Line& line)
{
    if (!NeedArgs(p, line, 4))
        return false;
    // Each number goes straight into the state, so when the third one is bad the first two have
    // already been replaced.
    for (size_t i = 0; i < 4; ++i)
        if (!ReadInt(line.args[i], p.state.deviceCode[i]))
            return p.Fail("bad device code");
    return true;
}

bool Status(Parser& p, const Line& line)
{
    return NeedArgs(p, line, 1) && (ReadInt(line.args[0], p.state.status) || p.Fail("bad status"));
}

bool CardId(Parser& p, const Line& line)
{
    return NeedArgs(p, line, 1) && (ReadInt(line.args[0], p.state.cardId) || p.Fail("bad card id"));
}

bool Greeting(Parser& p, const Line& line)
{
    // Uses the text as written rather than the split words, so inner spaces and equals signs
    // survive. The word "none", or nothing at all after the directive, gives an empty greeting. A
    // # still ends the line, so it cannot be part of the text.
    p.state.greeting = line.rest == "none" ? std::string() : line.rest;
    return true;
}

bool Udp(Parser& p, const Line& line)
{
    // Any other word is an error rather than a silent "off".
    if (!NeedArgs(p, line, 1) || (line.args[0] != "on" && line.args[0] != "off"))
        return p.Fail("expected on or off");
    p.state.udpSupported = line.args[0] == "on";
    return true;
}

// Takes a MAC with dashes and three dotted addresses, and lays them end to end in the network
// array. Nothing is written until all four parts have the right length.
bool Network(Parser& p, const Line& line)
{
    if (!NeedArgs(p, line, 4))
        return false;
    std::vector<int> mac;
    std::istringstream in(line.args[0]);
    std::string byte;
    // The bytes of a MAC are hexadecimal without a prefix. ReadList would take "10" as ten and
    // refuse "1A", so they are read here in base 16.
    while (std::getline(in, byte, '-'))
        mac.push_back(static_cast<int>(std::strtol(byte.c_str(), nullptr, 16)));
    std::vector<int> address = ReadList(line.args[1], '.');
    std::vector<int> mask = ReadList(line.args[2], '.');
    std::vector<int> gateway = ReadList(line.args[3], '.');
    // ReadList answers a bad number with an empty list, so the size test catches unreadable
    // addresses as well as short ones.
    if (mac.size() != 6 || address.size() != 4 || mask.size() != 4 || gateway.size() != 4)
        return p.Fail("expected MAC, address, mask and gateway");
    size_t i = 0;
    // The order of the parts fixes the layout: MAC in elements 0 to 5, address in 6 to 9, mask in
    // 10 to 13, gateway in 14 to 17.
    for (const std::vector<int>* part : {&mac, &address, &mask, &gateway})
        for (int value : *part)
            p.state.network[i++] = value;
    return true;
}

// Writes into the chassis directly and touches only what the line names, so options left out keep
// their values and the cards already added stay.
bool ChassisGrid(Parser& p, const Line& line)
{
    if (!NeedArgs(p, line, 1) || !ReadGrid(line.args[0], p.state.chassis.rows, p.state.chassis.columns))
        return p.Fail("expected rows x columns");
    if (line.Has("code") && !ReadInt(line.Option("code"), p.state.chassis.code))
        return p.Fail("bad chassis code");
    if ((line.Has("order") && !ReadInt(line.Option("order"), p.state.chassis.numbering)) ||
        (line.Has("orientation") && !ReadInt(line.Option("orientation"), p.state.chassis.orientation)))
        return p.Fail("bad chassis order or orientation");
    return true;
}

// Takes a name from the table or else a plain number, so a type without a name here can still be
// described. A misspelt name and a missing type= both end in ReadInt and fail there.
bool ReadCardType(const std::string& text, int& type)
{
    static const std::map<std::string, int> names = {
        {"system", kCardSystem}, {"input", kCardInput},     {"output", kCardOutput},
        {"audio", kCardAudio},   {"preview", kCardPreview}, {"3dsync", kCard3dSync},
    };
    auto it = names.find(text);
    if (it != names.end()) {
        type = it->second;
        return true;
    }
    return ReadInt(text, type);
}

// Reads "a,b,c" into exactly "count" ints.
bool ReadInts(const std::string& text, size_t count, std::vector<int>& values)
{
    // A bad item empties the list, so for any count above zero the size test covers both wrong
    // numbers and a wrong amount of them.
    values = ReadList(text, ',');
    return values.size() == count;
}

// The port read-out's options of an input: status=, matrix= (the card
// status lists), cardtype=, text=a,b ("GPTX"), channels=a,b,... ("GPTN"), gpmd= and gpmd.N=M|fail
// (part N), mode3= ("RPM3"), gpm3= ("GPM3"), backup=a,b,c,d ("RBKP").
bool ApplyInputReadoutOptions(Parser& p, const Line& line, InputPort& input)
{
    int value = 0;
    std::vector<int> values;
    // Read and store are separate steps because the field is unsigned and ReadInt fills an int.
    // Testing for the key both times leaves the field at its earlier value when the option is
    // absent.
    if (line.Has("status") && !ReadInt(line.Option("status"), value))
        return p.Fail("bad status");
    if (line.Has("status"))
        input.status = static_cast<uint32_t>(value);
    if (line.Has("matrix") && !ReadInt(line.Option("matrix"), value))
        return p.Fail("bad matrix status");
    if (line.Has("matrix"))
        input.matrixStatus = static_cast<uint32_t>(value);
    if (line.Has("cardtype") && !ReadInt(line.Option("cardtype"), input.cardType))
        return p.Fail("bad cardtype");
    if (line.Has("text")) {
        values = ReadList(line.Option("text"), ',');
        input.portText.assign(values.begin(), values.end());
    }
    if (line.Has("channels")) {
        values = ReadList(line.Option("channels"), ',');
        input.channels.assign(values.begin(), values.end());
    }
    if (line.Has("gpmd") && !ReadInt(line.Option("gpmd"), input.portMode))
        return p.Fail("bad gpmd");
    // The part number is inside the key, so the options have to be searched by prefix instead of
    // looked up. "gpmd.2=fail" stores kNoAnswer for part 2 and "gpmd.2=5" stores 5; plain "gpmd"
    // lacks the dot and is skipped.
    for (const auto& [key, text] : line.options) {
        int part = 0;
        if (key.rfind("gpmd.", 0) != 0)
            continue;
        // Five characters are cut off, the length of "gpmd.". For "fail" the second read is
        // skipped and value keeps an older number, which is why the next statement looks at the
        // text again.
        if (!ReadInt(key.substr(5), part) || (text != "fail" && !ReadInt(text, value)))
            return p.Fail("bad " + key + " (a number or fail)");
        input.partModes[part] = text == "fail" ? InputPort::kNoAnswer : value;
    }
    if (line.Has("mode3") && !ReadInt(line.Option("mode3"), input.forcedMode))
        return p.Fail("bad mode3");
    if (line.Has("gpm3") && !ReadInt(line.Option("gpm3"), input.signalMode))
        return p.Fail("bad gpm3");
    if (line.Has("backup")) {
        // The exact count matters for the copy below, which writes as many elements as were read.
        if (!ReadInts(line.Option("backup"), 4, values))
            return p.Fail("backup needs four values");
        std::copy(values.begin(), values.end(), input.switchMode.begin());
    }
    return true;
}

// The read-out's options of an output: status=, matrix=, cardtype=,
// function= ("GOFN"), rates= ("GRTS"), rotation=code,degrees ("RRTN").
bool ApplyOutputReadoutOptions(Parser& p, const Line& line, OutputPort& output)
{
    int value = 0;
    std::vector<int> values;
    if (line.Has("status") && !ReadInt(line.Option("status"), value))
        return p.Fail("bad status");
    if (line.Has("status"))
        output.status = static_cast<uint32_t>(value);
    if (line.Has("matrix") && !ReadInt(line.Option("matrix"), value))
        return p.Fail("bad matrix status");
    if (line.Has("matrix"))
        output.matrixStatus = static_cast<uint32_t>(value);
    // These fields are ints and can be read in place: ReadInt leaves them alone on failure, and an
    // absent key is never read.
    if ((line.Has("cardtype") && !ReadInt(line.Option("cardtype"), output.cardType)) ||
        (line.Has("function") && !ReadInt(line.Option("function"), output.function)) ||
        (line.Has("rates") && !ReadInt(line.Option("rates"), output.rates)))
        return p.Fail("bad output option");
    if (line.Has("rotation")) {
        if (!ReadInts(line.Option("rotation"), 2, values))
            return p.Fail("rotation needs code,degrees");
        // The first number is the resolution code and the second the degrees; a pair of the wrong
        // length changes neither.
        output.resolutionCode = values[0];
        output.rotation = values[1];
    }
    return true;
}

// Shared by "card" lines, which describe all ports of a new input card at once, and "input" lines,
// which change one port afterwards. Options that are absent leave the port as it is, so an "input"
// line overrides only what it names. Options are applied in turn, so those ahead of a bad one have
// already taken effect.
bool ApplyInputOptions(Parser& p, const Line& line, InputPort& input)
{
    if (line.Has("timing") && !ReadTiming(line.Option("timing"), input.timing))
        return p.Fail("bad timing (expected WxH@R)");
    // Only the exact word "off" removes the signal; any other value turns it on.
    if (line.Has("signal"))
        input.signal = line.Option("signal") != "off";
    if (line.Has("ip")) {
        // Giving ip= is what makes the port an IP input, whatever the address says. No option
        // turns it back.
        input.ipInput = true;
        input.streamUrl = line.Option("ip");
    }
    // Here "0" means no and any other text means yes, also for unreachable= below.
    if (line.Has("login"))
        input.streamNeedsLogin = line.Option("login") != "0";
    if (line.Has("unreachable"))
        input.streamUnreachable = line.Option("unreachable") != "0";
    return ApplyInputReadoutOptions(p, line, input);
}

// Adds a card and, for input and output cards, its ports. Port numbers are not written in the
// description but follow from the order of the card lines: in "wall2x2" slot 2 gets inputs 1 to 4,
// slot 3 gets 5 to 8 and slot 4 gets 9 and 10. Moving or inserting a card line therefore renumbers
// ports that walls, windows and routes refer to.
bool AddCard(Parser& p, const Line& line)
{
    Card card;
    if (!ReadInt(line.Option("slot"), card.slot) || card.slot < 1)
        return p.Fail("card needs slot=N");
    if (!ReadCardType(line.Option("type"), card.type))
        return p.Fail("card needs type=");
    for (const Card& other : p.state.chassis.cards)
        if (other.slot == card.slot)
            return p.Fail("slot " + std::to_string(card.slot) + " is taken");
    // Cards are numbered from 1 within their type, in the order of their lines. In "wall2x2" slot
    // 3 holds the second input card and gets number 2, unless number= says otherwise.
    int sameType = 0;
    for (const Card& other : p.state.chassis.cards)
        sameType += other.type == card.type;
    card.number = sameType + 1;
    if ((line.Has("number") && !ReadInt(line.Option("number"), card.number)) ||
        (line.Has("id") && !ReadInt(line.Option("id"), card.id)) ||
        (line.Has("function") && !ReadInt(line.Option("function"), card.function)) ||
        (line.Has("ports") && !ReadInt(line.Option("ports"), card.portCount)) ||
        (line.Has("model") && !ReadInt(line.Option("model"), card.model)) ||
        (line.Has("ready") && !ReadInt(line.Option("ready"), card.readyState)) ||
        (line.Has("fwword") && !ReadInt(line.Option("fwword"), card.versionSuffix)))
        return p.Fail("bad card option");
    // A card carries a handful of ports; a count far beyond any card is a
    // typing error, and building it would keep the emulator busy for seconds.
    if (card.portCount < 0 || card.portCount > kMaxCardPorts)
        return p.Fail("ports= must be 0 to " + std::to_string(kMaxCardPorts));
    // Given to every port of the card when the line has no timing=.
    Timing timing = Timing::Standard(1920, 1080, 60);
    if (line.Has("timing") && !ReadTiming(line.Option("timing"), timing))
        return p.Fail("bad timing (expected WxH@R)");
    // Cards of other types may state a port count, but no port entries are made for them.
    for (int i = 0; i < card.portCount; ++i) {
        if (card.type == kCardInput) {
            InputPort input;
            input.port = static_cast<uint32_t>(p.state.inputs.size() + 1);
            input.cardSlot = card.slot;
            input.timing = timing;
            // Every port of the card is given the same options, so a bad one already fails on the
            // first port, before any port has been added to the state.
            if (!ApplyInputOptions(p, line, input))
                return false;
            p.state.inputs.push_back(input);
        } else if (card.type == kCardOutput) {
            OutputPort output;
            output.port = static_cast<uint32_t>(p.state.outputs.size() + 1);
            output.cardSlot = card.slot;
            output.timing = timing;
            // An output takes only its slot and timing from the card line. Its read-out options
            // need an "output" line, and function= on the card line belongs to the card itself.
            p.state.outputs.push_back(output);
        }
    }
    p.state.chassis.cards.push_back(card);
    return true;
}

// Changes the port in place, so the line has to follow the card that creates the port. In
// "wall2x2", "input 8" is the fourth port of the card in slot 3.
bool ChangeInput(Parser& p, const Line& line)
{
    int port = 0;
    if (!NeedArgs(p, line, 1) || !ReadInt(line.args[0], port))
        return p.Fail("expected an input number");
    InputPort* input = p.state.FindInput(static_cast<uint32_t>(port));
    if (!input)
        return p.Fail("no input " + line.args[0]);
    return ApplyInputOptions(p, line, *input);
}

// Like ChangeInput this works on an existing port, and the timing is changed before the other
// options are looked at.
bool ChangeOutput(Parser& p, const Line& line)
{
    int port = 0;
    if (!NeedArgs(p, line, 1) || !ReadInt(line.args[0], port))
        return p.Fail("expected an output number");
    OutputPort* output = p.state.FindOutput(static_cast<uint32_t>(port));
    if (!output)
        return p.Fail("no output " + line.args[0]);
    if (line.Has("timing") && !ReadTiming(line.Option("timing"), output->timing))
        return p.Fail("bad timing (expected WxH@R)");
    return ApplyOutputReadoutOptions(p, line, *output);
}

// Replaces the whole wall, and reads and checks everything first so that a bad line leaves the
// previous wall intact.
bool SetUpWall(Parser& p, const Line& line)
{
    int index = 0, rows = 0, columns = 0, width = 0, height = 0;
    if (!NeedArgs(p, line, 2) || !ReadWallLetter(line.args[0], index))
        return p.Fail("expected a wall letter A to F");
    if (!ReadGrid(line.args[1], rows, columns) || !ReadGrid(line.Option("screen", "1920x1080"), width, height))
        return p.Fail("expected rows x columns and screen=WxH");
    // ReadGrid lets zero through, so the lower bound is checked here along with the upper one.
    if (rows < 1 || columns < 1 || rows > kMaxWallSide || columns > kMaxWallSide)
        return p.Fail("a wall has 1 to " + std::to_string(kMaxWallSide) + " rows and columns");
    std::vector<int> outputs = ReadList(line.Option("outputs"), ',');
    std::vector<int> gap = ReadList(line.Option("gap", "0,0"), ',');
    int refresh = 60, subtitles = 0;
    if (gap.size() != 2 || !ReadInt(line.Option("refresh", "60"), refresh) ||
        !ReadInt(line.Option("subtitles", "0"), subtitles))
        return p.Fail("bad gap=h,v, refresh= or subtitles=");
    Wall& wall = p.state.walls[static_cast<size_t>(index)];
    // Clears the wall, its windows included. Window lines therefore have to come after the wall
    // line; scenes already stored are kept apart and stay.
    wall = Wall{};
    wall.rows = rows;
    wall.columns = columns;
    wall.layout.enabled = 1;
    wall.layout.timing = Timing::Standard(width, height, refresh);
    wall.layout.hGap = gap[0];
    wall.layout.vGap = gap[1];
    // Derived from the grid, two for each column and two for each row: a 1 x 2 wall gets 4 and 2.
    wall.layout.alignLines1 = 2 * columns;
    wall.layout.alignLines2 = 2 * rows;
    wall.subtitleLayers = subtitles;
    // Screens are numbered from 1, row by row from the top left, and placed edge to edge without
    // the gap. Screen 3 of a 2 x 2 wall of 1920 x 1080 has r = 1, c = 0 and covers left 0, top
    // 1080, right 1920, bottom 2160.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Screen screen;
            screen.number = r * columns + c + 1;
            size_t i = static_cast<size_t>(screen.number - 1);
            // Outputs go to screens in list order. When the list is shorter than the wall, the
            // remaining screens get 0; extra entries are ignored.
            screen.outputPort = i < outputs.size() ? static_cast<uint32_t>(outputs[i]) : 0;
            screen.left = c * width;
            screen.top = r * height;
            // Right and bottom lie one past the last pixel, unlike the window rects of the
            // presets, which end on it (1919, not 1920).
            screen.right = screen.left + width;
            screen.bottom = screen.top + height;
            wall.screens.push_back(screen);
        }
    }
    return true;
}

// Appends to the wall's list, so windows keep the order of their lines. Nothing is added unless
// the whole line could be read.
bool AddWindow(Parser& p, const Line& line)
{
    int index = 0;
    if (!NeedArgs(p, line, 1) || !ReadWallLetter(line.args[0], index))
        return p.Fail("expected a wall letter A to F");
    Window window;
    std::vector<int> rect = ReadList(line.Option("rect"), ',');
    // A missing rect= gives an empty list and fails the same test as one with the wrong number of
    // edges.
    if (!ReadInt(line.Option("id"), window.id) || rect.size() != 4)
        return p.Fail("window needs id=N and rect=l,t,r,b");
    // Sources are read by ParsePortValue, as the input of a route is, and not by ReadInt. Without
    // source= the text "0" is used.
    window.source = ParsePortValue(line.Option("source", "0"));
    if (line.Has("layer") && !ReadInt(line.Option("layer"), window.layer))
        return p.Fail("bad layer");
    window.left = rect[0];
    window.top = rect[1];
    window.right = rect[2];
    window.bottom = rect[3];
    p.state.walls[static_cast<size_t>(index)].windows.push_back(window);
    return true;
}

bool AddCamera(Parser& p, const Line& line)
{
    if (!NeedArgs(p, line, 1))
        return false;
    NetworkCamera camera;
    camera.address = line.args[0];
    // Without streams= the text is empty, the loop does not run and the camera has no streams. The
    // comma separates, so a stream's own text cannot contain one.
    std::istringstream streams(line.Option("streams"));
    for (std::string stream; std::getline(streams, stream, ',');)
        camera.streams.push_back(stream);
    p.state.cameras.push_back(camera);
    return true;
}

bool Route(Parser& p, const Line& line)
{
    int output = 0;
    if (!NeedArgs(p, line, 2) || !ReadInt(line.args[0], output))
        return p.Fail("expected output and input");
    // One input per output: a second route for the same output replaces the first.
    p.state.routing[static_cast<uint32_t>(output)] = ParsePortValue(line.args[1]);
    return true;
}

// "scene A 3 [name=Text]": the wall's windows as they stand become stored
// scene 3 of wall A; "scene N 3": the routing becomes matrix scene 3.
bool StoreScene(Parser& p, const Line& line)
{
    // Takes a snapshot, so the place of the line decides what is stored: window or route lines
    // further down do not change the scene. Storing under the same wall and number again replaces
    // the earlier scene.
    int wall = 0, number = 0;
    if (!NeedArgs(p, line, 2) || !ReadInt(line.args[1], number) || number < 0 || number > 128)
        return p.Fail("expected a wall letter (or N) and a scene number 0 to 128");
    Scene scene;
    scene.name = line.Option("name");
    if (line.args[0] == "N") {
        for (const auto& [output, input] : p.state.routing)
            scene.routes.emplace_back(output, input);
        // Walls use the keys 0 to 5, so scenes of the routing cannot collide with those of a wall.
        p.state.scenes[{20, number}] = scene;
        return true;
    }
    if (!ReadWallLetter(line.args[0], wall))
        return p.Fail("expected a wall letter A to F or N");
    scene.windows = p.state.walls[static_cast<size_t>(wall)].windows;
    p.state.scenes[{wall, number}] = scene;
    return true;
}

bool FeatureFlag(Parser& p, const Line& line)
{
    int code = 0, value = 0;
    if (!NeedArgs(p, line, 2) || !ReadInt(line.args[0], code) || !ReadInt(line.args[1], value))
        return p.Fail("expected feature code and value");
    // With at= the value is filed under that text, exactly as written, and the device-wide table
    // is not touched. In both tables a repeated code overwrites the earlier value.
    if (line.Has("at"))
        p.state.portFeatures[line.Option("at")][code] = value;
    else
        p.state.features[code] = value;
    return true;
}

// The table is built on the first call and then shared. Words are matched exactly, including case,
// and a new directive needs only its function and an entry here.
const std::map<std::string, Directive>& Directives()
{
    static const std::map<std::string, Directive> table = {
        {"model", Model},     {"function", Function},  {"code", Code},
        {"status", Status},   {"card-id", CardId},     {"greeting", Greeting},
        {"udp", Udp},         {"network", Network},    {"chassis", ChassisGrid},
        {"card", AddCard},    {"input", ChangeInput},  {"output", ChangeOutput},
        {"wall", SetUpWall},  {"window", AddWindow},   {"route", Route},
        {"feature", FeatureFlag}, {"camera", AddCamera},  {"scene", StoreScene},
    };
    return table;
}

} // namespace

// Applies the text line by line to the state it is given and stops at the first bad line. Changes
// made up to that point stay, and nothing is reset at the start, so a text can also add to a
// device described earlier.
bool DescribeDevice(std::string_view text, DeviceState& state, std::string* error)
{
    Parser parser{state, {}};
    std::istringstream in{std::string(text)};
    std::string raw;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // text.
    for (int number = 1; std::getline(in, raw); ++number) {
        // getline removes only the line feed; a carriage return left at the end would become part
        // of the last value.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // A # starts a comment anywhere in the line, even inside a value. Without one, find
        // returns npos and substr keeps everything.
        std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::string directive;
        if (!(words >> directive))
            continue;
        Line line;
        // The directive is the first word, so its first occurrence in the line is the word itself.
        size_t restAt = content.find(directive) + directive.size();
        // When nothing follows the directive the search gives npos, and substr would throw on that
        // as a start position. The size of the text is a valid start and yields an empty rest.
        line.rest = content.substr(content.find_first_not_of(" \t", restAt) == std::string::npos
                                       ? content.size()
                                       : content.find_first_not_of(" \t", restAt));
        while (!line.rest.empty() && (line.rest.back() == ' ' || line.rest.back() == '\t'))
            line.rest.pop_back();
        // Goes on in the same stream, just after the directive. Whitespace separates words, so an
        // option value cannot contain spaces; only rest keeps them.
        for (std::string word; words >> word;) {
            size_t equals = word.find('=');
            if (equals == std::string::npos)
                line.args.push_back(word);
            else
                line.options[word.substr(0, equals)] = word.substr(equals + 1);
        }
        auto it = Directives().find(directive);
        bool ok = it == Directives().end() ? parser.Fail("unknown directive \"" + directive + "\"")
                                           : it->second(parser, line);
        if (!ok) {
            // The caller may pass no string for the error and then gets just the result.
            if (error)
                *error = "line " + std::to_string(number) + ": " + parser.error;
            return false;
        }
    }
    return true;
}

// An unknown name gives empty text, which PresetDevice takes as "no such preset"; a preset
// therefore must not be empty.
std::string PresetText(std::string_view name)
{
    for (const Preset& preset : kPresets)
        if (name == preset.name)
            return preset.text;
    return {};
}

// An unknown name returns before the state is touched.
bool PresetDevice(std::string_view name, DeviceState& state)
{
    std::string text = PresetText(name);
    if (text.empty())
        return false;
    // Directives add cards, ports and windows to what is there, so without starting afresh a
    // second preset would fail on slots taken by the first.
    state = DeviceState{};
    return DescribeDevice(text, state);
}

// The names come in table order, and each of them is accepted by PresetText and PresetDevice.
std::vector<std::string> PresetNames()
{
    std::vector<std::string> names;
    for (const Preset& preset : kPresets)
        names.emplace_back(preset.name);
    return names;
}

} // namespace emulator
