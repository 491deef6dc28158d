// Resource ids of the frame tests.
#pragma once
#define IDR_FRAME_TEST_TOOLS 20100
#define IDB_FRAME_TEST_TOOLS_HOT 20101
#define IDB_FRAME_TEST_SMALL 20102
#define IDB_FRAME_TEST_PAGES 20103
#define ID_TEST_TOOL_A 20110
#define ID_TEST_TOOL_B 20111
#define ID_TEST_TOOL_C 20112
// Commands with string-table texts: a prompt with a tip, a prompt alone.
#define ID_TEST_COMMAND_WITH_TIP 0x8110
#define ID_TEST_COMMAND_PROMPT_ONLY 0x8111
