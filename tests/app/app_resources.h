// app_resources.h: resource ids of the application-core test programs
// (app_test.rc), from 20000 up.
#pragma once

#define IDR_TEST_APPDATA_GOLDEN 20001
#define IDR_TEST_IMAGE          20002

// The dialog of the language mix-in test.
#define IDD_TEST_LANGUAGE       20010
#define IDC_TEST_LABEL          1531
#define IDC_TEST_KEPT           1532
#define IDC_TEST_EDIT           1533
