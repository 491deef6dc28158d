// NetCameraStore.cpp: the camera file's place and its loading and saving.
#include "media/NetCameraStore.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "app/AtomicStreamSave.h"
#include "app/WideXmlArchive.h"
#include "app/XmlArchiveCheck.h"
#include "platform/core/CString.h"

#include <filesystem>

std::wstring NetCameraFilePath(const std::wstring& name)
{
    CString path;
    path.Format(L"%s\\Ostrelle Controller\\Config\\DeviceInfo\\%s.xml", GetLocalAppDataFolder().GetString(),
                name.c_str());
    return std::wstring(path.GetString());
}

NetCameraList LoadNetCameras(const std::wstring& name)
{
    NetCameraList list;
    const std::wstring path = NetCameraFilePath(name);
    RemoveStaleTemporaries(path.c_str());
    StoredArchiveFile file{std::filesystem::path(path)};
    if (!file.IsOpen())
        return list;
    // The library sizes the list from its stored count before it reads an
    // item: a damaged count is refused before the library sees it. A
    // damaged list reads as empty, silently, like any unreadable one.
    if (!ArchiveFileCountsAreSane(std::filesystem::path(path)) || !ReadNetCameraArchive(file.Stream(), list)) {
        list.clear();
        NoteUnreadableStoredFile(path.c_str());  // kept aside before a save replaces it
    }
    return list;
}

void SaveNetCameras(const NetCameraList& list, const std::wstring& name)
{
    // Written beside the file and moved over it: a kill during the save
    // leaves the old list, never a cut archive.
    SaveWideStreamAtomically(NetCameraFilePath(name).c_str(),
                             [&list](std::wostream& stream) { WriteNetCameraArchive(stream, list); });
}
