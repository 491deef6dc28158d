// StreamAddressHost.h: CStreamAddressHost, the device-model host part that
// shows the real stream-address prompt and login prompt of an IP input. The
// main window's host derives from it (or a test installs it on its own).
#pragma once

#include "device/DeviceModelHost.h"

class CStreamAddressHost : public CDeviceModelHost {
public:
    // CDlgRtspUrl at the screen point (x, y) holding "address"; true and
    // the entered text on OK.
    bool RunStreamAddressDialog(const CString& address, int x, int y, CString& entered) override;
    // CDlgInputPassWordAndUserName for the port index and the refused address.
    void RunStreamLoginDialog(int index, const CString& address) override;
};
