// SysConfManager.h: CSysConfManager, the settings file "sys.ini" in the
// configuration folder (or any other INI file it is pointed at), with the
// generic and the typed accessors of the settings the program keeps.
#pragma once

#include "app/BaseFileManager.h"
#include "app/SysConfKeys.h"

// Made on the stack wherever a setting is needed; every access re-reads or
// rewrites the file through the profile functions, nothing is cached. A
// missing file is created holding only the UTF-16 byte-order mark.
class CSysConfManager : public CBaseFileManager {
public:
    // Points at "<local application data>\Ostrelle Controller\Config\sys.ini"
    // and creates its folders.
    CSysConfManager();

    BOOL ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag) override;
    BOOL Load(LPCWSTR path, BOOL flag) override;
    BOOL WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag) override;
    BOOL Save(LPCWSTR path, BOOL flag) override;

    // Generic accessors: section first, key second.
    int GetInt(LPCWSTR section, LPCWSTR key, int def);
    BOOL SetInt(LPCWSTR section, LPCWSTR key, int value);
    CString GetString(LPCWSTR section, LPCWSTR key, LPCWSTR def);
    BOOL SetString(LPCWSTR section, LPCWSTR key, LPCWSTR text);
    // The same by an entry of the key table (SysConfKeys.h), with its default.
    int GetInt(const SysConfIntKey& key) { return GetInt(key.section, key.key, key.def); }
    BOOL SetInt(const SysConfIntKey& key, int value) { return SetInt(key.section, key.key, value); }
    CString GetString(const SysConfTextKey& key) { return GetString(key.section, key.key, key.def); }
    BOOL SetString(const SysConfTextKey& key, LPCWSTR text) { return SetString(key.section, key.key, text); }

    // Typed accessors (the names of the sections and keys are the stored
    // ones, misspellings included).
    CString GetDefaultIP();
    BOOL SetDefaultIP(LPCWSTR address);
    int GetTcpOrUdp();
    BOOL SetTcpOrUdp(int transport);
    CString GetDefaultSceneFilePath();
    BOOL SetDefaultSceneFilePath(LPCWSTR path);
    CString GetLastUserName();
    BOOL SetLastUserName(LPCWSTR name);
    BOOL SetLastDevConfig(LPCWSTR name);
    CString GetLastTryResolution(BOOL input);
    BOOL SetLastTryResolution(LPCWSTR resolution, BOOL input);
    CString GetInPortName(int port);
    BOOL SetInPortName(int port, LPCWSTR name);
    CString GetOutPortName(int port);
    BOOL SetOutPortName(int port, LPCWSTR name);
    CString GetPortType(int port);
    BOOL SetPortType(int port, LPCWSTR type);
    CString GetMatrixInPortName(int port);
    BOOL SetMatrixInPortName(int port, LPCWSTR name);
    CString GetMatrixInPortType(int port);
    BOOL SetMatrixInPortType(int port, LPCWSTR type);
    CString GetMatrixOutPortName(int port);
    BOOL SetMatrixOutPortName(int port, LPCWSTR name);
    int GetLogoSubtitleColor();
    BOOL SetLogoSubtitleColor(int color);
    int GetLogoSubtitleFontSize();
    BOOL SetLogoSubtitleFontSize(int size);
    CString GetLogoSubtitleFontType();
    BOOL SetLogoSubtitleFontType(LPCWSTR face);
    BOOL SetLogoSubtitleText(LPCWSTR text);
    // The subtitle keys carry the subtitle number first and the wall second,
    // while these take the wall first.
    int GetSubtitleFontSize(int wall, int subtitle);
    BOOL SetSubtitleFontSize(int size, int wall, int subtitle);
    CString GetSubtitleFontType(int wall, int subtitle);
    BOOL SetSubtitleFontType(LPCWSTR face, int wall, int subtitle);
    int GetSubtitleType(int wall, int subtitle);
    BOOL SetSubtitleType(int type, int wall, int subtitle);

    // "<local application data>\Ostrelle Controller\Config\sys.ini".
    static CString DefaultPath();
};
