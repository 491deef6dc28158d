// CommunicateManagerPort.h: CPortCommandSet, the communication manager's port
// and signal commands (CommunicateManagerPort.cpp).
#pragma once

#include "link/CommandRecords.h"
#include "link/CommunicateManagerCore.h"

#include <vector>

// An input port goes with frame type 2 ("X"), an output port with 3 ("Y"):
// the port is the address.
// A full timing travels as refresh, h-total, h-active, h-front, h-sync,
// h-polarity, v-total, v-active, v-front, v-sync, v-polarity, clock.
class CPortCommandSet : public virtual CCommunicateCore {
public:
    // "GETR": refresh, h-total, h-active, v-total, v-active. F.
    int GetPortTiming(UINT address, int frameType, tagTiming& timing);
    // "RINT" with "first": the full timing; refresh recomputed from the
    // clock and totals, blanks from the totals. F.
    int ReadInputTiming(UINT address, int frameType, int first, tagTiming& timing);
    // "WINT": "first" and the full timing (totals first set from actives
    // and blanks in the caller's record). N.
    int WriteInputTiming(UINT address, int frameType, int first, tagTiming& timing);
    // "ROUT": value 1 skipped, then the full timing, derived as "RINT". F.
    int ReadOutputParams(UINT address, int frameType, tagTiming& timing);
    // "WOUT": 1 and the full timing (totals recomputed as for "WINT"). N.
    int WriteOutputParams(UINT address, int frameType, tagTiming& timing);
    // "REDN": the downstream device's timing (without refresh; refresh is
    // the clock over the totals plus 0.05, truncated). F.
    int ReadOutputEdid(UINT address, int frameType, tagTiming& timing);
    // "RRTN", "WRTN" at an output: its resolution. F; FR ("RTNS" fails too).
    int ReadResolution(UINT address, int frameType, int& first, int& second);
    int WriteResolution(UINT address, int frameType, int code);
    // "GPMD", "SPMD": the port mode. F; SetPortMode raw.
    int GetPortMode(UINT address, int frameType, int& mode);
    int SetPortMode(UINT address, int frameType, const int& mode);
    // "GPM3", "RPM3", "WPM3": forced signal mode (255: none forced). F, F, N.
    int GetPortMode3(UINT address, int frameType, int& mode);
    int ReadPortMode3(UINT address, int frameType, int& mode);
    int WritePortMode3(UINT address, int frameType, int mode);
    // "RIMD": value 1, then the further values and their number. 0x10000
    // when the reply is "RTOK", -1 when failed, else 0.
    int ReadInputMode(UINT address, int frameType, int& first, std::vector<int>& further, int& furtherCount);
    // "GRTS": value 1. F.
    int GetRates(UINT address, int frameType, int& rates);
    // "GOFN" with an output number: that output's function value. F.
    int GetOutputFunction(UINT address, int frameType, int output, int& function);
    // "RCUT", "WCUT": input crop start X, start Y, width, height. FR ("RTNS"
    // fails too); N.
    int ReadInputCut(UINT address, int frameType, int& startX, int& startY, int& width, int& height);
    int WriteInputCut(UINT address, int frameType, int startX, int startY, int width, int height);
    // "WEDI": one value per EDID byte, the byte taken as a signed 8-bit
    // value (0xFF as -1), each written as a plain decimal. N.
    int WriteEdid(UINT address, int frameType, const int* values, int count);
    // "RICS", "WICS": colour space. FR ("RTNS" fails too); S.
    int ReadInputColorSpace(UINT address, int frameType, int& colorSpace);
    int WriteInputColorSpace(UINT address, int frameType, int colorSpace);
    // "ATO1", "RPM1", "RST1": the four sampling values (after automatic
    // adjustment, as set, the defaults). FR ("RTNS" fails too). "WPM1" sets
    // them. S.
    int AutoAdjustSource(UINT address, int frameType, int (&sampling)[4]);
    int ReadPositionParams1(UINT address, int frameType, int (&sampling)[4]);
    int WritePositionParams1(UINT address, int frameType, const int (&sampling)[4]);
    int ReadSourceParams1(UINT address, int frameType, int (&sampling)[4]);
    // "RPM2", "RST2": brightness and contrast (as set, the defaults). FR.
    // "WPM2" sets them. S.
    int ReadPositionParams2(UINT address, int frameType, int& brightness, int& contrast);
    int WritePositionParams2(UINT address, int frameType, int brightness, int contrast);
    int ReadSourceParams2(UINT address, int frameType, int& brightness, int& contrast);
    // "RPHS": sampling phase. FR. "WPHS": sets it and takes the device's
    // value back; -1 when failed, -2 for "RTNS", else 0.
    int ReadPhase(UINT address, int frameType, int& phase);
    int WritePhase(UINT address, int frameType, int& phase);
    // "RBKP": with value 1 = 2 the outs get values 2, 1, 4, 3; otherwise
    // out 1 = -1 and the others stay. F. "WBKP": three switch settings and
    // the mode (0 automatic, 1 forced). F.
    int ReadInputSwitchMode(UINT address, int frameType, int& out1, int& out2, int& out3, int& out4);
    int WriteInputSwitchMode(UINT address, int frameType, int setting1, int setting2, int setting3, int mode);
    // "TST2"/"TST0": a test pattern; -1 when the result is non-zero or the
    // mode is not 0, 2, 3 or 4 (nothing sent), else 0.
    int SetTestPattern(UINT address, int frameType, const tagTestPattern& pattern);
    // "COSD": closes the on-screen display; "YOSD" 16 and the value. N.
    int CloseOsd(UINT address, int frameType);
    int SetOsd(UINT address, int frameType, int value);
    // "SBGC": background colour values; "SWDC": window colour (the first
    // value 1 or 255, then three). FR ("RTNS" fails too).
    int SetBackgroundColor(UINT address, int frameType, int value1, int value2, int value3, int value4);
    int SetWindowColor(UINT address, int frameType, int first, int value2, int value3, int value4);
    // "RIIP": an IP input's stream address (assigned unless the exchange
    // failed outright). Raw. "WIIP": sets it (ANSI code page). Raw.
    int ReadCameraIp(UINT address, int frameType, CString& streamAddress);
    int WriteCameraIp(UINT address, int frameType, const CString& streamAddress);
};

// The manager's port commands, made on first use (GetCommunicateManager).
CPortCommandSet* GetPortCommandSet();
