// CommandTable.h: the emulated processor's command words — a table from the
// four-letter word to the handler that reads the request, changes the device
// state and builds the reply. No Windows header.
//
// How to add a command word
// -------------------------
// 1. Write the handler in the group file it belongs to (EmulatorLinkCommands.cpp for
//    identity, link settings, probes and per-port basics; EmulatorTextLayerCommands.cpp
//    for the words of the text command layer; EmulatorDeviceCommands.cpp,
//    EmulatorSceneCommands.cpp, EmulatorWallCommands.cpp, EmulatorPortCommands.cpp and
//    EmulatorOverlayCommands.cpp for the device link's command set;
//    EmulatorDeviceModelCommands.cpp for the card inventory and port read-out; start
//    a new file for a new family). Each word has one home: a second handler
//    for a word is not taken and shows in CommandTable::Duplicates():
//
//        // "GTMP": temperature of a card, in tenths of a degree.
//        std::string GetTemperature(CommandContext& c)
//        {
//            Card* card = c.AddressedCard();
//            if (!card)
//                return c.Error(kErrorNoSuchTarget);
//            return c.Numbers({0, card->temperature});
//        }
//
//    The request is in c.request (address, word, fields, data block) with
//    helpers c.Int(i), c.Port(i), c.Text(i); the state in c.state. Reply with
//    c.Ok(), c.NotSupported(), c.Error(code), c.Status("NOLK"), c.Numbers({..})
//    or c.Values({..}): each echoes the request's address in front of the word,
//    as the processor does. Refuse before changing anything.
// 2. Add one row {"GTMP", GetTemperature} to that file's table.
// 3. State the handler needs goes into DeviceState.h (with a sensible default
//    in the presets); a directive in DeviceDescription.cpp lets tests and
//    state files set it.
// 4. A new group file: add its table function to the list in CommandTable.cpp.
//
// Words the table does not know are answered "RTNS". Misbehaviour (no reply,
// split, delayed, truncated, foreign replies, dropped connections, RTER/RTNS)
// is scripted per word on the engine and never needs a handler change.
#pragma once

#include "tools/emulator/DeviceState.h"
#include "tools/emulator/FrameCodec.h"

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// One request being handled.
struct CommandContext {
    DeviceState& state;
    const RequestFrame& request;

    // Replies, with the request's address echoed in front of the word.
    std::string Ok() const { return Status("RTOK"); }
    std::string NotSupported() const { return Status("RTNS"); }
    std::string Error(int code) const;
    std::string Status(std::string_view statusWord) const;
    std::string Values(const std::vector<std::string>& fields) const;
    std::string Numbers(std::initializer_list<long long> values) const;
    std::string Numbers(const std::vector<long long>& values) const;

    // Parameters.
    size_t Count() const { return request.fields.size(); }
    const std::string& Text(size_t i) const;       // empty when missing
    long long Int(size_t i, long long fallback = 0) const;
    uint32_t Port(size_t i) const;                 // "n" or "n.m"
    // The rest of the parameters from field i on, joined again with commas
    // (a text parameter that may contain commas).
    std::string TextFrom(size_t i) const;

    // The target of the address.
    char Letter() const { return request.address.letter; }
    InputPort* AddressedInput() const;             // "nX" / "n.mX"
    // The input a read of a port record is answered from: the addressed
    // input, or for a part ("3.2X") or sub-part ("3.21X") its physical port.
    InputPort* PhysicalInput() const;
    OutputPort* AddressedOutput() const;           // "nY"
    Card* AddressedCard() const;                   // by letter: P Q R T G, X and Y via their port
    // The address text under which per-port features and clock-data targets
    // are kept ("-1" for no address).
    std::string AddressKey() const;
};

using CommandHandler = std::string (*)(CommandContext&);

struct CommandEntry {
    const char* word;
    CommandHandler handler;
};

class CommandTable {
public:
    // Every group of words the processor knows.
    static const CommandTable& Standard();

    void Add(std::span<const CommandEntry> entries);
    // Null for a word the table does not know.
    CommandHandler Find(std::string_view word) const;
    std::vector<std::string> Words() const;
    // Words that two groups both tried to add (the first handler stays):
    // each word must have exactly one home.
    std::vector<std::string> Duplicates() const { return m_duplicates; }

private:
    std::map<std::string, CommandHandler, std::less<>> m_handlers;
    std::vector<std::string> m_duplicates;
};

// The groups, each defined in its own file.
std::span<const CommandEntry> LinkCommands();       // EmulatorLinkCommands.cpp
std::span<const CommandEntry> TextLayerCommands();  // EmulatorTextLayerCommands.cpp
std::span<const CommandEntry> DeviceModelCommands();  // EmulatorDeviceModelCommands.cpp
std::span<const CommandEntry> DeviceCommands();     // EmulatorDeviceCommands.cpp
std::span<const CommandEntry> SceneCommands();      // EmulatorSceneCommands.cpp
std::span<const CommandEntry> WallCommands();       // EmulatorWallCommands.cpp
std::span<const CommandEntry> PortCommands();       // EmulatorPortCommands.cpp
std::span<const CommandEntry> OverlayCommands();    // EmulatorOverlayCommands.cpp

} // namespace emulator
