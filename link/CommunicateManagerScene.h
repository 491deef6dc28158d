// CommunicateManagerScene.h: CSceneCommandSet, the communication manager's
// scene call and window read-back (CommunicateManagerScene.cpp).
#pragma once

#include "link/CommandRecords.h"
#include "link/CommunicateManagerCore.h"

#include <vector>

// Callers give the placeholder address with frame type 1. A group 0 to 5 is
// a wall ("5A"), 20 the matrix scenes ("5N"). Each method holds the link for
// all its exchanges. Window lists are 9 ints per window (marker, id,
// source, layer, further value, left, top, right, bottom); contents 5
// per window; both new[] arrays that the caller deletes.
class CSceneCommandSet : public virtual CCommunicateCore {
public:
    // "CALL" (and on paged firmware "GWNN" and "GWNM" pages of 32): calls a
    // scene, or with readOnly only reads it, or with query only asks
    // whether it is stored. 0, -1 (link failure or error reply) or 0x10000
    // (paging failure). On paged firmware the result is the window list's:
    // "called", when given, tells whether the "CALL" itself went through
    // (was answered, not with the error reply, and on paged firmware not
    // with the 0 of a scene the processor does not hold).
    int CallSceneReadNames(UINT address, int frameType, int scene, int*& values, int& count, int wantValues,
                           int readOnly, int group, int query, bool* called = nullptr);
    // The same; with contentsFlag also the window contents ("GWCT"), five
    // for every window handed out: a page that gives fewer is a paging
    // failure (0x10000).
    int CallScene(UINT address, int frameType, int scene, int*& values, int& count, int*& contents, int wantValues,
                  int readOnly, int group, int query, int contentsFlag, bool* called = nullptr);
    // "GWNN": the number of windows of a stored scene. -1 or 0.
    int GetWindowNames(UINT address, int frameType, int group, int scene, int& windowCount);
    // "SWNN": announces a paged save of that many windows. -1 or 0.
    int SetWindowNames(UINT address, int frameType, int scene, int group, int windowCount);
    // Saves the windows as the scene of their first record: one "SAVE"
    // on older firmware, else "SWNN" and pages of "SWNM" and "SWCT". 0, -1
    // or 0x10000 (the announcement failed); -1 for an empty list.
    int SaveScene(UINT address, int frameType, int group, const std::vector<SaveSceneInfo*>& windows);
    // "SAVE": stores the windows now on the wall as the scene. 0, 0x10001
    // ("RTER", so the caller can show the code) or -1.
    int SaveSceneNumber(UINT address, int frameType, int scene, int group);
    // "RSCN": the scene's name. -1 (failed), 0x10000 (no name) or 0.
    int ReadSceneName(UINT address, int frameType, int scene, int group, CString& name);
    // "WSCN": "%d%c,%d,\"%d\"%s" with the name in the OEM code page. 0.
    int WriteSceneName(UINT address, int frameType, int scene, int group, int kind, const CString& name);
};

// The manager's scene commands, made on first use (GetCommunicateManager).
CSceneCommandSet* GetSceneCommandSet();
