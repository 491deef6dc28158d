// CommandTable.cpp: the table of command words and the request and reply
// helpers the handlers share.
#include "tools/emulator/CommandTable.h"

namespace emulator {

std::string CommandContext::Error(int code) const
{
    return Values({"RTER", FormatNumber(code)});
}

std::string CommandContext::Status(std::string_view statusWord) const
{
    return Values({std::string(statusWord)});
}

// The other reply helpers all end here, so the echo of the address and the word is made in one
// place.
std::string CommandContext::Values(const std::vector<std::string>& fields) const
{
    return BuildReply(request.address.text, request.word, fields);
}

std::string CommandContext::Numbers(std::initializer_list<long long> values) const
{
    // Building a vector selects the other overload; passing the list on as it is would call this
    // function again without end.
    return Numbers(std::vector<long long>(values));
}

std::string CommandContext::Numbers(const std::vector<long long>& values) const
{
    std::vector<std::string> fields;
    fields.reserve(values.size());
    for (long long value : values)
        fields.push_back(FormatNumber(value));
    return Values(fields);
}

const std::string& CommandContext::Text(size_t i) const
{
    // Static, because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return i < request.fields.size() ? request.fields[i] : empty;
}

long long CommandContext::Int(size_t i, long long fallback) const
{
    // The fallback stands in for a missing field only. A field that is present but empty is still
    // parsed.
    return i < request.fields.size() ? ParseLeadingNumber(request.fields[i]) : fallback;
}

uint32_t CommandContext::Port(size_t i) const
{
    return ParsePortValue(Text(i));
}

std::string CommandContext::TextFrom(size_t i) const
{
    std::string text;
    // For the fields a, b, c and i = 1 the result is "b,c". An index past the end gives an empty
    // text.
    for (size_t k = i; k < request.fields.size(); ++k) {
        if (k > i)
            text += ',';
        text += request.fields[k];
    }
    return text;
}

InputPort* CommandContext::AddressedInput() const
{
    if (Letter() != 'X')
        return nullptr;
    return state.FindInput(request.address.PortValue());
}

InputPort* CommandContext::PhysicalInput() const
{
    if (Letter() != 'X')
        return nullptr;
    uint32_t value = request.address.PortValue();
    InputPort* input = state.FindInput(value);
    // Only an "n.m" address names a part; a plain number is the whole port.
    return input || !request.address.hasSub ? input : state.FindInput(value & 0xFFFF);
}

OutputPort* CommandContext::AddressedOutput() const
{
    if (Letter() != 'Y')
        return nullptr;
    return state.FindOutput(request.address.PortValue());
}

Card* CommandContext::AddressedCard() const
{
    int number = static_cast<int>(request.address.number);
    auto cardInSlot = [this](int slot) -> Card* {
        // Goes through the cards by reference, so the pointer returned is to the card in the
        // device state and a handler's change lasts.
        for (Card& card : state.chassis.cards)
            if (card.slot == slot)
                return &card;
        return nullptr;
    };
    // P, Q, R, T and G look up a card by kind and number. X and Y find the port first and then the
    // card in that port's slot, so an unknown port gives null.
    switch (Letter()) {
    case 'P': return state.FindCard(kCardInput, number);
    case 'Q': return state.FindCard(kCardOutput, number);
    case 'R': return state.FindCard(kCardPreview, number);
    case 'T': return state.FindCard(kCard3dSync, number);
    case 'G': return state.FindCard(kCardAudio, number);
    case 'X': {
        InputPort* input = AddressedInput();
        return input ? cardInSlot(input->cardSlot) : nullptr;
    }
    case 'Y': {
        OutputPort* output = AddressedOutput();
        return output ? cardInSlot(output->cardSlot) : nullptr;
    }
    default: return nullptr;
    }
}

std::string CommandContext::AddressKey() const
{
    return request.address.Empty() ? std::string("-1") : request.address.text;
}

const CommandTable& CommandTable::Standard()
{
    // Built once, on first use. The order of the groups matters: if two share a word, the earlier
    // one keeps it.
    static const CommandTable table = [] {
        CommandTable t;
        t.Add(LinkCommands());
        t.Add(TextLayerCommands());
        t.Add(DeviceModelCommands());
        t.Add(DeviceCommands());
        t.Add(SceneCommands());
        t.Add(WallCommands());
        t.Add(PortCommands());
        t.Add(OverlayCommands());
        return t;
    }();
    return table;
}

void CommandTable::Add(std::span<const CommandEntry> entries)
{
    for (const CommandEntry& entry : entries)
        if (!m_handlers.emplace(entry.word, entry.handler).second)
            m_duplicates.emplace_back(entry.word);
}

CommandHandler CommandTable::Find(std::string_view word) const
{
    // The map's std::less<> lets it search with a string_view directly, without making a string.
    auto it = m_handlers.find(word);
    return it == m_handlers.end() ? nullptr : it->second;
}

std::vector<std::string> CommandTable::Words() const
{
    std::vector<std::string> words;
    // The map is sorted by key, so the words come out in that order, not in the order they were
    // added.
    for (const auto& [word, handler] : m_handlers)
        words.push_back(word);
    return words;
}

} // namespace emulator
