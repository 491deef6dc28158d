// ThirdPartyDevices.cpp: the external device list file (see
// ThirdPartyDevice.h).
#include "external/ThirdPartyDevice.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "app/AtomicStreamSave.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "app/WideXmlArchive.h"
#include "app/XmlArchiveCheck.h"
#include "platform/core/CString.h"

#include <windows.h>

#include <filesystem>

namespace {

ThirdPartyDeviceList ParseFile(const std::wstring& path)
{
    RemoveStaleTemporaries(path.c_str());
    ThirdPartyDeviceList devices;
    StoredArchiveFile file{std::filesystem::path(path)};
    if (!file.IsOpen())
        return devices;
    // The library sizes the list from its stored count before it reads an
    // item: a damaged count is refused before the library sees it.
    if (!ArchiveFileCountsAreSane(std::filesystem::path(path)) || !ReadThirdPartyArchive(file.Stream(), devices)) {
        devices.clear();
        NoteUnreadableStoredFile(path.c_str());  // kept aside before a save replaces it
        CStringA line;
        line.Format("external device list %s is damaged: read as empty", CStringA(path.c_str()).GetString());
        GetLogManager()->WriteLog(line.GetString(), line.GetLength());
    }
    return devices;
}

} // namespace

std::wstring ThirdPartyListPath(const char* name)
{
    CString folder = GetProgramFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\')
        folder += L"\\";
    return std::wstring(folder.GetString()) + L"plans\\" + CString(name).GetString() + L".xml";
}

ThirdPartyDeviceList LoadThirdPartyDevices(const char* name)
{
    return ParseFile(ThirdPartyListPath(name));
}

void SaveThirdPartyDevices(ThirdPartyDeviceList list, const char* name)
{
    std::wstring path = ThirdPartyListPath(name);
    SaveWideStreamAtomically(path.c_str(), [&list](std::wostream& stream) { WriteThirdPartyArchive(stream, list); });
}
