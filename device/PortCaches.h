// PortCaches.h: two small process-wide caches of port tables that dialogs
// read instead of asking the processor — the blend tables (inputs, and per
// output the input blended onto it) and the 3D-sync port table ("GSYN",
// then "GSYS" and "GSYP" per port).
#pragma once

#include "platform/core/Array.h"
#include "platform/core/Object.h"

#include <cstdint>

struct BlendInPort {
    int32_t input;
};

struct BlendOutPort {
    int32_t output;
    int32_t input;  // blended onto the output; 0 none
};

// One 3D-sync port; durations in units of 10 microseconds.
struct tag3dSyncPort {
    int32_t version;         // "GSYS" 1, shown "0X%x"
    int32_t inputSignal;     // "GSYS" 2, 0 = no signal
    int32_t highDuration;    // "GSYS" 3
    int32_t lowDuration;     // "GSYS" 4
    int32_t inputSource;     // "GSYP" 1
    int32_t outputMode;      // "GSYP" 2
    int32_t outputDelay;     // "GSYP" 3
    int32_t outputInverted;  // "GSYP" 4
    int32_t pulseWidth;      // "GSYP" 5 (output mode 3)
    int32_t syncEdge;        // "GSYP" 6 (output modes 1 and 2)
};
static_assert(sizeof(tag3dSyncPort) == 40, "tag3dSyncPort is ten ints");

class CBlendInputManager : public CObject {
    DECLARE_DYNAMIC(CBlendInputManager)
public:
    ~CBlendInputManager() override;

    // Appends inputs 1 to 15 here and outputs {1, 0} to {17, 0} to the
    // blend output table; empties neither first.
    void FillDefaultPorts();
    int GetCount() const { return static_cast<int>(m_ports.GetSize()); }
    // The input number of entry i; -1 out of range.
    int GetPort(int i) const;

    CArray<BlendInPort, const BlendInPort&> m_ports;
};

class CBlendOutputManager : public CObject {
    DECLARE_DYNAMIC(CBlendOutputManager)
public:
    ~CBlendOutputManager() override;

    int GetCount() const { return static_cast<int>(m_ports.GetSize()); }
    // The output number, and the blended input number, of entry i; -1 out of range.
    int GetPort(int i) const;
    int GetPortValue(int i) const;
    // Nothing out of range.
    void SetPortValue(int input, int i);

    CArray<BlendOutPort, const BlendOutPort&> m_ports;
};

class C3dSyncPortManager : public CObject {
    DECLARE_DYNAMIC(C3dSyncPortManager)
public:
    ~C3dSyncPortManager() override;

    // Reads the table from the processor: the count from "GSYN" (kept when
    // it fails, or when it claims more than kMaxPortCount); with a count of
    // 1 or more the table is read anew, a record appended per port even when
    // its reads fail (zeros then).
    void ReadPorts();

    // A 3D-sync port per 3D-sync card: no more than a chassis has slots. A
    // larger count is a damaged answer, taken as a failed "GSYN" rather than
    // as two exchanges and a record for each port it claims.
    static constexpr int kMaxPortCount = 256;

    // Port n sits at position n - 1.
    int m_nPortCount = 0;
    CArray<tag3dSyncPort, const tag3dSyncPort&> m_ports;
};
