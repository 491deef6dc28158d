// MartixSceneManager.cpp: the matrix scene store.
#include "scenes/MartixSceneManager.h"

#include "app/AppEnvironment.h"
#include "app/ProcessGlobals.h"
#include "link/CommunicateManagerScene.h"
#include "scenes/SceneMessages.h"
#include "wall/DrawWndPage.h"

// Keeps the matrix scenes in the first of the inherited group arrays and fetches a scene's routing
// for the view. GroupArray ignores its argument, so a lookup with 0, 3 or 20 ends in the same
// array, and loading, clearing and saving deal with that one array alone.
ManagerSingleton<CMartixSceneManager> g_martixSceneManager;

CMartixSceneManager* GetMartixSceneManager() { return g_martixSceneManager.Get(); }

CString CMartixSceneManager::DefaultFilePath() const
{
    CString path;
    path.Format(L"%s%s%s%s", GetLocalAppDataFolder().GetString(), L"\\Ostrelle Controller\\Config\\DeviceInfo\\",
                GetCurrentDeviceName().GetString(), L"\\MartixScene.tmp");
    return path;
}

CSceneHeadArray* CMartixSceneManager::GroupArray(int) { return &m_groups[0]; }

BOOL CMartixSceneManager::Load(LPCWSTR path, BOOL unscramble)
{
    SetFilePath(DefaultFilePath());
    CString file = path ? CString(path) : GetFilePath();
    std::vector<SceneRecord> records;
    BOOL read = ReadStoreFile(file, unscramble, records);
    // The file is read before this lock is taken. The old headers go in either case, so a failed
    // read leaves the store empty.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    DeleteAllOf(m_groups[0]);
    if (!read)
        return FALSE;
    for (const SceneRecord& record : records)
        m_groups[0].Add(new CSceneHeadInfo(record));
    return TRUE;
}

BOOL CMartixSceneManager::Save(LPCWSTR path, BOOL scramble)
{
    // During a batch nothing is written, yet the caller gets TRUE.
    if (IsInBatch())
        return TRUE;
    SetFilePath(DefaultFilePath());
    CString file = path ? CString(path) : GetFilePath();
    return WriteGroups(file, scramble, 1);
}

void CMartixSceneManager::ClearAll()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    DeleteAllOf(m_groups[0]);
}

void CMartixSceneManager::ClearGroup(int) { ClearAll(); }

void CMartixSceneManager::SetLoopList(const int* numbers, int count, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_loop.LockTours();
    m_loop.ClearFirstList();
    // A null array or a zero count leaves the tour list empty; a number without a header is passed
    // over.
    for (int i = 0; numbers && i < count; ++i)
        if (CSceneHeadInfo* head = FindScene(numbers[i], group))
            m_loop.AddItem(numbers[i], head->DwellMs, 0);
    m_loop.UnlockTours();
}

int CMartixSceneManager::CallScene(int number)
{
    int* values = nullptr;
    int count = 0;
    int result = GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, 1, number, values, count, 1, 0,
                                                          kMatrixSceneGroup, 0);
    if (result == 0) {
        CDrawWndPage* page = CDrawWndPage::Current();
        CWallViewHost* view = page ? page->GetView() : nullptr;
        // SendMessageW returns only after the view has handled the message, so the array and the
        // local count, passed by address, stay valid for it and the array can be freed afterwards.
        // Without a view the call still counts as a success.
        if (HWND hwnd = view ? view->GetViewHwnd() : nullptr)
            ::SendMessageW(hwnd, WM_MATRIX_ROUTING, reinterpret_cast<WPARAM>(values),
                           reinterpret_cast<LPARAM>(&count));
    }
    delete[] values;
    return result == 0 ? 1 : 0;
}
