// LogManager.cpp: appending time-stamped lines to the communication log.
#include "app/LogManager.h"

#include "app/AppEnvironment.h"
#include "app/ProcessGlobals.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// One lock for every writer of every log, so that a line is written whole.
std::mutex g_logWriteLock;

// Appends one time-stamped line to "path"; silent on every failure.
void AppendLine(const CString& path, const char* text, size_t textLength)
{
    SYSTEMTIME now = GetCurrentLocalTime();
    char stamp[80];
    int stampLength = snprintf(stamp, sizeof stamp, "[%d-%d-%d %d:%d:%d] ", now.wYear, now.wMonth, now.wDay,
                               now.wHour, now.wMinute, now.wSecond);
    std::string line(stamp, stampLength > 0 ? static_cast<size_t>(stampLength) : 0);
    line.reserve(line.size() + textLength + 8);
    // Text mode: every "\n" reaches the disk as "\r\n".
    for (size_t i = 0; i < textLength; ++i) {
        if (text[i] == '\n')
            line += '\r';
        line += text[i];
    }
    line += "\r\n";

    std::lock_guard<std::mutex> lock(g_logWriteLock);
    if (path.IsEmpty())
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

CLogManager::CLogManager()
{
    SetFilePath(DeviceIndependentPath());
}

BOOL CLogManager::ReadFile(LPCWSTR path, void* buffer, int* length, BOOL flag)
{
    return CBaseFileManager::ReadFile(path, buffer, length, flag);
}

BOOL CLogManager::Load(LPCWSTR, BOOL)
{
    return TRUE;
}

BOOL CLogManager::WriteFile(LPCWSTR path, const void* buffer, int length, BOOL flag)
{
    return CBaseFileManager::WriteFile(path, buffer, length, flag);
}

BOOL CLogManager::Save(LPCWSTR, BOOL)
{
    return TRUE;
}

CString CLogManager::DeviceIndependentPath()
{
    return GetDeviceInfoFolder() + L"rezuvez.log";
}

CString CLogManager::CurrentDevicePath()
{
    CString name = GetCurrentDeviceName();
    if (name.IsEmpty())
        return DeviceIndependentPath();
    return GetDeviceInfoFolder() + name + L"\\Log\\rezuvez.log";
}

void CLogManager::FollowCurrentDevice()
{
    SetFilePath(CurrentDevicePath());
}

void CLogManager::UseDeviceIndependentFile()
{
    SetFilePath(DeviceIndependentPath());
}

void CLogManager::WriteLog(const char* text, int length)
{
    if (!text || length < 1)
        return;
    AppendLine(GetFilePath(), text, strnlen(text, static_cast<size_t>(length)));
}

void CLogManager::LogFailure(const CString& message)
{
    // Only a refused path comes here: the log has no file of its own then,
    // so the refusal goes to the device-independent log.
    CStringA text(message);
    AppendLine(DeviceIndependentPath(), text, static_cast<size_t>(text.GetLength()));
}
