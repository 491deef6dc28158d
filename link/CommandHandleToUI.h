// CommandHandleToUI.h: CCommandHandleToUI, the typed reads of the text
// command layer that dialogs and transfers make: a fixed number of value
// texts, or a list of unsigned numbers.
#pragma once

#include "link/AbstractCommandManager.h"
#include "link/ManagerFactory.h"

#include <boost/any.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CCommandHandleToUI : public ManagerFactory<CCommandHandleToUI> {
public:
    virtual ~CCommandHandleToUI() = default;

    // Exactly N data fields (the arguments the device repeats count too),
    // as a boost::any holding std::vector<std::string>; none on any failure.
    template <int N>
    boost::optional<boost::any> ReadValues(std::string address, std::string word, std::vector<std::string> args);

    // Every data field as an unsigned number; none when the reply is not
    // data or a field is not a number. "relaxed" goes to ClassifyReply.
    boost::optional<std::vector<uint32_t>> ReadValuesUnsigned(std::string address, std::string word,
                                                              std::vector<std::string> args, bool relaxed);
};

template <int N>
boost::optional<boost::any> CCommandHandleToUI::ReadValues(std::string address, std::string word,
                                                           std::vector<std::string> args)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, std::move(address));
    CAbstractCommandManager::ClassifiedReply reply = layer.ClassifyReply(sent, word, false);
    const std::vector<std::string>& fields = reply.get<1>();
    if (reply.get<0>() != devicelink::kReplyData || fields.size() != static_cast<size_t>(N))
        return boost::none;
    std::vector<std::string> values;
    try {
        for (const std::string& field : fields)
            values.push_back(boost::lexical_cast<std::string>(field));
    } catch (const boost::bad_lexical_cast&) {
        return boost::none;
    }
    return boost::any(values);
}
