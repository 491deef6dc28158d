// ResourceFiles.cpp: a resource's bytes to a file, and whether a file
// holds them already.
#include "app/ResourceFiles.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/ScopedHandle.h"

#include <cstring>
#include <vector>

BOOL WriteResourceToFile(LPCWSTR path, UINT id, LPCWSTR type)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!resource) {
        AfxMessageBox(L"没有找到资源 ", MB_OK);
        return FALSE;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded) {
        AfxMessageBox(L"加载资源失败 ", MB_OK);
        return FALSE;
    }
    const void* bytes = LockResource(loaded);
    if (!bytes) {
        AfxMessageBox(L"不能加载内存 ", MB_OK);
        return FALSE;
    }
    DWORD size = SizeofResource(module, resource);
    if (!path || !CreateFolderPath(path))
        return FALSE;
    // Written beside the file and moved over it: the file is rewritten at
    // every login (the application data) and language change, and a kill
    // in the middle must leave the old file, not an empty one.
    return SaveFileAtomically(path, bytes, size);
}

bool FileHoldsResource(LPCWSTR path, UINT id, LPCWSTR type)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = path ? FindResourceW(module, MAKEINTRESOURCEW(id), type) : nullptr;
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    const DWORD size = SizeofResource(module, resource);
    CScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER length{};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &length) || length.QuadPart != size)
        return false;
    std::vector<char> held(size);
    DWORD read = 0;
    return (size == 0 || (ReadFile(file.Get(), held.data(), size, &read, nullptr) && read == size))
        && std::memcmp(held.data(), bytes, size) == 0;
}
