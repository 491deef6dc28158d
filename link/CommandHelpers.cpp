// CommandHelpers.cpp: the colour parameters of an output, the subtitle
// segment and group commands and the 3D modes of a port, each built on the
// typed reads, set-only commands and feature probes of the text layer.
#include "link/CommandHelpers.h"

#include "link/AbstractCommandManager.h"
#include "link/CommandOnlySet.h"
#include "link/CommandSupportFunction.h"
#include "link/CommunicateManagerCore.h"
#include "link/DeviceFrames.h"
#include "link/MyTool.h"

#include <boost/any.hpp>

using devicelink::LeadingSigned;

namespace {

// Builds the colour, subtitle and 3D-mode commands from the shared text layer. Reads check the
// number of fields before picking values out of them; most setters go through CCommandOnlySet,
// while WriteOutputParam classifies its own reply. ReadColorParams and Get3DModeChecked hold the
// link lock across their requests, so each sequence runs as one unit.
std::string OutputAddress(int output) { return std::to_string(output) + "Y"; }

// One colour value ("RSTN", "RHUE", "RCTP") of a colour index: the device
// repeats the index, then gives the value.
boost::optional<std::pair<int, int>> ReadColorValue(int output, const std::string& word, int index)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand({std::to_string(index)}, word, OutputAddress(output));
    CAbstractCommandManager::ClassifiedReply reply = layer.ClassifyReply(sent, word, false);
    const std::vector<std::string>& fields = reply.get<1>();
    // Two fields are required because both are used below: the repeated index and the value.
    if (reply.get<0>() != devicelink::kReplyData || fields.size() != 2)
        return boost::none;
    // The index returned is the device's, not the one asked for, and the caller files the value
    // under it.
    return std::make_pair(LeadingSigned(fields[0]), LeadingSigned(fields[1]));
}

} // namespace

CCommandHandleToUI::ColorParams CCommandHandleToUI::ReadColorParams(int output)
{
    // Thirteen requests in a row: another thread's command waits for the
    // end rather than slipping in between.
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    // The flag starts as false and stays so if the request fails, so false does not prove that the
    // device reported it off.
    ColorParams params(false, {});
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand({}, "RCMS", OutputAddress(output));
    CAbstractCommandManager::ClassifiedReply enable = layer.ClassifyReply(sent, "RCMS", false);
    if (enable.get<0>() == devicelink::kReplyData && enable.get<1>().size() == 1 && enable.get<1>()[0] == "1")
        params.first = true;

    std::map<int, ColorValues>& values = params.second;
    // The three reads of an index fill one tuple step by step: saturation 50, hue 30 and
    // temperature 2 give (50, 0, 0), then (50, 30, 0), then (50, 30, 2).
    for (int index : {0, 1, 2, 6}) {
        // Must stay the first of the three: it assigns the whole tuple and would wipe a hue or
        // temperature stored earlier for that index.
        if (auto saturation = ReadColorValue(output, "RSTN", index))
            values[saturation->first] = ColorValues(saturation->second, 0, 0);
        // If the saturation read failed, there is no entry yet and one is made with 0 in its
        // place. A 0 in the result can therefore also mean a value that was not read.
        if (auto hue = ReadColorValue(output, "RHUE", index)) {
            auto it = values.find(hue->first);
            if (it != values.end())
                it->second.get<1>() = hue->second;
            else
                values[hue->first] = ColorValues(0, hue->second, 0);
        }
        if (auto temperature = ReadColorValue(output, "RCTP", index)) {
            auto it = values.find(temperature->first);
            if (it != values.end())
                it->second.get<2>() = temperature->second;
            else
                values[temperature->first] = ColorValues(0, 0, temperature->second);
        }
    }
    return params;
}

bool CCommandHandleToUI::WriteOutputParam(int output, std::string word, std::vector<std::string> args)
{
    CAbstractCommandManager& layer = CAbstractCommandManager::Instance();
    CAbstractCommandManager::SendResult sent = layer.SendCommand(std::move(args), word, OutputAddress(output));
    // Any other reply class, data included, counts as failure.
    return layer.ClassifyReply(sent, word, false).get<0>() == devicelink::kReplyAcknowledged;
}

boost::optional<int> CCommandHandleToUI::SubTitle::GetSegmentCount(std::string id)
{
    auto fields = ReadFields<2>("", "GTLQ", {std::move(id)});
    if (!fields)
        return boost::none;
    // The first field is the repeated id; the count is the second.
    return LeadingSigned((*fields)[1]);
}

boost::optional<std::vector<uint32_t>> CCommandHandleToUI::SubTitle::GetSegmentList(std::vector<std::string> args)
{
    // Any field count other than eight gives none, so callers can index the list up to 7.
    auto fields = ReadFields<8>("", "GTLL", std::move(args));
    if (!fields)
        return boost::none;
    std::vector<uint32_t> values;
    // Fields are read as signed and then cast, so -1 would become 4294967295.
    for (const std::string& field : *fields)
        values.push_back(static_cast<uint32_t>(LeadingSigned(field)));
    return values;
}

bool CCommandHandleToUI::SubTitle::SetSegmentCount(std::vector<std::string> args)
{
    return CCommandOnlySet::Instance().SetValues(std::move(args), "STLQ", "");
}

bool CCommandHandleToUI::SubTitle::SetSegmentList(std::vector<std::string> args)
{
    return CCommandOnlySet::Instance().SetValues(std::move(args), "STLL", "");
}

bool CCommandHandleToUI::SubTitle::SetGroupState(std::string id, bool on)
{
    // The state travels as text after the id: "1" for on, "0" for off.
    return CCommandOnlySet::Instance().SetValues({std::move(id), on ? "1" : "0"}, "STLG", "");
}

bool CCommandHandleToUI::SubTitle::GetGroupState(std::string id)
{
    auto fields = ReadFields<2>("", "GTLG", {std::move(id)});
    // False also covers a failed read, and the match is exact: "01" would not count as on.
    return fields && (*fields)[1] == "1";
}

bool C3DModeCommandHelper::Is3DModeSupported(int port)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("774", FormatAddressX(port));
}

boost::optional<int> C3DModeCommandHelper::Read3DOutputMode(int port)
{
    auto fields = ReadFields<1>(FormatAddressX(port), "RO3D", {});
    if (!fields)
        return boost::none;
    return LeadingSigned((*fields)[0]);
}

boost::optional<int> C3DModeCommandHelper::Get3DModeChecked(int port)
{
    // The probe and the read belong together: nothing may come between.
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    // None here means the probe did not report support; the read below also gives none when it
    // fails, so the caller cannot tell the two apart.
    if (!Is3DModeSupported(port))
        return boost::none;
    return Read3DOutputMode(port);
}

boost::optional<std::vector<uint32_t>> C3DModeCommandHelper::Get3DInputMode(int port)
{
    // The one read here that asks for relaxed classification; it accepts any number of values, so
    // callers must check the size before indexing.
    return CCommandHandleToUI::Instance().ReadValuesUnsigned(FormatAddressX(port), "G3DM", {}, true);
}

bool C3DModeCommandHelper::Write3DOutputMode(int port, int mode)
{
    return CCommandOnlySet::Instance().SetValues({std::to_string(mode)}, "WO3D", FormatAddressX(port));
}
