// CommandOnlySet.cpp: set commands of the text layer.
#include "link/CommandOnlySet.h"

#include "link/AbstractCommandManager.h"

bool CCommandOnlySet::SetValues(std::vector<std::string> args, std::string word, std::string address)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    // args and address are moved because nothing reads them after the send; word is kept whole,
    // since ClassifyReply needs it again.
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, std::move(address));
    return layer.ClassifyReply(sent, word, false).get<0>() == devicelink::kReplyAcknowledged;
}
