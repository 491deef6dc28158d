// CommandHandleToUI.cpp: the unsigned-list read of CCommandHandleToUI.
#include "link/CommandHandleToUI.h"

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
