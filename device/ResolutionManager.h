// ResolutionManager.h: CResolutionManager, the selectable timings of one
// dialog — the 18 standard modes plus the user's own, kept in insertion
// order by size and refresh without duplicates, and the per-device timing
// file "InputResolution.ini" (scrambled 76-byte records, no header).
#pragma once

#include "app/BaseFileManager.h"
#include "device/Timing.h"
#include "platform/core/Array.h"
#include "platform/core/CString.h"

class CResolutionManager : public CBaseFileManager {
public:
    // Starts with the standard rows.
    CResolutionManager();
    ~CResolutionManager() override;

    // Empties the list and appends the 18 standard rows (7 basic rows).
    void LoadStandardTimings();
    void LoadBasicTimings();

    // Merges the timing file's records into the list (those it has already
    // are skipped, as are records without an active width or height; only
    // the first kMaxStoredTimings records are read, the rest logged);
    // false when the file is missing or shorter than one record. A null
    // path reads the per-device file.
    BOOL Load(LPCWSTR path, BOOL unscramble) override;
    // Writes the whole list (an empty list leaves an empty file).
    BOOL Save(LPCWSTR path, BOOL scramble) override;

    // Inserts before the first record that orders after it (h-active, then
    // v-active, then refresh) and saves unless noSave; its index, or -1 for
    // a zero size or a timing the list has.
    int AddTiming(BOOL noSave, const tagTiming& timing);
    // Replaces record i and saves; nothing for other indexes.
    void SetTiming(int i, const tagTiming& timing);
    // Removes the first matching record (if any), then saves; Save's result.
    BOOL RemoveTiming(const tagTiming& timing);
    // The first record that is the same mode; -1 when none.
    int FindTiming(const tagTiming& timing);
    int GetCount() const { return static_cast<int>(m_timings.GetSize()); }
    // A copy; all zeros out of range.
    tagTiming GetTiming(int i) const;
    // "%d x %d @%dHz" in the manager's buffer, overwritten by the next call.
    LPCWSTR FormatTiming(const tagTiming& timing);
    // The same for record i; null out of range.
    LPCWSTR GetTimingText(int i);

    // "<per-device folder>\InputResolution.ini".
    static CString TimingFilePath();

    // Far more than an operator defines; keeps a damaged or hostile file
    // from making a load (and every dialog's list) unbounded.
    static constexpr int kMaxStoredTimings = 1024;

private:
    static constexpr int kTextLength = 256;

    // Inserts before the first record that orders after it; its index.
    int Insert(const tagTiming& timing);

    CArray<tagTiming, const tagTiming&> m_timings;
    wchar_t* m_text;
};
