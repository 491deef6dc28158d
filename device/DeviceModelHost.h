// DeviceModelHost.h: CDeviceModelHost, everything the device model asks of
// the subsystems above it — the main window's source and output trees, the
// wall view's output-group list, the port-setting helpers' probes, the
// record-card count and the dialogs of other subsystems (rename, stream
// address, stream login).
//
// Those subsystems stand above this one, so they are reached through this
// one object: the main window registers its host (derived from this class,
// calling the base for what it does not replace) with SetDeviceModelHost
// while it has a window. The base class answers for a program without
// windows above the device model (a worker, a test): there are no trees to
// fill; the output groups are kept here (GetOutputGroups); the probes ask
// the processor through the text command layer as the helpers do; with no
// window to ask, a dialog counts as cancelled and no record card is known.
#pragma once

#include "device/PortRecord.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CDeviceModelHost {
public:
    CDeviceModelHost();
    virtual ~CDeviceModelHost();
    CDeviceModelHost(const CDeviceModelHost&) = delete;
    CDeviceModelHost& operator=(const CDeviceModelHost&) = delete;

    // ---- Main window
    // Rebuilds the source tree from the wall input manager.
    virtual void FillSourceTree();
    // Rebuilds the output tree from the wall output manager.
    virtual void RefreshOutputTree();

    // ---- Wall view
    // Replaces the view's output-group list (the old one is freed).
    virtual void ReplaceOutputGroups(const std::vector<tagOutputGroup>& groups);
    // A copy of the list kept here.
    virtual std::vector<tagOutputGroup> GetOutputGroups();

    // ---- Port-setting helpers
    // Feature 848 at an input address ("%dX"), through the text layer.
    virtual bool SupportsFeature848(const std::string& address);
    // "GPTX" of an input: its two values, or an empty list.
    virtual std::vector<uint32_t> QueryPortText(int port);
    // Feature 832 at an input address ("%dX" or "%d.%dX").
    virtual bool SupportsFeature832(const std::string& address);

    // ---- Live video
    // The record-card controller's count of record (IP preview) cards; none
    // without the main window.
    virtual int GetRecordCardCount() { return 0; }

    // ---- Dialogs of other subsystems
    // The rename dialog with the current name; true and the entered text on
    // OK (it refuses texts over 128 characters itself).
    virtual bool RunRenameDialog(const CString& name, int x, int y, CString& entered);
    // The stream-address dialog; true and the entered text on OK.
    virtual bool RunStreamAddressDialog(const CString& address, int x, int y, CString& entered);
    // The stream login dialog for the port index and the address sent.
    virtual void RunStreamLoginDialog(int index, const CString& address);

private:
    std::mutex m_groupLock;
    std::vector<tagOutputGroup> m_outputGroups;
};

// The host in use (the base class's answers until another is set).
CDeviceModelHost* GetDeviceModelHost();
// Makes "host" the one in use (null: the base class again); the caller keeps
// ownership and clears it before deleting the host. Returns the previous one.
CDeviceModelHost* SetDeviceModelHost(CDeviceModelHost* host);
