// PortCommandHelpers.cpp: the port, audio and timing-limit command helpers
// over the text command layer.
#include "ports/PortCommandHelpers.h"

#include "link/CommandHandleToUI.h"
#include "link/CommandHelpers.h"
#include "link/CommandOnlySet.h"
#include "link/CommandSupportFunction.h"
#include "link/MyTool.h"

#include <boost/any.hpp>

// Turns small questions and settings into text commands and their replies into plain values,
// through the shared command singletons. The helpers hold no state, so calls need no order among
// themselves; IsDoubleInputOpen alone chains two, asking for the feature before the port state. A
// failed read comes back as an empty result or as defaults, not as an error code.
bool CPortCommandHelper::SupportsFeature848(const std::string& address)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("848", address);
}

std::vector<uint32_t> CPortCommandHelper::QuerySubPortState(int port)
{
    boost::optional<std::vector<uint32_t>> values =
        CCommandHandleToUI::Instance().ReadValuesUnsigned(FormatAddressX(port), "GPTX", {}, false);
    // A failed read and a reply of the wrong length look the same to the caller, who must check
    // the size before indexing.
    if (!values || values->size() != 2)
        return {};
    return *values;
}

bool CPortCommandHelper::SetSubPortState(int port, int value1, int value2)
{
    return CCommandOnlySet::Instance().SetValues({std::to_string(value1), std::to_string(value2)}, "SPTX",
                                                 FormatAddressX(port));
}

bool CPortCommandHelper::IsDoubleInputOpen(int port)
{
    // The feature is a property of the physical port, so a sub-port asks
    // there ("%dX" of the low 16 bits) and not at its own "n.m" address.
    int physical = port & 0xFFFF;
    if (!SupportsFeature848(std::to_string(physical) + "X"))
        return false;
    std::vector<uint32_t> state = QuerySubPortState(physical);
    return state.size() == 2 && state[0] == 1;
}

bool CAudioCommandHelper::SupportsFeature832(const std::string& address)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("832", address);
}

bool CAudioCommandHelper::SupportsFeature833(const std::string& address)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("833", address);
}

std::optional<int> CAudioCommandHelper::ReadVolume(const std::string& address)
{
    boost::any values = CCommandHandleToUI::Instance().QueryIntegerList(address, "RADV", {}, 1);
    // An empty any is how a failed read shows, and it must be caught before the cast, which would
    // throw on it.
    if (values.empty())
        return std::nullopt;
    // The cast needs exactly this vector type, and front() needs at least one value in it.
    return boost::any_cast<std::vector<int32_t>>(values).front();
}

bool CAudioCommandHelper::WriteVolume(const std::string& address, int volume)
{
    return CCommandOnlySet::Instance().SetValues({std::to_string(volume)}, "WADV", address);
}

std::array<uint32_t, 4> CTimingLimitCommandHelper::QueryTimingLimits()
{
    std::array<uint32_t, 4> limits{300, 4096, 4096, 60000};
    boost::optional<std::vector<uint32_t>> values =
        CCommandHandleToUI::Instance().ReadSixValuesUnsigned("GFNS", "", {"545"});
    // The first two values of the reply are skipped: limits[0] comes from index 2 and limits[3]
    // from index 5. Without a reply all four defaults stand.
    if (values)
        for (size_t i = 0; i < limits.size(); ++i)
            limits[i] = (*values)[i + 2];
    return limits;
}

CPortCommandHelper& GetPortCommandHelper()
{
    // A local static is built once, even if two threads make the first call together.
    static CPortCommandHelper helper;
    return helper;
}

CAudioCommandHelper& GetAudioCommandHelper()
{
    static CAudioCommandHelper helper;
    return helper;
}

CTimingLimitCommandHelper& GetTimingLimitCommandHelper()
{
    static CTimingLimitCommandHelper helper;
    return helper;
}

namespace {
C3DModeCommandHelper g_3dModeHelper;
}

C3DModeCommandHelper& Get3DModeCommandHelper() { return g_3dModeHelper; }
