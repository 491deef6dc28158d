// RunStateLog.cpp: the run-state log's path and its append.
#include "mainframe/RunStateLog.h"

#include "app/ProcessGlobals.h"

#include <cstdio>

CString GetRunStateLogPath()
{
    CString path;
    path.Format(L"%s%s%s", GetDeviceInfoFolder().GetString(), GetCurrentDeviceName().GetString(),
                L"run_state.log");
    return path;
}

int AppendRunStateLog(const CString& path, const CStringA& record)
{
    // Text mode: the line feed goes out as CR LF; "a" creates the file and
    // never truncates it.
    FILE* file = _wfopen(path.GetString(), L"at");
    if (file == nullptr)
        return 0;
    CStringA line = record + "\n";
    fseek(file, 0, SEEK_END);
    fwrite(line.GetString(), 1, static_cast<size_t>(line.GetLength()), file);
    fclose(file);
    return 1;
}
