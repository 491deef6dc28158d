// IntegerListQuery.cpp: CCommandHandleToUI::QueryIntegerList (in a file of its
// own for its number parsing), one question to
// the processor through the text command layer, read as a fixed number of
// signed 32-bit integers.
#include "link/AbstractCommandManager.h"
#include "link/CommandHandleToUI.h"

#include <boost/lexical_cast.hpp>

#include <cstdint>

boost::any CCommandHandleToUI::QueryIntegerList(std::string address, std::string word,
                                                std::vector<std::string> args, int count)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, std::move(address));
    CAbstractCommandManager::ClassifiedReply reply = layer.ClassifyReply(sent, word, false);
    const std::vector<std::string>& fields = reply.get<1>();
    if (reply.get<0>() != devicelink::kReplyData || fields.size() != static_cast<size_t>(count))
        return boost::any();
    std::vector<int32_t> values;
    try {
        // A sign and decimal digits, the whole field, in range; anything
        // else throws and the whole answer is refused.
        for (const std::string& field : fields)
            values.push_back(boost::lexical_cast<int32_t>(field));
    } catch (const boost::bad_lexical_cast&) {
        return boost::any();
    }
    return values;
}
