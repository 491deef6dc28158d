// PlanFiles.h: the plan files beside the program — "plans\%dPlan.xml", one
// per plan with its commands — and the program-folder helper the plan
// module shares.
#pragma once

#include "scenes/PlanCommand.h"

#include <string>

// Fills "buffer" (at least 260 bytes) with the program's folder in the ANSI
// code page, without a trailing backslash; returns the buffer.
char* GetModuleDirectory(char* buffer);

// "<program folder>\plans\<id>Plan.xml" and "<program folder>\plans\tree.xml".
std::wstring PlanFilePath(int planId);
std::wstring PlanTreeFilePath();

// The commands of one plan in file order; a missing file is a plan without
// commands. A damaged file gives the records before the damage and one line
// in the communication log.
PlanCommandList ReadPlanFile(int planId);
// Replaces the plan's file: written beside it and moved over it, so a failed
// write leaves the old file. Nothing is written, and nothing said, when the
// "plans" folder is missing. False when the file was not replaced.
bool WritePlanFile(int planId, const PlanCommandList& records);
// Removes the plan's file; a missing file is no error.
void DeletePlanFile(int planId);
