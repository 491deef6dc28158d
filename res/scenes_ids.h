// scenes_ids.h: resource ids of the scene dialogs.
#pragma once
