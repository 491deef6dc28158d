// DeviceModelHost.h: CDeviceModelHost, everything the device model asks of
// the subsystems above it — the main window's source and output trees, the
// wall view's output-group list, the port-setting helpers' probes, the
// record-card count and the dialogs of other subsystems (rename, stream
// address, stream login).
//
// Those subsystems stand above this one, so they are reached through this
// one object: each registers its own host (derived from this class, calling
// the base for what it does not replace) with SetDeviceModelHost once it
// exists (the main window registers one for its trees while it has a
// window). Until then the base class is the least stand-in: the trees are
// not there to fill; the output groups are kept here (GetOutputGroups), as
// the wall view would keep them; the probes ask the processor through the
// text command layer as the helpers do; the dialogs are cancelled at once.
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
    // A copy of the list the stand-in keeps.
    virtual std::vector<tagOutputGroup> GetOutputGroups();

    // ---- Port-setting helpers
    // Feature 848 at an input address ("%dX"), through the text layer.
    virtual bool SupportsFeature848(const std::string& address);
    // "GPTX" of an input: its two values, or an empty list.
    virtual std::vector<uint32_t> QueryPortText(int port);
    // Feature 832 at an input address ("%dX" or "%d.%dX").
    virtual bool SupportsFeature832(const std::string& address);

    // ---- Live video
    // The record-card controller's count of record (IP preview) cards; the
    // stand-in knows none.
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

// The host in use (the stand-in until another is set).
CDeviceModelHost* GetDeviceModelHost();
// Makes "host" the one in use (null: the stand-in again); the caller keeps
// ownership and clears it before deleting the host. Returns the previous one.
CDeviceModelHost* SetDeviceModelHost(CDeviceModelHost* host);
