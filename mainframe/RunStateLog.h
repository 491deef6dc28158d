// RunStateLog.h: the run-state log the about box's run-state read-out
// appends to — one text line per record, in the current device's folder.
#pragma once

#include "platform/core/CString.h"

// "<local application data>\Ostrelle Controller\Config\DeviceInfo\" followed
// by the current device name and "run_state.log" (no separator between them).
CString GetRunStateLogPath();

// Appends the record and a line end (written as CR LF) to the file, creating
// it when missing; 1 when written, 0 when the file cannot be opened.
int AppendRunStateLog(const CString& path, const CStringA& record);
