// ResourceFiles.h: writing a resource built into the program out to a file
// (the built-in language files, the default application data), and
// comparing a file with one.
#pragma once

#include <windows.h>

// Finds resource "id" of "type" in the program's resources and writes its
// bytes unchanged to "path", creating the missing folders first; the file
// holds its old contents or all of the new ones, whatever happens meanwhile
// (a temporary file beside it is moved over it). When the
// resource cannot be found, loaded or locked, shows "没有找到资源 ",
// "加载资源失败 " or "不能加载内存 " (OK button) and answers FALSE; a file
// that cannot be created or written answers FALSE without a message.
BOOL WriteResourceToFile(LPCWSTR path, UINT id, LPCWSTR type);

// True when the file at "path" holds exactly the bytes of resource "id" of
// "type" (no message when either is missing).
bool FileHoldsResource(LPCWSTR path, UINT id, LPCWSTR type);
