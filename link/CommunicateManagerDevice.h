// CommunicateManagerDevice.h: CDeviceCommandSet, the communication manager's
// device commands: the processor, its cards, the link settings, feature
// probes and resets (CommunicateManagerDevice.cpp).
#pragma once

#include <string>
#include <vector>

#include "link/CommandRecords.h"
#include "link/CommunicateManagerCore.h"

#include <vector>

class CDeviceCommandSet : public virtual CCommunicateCore {
public:
    // "RQZT" on the given link: the model code. V.
    int ReadModelCodeOnLink(UINT address, int frameType, CDeviceSocket& link);
    // "RDFN" with 186 (192 on a discovery link): the device function word. V.
    int ReadDeviceInfo(UINT address, int frameType);
    int ReadDeviceInfoOnLink(UINT address, int frameType, CDeviceSocket& link);
    // "GSTA": device status (256 = over-temperature). V.
    int GetDeviceStatus(UINT address, int frameType);
    // "<CTMP>" as raw text after an over-temperature status; the reply is
    // not read.
    void ClearOverTemperature();
    // "<GDRS,index>" (with the target address text in front when given) as
    // raw text: the whole reply, empty after a failure.
    std::vector<char> QueryRunStateText(const std::string& target, int index);
    // "RCOD": the four numbers of the device name. F.
    int ReadDeviceCode(UINT address, int frameType, int (&code)[4]);
    // "GCOM"/"SCOM" (fixed): baud-rate index of the processor's serial port. F.
    int GetComRate(int& rateIndex);
    int SetComRate(int rateIndex);
    // "RNET": MAC 1-6, address 1-4, mask 1-4, gateway 1-4; -1 unless the
    // reply carries exactly 18 values (the block is then untouched).
    int ReadNetworkSettings(UINT address, int frameType, int (&block)[18]);
    int ReadCardNetworkSettings(int ignored, int frameType, UINT address, int (&block)[18]);
    // "WNET": the 18 values, taken over at the next restart. N.
    int WriteNetworkSettings(UINT address, int frameType, const int (&block)[18]);
    int WriteCardNetworkSettings(int ignored, int frameType, UINT address, const int (&block)[18]);
    // "GBMG" (fixed): chassis code (bits 8 to 23 of value 1) and the slot
    // grid (value 2 x value 3 slots); "notWritten" is accepted and left. F.
    int GetChassisInfo(int& chassisCode, int& value2, int& value3, int* notWritten = nullptr);
    // "GBMG" (fixed): chassis code, then values 3, 2, 4 and 5. F.
    int GetChassisInfoEx(int& chassisCode, int& value3, int& value2, int& value4, int& value5);
    // "RSMG" (fixed) for a slot: card type (value 2) and value 3 (and 4). F.
    int ReadSlotInfo(int slot, int& cardType, int& value3);
    int ReadSlotInfoEx(int slot, int& cardType, int& value3, int& value4);
    // "GCMG" (fixed): the two counts, then their lists of values (never
    // more than the reply carried). F.
    int GetCardInfo(int ignored1, int ignored2, int parameter, int& countA, int& countB, std::vector<int>& listA,
                    std::vector<int>& listB);
    // "GCTP": card type of the addressed port. FR ("RTNS" fails too).
    int GetCardType(UINT address, int frameType, int& cardType);
    // "RDID": card id. V.
    int ReadCardId(UINT address, int frameType);
    // "GVER": FPGA version, firmware version, firmware version suffix. F.
    int GetCardVersion(UINT address, int frameType, int& fpgaVersion, int& firmwareVersion, int& suffixCode);
    // "GFWD": the two numbers of the driver date ("%d-%d"). F.
    int GetFirmwareDate(UINT address, int frameType, int& first, int& second);
    // "GRDY", "GRUN": initial state, working state. V.
    int GetReadyState(UINT address, int frameType);
    int GetRunState(UINT address, int frameType);
    // "GTMP" with 0: the temperature in tenths of a degree (reply value 2),
    // -1 when failed.
    int GetTemperature(UINT address, int frameType);
    // "GYNC" with 0: non-zero when synchronous. V.
    int GetSyncState(UINT address, int frameType);
    // "GFNS" with a feature code: 0 when value 2 is 1, -2 when it is not,
    // 0x10000 when the exchange failed.
    int GetFeature(UINT address, int frameType, int feature);
    // "RSTF": resets the processor, a port or a card. N.
    int ResetPort(UINT address, int frameType);
    // "GBYP" (fixed): baud rate, parity index, stop-bit code of the
    // processor's own serial port. F.
    int GetBypassPortSettings(int& baudRate, int& parityIndex, int& stopBitCode);
    // "SBYP" (fixed) "%d,%d,%d,%d": baud rate, parity index (0 even, 1 odd,
    // 2 none), stop-bit code (1, 2, or 0), data bits. N.
    int SetBypassPort(int baudRate, int parityIndex, int stopBitCode, int dataBits);
    // "WBYP" (fixed) "%d,%s": hex-mode flag, the code text in the ANSI code
    // page, passed through the processor's serial port. N.
    int SendBypassData(int hexMode, const CString& code);

    // ---- Discovery (DeviceDiscovery.cpp)
    // Sweeps the local /24 with ARP and identifies every host that answered
    // on the discovery link; fills the first "count" of the 254 records.
    // The device link and LinkState are left as they are.
    void DiscoverDevices(tagLanDevice* devices, int& count);
};

// The manager's device commands, made on first use (GetCommunicateManager).
CDeviceCommandSet* GetDeviceCommandSet();
