// HandleMap.cpp: the per-thread list of handle maps that AfxDeleteTempMaps
// empties of temporary objects.
#include "platform/ui/HandleMap.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <vector>

namespace {

struct ThreadHandleMaps : CNoTrackObject {
    std::vector<CHandleMapBase*> maps;
};

CThreadLocal<ThreadHandleMaps> t_handleMaps;

}  // namespace

CHandleMapBase::CHandleMapBase()
{
    t_handleMaps->maps.push_back(this);
}

CHandleMapBase::~CHandleMapBase()
{
    // Maps die with their thread's holder, on that thread; the list may
    // already be gone when the holders are torn down in another order.
    if (ThreadHandleMaps* list = t_handleMaps.GetDataNA()) {
        auto& maps = list->maps;
        maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    }
}

void AfxDeleteTempMaps()
{
    ThreadHandleMaps* list = t_handleMaps.GetDataNA();
    if (list == nullptr)
        return;
    // Deleting a temporary DC may release GDI objects of other maps, so copy
    // the list first.
    std::vector<CHandleMapBase*> maps = list->maps;
    for (CHandleMapBase* map : maps)
        map->DeleteTemp();
}
