// RunStateHelper.cpp: the run-state count and entry queries.
#include "mainframe/RunStateHelper.h"

#include "app/ManagerAccessors.h"
#include "link/CommandHandleToUI.h"
#include "link/CommunicateManagerDevice.h"
#include "link/MyTool.h"

namespace {

ManagerSingleton<CRunStateHelper> g_runStateHelper;

} // namespace

CRunStateHelper* GetRunStateHelper()
{
    return g_runStateHelper.Get();
}

// The kind selects the formatter for the address; a missing address or an unlisted kind gives an
// empty string, which both queries below still send on as their address text.
std::string RunStateAddressText(std::optional<uint32_t> address, int kind)
{
    if (!address)
        return {};
    switch (kind) {
    case CRunStateHelper::kInputPort:
        return FormatAddressX(*address);
    case CRunStateHelper::kOutputPort:
        return FormatAddressY(*address);
    case CRunStateHelper::kThreeDSyncPort:
        return FormatAddressT(*address);
    case CRunStateHelper::kRUnit:
        return FormatAddressR(*address);
    default:
        return {};
    }
}

unsigned CRunStateHelper::GetRunStateCount(std::optional<uint32_t> address, int kind)
{
    boost::optional<std::vector<uint32_t>> values =
        CCommandHandleToUI::Instance().ReadValuesUnsigned(RunStateAddressText(address, kind), "GDRS", {"0"}, false);
    // A failed read and an empty reply both come back as 0, so a caller cannot tell them from a
    // real count of zero.
    if (!values || values->empty())
        return 0;
    // Further values in the reply are ignored.
    return values->front();
}

CStringA CRunStateHelper::QueryRunState(int index, std::optional<uint32_t> address, int kind)
{
    std::vector<char> reply = GetDeviceCommandSet()->QueryRunStateText(RunStateAddressText(address, kind), index);
    // The length is passed explicitly, so the reply needs no terminating null.
    return CStringA(reply.data(), static_cast<int>(reply.size()));
}
