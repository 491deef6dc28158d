// DeviceModelHost.cpp: the device model's host and its answers without windows.
#include "device/DeviceModelHost.h"

#include "link/CommandHandleToUI.h"
#include "link/CommandSupportFunction.h"

#include <atomic>

namespace {

// Stands in whenever no host is registered, so GetDeviceModelHost has an object to return and its
// callers need no null check.
CDeviceModelHost g_windowless;
std::atomic<CDeviceModelHost*> g_host{nullptr};

} // namespace

CDeviceModelHost::CDeviceModelHost() = default;

CDeviceModelHost::~CDeviceModelHost() = default;

void CDeviceModelHost::FillSourceTree() {}

void CDeviceModelHost::RefreshOutputTree() {}

void CDeviceModelHost::ReplaceOutputGroups(const std::vector<tagOutputGroup>& groups)
{
    // GetOutputGroups copies under the same lock, so a reader gets the old list or the new one,
    // not a mixture.
    std::lock_guard<std::mutex> lock(m_groupLock);
    m_outputGroups = groups;
}

std::vector<tagOutputGroup> CDeviceModelHost::GetOutputGroups()
{
    // The returned copy is made before the lock is released.
    std::lock_guard<std::mutex> lock(m_groupLock);
    return m_outputGroups;
}

bool CDeviceModelHost::SupportsFeature848(const std::string& address)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("848", address);
}

std::vector<uint32_t> CDeviceModelHost::QueryPortText(int port)
{
    // Port 3 is addressed as "3X".
    boost::optional<std::vector<uint32_t>> values =
        CCommandHandleToUI::Instance().ReadValuesUnsigned(std::to_string(port) + "X", "GPTX", {}, false);
    // A reply of one value or three is treated like no reply, so callers see two values or none.
    if (!values || values->size() != 2)
        return {};
    return *values;
}

bool CDeviceModelHost::SupportsFeature832(const std::string& address)
{
    return CCommandSupportFunction::Instance().IsFeatureSupported("832", address);
}

bool CDeviceModelHost::RunRenameDialog(const CString&, int, int, CString&) { return false; }

bool CDeviceModelHost::RunStreamAddressDialog(const CString&, int, int, CString&) { return false; }

void CDeviceModelHost::RunStreamLoginDialog(int, const CString&) {}

CDeviceModelHost* GetDeviceModelHost()
{
    // Loaded once, so the pointer tested is the pointer returned even if another thread changes
    // the host in between.
    CDeviceModelHost* host = g_host.load();
    return host ? host : &g_windowless;
}

CDeviceModelHost* SetDeviceModelHost(CDeviceModelHost* host)
{
    CDeviceModelHost* previous = g_host.exchange(host);
    return previous ? previous : &g_windowless;
}
