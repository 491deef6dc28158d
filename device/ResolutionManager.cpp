// ResolutionManager.cpp: the timing list and its scrambled per-device file.
#include "device/ResolutionManager.h"

#include "app/FileScrambling.h"
#include "app/ProcessGlobals.h"

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Whether a record orders after the new timing: greater width; or the same
// width and greater height; or both equal and a greater refresh.
bool OrdersAfter(const tagTiming& record, const tagTiming& timing)
{
    if (record.hActive != timing.hActive)
        return record.hActive > timing.hActive;
    if (record.vActive != timing.vActive)
        return record.vActive > timing.vActive;
    return record.refresh > timing.refresh;
}

// The eleven fields a mode is known by (those IsSame compares).
using ModeKey = std::array<int32_t, 11>;

ModeKey KeyOf(const tagTiming& t)
{
    return {t.hActive, t.hTotal, t.hFrontPorch, t.hSyncWidth, t.hSyncPolarity, t.vActive,
            t.vTotal,  t.vFrontPorch, t.vSyncWidth, t.vSyncPolarity, t.refresh};
}

} // namespace

CResolutionManager::CResolutionManager() : m_text(new wchar_t[kTextLength]())
{
    LoadStandardTimings();
}

CResolutionManager::~CResolutionManager()
{
    m_timings.RemoveAll();
    delete[] m_text;
}

CString CResolutionManager::TimingFilePath()
{
    return GetCurrentDeviceFolder() + L"\\InputResolution.ini";
}

void CResolutionManager::LoadStandardTimings()
{
    m_timings.RemoveAll();
    for (const tagTiming& row : StandardTimingTable)
        m_timings.Add(row);
}

void CResolutionManager::LoadBasicTimings()
{
    m_timings.RemoveAll();
    for (const tagTiming& row : BasicTimingTable)
        m_timings.Add(row);
}

BOOL CResolutionManager::Load(LPCWSTR path, BOOL unscramble)
{
    SetFilePath(TimingFilePath());
    int length = 0;
    if (!ReadFile(path, nullptr, &length, FALSE))
        return FALSE;
    int count = length / static_cast<int>(sizeof(tagTiming));
    if (count < 1)
        return FALSE;
    CString file = path ? CString(path) : GetFilePath();
    if (count > kMaxStoredTimings) {
        CString message;
        message.Format(L"%s: %d timings, only the first %d are read", file.GetString(), count, kMaxStoredTimings);
        LogFailure(message);
        count = kMaxStoredTimings;
    }
    // Only the records that are taken are read: a huge (or sparse) file costs
    // no more than the cap. The scrambling is keyed by position from the
    // start, so the first records unscramble alone as they do in the whole.
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * sizeof(tagTiming));
    int wanted = static_cast<int>(bytes.size());
    if (!ReadFile(path, bytes.data(), &wanted, FALSE))
        return FALSE;
    if (unscramble)
        UnscrambleBuffer(bytes.data(), bytes.data(), bytes.size());
    // The modes already listed, so that each record's duplicate test is one
    // look-up rather than a walk of the list.
    std::set<ModeKey> known;
    for (INT_PTR i = 0; i < m_timings.GetSize(); ++i)
        known.insert(KeyOf(m_timings[i]));
    const tagTiming* records = reinterpret_cast<const tagTiming*>(bytes.data());
    for (int i = 0; i < count; ++i) {
        tagTiming record;
        std::memcpy(&record, records + i, sizeof record);
        // Each record as it was stored; only one without an active width or
        // height is no timing (as AddTiming refuses it).
        if (record.hActive == 0 || record.vActive == 0)
            continue;
        if (known.insert(KeyOf(record)).second)
            Insert(record);
    }
    return TRUE;
}

BOOL CResolutionManager::Save(LPCWSTR path, BOOL scramble)
{
    SetFilePath(TimingFilePath());
    size_t size = static_cast<size_t>(m_timings.GetSize()) * sizeof(tagTiming);
    std::vector<uint8_t> bytes(size);
    if (size > 0)
        std::memcpy(bytes.data(), m_timings.GetData(), size);
    if (scramble && size > 0)
        ScrambleBuffer(bytes.data(), bytes.data(), size);
    return WriteFile(path, bytes.data(), static_cast<int>(size), FALSE);
}

int CResolutionManager::AddTiming(BOOL noSave, const tagTiming& timing)
{
    if (timing.hActive == 0 || timing.vActive == 0 || FindTiming(timing) >= 0)
        return -1;
    int at = Insert(timing);
    if (!noSave)
        Save(nullptr, TRUE);
    return at;
}

int CResolutionManager::Insert(const tagTiming& timing)
{
    INT_PTR at = 0;
    while (at < m_timings.GetSize() && !OrdersAfter(m_timings[at], timing))
        ++at;
    m_timings.InsertAt(at, timing);
    return static_cast<int>(at);
}

void CResolutionManager::SetTiming(int i, const tagTiming& timing)
{
    if (i < 0 || i >= m_timings.GetSize())
        return;
    m_timings.SetAt(i, timing);
    Save(nullptr, TRUE);
}

BOOL CResolutionManager::RemoveTiming(const tagTiming& timing)
{
    int at = FindTiming(timing);
    if (at >= 0)
        m_timings.RemoveAt(at);
    return Save(nullptr, TRUE);
}

int CResolutionManager::FindTiming(const tagTiming& timing)
{
    for (INT_PTR i = 0; i < m_timings.GetSize(); ++i)
        if (timing::IsSame(m_timings[i], timing))
            return static_cast<int>(i);
    return -1;
}

tagTiming CResolutionManager::GetTiming(int i) const
{
    return i >= 0 && i < m_timings.GetSize() ? m_timings[i] : tagTiming{};
}

LPCWSTR CResolutionManager::FormatTiming(const tagTiming& timing)
{
    CString text;
    text.Format(L"%d x %d @%dHz", timing.hActive, timing.vActive, timing.refresh);
    wcsncpy(m_text, text, kTextLength - 1);
    m_text[kTextLength - 1] = L'\0';
    return m_text;
}

LPCWSTR CResolutionManager::GetTimingText(int i)
{
    if (i < 0 || i >= m_timings.GetSize())
        return nullptr;
    return FormatTiming(m_timings[i]);
}
