// Resource ids of the window and dialog tests' own resources
// (dialog_test.rc); those tests use ids 20000-20999.
#pragma once

#define IDD_TEST_VALUES 20000  // every kind of exchanged field
#define IDC_TEST_NAME 20001  // edit: text, at most 8 characters
#define IDC_TEST_COUNT 20002  // edit: integer 1..99
#define IDC_TEST_ENABLE 20003  // check box
#define IDC_TEST_RADIO1 20004  // radio group of three
#define IDC_TEST_RADIO2 20005
#define IDC_TEST_RADIO3 20006
#define IDC_TEST_MODE 20007  // drop-down list: index
#define IDC_TEST_CITY 20008  // drop-down combo: text
#define IDC_TEST_RATIO 20009  // edit: number 0..1
#define IDC_TEST_SIZE 20010  // edit: UINT
