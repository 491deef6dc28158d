// PlanFiles.cpp: reading, writing and deleting the plan files (see PlanFiles.h).
#include "scenes/PlanFiles.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "app/AtomicStreamSave.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "app/WideXmlArchive.h"
#include "platform/core/CString.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <istream>
#include <streambuf>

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
    NoteUnreadableStoredFile(path.c_str());  // kept aside before a save replaces it
    CStringA line;
    line.Format("plan file %s is damaged: %u commands read before the damage", CStringA(path.c_str()).GetString(),
                static_cast<unsigned>(recordsRead));
    GetLogManager()->WriteLog(line.GetString(), line.GetLength());
}

// A plan of a thousand commands is a few hundred kilobytes; a file is read
// no further than this, so a huge one (or one whose command text runs for
// gigabytes) costs at most this much. What lies beyond is treated as after
// damage: the complete commands before it are kept.
constexpr std::streamsize kMaxPlanFileChars = 4 << 20;

// A stream buffer that hands on at most a limit of what its source reads.
// The source has decoded the text already: the archive's own text
// conversion, set on the stream it reads, changes nothing there.
class BoundedWideBuffer : public std::wstreambuf {
public:
    BoundedWideBuffer(std::wstreambuf* source, std::streamsize limit) : m_source(source), m_left(limit) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (m_left <= 0)
            return traits_type::eof();
        std::streamsize read = m_source->sgetn(m_chunk, std::min<std::streamsize>(m_left, kChunk));
        if (read <= 0)
            return traits_type::eof();
        m_left -= read;
        setg(m_chunk, m_chunk, m_chunk + read);
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr std::streamsize kChunk = 4096;
    std::wstreambuf* m_source;
    std::streamsize m_left;
    wchar_t m_chunk[kChunk];
};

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
    StoredArchiveFile file{std::filesystem::path(path)};
    if (!file.IsOpen())
        return records;
    BoundedWideBuffer bounded(file.Stream().rdbuf(), kMaxPlanFileChars);
    std::wistream stream(&bounded);
    if (!ReadPlanArchive(stream, records))
        LogDamagedFile(path, records.size());
    return records;
}

bool WritePlanFile(int planId, const PlanCommandList& records)
{
    return SaveWideStreamAtomically(PlanFilePath(planId).c_str(),
                             [&records](std::wostream& stream) { WritePlanArchive(stream, records); }) != FALSE;
}

void DeletePlanFile(int planId)
{
    DeleteFileW(PlanFilePath(planId).c_str());
}
