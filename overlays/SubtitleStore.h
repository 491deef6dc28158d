// SubtitleStore.h: SubtitleStore, what the processor reported of the
// subtitle items of the six walls (twelve values per item), filled by the
// start-up read-out; GetSubtitleStore is its accessor.
//
// Items are counted from 0 here; on the wire an item is its index + 1 and
// its wall letter ("1A").
#pragma once

#include "app/ManagerAccessors.h"

#include <cstdint>
#include <vector>

// One subtitle item as the processor reports it.
struct SubtitleItem {
    enum Value {
        Shown,             // 1 shown, 0 hidden
        Transparency,      // 0 opaque, 1 translucent, 2 transparent
        TransparencyCopy,  // the same, second copy
        PositionX,         // pixels, or -1 for a preset position
        PositionY,         // pixels, or the preset code 1 to 9 when X is -1
        Width,             // display width, pixels
        Height,            // display height, pixels
        BackgroundColor,   // 0xRRGGBB
        TextColor,         // 0xRRGGBB
        DisplayMode,       // 0 still, 1/2 end-to-end right/left, 3/4 flowing right/left
        Speed,             // 1 to 10
        BackgroundMode,    // -1 opaque background, 0 transparent
        kValueCount
    };
    int32_t values[kValueCount] = {};

    bool operator==(const SubtitleItem&) const = default;
};

class SubtitleStore {
public:
    static constexpr int kWallCount = 6;
    static constexpr int kFeature = 769;  // "GFNS": the processor has subtitles
    // The most items a wall's count may claim: far more subtitle layers than
    // a wall draws. A larger count (a damaged answer) is read as a failed
    // "GTLN" — no items — rather than as millions of "GTLP" exchanges.
    static constexpr int kMaxWallItems = 64;
    using WallItems = std::vector<SubtitleItem>;

    SubtitleStore();  // the default table (Reset), not valid
    ~SubtitleStore();
    SubtitleStore(const SubtitleStore&) = delete;
    SubtitleStore& operator=(const SubtitleStore&) = delete;

    // Replaces the table with what the processor reports: the probe's
    // result when it lacks the feature (the table then stays empty), else
    // the number of walls read (6).
    int ReadFromDevice();
    // Six walls: wall w holds 6 - w items of zeros. The valid flag stays.
    void Reset();
    // No wall at all.
    void Clear();

    // The walls in order (0 to 5), each its items in order.
    const std::vector<WallItems>& GetTable() const { return m_table; }
    // 1 once a read found the feature; never cleared.
    int32_t GetValid() const { return m_valid; }

private:
    std::vector<WallItems> m_table;
    int32_t m_valid = 0;
};

SubtitleStore* GetSubtitleStore();
extern ManagerSingleton<SubtitleStore> g_subtitleStore;
