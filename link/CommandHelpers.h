// CommandHelpers.h: ready-made text-layer requests of the dialogs — the
// subtitle segment and group commands (CCommandHandleToUI::SubTitle) and the
// 3D modes of a port (C3DModeCommandHelper). The colour parameters of an
// output are members of CCommandHandleToUI itself.
#pragma once

#include "link/CommandHandleToUI.h"
#include "link/ManagerFactory.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CCommandHandleToUI::SubTitle : public ManagerFactory<CCommandHandleToUI::SubTitle> {
public:
    virtual ~SubTitle() = default;

    // "GTLQ" with the subtitle identifier: the segment count (the reply's
    // second field).
    boost::optional<int> GetSegmentCount(std::string id);
    // "GTLL": exactly eight fields as numbers (the repeated arguments too).
    boost::optional<std::vector<uint32_t>> GetSegmentList(std::vector<std::string> args);
    // "STLQ", "STLL": true when acknowledged.
    bool SetSegmentCount(std::vector<std::string> args);
    bool SetSegmentList(std::vector<std::string> args);
    // "STLG" identifier and "1" or "0"; true when acknowledged.
    bool SetGroupState(std::string id, bool on);
    // "GTLG": true exactly when the second field is "1".
    bool GetGroupState(std::string id);
};

// The 3D modes of one input port, addressed "%dX" or "%d.%dX".
class C3DModeCommandHelper {
public:
    // "GFNS" 774 at the port.
    bool Is3DModeSupported(int port);
    // "RO3D": the 3D output mode.
    boost::optional<int> Read3DOutputMode(int port);
    // "RO3D" only when the port supports 3D modes.
    boost::optional<int> Get3DModeChecked(int port);
    // "G3DM": the 3D input modes.
    boost::optional<std::vector<uint32_t>> Get3DInputMode(int port);
    // "WO3D" with the mode; true when acknowledged.
    bool Write3DOutputMode(int port, int mode);
};
