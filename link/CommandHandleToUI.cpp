// CommandHandleToUI.cpp: the unsigned-list reads of CCommandHandleToUI (any count,
// exactly six, an input's channel list).
#include "link/CommandHandleToUI.h"

#include "link/DeviceFrames.h"

// Turns text replies into lists of unsigned numbers. The readers here share one path: send the
// command, classify its reply with the same word, then convert each data field, giving up the
// whole list if one field does not convert. ReadSixValuesUnsigned also insists on the field count,
// while GetInputChannels builds on ReadValuesUnsigned and drops the leading value.
boost::optional<std::vector<uint32_t>> CCommandHandleToUI::ReadValuesUnsigned(std::string address, std::string word,
                                                                              std::vector<std::string> args,
                                                                              bool relaxed)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, std::move(address));
    CAbstractCommandManager::ClassifiedReply reply = layer.ClassifyReply(sent, word, relaxed);
    if (reply.get<0>() != devicelink::kReplyData)
        return boost::none;
    std::vector<uint32_t> values;
    try {
        for (const std::string& field : reply.get<1>())
            values.push_back(boost::lexical_cast<uint32_t>(field));
    } catch (const boost::bad_lexical_cast&) {
        return boost::none;
    }
    return values;
}

boost::optional<std::vector<uint32_t>> CCommandHandleToUI::ReadSixValuesUnsigned(std::string word, std::string address,
                                                                                 std::vector<std::string> args)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    // The word is passed without a move because ClassifyReply needs it again.
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, std::move(address));
    CAbstractCommandManager::ClassifiedReply reply = layer.ClassifyReply(sent, word, false);
    const std::vector<std::string>& fields = reply.get<1>();
    // Checked before converting, so five or seven valid numbers give none, just as a reply of
    // another class does.
    if (reply.get<0>() != devicelink::kReplyData || fields.size() != 6)
        return boost::none;
    std::vector<uint32_t> values;
    try {
        for (const std::string& field : fields)
            values.push_back(boost::lexical_cast<uint32_t>(field));
    } catch (const boost::bad_lexical_cast&) {
        // Values already converted are dropped too: a field such as "12a" in fourth place voids
        // the three before it.
        return boost::none;
    }
    return values;
}

std::vector<uint32_t> CCommandHandleToUI::GetInputChannels(int port)
{
    const std::string address = devicelink::AddressText(static_cast<uint32_t>(port), "X");
    boost::optional<std::vector<uint32_t>> values = ReadValuesUnsigned(address, "GPTN", {}, false);
    // A failed read and a reply of one or two values look the same to the caller: an empty list.
    if (!values || values->size() <= 2)
        return {};
    // Values 3, 5, 7 give 5, 7.
    return std::vector<uint32_t>(values->begin() + 1, values->end());
}
