// Resource ids of the document/view tests' own resources (docview_test.rc);
// these tests use ids 21100-21199.
#pragma once

#define IDR_SDI_TEST 21100          // menu, caption and document strings, accelerators
#define ID_TEST_DISABLED 21110      // disabled by its update handler
#define ID_TEST_NO_HANDLER 21111    // no handler at all
#define ID_TEST_FRAME_COMMAND 21112 // handled by the frame
#define ID_TEST_APP_COMMAND 21113   // handled by the application
#define ID_TEST_SYSTEM_RANGE 0xF1F0 // no handler, but at or above 0xF000
