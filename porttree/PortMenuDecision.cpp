// PortMenuDecision.cpp: the entry rules of the input and output port menus.
#include "porttree/PortMenuDecision.h"

#include <algorithm>

namespace porttree {

namespace {

// Builds the port menus as plain item lists from values read beforehand, and keeps no state
// between calls. Each test in the two Decide functions appends its own entries, so the order of
// the tests is the order on screen and several groups can appear together. Small helpers make a
// command, a markable choice or a submenu. Once a command is chosen, the two lookups at the end
// turn its id into the codes that go with it.
PortMenuItem Entry(unsigned id, const char* key)
{
    PortMenuItem item;
    item.id = id;
    item.textKey = key;
    return item;
}

// An empty current value marks nothing, even where the choice's value is 0; with a current value
// of 6, only the choice built with 6 is marked.
PortMenuItem Choice(unsigned id, const char* key, const std::optional<int>& current, int value)
{
    PortMenuItem item = Entry(id, key);
    item.isDefault = current && *current == value;
    return item;
}

PortMenuItem Submenu(const char* key, std::vector<PortMenuItem> items)
{
    PortMenuItem item;
    item.textKey = key;
    item.items = std::move(items);
    return item;
}

bool Is(const std::optional<int>& value, int expected) { return value && *value == expected; }

// Code 0 and the range 32 to 35 count alike: 33 passes, 31 and 36 do not.
bool IsComposite(int code) { return code == 0 || (code >= 32 && code <= 35); }

bool IsStreamCard(int cardId) { return cardId == kStreamCardId1 || cardId == kStreamCardId2; }

} // namespace

std::vector<PortMenuItem> DecideInputPortMenu(const InputMenuValues& v,
                                              const std::map<int, CardModelName>& channelTable)
{
    std::vector<PortMenuItem> menu;
    menu.push_back(Entry(kCmdRefreshSources, "strMenu1"));
    menu.push_back(Entry(kCmdRename, "strMenu2"));

    // The values given to the choices below must equal the written codes in ForcedFormatCode and
    // ChannelCommandOf, or the mark would not match the format that was set.
    const std::optional<int>& mode = v.modeCode;
    if (Is(v.cardType, 128))
        menu.push_back(Submenu("strMenu3", {Choice(kCmdForceDvi, "strMenu4", mode, 8),
                                            Choice(kCmdForceHdmi, "strMenu5", mode, 6),
                                            Choice(kCmdForceVga, "strMenu6", mode, 2),
                                            Choice(kCmdForceYpbpr, "strMenu7", mode, 1),
                                            Choice(kCmdForceCvbs, "strMenu8", mode, 0)}));
    if (Is(v.cardType, 23))
        menu.push_back(Submenu("strMenu3", {Choice(kCmdForce4kHdmi, "strMenu9", mode, 22),
                                            Choice(kCmdForce4kHdbaset, "strMenu10", mode, 23)}));
    if (Is(v.cardType, 38) && v.namingLevel == 0)
        menu.push_back(Submenu("strMenu11", {Choice(kCmdChannel1, "strMenu12", mode, 25),
                                             Choice(kCmdChannel2, "strMenu13", mode, 38),
                                             Choice(kCmdChannel3, "strMenu13.1", mode, 26)}));
    if (Is(v.cardType, 254)) {
        std::vector<PortMenuItem> channels;
        // The limit applies before the table lookup, so an unknown code still uses up a place: ten
        // codes with two unknown among the first eight give six entries.
        size_t count = std::min<size_t>(v.channels.size(), 8);
        for (size_t i = 0; i < count; ++i) {
            int code = static_cast<int>(v.channels[i]);
            auto row = channelTable.find(code);
            if (row == channelTable.end())
                continue;
            PortMenuItem item;
            item.id = static_cast<unsigned>(row->second.commandId);
            item.fixedText = row->second.name;
            item.isDefault = Is(mode, code);
            channels.push_back(item);
        }
        menu.push_back(Submenu("strMenu11", std::move(channels)));
    }
    // The size test comes before the read of element 0, so an empty or short answer adds no entry.
    // A first value of 1 offers closing, any other value opening.
    if (v.namingLevel == 0 && v.feature848 && v.subPortState.size() == 2)
        menu.push_back(v.subPortState[0] == 1 ? Entry(kCmdCloseDoubleInput, "strCloseDoubleInput")
                                              : Entry(kCmdOpenDoubleInput, "strOpenDoubleInput"));
    if (IsStreamCard(v.cardId) && v.portKind != kKindSplitWhole) {
        menu.push_back(Entry(kCmdRtspAddress, "strMenu23"));
        PortMenuItem cameras = Entry(kCmdCameraList, "");
        cameras.fixedText = L"网络摄像头列表";
        menu.push_back(cameras);
    }
    if (v.namingLevel == 1 && Is(v.cardType, 10))
        menu.push_back(v.portKind == 0 ? Entry(kCmdOpenSecondSubport, "strMenu24")
                                       : Entry(kCmdCloseSecondSubport, "strMenu25"));
    if (v.backupValue2 == 2) {
        // Wrapped only to suit Choice: a failed read arrives as -1, not as empty, and matches none
        // of 0, 1 and 2, so no mode is marked.
        std::optional<int> switchMode = v.switchMode;
        menu.push_back(Submenu("strMenu14", {Choice(kCmdAutoMode, "strMenu15", switchMode, 0),
                                             Choice(kCmdForceInputMode, "strMenu16", switchMode, 1),
                                             Choice(kCmdNonForcedInputMode, "strMenu17", switchMode, 2)}));
    }
    // One command under three texts, picked by the signal code; a code outside these groups, such
    // as 3, adds nothing.
    if (v.signalCode && v.portKind != kKindSplitWhole) {
        int s = *v.signalCode;
        if (s == 2)
            menu.push_back(Entry(kCmdSignalProperty, "strMenu18"));
        else if (IsComposite(s))
            menu.push_back(Entry(kCmdSignalProperty, "strMenu19"));
        else if (s == 1)
            menu.push_back(Entry(kCmdSignalProperty, "strMenu20"));
    }
    // Tested apart from the block above, and without regard to the port kind. On a card that is
    // not a stream card, code 2 gets these two entries, while 33 (composite) and 3 do not.
    if (v.signalCode && *v.signalCode != 3 && !IsComposite(*v.signalCode) && !IsStreamCard(v.cardId)) {
        menu.push_back(Entry(kCmdEdidUpdate, "strMenu21"));
        menu.push_back(Entry(kCmdVideoProperty, "strMenu26"));
    }
    return menu;
}

std::vector<PortMenuItem> DecideOutputPortMenu(const OutputMenuValues& v)
{
    std::vector<PortMenuItem> menu{Entry(kCmdRename, "strMenu2"), Entry(kCmdDeleteOutputMappings, "strMenu22")};
    if (v.colourFlag != 0)
        menu.push_back(Entry(kCmdColourParameters, "strMenu27"));
    if (v.feature832) {
        PortMenuItem volume = Entry(kCmdVolume, "");
        volume.fixedText = L"音量调节";
        menu.push_back(volume);
    }
    return menu;
}

// For a command outside the table both outputs keep their old values, so the caller must test the
// result before using them.
bool ForcedFormatCode(unsigned command, int& written, int& recorded)
{
    static const struct {
        unsigned command;
        int written;
        int recorded;
    } kCodes[] = {{kCmdForceDvi, 8, 8},     {kCmdForceHdmi, 6, 6},      {kCmdForceVga, 2, 2},
                  {kCmdForceYpbpr, 1, 1},   {kCmdForceCvbs, 0, 0},      {kCmdForce4kHdmi, 22, 22},
                  {kCmdForce4kHdbaset, 23, 7}};
    for (const auto& row : kCodes)
        if (row.command == command) {
            written = row.written;
            recorded = row.recorded;
            return true;
        }
    return false;
}

// The ids are not consecutive (35165, 35166, 35189), so each is matched by name. An unknown
// command returns false and leaves the channel untouched.
bool ChannelCommandOf(unsigned command, ChannelCommand& channel)
{
    switch (command) {
    case kCmdChannel1: channel = {25, L"DP4K60", 9}; return true;
    case kCmdChannel2: channel = {38, L"HDMI4K60", 22}; return true;
    case kCmdChannel3: channel = {26, L"NVIDIA DP4K60", 22}; return true;
    default: return false;
    }
}

} // namespace porttree
