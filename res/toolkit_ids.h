// toolkit_ids.h: resource ids of the control toolkit's own pictures, as the
// toolkit fixes them.
#pragma once

#include "toolkit/drawing/KitResourceIds.h"
