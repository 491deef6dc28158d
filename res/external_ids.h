// external_ids.h: ids of the batch dialog, the input logo dialog and the
// picture view (their templates and controls are fixed by the program's
// other parts and by the language file's control texts).
#pragma once

#define IDD_SHELL_MODE          505
#define IDD_INPUT_LOGO          515
#define IDD_SHOW_IMAGE          566
#define IDD_SCROLL_TEST_CHILD   39000
#define IDS_NO_LOGO_PORT        109
