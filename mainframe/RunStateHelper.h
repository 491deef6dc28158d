// RunStateHelper.h: CRunStateHelper, the processor's run-state read-out —
// how many run-state entries a unit (an input, output, 3D-sync channel or
// "R" unit) holds ("GDRS" 0 through the text command layer) and the raw
// reply of one entry ("<addr,GDRS,n>" sent unchanged). Stateless; one
// process-wide object (GetRunStateHelper).
#pragma once

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>
#include <string>

class CRunStateHelper {
public:
    // The kind of unit an address names.
    enum AddressKind { kInputPort = 1, kOutputPort = 2, kThreeDSyncPort = 3, kRUnit = 4 };

    // The number of entries the unit holds: the first value of the "GDRS"
    // read; 0 when the read fails or yields no value.
    unsigned GetRunStateCount(std::optional<uint32_t> address, int kind);
    // The reply bytes of entry "index", as received; empty without a link.
    CStringA QueryRunState(int index, std::optional<uint32_t> address, int kind);
};

CRunStateHelper* GetRunStateHelper();

// The most entries the about box asks one unit for. The count is the
// processor's word: a wrong one (up to 4294967295) would hold the window
// on one exchange after another and, once the link is gone, append an
// empty record to the log for every entry it names.
inline constexpr unsigned kMaxRunStateEntries = 1000;

// The address text of a unit: "%dX" (an input; "%d.%dX" with a sub-number),
// "%dY", "%dT" or "%dR" by kind; empty without an address or for another kind.
std::string RunStateAddressText(std::optional<uint32_t> address, int kind);
