// CommandHandleToUI.h: CCommandHandleToUI, the typed reads of the text
// command layer that dialogs and transfers make: a fixed number of value
// texts, or a list of unsigned numbers; and the colour parameters of an
// output for the colour-parameter dialog. Its subtitle helpers
// (CCommandHandleToUI::SubTitle) are in CommandHelpers.h.
#pragma once

#include "link/AbstractCommandManager.h"
#include "link/ManagerFactory.h"

#include <boost/any.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/optional.hpp>
#include <boost/tuple/tuple.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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

    // Exactly "count" values, each a whole signed 32-bit decimal, as a
    // boost::any holding std::vector<int32_t>; empty on any failure
    // (overlays/IntegerListQuery.cpp, library orvanta_overlays).
    boost::any QueryIntegerList(std::string address, std::string word, std::vector<std::string> args, int count);

    // Exactly six data fields, each an unsigned number; none otherwise.
    boost::optional<std::vector<uint32_t>> ReadSixValuesUnsigned(std::string word, std::string address,
                                                                 std::vector<std::string> args);
    // "GPTN" of an input port (addressed "%dX", or "%d.%dX" when any of
    // bits 16 to 23 is set): the channel codes after the first value when
    // the reply has more than two values, else an empty list.
    std::vector<uint32_t> GetInputChannels(int port);

    // ---- Colour parameters of one output (CommandHelpers.cpp)
    // Saturation ("RSTN"), hue ("RHUE"), colour temperature ("RCTP").
    using ColorValues = boost::tuple<int, int, int>;
    // The enable flag ("RCMS") and the values by colour index.
    using ColorParams = std::pair<bool, std::map<int, ColorValues>>;
    // Reads the flag and the values of the colour indexes 0, 1, 2 and 6 of
    // output "output"; a request that fails leaves its entry out.
    ColorParams ReadColorParams(int output);
    // Sends "word" with the argument texts to output "output"; true when
    // the device acknowledged it ("RTOK").
    bool WriteOutputParam(int output, std::string word, std::vector<std::string> args);

    // The subtitle segment and group commands (CommandHelpers.h).
    class SubTitle;

    // The card-number and ready-mask queries of the device information
    // list (CardAbout.h).
    template <class TCard> class CCardAbout;
    class C3DSynCard;
    class CAudioCard;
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

// The fields of a read of exactly N values as texts, or none: ReadValues
// unwrapped for the callers that use the texts directly.
template <int N>
boost::optional<std::vector<std::string>> ReadFields(std::string address, std::string word,
                                                     std::vector<std::string> args)
{
    boost::optional<boost::any> read =
        CCommandHandleToUI::Instance().ReadValues<N>(std::move(address), std::move(word), std::move(args));
    if (!read)
        return boost::none;
    return boost::any_cast<std::vector<std::string>>(*read);
}
