// NetCameraStore.h: CNetCamera and the network camera list, kept in one
// wide XML archive file for all processors ("DeviceInfo\<name>.xml").
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CNetCamera {
public:
    std::wstring camera_name;
    std::wstring rtsp_url;
    std::wstring ip;
    std::wstring user_name;
    std::wstring password;  // plain text, as the operator typed it

    bool operator==(const CNetCamera&) const = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/);
};

using NetCameraList = std::vector<CNetCamera>;

// The list name of the one camera list.
inline constexpr const wchar_t* kNetCameraListName = L"NetCameraDevice";

// The archive form on a stream (no Windows calls): the header, the list as
// the element "devs" and the closing root tag. Reading returns false on a
// stream that is not such an archive (the list is then empty).
void WriteNetCameraArchive(std::wostream& stream, const NetCameraList& list);
bool ReadNetCameraArchive(std::wistream& stream, NetCameraList& list);

// The file of the list "name" in the local application-data folder.
std::wstring NetCameraFilePath(const std::wstring& name);
// An empty list when the file is missing or unreadable; a damaged file
// (counts that do not match its items included) reads as empty too.
NetCameraList LoadNetCameras(const std::wstring& name);
// Written to a temporary file beside the list and moved over it, so a killed
// save leaves the old list. Writes nothing (and says nothing) when the file
// cannot be created.
void SaveNetCameras(const NetCameraList& list, const std::wstring& name);
