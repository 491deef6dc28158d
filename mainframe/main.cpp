// Program entry of Orvanta.exe: the one application object, and the entry
// point, which hands over to the class library's start-up
// (COrvantaApp::InitInstance), its message loop and the shutdown.
#include "mainframe/OrvantaApp.h"

COrvantaApp theApp;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
