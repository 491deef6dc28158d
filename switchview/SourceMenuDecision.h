// SourceMenuDecision.h: which entries the switch page's source context menu
// offers for one matrix input, decided from the values read from the
// processor when the menu opens and from the input's record. A pure
// function, tested as a table; the source strip reads the values, builds
// the menu from the decision and carries the chosen command out.
// No Windows header.
#pragma once

#include "device/CardModels.h"
#include "porttree/PortMenuDecision.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace switchview {

// Command ids of the menu: the forced modes, channels, EDID, rename and
// sub-port entries carry the port trees' own ids; only the two switching
// entries are the strip's.
using porttree::kCmdCloseDoubleInput;
using porttree::kCmdCloseSecondSubport;
using porttree::kCmdEdidUpdate;
using porttree::kCmdForce4kHdbaset;
using porttree::kCmdForce4kHdmi;
using porttree::kCmdForceCvbs;
using porttree::kCmdForceDvi;
using porttree::kCmdForceHdmi;
using porttree::kCmdForceVga;
using porttree::kCmdForceYpbpr;
using porttree::kCmdOpenDoubleInput;
using porttree::kCmdOpenSecondSubport;
using porttree::kCmdRename;
using porttree::kCmdSignalProperty;

enum SourceMenuCommand : unsigned {
    kCmdSwitchToAll = 488,
    kCmdSwitchOffAll = 489,
};

// The language sections of the menu's texts.
inline constexpr const char* kSourceSection = "SwitchSourceBar";
inline constexpr const char* kTreeSection = "ZelTreeCtrl";

struct SourceMenuItem {
    unsigned id = 0;             // 0: a submenu, or a separator when it has no text
    const char* section = "";    // language section of textKey
    std::string textKey;         // empty when fixedText is used
    std::wstring fixedText;
    bool isDefault = false;      // the submenu's current setting (drawn bold)
    bool enabled = true;
    std::vector<SourceMenuItem> items;

    bool IsSeparator() const { return id == 0 && textKey.empty() && fixedText.empty(); }
};

// What the menu is decided from. A read that failed is empty.
struct SourceMenuValues {
    std::optional<int> modeCode;      // m: "GPM3"
    std::optional<int> cardType;      // c: "GCTP"
    int signalType = 255;             // t of the input under the mouse
    int portKind = 0;                 // k of the same input
    int namingLevel = 3;              // l
    int portTypeCode = 0;             // q
    // Entry 5 (card type 254, level 0 or 1): the second "GPM3" and the
    // "GPTN" channel codes after the first value.
    std::optional<int> channelMode;
    std::vector<uint32_t> channels;
    // Entry 6 (level 0): feature 848 and the "GPTX" values.
    bool feature848 = false;
    std::vector<uint32_t> subPortState;
};

std::vector<SourceMenuItem> DecideSourceMenu(const SourceMenuValues& values,
                                             const std::map<int, CardModelName>& channelTable);

// The mode a forced-mode entry writes with "WPM3" (and the input records);
// false for another command.
bool ForcedModeCode(unsigned command, int& code);

} // namespace switchview
