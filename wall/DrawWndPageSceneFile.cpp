// DrawWndPageSceneFile.cpp: saving the windows of a wall to a window scene
// file (".scr") and putting a file's windows back on the wall and on the
// processor (at most a wall's windows, each record as the file holds it).
#include "wall/DrawWndPage.h"

#include "app/AtomicSave.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerCore.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ScopedHandle.h"
#include "wall/WndSceneFile.h"

#include <cstdio>
#include <vector>

namespace {

enum class SceneFileRead { Ok, CannotOpen, TooLarge };

// The whole file when it can be a scene of one wall; a larger one is not
// read at all (its check byte covers bytes a wall cannot hold).
SceneFileRead ReadSceneFile(LPCWSTR path, std::vector<uint8_t>& bytes)
{
    CScopedHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return SceneFileRead::CannotOpen;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        return SceneFileRead::CannotOpen;
    if (size.QuadPart > kMaxWndSceneFileSize)
        return SceneFileRead::TooLarge;
    bool ok = true;
    {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() || (::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                                          nullptr) && read == bytes.size());
    }
    return ok ? SceneFileRead::Ok : SceneFileRead::CannotOpen;
}

} // namespace

void CDrawWndPage::SaveSceneFile(LPCWSTR path)
{
    // The file keeps the windows of the wall being shown: the one the
    // operator sees is the one stored and, on loading, the one rebuilt.
    const int wall = GetCurWall();
    std::vector<tagWndSceneRecord> list;
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        list.push_back(windows[wall][i]->ToSceneRecord());
    std::vector<uint8_t> bytes = BuildWndSceneFile(list);
    // Saved beside the file and moved over it: overwriting a scene file
    // never leaves it cut if the program dies mid-save.
    if (!SaveFileAtomically(path, bytes.data(), static_cast<DWORD>(bytes.size()))) {
        AfxMessageBox(L"Create file error!", MB_OK | MB_ICONERROR);
        return;
    }
    CSysConfManager().SetDefaultSceneFilePath(path);
    CString text;
    text.Format(L"File saved: [%s]", path);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CDrawWndPage::LoadSceneFile(LPCWSTR path)
{
    std::vector<uint8_t> bytes;
    switch (ReadSceneFile(path, bytes)) {
    case SceneFileRead::CannotOpen:
        AfxMessageBox(L"Open file error!", MB_OK | MB_ICONERROR);
        return;
    case SceneFileRead::TooLarge:
        AfxMessageBox(L"Illegal input file!", MB_OK | MB_ICONERROR);
        return;
    case SceneFileRead::Ok:
        break;
    }
    switch (OpenWndSceneFile(bytes)) {
    case WndSceneFileCheck::Illegal:
        AfxMessageBox(L"Illegal input file!", MB_OK | MB_ICONERROR);
        return;
    case WndSceneFileCheck::BadCheck:
        AfxMessageBox(L"Block check charaters failed!", MB_OK | MB_ICONERROR);
        return;
    case WndSceneFileCheck::Ok:
        break;
    }
    const int wall = GetCurWall();
    {
        CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
        DeleteAllWindows(wall);
        SendCloseWindow(0);
        int offset = kWndSceneHeaderSize + 1;
        CString captions[6];  // looked up once for all the file's windows
        CDrawWndObj::LookUpCaptions(captions);
        const int length = static_cast<int>(bytes.size());
        // Each record goes out as the file holds it: the processor, not the
        // controller, judges its source and rectangle (offline, or before the
        // input list is read, a valid file still loads whole).
        while (true) {
            CDrawWndObj* window = new CDrawWndObj(this, 0, 0, true, captions);
            if (window->ReadRecord(bytes.data(), length, offset) < 0) {
                delete window;
                break;
            }
            // A window the processor refuses to open stays out of the model.
            if (!SendOrUndo(window, &CDrawWndObj::SendOpen, [&] { delete window; }))
                continue;
            // One whose layer an earlier record took is not kept, though its
            // "OPEN" has gone out.
            if (!InsertWindowByLayerOnWall(window, wall)) {
                delete window;
                continue;
            }
            window->UpdateInfoText(window->id);
            UpdateLoad(window, 0, wall);
        }
    }
    if (windows[wall].GetSize() > 0) {
        SelectWindowOnWall(windows[wall][windows[wall].GetSize() - 1], wall);
        Redraw(0);
    }
    AfxMessageBox(L"Scene file loaded!", MB_OK | MB_ICONINFORMATION);
}
