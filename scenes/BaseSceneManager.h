// BaseSceneManager.h: CBaseSceneManager, the wall scene store — the scene
// headers of the six walls kept in "Scene.tmp" in the device's folder —
// with the scene call, the read-out of every wall's windows, and the tour
// controller it forwards to.
//
// Every access takes the store's own lock. The pointer readers
// (GetSceneAt, FindScene, ...) are for the user-interface thread that owns
// the headers' lifetime; other threads read through the copy readers.
#pragma once

#include "app/BaseFileManager.h"
#include "app/ManagerAccessors.h"
#include "platform/core/Array.h"
#include "scenes/SceneHeadInfo.h"
#include "scenes/SceneLoopCtrl.h"

#include <mutex>
#include <vector>

inline constexpr int kSceneGroupCount = 6;
inline constexpr int kMatrixSceneGroup = 20;
inline constexpr int kMaxSceneNumber = 128;

using CSceneHeadArray = CArray<CSceneHeadInfo*, CSceneHeadInfo*>;

class CBaseSceneManager : public CBaseFileManager {
public:
    CBaseSceneManager();
    ~CBaseSceneManager() override;

    BOOL Load(LPCWSTR path, BOOL unscramble) override;
    BOOL Save(LPCWSTR path, BOOL scramble) override;
    virtual void Reload();
    // -1 for a group argument that selects no group (0..5, 20 select one).
    virtual int GetSceneCount(int group);
    virtual int GetCurWallSceneCount();
    // Inserts in ascending number order into the current wall's group and
    // saves; the index, or -1 (null, or the number is taken: the header
    // stays the caller's to delete).
    virtual int AddScene(CSceneHeadInfo* head);
    // A new header copied from "head", inserted as AddScene does; null when
    // refused (the copy is deleted).
    virtual CSceneHeadInfo* AddSceneCopy(const CSceneHeadInfo* head);
    virtual int DeleteScene(int indexOrNumber, BOOL byNumber);
    virtual int DeleteSceneObject(CSceneHeadInfo* head);
    virtual void ClearAll();
    virtual void ClearGroup(int group);
    virtual CSceneHeadInfo* GetSceneAt(int index, int group);
    virtual CSceneHeadInfo* GetCurWallSceneAt(int index);
    virtual CSceneHeadInfo* FindScene(int number, int group);
    virtual int FindSceneIndex(int number, int group);
    virtual int FindCurWallSceneIndex(int number);
    virtual int GetFreeSceneNumber();
    virtual int CallScene(int number, int wall);
    virtual int ReadAllWallWindows();
    virtual void SetLoopList(const int* numbers, int count, int group);
    virtual int StartLoop();
    virtual void StopLoop();

    // The view writes or reads the window scene file.
    void SaveSceneFileTo(LPCWSTR path);
    void LoadSceneFileFrom(LPCWSTR path);

    // ---- Copy readers (any thread)
    std::vector<SceneRecord> GetGroupCopy(int group);
    BOOL CopyScene(int number, int group, SceneRecord& out);
    // Sets the header's fields other than SceneNo and Group from "values"
    // and saves at once; FALSE when the scene is not in the group.
    BOOL UpdateScene(int number, int group, const SceneRecord& values);
    // Sets only the header's DwellMs, in memory (nothing is saved); FALSE
    // when the scene is not in the group.
    BOOL SetSceneDwell(int number, int group, int dwellMs);

    CSceneLoopCtrl& GetLoopCtrl() { return m_loop; }
    // The group the current wall selects (the matrix store: its only group).
    virtual int CurrentGroup();

protected:
    // The store's file in the current device's folder.
    virtual CString DefaultFilePath() const;
    // The array a group argument selects, null for none.
    virtual CSceneHeadArray* GroupArray(int group);
    // Ordered insertion; -1 when the number is taken.
    static int InsertOrdered(CSceneHeadArray& group, CSceneHeadInfo* head);
    static void DeleteAllOf(CSceneHeadArray& group);
    // Packs the groups in order, writes them replacing the file, and shows
    // the store's message when that fails.
    BOOL WriteGroups(LPCWSTR path, BOOL scramble, int groupCount);
    // Reads the file; FALSE when it cannot be opened.
    BOOL ReadStoreFile(LPCWSTR path, BOOL unscramble, std::vector<SceneRecord>& records);

    std::recursive_mutex m_lock;
    CSceneHeadArray m_groups[kSceneGroupCount];
    CSceneLoopCtrl m_loop;
};

// The current wall of the wall view (0 without a view) and its work mode
// (1 matrix, 2 wall; 2 without a view).
int SceneViewCurWall();
int SceneViewWorkMode();

CBaseSceneManager* GetBaseSceneManager();
extern ManagerSingleton<CBaseSceneManager> g_baseSceneManager;
