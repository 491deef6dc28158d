// KitResourceIds.h: resource ids of the control toolkit's own cursors and
// pictures; the toolkit fixes these numbers and the program's resources use them.
#pragma once

#define KIT_IDC_DRAGMOVE 9308
#define KIT_IDC_DRAGCOPY 9309
#define KIT_IDC_DRAGNONE 9310
#define KIT_IDC_HSPLITBAR 9970
#define KIT_IDC_VSPLITBAR 9971
#define KIT_IDC_HAND 9973
#define KIT_IDB_MDIICONS 9102
#define KIT_IDB_PINGLYPHS 9619
