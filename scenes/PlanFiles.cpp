// PlanFiles.cpp: reading, writing and deleting the plan files (see PlanFiles.h).
#include "scenes/PlanFiles.h"

#include "app/AppEnvironment.h"
#include "app/AtomicStreamSave.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "platform/core/CString.h"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>

char* GetModuleDirectory(char* buffer)
{
    CString folder = GetProgramFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    CStringA narrow(folder);
    strncpy(buffer, narrow.GetString(), MAX_PATH - 1);
    buffer[MAX_PATH - 1] = '\0';
    return buffer;
}

namespace {

std::wstring PlansFolder()
{
    char folder[500] = {};
    GetModuleDirectory(folder);
    return std::wstring(CString(folder).GetString()) + L"\\plans\\";
}

void LogDamagedFile(const std::wstring& path, size_t recordsRead)
{
    CStringA line;
    line.Format("plan file %s is damaged: %u commands read before the damage", CStringA(path.c_str()).GetString(),
                static_cast<unsigned>(recordsRead));
    GetLogManager()->WriteLog(line.GetString(), line.GetLength());
}

} // namespace

std::wstring PlanFilePath(int planId)
{
    return PlansFolder() + std::to_wstring(planId) + L"Plan.xml";
}

std::wstring PlanTreeFilePath()
{
    return PlansFolder() + L"tree.xml";
}

PlanCommandList ReadPlanFile(int planId)
{
    PlanCommandList records;
    std::wstring path = PlanFilePath(planId);
    std::wifstream stream(std::filesystem::path(path), std::ios::in);
    if (!stream.is_open())
        return records;
    if (!ReadPlanArchive(stream, records))
        LogDamagedFile(path, records.size());
    return records;
}

void WritePlanFile(int planId, const PlanCommandList& records)
{
    SaveWideStreamAtomically(PlanFilePath(planId).c_str(),
                             [&records](std::wostream& stream) { WritePlanArchive(stream, records); });
}

void DeletePlanFile(int planId)
{
    DeleteFileW(PlanFilePath(planId).c_str());
}
