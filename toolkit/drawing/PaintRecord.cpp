// PaintRecord.cpp: the process-wide appearance count (see PaintRecord.h).
#include "toolkit/drawing/PaintRecord.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_nAppearanceCount{1};

}  // namespace

uint64_t KitGetAppearanceCount()
{
    return g_nAppearanceCount.load(std::memory_order_relaxed);
}

void KitAppearanceChanged()
{
    g_nAppearanceCount.fetch_add(1, std::memory_order_relaxed);
}
