// SysConfKeys.h: the key table of "sys.ini" — every section and key the
// program keeps there, with its reader's default. The stored names are kept
// exactly, misspellings ("Adddresss", "Dealy", "Gird") included. Numbered
// keys ("%d" of a port or card number, the subtitle keys) are formed by the
// accessors of CSysConfManager or by their callers.
#pragma once

#include <windows.h>

struct SysConfIntKey {
    LPCWSTR section;
    LPCWSTR key;
    int def;
};

struct SysConfTextKey {
    LPCWSTR section;
    LPCWSTR key;
    LPCWSTR def;
};

namespace SysConfKeys {

// Start-up and language.
inline constexpr SysConfIntKey Restart{L"RESTART", L"RESTART", 0};
inline constexpr SysConfIntKey CurLang{L"Lang", L"CurLang", 0};

// The device link.
inline constexpr SysConfTextKey DefaultIP{L"DefaultAdddresss", L"DefaultIP", L"192.168.1.200"};
inline constexpr SysConfIntKey LastMode{L"DefaultAdddresss", L"LastMode", 0};
inline constexpr SysConfIntKey TcpOrUdp{L"TCPorUDP", L"TCPorUDP", 0};
inline constexpr SysConfIntKey LastComRate{L"LastComRate", L"LastComRate", 115200};

// Users and shutdown.
inline constexpr SysConfTextKey LastUserName{L"Login", L"LastUserName", L""};
inline constexpr SysConfTextKey LastDevConfig{L"LastDevConfig", L"LastDevConfig", L""};

// "DefaultSceneFilePath" defaults to the configuration folder (see
// CSysConfManager::GetDefaultSceneFilePath); the default here is a placeholder.
inline constexpr SysConfTextKey DefaultSceneFilePath{L"DefaultFilePath", L"DefaultSceneFilePath", L""};

// Port dialogs: the last timing tried.
inline constexpr SysConfTextKey InputLastTryRes{L"InputResolution", L"LastTryRes", L""};
inline constexpr SysConfTextKey OutputLastTryRes{L"OutputResolution", L"LastTryRes", L""};

// Sections whose keys are a port number "%d" (text, default empty).
inline constexpr LPCWSTR InPortNameSection = L"InPortName";
inline constexpr LPCWSTR OutPortNameSection = L"OutPortName";
inline constexpr LPCWSTR PortTypeSection = L"PortType";
inline constexpr LPCWSTR MatrixInPortNameSection = L"MatrixInPortName";
inline constexpr LPCWSTR MatrixInPortTypeSection = L"MatrixInPortType";
inline constexpr LPCWSTR MatrixOutPortNameSection = L"MatrixOutPortName";

// Logo and subtitle dialogs.
inline constexpr SysConfIntKey LogoSubtitleColor{L"LastInputLogoSubtitleColor", L"LastInputLogoSubtitleFont", 0};
inline constexpr SysConfIntKey LogoSubtitleFontSize{L"LastInputLogoSubtitleType", L"LastInputLogoSubtitleFont", 70};
inline constexpr SysConfTextKey LogoSubtitleFontType{L"LastInputLogoSubtitleType", L"LastInputLogoSubtitleFontType",
                                                     L"新宋体"};
inline constexpr SysConfTextKey LogoSubtitleText{L"LastInputLogoSubtitleText", L"LastInputLogoSubtitleFontText", L""};
inline constexpr LPCWSTR SubtitleSection = L"LastSubtitleType";
inline constexpr LPCWSTR SubtitleFontSizeFormat = L"LastSubtitle%dFontSizeInWall%d";  // subtitle, wall
inline constexpr LPCWSTR SubtitleFontTypeFormat = L"LastSubtitle%dFontTypeInWall%d";
inline constexpr LPCWSTR SubtitleTypeFormat = L"LastSubtitle%dTypeInWall%d";
inline constexpr int SubtitleFontSizeDefault = 70;
inline constexpr LPCWSTR SubtitleFontTypeDefault = L"新宋体";
inline constexpr int SubtitleTypeDefault = 1;

// Backup and restore: the backup reads it with the configuration folder as
// default, the restore with an empty text.
inline constexpr SysConfTextKey BackupRoot{L"BackUpAndRestoreRoot", L"Root", L""};

// Preview-card settings: key = card number "%d".
inline constexpr LPCWSTR RecordQualitySection = L"RecordQuality";
inline constexpr int RecordQualityDefault = 1;

// Screen-power serial settings.
inline constexpr SysConfIntKey LastConnectMode{L"LastConnectMode", L"LastConnectMode", 0};
inline constexpr SysConfTextKey LastConnectCom{L"LastConnectMode", L"LastConnectCom", L"COM1"};
inline constexpr SysConfIntKey LastComID{L"LastConnectMode", L"LastComID", -1};
inline constexpr SysConfIntKey ScreenPowerComRate{L"LastConnectMode", L"LastComRate", 9600};
inline constexpr SysConfIntKey LastComDataBit{L"LastConnectMode", L"LastComDataBit", 8};
// The settings dialog reads 2, the main window 0.
inline constexpr SysConfIntKey LastComCheckType{L"LastConnectMode", L"LastComCheckType", 2};
inline constexpr SysConfIntKey LastComCheckTypeInMainWindow{L"LastConnectMode", L"LastComCheckType", 0};
inline constexpr SysConfIntKey LastComBits{L"LastConnectMode", L"LastComBits", 1};
inline constexpr SysConfIntKey LastDealyTime{L"LastConnectMode", L"LastDealyTime", 2000};
inline constexpr SysConfIntKey LastHexMode{L"LastHexMode", L"LastHexMode", 0};

// Walls 2 to 6 switched on ("wall2" ... "wall6"). A wall is off until the
// operator turns it on; the wall bar follows the settings only once the
// on/off dialog ends with OK.
inline constexpr LPCWSTR WallSetStateSection = L"WallSetState";
inline constexpr LPCWSTR WallSetStateFormat = L"wall%d";
inline constexpr int WallSetStateDefault = 0;

inline constexpr SysConfIntKey RefreshTime{L"REFRESHTIME", L"REFRESHTIME", 15};

// Snapping distances: key "SnapMinDistance" in one section per snap option
// (windows, grid lines, both). The snapping dialog reads 26 for an absent
// key, a snapping window 100.
inline constexpr SysConfIntKey SnapToWnd{L"SnapToWnd", L"SnapMinDistance", 26};
inline constexpr SysConfIntKey SnapToGirdLine{L"SnapToGirdLine", L"SnapMinDistance", 26};
inline constexpr SysConfIntKey SnapToWndAndGirdLine{L"SnapToWndAndGirdLine", L"SnapMinDistance", 26};
inline constexpr SysConfIntKey SnapDistances[3] = {SnapToWnd, SnapToGirdLine, SnapToWndAndGirdLine};
inline constexpr int SnapDistanceInWindow = 100;

} // namespace SysConfKeys
