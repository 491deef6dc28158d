// BaseSceneManager.cpp: the wall scene store — file, groups, scene call.
#include "scenes/BaseSceneManager.h"

#include "app/AppEnvironment.h"
#include "app/AppMessages.h"
#include "app/AtomicSave.h"
#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "link/CommunicateManagerScene.h"
#include "platform/core/MessageBox.h"
#include "scenes/SceneMessages.h"
#include "wall/DrawWndPage.h"

#include <cstdio>

// Keeps the scenes of each wall in memory, stores all of them in one packed file, and recalls them
// on the processor through the scene command set. AddScene and DeleteScene work on the wall the
// view shows: they change its array under m_lock and then call Save, which writes every group
// again. Load replaces the whole content, and Save does nothing while a batch is open. A recalled
// scene's window list goes on to the wall page, while m_loop holds the scene numbers and dwell
// times to step through.
ManagerSingleton<CBaseSceneManager> g_baseSceneManager;

CBaseSceneManager* GetBaseSceneManager() { return g_baseSceneManager.Get(); }

namespace {


// Answers null without a current page, so each caller tests the result before using it.
CWallViewHost* SceneView()
{
    CDrawWndPage* page = CDrawWndPage::Current();
    return page ? page->GetView() : nullptr;
}

} // namespace

// The result can be used as a group index unchecked: a missing view or a wall outside 0 to
// kSceneGroupCount - 1 gives 0.
int SceneViewCurWall()
{
    CWallViewHost* view = SceneView();
    int wall = view ? view->GetCurWall() : 0;
    return wall >= 0 && wall < kSceneGroupCount ? wall : 0;
}

int SceneViewWorkMode()
{
    CWallViewHost* view = SceneView();
    return view ? view->GetWorkMode() : 2;
}

CBaseSceneManager::CBaseSceneManager()
{
    SetFilePath(DefaultFilePath());
}

CBaseSceneManager::~CBaseSceneManager()
{
    // The workers go first: nothing they touch is freed before they end.
    m_loop.Shutdown();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (CSceneHeadArray& group : m_groups)
        DeleteAllOf(group);
}

// The path contains the current device's name, so Load and Save work it out again instead of
// relying on the one set at construction.
CString CBaseSceneManager::DefaultFilePath() const
{
    CString path;
    path.Format(L"%s%s%s%s", GetLocalAppDataFolder().GetString(), L"\\Ostrelle Controller\\Config\\DeviceInfo\\",
                GetCurrentDeviceName().GetString(), L"\\Scene.tmp");
    return path;
}

// The matrix group has no array of its own and shares the first one. Any other number out of range
// gives null, which callers have to test.
CSceneHeadArray* CBaseSceneManager::GroupArray(int group)
{
    if (group == kMatrixSceneGroup)
        return &m_groups[0];
    return group >= 0 && group < kSceneGroupCount ? &m_groups[group] : nullptr;
}

int CBaseSceneManager::CurrentGroup() { return SceneViewCurWall(); }

// The arrays own their heads through plain pointers, so removing an entry without the delete would
// leak it. Callers hold m_lock.
void CBaseSceneManager::DeleteAllOf(CSceneHeadArray& group)
{
    for (INT_PTR i = 0; i < group.GetSize(); ++i)
        delete group[i];
    group.RemoveAll();
}

// Keeps the group ascending by SceneNo and answers the new index. With 2, 5 and 9 stored, 7 goes
// in at index 2 and 12 is appended at index 3. A second 5 matches no gap and gives -1, and the
// head then still belongs to the caller.
int CBaseSceneManager::InsertOrdered(CSceneHeadArray& group, CSceneHeadInfo* head)
{
    const INT_PTR size = group.GetSize();
    const int n = head->SceneNo;
    if (size == 0 || n > group[size - 1]->SceneNo) {
        group.Add(head);
        return static_cast<int>(size);
    }
    if (n < group[0]->SceneNo) {
        group.InsertAt(0, head);
        return 0;
    }
    for (INT_PTR i = 0; i + 1 < size; ++i) {
        if (group[i]->SceneNo < n && n < group[i + 1]->SceneNo) {
            group.InsertAt(i + 1, head);
            return static_cast<int>(i + 1);
        }
    }
    return -1;
}

BOOL CBaseSceneManager::ReadStoreFile(LPCWSTR path, BOOL unscramble, std::vector<SceneRecord>& records)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    // ReadFile takes a 32-bit count, so a file too large for one call is refused as a whole.
    BOOL ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        // An empty file counts as a valid store without scenes, while a short read is a failure.
        ok = bytes.empty() || (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                               done == bytes.size());
    }
    CloseHandle(file);
    if (!ok)
        return FALSE;
    records = UnpackSceneFile(bytes.data(), bytes.size(), unscramble != FALSE);
    // A torn record (a cut file) is left out: the file is kept aside
    // before a save replaces it.
    if (records.size() * kSceneRecordSize != bytes.size())
        NoteUnreadableStoredFile(path);
    return TRUE;
}

BOOL CBaseSceneManager::Load(LPCWSTR path, BOOL unscramble)
{
    SetFilePath(DefaultFilePath());
    CString file = path ? CString(path) : GetFilePath();
    // A save killed before its move left its temporary file beside the
    // store (as large as the store); the next save would remove it, but a
    // store that is only read would keep it.
    RemoveStaleTemporaries(file);
    std::vector<SceneRecord> records;
    // The file is read before the lock is taken, so other threads wait only while the arrays are
    // exchanged.
    BOOL read = ReadStoreFile(file, unscramble, records);
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The old scenes go even when the read failed, so a FALSE from here leaves an empty store.
    // Head pointers handed out earlier are invalid from now on.
    for (CSceneHeadArray& group : m_groups)
        DeleteAllOf(group);
    if (!read)
        return FALSE;
    // The group number comes from the file and is used as an index, so records outside the range
    // are dropped. The others keep their file order, which is ascending when WriteGroups wrote
    // them.
    for (const SceneRecord& record : records)
        if (record.Group >= 0 && record.Group < kSceneGroupCount)
            m_groups[record.Group].Add(new CSceneHeadInfo(record));
    return TRUE;
}

BOOL CBaseSceneManager::WriteGroups(LPCWSTR path, BOOL scramble, int groupCount)
{
    BOOL written = FALSE;
    bool empty = true;
    {
        // The list points at the live heads, so the lock stays until the file is written and no
        // other thread can delete one meanwhile.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        std::vector<const SceneRecord*> records;
        for (int g = 0; g < groupCount; ++g)
            for (INT_PTR i = 0; i < m_groups[g].GetSize(); ++i)
                records.push_back(m_groups[g][i]);
        empty = records.empty();
        std::vector<uint8_t> bytes = PackSceneFile(records, scramble != FALSE);
        written = SaveFileAtomically(path, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    // The message box waits for the user, so it is shown only after the lock is released.
    if (!written) {
        AfxMessageBox(GetLanguageText("BaseSceneManager", "MessBox1"), MB_OK);
        return FALSE;
    }
    // FALSE also covers a file that was written but holds no scene, so deleting the very last
    // scene answers 0 as well.
    return empty ? FALSE : TRUE;
}

BOOL CBaseSceneManager::Save(LPCWSTR path, BOOL scramble)
{
    // TRUE here means only that nothing failed; the changes reach the file with a later save.
    if (IsInBatch())
        return TRUE;
    SetFilePath(DefaultFilePath());
    CString file = path ? CString(path) : GetFilePath();
    return WriteGroups(file, scramble, kSceneGroupCount);
}

void CBaseSceneManager::Reload()
{
    BeginBatch();
    Load(nullptr, TRUE);
    m_bBatch = 0;  // EndBatch would save; a reload writes nothing
}

// Answers -1 for a group that does not exist, as distinct from 0 for an empty one.
int CBaseSceneManager::GetSceneCount(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CSceneHeadArray* array = GroupArray(group);
    return array ? static_cast<int>(array->GetSize()) : -1;
}

int CBaseSceneManager::GetCurWallSceneCount() { return GetSceneCount(CurrentGroup()); }

// The store takes over the head only when the index is 0 or more. After -1, for a number already
// used, the caller still has to free it. The save runs in both cases and its result is not passed
// on.
int CBaseSceneManager::AddScene(CSceneHeadInfo* head)
{
    if (!head)
        return -1;
    int index;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        CSceneHeadArray* group = GroupArray(CurrentGroup());
        index = group ? InsertOrdered(*group, head) : -1;
    }
    Save(nullptr, TRUE);
    return index;
}

CSceneHeadInfo* CBaseSceneManager::AddSceneCopy(const CSceneHeadInfo* head)
{
    if (!head)
        return nullptr;
    CSceneHeadInfo* copy = new CSceneHeadInfo;
    copy->CopyFrom(*head);
    // This has to follow CopyFrom, which brings the source's group along. Matrix scenes are
    // stamped 0, the array they share.
    copy->Group = CurrentGroup() == kMatrixSceneGroup ? 0 : CurrentGroup();
    if (AddScene(copy) < 0) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The search and the removal happen under one lock, so the index cannot shift in between. The
// nested lock in FindCurWallSceneIndex works because the mutex is recursive.
int CBaseSceneManager::DeleteScene(int indexOrNumber, BOOL byNumber)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        int index = byNumber ? FindCurWallSceneIndex(indexOrNumber) : indexOrNumber;
        CSceneHeadArray* group = GroupArray(CurrentGroup());
        if (!group || index < 0 || index >= group->GetSize())
            return 0;
        delete (*group)[index];
        group->RemoveAt(index);
    }
    return Save(nullptr, TRUE);
}

// Looks in the first group only and compares addresses, so a head that is not stored there is left
// alone.
int CBaseSceneManager::DeleteSceneObject(CSceneHeadInfo* head)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        CSceneHeadArray& group = m_groups[0];
        for (INT_PTR i = 0; i < group.GetSize(); ++i) {
            if (group[i] == head) {
                delete head;
                group.RemoveAt(i);
                break;
            }
        }
    }
    return Save(nullptr, TRUE);
}

void CBaseSceneManager::ClearAll()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        for (CSceneHeadArray& group : m_groups)
            DeleteAllOf(group);
    }
    Save(nullptr, TRUE);
}

// Unlike ClearAll this does not save, so the file keeps the group's scenes until the next save.
void CBaseSceneManager::ClearGroup(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (CSceneHeadArray* array = GroupArray(group))
        DeleteAllOf(*array);
}

// The pointer stays valid only until the scene is deleted or the store reloaded, and the lock no
// longer protects it after the return. CopyScene and GetGroupCopy give copies instead.
CSceneHeadInfo* CBaseSceneManager::GetSceneAt(int index, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CSceneHeadArray* array = GroupArray(group);
    return array && index >= 0 && index < array->GetSize() ? (*array)[index] : nullptr;
}

CSceneHeadInfo* CBaseSceneManager::GetCurWallSceneAt(int index) { return GetSceneAt(index, CurrentGroup()); }

int CBaseSceneManager::FindSceneIndex(int number, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CSceneHeadArray* array = GroupArray(group);
    if (!array)
        return -1;
    for (INT_PTR i = 0; i < array->GetSize(); ++i)
        if ((*array)[i]->SceneNo == number)
            return static_cast<int>(i);
    return -1;
}

CSceneHeadInfo* CBaseSceneManager::FindScene(int number, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // An unknown number gives index -1, which GetSceneAt turns into null.
    return GetSceneAt(FindSceneIndex(number, group), group);
}

int CBaseSceneManager::FindCurWallSceneIndex(int number) { return FindSceneIndex(number, CurrentGroup()); }

// Gaps are filled first: with 1, 2 and 4 in use the answer is 3. When every number is taken it
// answers 1, which AddScene then refuses as a duplicate.
int CBaseSceneManager::GetFreeSceneNumber()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const int group = CurrentGroup();
    for (int n = 1; n <= kMaxSceneNumber; ++n)
        if (FindSceneIndex(n, group) < 0)
            return n;
    return 1;
}

int CBaseSceneManager::CallScene(int number, int wall)
{
    if (wall < 0 || wall >= kSceneGroupCount)
        return 0;
    int* values = nullptr;
    int count = 0;
    bool called = false;
    int result = GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, 1, number, values, count,
                                                          1, 0, wall, 0, &called);
    // A call the processor refused is a failure like any other: its wall
    // keeps its windows, so the view keeps them too. (On paged firmware the
    // list still comes back — the stored scene's, empty for a scene the
    // processor no longer holds — and would show an empty wall.)
    const bool taken = result == 0 && called;
    if (taken) {
        if (CDrawWndPage* page = CDrawWndPage::Current())
            page->LoadWindowsFromBuffer(values, count, wall);
    }
    // The list is this function's to free, whether or not the call was taken, so the page cannot
    // keep the pointer.
    delete[] values;
    return taken ? 1 : 0;
}

// Reads the window list of each wall in turn and passes it to the view. The first failure ends the
// run with 0, but the walls before it have already been sent.
int CBaseSceneManager::ReadAllWallWindows()
{
    for (int wall = 0; wall < kSceneGroupCount; ++wall) {
        int* values = nullptr;
        int count = 0;
        int result = GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, 1, 0, values, count, 1,
                                                              wall == 0 ? 0 : 1, wall, 0);
        if (result != 0) {
            delete[] values;
            return 0;
        }
        // The view is looked up again for each wall. Without a window the list is read and
        // dropped, and the run still counts as a success.
        CWallViewHost* view = SceneView();
        if (HWND hwnd = view ? view->GetViewHwnd() : nullptr)
            SendWallWindowList(hwnd, values, count, wall);
        delete[] values;
    }
    return 1;
}

void CBaseSceneManager::SetLoopList(const int* numbers, int count, int group)
{
    if (group < 0 || group >= kSceneGroupCount)
        return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Held from the clearing to the last item, so that a running tour does not meet a half-filled
    // list. The store's lock is taken first; other code that needs both should keep this order to
    // avoid a deadlock.
    m_loop.LockTours();
    // Null numbers or a count of 0 therefore just empty the group's list.
    m_loop.ClearList(group);
    for (int i = 0; numbers && i < count; ++i)
        if (CSceneHeadInfo* head = FindScene(numbers[i], group))
            m_loop.AddItem(numbers[i], head->DwellMs, group);
    m_loop.UnlockTours();
}

// One Start serves all groups, so the first group with a list is enough. The answer is 0 when
// every list is empty.
int CBaseSceneManager::StartLoop()
{
    for (int g = 0; g < kSceneGroupCount; ++g) {
        if (m_loop.GetCount(g) > 0) {
            m_loop.Start();
            return 1;
        }
    }
    return 0;
}

void CBaseSceneManager::StopLoop() { m_loop.Stop(); }

void CBaseSceneManager::SaveSceneFileTo(LPCWSTR path)
{
    CWallViewHost* view = SceneView();
    // SendMessage returns only after the window has handled the message, so the caller's path
    // stays valid throughout. A posted message would not guarantee that.
    if (HWND hwnd = view ? view->GetViewHwnd() : nullptr)
        ::SendMessageW(hwnd, WM_SAVE_WINDOW_SCENE_FILE, reinterpret_cast<WPARAM>(path), 0);
}

void CBaseSceneManager::LoadSceneFileFrom(LPCWSTR path)
{
    CWallViewHost* view = SceneView();
    if (HWND hwnd = view ? view->GetViewHwnd() : nullptr)
        ::SendMessageW(hwnd, WM_LOAD_WINDOW_SCENE_FILE, reinterpret_cast<WPARAM>(path), 0);
}

// The records are copied out by value, so the caller can go through them without the lock.
std::vector<SceneRecord> CBaseSceneManager::GetGroupCopy(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::vector<SceneRecord> copy;
    if (CSceneHeadArray* array = GroupArray(group))
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            copy.push_back(*(*array)[i]);
    return copy;
}

BOOL CBaseSceneManager::CopyScene(int number, int group, SceneRecord& out)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CSceneHeadInfo* head = FindScene(number, group);
    // When the scene is missing, out keeps its old content and the answer is FALSE.
    if (head)
        out = *head;
    return head != nullptr;
}

// Changes the stored scene in memory only; the new dwell time reaches the file with the next save.
BOOL CBaseSceneManager::SetSceneDwell(int number, int group, int dwellMs)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CSceneHeadInfo* head = FindScene(number, group);
    if (head)
        head->DwellMs = dwellMs;
    return head != nullptr;
}

BOOL CBaseSceneManager::UpdateScene(int number, int group, const SceneRecord& values)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        CSceneHeadInfo* head = FindScene(number, group);
        if (!head)
            return FALSE;
        // The assignment overwrites the whole record, so the number and group are put back
        // afterwards. Otherwise the scene could break the ascending order or move to another wall
        // at the next load.
        const int keepGroup = head->Group;
        static_cast<SceneRecord&>(*head) = values;
        head->SceneNo = number;
        head->Group = keepGroup;
    }
    Save(nullptr, TRUE);
    return TRUE;
}
