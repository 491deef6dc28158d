// switchview_ids.h: resource ids of the matrix switch page's pictures (the
// ids are the pictures' own numbers, which the layout and the strips use).
#pragma once
