// ports_ids.h: the templates of the picture and signal dialogs (port reset,
// input crop editor, colour parameters, signal properties, test pattern);
// their control ids are fixed by the dialogs' code and the language file.
#pragma once

#define IDD_TEST_PATTERN        353
#define IDD_SOURCE_PROPERTY     356
#define IDD_INPUT_CUT           404
#define IDD_PORT_RESET          407
#define IDD_COLOR_PARAM         529
