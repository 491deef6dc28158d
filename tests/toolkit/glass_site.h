// A command-bar site whose frame hook finds the system composing the frame
// on glass, which Wine never does, for tests of what bars draw there.
#pragma once

#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"

namespace toolkittest {

class GlassFrameHook : public CKitCommandBarsFrameHook {
protected:
    BOOL QueryDwmEnabled() const override { return TRUE; }
};

class GlassSite : public CKitCommandBarSite {
public:
    CKitCommandBarsFrameHook* CreateFrameHook() override { return new GlassFrameHook(); }
};

} // namespace toolkittest
