// Resource ids of the drawing tests' own resources (gdi_test.rc); the
// drawing and control tests use ids 21000-21999.
#pragma once

#define IDB_GDI_TEST_LANGUAGE 21000  // red in simplified Chinese, blue in English
