// SceneHeadInfo.h: CSceneHeadInfo, one scene header of the scene stores —
// the record fields, the name in the thread's ANSI code page, and the
// record packing.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "scenes/SceneRecord.h"

class CSceneHeadInfo : public CObject, public SceneRecord {
public:
    CSceneHeadInfo() = default;
    explicit CSceneHeadInfo(const SceneRecord& record) : SceneRecord(record) {}

    // The name converted with the calling thread's ANSI code page.
    CString GetName() const;
    // Stores the name in the thread's ANSI code page: at most 127 bytes and a
    // NUL, cut before a character that would not fit whole (a double-byte
    // character is never split).
    void SetName(const CString& name);
    // Every field but Group.
    void CopyFrom(const CSceneHeadInfo& other);

    int ReadRecord(const uint8_t* bytes, int length, int* position);
    int WriteRecord(uint8_t* buffer, int capacity, int* position) const;
};

// The ANSI bytes of "name" in code page "codePage" that fit "maxBytes",
// cut at a character boundary.
CStringA AnsiNameCut(const CString& name, UINT codePage, int maxBytes);
