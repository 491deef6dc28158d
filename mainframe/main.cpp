// Program entry of Orvanta.exe: the one application object. The class
// library's entry point runs its start-up (COrvantaApp::InitInstance), the
// message loop and the shutdown.
#include "mainframe/OrvantaApp.h"

COrvantaApp theApp;
