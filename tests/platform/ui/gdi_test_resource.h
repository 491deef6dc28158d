// Resource ids of the drawing and control tests' own resources (gdi_test.rc);
// these tests use ids 21000-21999.
#pragma once

#define IDB_GDI_TEST_LANGUAGE 21000  // red in simplified Chinese, blue in English
#define IDR_GDI_TEST_MENU 21001      // a menu bar with one popup, in both languages
#define IDB_GDI_TEST_STRIP 21002     // three 4 x 4 images: red, green, blue
#define ID_GDI_TEST_OPEN 21010
#define ID_GDI_TEST_CLOSE 21011
#define ID_GDI_TEST_RECENT 21012
