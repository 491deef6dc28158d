// ColumnStateStore.h: where the grid keeps its column layout — an abstract
// store of named integers with a current layout, a default layout and named
// profiles, one in-memory implementation of it, and the window-free halves of
// restoring a layout ("ColumnCount", "ColumnData_%d",
// "ColumnWidth_%d": the shown columns in display order, each with its
// identity and width). No Windows header.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/GridColumnLayout.h"

class ColumnStateStore {
public:
    virtual ~ColumnStateStore() = default;
    virtual int ReadInt(const std::wstring& key, int defaultValue) = 0;
    virtual void WriteInt(const std::wstring& key, int value) = 0;
    // Empties the current layout before a save.
    virtual void ClearCurrent() = 0;
    virtual bool HasDefault() = 0;
    // The store that holds the default layout.
    virtual ColumnStateStore* DefaultStore() = 0;
    // The current layout becomes a copy of the default.
    virtual void ResetToDefault() = 0;
    virtual void ProfileNames(std::vector<std::wstring>& names) = 0;
    virtual std::wstring ActiveProfile() = 0;
    virtual void SelectProfile(const std::wstring& name) = 0;
};

// A store held in memory: one layout per profile (the first profile is
// "Default" until others are added) and one default layout.
class MemoryColumnStateStore : public ColumnStateStore {
public:
    MemoryColumnStateStore();
    int ReadInt(const std::wstring& key, int defaultValue) override;
    void WriteInt(const std::wstring& key, int value) override;
    void ClearCurrent() override;
    bool HasDefault() override { return !m_default.m_values.empty(); }
    ColumnStateStore* DefaultStore() override;
    void ResetToDefault() override;
    void ProfileNames(std::vector<std::wstring>& names) override;
    std::wstring ActiveProfile() override { return m_active; }
    // Selecting an unknown name adds an empty profile of that name.
    void SelectProfile(const std::wstring& name) override;
    void AddProfile(const std::wstring& name);

private:
    // The default layout: a plain layout without profiles of its own.
    class Layout : public ColumnStateStore {
    public:
        int ReadInt(const std::wstring& key, int defaultValue) override;
        void WriteInt(const std::wstring& key, int value) override { m_values[key] = value; }
        void ClearCurrent() override { m_values.clear(); }
        bool HasDefault() override { return false; }
        ColumnStateStore* DefaultStore() override { return this; }
        void ResetToDefault() override {}
        void ProfileNames(std::vector<std::wstring>& names) override { names.clear(); }
        std::wstring ActiveProfile() override { return std::wstring(); }
        void SelectProfile(const std::wstring&) override {}
        std::map<std::wstring, int> m_values;
    };

    std::vector<std::wstring> m_order;  // profile names, in the order added
    std::map<std::wstring, std::map<std::wstring, int>> m_profiles;
    std::wstring m_active;
    Layout m_default;
};

std::wstring ColumnDataKey(int i);   // "ColumnData_<i>"
std::wstring ColumnWidthKey(int i);  // "ColumnWidth_<i>"

// The column layout as the grid shows it: order (display position → column),
// per-column state, identity (sub-item value) and width.
struct GridColumnLayout {
    std::vector<int> order;
    std::vector<GridColumnState> states;
    std::vector<int> columnData;
    std::vector<int> widths;
};

// Applies a saved layout: saved columns shown in their saved order and
// widths (a column not sizable keeps its width), pinned-shown columns
// shown, every other column hidden at the front with width 0. Columns that
// share an identity: the first one (by index) takes each saved entry. False,
// changing nothing, when the store names no known column.
bool RestoreColumnLayout(ColumnStateStore& store, GridColumnLayout& layout);
