// ThirdPartyDevices.cpp: the external device list file and its parse cache
// (see ThirdPartyDevice.h).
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
#include <mutex>

namespace {

// The last list parsed, with the file's identity when it was parsed: a
// plan run sends many commands, the file changes only in the dialog.
struct ParsedList {
    std::wstring path;
    FILETIME written = {};
    ULONGLONG size = 0;
    ThirdPartyDeviceList devices;
    bool valid = false;
};

std::mutex& CacheLock()
{
    static std::mutex* lock = new std::mutex;  // never destroyed: used until the process ends
    return *lock;
}

ParsedList& Cache()
{
    static ParsedList* cache = new ParsedList;
    return *cache;
}

bool FileIdentity(const std::wstring& path, FILETIME& written, ULONGLONG& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    written = data.ftLastWriteTime;
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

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
    std::wstring path = ThirdPartyListPath(name);
    FILETIME written = {};
    ULONGLONG size = 0;
    if (!FileIdentity(path, written, size))
        return {};
    std::lock_guard<std::mutex> hold(CacheLock());
    ParsedList& cache = Cache();
    if (cache.valid && cache.path == path && CompareFileTime(&cache.written, &written) == 0 && cache.size == size)
        return cache.devices;
    cache.devices = ParseFile(path);
    cache.path = path;
    cache.written = written;
    cache.size = size;
    cache.valid = true;
    return cache.devices;
}

void SaveThirdPartyDevices(ThirdPartyDeviceList list, const char* name)
{
    std::wstring path = ThirdPartyListPath(name);
    {
        std::lock_guard<std::mutex> hold(CacheLock());
        Cache().valid = false;
    }
    SaveWideStreamAtomically(path.c_str(), [&list](std::wostream& stream) { WriteThirdPartyArchive(stream, list); });
}
