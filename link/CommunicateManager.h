// CommunicateManager.h: CCommunicateManager, the one road by which a command
// reaches the processor — it frames the command, exchanges it on the serial
// link when that is open, else on the network link, logs request and reply,
// and reads the reply's status word and values; plus connect, disconnect and
// the serial port list. GetCommunicateManager is its accessor.
//
// Every exchange holds the link lock from the first byte sent to the last
// byte received, so the threads that send (user interface, read-out stages,
// tours, SOAP connections, the send queue, transfers) never interleave on
// the wire. An operation that needs several exchanges in a row holds a
// transaction around them:
//
//     CLinkTransaction hold(GetCommunicateManager()->GetLinkLock());
//     ... SendCommand(...) ... SendCommand(...) ...
//
// Never wait for a window message while holding it.
#pragma once

#include "app/ManagerAccessors.h"
#include "link/CommandRecords.h"
#include "link/DeviceFrames.h"
#include "link/DeviceSocket.h"
#include "link/LanDiscovery.h"
#include "link/LinkLock.h"
#include "link/LinkState.h"
#include "link/SerialPort.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class CCommunicateManager : public CObject {
    DECLARE_DYNAMIC(CCommunicateManager)
public:
    // Results of the senders (callers test bit 16 for "no usable reply").
    static constexpr int kOk = devicelink::kReplyOk;
    static constexpr int kNotSupported = devicelink::kReplyNotSupported;
    static constexpr int kNolk = devicelink::kReplyNolk;
    static constexpr int kNopw = devicelink::kReplyNopw;
    static constexpr int kFailure = devicelink::kLinkFailure;
    static constexpr int kDeviceError = devicelink::kReplyDeviceError;
    // Values the callers' arrays hold (the numeric senders store at most this many).
    static constexpr int kValueCapacity = 8192;
    // The model code of processors that take commands over UDP.
    static constexpr int kUdpModelCode = 1408;
    // The placeholder address of the connect-time exchanges.
    static constexpr UINT kConnectAddress = 22530;

    // ---- Construction
    CCommunicateManager();
    ~CCommunicateManager() override;

    // ---- Senders
    // A numeric command: "word", "count" parameters from "values", frame
    // type 1 to 8 with "address". Reply values come back in "values" (at
    // most valueCapacity). Returns 0 (RTOK), -2 (RTNS), 0x10001 (RTER, the
    // code in values[0]), 0x10000 (no link, failure, wrong reply), else the
    // number of values.
    int SendCommand(const char* word, UINT* values, int count, int frameType, UINT address,
                    int valueCapacity = kValueCapacity);
    // The same on the given link only (discovery); frame types 1 to 7, and
    // only "WEDI" keeps its values plain.
    int SendCommandOnLink(const char* word, UINT* values, CDeviceSocket& link, int count, int frameType,
                          UINT address, int valueCapacity = kValueCapacity);
    // Every parameter plain; reply fields but the last read signed; frame
    // types 1, 2, 3 and 6.
    int SendCommandPlain(const char* word, UINT* values, int count, int frameType, UINT address,
                         int valueCapacity = kValueCapacity);
    // A command with a text parameter (the zero-terminated text in "buffer",
    // appended when textFlag is non-zero); reply values come back one byte
    // each in "buffer" (8192 bytes). "STLT", "STLZ" and "STLC" go to the send
    // queue and return 0 at once. Also -3 (NOLK) and -4 (NOPW).
    int SendCommandWithText(const char* word, char* buffer, int textFlag, int frameType, UINT address);
    // A command with a text parameter whose reply fields come back as texts
    // (31 characters at most) in "slots", at most slotCount of them.
    int SendCommandTextFields(const char* word, const char* text, devicelink::TextSlot* slots, int slotCount,
                              int frameType, UINT address);
    // A command with an optional text of textLength bytes (in "buffer", 8192
    // bytes); the raw reply comes back in "buffer". Returns its length, or
    // 0x10000.
    int SendCommandRaw(const char* word, char* buffer, int textLength, int frameType, UINT address);
    // Ready-made frame bytes (fewer than 3000); the reply bytes, empty when
    // there is no link or no reply. No status word is read.
    std::vector<char> SendRawString(const char* bytes, int count);
    std::vector<char> SendRawStringCopy(const char* bytes, int count);

    // ---- Link state
    bool IsConnected() const { return LinkState.load() != 0; }
    // The link check (the main window's timer, off its thread): 1 when an
    // exchange was answered since the last check, or when another exchange
    // holds the link (a busy link is not a lost one); otherwise "RQZT" is
    // sent, and 1 only when it answers 1408. 0 without a link.
    int CheckLink();
    // Opens the serial link (0-based index, 8N1); non-zero when open.
    int OpenSerial(int portIndex, DWORD baud);
    // Connects the network link; in UDP mode a TCP connection first checks
    // the model code ("RQZT") and, for 1408, switches the device ("UDPS").
    int ConnectNetwork(const CString& address, bool udp);
    void Disconnect();
    // "RQZT": the model code, -1 on failure.
    int ReadModelCode();
    // "UDPS": the device's answer, -1 on failure or refusal.
    int SetUdpMode();

    // =====================================================================
    // Device command set: the processor, its cards, the link settings,
    // feature probes and resets (CommunicateManagerDevice.cpp).
    //
    // Every command method lays out its parameters, calls one sender and
    // maps the sender's result by its rule: F (-1 only when the exchange
    // failed or the device answered "RTER"; "RTNS" is success), N (0 on
    // "RTOK" only, else -1), S (as N, but -2 for "RTNS"), B (0 or 0x10000),
    // V (-1 when failed, else reply value 1), raw (the sender's result).
    // Out-parameters are written only after a successful exchange unless a
    // method says otherwise. "Fixed" methods address the processor as a
    // whole (frame type 1, address 22530) and take no address.
    // =====================================================================
    // "RQZT": the model code (1408 for the processors this program drives). V.
    int ReadModelCode(UINT address, int frameType);
    int ReadModelCodeOnLink(UINT address, int frameType, CDeviceSocket& link);
    // "RDFN" with 186 (192 on a discovery link): the device function word. V.
    int ReadDeviceInfo(UINT address, int frameType);
    int ReadDeviceInfoOnLink(UINT address, int frameType, CDeviceSocket& link);
    // "GSTA": device status (256 = over-temperature). V.
    int GetDeviceStatus(UINT address, int frameType);
    // "RCOD": the four numbers of the device name. F.
    int ReadDeviceCode(UINT address, int frameType, int (&code)[4]);
    // "UDPS": the device's answer; -1 when failed or above 1 (also "RTNS").
    int SetUdpMode(UINT address, int frameType);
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
    // "GCTP": card type of the addressed port. F.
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
    // "GFNS" with 256: 0 when value 2 is 2 (paged scene protocol), 0xFE
    // otherwise, 0xFF when there was no answer.
    int ProbeSceneFeature(UINT address, int frameType);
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

    // =====================================================================
    // Scene call and window read-back (CommunicateManagerScene.cpp). Callers give
    // the placeholder address with frame type 1. A group 0 to 5 is a wall
    // ("5A"), 20 the matrix scenes ("5N"). Each method holds the link for
    // all its exchanges. Window lists are 9 ints per window (marker, id,
    // source, layer, further value, left, top, right, bottom); contents 5
    // per window; both new[] arrays that the caller deletes.
    // =====================================================================
    // "CALL" (and on paged firmware "GWNN" and "GWNM" pages of 32): calls a
    // scene, or with readOnly only reads it, or with query only asks
    // whether it is stored. 0, -1 (link failure or error reply) or 0x10000
    // (paging failure).
    int CallSceneReadNames(UINT address, int frameType, int scene, int*& values, int& count, int wantValues,
                           int readOnly, int group, int query);
    // The same; with contentsFlag also the window contents ("GWCT").
    int CallScene(UINT address, int frameType, int scene, int*& values, int& count, int*& contents, int wantValues,
                  int readOnly, int group, int query, int contentsFlag);
    // "GWNN": the number of windows of a stored scene. -1 or 0.
    int GetWindowNames(UINT address, int frameType, int group, int scene, int& windowCount);
    // "SWNN": announces a paged save of that many windows. -1 or 0.
    int SetWindowNames(UINT address, int frameType, int scene, int group, int windowCount);
    // Saves the windows as the scene of their first record: one "SAVE"
    // on older firmware, else "SWNN" and pages of "SWNM" and "SWCT". 0, -1
    // or 0x10000 (the announcement failed); -1 for an empty list.
    int SaveScene(UINT address, int frameType, int group, const std::vector<SaveSceneInfo*>& windows);
    // "SAVE": stores the windows now on the wall as the scene. 0, 0x10001
    // ("RTER", so the caller can show the code) or -1.
    int SaveSceneNumber(UINT address, int frameType, int scene, int group);
    // "RSCN": the scene's name. -1 (failed), 0x10000 (no name) or 0.
    int ReadSceneName(UINT address, int frameType, int scene, int group, CString& name);
    // "WSCN": "%d%c,%d,\"%d\"%s" with the name in the OEM code page. 0.
    int WriteSceneName(UINT address, int frameType, int scene, int group, int kind, const CString& name);

    // =====================================================================
    // Wall and window commands (CommunicateManagerWall.cpp). A wall index 0 to 5 is
    // written as the letter "A" to "F" after a window or screen number.
    // The window commands send nothing and answer 0 while the preview
    // controller holds them (SetPreviewHoldQuery).
    // =====================================================================
    // "OPEN", "MOVE", "SIZE" "%d%c,%s,%d,%d,%d,%d,%d": window, wall letter,
    // source, the further value, left, top, right - 1, bottom - 1. N.
    int OpenWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall);
    int MoveWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall);
    int SizeWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall);
    // "SHUT" "%d%c" (window 0: before the active area changes). N.
    int CloseWindow(UINT address, int frameType, int window, int wall);
    // "MOVS" "%d%c,%s": a new source. N.
    int MoveWindowSource(UINT address, int frameType, int window, UINT source, int wall);
    // "MOVZ" "%d%c,%d": a new layer. N.
    int MoveWindowLayer(UINT address, int frameType, int window, int layer, int wall);
    // "WICT" "%d%c,%s,%d,%d,%d,%d": source and its cut. N (no preview hold).
    int WriteWindowProperties(UINT address, int frameType, int window, int wall, UINT source, int hStart, int vStart,
                              int width, int height);
    // "RICT": the source cut (fields 2 to 5). 0x10001 for "RTER", else 0;
    // the outs are always written (zeros after a failure).
    int ReadWindowTable(UINT address, int frameType, int window, int wall, int& hStart, int& vStart, int& width,
                        int& height);
    // "RCN1" (fixed): wall 1's layout. -1 when failed, when value 1 is not
    // 1 or when the timing is invalid, else 0.
    int ReadSpliceConfig(int ignored1, int ignored2, tagSpliceModel& layout);
    // "RCN1" to "RCN6" by wall index: as above, but -2 when value 1 is not 1.
    int ReadSpliceConfigN(int ignored1, int ignored2, tagSpliceModel& layout, int wall);
    // "WCN1" to "WCN6" (fixed): the 20 values of the layout, plain. N.
    int WriteSpliceConfig1(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfigN(int ignored1, int ignored2, const tagSpliceModel& layout, int first, int wall);
    int WriteSpliceConfig3(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig4(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig5(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig6(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    // "GOPS" "%d%c": output port and rectangle of the screen. F.
    int GetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen);
    // "SOPS": output port and rectangle (an output of -1 becomes 0 in the
    // caller's record first); the Ex form appends two more values. N.
    int SetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen);
    int SetOutputParamsEx(UINT address, int frameType, int wall, tagSpliceScreen& screen, int extra1, int extra2);
    // "GACT" (fixed): the active area as left, top, right + 1, bottom + 1
    // (zeros when none). -2 for "RTNS", -1 when failed, else 0.
    int GetActiveArea(int wall, int& left, int& top, int& right, int& bottom);
    // "SACT" (fixed, plain): wall + 1, left, top, left + width - 1,
    // top + height - 1 (all 0 resets). -2 for "RTNS", -1 when failed.
    int SetActiveArea(int wall, int left, int top, int width, int height);
    // "GYNC" (fixed) with the incoming first value: first value, sync mode
    // (0 free, 1 an input, 2 the backplane), input port, a fourth value. F.
    int GetSyncSettings(int& first, int& mode, int& inputPort, int& fourth);
    // "SYNC" (fixed): the four values as GetSyncSettings gives them. F.
    int SetSync(int first, int mode, int inputPort, int fourth);
    // "RRTN" "%d%c": a screen's resolution code. F.
    int ReadResolutionBlock(UINT address, int frameType, int screen, int wall, int& code);
    // "WRTN" "%d%c,%d": a screen's resolution code. N.
    int WriteResolutionBlock(UINT address, int frameType, int screen, int wall, int code);
    // "WLGN" (fixed): wall + 1, vertical and horizontal aligning lines. F.
    int WriteWallAlignLines(int wall, int vertical, int horizontal);
    // "RRPE" with wall + 1: the wall's on/off flag (0 after a failure). 0.
    int ReadWallState(UINT address, int frameType, int wall, int& state);
    // "WGMP": blend mapping, output then input (0 removes). F.
    int WriteBlendMap(UINT address, int frameType, int output, int input);
    // "SWCH": one input to one output (mode 0; input 0 disconnects). N.
    int SwitchInput(UINT address, int frameType, UINT input, int portKind, int output, int mode);
    // "SWCH": one input to every output (mode 2; input 0 clears). N.
    int SwitchOutput(UINT address, int frameType, UINT input, int portKind, int mode);

    // =====================================================================
    // Port and signal commands (CommunicateManagerPort.cpp): an input port with frame
    // type 2 ("X"), an output port with 3 ("Y"); the port is the address.
    // A full timing travels as refresh, h-total, h-active, h-front, h-sync,
    // h-polarity, v-total, v-active, v-front, v-sync, v-polarity, clock.
    // =====================================================================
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
    // "RRTN", "WRTN" at an output: its resolution. F.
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
    // "RCUT", "WCUT": input crop start X, start Y, width, height. F; N.
    int ReadInputCut(UINT address, int frameType, int& startX, int& startY, int& width, int& height);
    int WriteInputCut(UINT address, int frameType, int startX, int startY, int width, int height);
    // "WEDI": one value per EDID byte, the byte taken as a signed 8-bit
    // value (0xFF as -1), each written as a plain decimal. N.
    int WriteEdid(UINT address, int frameType, const int* values, int count);
    // "RICS", "WICS": colour space. F; S.
    int ReadInputColorSpace(UINT address, int frameType, int& colorSpace);
    int WriteInputColorSpace(UINT address, int frameType, int colorSpace);
    // "ATO1", "RPM1", "RST1": the four sampling values (after automatic
    // adjustment, as set, the defaults). F. "WPM1" sets them. S.
    int AutoAdjustSource(UINT address, int frameType, int (&sampling)[4]);
    int ReadPositionParams1(UINT address, int frameType, int (&sampling)[4]);
    int WritePositionParams1(UINT address, int frameType, const int (&sampling)[4]);
    int ReadSourceParams1(UINT address, int frameType, int (&sampling)[4]);
    // "RPM2", "RST2": brightness and contrast (as set, the defaults). F.
    // "WPM2" sets them. S.
    int ReadPositionParams2(UINT address, int frameType, int& brightness, int& contrast);
    int WritePositionParams2(UINT address, int frameType, int brightness, int contrast);
    int ReadSourceParams2(UINT address, int frameType, int& brightness, int& contrast);
    // "RPHS": sampling phase. F. "WPHS": sets it and takes the device's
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
    // value 1 or 255, then three). F.
    int SetBackgroundColor(UINT address, int frameType, int value1, int value2, int value3, int value4);
    int SetWindowColor(UINT address, int frameType, int first, int value2, int value3, int value4);
    // "RIIP": an IP input's stream address (assigned unless the exchange
    // failed outright). Raw. "WIIP": sets it (ANSI code page). Raw.
    int ReadCameraIp(UINT address, int frameType, CString& streamAddress);
    int WriteCameraIp(UINT address, int frameType, const CString& streamAddress);

    // =====================================================================
    // Overlay, preview, camera and 3D-sync commands (CommunicateManagerOverlay.cpp).
    // A subtitle layer is "%d%c": layer counted from 1, wall letter.
    // =====================================================================
    // "GLGP": the 7 logo values, all 0 after a failure. 0x10000 when
    // failed, else 0.
    int GetLogoParams(UINT address, int frameType, int (&logo)[7]);
    // "SLGB" transparency, "SLGE" on/off, "SLGP" "%d,%d" position, "SLGZ"
    // size. F.
    int SetLogoTransparency(UINT address, int frameType, int transparency);
    int SetLogoEnable(UINT address, int frameType, int enable);
    int SetLogoPosition(UINT address, int frameType, int x, int y);
    int SetLogoSize(UINT address, int frameType, int width, int height);
    // "WLGD": the logo bitmap in chunks of 384 raw bytes to input "port"
    // (frame type X), holding the link throughout. 0 when every chunk was
    // answered "RTOK", -2 at the first that was not, 0x10000 without a link.
    int UploadLogo(UINT port, int ignored, const BYTE* bytes, int count);
    // "GTLN" with wall + 1: number of subtitle layers (0 after a failure). 0.
    int GetSubtitleLayerCount(UINT address, int frameType, int wall, int& count);
    // "GTLP" for layer (from 0): fields 1 to 12 into the record's ints 1,
    // 2, 3, 12, 4 to 11; all 0 after a failure. 0x10000 when failed, else 0.
    int GetSubtitleParams(UINT address, int frameType, int wall, int layer, int (&record)[12]);
    // "STLE", "STLP", "STLM", "STLR", "STLB" for layer (from 1). B.
    int SetSubtitleEnable(UINT address, int frameType, int wall, int layer, int value);
    int SetSubtitlePosition(UINT address, int frameType, int wall, int layer, int value1, int value2);
    int SetSubtitleMove(UINT address, int frameType, int wall, int layer, int value1, int value2);
    int SetSubtitleRoll(UINT address, int frameType, int wall, int layer, int value);
    int SetSubtitleBackground(UINT address, int frameType, int wall, int layer, int value1, int value2);
    // "STLT" (bitmap size), "STLZ" (font size), "STLC" (two colours) for
    // layer (from 0): queued, so 0 at once while a link is up. B.
    int SetSubtitleText(UINT address, int frameType, int wall, int layer, int width, int height);
    int SetSubtitleTextEx(UINT address, int frameType, int wall, int layer, int width, int height, int value1,
                          int value2);
    int SetSubtitleFont(UINT address, int frameType, int wall, int layer, int width, int height);
    int SetSubtitleColor(UINT address, int frameType, int wall, int layer, int colour1, int colour2);
    // "WTLD": the subtitle bitmap of layer (from 0) in chunks of 384 bytes:
    // exchanged on the serial link (-2 at a chunk not answered "RTOK"),
    // queued on the network link. 0x10000 without a link.
    int UploadSubtitle(int ignored1, int ignored2, int wall, int layer, const BYTE* bits, int count);
    // "GBGN" with wall + 1: the background-image flag (0 after a failure). 0.
    int GetBackgroundState(UINT address, int frameType, int wall, int& state);
    // "GMNN" at the address in "cards": the number of preview cards into
    // "cards" (0 after a failure); more than 4 shows the failure box and
    // answers 0x10000, else 0.
    int GetMonitorState(int ignored, int frameType, int& cards);
    // "GMNT" kind: values 2 to 4; "GMNP" card: values 2 and 3. Both copy
    // also after a failure. F.
    int GetMonitorTable(UINT address, int frameType, int kind, int& value2, int& value3, int& value4);
    int GetMonitorPort(UINT address, int frameType, int card, int& value2, int& value3);
    // "GMNI": value 3 into recordFirst, value 4 the kind; kind 18: values 5
    // and 6 into a and b; kind 20: 5 to 8 into a to d; else 5 into a. F.
    int GetMonitorInfo(UINT address, int frameType, int value1, int value2, int& recordFirst, int& kind, int& a,
                       int& b, int& c, int& d);
    // "GMNR" channel: the region (values 2 to 5). F.
    int GetMonitorRegion(UINT address, int frameType, int channel, int& value2, int& value3, int& value4,
                         int& value5);
    // "SMNM", "SMNP": three values. N. "SMNR": channel and region. F.
    int SetMonitorMode(UINT address, int frameType, int value1, int value2, int value3);
    int SetMonitorPort(UINT address, int frameType, int value1, int value2, int value3);
    int SetMonitorRegion(UINT address, int frameType, int channel, int value2, int value3, int value4, int value5);
    // "SMNT": the kind, then one value (kinds 1 to 3), three (kind 4) or
    // none (any other kind). F.
    int SetMonitorTable(UINT address, int frameType, int kind, int value1, int value2, int value3);
    // "OVNM": number of network cameras. F.
    int GetCameraName(UINT address, int frameType, int& count);
    // "OVIP": the camera's address text ("0" when none), copied whole when
    // the reply carries it. 0 only for a reply "RTOK"; -1 for any other
    // result, a reply with fields included.
    int GetCameraAddress(UINT address, int frameType, int camera, CString& text);
    // "OVRP": the number of streams and as many texts (the first two from
    // the reply). Results as "OVIP": 0 only for "RTOK", else -1.
    int GetCameraStream(UINT address, int frameType, int camera, int& count, std::vector<CString>& streams);
    // "OVTM", "OVMD" camera, stream: values 3 to 5. F.
    int GetCameraTiming(UINT address, int frameType, int camera, int stream, int& value3, int& value4, int& value5);
    int GetCameraMode(UINT address, int frameType, int camera, int stream, int& value3, int& value4, int& value5);
    // "OVPW" "%d,%s,%s": camera, user name, password (ANSI code page). N.
    int SetCameraLogin(UINT address, int frameType, int camera, const CString& user, const CString& password);
    // "GSYN": number of 3D-sync ports. F.
    int Get3DSyncCount(UINT address, int frameType, int& count);
    // "GSYS": version, input signal state, high-level and low-level time. F.
    int Get3DSyncSettings(UINT address, int frameType, int& version, int& inputState, int& highTime, int& lowTime);
    // "GSYP": values 1 to 6 into the port record's ints 5 to 10. F.
    int Get3DSyncPort(UINT address, int frameType, int (&record)[10]);
    // "SSYM" source and output mode, "SSYD" delay, "SSYW" pulse width,
    // "SSYV" polarity, "SSYG" trigger edge. F.
    int Set3DSyncMode(UINT address, int frameType, int source, int mode);
    int Set3DSyncDelay(UINT address, int frameType, int delay);
    int Set3DSyncWidth(UINT address, int frameType, int width);
    int Set3DSyncV(UINT address, int frameType, int inverted);
    int Set3DSyncG(UINT address, int frameType, int edge);

    // ---- Discovery (DeviceDiscovery.cpp)
    // Sweeps the local /24 with ARP and identifies every host that answered
    // on the discovery link; fills the first "count" of the 254 records.
    // The device link and LinkState are left as they are.
    void DiscoverDevices(tagLanDevice* devices, int& count);

    // ---- Serial ports
    // Appends ",COMn" for every port the registry lists.
    void EnumerateComPorts(CString& list);
    // The same from an open key whose values name the ports.
    static void EnumerateComPortsFrom(HKEY key, CString& list);

    // ---- Implementation
    // The lock of the device link (serial and main network link).
    CLinkLock& GetLinkLock() { return m_linkLock; }
    CSerialPort& GetSerialLink() { return m_serial; }
    CDeviceSocket& GetNetworkLink() { return m_network; }
    CDeviceSocket& GetDiscoveryLink() { return m_discovery; }
    void SetFastPoll(int fast) { m_bFastPoll = fast; }
    int GetFastPoll() const { return m_bFastPoll.load(); }

    int m_nLogoFeature;  // 513, the input-logo feature code of "GFNS"

private:
    // Counts an exchange the processor answered (the link check's evidence).
    void NoteAnsweredExchange() { ++m_answeredExchanges; }

    // The exchange every framed sender makes: on the serial link when open,
    // else the given network link. 0x10000 when neither is open.
    int ExchangeFrame(const devicelink::FrameBuilder& frame, char* reply, int replySize, const char* word,
                      CDeviceSocket* networkLink, bool serialToo);
    // ExchangeFrame, failing with 0x10000 when the reply is not for "word".
    int ExchangeForReply(const devicelink::FrameBuilder& frame, char* reply, int replySize, const char* word,
                         CDeviceSocket* networkLink, bool serialToo);
    int RefuseLongFrame(const char* word);
    // One chunk frame of a bitmap upload (head, raw bytes, ">") on the open
    // link, serial before network: 0 when answered "RTOK", -2 when not,
    // 0x10000 without a link.
    int ExchangeUploadChunk(const std::string& frame);
    int SendNumeric(const char* word, UINT* values, int count, int frameType, UINT address, int valueCapacity,
                    devicelink::HeadTypes heads, devicelink::ParameterRule rule, bool signedFields,
                    CDeviceSocket* networkLink, bool serialToo);

    CLinkLock m_linkLock;
    std::atomic<unsigned> m_answeredExchanges{0};
    std::atomic<unsigned> m_answeredAtLastCheck{0};
    CLinkLock m_discoveryLock;  // exchanges on any other link (discovery)
    CSerialPort m_serial;
    CDeviceSocket m_network;
    std::atomic<int> m_bFastPoll;
    CDeviceSocket m_discovery;
};

CCommunicateManager* GetCommunicateManager();
extern ManagerSingleton<CCommunicateManager> g_communicateManager;

// Who hears that the link was dropped (the read-out forgets its link check,
// so the link-check timer is not armed again); null until it registers.
using LinkDroppedListener = void (*)();
void SetLinkDroppedListener(LinkDroppedListener listener);

// The preview card controller holds the window commands ("OPEN", "MOVE",
// "SIZE", "SHUT", "MOVS", "MOVZ") while its display mode is 1 and its second
// flag 0; it answers through this query (null: never held).
using PreviewHoldQuery = bool (*)();
void SetPreviewHoldQuery(PreviewHoldQuery query);

// What the matrix switch needs of a matrix input port: its level, its
// lettered flag and its sub-port index (1 is "A").
struct MatrixInputTraits {
    int level = 0;
    int lettered = 0;
    int subIndex = 0;
};
// Finds an input among the matrix inputs (false: not one of them). The
// device model registers it; without one every input is "not found".
using MatrixInputLookup = bool (*)(UINT input, MatrixInputTraits& traits);
void SetMatrixInputLookup(MatrixInputLookup lookup);

// Writes one line of the communication log (narrow text, up to its first zero byte).
void WriteLinkLog(std::string_view text);
