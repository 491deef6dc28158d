// AppMain.cpp: the program entry the class library supplies. It is linked in
// only when the program defines no wWinMain of its own.
#include "platform/app/WinApp.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
