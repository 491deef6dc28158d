// DeviceState.h: what the emulated processor knows about itself — identity,
// network settings, chassis and cards, input and output ports with their
// timings, six walls with screens and windows, scenes, routing, feature
// flags and the smaller per-port settings the commands read and change.
// Plain data, no Windows header; DeviceDescription.h builds it from text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emulator {

// Error codes the emulated processor puts after "RTER".
enum DeviceError {
    kErrorNoSuchTarget = 1,  // the address names no port, card, wall or screen
    kErrorBadParameter = 2,  // a parameter is missing or out of range
    kErrorOutsideActiveArea = 3,  // a window would leave the wall's active area
    kErrorCardOverloaded = 4,     // an output card would show too many window layers
};

// A video timing in the order the processor sends a full timing: refresh,
// h-total, h-active, h-front porch, h-sync, h-polarity, v-total, v-active,
// v-front porch, v-sync, v-polarity, pixel clock (in 10 kHz).
struct Timing {
    int refresh = 0;
    int hTotal = 0, hActive = 0, hFrontPorch = 0, hSync = 0, hPolarity = 0;
    int vTotal = 0, vActive = 0, vFrontPorch = 0, vSync = 0, vPolarity = 0;
    int pixelClock = 0;

    // A CEA/VESA-like timing for the common modes (1920x1080@60 has the
    // totals 2200 x 1125 and the clock 14850); other sizes get blanking of
    // about 12 % and the clock that matches the refresh.
    static Timing Standard(int width, int height, int refresh);
};

// Card types as the card inventory counts them.
enum CardType {
    kCardInput = 1,
    kCardOutput = 2,
    kCardSystem = 3,
    kCardAudio = 4,
    kCardPreview = 5,
    kCard3dSync = 6,
};

// A 3D-sync port (a 3D-sync card): "GSYS" reads the first four values,
// "GSYP" the other six, which "SSYM", "SSYD", "SSYV", "SSYW", "SSYG" set.
struct Sync3dPort {
    int version = 0x10, inputSignal = 1, highTime = 833, lowTime = 833;  // times in 10 us
    int inputSource = 0, outputMode = 0, outputDelay = 0, outputInverted = 0, pulseWidth = 0, syncEdge = 0;
};

struct Card {
    int slot = 0;        // 1-based slot of the chassis
    int type = 0;        // CardType
    int number = 0;      // 1-based number among the cards of its type
    int id = 0;          // card identifier ("RDID"), e.g. 28753 for an IP input card
    int function = 0;    // device function word of the card ("RDFN" at its address)
    int portCount = 0;   // ports it adds (input and output cards)
    // Card health and versions ("GVER", "GFWD", "GRDY", "GRUN", "GTMP", "GYNC").
    int fpgaVersion = 0x0105, firmwareVersion = 0x0203, versionSuffix = 0;
    int firmwareDate1 = 2023, firmwareDate2 = 612;
    int readyState = 1, runState = 1;
    int temperature = 415;   // tenths of a degree
    int synchronous = 1;
    // Network settings of an IP input or preview card ("RNET"/"WNET" at P or R).
    std::array<int, 18> network{0x00, 0x1C, 0x2A, 0x31, 0x41, 0x51, 192, 168, 1, 110,
                                255, 255, 255, 0, 192, 168, 1, 1};
    // Preview (record) cards: tables by kind ("GMNT"/"SMNT", values 2 to 4),
    // the port pair ("GMNP"/"SMNP"), the mode ("SMNM").
    std::map<int, std::array<int, 3>> monitorTables;
    std::array<int, 2> monitorPort{};
    std::array<int, 3> monitorMode{};
    // "GMNI" answers of preview cards by cell number: port, kind, cells.
    std::map<int, std::vector<int>> monitorCells;
    Sync3dPort sync3d;   // 3D-sync cards
    int model = 0;       // the card's model code ("RSMG" value 4)
};

struct Chassis {
    int rows = 0, columns = 0;  // the slot grid
    std::vector<Card> cards;
    // "GBMG": the chassis code (bits 8-23 of value 1), slot numbering order
    // and orientation (values 4 and 5).
    int code = 0, numbering = 0, orientation = 0;
};

struct ColourSettings {
    bool enabled = false;                // "RCMS" / "WCMS"
    std::map<int, int> saturation;       // by colour index ("RSTN" / "WSTN")
    std::map<int, int> hue;              // ("RHUE" / "WHUE")
    std::map<int, int> temperature;      // ("RCTP" / "WCTP")
};

// A port's test pattern as last sent: the word ("TST0", "TST2") and its
// values; "COSD" closes the on-screen display, "YOSD" sets it.
struct PatternState {
    std::string word;
    std::vector<int> values;
    int osd = -1;            // -1: closed
};

// An input's logo ("SLGE", "SLGB", "SLGP", "SLGZ"; "GLGP" reads them with the
// size of the bitmap assembled from "WLGD" chunks, kept in DeviceState::logos;
// "SLGT" announces the box, content size and colour of the next bitmap,
// "SLGR" whether its background is transparent, 0, or not, -1).
struct LogoSettings {
    int enabled = 0, transparency = 0, x = 0, y = 0, width = 0, height = 0;
    int boxWidth = 0, boxHeight = 0, contentWidth = 0, contentHeight = 0, color = 0;
    int transparentBackground = -1;
};

struct InputPort {
    uint32_t port = 0;       // 1-based; a sub-port in bits 16 and up
    int cardSlot = 0;
    bool signal = true;      // a source is connected
    Timing timing;           // also "RINT" / "WINT" (a custom timing replaces it)
    // IP inputs: the stream address ("RIIP" / "WIIP"); a stream that needs a
    // login answers "NOPW", one that cannot be reached "NOLK".
    bool ipInput = false;
    std::string streamUrl;
    bool streamNeedsLogin = false;
    bool streamUnreachable = false;
    int outputMode3d = 0;                  // "RO3D" / "WO3D"
    std::vector<uint32_t> inputMode3d;     // "G3DM"
    // Settings the port dialogs write and read back.
    int colourSpace = 0;                                  // "RICS" / "WICS"
    std::array<int, 4> sampling{2200, 0, 0, 0};           // "RPM1" / "WPM1" (and "ATO1" resets them)
    std::array<int, 4> defaultSampling{2200, 0, 0, 0};    // "RST1"
    int brightness = 50, contrast = 50;                   // "RPM2" / "WPM2"
    int defaultBrightness = 50, defaultContrast = 50;     // "RST2"
    int phase = 0;                                        // "RPHS" / "WPHS"
    std::array<int, 4> cut{};                             // "RCUT" / "WCUT": x, y, width, height
    int portMode = 0;                                     // "GPMD" / "SPMD"
    int forcedMode = 255;                                 // "RPM3" / "WPM3"; 255: none forced
    int signalMode = 0;                                   // "GPM3": the detected mode (a 4K input's interface)
    int volume = 50;                                      // "RADV" / "WADV"
    std::array<int, 4> switchMode{};                      // "WBKP": three settings, then the mode; "RBKP"
    std::vector<int> edid;                                // "WEDI" bytes
    PatternState pattern;                                 // "TST0", "TST2", "COSD", "YOSD"
    LogoSettings logo;
    // The card status lists ("GCMG" 176 for the wall, 160 for the matrix):
    // 1 a port, 2 a port without cropping (wall) or a dual input (matrix),
    // a split code in bits 16 and up (0x20000 two parts, 0x2C0000 four of
    // four), 0 no port.
    uint32_t status = 1;
    uint32_t matrixStatus = 1;
    int cardType = 6;                                     // "GCTP" (6 HDMI)
    std::vector<uint32_t> portText{1, 0};                 // "GPTX" / "SPTX"
    // "GPTN": the first value, then the channel codes of a multi-channel card.
    std::vector<uint32_t> channels{0};
    // "GPMD" at a part ("3.2X" is part 2) where it differs from portMode;
    // kNoAnswer makes the part's query fail.
    std::map<int, int> partModes;
    static constexpr int kNoAnswer = -0x7FFFFFFF;
    // "GDRS": the port's run-state entries, each a list of numbers.
    std::vector<std::vector<uint32_t>> runStates;
};

struct OutputPort {
    uint32_t port = 0;
    int cardSlot = 0;
    Timing timing;           // "ROUT" / "WOUT"
    ColourSettings colour;
    Timing downstream = Timing::Standard(1920, 1080, 60);  // the attached display's EDID ("REDN")
    int resolutionCode = 0;  // "RRTN" / "WRTN" at the output
    int function = 0;        // "GOFN"
    int rates = 0;           // "GRTS"
    std::array<int, 4> background{};    // "SBGC"
    std::array<int, 4> windowColour{};  // "SWDC"
    PatternState pattern;
    uint32_t status = 1;        // "GCMG" lists: 1 an output, 2 a marked output, 0 none
    uint32_t matrixStatus = 1;
    int cardType = 6;           // "GCTP"
    int rotation = 0;           // "RRTN" value 2 at the output (degrees)
    int volume = 50;            // "RADV" / "WADV"
};

// A screen of a wall: the output that drives it and its rectangle in wall
// pixels (right and bottom exclusive here; "GOPS" and "SOPS" carry them
// inclusive).
struct Screen {
    int number = 0;            // 1-based within the wall
    uint32_t outputPort = 0;   // 0: none
    int left = 0, top = 0, right = 0, bottom = 0;
    int resolutionCode = 0;    // "RRTN" / "WRTN" with the screen id
};

// A window on a wall, as the window commands carry it: the rectangle's right
// and bottom are inclusive.
struct Window {
    int id = 0;
    uint32_t source = 0;       // input port value
    int layer = 0;             // 1 is the bottom; "MOVZ" changes it
    int left = 0, top = 0, right = 0, bottom = 0;
    int value = 0;             // the further value of "OPEN", "MOVE", "SIZE"
    std::array<int, 4> cut{};  // source cut ("WICT" / "RICT")
    std::array<int, 5> contents{};  // window contents ("SWCT" / "GWCT")
};

// The splice configuration of a wall ("RCN1"-"RCN6" / "WCN1"-"WCN6").
struct WallLayout {
    int enabled = 0;           // value 1 of "RCN": 1 once the wall is set up
    Timing timing;             // output timing of every screen
    int hGap = 0, vGap = 0;
    int alignLines1 = 0, alignLines2 = 0;  // vertical, horizontal aligning lines
    int mode = 0;
};

struct Wall {
    int rows = 0, columns = 0;  // 0 x 0: the wall is not set up
    std::vector<Screen> screens;
    std::vector<Window> windows;
    WallLayout layout;
    std::array<int, 4> activeArea{};   // "GACT" / "SACT": left, top, right, bottom (inclusive); zeros: none
    int onOff = 1;                     // "RRPE"
    int subtitleLayers = 0;            // "GTLN"
    int backgroundImage = 0;           // "GBGN"
};

// A stored scene. Wall scenes keep windows; matrix scenes (group 20) keep
// routes (output, input).
struct Scene {
    std::vector<Window> windows;
    std::vector<std::pair<uint32_t, uint32_t>> routes;
    std::string name;          // "RSCN" / "WSCN", bytes as sent
    int nameKind = 0;
};

// A network camera the processor pulls streams from ("OVNM", "OVIP",
// "OVRP", "OVTM", "OVMD", "OVPW").
struct NetworkCamera {
    std::string address;                 // "0": none
    std::vector<std::string> streams;
    std::array<int, 3> timing{1920, 1080, 25};
    std::array<int, 3> mode{0, 0, 0};
    std::string user, password;          // set by "OVPW"
};

// A subtitle layer of a wall ("1A" is layer 1 of wall A).
struct SubtitleLayer {
    int width = 0, height = 0;            // bitmap size ("STLT")
    std::vector<int> extra;               // further "STLT" values
    int fontWidth = 0, fontHeight = 0;    // "STLZ"
    int colour1 = 0, colour2 = 0;         // "STLC"
    std::string bitmap;                   // assembled from "WTLD" chunks
    int enabled = 0;                      // "STLE"
    std::array<int, 2> position{};        // "STLP"
    std::array<int, 2> move{};            // "STLM"
    int roll = 0;                         // "STLR"
    std::array<int, 2> background{};      // "STLB"
};

// The clock-data view of one address ("-1" for the processor itself).
struct HexTarget {
    std::map<std::string, int> stateByType;   // "GHXS": type -> state
    std::map<std::string, int> acceptByType;  // "CHEX": type -> 1 accepts, 0 refuses
};

struct DeviceState {
    static constexpr int kWallCount = 6;

    // Identity and health.
    int modelCode = 1408;                  // "RQZT"
    uint32_t functionCode = 0xBA000001u;   // "RDFN": model type in the top byte
    std::array<int, 4> deviceCode{1, 4, 0, 8};  // "RCOD"
    int status = 0;                        // "GSTA": 256 = over-temperature
    int temperatureAlarmsCleared = 0;      // "CTMP" count
    int cardId = 0x5A01;                   // "RDID" of the processor itself
    // Sent on every new TCP connection, before any request; the controller's
    // discovery looks for "RQZT1408" in it. "{model}" stands for the model
    // code. Empty: no greeting.
    std::string greeting = "<RQZT{model}>";

    // Link settings.
    bool udpSupported = true;              // "UDPS" answers 1, else "RTNS"
    bool udpMode = false;                  // set by "UDPS"
    // MAC 1-6, address 1-4, mask 1-4, gateway 1-4 ("RNET").
    std::array<int, 18> network{0x00, 0x1C, 0x2A, 0x30, 0x40, 0x50, 192, 168, 1, 100,
                                255, 255, 255, 0, 192, 168, 1, 1};
    // "WNET" values, taken over at the next restart.
    std::array<int, 18> networkAfterRestart{};
    bool networkChanged = false;

    Chassis chassis;
    std::vector<InputPort> inputs;
    std::vector<OutputPort> outputs;
    std::array<Wall, kWallCount> walls;
    std::map<std::pair<int, int>, Scene> scenes;  // (wall index, or 20 for the matrix; scene number)
    std::array<int, 4> wallSync{1, 0, 0, 0};      // "GYNC" / "SYNC" (fixed): first, mode, input, fourth
    std::map<int, int> blendMap;                  // "WGMP": output -> input
    int comRate = 7;                              // "GCOM" / "SCOM": baud-rate index
    std::array<int, 4> bypassPort{9600, 2, 1, 8}; // "GBYP" / "SBYP": baud, parity, stop bits, data bits
    std::vector<std::string> bypassData;          // "WBYP" texts, in order
    std::map<int, std::array<int, 4>> monitorRegions;  // "GMNR" / "SMNR": channel -> region
    std::vector<NetworkCamera> cameras;
    int resets = 0;                               // "RSTF" count
    std::map<uint32_t, uint32_t> routing;         // output port -> input port value (0: none)

    // Feature flags ("GFNS"): the processor-wide answer per feature code,
    // and per address text ("3X", "2Y") where a port differs.
    std::map<int, int> features;
    std::map<std::string, std::map<int, int>> portFeatures;

    std::map<std::string, SubtitleLayer> subtitles;                 // by "1A"
    std::map<std::string, int> subtitleSegmentCounts;               // "GTLQ" / "STLQ"
    std::map<std::string, std::vector<std::string>> subtitleSegmentLists;  // "GTLL" / "STLL"
    std::map<std::string, bool> subtitleGroups;                     // "GTLG" / "STLG"
    std::map<uint32_t, std::string> logos;                          // "WLGD": input -> bytes
    std::map<std::string, HexTarget> hexTargets;                    // by address ("-1": none)

    // Look-ups; null when there is no such port or card.
    InputPort* FindInput(uint32_t portValue);
    OutputPort* FindOutput(uint32_t port);
    Card* FindCard(int type, int number);
    Wall* FindWall(int index);
    // The "GFNS" answer for a feature at an address (empty: the processor).
    int Feature(const std::string& address, int code) const;
    // The greeting with the model code filled in.
    std::string GreetingText() const;
};

} // namespace emulator
