// ColumnStateStore.cpp: the in-memory column state store and the restoring
// of a column layout (see ColumnStateStore.h).
#include "controls/ColumnStateStore.h"

#include <algorithm>

namespace {

// Keeps column layouts as named integers in memory and turns such a saved list back into a grid
// layout. Each profile has its own map, and reads and writes go to the active one; the default
// layout is a separate store that can be copied over it. Restoring reads the column count first,
// then one identity and width per shown column, and works on copies that replace the caller's
// layout only on success.
const wchar_t kColumnCount[] = L"ColumnCount";
const wchar_t kFirstProfile[] = L"Default";

} // namespace

std::wstring ColumnDataKey(int i)
{
    return L"ColumnData_" + std::to_wstring(i);
}

std::wstring ColumnWidthKey(int i)
{
    return L"ColumnWidth_" + std::to_wstring(i);
}

// ---- In-memory store ------------------------------------------------------------------------

int MemoryColumnStateStore::Layout::ReadInt(const std::wstring& key, int defaultValue)
{
    // Looks up with find because operator[] would insert the missing key, and HasDefault tells a
    // default layout by the map not being empty.
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : defaultValue;
}

MemoryColumnStateStore::MemoryColumnStateStore()
{
    AddProfile(kFirstProfile);
    m_active = kFirstProfile;
}

int MemoryColumnStateStore::ReadInt(const std::wstring& key, int defaultValue)
{
    // The active profile is always in the map: the constructor and SelectProfile both add a name
    // before making it active.
    const auto& values = m_profiles[m_active];
    const auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

void MemoryColumnStateStore::WriteInt(const std::wstring& key, int value)
{
    m_profiles[m_active][key] = value;
}

void MemoryColumnStateStore::ClearCurrent()
{
    m_profiles[m_active].clear();
}

ColumnStateStore* MemoryColumnStateStore::DefaultStore()
{
    // Points to a member, so it stays owned by this store and is valid only as long as the store
    // lives.
    return &m_default;
}

void MemoryColumnStateStore::ResetToDefault()
{
    // Copies the values, so later writes to the profile leave the default unchanged. An empty
    // default empties the profile.
    m_profiles[m_active] = m_default.m_values;
}

void MemoryColumnStateStore::ProfileNames(std::vector<std::wstring>& names)
{
    names = m_order;
}

void MemoryColumnStateStore::AddProfile(const std::wstring& name)
{
    // A known name is left alone with its saved values, so SelectProfile can call this every time.
    if (std::find(m_order.begin(), m_order.end(), name) == m_order.end()) {
        m_order.push_back(name);
        m_profiles[name];
    }
}

void MemoryColumnStateStore::SelectProfile(const std::wstring& name)
{
    AddProfile(name);
    m_active = name;
}

// ---- Restoring -----------------------------------------------------------------

bool RestoreColumnLayout(ColumnStateStore& store, GridColumnLayout& layout)
{
    const int n = store.ReadInt(kColumnCount, 0);
    const int c = static_cast<int>(layout.states.size());
    std::vector<int> order = layout.order;
    std::vector<GridColumnState> states = layout.states;
    std::vector<int> widths = layout.widths;
    std::vector<bool> assigned(c, false);
    // Display positions are filled from the right, and free is the leftmost one taken so far. With
    // 4 columns and saved entries for columns 2 and 0, column 0 gets position 3 and column 2
    // position 2; hidden columns 3 and 1 then take 1 and 0, giving 1, 3, 2, 0.
    int free = c;
    bool any = false;
    for (int i = n - 1; i >= 0 && free > 0; --i) {
        const int data = store.ReadInt(ColumnDataKey(i), 0);
        for (int col = 0; col < c; ++col) {
            // An assigned column is skipped, so one identity saved twice can fill two columns that
            // share it. An entry matching no column uses up no position.
            if (assigned[col] || states[col].pinnedHidden || layout.columnData[col] != data)
                continue;
            assigned[col] = true;
            any = true;
            states[col].shown = 1;
            if (states[col].sizable)
                widths[col] = store.ReadInt(ColumnWidthKey(i), 0);
            order[--free] = col;
            break;
        }
    }
    // Pinned columns the store did not name go left of the saved ones and keep their width. They
    // do not set any, so they alone do not make the restore succeed.
    for (int col = c - 1; col >= 0 && free > 0; --col) {
        if (states[col].pinnedShown && !assigned[col]) {
            assigned[col] = true;
            states[col].shown = 1;
            order[--free] = col;
        }
    }
    if (!any)
        return false;
    for (int col = c - 1; col >= 0 && free > 0; --col) {
        if (assigned[col])
            continue;
        assigned[col] = true;
        // With no remembered position, ReorderForColumnShown later works out a place from the
        // column index. The width is saved before being zeroed so that showing the column can
        // bring it back.
        states[col].rememberedPosition = -1;
        states[col].widthBeforeHiding = widths[col];
        widths[col] = 0;
        states[col].shown = 0;
        order[--free] = col;
    }
    layout.order = order;
    layout.states = states;
    layout.widths = widths;
    return true;
}
