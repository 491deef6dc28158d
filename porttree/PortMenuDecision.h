// PortMenuDecision.h: which entries the input and output port menus of the
// port trees offer, decided from the values read from the processor and
// the port model when the menu opens. A pure function of those values, so
// the rules are tested as tables; the window code reads the values, builds
// the menu from the decision and dispatches the chosen command.
// No Windows header.
#pragma once

#include "device/CardModels.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace porttree {

// Command ids of the port menus.
enum PortMenuCommand : unsigned {
    kCmdSignalProperty = 32771,
    kCmdEdidUpdate = 32773,
    kCmdRename = 32774,
    kCmdRefreshSources = 32775,
    kCmdForceDvi = 32777,
    kCmdForceHdmi = 32778,
    kCmdForceVga = 32779,
    kCmdForceYpbpr = 32780,
    kCmdForceCvbs = 32781,
    kCmdForce4kHdmi = 32782,
    kCmdForce4kHdbaset = 32783,
    kCmdDeleteOutputMappings = 35145,
    kCmdAutoMode = 35154,
    kCmdForceInputMode = 35155,
    kCmdNonForcedInputMode = 35156,
    kCmdChannel1 = 35165,
    kCmdChannel2 = 35166,
    kCmdRtspAddress = 35171,
    kCmdOpenSecondSubport = 35177,
    kCmdCloseSecondSubport = 35178,
    kCmdChannel3 = 35189,
    kCmdVideoProperty = 35190,
    kCmdCameraList = 35193,
    kCmdColourParameters = 35196,
    kCmdVolume = 35198,
    kCmdOpenDoubleInput = 35205,
    kCmdCloseDoubleInput = 35206,
};

// Card ids ("RDID") of the stream (IP) input cards, and the kind of the
// whole of a port split in quarters.
inline constexpr int kStreamCardId1 = 28753;  // 0x7051
inline constexpr int kStreamCardId2 = 29137;  // 0x71D1
inline constexpr int kKindSplitWhole = 262144;  // 0x40000

struct PortMenuItem {
    unsigned id = 0;           // 0 for a submenu
    std::string textKey;       // key of language section "ZelTreeCtrl"; empty when fixedText is used
    std::wstring fixedText;    // a fixed (untranslated) text
    bool isDefault = false;    // the submenu's current setting (drawn bold)
    bool enabled = true;
    std::vector<PortMenuItem> items;  // the entries of a submenu
};

// What the input port menu is decided from. A read that failed is empty;
// the entries that test it are then left out (a default is then never
// marked, "EDID update" and the signal properties are not offered).
struct InputMenuValues {
    std::optional<int> modeCode;    // "GPM3"
    std::optional<int> signalCode;  // "RPM3"
    std::optional<int> cardType;    // "GCTP"
    int portKind = 0;               // the port record's kind
    int cardId = -1;                // "RDID"; -1 when the read failed
    int namingLevel = 3;            // 0 N, 1 N.M, 2 N.M.K, 3 outside the list
    bool feature848 = false;        // "GFNS" 848 at the port (asked for level 0 only)
    std::vector<uint32_t> subPortState;  // "GPTX" (asked for level 0 only)
    std::vector<uint32_t> channels;      // "GPTN" without its first value (card type 254 only)
    int backupValue2 = -1;          // second "RBKP" value
    int switchMode = -1;            // third "RBKP" value
};

std::vector<PortMenuItem> DecideInputPortMenu(const InputMenuValues& values,
                                              const std::map<int, CardModelName>& channelTable);

struct OutputMenuValues {
    int colourFlag = 0;        // the output's colour-settings flag
    bool feature832 = false;   // "GFNS" 832 at "%dY" of the output index
};

std::vector<PortMenuItem> DecideOutputPortMenu(const OutputMenuValues& values);

// The signal codes the forced-format commands write, and the one the port
// records afterwards (4K_HDBASET records HDBASET); 0 for another command.
bool ForcedFormatCode(unsigned command, int& written, int& recorded);
// The channel commands: the code written, the name prefix and the port type
// code of the port itself.
struct ChannelCommand {
    int code;
    const wchar_t* namePrefix;
    int typeCode;
};
bool ChannelCommandOf(unsigned command, ChannelCommand& channel);

} // namespace porttree
