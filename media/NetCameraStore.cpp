// NetCameraStore.cpp: the camera file's place and its loading and saving.
#include "media/NetCameraStore.h"

#include "app/AppEnvironment.h"
#include "platform/core/CString.h"

#include <fstream>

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
    std::wifstream file(NetCameraFilePath(name).c_str());
    if (file.is_open())
        ReadNetCameraArchive(file, list);
    return list;
}

void SaveNetCameras(const NetCameraList& list, const std::wstring& name)
{
    std::wofstream file(NetCameraFilePath(name).c_str(), std::ios::out | std::ios::trunc);
    if (!file.is_open())
        return;
    WriteNetCameraArchive(file, list);
}
