// CommandSupportFunction.cpp: feature probes of the text layer.
#include "link/CommandSupportFunction.h"

#include "link/AbstractCommandManager.h"

bool CCommandSupportFunction::IsSupported(std::string word, std::string feature, std::string address)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand({feature}, word, std::move(address));
    // Each reply class other than this one gives false, so the caller can't tell why a probe was
    // not confirmed.
    return layer.ClassifyReply(sent, word, false).get<0>() == devicelink::kReplyFeaturePresent;
}

// Goes through the virtual IsSupported, so an override there changes this probe too.
bool CCommandSupportFunction::IsFeatureSupported(std::string feature, std::string address)
{
    return IsSupported("GFNS", std::move(feature), std::move(address));
}
