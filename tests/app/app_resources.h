// app_resources.h: resource ids of the application-core test programs
// (app_test.rc), from 20000 up.
#pragma once

#define IDR_TEST_APPDATA_GOLDEN 20001
#define IDR_TEST_IMAGE          20002
