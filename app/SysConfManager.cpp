// SysConfManager.cpp: "sys.ini" and its accessors over CIniFile.
#include "app/SysConfManager.h"

#include "app/IniFile.h"
#include "app/ProcessGlobals.h"

namespace {

// Turns a port number into its INI key as plain decimal, without padding: port 7 is kept under
// "7", and only the section tells its name from its type.
CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Takes the wall first but formats the subtitle first, since the stored key names carry them in
// that order: wall 2, subtitle 1 with the font size format gives "LastSubtitle1FontSizeInWall2".
// Both are plain ints, so a swap here would compile and silently address other entries.
CString SubtitleKey(LPCWSTR format, int wall, int subtitle)
{
    CString key;
    key.Format(format, subtitle, wall);
    return key;
}

} // namespace

// The path set here is only a starting point: the generic accessors ask GetFilePath() on each
// call, so pointing the object at another INI file redirects all later reads and writes.
CSysConfManager::CSysConfManager()
{
    SetFilePath(DefaultPath());
}

CString CSysConfManager::DefaultPath()
{
    return GetConfigFolder() + L"sys.ini";
}

// Adds nothing to the base class. The settings accessors do not come through here; they go through
// a CIniFile of their own.
BOOL CSysConfManager::ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag)
{
    return CBaseFileManager::ReadFile(path, buffer, length, flag);
}

// Has nothing to load, because each getter reads the file itself. TRUE therefore does not tell
// whether the file exists or can be read.
BOOL CSysConfManager::Load(LPCWSTR, BOOL)
{
    return TRUE;
}

BOOL CSysConfManager::WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag)
{
    return CBaseFileManager::WriteFile(path, buffer, length, flag);
}

// Has nothing to write, because each setter has already passed its value to the file by the time
// it returns.
BOOL CSysConfManager::Save(LPCWSTR, BOOL)
{
    return TRUE;
}

// The CIniFile lives for this one call, so a value changed by another CSysConfManager object is
// seen at the next read. The default is passed down for an entry that is absent.
int CSysConfManager::GetInt(LPCWSTR section, LPCWSTR key, int def)
{
    CIniFile file;
    file.SetFileName(GetFilePath());
    return file.GetInt(section, key, def);
}

// Hands back the answer of the write, which is the caller's one chance to notice that a setting
// was not stored.
BOOL CSysConfManager::SetInt(LPCWSTR section, LPCWSTR key, int value)
{
    CIniFile file;
    file.SetFileName(GetFilePath());
    return file.WriteInt(section, key, value);
}

CString CSysConfManager::GetString(LPCWSTR section, LPCWSTR key, LPCWSTR def)
{
    CIniFile file;
    file.SetFileName(GetFilePath());
    return file.GetString(section, key, def);
}

BOOL CSysConfManager::SetString(LPCWSTR section, LPCWSTR key, LPCWSTR text)
{
    CIniFile file;
    file.SetFileName(GetFilePath());
    return file.WriteString(section, key, text);
}

using namespace SysConfKeys;

// Accessors that pass a key-table entry take section, key and default from SysConfKeys.h, so a
// getter and its setter cannot drift apart; a changed default there takes effect here.
CString CSysConfManager::GetDefaultIP() { return GetString(DefaultIP); }
BOOL CSysConfManager::SetDefaultIP(LPCWSTR address) { return SetString(DefaultIP, address); }
int CSysConfManager::GetTcpOrUdp() { return GetInt(TcpOrUdp); }
BOOL CSysConfManager::SetTcpOrUdp(int transport) { return SetInt(TcpOrUdp, transport); }

// Names section and key separately because its default is worked out at run time, while the table
// entry is a compile-time constant with a placeholder. The default folder ends in a backslash, as
// GetConfigFolder() returns it.
CString CSysConfManager::GetDefaultSceneFilePath()
{
    return GetString(DefaultSceneFilePath.section, DefaultSceneFilePath.key, GetConfigFolder());
}

BOOL CSysConfManager::SetDefaultSceneFilePath(LPCWSTR path) { return SetString(DefaultSceneFilePath, path); }
CString CSysConfManager::GetLastUserName() { return GetString(LastUserName); }
BOOL CSysConfManager::SetLastUserName(LPCWSTR name) { return SetString(LastUserName, name); }
BOOL CSysConfManager::SetLastDevConfig(LPCWSTR name) { return SetString(LastDevConfig, name); }
// Both directions use the key "LastTryRes"; the flag picks the section, "InputResolution" for
// nonzero and "OutputResolution" for zero. The setter must choose in the same way.
CString CSysConfManager::GetLastTryResolution(BOOL input) { return GetString(input ? InputLastTryRes : OutputLastTryRes); }

BOOL CSysConfManager::SetLastTryResolution(LPCWSTR resolution, BOOL input)
{
    return SetString(input ? InputLastTryRes : OutputLastTryRes, resolution);
}

// Port numbers go into the key as given, with no range check, so readers and writers must agree on
// how ports are counted.
CString CSysConfManager::GetInPortName(int port) { return GetString(InPortNameSection, Number(port), L""); }
BOOL CSysConfManager::SetInPortName(int port, LPCWSTR name) { return SetString(InPortNameSection, Number(port), name); }
CString CSysConfManager::GetOutPortName(int port) { return GetString(OutPortNameSection, Number(port), L""); }
BOOL CSysConfManager::SetOutPortName(int port, LPCWSTR name) { return SetString(OutPortNameSection, Number(port), name); }
CString CSysConfManager::GetPortType(int port) { return GetString(PortTypeSection, Number(port), L""); }
BOOL CSysConfManager::SetPortType(int port, LPCWSTR type) { return SetString(PortTypeSection, Number(port), type); }
// Matrix ports have sections of their own: matrix input 3 and input 3 both use the key "3" without
// overwriting each other.
CString CSysConfManager::GetMatrixInPortName(int port) { return GetString(MatrixInPortNameSection, Number(port), L""); }

BOOL CSysConfManager::SetMatrixInPortName(int port, LPCWSTR name)
{
    return SetString(MatrixInPortNameSection, Number(port), name);
}

CString CSysConfManager::GetMatrixInPortType(int port) { return GetString(MatrixInPortTypeSection, Number(port), L""); }

BOOL CSysConfManager::SetMatrixInPortType(int port, LPCWSTR type)
{
    return SetString(MatrixInPortTypeSection, Number(port), type);
}

CString CSysConfManager::GetMatrixOutPortName(int port) { return GetString(MatrixOutPortNameSection, Number(port), L""); }

BOOL CSysConfManager::SetMatrixOutPortName(int port, LPCWSTR name)
{
    return SetString(MatrixOutPortNameSection, Number(port), name);
}

// Colour and font size share the key name "LastInputLogoSubtitleFont" and are kept apart by their
// sections alone, so neither section name can be changed to match the other.
int CSysConfManager::GetLogoSubtitleColor() { return GetInt(LogoSubtitleColor); }
BOOL CSysConfManager::SetLogoSubtitleColor(int color) { return SetInt(LogoSubtitleColor, color); }
int CSysConfManager::GetLogoSubtitleFontSize() { return GetInt(LogoSubtitleFontSize); }
BOOL CSysConfManager::SetLogoSubtitleFontSize(int size) { return SetInt(LogoSubtitleFontSize, size); }
CString CSysConfManager::GetLogoSubtitleFontType() { return GetString(LogoSubtitleFontType); }
BOOL CSysConfManager::SetLogoSubtitleFontType(LPCWSTR face) { return SetString(LogoSubtitleFontType, face); }
BOOL CSysConfManager::SetLogoSubtitleText(LPCWSTR text) { return SetString(LogoSubtitleText, text); }

// All subtitle settings lie in one section, so the key must carry both numbers as well as the kind
// of setting. An absent size reads as 70.
int CSysConfManager::GetSubtitleFontSize(int wall, int subtitle)
{
    return GetInt(SubtitleSection, SubtitleKey(SubtitleFontSizeFormat, wall, subtitle), SubtitleFontSizeDefault);
}

// The value comes first here, before wall and subtitle. With three ints in a row the compiler
// cannot catch a wrong order.
BOOL CSysConfManager::SetSubtitleFontSize(int size, int wall, int subtitle)
{
    return SetInt(SubtitleSection, SubtitleKey(SubtitleFontSizeFormat, wall, subtitle), size);
}

CString CSysConfManager::GetSubtitleFontType(int wall, int subtitle)
{
    return GetString(SubtitleSection, SubtitleKey(SubtitleFontTypeFormat, wall, subtitle), SubtitleFontTypeDefault);
}

BOOL CSysConfManager::SetSubtitleFontType(LPCWSTR face, int wall, int subtitle)
{
    return SetString(SubtitleSection, SubtitleKey(SubtitleFontTypeFormat, wall, subtitle), face);
}

int CSysConfManager::GetSubtitleType(int wall, int subtitle)
{
    return GetInt(SubtitleSection, SubtitleKey(SubtitleTypeFormat, wall, subtitle), SubtitleTypeDefault);
}

BOOL CSysConfManager::SetSubtitleType(int type, int wall, int subtitle)
{
    return SetInt(SubtitleSection, SubtitleKey(SubtitleTypeFormat, wall, subtitle), type);
}
