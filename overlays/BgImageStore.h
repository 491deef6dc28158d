// BgImageStore.h: BgImageStore, whether the processor offers background
// pictures and its background value for each of the six walls, filled by
// the start-up read-out; GetBgImageStore is its accessor.
#pragma once

#include "app/ManagerAccessors.h"

#include <cstdint>
#include <vector>

class BgImageStore {
public:
    static constexpr int kWallCount = 6;
    static constexpr int kFeature = 771;  // "GFNS": the processor has background pictures

    BgImageStore() = default;  // not valid, no values
    BgImageStore(const BgImageStore&) = delete;
    BgImageStore& operator=(const BgImageStore&) = delete;

    // Clears the values, probes the feature and reads one value per wall:
    // the probe's result when the feature is missing, else 6.
    int ReadFromDevice();

    // True once a read found the feature; a later read without it leaves it.
    bool IsValid() const { return m_valid; }
    // One value per wall read (entry i for wall i + 1).
    const std::vector<int32_t>& GetValues() const { return m_values; }

private:
    bool m_valid = false;
    std::vector<int32_t> m_values;
};

BgImageStore* GetBgImageStore();
extern ManagerSingleton<BgImageStore> g_bgImageStore;
