// DeviceCommands.h: the processor commands the device model sends, one
// function per command over the communication manager's command method of
// that word, with the addresses the read-outs use — the one place where the
// device model meets the device link.
//
// Result rules: F = true unless the exchange failed or the processor
// answered "RTER" (an "RTNS" answer counts as success, leaving the outs at
// 0); N = 0 on "RTOK", -1 otherwise; raw = the sender's result.
#pragma once

#include "device/Timing.h"
#include "platform/core/CString.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace devicecmd {

// Frame types of the addresses.
inline constexpr int kProcessor = 1;  // no address; callers give the link's connect address
inline constexpr int kInput = 2;      // "nX" / "n.mX"
inline constexpr int kOutput = 3;     // "nY"
inline constexpr int k3dSyncCard = 7; // "nT"

// "GCMG" (fixed): the card status list — input statuses, then output
// statuses. F; the lists hold no more values than the reply carried. The
// counts, when asked for, are the two the reply starts with.
bool GetCardInfo(int parameter, std::vector<uint32_t>& inputs, std::vector<uint32_t>& outputs,
                 int* inputCount = nullptr, int* outputCount = nullptr);
// "GCTP": the card type of the port at the address. F.
bool GetCardType(int frameType, UINT address, int& type);
// "GPMD", "GPM3", "RPM3" at an input: the first value. F.
bool GetPortMode(UINT input, int& mode);
bool GetPortMode3(UINT input, int& mode);
bool ReadPortMode3(UINT input, int& mode);
// "GETR" at an input: refresh, h-total, h-active, v-total, v-active into
// the timing. F.
bool GetPortTiming(UINT input, tagTiming& timing);
// "RBKP" at an input: with a first value of 2, outs = values 2, 1, 4, 3;
// otherwise out 1 = -1 and the others stay. F.
bool ReadInputSwitchMode(UINT input, int outs[4]);
// "RIIP" at an input: the stream address (reply values taken as bytes, up
// to the first zero, in the ANSI code page), assigned unless the exchange
// failed. Raw.
int ReadCameraIp(UINT input, CString& address);
// "WIIP" at an input with the address in the ANSI code page. Raw (0, -3
// "NOLK", -4 "NOPW", 0x10000 no reply ...).
int WriteCameraIp(UINT input, const CString& address);
// "GFNS" with a feature code: 0 when value 2 is 1, -2 when it is not,
// 0x10000 when the exchange failed.
int GetFeature(int frameType, UINT address, int feature);
// "GLGP" at an input: values 1 to 7. 0x10000 on failure, else 0.
int GetLogoParams(UINT input, int values[7]);
// "GOFN" (fixed) for an output number: value 2. F.
bool GetOutputFunction(int output, int& value);
// "GRTS" at an output: value 1. F.
bool GetRates(int output, int& value);
// "RRTN" at an output: values 1 and 2. F.
bool ReadResolution(int output, int& first, int& second);
// "WEDI" at an input: one plain value per byte. N.
int WriteEdid(UINT input, const std::vector<int>& values);
// "RSTF" at the address. N.
int ResetPort(int frameType, UINT address);
// "SWCH" (fixed) mode 0: the input (0 disconnects) to one output; a part
// travels as "N.H", a lettered sub-port of a matrix dual input as "NA" or
// "NB", as the matrix input list says. N.
int SwitchInput(UINT input, int kind, int output, int mode);
// "SWCH" (fixed) mode 2: the input (0 clears) to every output. N.
int SwitchOutput(UINT input, int kind, int mode);
// "GBMG" (fixed): chassis code (bits 8-23 of value 1), values 2 and 3
// (the slot grid). F.
bool GetChassisInfo(int& code, int& columns, int& rows);
// "RSMG" (fixed) for a slot: card type (value 2), card number (value 3). F.
bool ReadSlotInfo(int slot, int& type, int& number);
// "GSYN" (fixed): the number of 3D-sync ports. F.
bool Get3DSyncCount(int& count);
// "GSYS" and "GSYP" at 3D-sync card (port) n: values 1-4 and 1-6. F.
bool Get3DSyncSettings(int card, int values[4]);
bool Get3DSyncPort(int card, int values[6]);

} // namespace devicecmd
