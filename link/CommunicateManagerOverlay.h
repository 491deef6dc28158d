// CommunicateManagerOverlay.h: COverlayCommandSet, the communication manager's
// overlay, preview, camera and 3D-sync commands (CommunicateManagerOverlay.cpp).
#pragma once

#include "link/CommandRecords.h"
#include "link/CommunicateManagerCore.h"

#include <vector>

// A subtitle layer is "%d%c": layer counted from 1, wall letter.
class COverlayCommandSet : public virtual CCommunicateCore {
public:
    // "GLGP": the 7 logo values, all 0 after a failure. 0x10000 when
    // failed, else 0.
    int GetLogoParams(UINT address, int frameType, int (&logo)[7]);
    // "SLGB" transparency, "SLGE" on/off, "SLGP" "%d,%d" position, "SLGZ"
    // size. FR ("RTNS" fails too).
    int SetLogoTransparency(UINT address, int frameType, int transparency);
    int SetLogoEnable(UINT address, int frameType, int enable);
    int SetLogoPosition(UINT address, int frameType, int x, int y);
    int SetLogoSize(UINT address, int frameType, int width, int height);
    // "SLGT" box and content sides with the colour, and "SLGR" background
    // (0 transparent, -1 not) of input "port", as raw text; replies not read.
    void SetLogoBox(UINT port, int boxWidth, int boxHeight, int contentWidth, int contentHeight, uint32_t deviceColor);
    void SetLogoBackground(UINT port, int value);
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
    // also after a failure. F; FR ("RTNS" fails too).
    int GetMonitorTable(UINT address, int frameType, int kind, int& value2, int& value3, int& value4);
    int GetMonitorPort(UINT address, int frameType, int card, int& value2, int& value3);
    // "GMNI": value 3 into recordFirst, value 4 the kind; kind 18: values 5
    // and 6 into a and b; kind 20: 5 to 8 into a to d; else 5 into a. F.
    int GetMonitorInfo(UINT address, int frameType, int value1, int value2, int& recordFirst, int& kind, int& a,
                       int& b, int& c, int& d);
    // "GMNR" channel: the region (values 2 to 5). F. A value beyond the
    // widest wall fails the read; on failure the outs are left as they were.
    int GetMonitorRegion(UINT address, int frameType, int channel, int& value2, int& value3, int& value4,
                         int& value5);
    // "SMNM", "SMNP": three values. N. "SMNR": channel and region. F.
    int SetMonitorMode(UINT address, int frameType, int value1, int value2, int value3);
    int SetMonitorPort(UINT address, int frameType, int value1, int value2, int value3);
    int SetMonitorRegion(UINT address, int frameType, int channel, int value2, int value3, int value4, int value5);
    // "SMNT": the kind, then one value (kinds 1 to 3), three (kind 4) or
    // none (any other kind). FR ("RTNS" fails too).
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
    // "SSYV" polarity, "SSYG" trigger edge. FR ("RTNS" fails too).
    int Set3DSyncMode(UINT address, int frameType, int source, int mode);
    int Set3DSyncDelay(UINT address, int frameType, int delay);
    int Set3DSyncWidth(UINT address, int frameType, int width);
    int Set3DSyncV(UINT address, int frameType, int inverted);
    int Set3DSyncG(UINT address, int frameType, int edge);
};

// The manager's overlay commands, made on first use (GetCommunicateManager).
COverlayCommandSet* GetOverlayCommandSet();
