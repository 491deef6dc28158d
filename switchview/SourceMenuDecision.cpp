// SourceMenuDecision.cpp: the entry rules of the switch page's source
// context menu (see SourceMenuDecision.h).
#include "switchview/SourceMenuDecision.h"

#include <algorithm>

namespace switchview {

namespace {

// Compared with the port kind as a whole value, not as a bit mask: a kind that has this bit and
// others set still gets a signal property entry.
constexpr int kKindSplitWhole = 0x40000;

// An empty optional equals no code, not even 0. After a failed mode read, the entry with code 0 is
// therefore not marked as the default.
bool Is(const std::optional<int>& value, int expected) { return value && *value == expected; }

bool IsComposite(int t) { return t == 0 || (t >= 32 && t <= 35); }

SourceMenuItem Entry(unsigned id, const char* section, const char* key)
{
    SourceMenuItem item;
    item.id = id;
    item.section = section;
    item.textKey = key;
    return item;
}

SourceMenuItem Choice(unsigned id, const char* key, const std::optional<int>& mode, int code)
{
    SourceMenuItem item = Entry(id, kSourceSection, key);
    item.isDefault = Is(mode, code);
    return item;
}

SourceMenuItem Submenu(const char* section, const char* key, std::vector<SourceMenuItem> items)
{
    // The id stays 0, which marks a submenu; the text key is what keeps IsSeparator from taking it
    // for a separator.
    SourceMenuItem item;
    item.section = section;
    item.textKey = key;
    item.items = std::move(items);
    return item;
}

} // namespace

// Entries are appended in display order. The values read as optionals go through Is, so a failed
// card type read drops the entries that depend on it, while the switching entries, the separator
// and rename are always there.
std::vector<SourceMenuItem> DecideSourceMenu(const SourceMenuValues& v,
                                             const std::map<int, CardModelName>& channelTable)
{
    std::vector<SourceMenuItem> menu{Entry(kCmdSwitchToAll, kSourceSection, "strMenu1"),
                                     Entry(kCmdSwitchOffAll, kSourceSection, "strMenu2")};
    const std::optional<int>& m = v.modeCode;
    if (Is(v.cardType, 128))
        menu.push_back(Submenu(kSourceSection, "strMenu3",
                               {Choice(kCmdForceDvi, "strMenu4", m, 8), Choice(kCmdForceHdmi, "strMenu5", m, 6),
                                Choice(kCmdForceVga, "strMenu6", m, 2), Choice(kCmdForceYpbpr, "strMenu7", m, 1),
                                Choice(kCmdForceCvbs, "strMenu8", m, 0)}));
    if (Is(v.cardType, 23))
        menu.push_back(Submenu(kSourceSection, "strMenu3",
                               {Choice(kCmdForce4kHdmi, "strMenu9", m, 22),
                                Choice(kCmdForce4kHdbaset, "strMenu10", m, 23)}));
    if (Is(v.cardType, 254) && (v.namingLevel == 0 || v.namingLevel == 1)) {
        std::vector<SourceMenuItem> channels;
        // The limit applies to the codes looked at, not to the entries made. With ten codes of
        // which the third is not in the table, codes one to eight are tried and seven entries
        // result.
        const size_t count = std::min<size_t>(v.channels.size(), 8);
        for (size_t i = 0; i < count; ++i) {
            const int code = static_cast<int>(v.channels[i]);
            auto row = channelTable.find(code);
            if (row == channelTable.end())
                continue;
            SourceMenuItem item;
            item.id = static_cast<unsigned>(row->second.commandId);
            item.fixedText = row->second.name;
            item.isDefault = Is(v.channelMode, code);
            channels.push_back(item);
        }
        menu.push_back(Submenu(kTreeSection, "strMenu11", std::move(channels)));
    }
    // Exactly two values are needed, but only the first decides: 1 offers closing, any other value
    // opening.
    if (v.namingLevel == 0 && v.feature848 && v.subPortState.size() == 2)
        menu.push_back(v.subPortState[0] == 1 ? Entry(kCmdCloseDoubleInput, kTreeSection, "strCloseDoubleInput")
                                              : Entry(kCmdOpenDoubleInput, kTreeSection, "strOpenDoubleInput"));
    const int t = v.signalType;
    // Signal types 3 and 255 match no branch and get no property entry.
    if (v.portKind != kKindSplitWhole) {
        if (t == 2)
            menu.push_back(Entry(kCmdSignalProperty, kSourceSection, "strMenu11"));
        else if (IsComposite(t))
            menu.push_back(Entry(kCmdSignalProperty, kSourceSection, "strMenu12"));
        else if (t == 1)
            menu.push_back(Entry(kCmdSignalProperty, kSourceSection, "strMenu13"));
    }
    const int q = v.portTypeCode;
    // Type 255 is decided by the port type code: code 2 gets the entry, code 10 does not. For the
    // other types that code is ignored, so type 2 always gets it.
    if ((t != 3 && !IsComposite(t) && t != 255) ||
        (t == 255 && q != 0 && q != 1 && q != 3 && q != 10 && q != 160))
        menu.push_back(Entry(kCmdEdidUpdate, kSourceSection, "strMenu14"));
    if (v.namingLevel == 1 && Is(v.cardType, 10))
        menu.push_back(v.portKind == 0 ? Entry(kCmdOpenSecondSubport, kTreeSection, "strMenu24")
                                       : Entry(kCmdCloseSecondSubport, kTreeSection, "strMenu25"));
    // A default item has id 0 and no text, which is what IsSeparator tests for.
    menu.push_back(SourceMenuItem{});
    menu.push_back(Entry(kCmdRename, kSourceSection, "strMenu15"));
    return menu;
}

bool ForcedModeCode(unsigned command, int& code)
{
    // These codes must match those DecideSourceMenu passes to Choice; otherwise the mode written
    // for an entry would not be the one that marks it as default.
    static const struct {
        unsigned command;
        int code;
    } kCodes[] = {{kCmdForceDvi, 8},   {kCmdForceHdmi, 6},    {kCmdForceVga, 2},        {kCmdForceYpbpr, 1},
                  {kCmdForceCvbs, 0},  {kCmdForce4kHdmi, 22}, {kCmdForce4kHdbaset, 23}};
    for (const auto& row : kCodes)
        if (row.command == command) {
            code = row.code;
            return true;
        }
    // The caller's code is left unchanged here, so it may be used only after a true result.
    return false;
}

} // namespace switchview
